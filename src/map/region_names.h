// Generated two-word names of map regions ("Iron Crown", "Saintwell Wash"),
// chosen by the grid hash from word lists of the region's dominant terrain.
// Names are not made unique.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace vellicor {

// clamp(floor(hash(x, y, salt) × n), 0, max(n − 1, 0)).
int64_t region_hash_index(int64_t x, int64_t y, int64_t salt, int64_t n);

// The name of a region from its stable key, the generation seed, its seed
// tile and its dominant terrain; the key enters through its length only.
std::string generated_region_name(std::string_view region_key, int64_t seed,
                                  engine::Vector2i seed_tile, std::string_view dominant_terrain);

}  // namespace vellicor

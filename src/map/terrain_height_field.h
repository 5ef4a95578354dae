// The terrain height field: a low noisy plain raised by long ridge bands, two
// dry mountain massifs on the right, cracked flats in the basins and a lowered
// frame, sampled over the unit square into a row-major grid of float32.
//
// Sample (x, y) stands for uv = (x / (w − 1), y / (h − 1)); u grows to the
// right, v downward. Values lie in 0.17..0.84 (clamped to 0.17..0.98). The
// field is a pure function of uv and the seed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace vellicor {

using Heightmap = std::vector<float>;

inline constexpr int64_t DEFAULT_TERRAIN_SEED = 20260618;
inline constexpr engine::Vector2i DEFAULT_HEIGHTMAP_SIZE{96, 64};
inline constexpr engine::Vector2i DEFAULT_TERRAIN_MASK_SIZE{768, 384};

inline constexpr int DEFAULT_RIDGE_COUNT = 5;
// Height bands read by the relief placement and the mask painting.
inline constexpr double BIOME_ICON_HEIGHT = 0.22;
inline constexpr double HILL_HEIGHT = 0.5;
inline constexpr double MOUNT_HEIGHT = 0.7;
inline constexpr double SNOW_HEIGHT = 0.86;
inline constexpr double SALT_FLAT_HEIGHT = 0.24;
inline constexpr double SALT_FLAT_FADE_HEIGHT = 0.33;
inline constexpr double DRY_FRACTURE_MIN_HEIGHT = 0.26;
inline constexpr double DRY_FRACTURE_FADE_HEIGHT = 0.46;

// Each side raised to at least 2.
engine::Vector2i clamped_heightmap_size(engine::Vector2i size);

// max(size.x, 2) × max(size.y, 2) samples in row-major order.
Heightmap generate_terrain_heightmap(engine::Vector2i size, int64_t terrain_seed);

inline int64_t heightmap_index(int64_t x, int64_t y, int64_t width) {
  return y * width + x;
}
// The sample of the clamped cell; 0 where the index falls outside the array.
double heightmap_value(const Heightmap& heightmap, int64_t x, int64_t y, engine::Vector2i grid);
// Bilinear height at uv, clamped to the unit square.
double sample_heightmap(const Heightmap& heightmap, engine::Vector2i grid, engine::Vector2 uv);

// The parts of the field, exposed for tests and for the mask painting.
double terrain_height_at(engine::Vector2 uv, int64_t terrain_seed);
double terrain_ridge_band_height(engine::Vector2 q, int64_t terrain_seed, int ridge_index);
double terrain_dry_mountain_inversion(engine::Vector2 uv, engine::Vector2 q, int64_t terrain_seed);
double terrain_dry_mountain_patch(engine::Vector2 uv, engine::Vector2 q, engine::Vector2 center,
                                  engine::Vector2 radii, int64_t patch_seed);

}  // namespace vellicor

// Water features on the height field: head lakes in moist basins, each with a
// river traced downhill towards the map's edge, in the pixel space of the
// terrain mask image.
//
// List order: every lake accepted with a river followed by that river, in the
// order of acceptance, then the lakes accepted without one. The hex grid
// names features by their index, so the order is part of the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "map/terrain_height_field.h"

namespace vellicor {

inline constexpr const char* WATER_LAKE = "lake";
inline constexpr const char* WATER_RIVER = "river";

struct WaterFeature {
  std::string type;  // "lake" or "river"
  // Lake: centre at its grid cell (no jitter), full ellipse size, top-left
  // position, grid cell and candidate score. River: size is zero and
  // position is the first point.
  engine::Vector2 center;
  engine::Vector2 size;
  engine::Vector2 position;
  engine::Vector2i cell;
  double score = 0.0;
  std::vector<engine::Vector2> points;  // river only, from the lake outward

  bool is_lake() const { return type == WATER_LAKE; }
  bool is_river() const { return type == WATER_RIVER; }
  engine::Dictionary to_dictionary() const;
  // Reads the keys the grid uses (type, center, size, points) with zero defaults.
  static WaterFeature from_dictionary(const engine::Dictionary& record);
};

// clamp(round(√(W × H) / 130), 2, 5).
int64_t water_lake_target(engine::Vector2i image_size);

// Head lake candidates, best first.
std::vector<WaterFeature> head_lake_candidates(const Heightmap& heightmap,
                                               engine::Vector2i grid_size,
                                               engine::Vector2i image_size, int64_t terrain_seed);

// Raw river trace from a lake's cell, before thinning.
std::vector<engine::Vector2> trace_river_from_lake(const Heightmap& heightmap,
                                                   engine::Vector2i grid_size,
                                                   engine::Vector2i image_size,
                                                   engine::Vector2i lake_cell, int64_t river_seed);
// At most 8 points stay whole; a longer trace keeps its ends and its even indices.
std::vector<engine::Vector2> simplify_river_points(const std::vector<engine::Vector2>& points);
// The traced and thinned river.
std::vector<engine::Vector2> river_points_from_lake(const Heightmap& heightmap,
                                                    engine::Vector2i grid_size,
                                                    engine::Vector2i image_size,
                                                    engine::Vector2i lake_cell, int64_t river_seed);

std::vector<WaterFeature> generate_water_features(const Heightmap& heightmap,
                                                  engine::Vector2i grid_size,
                                                  engine::Vector2i image_size,
                                                  int64_t terrain_seed);

engine::Array water_features_to_array(const std::vector<WaterFeature>& features);

}  // namespace vellicor

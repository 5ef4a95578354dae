// MapSitePlacement: puts every node of the act graph on a hex tile of the
// generated terrain. Each node gets a site kind from its type and slot
// (town, camp, crossing, landmark or threat); every free tile is scored for
// that kind; start nodes are steered into a band along the bottom (south)
// edge and every later layer into its own band further north; the chosen
// tile's centre, terrain and region are stamped onto a copy of the node.
//
// Nodes are placed in input order and a tile is never given twice. The
// placement draws no random numbers: the seed only feeds a tie-break hash
// weighted 0.001, so equal inputs give equal output. Map units as the tiles
// give them: x to the right, y downward. Records are read with the defaults
// of their tables for missing or mistyped keys; integer keys are held at
// the int32 ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

// The keys the placement stamps on a node record.
namespace map_site_key {
inline constexpr const char* SITE_SCORE = "site_score";
inline constexpr const char* SITE_TYPE = "site_type";
inline constexpr const char* TILE_Q = "tile_q";
inline constexpr const char* TILE_R = "tile_r";
inline constexpr const char* POSITION = "position";
inline constexpr const char* TERRAIN_TYPE = "terrain_type";
inline constexpr const char* MOVEMENT_COST = "movement_cost";
inline constexpr const char* HEIGHT = "height";
inline constexpr const char* REGION_ID = "region_id";
inline constexpr const char* REGION_KEY = "region_key";
inline constexpr const char* REGION_NAME = "region_name";
inline constexpr const char* REGION_SOURCE_TYPE = "region_source_type";
inline constexpr const char* REGION_SOURCE_INDEX = "region_source_index";
}  // namespace map_site_key

class MapSitePlacement {
 public:
  static constexpr const char* SITE_TOWN = "town";
  static constexpr const char* SITE_CAMP = "camp";
  static constexpr const char* SITE_THREAT = "threat";
  static constexpr const char* SITE_CROSSING = "crossing";
  static constexpr const char* SITE_LANDMARK = "landmark";
  static constexpr const char* NODE_START = "start";
  static constexpr const char* NODE_ENCOUNTER = "encounter";
  static constexpr const char* NODE_REST = "rest";
  static constexpr const char* NODE_BOSS = "boss";

  static constexpr int64_t START_EDGE_MIN_COUNT = 2;
  static constexpr double START_EDGE_BOTTOM_BAND_RATIO = 0.28;
  static constexpr double START_EDGE_SPREAD_RATIO = 0.58;
  static constexpr double START_EDGE_MAX_SPREAD = 520.0;
  static constexpr double START_EDGE_LANE_WIDTH_RATIO = 0.25;
  static constexpr double START_EDGE_MIN_LANE_WIDTH = 120.0;
  static constexpr double NORTHBOUND_LAYER_CENTER_SCORE = 3.0;

  static bool is_water_terrain(std::string_view terrain);
  static bool is_hard_terrain(std::string_view terrain);
  static bool is_relief_source_type(std::string_view source_type);

  // One new record per node, in input order: a copy with the site keys
  // written in. `regions` maps region id to region record. No tiles: plain
  // copies.
  engine::Array assign_sites(const engine::Array& nodes, const engine::Array& tiles,
                             const engine::Dictionary& regions, int64_t seed) const;

  // The pieces of the score, for tests and tools. A tile and a node are
  // given as records; `region` may be empty (no region).
  static std::string desired_site_for_node(const engine::Dictionary& node);
  static double score_tile_for_site(std::string_view site, const engine::Dictionary& tile,
                                    const engine::Dictionary& region);
  // The tile bounds are those of the whole tile list.
  static double start_edge_affinity(const engine::Dictionary& node, const engine::Dictionary& tile,
                                    engine::Rect2 tile_bounds, int64_t start_count,
                                    double lowest_start_index, double highest_start_index);
  static double northbound_target_y_for_layer(int64_t layer, int64_t highest_layer,
                                              engine::Rect2 tile_bounds);
  static bool is_tile_in_northbound_layer_band(const engine::Dictionary& node,
                                               engine::Vector2 center, int64_t highest_layer,
                                               engine::Rect2 tile_bounds);
  static double northbound_layer_affinity(const engine::Dictionary& node, engine::Vector2 center,
                                          int64_t highest_layer, engine::Rect2 tile_bounds);
  static double route_position_affinity(const engine::Dictionary& node, engine::Vector2 center);
  static double stable_tie_break(int64_t seed, int64_t q, int64_t r);
};

}  // namespace vellicor

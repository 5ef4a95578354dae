// ParchmentHexTerrainGrid: pointy-top axial hexes laid over the generated
// terrain, each with a terrain kind and a movement cost, plus the hex maths
// the regions and the overlay share.
//
// A tile's kind comes from the height under it, is taken over by the nearest
// strong relief icon and then by a lake or river; every tile of the outer
// ring becomes an impassable mountain. Rows of equal r are horizontal, 1.5 R
// apart, and (q, r + 1) sits half a hex width right of (q, r), one row down.
// Tile lists are sorted by r, then q.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "map/parchment_terrain_heightmap.h"

namespace vellicor {

inline constexpr const char* TERRAIN_WASTELAND = "wasteland";
inline constexpr const char* TERRAIN_SALT_FLAT = "salt_flat";
inline constexpr const char* TERRAIN_BADLANDS = "badlands";
inline constexpr const char* TERRAIN_SCRUB = "scrub";
inline constexpr const char* TERRAIN_DUNES = "dunes";
inline constexpr const char* TERRAIN_DEADWOOD = "deadwood";
inline constexpr const char* TERRAIN_CACTUS_SCRUB = "cactus_scrub";
inline constexpr const char* TERRAIN_HILLS = "hills";
inline constexpr const char* TERRAIN_MOUNTAINS = "mountains";
inline constexpr const char* TERRAIN_SWAMP = "swamp";
inline constexpr const char* TERRAIN_WOODLAND = "woodland";
inline constexpr const char* TERRAIN_LAKE = "lake";
inline constexpr const char* TERRAIN_RIVER = "river";

inline constexpr double SQRT_3 = 1.7320508075688772;
inline constexpr int64_t IMPASSABLE_MOVEMENT_COST = 9999;
// The most candidate tiles one call enumerates. Bounds that would need more
// (far larger than the hex radius), or whose axial coordinates or centres
// would not fit 32 bits, are refused whole: the call logs one error and
// returns no tiles, since a grid cut short would carry a false impassable ring.
inline constexpr int64_t MAX_HEX_GRID_TILES = int64_t(1) << 20;

struct HexTile {
  int32_t q = 0;
  int32_t r = 0;
  engine::Vector2 center;          // map units (bounds) or image pixels (image grid)
  bool has_sample_center = false;  // set on tiles laid over map-space bounds
  engine::Vector2 sample_center;   // where the claims were tested, in mask pixels
  std::string terrain_type;
  int64_t movement_cost = 1;
  // 0: the height rule; i + 1: relief icon i; −(j + 1): water feature j.
  // The region assignment replaces it by the tile's region id.
  int64_t region_id = 0;
  std::string region_source_type;
  int64_t region_source_index = -1;
  double height = 0.0;
  bool impassable = false;
  bool edge_mountain = false;
  bool has_region = false;  // region_key and region_name are set
  std::string region_key;
  std::string region_name;

  engine::Vector2i axial() const { return {q, r}; }
  engine::Dictionary to_dictionary() const;
};

// "%d,%d" of q and r.
std::string hex_tile_key(int64_t q, int64_t r);
engine::Array hex_tiles_to_array(const std::vector<HexTile>& tiles);

// A relief icon's reach over the tiles.
struct ReliefClaimArea {
  int64_t region_id = 0;
  int64_t source_index = 0;
  std::string source_type;
  std::string terrain_type;
  engine::Vector2 center;
  double radius = 0.0;
  double priority = 0.0;
};

int64_t movement_cost_for_terrain(std::string_view terrain_type);
double relief_priority(std::string_view relief_type);
std::string terrain_for_relief_type(std::string_view relief_type);
// The height rule with its dryness noise already sampled.
std::string terrain_for_height_and_dryness(double height, double dry);
std::string base_terrain_type(double height, engine::Vector2 uv, int64_t terrain_seed);
// Index of the claiming area (highest score, earliest on ties) or −1.
int64_t nearest_icon_region(engine::Vector2 p, const std::vector<ReliefClaimArea>& areas);
// Index of the first feature that holds p, or −1.
int64_t water_feature_at(engine::Vector2 p, const std::vector<WaterFeature>& features,
                         double radius);

// East, north-east, north-west, west, south-west, south-east. A tile at the
// int32 ends has neighbours past them: use the wide form for tiles from records.
std::array<engine::Vector2i, 6> neighbor_axials(engine::Vector2i axial);
struct WideAxial {
  int64_t q = 0;
  int64_t r = 0;
};
// q and r inside int32, so the sums cannot overflow.
std::array<WideAxial, 6> neighbor_axials_wide(int64_t q, int64_t r);
// Whether both coordinates fit int32, the range every tile keeps.
bool axial_fits_int32(int64_t q, int64_t r);
int64_t hex_distance(engine::Vector2i first, engine::Vector2i second);
// max(hex_radius, 4); a radius that is not finite acts as 4.
double effective_hex_radius(double hex_radius);
engine::Vector2 axial_to_pixel(engine::Vector2i axial, double hex_radius);

class ParchmentHexTerrainGrid {
 public:
  static constexpr double SQRT_3 = vellicor::SQRT_3;
  static constexpr int64_t IMPASSABLE_MOVEMENT_COST = vellicor::IMPASSABLE_MOVEMENT_COST;

  // Tiles over a rectangle of map space; empty icon or water lists make the
  // grid generate its own from the heightmap.
  std::vector<HexTile> generate_tiles_for_bounds(
      const Heightmap& heightmap, engine::Vector2i grid_size, engine::Vector2i image_size,
      engine::Rect2 world_bounds, int64_t terrain_seed, double hex_radius,
      const std::vector<ReliefIcon>& relief_icons = {}, const std::vector<WaterFeature>& water = {},
      double relief_icon_density = 1.0) const;
  // Tiles over the mask image itself, centres and radius in image pixels.
  std::vector<HexTile> generate_tiles(const Heightmap& heightmap, engine::Vector2i grid_size,
                                      engine::Vector2i image_size, int64_t terrain_seed,
                                      double hex_radius,
                                      const std::vector<ReliefIcon>& relief_icons = {},
                                      const std::vector<WaterFeature>& water = {},
                                      double relief_icon_density = 1.0) const;

  // The record forms: icons and water as lists of records, tiles returned as records.
  engine::Array generate_tile_records_for_bounds(
      const Heightmap& heightmap, engine::Vector2i grid_size, engine::Vector2i image_size,
      engine::Rect2 world_bounds, int64_t terrain_seed, double hex_radius,
      const engine::Array& relief_icons, const engine::Array& water_features,
      double relief_icon_density = 1.0) const;
  engine::Array generate_tile_records(const Heightmap& heightmap, engine::Vector2i grid_size,
                                      engine::Vector2i image_size, int64_t terrain_seed,
                                      double hex_radius, const engine::Array& relief_icons,
                                      const engine::Array& water_features,
                                      double relief_icon_density = 1.0) const;

  static int64_t movement_cost_for_terrain(std::string_view terrain_type) {
    return vellicor::movement_cost_for_terrain(terrain_type);
  }
  static int64_t get_impassable_movement_cost() { return IMPASSABLE_MOVEMENT_COST; }
  static std::array<engine::Vector2i, 6> neighbor_axials(engine::Vector2i axial) {
    return vellicor::neighbor_axials(axial);
  }
  static int64_t hex_distance(engine::Vector2i first, engine::Vector2i second) {
    return vellicor::hex_distance(first, second);
  }
  static engine::Vector2 axial_to_pixel(engine::Vector2i axial, double hex_radius) {
    return vellicor::axial_to_pixel(axial, hex_radius);
  }

  // A relief icon as the claims read it (the record form may lack a size).
  struct IconInput;

 private:
  std::vector<HexTile> build(const Heightmap& heightmap, engine::Vector2i grid_size,
                             engine::Vector2i image_size, const engine::Rect2* world_bounds,
                             int64_t terrain_seed, double hex_radius,
                             const std::vector<IconInput>& icons, std::vector<WaterFeature> water,
                             double relief_icon_density) const;

  ParchmentTerrainHeightmap heightmap_generator_;
};

}  // namespace vellicor

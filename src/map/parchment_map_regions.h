// ParchmentMapRegions: groups the hex tiles into named map regions.
//
// Seeds are spread over a lattice of target points, the regions grow from
// them by a least-cost flood in which terrain changes, water shores and
// slopes cost extra, and each region is summarised and given a two-word name
// from its dominant terrain. A name override, keyed by the region's stable
// key "region:<seed>:<q>:<r>", replaces the generated name; overrides outlive
// the generation they were set in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "map/parchment_hex_terrain_grid.h"

namespace vellicor {

struct MapRegion {
  int64_t id = 0;
  std::string key;
  engine::Vector2i seed_tile;
  engine::Vector2 center;  // mean of its tile centres
  engine::Rect2 bounds;    // smallest rectangle around its tile centres
  std::vector<engine::Vector2i> tile_coords;
  std::vector<std::pair<std::string, int64_t>> terrain_counts;  // in order of first appearance
  std::vector<std::string> water_features;                      // in order of first appearance
  std::vector<int64_t> neighbor_region_ids;                     // ascending
  std::string dominant_terrain;
  int64_t movement_cost = 0;
  engine::Vector2i movement_cost_range;
  std::string generated_name;
  std::string name;

  engine::Dictionary to_dictionary() const;
};

class ParchmentMapRegions {
 public:
  static constexpr int64_t DEFAULT_REGION_TILE_TARGET = 34;
  // "lake", "river" and "swamp".
  static bool is_water_terrain(std::string_view terrain_type);

  // Record form: tiles as hex tile records; options may hold
  // target_region_count. Returns {tiles, regions (id → record)}.
  engine::Dictionary generate_regions(const engine::Array& tiles, engine::Rect2 world_bounds,
                                      int64_t seed, const engine::Dictionary& options = {});
  // Typed form; target_region_count 0 or below derives the count from the tiles.
  // Returns the annotated tiles; regions() holds the regions.
  std::vector<HexTile> generate_regions(const std::vector<HexTile>& tiles,
                                        engine::Rect2 world_bounds, int64_t seed,
                                        int64_t target_region_count = 0);

  void set_region_name_override(const std::string& region_key, const std::string& name);
  void set_region_name_overrides(const engine::Dictionary& overrides);

  engine::Dictionary get_regions() const;
  // An integer is an id, anything else is read as a key; unknown gives {}.
  engine::Dictionary get_region(const engine::Variant& region_ref) const;
  engine::Array get_tiles() const;
  engine::Dictionary get_region_at_tile(engine::Vector2i tile_coord) const;
  // The region of the tile with the nearest centre, however far; {} without tiles.
  engine::Dictionary get_region_at_world_position(engine::Vector2 world_position) const;

  // Typed views of the last generation, regions in id order (id i + 1 at i).
  const std::vector<MapRegion>& regions() const { return regions_; }
  const MapRegion* find_region(int64_t id) const;

 private:
  struct TileInput {
    int64_t q = 0;
    int64_t r = 0;
    engine::Vector2 center;
    std::string terrain_type;
    double height = 0.0;
    int64_t movement_cost = 1;
  };

  void generate(std::vector<TileInput> inputs, std::vector<engine::Dictionary> records,
                engine::Rect2 world_bounds, int64_t seed, int64_t target_region_count);
  void apply_name_overrides();

  std::vector<MapRegion> regions_;
  std::unordered_map<std::string, int64_t> region_by_key_;
  std::vector<engine::Dictionary> tile_records_;  // annotated, in input order
  std::vector<engine::Vector2> tile_centers_;
  std::vector<int64_t> tile_region_ids_;
  std::unordered_map<int64_t, size_t> tile_by_axial_;
  engine::Rect2 bounds_;
  int64_t seed_ = 0;
  std::map<std::string, std::string> name_overrides_;
};

}  // namespace vellicor

// ParchmentHexOverlay: the act map's terrain service. On first need it builds
// the heightmap, lays the hex terrain grid over its world rectangle and
// groups the tiles into named regions; it caches the result under a key of
// every setting that shapes it, serves copies of tiles and regions, finds
// the tile and region under a map position, and draws faint hex outlines,
// region borders and (when enabled) region labels.
//
// It draws in its own local coordinates, which are the map units of the
// tiles: x right, y down. Its terrain defaults match the parchment
// background's, so with equal settings the painted terrain and the tiles
// cover the same rectangle.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"
#include "map/parchment_map_regions.h"

namespace vellicor {

class ParchmentHexOverlay : public engine::Node2D {
 public:
  ParchmentHexOverlay();
  explicit ParchmentHexOverlay(std::string name);
  std::string get_class_name() const override { return "ParchmentHexOverlay"; }

  // Exported settings. Changing one does not redraw by itself; a setting of
  // the cache key rebuilds at the next draw or query.
  bool overlay_enabled = true;
  int64_t terrain_seed = DEFAULT_TERRAIN_SEED;
  engine::Vector2 terrain_origin;
  engine::Vector2 terrain_scale{1600, 520};
  engine::Rect2 world_bounds;  // empty: the terrain rectangle
  engine::Vector2i terrain_heightmap_resolution = DEFAULT_HEIGHTMAP_SIZE;
  engine::Vector2i terrain_mask_resolution = DEFAULT_TERRAIN_MASK_SIZE;
  double relief_icon_density = 1.0;
  double hex_radius = 120.0;
  int64_t region_count = 14;
  engine::Dictionary region_name_overrides;  // region key → display name
  bool region_borders_enabled = true;
  bool region_labels_enabled = false;
  engine::Color region_border_color{0.19, 0.11, 0.06, 1.0};
  double region_border_alpha = 0.18;
  double region_border_width = 2.2;
  engine::Color region_label_color{0.16, 0.09, 0.05, 1.0};
  engine::Color region_label_shadow_color{0.88, 0.79, 0.62, 1.0};
  double region_label_alpha = 0.46;
  double region_label_font_size = 28;
  engine::Color line_color{0.19, 0.11, 0.06, 1.0};
  double line_alpha = 0.08;
  double line_width = 0.7;
  bool startup_timing_enabled = false;

  // Copies of the annotated tiles (sorted by r, then q) and of the regions (id → record).
  engine::Array get_tiles();
  engine::Dictionary get_regions();
  // Regions of at least 2 tiles, ascending id.
  engine::Array get_region_label_draw_data();
  // The tile whose centre is nearest, within hex_radius; else an empty record.
  engine::Dictionary get_tile_at_world_position(engine::Vector2 world_position);
  engine::Dictionary get_region_at_tile(engine::Vector2i tile_coord);
  engine::Dictionary get_region_at_world_position(engine::Vector2 world_position);
  void invalidate_tiles();

  // Typed views of the current build (built first if needed).
  const std::vector<HexTile>& tiles();
  const std::vector<MapRegion>& regions();
  // The cache key of the current settings; how many builds ran (tests).
  std::string current_cache_key() const;
  int get_build_count() const { return build_count_; }
  engine::Rect2 effective_world_bounds() const;

  void _ready() override;
  void _draw() override;

 private:
  void ensure_tiles();
  int64_t nearest_tile_index(engine::Vector2 world_position);
  std::vector<engine::Vector2> hex_corners(engine::Vector2 center) const;
  void draw_region_borders();
  void draw_region_labels();

  ParchmentTerrainHeightmap heightmap_generator_;
  ParchmentHexTerrainGrid grid_;
  ParchmentMapRegions regions_;
  std::vector<HexTile> tiles_;
  std::string cache_key_;
  int build_count_ = 0;
};

}  // namespace vellicor

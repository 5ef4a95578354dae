// The terrain of the map scene's hex overlay: its settings and the tiles
// and regions they give, built the way the overlay builds them (heightmap,
// tiles over the world rectangle with the grid's own relief and water,
// regions). The act map places one node per tile, so the overlay's hex
// radius is the map scene's own setting: at 100 the default rectangle has
// enough passable tiles for the largest act of the view's settings.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

struct MapSceneTerrainSettings {
  int64_t terrain_seed = 20260618;
  engine::Vector2i heightmap_resolution{96, 64};
  engine::Vector2i mask_resolution{768, 384};
  engine::Rect2 world_bounds{0, 0, 1600, 520};
  double relief_icon_density = 1.0;
  // The overlay's own default is 120; the map scene sets 100.
  double hex_radius = 100.0;
  int64_t region_count = 14;
};

// The act map view's map seed (the generator's own default seed is 1337).
inline constexpr int64_t MAP_SCENE_MAP_SEED = 20260617;

struct MapSceneTerrain {
  engine::Array tiles;         // hex tile records with their regions, sorted by r, then q
  engine::Dictionary regions;  // region id -> region record
  int64_t passable_tile_count = 0;
};

MapSceneTerrain build_map_scene_terrain(const MapSceneTerrainSettings& settings = {});

}  // namespace vellicor

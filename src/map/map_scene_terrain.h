// The terrain of the map scene's hex overlay and parchment: its settings and
// the tiles and regions they give, built the way the overlay builds them
// (heightmap, tiles over the world rectangle with the grid's own relief and
// water, regions).
//
// The rectangle, the hex radius and the two resolutions are the map scene's
// own choice. The act is a journey north, so the rectangle stands tall: with
// 80-unit hexes it has about eighteen rows, and site placement gives every
// layer of the largest act the view allows rows of its own, each north of
// the one before, on every map seed. The resolutions keep the rectangle's
// proportions, so relief and contours are not stretched, at about the
// pixel count of the overlay's defaults.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

struct MapSceneTerrainSettings {
  int64_t terrain_seed = 20260618;
  engine::Vector2i heightmap_resolution{64, 114};
  engine::Vector2i mask_resolution{400, 714};
  // The terrain rectangle: the background paints its mask over it and the
  // overlay lays its tiles over it (tile centres reach one radius beyond).
  engine::Rect2 world_bounds{0, 0, 1120, 2000};
  double relief_icon_density = 1.0;
  // The overlay's own default is 120.
  double hex_radius = 80.0;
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

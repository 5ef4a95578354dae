// The map scene's terrain settings built on their own give what the hex
// overlay serves with the same settings, so the act checks made on the
// former hold for the scene (which gives the overlay the rectangle as its
// terrain origin and scale).
#include <gtest/gtest.h>

#include "map/map_scene_terrain.h"
#include "map_ui/parchment_hex_overlay.h"

namespace vellicor {
namespace {

TEST(MapSceneOverlayTerrain, MatchesTheOverlayWithTheSceneSettings) {
  const MapSceneTerrainSettings s;
  ParchmentHexOverlay overlay;
  overlay.terrain_seed = s.terrain_seed;
  overlay.terrain_heightmap_resolution = s.heightmap_resolution;
  overlay.terrain_mask_resolution = s.mask_resolution;
  overlay.terrain_origin = s.world_bounds.position;
  overlay.terrain_scale = s.world_bounds.size;
  overlay.relief_icon_density = s.relief_icon_density;
  overlay.hex_radius = s.hex_radius;
  overlay.region_count = s.region_count;
  const MapSceneTerrain built = build_map_scene_terrain(s);
  EXPECT_EQ(overlay.get_tiles(), built.tiles);
  EXPECT_EQ(overlay.get_regions(), built.regions);
  EXPECT_GE(built.passable_tile_count, 23);
}

}  // namespace
}  // namespace vellicor

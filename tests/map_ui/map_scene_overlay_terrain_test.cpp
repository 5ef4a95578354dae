// The map scene's terrain settings, given to the overlay and the parchment
// as the scene gives them: the tiles and regions are what the settings
// build on their own (so the act checks made on those hold for the scene),
// and the parchment paints its terrain over the same rectangle and from the
// same heightmap and mask the tiles were laid over.
#include <gtest/gtest.h>

#include "map/map_scene_terrain.h"
#include "map_ui/map_scene_terrain_nodes.h"
#include "map_ui/parchment_hex_overlay.h"
#include "parchment_widgets/parchment_background.h"

namespace vellicor {
namespace {

TEST(MapSceneOverlayTerrain, MatchesTheOverlayWithTheSceneSettings) {
  const MapSceneTerrainSettings s;
  ParchmentHexOverlay overlay;
  ParchmentBackground background;
  apply_map_scene_terrain(s, overlay, background);
  const MapSceneTerrain built = build_map_scene_terrain(s);
  EXPECT_EQ(overlay.get_tiles(), built.tiles);
  EXPECT_EQ(overlay.get_regions(), built.regions);
  EXPECT_GE(built.passable_tile_count, 23);

  const engine::Rect2 tiles = overlay.effective_world_bounds();
  EXPECT_EQ(tiles, s.world_bounds);
  EXPECT_EQ(background.terrain_origin, tiles.position);
  EXPECT_EQ(background.terrain_scale, tiles.size);
  EXPECT_EQ(background.terrain_seed, overlay.terrain_seed);
  EXPECT_EQ(background.terrain_heightmap_resolution, overlay.terrain_heightmap_resolution);
  EXPECT_EQ(background.terrain_mask_resolution, overlay.terrain_mask_resolution);
  EXPECT_EQ(background.terrain_relief_icon_density, overlay.relief_icon_density);
}

}  // namespace
}  // namespace vellicor

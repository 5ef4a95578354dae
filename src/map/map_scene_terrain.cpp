/*
 * Builds the terrain in stages, heightmap, tiles, then regions, with one seed throughout and each
 * stage fed by the one before.
 */
#include "map/map_scene_terrain.h"

#include <algorithm>

#include "map/parchment_hex_terrain_grid.h"
#include "map/parchment_map_regions.h"
#include "map/terrain_height_field.h"

namespace vellicor {

MapSceneTerrain build_map_scene_terrain(const MapSceneTerrainSettings& s) {
  // The same clamped size must go to the heightmap and to the tile grid that samples it; 0 by 5
  // becomes 2 by 5.
  const engine::Vector2i grid(std::max(s.heightmap_resolution.x, 2),
                              std::max(s.heightmap_resolution.y, 2));
  const engine::Vector2i mask(std::max(s.mask_resolution.x, 8), std::max(s.mask_resolution.y, 8));
  const Heightmap heightmap = generate_terrain_heightmap(grid, s.terrain_seed);
  const std::vector<HexTile> tiles = ParchmentHexTerrainGrid().generate_tiles_for_bounds(
      heightmap, grid, mask, s.world_bounds, s.terrain_seed, s.hex_radius, {}, {},
      s.relief_icon_density);
  ParchmentMapRegions regions;
  // The region table is read from this same object afterwards, so this call has to come first.
  const std::vector<HexTile> annotated =
      regions.generate_regions(tiles, s.world_bounds, s.terrain_seed, s.region_count);
  MapSceneTerrain out;
  out.tiles = hex_tiles_to_array(annotated);
  out.regions = regions.get_regions();
  out.passable_tile_count = std::count_if(annotated.begin(), annotated.end(),
                                          [](const HexTile& t) { return !t.impassable; });
  return out;
}

}  // namespace vellicor

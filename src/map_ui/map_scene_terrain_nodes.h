// The map scene's terrain settings given to the two nodes that must agree on
// them: the hex overlay, whose tiles the act stands on, and the parchment
// background, which paints the same terrain under them. Both take the
// rectangle as their terrain origin and scale, so the painted mask and the
// tiles' samples of it coincide.
#pragma once

#include "map/map_scene_terrain.h"
#include "map_ui/parchment_hex_overlay.h"
#include "parchment_widgets/parchment_background.h"

namespace vellicor {

inline void apply_map_scene_terrain(const MapSceneTerrainSettings& s, ParchmentHexOverlay& overlay,
                                    ParchmentBackground& background) {
  overlay.terrain_seed = s.terrain_seed;
  overlay.terrain_origin = s.world_bounds.position;
  overlay.terrain_scale = s.world_bounds.size;
  overlay.world_bounds = engine::Rect2();
  overlay.terrain_heightmap_resolution = s.heightmap_resolution;
  overlay.terrain_mask_resolution = s.mask_resolution;
  overlay.relief_icon_density = s.relief_icon_density;
  overlay.hex_radius = s.hex_radius;
  overlay.region_count = s.region_count;
  background.terrain_seed = s.terrain_seed;
  background.terrain_origin = s.world_bounds.position;
  background.terrain_scale = s.world_bounds.size;
  background.terrain_heightmap_resolution = s.heightmap_resolution;
  background.terrain_mask_resolution = s.mask_resolution;
  background.terrain_relief_icon_density = s.relief_icon_density;
  background.terrain_hex_radius = s.hex_radius;
}

}  // namespace vellicor

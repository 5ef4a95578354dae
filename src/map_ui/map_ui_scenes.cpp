/*
 * Adds the scenes of all four map scene builders to the one registry given.
 */
#include "map_ui/map_ui_scenes.h"

#include "map_ui/map_scenes.h"

namespace vellicor {

void register_map_ui_scenes(engine::SceneRegistry& registry) {
  add_map_scenes(registry);
  add_map_canvas_scenes(registry);
  add_map_path_scenes(registry);
  add_act_map_scenes(registry);
}

}  // namespace vellicor

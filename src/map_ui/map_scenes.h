// Each part of register_map_ui_scenes, in the file that builds its scenes;
// only the folder's own files call these.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

// scenes/map/parchment_canvas: the map scene.
void add_map_scenes(engine::SceneRegistry& registry);
// scenes/dev/map_canvas and scenes/dev/map_canvas_chunks.
void add_map_canvas_scenes(engine::SceneRegistry& registry);
// The dotted route demos and the manual map designer.
void add_map_path_scenes(engine::SceneRegistry& registry);
// scenes/dev/act_map and scenes/dev/act_map_walk.
void add_act_map_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

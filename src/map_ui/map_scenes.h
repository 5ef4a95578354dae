// The map's scenes, registered under their paths: the map scene that PLAY
// opens, the map canvas on its own (shader and chunk paper), the dotted
// route demos and the manual map designer, and the act map dev scenes.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

// scenes/map/parchment_canvas: the map scene.
void register_map_scenes(engine::SceneRegistry& registry);
// scenes/dev/map_canvas and scenes/dev/map_canvas_chunks.
void register_map_canvas_scenes(engine::SceneRegistry& registry);
// The dotted route demos and the manual map designer.
void register_map_path_scenes(engine::SceneRegistry& registry);
// scenes/dev/act_map and scenes/dev/act_map_walk.
void register_act_map_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

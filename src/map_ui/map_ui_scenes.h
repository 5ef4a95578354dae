// The map's scenes under their paths: the map scene that PLAY opens
// (scenes/map/parchment_canvas), the map canvas on its own (shader and chunk
// paper), the dotted route demos and the manual map designer, and the act
// map dev scenes.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_map_ui_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

// The casting scenes by path: the side-pour screen, the pouring flow, the
// molten liquid cell (whose droplet sprite child the liquid mold server's
// cells carry; a screen that wants to show a cell instances this scene), the
// dev scenes that put the pouring flow into each stage of its road, and the
// mold editor with its dev scenes.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_casting_ui_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

// The crafting scenes by path: the side-pour screen, the pouring flow, the
// molten liquid cell (whose droplet sprite child the liquid mold server's
// cells carry; a screen that wants to show a cell instances this scene), and
// the dev scenes that put the pouring flow into each stage of its road.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_crafting_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

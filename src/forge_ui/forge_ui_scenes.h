// The forge's scenes under their paths: the hammering screen
// (scenes/crafting/procedural_sword_forge), its held, finished and broken
// states for development, and the blacksmith's reactions in turn
// (scenes/dev/blacksmith_reactions).
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_forge_ui_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

// scenes/dev/dice_roll: the dice roll overlay over a stand-in battle stage;
// a part of register_combat_ui_scenes.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void add_dice_roll_scene(engine::SceneRegistry& registry);

}  // namespace vellicor

// scenes/dev/dice_roll: the dice roll overlay over a stand-in battle stage.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_dice_roll_scene(engine::SceneRegistry& registry);

}  // namespace vellicor

// The battle's scenes, registered under their paths: the battle itself
// (scenes/combat/combat_ui_state) and the development stages of its pieces
// (the board, the creature showcase, the impact feedback, the dice roll).
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_combat_ui_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

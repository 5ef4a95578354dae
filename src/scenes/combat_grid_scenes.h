// The battle scene and the development stages of its drawing pieces (the
// board and the creature showcase).
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_combat_grid_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

// The development scenes under scenes/dev that show the engine and the
// widget family at work, apart from the game's screens: the draw, UI and 3D
// galleries, the sheet of generated pictures, the parchment widgets on one
// sheet and an empty scene.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_dev_galleries_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

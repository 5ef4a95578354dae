// The mold editor's scenes: scenes/crafting/procedural_mold_editor, the
// editor; scenes/dev/mold_editor_pour, the editor mid-pour with its
// cauldron's chain held half open; scenes/dev/mold_editor_result, that pour
// let go, its result in the stat panel.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_mold_editor_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

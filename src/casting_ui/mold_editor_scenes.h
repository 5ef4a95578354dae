// The mold editor's scenes: scenes/crafting/procedural_mold_editor, the
// editor; scenes/dev/mold_editor_pour, the editor mid-pour with its
// cauldron's chain held half open; scenes/dev/mold_editor_result, that pour
// let go, its result in the stat panel. A part of register_casting_ui_scenes.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void add_mold_editor_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

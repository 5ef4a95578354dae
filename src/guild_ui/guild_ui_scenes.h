// The guild's scenes under their paths: the recruit notice's dev scene
// (scenes/dev/recruit_board).
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

void register_guild_ui_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

// The dungeon view's scenes, registered under their paths.
#pragma once

#include "engine/scene/scene_registry.h"

namespace vellicor {

// scenes/dungeon/post_apoc_dungeon_view: the dungeon walk under its camera;
// scenes/dev/dungeon_view_entrance: the same framed on the entrance.
void register_dungeon_ui_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

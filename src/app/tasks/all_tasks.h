// Every verification suite and render tool of the game, registered by area.
#pragma once

#include "engine/core/task_registry.h"

namespace vellicor {

// Each area that offers tasks defines its own register_<area>_tasks in a
// file of this folder and adds one line to register_all_tasks.
void register_all_tasks(engine::TaskRegistry& registry);

void register_demo_render_tasks(engine::TaskRegistry& registry);
void register_dungeon_tasks(engine::TaskRegistry& registry);
void register_forge_tasks(engine::TaskRegistry& registry);
void register_map_tasks(engine::TaskRegistry& registry);
void register_render_tasks(engine::TaskRegistry& registry);

}  // namespace vellicor

// Every verification suite and render tool of the game, registered by area.
#pragma once

#include "engine/core/task_registry.h"

namespace vellicor {

// The most frames a task may wait for in all, and so the most a tool's own
// --frames may ask; a run without --frames gives a task these and the frame
// it starts in.
inline constexpr int MAX_TASK_WAIT_FRAMES = 100000;

// Each area that offers tasks defines its own register_<area>_tasks in a
// file of this folder and adds one line to register_all_tasks.
void register_all_tasks(engine::TaskRegistry& registry);

void register_demo_render_tasks(engine::TaskRegistry& registry);
void register_dungeon_tasks(engine::TaskRegistry& registry);
void register_forge_tasks(engine::TaskRegistry& registry);
void register_main_road_tasks(engine::TaskRegistry& registry);
void register_map_tasks(engine::TaskRegistry& registry);
void register_render_tasks(engine::TaskRegistry& registry);

}  // namespace vellicor

/*
 * Fills the caller's registry by passing it to each area's own function in turn, demo renders
 * first.
 */
#include "app/tasks/all_tasks.h"

namespace vellicor {

void register_all_tasks(engine::TaskRegistry& registry) {
  (void)registry;
  register_demo_render_tasks(registry);
  register_dungeon_tasks(registry);
  register_forge_tasks(registry);
  register_main_road_tasks(registry);
  register_map_tasks(registry);
  register_render_tasks(registry);
}

}  // namespace vellicor

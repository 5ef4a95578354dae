/*
 * Fills one scene registry by passing it through each folder's register function in turn, and puts
 * the world clock under the tree's root.
 */
#include "scenes/all_scenes.h"

#include "casting_ui/casting_ui_scenes.h"
#include "combat_ui/combat_ui_scenes.h"
#include "dev_galleries/dev_galleries_scenes.h"
#include "dungeon_ui/dungeon_ui_scenes.h"
#include "experiments/experiment_scenes.h"
#include "forge_ui/forge_ui_scenes.h"
#include "guild_hall/guild_hall_scene.h"
#include "guild_ui/guild_ui_scenes.h"
#include "map_ui/map_ui_scenes.h"
#include "menu/main_menu_scene.h"
#include "tavern/tavern_hub_scene.h"
#include "time_ui/world_time_controller.h"

namespace vellicor {

void register_all_scenes(engine::SceneRegistry& registry) {
  register_dev_galleries_scenes(registry);
  register_casting_ui_scenes(registry);
  register_forge_ui_scenes(registry);
  register_combat_ui_scenes(registry);
  register_menu_scenes(registry);
  register_map_ui_scenes(registry);
  register_guild_ui_scenes(registry);
  register_tavern_scenes(registry);
  register_guild_hall_scenes(registry);
  register_experiments_scenes(registry);
  register_dungeon_ui_scenes(registry);
}

// The lookup by name makes a repeated call harmless: a clock already under the root is kept and no
// second one is created. This holds only while a default-constructed WorldTimeController carries
// the name WORLD_TIME_NODE_NAME.
void add_root_nodes(engine::SceneTree& tree) {
  // The world clock lives for the whole run, under every scene.
  if (!tree.get_root()->get_node_or_null(WORLD_TIME_NODE_NAME))
    tree.get_root()->create_child<WorldTimeController>();
}

}  // namespace vellicor

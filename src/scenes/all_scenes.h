// Every scene of the game, registered under its path, and the nodes that
// live at the root for the whole run.
#pragma once

#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {

// The screens a player meets, as `vellicor --help` lists them: the start
// screen, the map scene, the battle, the tavern hub, the guild hall, the
// recruit board, the dungeon view and the crafting screens. Every one must
// fit every window from a phone held upright to a wide desktop.
inline constexpr const char* GAME_SCREEN_SCENES[] = {
    "scenes/menu/main_menu",
    "scenes/map/parchment_canvas",
    "scenes/combat/combat_ui_state",
    "scenes/tavern/tavern_hub",
    "scenes/guild_hall/guild_hall",
    "scenes/dev/recruit_board",
    "scenes/dungeon/post_apoc_dungeon_view",
    "scenes/crafting/procedural_sword_forge",
    "scenes/crafting/procedural_mold_editor",
    "scenes/crafting/molten_side_pour_scene",
    "scenes/crafting/molten_pouring_flow",
    "scenes/crafting/molten_liquid_cell",
};

// Each folder that offers scenes registers them through its one
// register_<folder>_scenes; this calls every one.
void register_all_scenes(engine::SceneRegistry& registry);

// Nodes added directly under the root before the first scene (they survive
// scene changes), such as the world clock.
void add_root_nodes(engine::SceneTree& tree);

}  // namespace vellicor

// Development stages for the combat drawing pieces, each on the parchment
// surface and following the window's size:
//   the board: the tactical grid with reachable and selected tiles (and a
//     small second board whose selected tile lies off it), the turn-order
//     beads driven by a turn controller (Space passes the turn), and unit
//     stand-ins showing plain and shader-painted health bars at full health,
//     a third and a quarter, target rings and both shadow colours;
//   the creature showcase: the empty showcase stage the lineups stand on.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace vellicor {

inline constexpr const char* COMBAT_BOARD_DEV_SCENE = "scenes/dev/combat_board";
inline constexpr const char* CREATURE_SHOWCASE_DEV_SCENE = "scenes/dev/creature_showcase";

std::unique_ptr<engine::Node> build_combat_board_dev_scene();
std::unique_ptr<engine::Node> build_creature_showcase_dev_scene();

}  // namespace vellicor

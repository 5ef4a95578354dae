// The battle's pointer input: a primary press while a target selection is
// pending becomes a tap on the enemy or the board tile under it, which the
// scene root hands to the targeting. Every pointer (mouse, a finger) is
// read through engine::read_pointer and any pointer id may tap; the input
// holds no state of its own, since a tap is one press.
//
// Positions are viewport pixels; tiles are grid cells (column, row).
#pragma once

#include <string>

#include "engine/core/math.h"

namespace vellicor::engine {
class InputEvent;
}

namespace vellicor {

class CombatTacticalGrid;
class CombatUnitMarks;

class CombatInput {
 public:
  // The key action that moves the turn on by hand (key N), for trying a
  // battle out.
  static constexpr const char* DEBUG_ADVANCE_TURN_ACTION = "combat_debug_advance_turn";
  // Adds the action to the input map, bound to N unless it already is.
  static void ensure_debug_advance_action();

  struct Tap {
    enum class Kind { NONE, ENEMY, TILE };
    Kind kind = Kind::NONE;
    std::string enemy_id;
    engine::Vector2i tile{-1, -1};
  };

  // A press on a targetable enemy or a grid tile, as the pending
  // selection's target mode awaits ("" while none is pending); NONE for
  // anything else (a release, a drag, a press beside the board, no grid or
  // no enemy lineup), which the root leaves to others.
  static Tap read(const engine::InputEvent& event, const std::string& target_mode,
                  const CombatTacticalGrid* grid, const CombatUnitMarks& marks);
};

}  // namespace vellicor

/*
 * Turns one input event into at most one tap, with the target mode choosing what is looked up
 * under the pointer. The movement mode asks the grid for a tile, any other non-empty mode asks the
 * enemy lineup, and one never falls back on the other.
 */
#include "combat_ui/combat_input.h"

#include <optional>

#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_targeting.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/input/pointer_event.h"

namespace vellicor {

void CombatInput::ensure_debug_advance_action() {
  engine::InputMap& map = engine::InputMap::get();
  map.add_action(DEBUG_ADVANCE_TURN_ACTION);
  // An existing N binding ends the call here, so calling again does not bind the key twice.
  for (const engine::InputEvent* e : map.action_get_events(DEBUG_ADVANCE_TURN_ACTION)) {
    const auto* key = dynamic_cast<const engine::InputEventKey*>(e);
    if (key && key->keycode == engine::Key::N) return;
  }
  map.action_add_event(DEBUG_ADVANCE_TURN_ACTION, engine::InputEventKey(engine::Key::N, true));
}

CombatInput::Tap CombatInput::read(const engine::InputEvent& event, const std::string& target_mode,
                                   const CombatTacticalGrid* grid, const CombatUnitMarks& marks) {
  Tap tap;
  if (target_mode.empty()) return tap;
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer || !pointer->is_primary_press()) return tap;
  if (target_mode == CombatTargeting::TARGET_MODE_MOVEMENT_TILE) {
    if (!grid) return tap;
    const engine::Vector2i tile =
        grid->get_tile_at_position(grid->make_screen_point_local(pointer->position));
    // A negative column or row means the press missed the board.
    if (tile.x < 0 || tile.y < 0) return tap;
    tap.kind = Tap::Kind::TILE;
    tap.tile = tile;
    return tap;
  }
  if (!marks.enemies()) return tap;
  tap.enemy_id = marks.enemy_at(pointer->position);
  // An empty id means no enemy was hit, and the kind stays NONE.
  if (!tap.enemy_id.empty()) tap.kind = Tap::Kind::ENEMY;
  return tap;
}

}  // namespace vellicor

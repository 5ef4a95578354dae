#include "combat_ui/combat_turn_controller.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;

void CombatTurnController::set_turn_order(const Array& turn_order, int64_t active_index) {
  order_.set_turn_order(turn_order, active_index);
  const Dictionary active = order_.get_active_turn();
  turn_order_changed.emit(order_.get_turn_order(), order_.get_active_index(), active);
  turn_changed.emit(order_.get_active_index(), active);
}

void CombatTurnController::set_active_index(int64_t active_index) {
  // An empty order has no turn to change to; listeners still hear it, so a
  // screen that asks for a turn always learns there is none.
  if (order_.get_turn_count() == 0) {
    order_.set_active_index(-1);
    turn_changed.emit(-1, Dictionary());
    return;
  }
  if (order_.set_active_index(active_index))
    turn_changed.emit(order_.get_active_index(), order_.get_active_turn());
}

int64_t CombatTurnController::advance_turn() {
  set_active_index(order_.get_next_index());
  return order_.get_active_index();
}

}  // namespace vellicor

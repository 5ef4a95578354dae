/*
 * Holds the turn list and emits signals once the new state is stored, so a listener that reads
 * back sees current values. The index is -1 while the list is empty and within 0 to size - 1
 * otherwise. advance_turn works out the following index and leaves storing and emitting to
 * set_active_index.
 */
#include "combat/combat_turn_controller.h"

#include <algorithm>

namespace vellicor {

using engine::Array;
using engine::Dictionary;

void CombatTurnController::set_turn_order(const Array& turn_order, int64_t active_index) {
  turn_order_ = turn_order;
  active_index_ =
      turn_order_.is_empty() ? -1 : std::clamp<int64_t>(active_index, 0, turn_order_.size() - 1);
  // Read once, so both signals carry the same record.
  const Dictionary active = get_active_turn();
  turn_order_changed.emit(turn_order_, active_index_, active);
  turn_changed.emit(active_index_, active);
}

Dictionary CombatTurnController::get_active_turn() const {
  if (active_index_ < 0 || active_index_ >= turn_order_.size()) return Dictionary();
  const engine::Variant& entry = turn_order_[active_index_];
  return entry.dict_ptr() ? *entry.dict_ptr() : Dictionary();
}

void CombatTurnController::set_active_index(int64_t active_index) {
  if (turn_order_.is_empty()) {
    active_index_ = -1;
    turn_changed.emit(-1, Dictionary());
    return;
  }
  const int64_t index = std::clamp<int64_t>(active_index, 0, turn_order_.size() - 1);
  if (index == active_index_) return;
  active_index_ = index;
  turn_changed.emit(active_index_, get_active_turn());
}

int64_t CombatTurnController::advance_turn() {
  if (turn_order_.is_empty()) {
    set_active_index(-1);
    return -1;
  }
  // With three turns, index 2 gives 3 >= 3 and wraps to 0.
  const int64_t next = active_index_ + 1 >= turn_order_.size() ? 0 : active_index_ + 1;
  set_active_index(next);
  return active_index_;
}

}  // namespace vellicor

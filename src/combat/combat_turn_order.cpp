#include "combat/combat_turn_order.h"

#include <algorithm>

namespace vellicor {

using engine::Array;
using engine::Dictionary;

void CombatTurnOrder::set_turn_order(const Array& turn_order, int64_t active_index) {
  turn_order_ = turn_order;
  active_index_ =
      turn_order_.is_empty() ? -1 : std::clamp<int64_t>(active_index, 0, turn_order_.size() - 1);
}

Dictionary CombatTurnOrder::get_active_turn() const {
  if (active_index_ < 0 || active_index_ >= turn_order_.size()) return Dictionary();
  const engine::Variant& entry = turn_order_[active_index_];
  return entry.dict_ptr() ? *entry.dict_ptr() : Dictionary();
}

bool CombatTurnOrder::set_active_index(int64_t active_index) {
  const int64_t index =
      turn_order_.is_empty() ? -1 : std::clamp<int64_t>(active_index, 0, turn_order_.size() - 1);
  if (index == active_index_) return false;
  active_index_ = index;
  return true;
}

int64_t CombatTurnOrder::get_next_index() const {
  if (turn_order_.is_empty()) return -1;
  return active_index_ + 1 >= turn_order_.size() ? 0 : active_index_ + 1;
}

}  // namespace vellicor

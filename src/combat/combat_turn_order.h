// Whose turn it is in a battle: the order of turn entries and the active
// index. Plain data with no notion of listeners; the battle screen's turn
// controller wraps it and tells the screen when something changed.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class CombatTurnOrder {
 public:
  // Stores a copy; the index is clamped (-1 for an empty list).
  void set_turn_order(const engine::Array& turn_order, int64_t active_index = 0);
  const engine::Array& get_turn_order() const { return turn_order_; }
  int64_t get_turn_count() const { return turn_order_.size(); }
  int64_t get_active_index() const { return active_index_; }
  // A copy of the active entry, or an empty record.
  engine::Dictionary get_active_turn() const;
  // Clamped (-1 for an empty list); true when the active index changed.
  bool set_active_index(int64_t active_index);
  // The index after the active one, after the last the first; -1 when empty.
  int64_t get_next_index() const;

 private:
  engine::Array turn_order_;
  int64_t active_index_ = -1;
};

}  // namespace vellicor

// The battle's turn order and whose turn it is. A plain node without
// drawing; it knows nothing of the rules. Its signals carry copies, so a
// listener that changes what it was given changes nothing here.
#pragma once

#include <cstdint>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace vellicor {

class CombatTurnController : public engine::Node {
 public:
  CombatTurnController() : engine::Node("TurnController") {}

  // (turn order, active index, active turn)
  engine::Signal<const engine::Array&, int64_t, const engine::Dictionary&> turn_order_changed;
  // (active index, active turn)
  engine::Signal<int64_t, const engine::Dictionary&> turn_changed;

  // Stores a copy; the index is clamped (-1 for an empty list). Emits
  // turn_order_changed, then turn_changed, every time.
  void set_turn_order(const engine::Array& turn_order, int64_t active_index = 0);
  engine::Array get_turn_order() const { return turn_order_; }
  int64_t get_turn_count() const { return turn_order_.size(); }
  int64_t get_active_index() const { return active_index_; }
  // A copy of the active entry, or an empty record.
  engine::Dictionary get_active_turn() const;
  // Clamped; emits turn_changed only when the index changes (an empty list
  // emits -1 and an empty record every time).
  void set_active_index(int64_t active_index);
  // The next index, after the last the first; returns the active index.
  int64_t advance_turn();

  std::string get_class_name() const override { return "CombatTurnController"; }

 private:
  engine::Array turn_order_;
  int64_t active_index_ = -1;
};

}  // namespace vellicor

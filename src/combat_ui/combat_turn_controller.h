// The battle's turn order as a node in the battle scene: it holds the pure
// turn order and tells listeners when the order or the active turn changed.
// It knows nothing of the rules. Its signals carry copies, so a listener that
// changes what it was given changes nothing here.
#pragma once

#include <cstdint>

#include "combat/combat_turn_order.h"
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
  engine::Array get_turn_order() const { return order_.get_turn_order(); }
  int64_t get_turn_count() const { return order_.get_turn_count(); }
  int64_t get_active_index() const { return order_.get_active_index(); }
  // A copy of the active entry, or an empty record.
  engine::Dictionary get_active_turn() const { return order_.get_active_turn(); }
  // Clamped; emits turn_changed only when the index changes (an empty list
  // emits -1 and an empty record every time).
  void set_active_index(int64_t active_index);
  // The next index, after the last the first; returns the active index.
  int64_t advance_turn();

  const CombatTurnOrder& get_order() const { return order_; }

  std::string get_class_name() const override { return "CombatTurnController"; }

 private:
  CombatTurnOrder order_;
};

}  // namespace vellicor

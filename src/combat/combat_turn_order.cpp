/*
 * Converts turn records to and from their typed form, and keeps a turn list whose index is -1 when
 * empty and clamped into the list otherwise. Nothing is announced here: set_active_index reports a
 * change through its result, and get_next_index computes without moving, so a caller advances by
 * passing its value back to set_active_index.
 */
#include "combat/combat_turn_order.h"

#include <algorithm>
#include <cmath>

namespace vellicor {

using engine::Array;
using engine::Dictionary;

CombatTurnEntry CombatTurnEntry::from_dictionary(const Dictionary& entry) {
  CombatTurnEntry out;
  out.id = entry.get_string("id");
  out.name = entry.get_string("name");
  out.team = entry.get_string("team");
  // A missing key, a value that is no number, and NaN or infinity all become nullopt, so a stored
  // 0 stays distinct from no position.
  auto finite = [&](const char* key) -> std::optional<double> {
    const engine::Variant* v = entry.find(key);
    if (!v || !v->is_number() || !std::isfinite(v->as_float())) return std::nullopt;
    return v->as_float();
  };
  out.stage_x_ratio = finite("stage_x_ratio");
  out.stage_baseline_from_bottom = finite("stage_baseline_from_bottom");
  return out;
}

Dictionary CombatTurnEntry::to_dictionary() const {
  Dictionary d{{"id", id}, {"name", name}, {"team", team}};
  if (stage_x_ratio) d.set("stage_x_ratio", *stage_x_ratio);
  if (stage_baseline_from_bottom) d.set("stage_baseline_from_bottom", *stage_baseline_from_bottom);
  return d;
}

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
  // Clamping comes first: in a list of three with index 2 active, a request for 9 becomes 2 and
  // counts as no change.
  if (index == active_index_) return false;
  active_index_ = index;
  return true;
}

int64_t CombatTurnOrder::get_next_index() const {
  if (turn_order_.is_empty()) return -1;
  // A single entry is its own successor.
  return active_index_ + 1 >= turn_order_.size() ? 0 : active_index_ + 1;
}

}  // namespace vellicor

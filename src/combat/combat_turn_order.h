// Whose turn it is in a battle: the order of turn entries and the active
// index. Plain data with no notion of listeners; the battle screen's turn
// controller wraps it and tells the screen when something changed.
//
// A turn entry is a record {id, name, team, stage_x_ratio,
// stage_baseline_from_bottom} where it crosses a signal or a snapshot;
// CombatTurnEntry is its typed view, and the one reader of its keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/variant.h"

namespace vellicor {

struct CombatTurnEntry {
  static constexpr const char* TEAM_FRIENDLY = "friendly";
  static constexpr const char* TEAM_ENEMY = "enemy";

  std::string id;
  std::string name;
  std::string team;
  // Where the entry stands on a stage without a board, when its record says
  // so with finite numbers.
  std::optional<double> stage_x_ratio;
  std::optional<double> stage_baseline_from_bottom;

  bool is_friendly() const { return team == TEAM_FRIENDLY; }
  bool is_enemy() const { return team == TEAM_ENEMY; }
  // Keys of the wrong type read as empty (a text) or absent (a number).
  static CombatTurnEntry from_dictionary(const engine::Dictionary& entry);
  // Every key; a ratio or baseline that is absent is left out.
  engine::Dictionary to_dictionary() const;
};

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

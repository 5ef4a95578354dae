// Typed forms of the encounter model's preview and action records. The
// battle screen (its turn flow, targeting, hover panel and dice) and the
// combat event builder read these fields. The records live only at the
// borders: tests and state snapshots, the record calls of the model and of
// the battle root (those that return a record and those that take one, as
// the dice and the hover texts do for a record handed in), and the payload
// a combat event carries. to_dictionary() gives the record the model has
// always given, key for key and in the same order, and from_dictionary()
// reads such a record back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "rules/pf2e_check_engine.h"

namespace vellicor {

// How far a target is and whether it is in reach or range.
struct CombatRangeData {
  bool in_range = true;
  bool range_checked = false;
  std::optional<int64_t> distance_feet;
  std::string attack_type;  // strike ranges only
  std::optional<int64_t> reach_feet;
  std::optional<int64_t> range_increment_feet;
  std::optional<int64_t> max_range_feet;
  const char* range_type = nullptr;  // "reach" or "range"
  void write_to(engine::Dictionary& record) const;
  // The range keys of a record; nullopt when it has no "in_range".
  static std::optional<CombatRangeData> read_from(const engine::Dictionary& record);
};

// The chances of an action against a target over the twenty d20 faces.
struct ActionPreview {
  bool available = false;
  std::string action_id;
  std::string actor_id;
  std::string target_id;
  std::string reason;  // why there is no preview; empty when available
  // When available:
  std::string actor_name;
  std::string target_name;
  std::string title;
  int64_t modifier = 0;
  int64_t target_dc = 0;
  std::string dc_label;
  std::string success_label;
  std::string critical_label;
  int64_t minimum_success_roll = 0;
  int64_t minimum_critical_roll = 0;
  int64_t success_count = 0;
  int64_t critical_count = 0;
  bool attack_trait = false;
  int64_t attack_number = 1;
  // Available previews, and those refused as out of range.
  std::optional<CombatRangeData> range;

  // Percent, five per face.
  int64_t success_chance() const { return 5 * success_count; }
  int64_t critical_chance() const { return 5 * critical_count; }
  engine::Dictionary to_dictionary() const;
  // A value of the wrong kind reads as absent. A label absent reads as the
  // model's own default ("Success", "Crit", "DC"); a record that gives only
  // the chances has its counts from them, five per face.
  static ActionPreview from_dictionary(const engine::Dictionary& record);
};

// What a performed (or refused) action did. Each kind of action fills its
// own fields; the others stay empty and are left out of the record.
struct ActionResult {
  std::string action_id;
  bool spent = false;
  std::optional<std::string> error;  // refusals
  std::optional<std::string> actor_id;
  std::optional<std::string> target_id;

  // Stride and step.
  std::optional<engine::Vector2i> from_tile;
  std::optional<engine::Vector2i> to_tile;
  std::optional<int64_t> distance_feet;
  std::optional<int64_t> max_distance_feet;
  std::optional<engine::Array> traits;
  std::optional<bool> triggers_movement_reactions;

  // Strike, demoralize and trip.
  std::optional<std::string> attack_name;
  std::optional<int64_t> attack_number;
  std::optional<int64_t> attack_roll;
  std::optional<int64_t> damage_roll;
  std::optional<int64_t> skill_roll;
  std::optional<int64_t> modifier;
  std::optional<int64_t> target_ac;
  std::optional<int64_t> target_dc;
  std::optional<CheckRecord> check;
  std::optional<int64_t> degree;
  std::optional<bool> hit;
  std::optional<bool> critical;
  std::optional<int64_t> total_damage;
  std::optional<engine::Dictionary> damage_result;  // empty on a miss
  struct DamageDice {
    int64_t count = 1;
    int64_t die_size = 0;
    std::string damage_type;
  };
  std::optional<DamageDice> damage_dice;  // strikes with damage dice
  std::optional<engine::Dictionary> effects;
  std::optional<engine::Dictionary> resolution;
  std::optional<CombatRangeData> range;

  bool is_refusal() const { return !spent; }
  std::string error_or_empty() const { return error.value_or(""); }
  engine::Dictionary to_dictionary() const;
  // A key of the wrong kind reads as absent; "distance_feet" belongs to the
  // range when the record has one ("in_range"), else to the move.
  static ActionResult from_dictionary(const engine::Dictionary& record);
};

}  // namespace vellicor

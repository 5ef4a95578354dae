// The persistent damage one creature is taking: at most one packet a damage
// type, the end-of-turn damage, the flat check that ends it, and one
// assisted recovery a round. Owned by the caller, one per creature; the
// caller rolls every flat check.
//
// Damage types are trimmed and lower-cased; blanks and hyphens inside stay.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_damage_instance.h"

namespace vellicor {

class PF2ePersistentDamageState : public engine::Object {
 public:
  static constexpr int64_t DEFAULT_FLAT_CHECK_DC = 15;
  static constexpr int64_t PARTICULARLY_APPROPRIATE_HELP_DC = 10;

  // By normalised damage type, so walks run in ascending type order.
  std::map<std::string, PF2eDamageInstance> active_damage;
  bool assisted_recovery_attempted = false;

  // The caller calls it at the start of each round.
  void begin_round() { assisted_recovery_attempted = false; }
  // Ignored for an empty type or an amount of 0 or less; a type in force at
  // an equal or higher amount keeps its packet, a lower one is replaced.
  void add_damage(int64_t amount, std::string_view damage_type,
                  const std::vector<std::string>& categories = {});
  bool has_damage(std::string_view damage_type) const;
  int64_t active_amount(std::string_view damage_type) const;
  int64_t active_count() const { return int64_t(active_damage.size()); }

  // {packets, damage_triggers, flat_check_dc}: `packets` holds copies of the
  // packets in force (PF2eDamageInstance objects, ascending type order), so
  // the caller's edits cannot reach the state. Changes nothing.
  engine::Dictionary end_turn_damage() const;

  // Flat check records {allowed, damage_type, roll, dc, recovered}. The type
  // ends when the roll is at least the DC.
  engine::Dictionary attempt_recovery(std::string_view damage_type, int64_t flat_roll,
                                      int64_t dc = DEFAULT_FLAT_CHECK_DC);
  // Once a round whatever the type (`allowed` false after that). Help keys:
  // `automatic_end` (ends a type in force without a check, `dc` 0) and
  // `particularly_appropriate` (DC 10).
  engine::Dictionary attempt_assisted_recovery(std::string_view damage_type, int64_t flat_roll,
                                               const engine::Dictionary& help_data = {});

  std::string get_class_name() const override { return "PF2ePersistentDamageState"; }
};

}  // namespace vellicor

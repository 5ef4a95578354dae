// Spells that do not go off as cast: flat checks, the stupefied caster's
// check, disrupted spells and Sustains, and castings that take minutes or
// hours. Stateless; the records given are never changed.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

// Spell keys read for a disruption: `name`, `spell_kind` ("cantrip",
// compared exactly), `action_cost` (2), `costs` (list).
class PF2eSpellDisruption {
 public:
  static constexpr int64_t DEFAULT_CAST_ACTION_COST = 2;

  // {rolled, dc, die_roll, modifier_ignored, success}: no modifier is ever
  // added and natural 1s and 20s are plain numbers here.
  static engine::Dictionary flat_check(int64_t dc, int64_t die_roll, int64_t ignored_modifier = 0);
  static engine::Dictionary resolve_stupefied_cast(int64_t stupefied_value, int64_t flat_roll,
                                                   const engine::Dictionary& spell = {});
  // The actions, costs and slot or focus point are spent; the spell is lost.
  static engine::Dictionary disrupted_spell(const engine::Dictionary& spell = {});
  static engine::Dictionary disrupted_sustain(const engine::Dictionary& options = {});
};

// Castings counted in minutes or hours. The owner keeps the casting record
// and the count of actions committed to it, and completes it.
class PF2eLongCasting {
 public:
  static constexpr const char* LONG_CAST_SPELL = "long_cast_spell";
  static constexpr const char* UNIT_ACTIONS = "actions";
  static constexpr const char* UNIT_MINUTES = "minutes";
  static constexpr const char* UNIT_HOURS = "hours";

  // {value, unit} from `casting_time` (record or text), `casting_time_value`,
  // `casting_time_unit`, `action_cost`.
  static engine::Dictionary casting_time(const engine::Dictionary& spell = {});
  // The long casting record, or for any other unit the Cast a Spell record
  // with `is_long_cast` false and the casting time as `duration`.
  static engine::Dictionary begin_long_cast(const engine::Dictionary& spell = {});
  // {allowed false, gm_discretion, reason}.
  static engine::Dictionary permission_while_casting(std::string_view activity_kind);
  static engine::Dictionary disrupt_long_cast(const engine::Dictionary& state = {},
                                              const engine::Dictionary& interruption = {});
};

}  // namespace vellicor

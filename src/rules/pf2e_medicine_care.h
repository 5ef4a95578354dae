// Medicine actions that tend a patient: Administer First Aid (Stabilize and
// Stop Bleeding), Treat Disease and Treat Poison. Stateless; the caller
// gives the Medicine modifier (used as passed: no `modifiers` list is read)
// and the d20.
//
// First aid works in place on the patient's states passed in the options:
// `recovery_state` (a PF2eRecoveryState) and `persistent_damage_state` (a
// PF2ePersistentDamageState). A value there of another kind is no state.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eMedicineCare {
 public:
  static constexpr const char* STABILIZE = "stabilize";
  static constexpr const char* STOP_BLEEDING = "stop_bleeding";
  static constexpr int64_t ADMINISTER_FIRST_AID_ACTION_COST = 2;
  static constexpr int64_t TREAT_POISON_ACTION_COST = 1;
  static constexpr int64_t TREAT_DISEASE_DURATION_HOURS = 8;

  // Options: `has_healers_toolkit` (true), `mode` ("stabilize", compared
  // exactly), `recovery_roll_dc`, `recovery_state`, `dying`, `bleed_dc`,
  // `dc`, `persistent_damage_state`, `flat_roll`, `persistent_bleed_amount`.
  // Result {usable, rolled, mode, action_cost, dc, check, degree,
  // recovery_state, assisted_recovery, immediate_damage}, or without a
  // toolkit {usable false, rolled false, reason, action_cost}.
  static engine::Dictionary administer_first_aid(int64_t medicine_modifier, int64_t die_roll,
                                                 const engine::Dictionary& options = {});
  // Options `has_healers_toolkit` (true) and `dc` (the affliction's, default
  // 0). Result {usable, rolled, affliction_type, action_cost, duration_hours,
  // dc, check, degree, next_save_modifier, retry_after_next_save}.
  static engine::Dictionary treat_disease(int64_t medicine_modifier, int64_t die_roll,
                                          const engine::Dictionary& options = {});
  static engine::Dictionary treat_poison(int64_t medicine_modifier, int64_t die_roll,
                                         const engine::Dictionary& options = {});
};

}  // namespace vellicor

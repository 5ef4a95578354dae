// The four Thievery actions. Palm an Object and Steal make one check whose
// total is compared with the Perception DC of every observer (and, for
// Steal, the bearer's); Disable Device and Pick a Lock add successes until
// the device needs no more. The caller keeps a device's successes, passes
// them in and gets the new count back; it also gives the modifier, DCs and
// the die roll.
//
// Observers (the `observers` option) are records {name, perception_dc or
// dc, dc_modifier}; an entry that is not a record is an observer with DC 0.
// Each gets a notice record {name, dc, check, degree, notices}, `notices`
// being true on a failure or critical failure; an observer without a name is
// "observer_N" by its 1-based position. A refusal is the kit's
// {action, rolled false, reason, effects {}}.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eThieveryActions {
 public:
  static constexpr const char* PALM_AN_OBJECT = "palm_an_object";
  static constexpr const char* STEAL = "steal";
  static constexpr const char* DISABLE_DEVICE = "disable_device";
  static constexpr const char* PICK_LOCK = "pick_lock";
  static constexpr int64_t ACTION_COST_ONE = 1;
  static constexpr int64_t ACTION_COST_TWO = 2;
  static constexpr int64_t PROTECTED_OBJECT_DC_INCREASE = 5;
  static constexpr int64_t INFILTRATOR_TOOLKIT_ITEM_BONUS = 1;
  static constexpr const char* INFILTRATOR_TOOLKIT_SOURCE = "infiltrator_thieves_toolkit";
  static constexpr int64_t IMPROVISED_PICKS_PENALTY = 2;
  static constexpr int64_t REPLACEMENT_PICKS_COST_SP = 3;
  static constexpr int64_t INFILTRATOR_REPLACEMENT_PICKS_COST_GP = 3;

  // Options: `modifiers`, `object_negligible_bulk` (true),
  // `object_unattended` (true), `observers`. Returns {action, rolled,
  // action_cost, modifier, die_roll, single_thievery_check, observers}.
  static engine::Dictionary palm_an_object(int64_t thievery_modifier, int64_t die_roll,
                                           const engine::Dictionary& options = {});
  // Options: `modifiers`, `object_negligible_bulk` (true), `has_free_hand`
  // (true), `target_in_combat_or_on_guard` (false: true refuses with
  // `automatic_failure`), `bearer_perception_dc` (else `dc`, else 0),
  // `object_protected` (false: +5 to the bearer's DC), `observers`. Adds
  // `bearer` and `effects` {item_stolen, bearer_notices} to Palm's keys.
  static engine::Dictionary steal(int64_t thievery_modifier, int64_t die_roll,
                                  const engine::Dictionary& options = {});
  // Options: `modifiers`, `requires_thieves_toolkit` (false),
  // `has_thieves_toolkit` (true), `infiltrator_toolkit` (false: an item
  // bonus of 1 in the stack), `current_successes` (0), `successes_required`
  // (1). Returns {action, rolled, action_cost, modifier, dc, check, degree,
  // progress_gained, successes_total, successes_required, effects}.
  static engine::Dictionary disable_device(int64_t thievery_modifier, int64_t dc, int64_t die_roll,
                                           const engine::Dictionary& options = {});
  // As Disable Device, with `using_improvised_picks` (false: -2, and the
  // lock may be tried without a toolkit) instead of `requires_thieves_toolkit`.
  static engine::Dictionary pick_lock(int64_t thievery_modifier, int64_t dc, int64_t die_roll,
                                      const engine::Dictionary& options = {});
};

}  // namespace vellicor

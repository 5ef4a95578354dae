// Ten barbarian feat actions: whether the barbarian may take one now, and
// what it does as a keyed record for the caller to carry out. Nothing moves,
// no condition is applied and no damage is dealt here; die rolls come from
// the caller.
//
// Every operation takes one options record (missing keys read as false, 0 or
// "", an empty id is missing) and returns {usable, action, reason, ...}. A
// refusal keeps every key of the usable record: the fixed descriptive values
// unchanged, the action's own values neutral, and `reason` the code of the
// first requirement that failed, in the order the action tests them.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eBarbarianActions {
 public:
  static constexpr const char* AWESOME_BLOW = "awesome_blow";
  static constexpr const char* BRUTAL_BULLY = "brutal_bully";
  static constexpr const char* COLLATERAL_THRASH = "collateral_thrash";
  static constexpr const char* FRIENDLY_TOSS = "friendly_toss";
  static constexpr const char* FURIOUS_BULLY = "furious_bully";
  static constexpr const char* FURIOUS_FINISH = "furious_finish";
  static constexpr const char* FURIOUS_GRAB = "furious_grab";
  static constexpr const char* KNOCKBACK = "knockback";
  static constexpr const char* THRASH = "thrash";
  static constexpr const char* WHIRLWIND_TOSS = "whirlwind_toss";

  static constexpr const char* DAMAGE_TYPE_BLUDGEONING = "bludgeoning";
  static constexpr int64_t NO_ACTION_COST = 0;
  static constexpr int64_t SINGLE_ACTION_COST = 1;
  static constexpr int64_t TWO_ACTION_COST = 2;
  static constexpr int64_t FURIOUS_BULLY_BONUS = 2;
  static constexpr int64_t MAX_FRIENDLY_TOSS_DISTANCE_FEET = 30;
  static constexpr int64_t MAX_FURIOUS_FINISH_DAMAGE_BONUS = 10;

  // Size ladder: tiny 0 .. gargantuan 5; any other text counts as medium (2).
  static int64_t size_value(const engine::Variant& size);

  // The last Strike of a rage: the rage ends and fatigue follows, hit or miss.
  static engine::Dictionary furious_finish(const engine::Dictionary& options = {});
  static engine::Dictionary furious_grab(const engine::Dictionary& options = {});
  static engine::Dictionary knockback(const engine::Dictionary& options = {});
  // Follows a Knockback: an Athletics check against Fortitude DC; a success
  // turns the blow into a Shove and a Trip, a failure leaves the Knockback.
  static engine::Dictionary awesome_blow(const engine::Dictionary& options = {});
  // Check bonus and extra damage for other actions: no `action_cost` key.
  static engine::Dictionary furious_bully(const engine::Dictionary& options = {});
  static engine::Dictionary brutal_bully(const engine::Dictionary& options = {});

  // Batter a grabbed or restrained creature; basic Fortitude save against the
  // class DC, resolved only when `die_roll` lies in 1 to 20.
  static engine::Dictionary thrash(const engine::Dictionary& options = {});
  // The Thrash's listed damage (before the grabbed creature's save) to an
  // enemy beside it; basic Reflex save.
  static engine::Dictionary collateral_thrash(const engine::Dictionary& options = {});
  // A Thrash, a Collateral Thrash against each eligible adjacent enemy, and
  // the grabbed creature thrown 10 feet to land prone.
  static engine::Dictionary whirlwind_toss(const engine::Dictionary& options = {});
  static engine::Dictionary friendly_toss(const engine::Dictionary& options = {});
};

}  // namespace vellicor

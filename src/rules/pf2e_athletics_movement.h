// The movement checks: Climb, Swim, Force Open, High Jump and Long Jump
// (Athletics), Balance and Tumble Through (Acrobatics), the reach of a plain
// Leap, and what water does to a creature at the end of its turn. Each check
// takes the caller's modifier, DC and die roll and returns the kit's rolled
// record, whose `effects` say how far the creature moves and what befalls it;
// moving it is the caller's business. Distances and speeds are in feet.
//
// Every check reads `modifiers` (typed modifiers, stacked). Speeds below 0
// count as 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eAthleticsMovement {
 public:
  static constexpr const char* CLIMB = "climb";
  static constexpr const char* SWIM = "swim";
  static constexpr const char* FORCE_OPEN = "force_open";
  static constexpr const char* HIGH_JUMP = "high_jump";
  static constexpr const char* LONG_JUMP = "long_jump";
  static constexpr const char* BALANCE = "balance";
  static constexpr const char* TUMBLE_THROUGH = "tumble_through";
  static constexpr const char* LEAP = "leap";
  static constexpr const char* REASON_MISSING_STRIDE = "missing_10_foot_stride";
  static constexpr int64_t DEFAULT_HIGH_JUMP_DC = 30;
  static constexpr int64_t DEFAULT_LONG_JUMP_DC = 15;
  static constexpr int64_t DEFAULT_JUMP_DIE_ROLL = 10;
  static constexpr int64_t JUMP_RUN_UP_FEET = 10;
  static constexpr int64_t CROWBARLESS_PENALTY = 2;

  // Options: `land_speed` (25), `has_climb_speed` (false),
  // `began_on_stable_ground` (false).
  static engine::Dictionary resolve_climb(int64_t athletics_modifier, int64_t dc, int64_t die_roll,
                                          const engine::Dictionary& options = {});
  // Options: `land_speed` (25), `holding_breath` (false).
  static engine::Dictionary resolve_swim(int64_t athletics_modifier, int64_t dc, int64_t die_roll,
                                         const engine::Dictionary& options = {});
  // Options: `has_crowbar` (true; without one the modifier is 2 lower).
  static engine::Dictionary resolve_force_open(int64_t athletics_modifier, int64_t dc,
                                               int64_t die_roll,
                                               const engine::Dictionary& options = {});
  // Options: `stride_feet` (0). Under 10 feet of Stride nothing is rolled:
  // {action, rolled false, reason, effects of a failed jump}.
  static engine::Dictionary resolve_high_jump(int64_t athletics_modifier,
                                              int64_t dc = DEFAULT_HIGH_JUMP_DC,
                                              int64_t die_roll = DEFAULT_JUMP_DIE_ROLL,
                                              const engine::Dictionary& options = {});
  // Options: `land_speed` (25), `stride_feet` (0), as High Jump.
  static engine::Dictionary resolve_long_jump(int64_t athletics_modifier,
                                              int64_t dc = DEFAULT_LONG_JUMP_DC,
                                              int64_t die_roll = DEFAULT_JUMP_DIE_ROLL,
                                              const engine::Dictionary& options = {});
  // Options: `speed` (25).
  static engine::Dictionary resolve_balance(int64_t acrobatics_modifier, int64_t dc,
                                            int64_t die_roll,
                                            const engine::Dictionary& options = {});
  // Options: `speed` (25), `enemy_space_feet` (5): clearing the space takes
  // a speed of at least twice it.
  static engine::Dictionary resolve_tumble_through(int64_t acrobatics_modifier,
                                                   int64_t enemy_reflex_dc, int64_t die_roll,
                                                   const engine::Dictionary& options = {});
  // {action "leap", direction, allowed, horizontal_feet, and clear_gap_feet
  // or vertical_feet}; any direction but "vertical" is horizontal.
  static engine::Dictionary leap(int64_t speed, std::string_view direction = "horizontal");
  // {sink_feet, moved_by_current}.
  static engine::Dictionary water_end_turn_consequence(bool succeeded_at_swim_this_turn,
                                                       bool last_action_entered_water);

  // b, or from land speed 40 up b + 5 per 20 feet above 20.
  static int64_t speed_adjusted_distance(int64_t base_feet, int64_t land_speed);
};

}  // namespace vellicor

// The actions that move a creature between visibility states for one
// observer: Hide, Sneak, Seek, Point Out and Create a Diversion. The caller
// keeps each observer's view of each creature, passes the die roll and feeds
// `next_state` back in; nothing here is random or remembered.
//
// States are PF2eVisibility's texts; anything else counts as "observed".
// Rolled records are {action, rolled true, current_state, next_state,
// modifier, dc, check, degree, secret} plus the action's own keys; an action
// that is not attempted gives {action, rolled false, current_state,
// next_state, reason}.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eStealthDetection {
 public:
  static constexpr const char* HIDE = "hide";
  static constexpr const char* SNEAK = "sneak";
  static constexpr const char* SEEK = "seek";
  static constexpr const char* POINT_OUT = "point_out";
  static constexpr const char* CREATE_DIVERSION = "create_diversion";
  static constexpr const char* DURATION_UNTIL_END_TURN = "until_end_turn";
  static constexpr const char* REASON_NO_COVER_OR_CONCEALMENT = "no_cover_or_concealment";
  static constexpr const char* REASON_NOT_CONCEALED_AT_END = "not_concealed_or_covered_at_end";
  static constexpr double SNEAK_MAX_SPEED_FRACTION = 0.5;
  static constexpr int64_t DIVERSION_PERCEPTION_DC_BONUS = 4;

  // Options: `current_state` ("observed"), `has_cover_or_concealment` (when
  // given it decides eligibility), `cover` (""), `concealed` (false).
  static engine::Dictionary resolve_hide(int64_t stealth_modifier, int64_t perception_dc,
                                         int64_t die_roll, const engine::Dictionary& options = {});
  // Options: `current_state` ("hidden"), `eligible_at_end` (true), `cover`
  // (""), `unobservable` (false). Adds `max_speed_fraction` 0.5.
  static engine::Dictionary resolve_sneak(int64_t stealth_modifier, int64_t perception_dc,
                                          int64_t die_roll, const engine::Dictionary& options = {});
  // Options: `target_state` ("undetected"), `prevents_observed` (false).
  static engine::Dictionary resolve_seek(int64_t perception_modifier, int64_t stealth_dc,
                                         int64_t die_roll, const engine::Dictionary& options = {});
  // No check. Options (all true by default): `actor_can_detect`,
  // `allies_can_potentially_detect`, `allies_can_see_actor`,
  // `allies_can_hear_or_understand`. Returns {action, allowed, current_state,
  // next_state, requires_ally_perception_check, failure_result}.
  static engine::Dictionary point_out(std::string_view state_seen_by_allies,
                                      const engine::Dictionary& options = {});
  // Options: `current_state` ("observed"). Adds
  // `future_diversion_perception_dc_bonus` 4 and, when diverted, `duration`
  // and `ends_before_non_step_or_stealth_action`, else
  // `targets_aware_of_trick`.
  static engine::Dictionary resolve_create_diversion(int64_t deception_modifier,
                                                     int64_t perception_dc, int64_t die_roll,
                                                     const engine::Dictionary& options = {});
  // The Stealth bonus of cover (lower-cased, trimmed): "cover", "standard",
  // "standard_cover" 2; "greater", "greater_cover" 4; anything else 0.
  static int64_t cover_bonus(std::string_view cover);
};

}  // namespace vellicor

// The two social actions of a fight: Feint (Deception against Perception DC)
// and Demoralize (Intimidation against Will DC). Preconditions the caller
// reports may refuse the roll (`rolled` false with a `reason`); otherwise the
// check is resolved and the effects of its degree described, not applied.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eSocialCombatActions {
 public:
  static constexpr const char* DURATION_BEFORE_END_CURRENT_TURN = "before_end_current_turn";
  static constexpr const char* DURATION_UNTIL_END_NEXT_TURN = "until_end_next_turn";
  static constexpr int64_t DEMORALIZE_IMMUNITY_MINUTES = 10;
  static constexpr int64_t DEMORALIZE_LANGUAGE_PENALTY = -4;

  // Options: `within_melee_reach` (true), `modifiers` ([]).
  static engine::Dictionary resolve_feint(int64_t deception_modifier, int64_t perception_dc,
                                          int64_t die_roll, const engine::Dictionary& options = {});
  // Options: `target_in_range`, `aware_of_target`, `target_understands_language`,
  // `speaking_language` (all true), `modifiers` ([]).
  static engine::Dictionary resolve_demoralize(int64_t intimidation_modifier, int64_t will_dc,
                                               int64_t die_roll,
                                               const engine::Dictionary& options = {});
};

}  // namespace vellicor

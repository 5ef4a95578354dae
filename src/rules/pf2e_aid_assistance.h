// The Aid reaction: preparing to help, the check that gives the helped ally
// a circumstance modifier, and the fixed record of its rules. Stateless.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eAidAssistance {
 public:
  static constexpr int64_t TYPICAL_AID_DC = 15;
  static constexpr int64_t REACTION_ACTION_COST = 0;
  static constexpr int64_t DEFAULT_PREPARATION_ACTIONS = 1;

  // Options `preparation_actions` (1, the least accepted) and `long_task`.
  // {prepared, action_cost, must_explain_help_to_gm, long_task}.
  static engine::Dictionary prepare_to_aid(const engine::Dictionary& options = {});
  // Options `prepared` (false), `ally_willing` (true), `dc` (15, at least 0)
  // and `proficiency_rank` ("trained"; master and legendary raise a critical
  // success to +3 and +4). {usable, rolled, reaction, action_cost, trigger,
  // dc, check, degree, modifier {value, type, applies_to_ally}}, or the
  // refusal {usable false, rolled false, reaction, action_cost, reason,
  // modifier} with reason "not_prepared" or "ally_unwilling".
  static engine::Dictionary resolve(int64_t aid_modifier, int64_t die_roll,
                                    const engine::Dictionary& options = {});
  static engine::Dictionary details();
};

}  // namespace vellicor

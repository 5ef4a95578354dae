/*
 * Keeps a count of points between 0 and `MAX_POINTS` and spends it on rerolls or on a recovery.
 * Each spending method reports whether it went through and the points left.
 */
#include "rules/pf2e_hero_points.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_recovery_state.h"

namespace vellicor {

using engine::Dictionary;

PF2eHeroPoints::PF2eHeroPoints(int64_t starting_points)
    : points(std::clamp<int64_t>(starting_points, 0, MAX_POINTS)) {}

void PF2eHeroPoints::award(int64_t amount) {
  // The amount is clamped before the addition, so a negative award takes nothing and a huge one
  // cannot overflow the sum.
  points = std::clamp<int64_t>(points + std::clamp<int64_t>(amount, 0, MAX_POINTS), 0, MAX_POINTS);
}

Dictionary PF2eHeroPoints::spend_for_reroll(int64_t first_result, int64_t reroll_result) {
  first_result = rules::clamp_number(first_result);
  reroll_result = rules::clamp_number(reroll_result);
  // With a point, the second result stands even when worse: 12 then 5 gives 5. Without one, the
  // first stands.
  const bool spent = points >= 1;
  if (spent) --points;
  return Dictionary{{"spent", spent},
                    {"original_result", first_result},
                    {"reroll_result", reroll_result},
                    {"result", spent ? reroll_result : first_result},
                    {"must_use_second", spent},
                    {"fortune", true},
                    {"points", points}};
}

Dictionary PF2eHeroPoints::heroic_recovery(PF2eRecoveryState* state) {
  if (!state)
    return Dictionary{{"spent", false}, {"points", points}, {"recovery_state", Dictionary()}};
  if (points < 1)
    return Dictionary{
        {"spent", false}, {"points", int64_t(0)}, {"recovery_state", state->to_dictionary()}};
  // Takes all points, not just one. The caller's state is changed in place before it is copied
  // into the result.
  points = 0;
  state->current_hp = 0;
  state->dying = 0;
  state->unconscious = true;
  state->dead = false;
  return Dictionary{
      {"spent", true}, {"points", int64_t(0)}, {"recovery_state", state->to_dictionary()}};
}

}  // namespace vellicor

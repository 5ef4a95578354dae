/*
 * Turns levels into counteract ranks, then compares two ranks under a check's degree to decide
 * whether the effect ends.
 */
#include "rules/pf2e_counteract.h"

#include <algorithm>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;

// Level 5 gives (5 + 1) / 2 = 3, and level 6 also gives 3.
int64_t PF2eCounteract::rank_from_level(int64_t effect_level) {
  effect_level = rules::clamp_number(effect_level);
  if (effect_level <= 0) return 0;
  return (effect_level + 1) / 2;
}

int64_t PF2eCounteract::target_rank(const Dictionary& effect_data) {
  const Variant* v = rules::find(effect_data, "rank");
  // The first key holding a number decides, so a negative `rank` gives 0 and does not fall through
  // to `level`.
  if (v && v->is_number()) return std::max<int64_t>(0, rules::whole_number(*v, 0));
  v = rules::find(effect_data, "level");
  if (v && v->is_number()) return rank_from_level(rules::whole_number(*v, 0));
  v = rules::find(effect_data, "creature_level");
  if (v && v->is_number()) return rank_from_level(rules::whole_number(*v, 0));
  return 0;
}

bool PF2eCounteract::can_counteract(int64_t counteract_rank, int64_t target_counteract_rank,
                                    int64_t degree) {
  int64_t rank = std::max<int64_t>(0, rules::clamp_number(counteract_rank));
  int64_t target = std::max<int64_t>(0, rules::clamp_number(target_counteract_rank));
  // Counteract rank 3 reaches targets up to 6 on a critical success, up to 4 on a success and up
  // to 2 on a failure.
  switch (degree) {
    case PF2eCheckEngine::CRITICAL_SUCCESS:
      return target <= rank + 3;
    case PF2eCheckEngine::SUCCESS:
      return target <= rank + 1;
    case PF2eCheckEngine::FAILURE:
      return target < rank;
    default:
      // A critical failure ends here, as does any value that is not a known degree.
      return false;
  }
}

Dictionary PF2eCounteract::resolve(int64_t die_roll, int64_t modifier, int64_t dc,
                                   int64_t counteract_rank, int64_t target_counteract_rank) {
  CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, modifier, dc);
  Dictionary d;
  check.write_to(d);
  d.set("counteract_rank", std::max<int64_t>(0, rules::clamp_number(counteract_rank)));
  d.set("target_rank", std::max<int64_t>(0, rules::clamp_number(target_counteract_rank)));
  // can_counteract raises the ranks to 0 itself, so the verdict agrees with the ranks recorded
  // above.
  d.set("counteracted", can_counteract(counteract_rank, target_counteract_rank, check.degree));
  return d;
}

}  // namespace vellicor

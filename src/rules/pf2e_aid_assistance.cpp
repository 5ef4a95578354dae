/*
 * Resolves an attempt to aid an ally into a circumstance modifier, and describes the activity for
 * display or rules lookups. Preparation stores nothing here: the caller has to pass the "prepared"
 * flag on to resolve. There the preconditions are tested first, then the check is made, and its
 * degree selects the modifier.
 */
#include "rules/pf2e_aid_assistance.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_proficiency.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using D = PF2eCheckEngine::Degree;

namespace {

constexpr const char* TRIGGER = "ally_about_to_attempt_skill_check_or_attack_roll";

Dictionary aid_modifier(int64_t value) {
  return Dictionary{{"value", value}, {"type", "circumstance"}, {"applies_to_ally", true}};
}

// Carries a modifier of value 0, so the key can be read in refused and resolved results alike. The
// dc, check and degree are left out because no check was made.
Dictionary refusal(const char* reason) {
  return Dictionary{{"usable", false},  {"rolled", false},
                    {"reaction", true}, {"action_cost", PF2eAidAssistance::REACTION_ACTION_COST},
                    {"reason", reason}, {"modifier", aid_modifier(0)}};
}

}  // namespace

Dictionary PF2eAidAssistance::prepare_to_aid(const Dictionary& options) {
  // The default is also the minimum: an option can make preparation longer but not shorter.
  return Dictionary{{"prepared", true},
                    {"action_cost", std::max(DEFAULT_PREPARATION_ACTIONS,
                                             rules::whole_number(options, "preparation_actions",
                                                                 DEFAULT_PREPARATION_ACTIONS))},
                    {"must_explain_help_to_gm", true},
                    {"long_task", rules::flag(options, "long_task")}};
}

Dictionary PF2eAidAssistance::resolve(int64_t aid_modifier_value, int64_t die_roll,
                                      const Dictionary& options) {
  // A missing "prepared" flag refuses the attempt, while a missing "ally_willing" lets it pass. If
  // both fail, the reason is "not_prepared", since that is tested first.
  if (!rules::flag(options, "prepared")) return refusal("not_prepared");
  if (!rules::flag(options, "ally_willing", true)) return refusal("ally_unwilling");
  const int64_t dc = std::max<int64_t>(0, rules::whole_number(options, "dc", TYPICAL_AID_DC));
  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, aid_modifier_value, dc);
  int64_t value = 0;
  switch (check.degree) {
    case D::CRITICAL_SUCCESS: {
      const int64_t rank =
          rules::rank_from(options, "proficiency_rank", rules::RankRead::AID_DEFAULT);
      // Rank matters only on a critical success: legendary gives 4, master 3 and the rest 2. Ranks
      // are read by name, so a missing rank or the number 4 counts as trained and gives 2.
      value = rank == PF2eProficiency::LEGENDARY ? 4 : rank == PF2eProficiency::MASTER ? 3 : 2;
      break;
    }
    case D::SUCCESS:
      value = 1;
      break;
    case D::CRITICAL_FAILURE:
      value = -1;
      break;
    // A plain failure keeps the value 0, yet the result is still usable and rolled, unlike a
    // refusal.
    default:
      break;
  }
  return Dictionary{{"usable", true},
                    {"rolled", true},
                    {"reaction", true},
                    {"action_cost", REACTION_ACTION_COST},
                    {"trigger", TRIGGER},
                    {"dc", check.dc},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"modifier", aid_modifier(value)}};
}

Dictionary PF2eAidAssistance::details() {
  // "prepared_to_help" is a descriptive label; the option that resolve reads is called "prepared".
  Dictionary out{{"trigger", TRIGGER},
                 {"requirements", Array{"ally_willing", "prepared_to_help"}},
                 {"typical_dc", TYPICAL_AID_DC}};
  for (const char* flag : {"gm_decides_check_type", "gm_may_adjust_dc", "gm_may_add_traits",
                           "long_tasks_may_need_more_preparation", "reasonable_location_required",
                           "repeated_aid_may_increase_dc"})
    out.set(flag, true);
  return out;
}

}  // namespace vellicor

/*
 * Builds a turn's budget from a creature's conditions and pays action costs out of it.
 * start_from_conditions returns the budget together with the condition values the caller has to
 * write back, and spend then changes the budget in place with each paid cost.
 */
#include "rules/pf2e_turn_budget.h"

#include <algorithm>

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;

// Negative counts become 0, which spend relies on when it compares and subtracts.
PF2eTurnBudget::PF2eTurnBudget(int64_t regular_actions, bool has_reaction,
                               int64_t extra_quickened_actions,
                               const std::vector<std::string>& extra_quickened_tags)
    : remaining_actions(std::max<int64_t>(0, rules::clamp_number(regular_actions))),
      reaction_available(has_reaction),
      quickened_actions(std::max<int64_t>(0, rules::clamp_number(extra_quickened_actions))),
      quickened_tags(rules::word_list(extra_quickened_tags)) {}

PF2eTurnBudget::TurnStart PF2eTurnBudget::start_from_conditions(
    const PF2eConditionSet* condition_set, const std::vector<std::string>& extra_quickened_tags) {
  int64_t regular = BASE_ACTIONS_PER_TURN;
  int64_t quickened = 0;
  Dictionary updates;
  if (condition_set) {
    // Slowed is taken first and stunned from what remains: slowed 1 and stunned 3 leave 2 actions,
    // then 0, with stunned 1 left over. The quickened action is not reduced by either.
    regular = std::max<int64_t>(0, regular - condition_set->get_value(PF2eConditionSet::SLOWED));
    if (condition_set->has_condition(PF2eConditionSet::QUICKENED)) quickened = 1;
    int64_t stunned = condition_set->get_value(PF2eConditionSet::STUNNED);
    if (stunned > 0) {
      int64_t lost = std::min(regular, stunned);
      regular -= lost;
      // A stun that is used up is reported as 0 rather than left out, so the caller can tell it
      // has ended.
      updates.set(PF2eConditionSet::STUNNED, std::max<int64_t>(0, stunned - lost));
    }
  }
  return TurnStart{PF2eTurnBudget(regular, true, quickened, extra_quickened_tags), updates};
}

bool PF2eTurnBudget::spend(const PF2eActionCost* cost) {
  if (!cost) return false;
  // Tested before the reaction, so a cost marked as both leaves the reaction unspent.
  if (cost->is_free) return true;
  if (cost->uses_reaction) {
    if (!reaction_available) return false;
    reaction_available = false;
    return true;
  }
  if (cost->actions <= 0) return true;
  if (remaining_actions >= cost->actions) {
    remaining_actions -= cost->actions;
    return true;
  }
  // Regular actions are 0 here for a one-action cost. A two-action cost with one regular and one
  // quickened action left is refused.
  if (cost->actions == 1 && quickened_actions > 0) {
    bool fits = quickened_tags.empty();
    // One shared tag is enough; a cost without tags fits only when quickened_tags is empty.
    for (const std::string& tag : cost->tags)
      if (std::find(quickened_tags.begin(), quickened_tags.end(), rules::lower_ascii(tag)) !=
          quickened_tags.end())
        fits = true;
    if (fits) {
      --quickened_actions;
      return true;
    }
  }
  return false;
}

Dictionary PF2eTurnBudget::to_dictionary() const {
  Dictionary d;
  d.set("remaining_actions", remaining_actions);
  d.set("reaction_available", reaction_available);
  d.set("quickened_actions", quickened_actions);
  d.set("quickened_tags", engine::to_array(quickened_tags));
  return d;
}

Dictionary PF2eTurnBudget::TurnStart::to_dictionary() const {
  Dictionary d;
  d.set("budget", budget.to_dictionary());
  d.set("condition_updates", condition_updates);
  return d;
}

}  // namespace vellicor

// What a creature has left this turn (three actions, one reaction, at most
// one quickened action) and the spending of action costs from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_action_cost.h"
#include "rules/pf2e_condition_set.h"

namespace vellicor {

class PF2eTurnBudget : public engine::Object {
 public:
  static constexpr int64_t BASE_ACTIONS_PER_TURN = 3;

  int64_t remaining_actions = BASE_ACTIONS_PER_TURN;  // regular actions, at least 0
  bool reaction_available = true;
  int64_t quickened_actions = 0;  // at least 0; not in remaining_actions
  // Empty: the quickened action may serve any single action.
  std::vector<std::string> quickened_tags;

  PF2eTurnBudget(int64_t regular_actions = BASE_ACTIONS_PER_TURN, bool has_reaction = true,
                 int64_t extra_quickened_actions = 0,
                 const std::vector<std::string>& extra_quickened_tags = {});

  struct TurnStart;
  // The budget of a new turn from slowed, quickened and stunned. The set is
  // not changed: `stunned` in the updates is the value left after this
  // turn's loss, present only when stunned was above 0. Null: a plain turn.
  static TurnStart start_from_conditions(const PF2eConditionSet* condition_set,
                                         const std::vector<std::string>& extra_quickened_tags = {});

  // True when paid (or free); a refused cost changes nothing. A one-action
  // cost may use the quickened action once the regular ones are gone, when
  // it shares a tag with quickened_tags or those are empty; a larger cost is
  // never split.
  bool spend(const PF2eActionCost* action_cost);
  bool spend(const PF2eActionCost& action_cost) { return spend(&action_cost); }

  // {remaining_actions, reaction_available, quickened_actions, quickened_tags}.
  engine::Dictionary to_dictionary() const;

  std::string get_class_name() const override { return "PF2eTurnBudget"; }
};

struct PF2eTurnBudget::TurnStart {
  PF2eTurnBudget budget;
  engine::Dictionary condition_updates;
  // {budget: the budget's record, condition_updates}.
  engine::Dictionary to_dictionary() const;
};

}  // namespace vellicor

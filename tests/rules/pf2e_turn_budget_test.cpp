// Action costs and the per-turn action budget from slowed, stunned and
// quickened.
#include <gtest/gtest.h>

#include "rules/pf2e_action_cost.h"
#include "rules/pf2e_turn_budget.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;

namespace {
// Adds the pairs one by one under the names as given, so a test can use "Quickened" to check that
// letter case does not matter.
PF2eConditionSet set_of(std::initializer_list<std::pair<const char*, int64_t>> list) {
  PF2eConditionSet s;
  for (const auto& [name, value] : list) s.add_condition(name, value);
  return s;
}
}  // namespace

TEST(PF2eActionCost, FactoriesAndTags) {
  struct Case {
    PF2eActionCost cost;
    int64_t actions;
    bool reaction, free;
  };
  // A reaction and a free action both cost 0 actions, and the flags tell them apart. A negative
  // cost is raised to 0 without being marked free.
  const Case cases[] = {{PF2eActionCost::single(), 1, false, false},
                        {PF2eActionCost::two_action(), 2, false, false},
                        {PF2eActionCost::three_action(), 3, false, false},
                        {PF2eActionCost::reaction(), 0, true, false},
                        {PF2eActionCost::free_action(), 0, false, true},
                        {PF2eActionCost(-2), 0, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.cost.actions, c.actions);
    EXPECT_EQ(c.cost.uses_reaction, c.reaction);
    EXPECT_EQ(c.cost.is_free, c.free);
  }
  // Tags are lowercased, empty ones dropped and repeats removed, keeping the order of first
  // appearance.
  EXPECT_EQ(PF2eActionCost::single({"Attack", "attack", "", "MOVE"}).tags,
            (std::vector<std::string>{"attack", "move"}));
}

TEST(PF2eTurnBudget, StartFromConditionsTable) {
  struct Case {
    const char* name;
    PF2eConditionSet set;
    int64_t actions, quickened;
    // New condition values that the caller must store. Without stunned it is empty; slowed and
    // quickened never appear in it.
    Dictionary updates;
  };
  // Slowed comes off the 3 actions first, and stunned then uses up what is left. Stunned 5 takes 3
  // and leaves 2; with slowed 3 nothing remains to take, so stunned 2 stays 2 and is still
  // reported. Quickened gives one extra action whatever its value, and stunned does not touch it.
  const Case cases[] = {
      {"no conditions", PF2eConditionSet(), 3, 0, Dictionary()},
      {"slowed 1", set_of({{"slowed", 1}}), 2, 0, Dictionary()},
      {"slowed 1 and stunned 1", set_of({{"slowed", 1}, {"stunned", 1}}), 1, 0,
       Dictionary{{"stunned", 0}}},
      {"stunned 5", set_of({{"stunned", 5}}), 0, 0, Dictionary{{"stunned", 2}}},
      {"slowed 3 and stunned 2", set_of({{"slowed", 3}, {"stunned", 2}}), 0, 0,
       Dictionary{{"stunned", 2}}},
      {"slowed 4", set_of({{"slowed", 4}}), 0, 0, Dictionary()},
      {"quickened", set_of({{"quickened", 1}}), 3, 1, Dictionary()},
      {"quickened and stunned 3", set_of({{"Quickened", 2}, {"stunned", 3}}), 0, 1,
       Dictionary{{"stunned", 0}}},
  };
  for (const Case& c : cases) {
    const PF2eTurnBudget::TurnStart start = PF2eTurnBudget::start_from_conditions(&c.set);
    EXPECT_EQ(start.budget.remaining_actions, c.actions) << c.name;
    EXPECT_EQ(start.budget.quickened_actions, c.quickened) << c.name;
    // Even a turn with no actions left keeps its reaction.
    EXPECT_TRUE(start.budget.reaction_available) << c.name;
    EXPECT_EQ(start.condition_updates, c.updates) << c.name;
  }
  // The set is left as it was; no set gives a plain turn.
  const PF2eConditionSet stunned = set_of({{"stunned", 5}});
  // The result is dropped on purpose: the call may report a lower stunned value but must not write
  // it to the set.
  PF2eTurnBudget::start_from_conditions(&stunned);
  EXPECT_EQ(stunned.get_value("stunned"), 5);
  // The second argument limits what the quickened action may pay for, and its tags are lowercased
  // like those of a cost.
  const PF2eTurnBudget::TurnStart plain = PF2eTurnBudget::start_from_conditions(nullptr, {"Move"});
  EXPECT_EQ(plain.to_dictionary(),
            (Dictionary{{"budget", Dictionary{{"remaining_actions", 3},
                                              {"reaction_available", true},
                                              {"quickened_actions", 0},
                                              {"quickened_tags", Array{"move"}}}},
                        {"condition_updates", Dictionary()}}));
}

TEST(PF2eTurnBudget, SpendingTable) {
  const PF2eActionCost move = PF2eActionCost::single({"move"});
  const PF2eActionCost attack = PF2eActionCost::single({"Attack"});
  const PF2eActionCost two = PF2eActionCost::two_action({"move"});
  const PF2eActionCost three = PF2eActionCost::three_action();
  const PF2eActionCost react = PF2eActionCost::reaction();
  const PF2eActionCost free = PF2eActionCost::free_action();
  // Costs nothing but has neither flag set, so it tests the zero amount apart from is_free.
  const PF2eActionCost zero(0);
  struct Step {
    const PF2eActionCost* cost;
    bool paid;
    int64_t actions_left, quickened_left;
  };
  struct Case {
    const char* name;
    PF2eTurnBudget budget;
    std::vector<Step> steps;
  };
  // Regular actions go first and the quickened one is a fallback for single-action costs. In the
  // first case an attack is refused with the quickened action still unused, because its tags allow
  // just move. An empty tag list allows anything. One regular plus one quickened action cannot pay
  // for a two-action cost. A null cost is refused.
  const Case cases[] = {
      {"quickened for move only",
       PF2eTurnBudget(3, true, 1, {"Move"}),
       {{&attack, true, 2, 1},
        {&attack, true, 1, 1},
        {&attack, true, 0, 1},
        {&attack, false, 0, 1},
        {&move, true, 0, 0},
        {&move, false, 0, 0}}},
      {"quickened for anything",
       PF2eTurnBudget(3, true, 1),
       {{&move, true, 2, 1}, {&two, true, 0, 1}, {&attack, true, 0, 0}}},
      {"larger costs never split",
       PF2eTurnBudget(1, true, 1),
       {{&two, false, 1, 1}, {&three, false, 1, 1}, {&move, true, 0, 1}, {&move, true, 0, 0}}},
      {"three actions refused with two left",
       PF2eTurnBudget(2),
       {{&three, false, 2, 0}, {&two, true, 0, 0}}},
      {"free and zero costs always paid",
       PF2eTurnBudget(0, false),
       {{&free, true, 0, 0}, {&zero, true, 0, 0}, {&react, false, 0, 0}, {nullptr, false, 0, 0}}},
  };
  for (const Case& c : cases) {
    // Spending changes the budget, and the table is const, so each case works on a copy.
    PF2eTurnBudget b = c.budget;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      EXPECT_EQ(b.spend(s.cost), s.paid) << c.name << " step " << i;
      // Refused steps list the same counts as before, which shows that a failed spend takes
      // nothing.
      EXPECT_EQ(b.remaining_actions, s.actions_left) << c.name << " step " << i;
      EXPECT_EQ(b.quickened_actions, s.quickened_left) << c.name << " step " << i;
    }
  }
  PF2eTurnBudget b;
  EXPECT_TRUE(b.spend(react));
  EXPECT_FALSE(b.reaction_available);
  EXPECT_FALSE(b.spend(react));  // one reaction a turn
  // The reaction is tracked apart from the actions, so using it leaves all 3.
  EXPECT_EQ(b.remaining_actions, 3);
}

// A whole battle played from a fixed script through the public operations,
// as the combat screen drives them: the turn controller announces each turn,
// the model starts it, actions are performed with their rolls, and each turn
// ends with end_turn and an advance. Defeated combatants' turns are passed.
// The final state is compared with a stored hash of its canonical text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "combat/combat_demo_roster.h"
#include "combat/combat_turn_order.h"
#include "engine/core/text.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;

namespace {

// "approach": a Stride to the best tile toward the target; "end": end the
// turn and advance. Everything else is perform_action.
struct Step {
  const char* actor;
  const char* action;
  const char* target;
  Dictionary options;
};

Dictionary strike(int64_t attack, int64_t damage = -1) {
  Dictionary d{{"attack_roll", attack}};
  if (damage >= 0) d.set("damage_roll", damage);
  return d;
}

Dictionary skill(int64_t roll) {
  return Dictionary{{"skill_roll", roll}};
}

const std::vector<Step>& script() {
  static const std::vector<Step> steps = {
      // Round 1.
      {"hero_noodle", "approach", "blob_a", {}},
      {"hero_noodle", "end", "", {}},
      {"blob_a", "approach", "hero_noodle", {}},
      {"blob_a", "end", "", {}},
      {"hero_scout", "demoralize", "blob_d", skill(15)},
      {"hero_scout", "approach", "blob_d", {}},
      {"hero_scout", "strike", "blob_d", strike(14, 6)},
      {"hero_scout", "end", "", {}},
      {"hero_brass", "approach", "blob_c", {}},
      {"hero_brass", "demoralize", "blob_c", skill(16)},
      {"hero_brass", "end", "", {}},
      {"blob_b", "approach", "hero_noodle", {}},
      {"blob_b", "strike", "hero_noodle", strike(15)},
      {"blob_b", "strike", "hero_noodle", strike(19)},
      {"blob_b", "end", "", {}},
      {"blob_c", "approach", "hero_noodle", {}},
      {"blob_c", "end", "", {}},
      {"hero_patch", "approach", "blob_b", {}},
      {"hero_patch", "trip", "blob_b", skill(18)},
      {"hero_patch", "strike", "blob_b", strike(16, 7)},
      {"hero_patch", "end", "", {}},
      {"blob_d", "approach", "hero_noodle", {}},
      {"blob_d", "strike", "hero_noodle", strike(18)},
      {"blob_d", "end", "", {}},
      // Round 2: Noodle is down.
      {"hero_noodle", "end", "", {}},
      {"blob_a", "approach", "hero_scout", {}},
      {"blob_a", "strike", "hero_scout", strike(10)},
      {"blob_a", "end", "", {}},
      {"hero_scout", "strike", "blob_a", strike(17, 8)},
      {"hero_scout", "trip", "blob_a", skill(12)},
      {"hero_scout", "strike", "blob_a", strike(20, 3)},
      {"hero_scout", "end", "", {}},
      {"hero_brass", "strike", "blob_b", strike(11, 2)},
      {"hero_brass", "strike", "blob_c", strike(9, 5)},
      {"hero_brass", "end", "", {}},
      {"blob_b", "end", "", {}},
      {"blob_c", "strike", "hero_brass", strike(12)},
      {"blob_c", "strike", "hero_brass", strike(4)},
      {"blob_c", "end", "", {}},
      {"hero_patch", "demoralize", "blob_c", skill(3)},
      {"hero_patch", "approach", "blob_c", {}},
      {"hero_patch", "strike", "blob_c", strike(19, 8)},
      {"hero_patch", "end", "", {}},
      {"blob_d", "approach", "hero_scout", {}},
      {"blob_d", "strike", "hero_scout", strike(13)},
      {"blob_d", "end", "", {}},
      // Round 3.
      {"hero_noodle", "end", "", {}},
      {"blob_a", "end", "", {}},
      {"hero_scout", "strike", "blob_d", strike(15, 5)},
      {"hero_scout", "end", "", {}},
      {"hero_brass", "strike", "blob_c", strike(14, 6)},
      {"hero_brass", "end", "", {}},
  };
  return steps;
}

// Each combatant's public snapshot and conditions, one line each.
std::string canonical_state(const CombatEncounterState& s) {
  std::string out;
  for (const std::string& id : s.get_combatant_ids()) {
    out += id + " " + Variant(s.get_combatant_snapshot(id)).to_string() + " " +
           Variant(s.get_combatant_profile(id)->conditions.to_array()).to_string() + "\n";
  }
  return out;
}

}  // namespace

TEST(CombatScriptedBattle, PlaysToTheStoredState) {
  const auto encounter = CombatDemoRoster::build_default_encounter();
  // The battle screen starts each new active turn in the encounter; so does this.
  CombatTurnOrder order;
  order.set_turn_order(encounter->get_turn_order());
  encounter->start_turn(order.get_active_turn().get_string("id"));

  int turns = 0;
  for (const Step& step : script()) {
    const std::string active = order.get_active_turn().get_string("id");
    SCOPED_TRACE(std::string(step.actor) + " " + step.action + " " + step.target);
    ASSERT_EQ(active, step.actor) << "the script is out of turn";
    if (std::string(step.action) == "end") {
      encounter->end_turn(active);
      if (order.set_active_index(order.get_next_index()))
        encounter->start_turn(order.get_active_turn().get_string("id"));
      ++turns;
      continue;
    }
    // Defeated combatants only pass.
    ASSERT_TRUE(encounter->is_combatant_living(active));
    ActionResult result;
    if (std::string(step.action) == "approach") {
      const Vector2i to =
          encounter->get_best_movement_destination_toward_target(active, step.target);
      result = encounter->perform(active, "stride", "", {{"destination_tile", to}});
    } else {
      result = encounter->perform(active, step.action, step.target, step.options);
    }
    EXPECT_TRUE(result.spent) << Variant(result.to_dictionary()).to_string();
    if (std::getenv("VELLICOR_PRINT_BATTLE"))
      std::printf("%s\n", Variant(result.to_dictionary()).to_string().c_str());
  }
  EXPECT_EQ(turns, 20);

  // The outcome in plain facts, then the whole state by its hash.
  for (const char* id : {"blob_a", "blob_b", "blob_c", "blob_d", "hero_noodle"})
    EXPECT_FALSE(encounter->is_combatant_living(id)) << id;
  for (const char* id : {"hero_scout", "hero_brass", "hero_patch"})
    EXPECT_TRUE(encounter->is_combatant_living(id)) << id;
  const std::string state = canonical_state(*encounter);
  if (std::getenv("VELLICOR_PRINT_BATTLE")) std::printf("%s", state.c_str());
  EXPECT_EQ(engine::string_hash(state), 2098066350u) << state;
}

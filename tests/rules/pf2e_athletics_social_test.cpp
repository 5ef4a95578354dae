/*
 * Pins the athletics and social combat rules by passing fixed dice, modifiers and DCs to the
 * resolvers and comparing the returned dictionaries with literal ones. The die is an argument, so
 * the results do not depend on chance. Tables share one index, the degree from 0 (critical
 * failure) to 3 (critical success), which picks both the roll and the expected effects. Further
 * tests cover name matching, attack penalties, natural 20 and 1, refusals given before a roll, and
 * how typed modifiers combine.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/pf2e_athletics_actions.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_modifier.h"
#include "rules/pf2e_social_combat_actions.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using Athletics = PF2eAthleticsActions;
using Social = PF2eSocialCombatActions;

namespace {

// Against DC 20 a die of 10 lands on each degree with these modifiers:
// totals 5 (a die of 5), 15, 22 and 30. No natural 1 or 20 is involved.
struct DegreeRoll {
  // Die and modifier stay apart because the check record reports both, and because a natural 20 or
  // 1 depends on the die and not on the total.
  int64_t die;
  int64_t modifier;
};
// The totals in the table are chosen for this DC: 5 is at least ten below it, 15 is below it by
// less than ten, 22 reaches it and 30 beats it by exactly ten. Changing it alone would move rows
// to other degrees.
constexpr int64_t DC = 20;
// The index is the expected degree, so the order of the rows matters. The last row sits on the
// edge of a critical success: 10 + 20 = 30 = DC + 10.
constexpr DegreeRoll ROLL_FOR[4] = {{5, 0}, {10, 5}, {10, 12}, {10, 20}};

// Both winning degrees of Escape expect this same list; the critical success differs by its
// five-foot stride.
const Array ESCAPED_FROM{"grabbed", "immobilized", "restrained"};

}  // namespace

// Six maneuvers at four degrees: the effects record of each, reached through
// resolve (the check against the caller's DC) and effects_for alike.
TEST(PF2eAthleticsActions, EffectsAtEveryDegree) {
  // One row per maneuver. The defense is the name of the DC the maneuver is rolled against, not a
  // number.
  struct Case {
    const char* action;
    const char* defense;
    Dictionary effects[4];  // critical failure, failure, success, critical success
  };
  // An empty record means that nothing happens at that degree, as on a plain failure to shove.
  // Grapple and Escape do have a failure record: the one ends an existing grapple, the other
  // reports that the actor is still held.
  const Case cases[] = {
      {"grapple",
       "fortitude_dc",
       {{{"target_breaks_free", true}, {"target_can_counter_grapple_or_prone", true}},
        {{"ends_existing_grapple", true}},
        {{"target_condition", "grabbed"}, {"duration", "until_end_next_turn"}},
        {{"target_condition", "restrained"}, {"duration", "until_end_next_turn"}}}},
      {"reposition",
       "fortitude_dc",
       {{{"target_moves_actor_feet", 5}},
        {},
        {{"forced_movement_feet", 5}, {"must_remain_within_reach", true}},
        {{"forced_movement_feet", 10}, {"must_remain_within_reach", true}}}},
      {"shove",
       "fortitude_dc",
       {{{"actor_prone", true}},
        {},
        {{"forced_movement_feet", 5}, {"follow_allowed", true}},
        {{"forced_movement_feet", 10}, {"follow_allowed", true}}}},
      {"trip",
       "reflex_dc",
       {{{"actor_prone", true}},
        {},
        {{"target_prone", true}},
        {{"target_prone", true}, {"bludgeoning_damage_dice", "1d6"}}}},
      {"disarm",
       "reflex_dc",
       {{{"actor_off_guard", true}},
        {},
        {{"weakened_grip", true},
         {"future_disarm_circumstance_bonus", 2},
         {"item_use_circumstance_penalty", -2}},
        {{"item_dropped", true}}}},
      {"escape",
       "effect_dc",
       {{{"escaped", false}, {"escape_locked_until_next_turn", true}},
        {{"escaped", false}},
        {{"escaped", true}, {"removed_conditions", ESCAPED_FROM}},
        {{"escaped", true}, {"removed_conditions", ESCAPED_FROM}, {"stride_feet", 5}}}},
  };
  for (const Case& c : cases) {
    for (int degree = 0; degree < 4; ++degree) {
      // Names the maneuver and degree in a failure message, since 24 combinations run through the
      // same assertions.
      SCOPED_TRACE(std::string(c.action) + " degree " + std::to_string(degree));
      const DegreeRoll roll = ROLL_FOR[degree];
      // The order is modifier, DC, die. The three are plain integers here, so swapping them would
      // still compile and give another degree.
      const Dictionary r = Athletics::resolve(c.action, roll.modifier, DC, roll.die);
      EXPECT_EQ(r.get_int("degree"), degree);
      EXPECT_EQ(r.get_string("action"), c.action);
      EXPECT_TRUE(r.get_bool("attack_trait"));
      EXPECT_EQ(r.get_string("defense"), c.defense);
      EXPECT_EQ(r.get_int("target_dc"), DC);
      EXPECT_EQ(r.get_int("modifier"), roll.modifier);
      // The nested record must hold die, modifier, total, DC and degree. For degree 2 that is 10,
      // 12, 22, 20 and 2.
      EXPECT_EQ(r.get_dict("check"),
                (CheckRecord{roll.die, roll.modifier, roll.die + roll.modifier, DC, degree})
                    .to_dictionary());
      EXPECT_EQ(r.get_dict("effects"), c.effects[degree]);
      // Code that already has a degree can ask for the effects without a roll, and must get the
      // same record that resolve builds.
      EXPECT_EQ(Athletics::effects_for(c.action, degree), c.effects[degree]);
    }
  }
}

// Names match after trimming and ignoring case, but as a whole: "tri" and "trip trip" are as
// unknown as an empty string.
TEST(PF2eAthleticsActions, NamesAndDefenses) {
  EXPECT_EQ(Athletics::normalized_action(" Trip "), "trip");
  EXPECT_EQ(Athletics::defense_for(" Trip "), "reflex_dc");
  EXPECT_TRUE(Athletics::has_attack_trait("ESCAPE"));
  EXPECT_EQ(Athletics::defense_for("Grapple"), "fortitude_dc");
  for (const char* other : {"feint", "", "trip trip", "tri"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(Athletics::normalized_action(other), "");
    EXPECT_FALSE(Athletics::has_attack_trait(other));
    EXPECT_EQ(Athletics::defense_for(other), "");
    // Critical success is asked for because all six known maneuvers have effects there, so an
    // empty record can't be a quiet result of a known one.
    EXPECT_TRUE(Athletics::effects_for(other, PF2eCheckEngine::CRITICAL_SUCCESS).is_empty());
  }
  // A name outside the six still rolls; nothing else is refused either.
  const Dictionary r = Athletics::resolve("Tumble", 5, 15, 12);
  // The fallback "x" tells a key stored with an empty value from a key that is absent; the
  // fallback true on the next line does the same for the flag.
  EXPECT_EQ(r.get_string("action", "x"), "");
  EXPECT_FALSE(r.get_bool("attack_trait", true));
  EXPECT_EQ(r.get_string("defense", "x"), "");
  // 12 + 5 = 17 against 15: the unknown name does not change how the check is graded.
  EXPECT_EQ(r.get_int("degree"), PF2eCheckEngine::SUCCESS);
  EXPECT_TRUE(r.get_dict("effects").is_empty());
  // Joins the keys in iteration order, so this pins their sequence as well as their presence. The
  // loop leaves a comma after the last one.
  std::string keys;
  for (const Variant& k : r.keys()) keys += k.as_string() + ",";
  EXPECT_EQ(keys, "action,attack_trait,defense,target_dc,modifier,check,degree,effects,");
}

TEST(PF2eAthleticsActions, MultipleAttackPenaltyAndModifiers) {
  struct Case {
    const char* name;
    Dictionary options;
    int64_t modifier;
  };
  // Of the two status bonuses the higher one counts, while the circumstance penalty is of another
  // type and applies beside it: 7 + 2 - 1 = 8.
  const Array status_bonus{PF2eModifier::bonus(2, "status").to_dictionary(),
                           PF2eModifier::bonus(1, "status").to_dictionary(),
                           PF2eModifier::penalty(-1, "circumstance").to_dictionary()};
  // A second attack costs 4 and a third 8 with the default agile option; without it they cost 5
  // and 10. From 7 that gives 3 and -1, or 2 and -3.
  const Case cases[] = {
      {"first", {}, 7},
      {"second, agile by default", {{"attack_number", 2}}, 3},
      {"second, not agile", {{"attack_number", 2}, {"agile", false}}, 2},
      {"third", {{"attack_number", 3}}, -1},
      {"third, not agile", {{"attack_number", 3}, {"agile", false}}, -3},
      {"typed modifiers stack", {{"modifiers", status_bonus}}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Athletics::resolve("trip", 7, 15, 10, c.options).get_int("modifier"), c.modifier);
  }
  // The helper behind the penalty, called directly: 7 - 5 for a second attack that is not agile.
  EXPECT_EQ(Athletics::action_modifier(7, 2, false), 2);
}

TEST(PF2eAthleticsActions, NaturalTwentyTripIsASuccessWithoutDamage) {
  // Total 20 against 25 fails; the natural 20 raises it to a success only.
  const Dictionary r = Athletics::resolve("trip", 0, 25, 20);
  EXPECT_EQ(r.get_int("degree"), PF2eCheckEngine::SUCCESS);
  // Whole-record equality also proves that the 1d6 of a critical success is missing.
  EXPECT_EQ(r.get_dict("effects"), (Dictionary{{"target_prone", true}}));
  // A natural 1 that would succeed is a failure: nothing happens.
  EXPECT_TRUE(Athletics::resolve("trip", 30, 25, 1).get_dict("effects").is_empty());
}

TEST(PF2eSocialCombatActions, EffectsAtEveryDegree) {
  // A critical failure turns the feint on its user: the actor becomes off guard to the target's
  // melee attacks. The two successes differ in how many attacks benefit and for how long.
  const Dictionary feint[4] = {
      {{"actor_off_guard", true},
       {"applies_to", "target_melee_attacks"},
       {"duration", "until_end_next_turn"}},
      {},
      {{"target_off_guard", true},
       {"applies_to", "next_actor_melee_attack"},
       {"duration", "before_end_current_turn"}},
      {{"target_off_guard", true},
       {"applies_to", "actor_melee_attacks"},
       {"duration", "until_end_next_turn"}},
  };
  const Dictionary demoralize[4] = {{}, {}, {{"frightened", 1}}, {{"frightened", 2}}};
  for (int degree = 0; degree < 4; ++degree) {
    SCOPED_TRACE(degree);
    const DegreeRoll roll = ROLL_FOR[degree];
    const Dictionary check =
        (CheckRecord{roll.die, roll.modifier, roll.die + roll.modifier, DC, degree})
            .to_dictionary();

    const Dictionary f = Social::resolve_feint(roll.modifier, DC, roll.die);
    // Compares the entire record, so an extra or missing key fails as surely as a wrong value.
    EXPECT_EQ(f, (Dictionary{{"action", "feint"},
                             {"rolled", true},
                             {"modifier", roll.modifier},
                             {"dc", DC},
                             {"check", check},
                             {"degree", degree},
                             {"effects", feint[degree]}}));

    // Demoralize carries its immunity whatever the degree.
    const Dictionary d = Social::resolve_demoralize(roll.modifier, DC, roll.die);
    EXPECT_EQ(d, (Dictionary{{"action", "demoralize"},
                             {"rolled", true},
                             {"modifier", roll.modifier},
                             {"dc", DC},
                             {"check", check},
                             {"degree", degree},
                             {"effects", demoralize[degree]},
                             {"temporary_immunity_minutes", 10}}));
  }
}

TEST(PF2eSocialCombatActions, RefusalsAndPenalties) {
  struct Refusal {
    const char* name;
    // Filled while the table is built, so the resolver calls have already run when the loop
    // starts.
    Dictionary result;
    const char* action;
    const char* reason;
  };
  // Modifier 10 with a die of 20 against DC 10 would be a critical success, so the situation
  // option alone causes each refusal.
  const Refusal refusals[] = {
      {"feint out of reach", Social::resolve_feint(10, 10, 20, {{"within_melee_reach", false}}),
       "feint", "not_within_melee_reach"},
      {"demoralize out of range",
       Social::resolve_demoralize(10, 10, 20, {{"target_in_range", false}}), "demoralize",
       "target_out_of_range"},
      {"demoralize unaware", Social::resolve_demoralize(10, 10, 20, {{"aware_of_target", false}}),
       "demoralize", "actor_unaware_of_target"},
      {"range is tested before awareness",
       Social::resolve_demoralize(10, 10, 20,
                                  {{"target_in_range", false}, {"aware_of_target", false}}),
       "demoralize", "target_out_of_range"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // A refused action has no check, degree or DC, and a refused Demoralize has no immunity entry
    // either: no roll was made, so the target gains none.
    EXPECT_EQ(r.result, (Dictionary{{"action", r.action},
                                    {"rolled", false},
                                    {"reason", r.reason},
                                    {"effects", Dictionary()}}));
  }

  struct Penalty {
    const char* name;
    Dictionary options;
    int64_t modifier;
  };
  // Two bonuses of one type: the 2 counts and the 1 is dropped, which turns 5 into 7.
  const Array bonuses{PF2eModifier::bonus(2, "circumstance").to_dictionary(),
                      PF2eModifier::bonus(1, "circumstance").to_dictionary()};
  // The language penalty is 4, so 5 becomes 1. With both causes present it is still 1 and not -3.
  const Penalty penalties[] = {
      {"plain", {}, 5},
      {"target does not understand", {{"target_understands_language", false}}, 1},
      {"actor not speaking", {{"speaking_language", false}}, 1},
      {"both: the penalty once",
       {{"target_understands_language", false}, {"speaking_language", false}},
       1},
      {"typed modifiers stack", {{"modifiers", bonuses}}, 7},
  };
  for (const Penalty& p : penalties) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Social::resolve_demoralize(5, 15, 10, p.options).get_int("modifier"), p.modifier);
  }
  // Feint takes the same modifiers option and combines it in the same way.
  EXPECT_EQ(Social::resolve_feint(5, 15, 10, {{"modifiers", bonuses}}).get_int("modifier"), 7);
  // A critical failure still reports the immunity.
  const Dictionary fumble = Social::resolve_demoralize(0, 30, 5);
  // 5 + 0 against 30 is more than ten short, so the degree is 0.
  EXPECT_EQ(fumble.get_int("degree"), PF2eCheckEngine::CRITICAL_FAILURE);
  EXPECT_TRUE(fumble.get_dict("effects").is_empty());
  EXPECT_EQ(fumble.get_int("temporary_immunity_minutes"), 10);
}

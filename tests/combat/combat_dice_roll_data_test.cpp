// The dice a spent action shows: field rules, needed rolls, damage splits,
// texts, real encounter results and junk records, and a typed result rolling
// exactly as its record does.
#include "combat/combat_dice_roll_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "combat/combat_action_result.h"
#include "combat/combat_demo_roster.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;
using D = CombatDiceRollData;

// The expected shares follow one rule: a die takes the least it can, but at least 1, while the
// dice after it at their maximum can still cover the rest. Low values therefore come first, and
// the shares add up to the total.
TEST(CombatDiceRollData, SplitsDamageTotalsLowFirst) {
  struct Case {
    int64_t total, count, sides;
    // An empty list means the total is not split, for instance because it lies outside the range
    // from count to count x sides.
    std::vector<int64_t> shares;
  };
  // Take 12 over 3d6: the last two dice can hold 12, so the first takes 1. That leaves 11, of
  // which the last die can hold 6, so the second takes 5. The limit on the number of dice lies at
  // 100: that many are still split, while 101 are refused although 150 would fit them.
  const Case cases[] = {
      {9, 2, 8, {1, 8}},
      {12, 3, 6, {1, 5, 6}},
      {6, 1, 8, {6}},
      {2, 2, 6, {1, 1}},
      {12, 2, 6, {6, 6}},
      {1, 2, 8, {}},   // below one per die
      {17, 2, 8, {}},  // above the dice's maximum
      {5, 0, 8, {}},
      {5, 2, 0, {}},
      {5, -1, 8, {}},
      {150, 101, 6, {}},  // too many dice to show one by one
      {100, 100, 1, std::vector<int64_t>(100, 1)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(D::split_damage_roll_total(c.total, c.count, c.sides), c.shares)
        << c.total << " over " << c.count << "d" << c.sides;
  // Sides so large that count x sides would overflow.
  const int64_t big = std::numeric_limits<int64_t>::max();
  // Two dice take the minimum of 1 and the last holds the remaining 8.
  EXPECT_EQ(D::split_damage_roll_total(10, 3, big), (std::vector<int64_t>{1, 1, 8}));
  // One die could hold the whole total, yet the first must still show 1, which leaves big - 1 for
  // the second. The sum reaches big exactly and does not pass it.
  EXPECT_EQ(D::split_damage_roll_total(big, 2, big), (std::vector<int64_t>{1, big - 1}));
}

// The needed roll is the DC less the modifier, held within 1 to 20 so that it is a face of the
// d20. When the DC is missing or negative it is 0, and the callout falls back to "Rolling".
TEST(CombatDiceRollData, NeededRollAndCallout) {
  struct Case {
    Dictionary result;
    int64_t needed;
    const char* callout;
  };
  // 16 - 7 gives 9, 40 - 0 is cut to 20, and 12 - 30 = -18 is raised to 1. A DC of -3 counts as no
  // DC: clamping -3 - 7 would have given 1, not 0.
  const Case cases[] = {
      {{{"skill_roll", 10}, {"modifier", 7}, {"target_dc", 16}}, 9, "Need 9+"},
      {{{"skill_roll", 10}, {"modifier", 0}, {"target_dc", 40}}, 20, "Need 20+"},
      {{{"skill_roll", 10}, {"modifier", 30}, {"target_dc", 12}}, 1, "Need 1+"},
      {{{"skill_roll", 10}, {"modifier", 7}}, 0, "Rolling"},
      {{{"skill_roll", 10}, {"modifier", 7}, {"target_dc", -3}}, 0, "Rolling"},
      // target_ac, then target_dc, then the check's dc.
      {{{"attack_roll", 10}, {"modifier", 5}, {"target_ac", 15}, {"target_dc", 30}},
       10,
       "Need 10+"},
      {{{"attack_roll", 10}, {"modifier", 5}, {"check", Dictionary{{"dc", 12}}}}, 7, "Need 7+"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(D::needed_roll(c.result), c.needed) << c.result.get("target_dc").to_string();
    // The roll of 10 in each record gives build a die to show. Without dice it returns an empty
    // dictionary and there would be no callout to read; the 10 plays no part in the needed roll.
    EXPECT_EQ(D::build(c.result).get_string("callout_text"), c.callout);
  }
}

// Several keys can carry the same fact, and the first one present wins: attack_roll, then
// skill_roll, then die_roll for the check, and damage before total_damage for the amount.
TEST(CombatDiceRollData, FieldRules) {
  // A present key counts even at 0.
  EXPECT_EQ(D::check_roll({{"attack_roll", 0}, {"skill_roll", 12}}), 0);
  EXPECT_EQ(D::check_roll({{"skill_roll", 12}, {"die_roll", 3}}), 12);
  EXPECT_EQ(D::check_roll({{"die_roll", 3}}), 3);
  EXPECT_EQ(D::check_roll({}), 0);
  EXPECT_EQ(D::damage_amount({{"damage", 0}, {"total_damage", 9}}), 0);
  EXPECT_EQ(D::damage_amount({{"total_damage", 9}}), 9);
  // A negative amount is raised to 0, so it cannot show up as healing in a damage text.
  EXPECT_EQ(D::damage_amount({{"damage", -4}}), 0);
  // A strike has its own word, "Attack". The other labels come from the action id, with
  // underscores turned into spaces and each word capitalised, and an empty id falls back to
  // "Check".
  EXPECT_EQ(D::check_label("strike"), "Attack d20");
  EXPECT_EQ(D::check_label("demoralize"), "Demoralize d20");
  EXPECT_EQ(D::check_label("trip"), "Trip d20");
  EXPECT_EQ(D::check_label("grab_an_edge"), "Grab An Edge d20");
  EXPECT_EQ(D::check_label(""), "Check d20");
}

// The flags are asked in order: blocked beats critical, critical beats hit, and a strike's hit
// flag beats its degree. The degree decides when the flags do not, and it may be a number from 0
// to 3 or a name.
TEST(CombatDiceRollData, OutcomeTexts) {
  struct Case {
    Dictionary result;
    const char* text;
  };
  // A strike with degree 0 or 1 is a plain "Miss!", while other actions tell "Crit Failure!" from
  // "Failure!". A missing degree reads as a failure, but one that is present and unknown, such as
  // 9 or "sideways", gives no text.
  const Case cases[] = {
      {{{"action_id", "strike"}, {"blocked", true}, {"critical", true}}, "Blocked!"},
      {{{"action_id", "strike"}, {"critical", true}, {"hit", true}}, "Crit!"},
      {{{"action_id", "strike"}, {"hit", true}, {"degree", 0}}, "Hit!"},
      {{{"action_id", "strike"}, {"hit", false}, {"degree", 3}}, "Miss!"},
      {{{"action_id", "strike"}, {"degree", 1}}, "Miss!"},
      {{{"action_id", "strike"}, {"degree", 0}}, "Miss!"},
      {{{"action_id", "strike"}, {"degree", "success"}}, "Success!"},
      {{{"action_id", "trip"}, {"degree", 3}}, "Crit!"},
      {{{"action_id", "trip"}, {"degree", 2}}, "Success!"},
      {{{"action_id", "demoralize"}, {"degree", 1}}, "Failure!"},
      {{{"action_id", "demoralize"}, {"degree", 0}}, "Crit Failure!"},
      {{{"action_id", "demoralize"}, {"degree", "critical_failure"}}, "Crit Failure!"},
      {{{"action_id", "demoralize"}}, "Failure!"},
      {{{"action_id", "demoralize"}, {"degree", 9}}, ""},
      {{{"action_id", "demoralize"}, {"degree", "sideways"}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(D::outcome_text(c.result), c.text) << c.text;
}

TEST(CombatDiceRollData, DamageDice) {
  struct Case {
    Dictionary result;
    // labels and values run in parallel, one entry per die in the order shown, with the check die
    // first.
    std::vector<std::string> labels;
    std::vector<int64_t> values;
  };
  const Dictionary hit{{"action_id", "strike"}, {"attack_roll", 14}, {"hit", true}};
  // Each case built here starts from the same strike hit with a roll of 14, so the extra damage
  // fields are what make its dice differ.
  auto with = [&hit](Dictionary extra) {
    Dictionary d = hit;
    d.merge(extra, true);
    return d;
  };
  // 9 over 2d8 splits into 1 and 8. A total of 1 is too low for two dice, so it is shown as one
  // "Damage Total" entry, the same fallback as for a roll without die fields or with a million
  // dice. A damage roll of -1 means that none was given, and total_damage does not stand in for
  // it.
  const Case cases[] = {
      {with({{"damage_roll", 9}, {"damage_die_count", 2}, {"damage_die_size", 8}}),
       {"Attack d20", "Damage d8", "Damage d8"},
       {14, 1, 8}},
      {with({{"damage_roll", 1}, {"damage_die_count", 2}, {"damage_die_size", 8}}),
       {"Attack d20", "Damage Total"},
       {14, 1}},
      {with({{"damage_roll", 7}}), {"Attack d20", "Damage Total"}, {14, 7}},
      {with({{"damage_roll", 400}, {"damage_die_count", 1000000}, {"damage_die_size", 6}}),
       {"Attack d20", "Damage Total"},
       {14, 400}},
      // No damage roll given: only the check die.
      {with({{"damage_roll", -1}, {"total_damage", 4}}), {"Attack d20"}, {14}},
      {with({{"total_damage", 4}}), {"Attack d20"}, {14}},
      // A miss with a damage roll shows no damage.
      {Dictionary{{"action_id", "strike"}, {"attack_roll", 2}, {"hit", false}, {"damage_roll", 5}},
       {"Attack d20"},
       {2}},
      // Not a hit, but damage dealt.
      {Dictionary{{"skill_roll", 19}, {"damage_roll", 3}, {"total_damage", 3}},
       {"Check d20", "Damage Total"},
       {19, 3}},
  };
  for (const Case& c : cases) {
    const Array dice = D::dice_descriptors(c.result);
    std::vector<std::string> labels;
    std::vector<int64_t> values;
    for (const Variant& d : dice) {
      labels.push_back(d.as_dict().get_string("label"));
      values.push_back(d.as_dict().get_int("value"));
    }
    EXPECT_EQ(labels, c.labels) << c.result.get("damage_roll").to_string();
    EXPECT_EQ(values, c.values);
  }
  // The damage field, 11, differs from the rolled 9, as it does when bonuses are added. The dice
  // show the roll, and revealed_total carries the final amount.
  const Array split = D::dice_descriptors(
      with({{"damage_roll", 9}, {"damage_die_count", 2}, {"damage_die_size", 8}, {"damage", 11}}));
  // Index 0 is the check die, so split[2] is the second damage die, whose damage_die_index is 1
  // because that index counts from 0.
  EXPECT_EQ(split[2].as_dict(), (Dictionary{{"kind", "damage_roll"},
                                            {"label", "Damage d8"},
                                            {"sides", 8},
                                            {"value", 8},
                                            {"revealed_total", 11},
                                            {"damage_die_index", 1},
                                            {"damage_die_count", 2},
                                            {"total_only", false}}));
  const Array total = D::dice_descriptors(
      with({{"damage_roll", 1}, {"damage_die_count", 2}, {"damage_die_size", 8}, {"damage", 3}}));
  // The fallback entry keeps the die size but has no damage_die_index or damage_die_count, since
  // its value belongs to no single die. Code that reads those keys must look at total_only first.
  EXPECT_EQ(total[1].as_dict(), (Dictionary{{"kind", "damage_roll"},
                                            {"label", "Damage Total"},
                                            {"sides", 8},
                                            {"value", 1},
                                            {"revealed_total", 3},
                                            {"total_only", true}}));
}

// A record may bring its own dice in three lists, which are read in the order dice_rolls, rolls,
// damage_dice. An entry is kept when it is a dictionary whose value is a number above 0.
TEST(CombatDiceRollData, SuppliedDiceAreCompletedAndJunkSkipped) {
  const Dictionary result{
      {"dice_rolls", Array{Dictionary{{"value", 4}, {"die_size", 6}}, "junk", 12,
                           Dictionary{{"value", 0}}, Dictionary{{"value", "5"}}}},
      {"rolls", Array{Dictionary{{"value", 3}, {"kind", "bonus"}, {"sides", -8}}}},
      {"damage_dice", Array{Dictionary{{"value", 2.9}, {"label", "Fire d4"}, {"sides", 4}}}},
      {"damage_roll", "six"},
  };
  const Array dice = D::dice_descriptors(result);
  // Of the seven entries three survive: "junk" and 12 are not dictionaries, a value of 0 is no
  // roll, and "5" is text. The damage_roll of "six" adds no die either.
  ASSERT_EQ(dice.size(), 3);
  // Missing fields are filled in: kind from the name of the list, label from kind, and sides from
  // die_size. The keys that were supplied stay in place.
  EXPECT_EQ(dice[0].as_dict(), (Dictionary{{"value", 4},
                                           {"die_size", 6},
                                           {"kind", "dice_rolls"},
                                           {"label", "dice_rolls"},
                                           {"sides", 6}}));
  EXPECT_EQ(dice[1].as_dict().get_string("label"), "bonus");
  // Negative sides become 0. The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(dice[1].as_dict().get_int("sides", -1), 0);
  EXPECT_EQ(dice[2].as_dict().get_string("kind"), "damage_dice");
  EXPECT_EQ(dice[2].as_dict().get_int("value"), 2);
  // Not records, or records without dice: nothing at all.
  EXPECT_TRUE(D::build({}).empty());
  EXPECT_TRUE(
      D::build({{"action_id", "stride"}, {"spent", true}, {"to_tile", Vector2i(3, 3)}}).empty());
  // Lists that are not arrays and a roll that is not a number count as no dice, so the result is
  // empty instead of a record with zeros.
  EXPECT_TRUE(D::build({{"dice_rolls", "nope"}, {"rolls", 4}, {"attack_roll", "x"}}).empty());
}

// Runs real actions on the default encounter and feeds their results to build, so the tests below
// also depend on the statistics of the demo roster. GoogleTest makes a new fixture for each test,
// so moves, damage and spent actions do not carry over.
class EncounterDice : public ::testing::Test {
 protected:
  void SetUp() override {
    // The roster starts Noodle at (1, 2) and Blob A at (14, 2), too far apart for a melee action.
    // If the move is refused, the fatal failure keeps the test body from running.
    encounter_ = CombatDemoRoster::build_default_encounter();
    // Blob A next to Noodle, so both may strike and trip.
    ASSERT_TRUE(encounter_->set_combatant_tile("blob_a", Vector2i(2, 2)));
    encounter_->start_turn("hero_noodle");
  }
  std::shared_ptr<CombatEncounterState> encounter_;
};

TEST_F(EncounterDice, AStrikeThatHitsWithALongsword) {
  // 15 + 6 = 21 beats AC 15 by 6, which is a hit but not a critical one.
  const Dictionary result = encounter_->perform_action("hero_noodle", "strike", "blob_a",
                                                       {{"attack_roll", 15}, {"damage_roll", 6}});
  ASSERT_TRUE(result.get_bool("spent"));
  const Dictionary roll = D::build(result);
  EXPECT_EQ(roll.get_string("action_id"), "strike");
  EXPECT_EQ(roll.get_string("actor_id"), "hero_noodle");
  EXPECT_EQ(roll.get_string("target_id"), "blob_a");
  EXPECT_EQ(roll.get_int("needed_roll"), 9);  // +6 against AC 15
  EXPECT_EQ(roll.get_string("outcome_text"), "Hit!");
  // The text shows the total after bonuses, not the 6 on the die.
  EXPECT_EQ(roll.get_string("damage_text"),
            std::to_string(result.get_int("total_damage")) + " Damage");
  const Array dice = roll.get_array("dice");
  ASSERT_EQ(dice.size(), 2);
  // A strike's AC is stored under target_dc, the same key that other checks use, so a reader of
  // the die needs no special case for attacks.
  EXPECT_EQ(dice[0].as_dict(), (Dictionary{{"kind", "check"},
                                           {"label", "Attack d20"},
                                           {"sides", 20},
                                           {"value", 15},
                                           {"needed", 9},
                                           {"modifier", 6},
                                           {"target_dc", 15}}));
  EXPECT_EQ(dice[1].as_dict().get_string("label"), "Damage d8");
  EXPECT_EQ(dice[1].as_dict().get_int("value"), 6);
}

// 3 + 6 = 9 falls short of AC 15, so the damage roll passed in must not produce a die.
TEST_F(EncounterDice, AMissShowsOnlyTheCheckDie) {
  const Dictionary roll = D::build(encounter_->perform_action(
      "hero_noodle", "strike", "blob_a", {{"attack_roll", 3}, {"damage_roll", 6}}));
  EXPECT_EQ(roll.get_array("dice").size(), 1);
  EXPECT_EQ(roll.get_string("outcome_text"), "Miss!");
  // The default "?" would show up if the key were missing; damage_text has to be present and
  // empty.
  EXPECT_EQ(roll.get_string("damage_text", "?"), "");
}

TEST_F(EncounterDice, AnEnemyStrikeWithoutDamageRollShowsTheDamageText) {
  // The fixture gave the turn to Noodle, so Blob A's turn is started before it strikes.
  encounter_->start_turn("blob_a");
  const Dictionary result =
      encounter_->perform_action("blob_a", "strike", "hero_noodle", {{"attack_roll", 18}});
  const Dictionary roll = D::build(result);
  // With no damage roll passed in there is no value to put on a damage die, yet the damage text
  // still appears because it comes from the total.
  EXPECT_EQ(roll.get_array("dice").size(), 1);
  EXPECT_EQ(roll.get_string("outcome_text"), "Hit!");
  EXPECT_EQ(roll.get_string("damage_text"),
            std::to_string(result.get_int("total_damage")) + " Damage");
}

TEST_F(EncounterDice, ATripAfterAStrikeNeedsTheRollItWasRolledWith) {
  // 3 + 6 misses, but the attempt still counts as an attack, and that is what lowers the Trip's
  // modifier from 6 to 2.
  encounter_->perform_action("hero_noodle", "strike", "blob_a", {{"attack_roll", 3}});
  const Dictionary result =
      encounter_->perform_action("hero_noodle", "trip", "blob_a", {{"skill_roll", 11}});
  ASSERT_TRUE(result.get_bool("spent"));
  // Athletics +6, -4 for the second attack, against Reflex DC 14.
  const Dictionary roll = D::build(result);
  // 14 - 2 = 12. Using the unreduced +6 would give 8 and promise a success that the roll of 11 did
  // not bring.
  EXPECT_EQ(roll.get_int("needed_roll"), 12);
  EXPECT_EQ(roll.get_string("callout_text"), "Need 12+");
  const Dictionary check = roll.get_array("dice")[0].as_dict();
  EXPECT_EQ(check.get_string("label"), "Trip d20");
  EXPECT_EQ(check.get_int("modifier"), 2);
  EXPECT_EQ(check.get_int("target_dc"), 14);
  // 11 + 2 = 13 misses DC 14 by one, an ordinary failure.
  EXPECT_EQ(roll.get_string("outcome_text"), "Failure!");
}

TEST_F(EncounterDice, DemoralizeAndMoves) {
  const Dictionary roll = D::build(
      encounter_->perform_action("hero_noodle", "demoralize", "blob_a", {{"skill_roll", 12}}));
  // Intimidation +4 against Will DC 10.
  EXPECT_EQ(roll.get_int("needed_roll"), 6);
  EXPECT_EQ(roll.get_array("dice")[0].as_dict().get_string("label"), "Demoralize d20");
  // 12 + 4 = 16 beats DC 10 by 6, a success short of a critical one.
  EXPECT_EQ(roll.get_string("outcome_text"), "Success!");
  // A Step rolls nothing, so there is nothing to show even though the action was carried out.
  EXPECT_TRUE(D::build(encounter_->perform_action("hero_noodle", "step", "",
                                                  {{"destination_tile", Vector2i(1, 1)}}))
                  .empty());
}

// The battle screen builds its dice from the typed result; whatever the
// result holds, that roll is the one its record gives.
TEST(CombatDiceRollData, ATypedResultRollsAsItsRecordDoes) {
  auto strike = [](int64_t attack, int64_t damage_roll, int64_t total, bool hit, bool critical) {
    ActionResult r;
    r.action_id = "strike";
    r.spent = true;
    r.actor_id = "hero";
    r.target_id = "blob";
    r.attack_roll = attack;
    r.modifier = 7;
    r.target_ac = 15;
    r.hit = hit;
    r.critical = critical;
    r.degree = critical ? 3 : hit ? 2 : 1;
    // On a miss the damage fields keep their defaults, so the comparison also covers a result that
    // has no damage.
    if (hit) {
      r.damage_roll = damage_roll;
      r.total_damage = total;
      // With 2d6 a roll of 9 splits into 3 and 6, while 13 and 40 exceed the maximum of 12 and
      // take the "Damage Total" path.
      r.damage_dice = ActionResult::DamageDice{2, 6, "slashing"};
    }
    return r;
  };
  ActionResult trip;
  trip.action_id = "trip";
  trip.spent = true;
  trip.skill_roll = 19;
  trip.modifier = 6;
  trip.target_dc = 17;
  trip.degree = 3;
  trip.damage_roll = 4;
  trip.total_damage = 4;
  // The nested modifier, 1, differs from the result's own 6, so the comparison fails if just one
  // of the two paths takes its modifier from here.
  trip.resolution = Dictionary{{"modifier", 1}};
  ActionResult demoralize;
  demoralize.action_id = "demoralize";
  demoralize.spent = true;
  demoralize.skill_roll = 3;
  demoralize.modifier = 5;
  // Neither target_ac nor target_dc is set, so the DC has to come from the check.
  demoralize.check = CheckRecord{3, 5, 8, 14, 0};
  demoralize.degree = 9;  // no degree: no outcome text
  ActionResult move;
  move.action_id = "stride";
  move.spent = true;
  move.to_tile = Vector2i(2, 3);
  ActionResult refused;
  refused.action_id = "strike";
  refused.error = "out_of_range";

  const ActionResult cases[] = {strike(14, 9, 12, true, false),
                                strike(20, 13, 26, true, true),
                                strike(20, 40, 40, true, false),
                                strike(2, 0, 0, false, false),
                                trip,
                                demoralize,
                                move,
                                refused};
  for (const ActionResult& r : cases) {
    EXPECT_EQ(D::build_from_result(r), D::build(r.to_dictionary())) << r.action_id;
  }
  // Two empty dictionaries would also compare equal, so this makes sure that the first strike
  // really yields a roll.
  EXPECT_FALSE(D::build_from_result(cases[0]).empty());
  EXPECT_TRUE(D::build_from_result(move).empty());
}

}  // namespace
}  // namespace vellicor

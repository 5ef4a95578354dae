// Barbarian feat actions: each action's requirements in their test order with
// the refusal that keeps the record's shape, then the worked cases of the
// damage, the saves, the checks and the ids.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "rules/pf2e_athletics_actions.h"
#include "rules/pf2e_barbarian_actions.h"
#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_modifier.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using BA = PF2eBarbarianActions;

namespace {

// Builds a variant of a base record: a key that exists is overwritten, a new one is added, and of
// two changes to one key the later stands.
Dictionary with(Dictionary d, std::initializer_list<Dictionary::Entry> changes) {
  for (const auto& [k, v] : changes) d.set(k, v);
  return d;
}

// Turns the keys into a sorted set, so that two records can be compared by shape whatever their
// values or key order.
std::set<std::string> keys_of(const Dictionary& d) {
  std::set<std::string> out;
  for (const auto& [k, v] : d) out.insert(k.stringify());
  return out;
}

// One way to make an action refuse: the option to spoil, the value that spoils it and the reason
// code expected in return.
struct Requirement {
  const char* key;
  // A Variant because the failing values are of mixed types: flags, numbers, names, lists and
  // whole records. An empty one marks a requirement that fail() has to spoil in another way.
  Variant failing;
  const char* reason;
};

// Everything the shared requirement test needs to know about one action, so that a new action is
// covered by adding a table row.
struct ActionCase {
  const char* name;
  // The actions share one signature, options in and record out, which lets a single loop call
  // them.
  std::function<Dictionary(const Dictionary&)> call;
  // Options with which the action is usable. Each refusal is made from these by spoiling one
  // requirement.
  Dictionary passing;
  // The order is part of the expectation: when several requirements fail, the earliest in this
  // list must give the reason.
  std::vector<Requirement> requirements;
  Dictionary refusal;  // the refusal column, `reason` aside
};

// A Thrash that can be used at once. Its listed damage is 4 + 2 + 2 = 8 against DC 20, and the
// damage figures in the tests below build on those numbers. It holds no die, so the save stays
// unresolved until a test adds one.
const Dictionary THRASH_READY{
    {"target_id", "ogre"},    {"target_conditions", Array{"grabbed"}}, {"class_dc", 20},
    {"strength_modifier", 4}, {"weapon_specialization_damage", 2},     {"rage_damage", 2}};

// The part of the refusal that Thrash and Collateral Thrash have in common. The action name serves
// as the source too, and each caller adds its own keys through with().
Dictionary thrash_refusal(const char* action, int64_t cost) {
  return Dictionary{{"usable", false},
                    {"action", action},
                    {"action_cost", cost},
                    {"source", action},
                    {"damage", 0},
                    {"damage_type", "bludgeoning"},
                    {"damage_packets", Array()},
                    {"resolved_save", Dictionary()},
                    {"adjusted_damage_packets", Array()}};
}

// The table of actions. Refusals blank the ids and results but keep fixed facts of the action,
// such as its cost, its prerequisites, the 10 feet of Whirlwind Toss or the 30-foot limit of
// Friendly Toss. Awesome Blow's neutral degree is 1, a plain failure, and not 0, which would read
// as a critical failure.
const std::vector<ActionCase>& action_cases() {
  // Built on the first call and kept. Some rows call BA::thrash and read THRASH_READY, which is
  // defined above and so is ready by the time a test asks for the table.
  static const std::vector<ActionCase> cases = {
      {"furious_finish",
       &BA::furious_finish,
       {{"raging", true}, {"rage_rounds_remaining", 3}, {"strike_hit", true}},
       {{"raging", false, "rage_required"},
        {"rage_rounds_remaining", 0, "rage_rounds_remaining_required"}},
       {{"usable", false},
        {"action", "furious_finish"},
        {"action_cost", 1},
        {"rage_ends_after_strike", false},
        {"fatigued_after_strike", false},
        {"fatigue_duration", ""},
        {"strike", Dictionary{{"action", "strike"},
                              {"damage_bonus", Dictionary{{"amount", 0},
                                                          {"type", "circumstance"},
                                                          {"source", "furious_finish"}}}}}}},
      {"furious_grab",
       &BA::furious_grab,
       {{"last_action_successful_strike", true},
        {"hand_free", true},
        {"actor_id", "bar"},
        {"target_id", "ogre"}},
       {{"last_action_successful_strike", false, "successful_strike_required"},
        {"hand_free", false, "hand_free_or_grapple_trait_required"},
        {"actor_id", "", "actor_required"},
        {"target_id", "", "target_required"}},
       {{"usable", false},
        {"action", "furious_grab"},
        {"action_cost", 1},
        {"source", "furious_grab"},
        {"as_successful_grapple", false},
        {"condition",
         Dictionary{
             {"name", ""}, {"target_id", ""}, {"grabbed_by", ""}, {"source", "furious_grab"}}}}},
      {"knockback",
       &BA::knockback,
       {{"last_action_successful_strike", true}, {"actor_id", "bar"}, {"target_id", "ogre"}},
       {{"last_action_successful_strike", false, "successful_strike_required"},
        {"actor_id", "", "actor_required"},
        {"target_id", "", "target_required"}},
       {{"usable", false},
        {"action", "knockback"},
        {"action_cost", 1},
        {"source", "knockback"},
        {"as_successful_shove", false},
        {"follow_allowed", false},
        {"forced_movement", Dictionary{{"target_id", ""},
                                       {"pushed_by", ""},
                                       {"distance_feet", 0},
                                       {"direction", "away_from_actor"},
                                       {"source", "knockback"}}}}},
      {"awesome_blow",
       &BA::awesome_blow,
       {{"used_knockback", true},
        {"actor_id", "bar"},
        {"target_id", "ogre"},
        {"target_fortitude_dc", 20},
        {"die_roll", 15},
        {"athletics_modifier", 8}},
       {{"used_knockback", false, "knockback_required"},
        {"actor_id", "", "actor_required"},
        {"target_id", "", "target_required"},
        {"target_fortitude_dc", 0, "target_fortitude_dc_required"},
        {"die_roll", 21, "die_roll_required"}},
       {{"usable", false},
        {"action", "awesome_blow"},
        {"action_cost", 0},
        {"source", "awesome_blow"},
        {"triggered_by", "knockback"},
        {"prerequisites", Array{"knockback"}},
        {"check_target",
         Dictionary{{"skill", "athletics"}, {"defense", "fortitude_dc"}, {"target_id", ""}}},
        {"check", Dictionary()},
        {"degree", 1},
        {"effects", Dictionary{{"normal_knockback", false},
                               {"sequence", Array()},
                               {"fallback_knockback", Dictionary()},
                               {"shove", Dictionary()},
                               {"trip", Dictionary()}}}}},
      {"furious_bully",
       &BA::furious_bully,
       {{"athletics_proficiency_rank", "master"},
        {"raging", true},
        {"skill", "athletics"},
        {"action_has_attack_trait", true},
        {"base_modifier", 7}},
       {{"athletics_proficiency_rank", "expert", "master_athletics_required"},
        {"raging", false, "rage_required"},
        {"skill", "acrobatics", "athletics_required"},
        {"action_has_attack_trait", false, "attack_action_required"}},
       {{"usable", false},
        {"action", "furious_bully"},
        {"source", "furious_bully"},
        {"prerequisites", Array{"master_athletics"}},
        {"requirements", Array{"raging", "athletics_attack_action"}},
        {"applies_to",
         Dictionary{
             {"skill", "athletics"}, {"action_has_attack_trait", true}, {"check", "skill_check"}}},
        {"modifier", Variant()},
        {"modifiers", Array()},
        {"modified_check_modifier", 0}}},
      {"brutal_bully",
       &BA::brutal_bully,
       {{"athletics_proficiency_rank", "expert"},
        {"raging", true},
        {"maneuver", "trip"},
        {"check_degree", "success"},
        {"target_id", "ogre"},
        {"strength_modifier", 4}},
       {{"athletics_proficiency_rank", "trained", "expert_athletics_required"},
        {"raging", false, "rage_required"},
        {"maneuver", "escape", "eligible_maneuver_required"},
        {"check_degree", "failure", "successful_maneuver_required"},
        {"target_id", "", "target_required"}},
       {{"usable", false},
        {"action", "brutal_bully"},
        {"source", "brutal_bully"},
        {"prerequisites", Array{"expert_athletics"}},
        {"requirements", Array{"raging", "successful_eligible_maneuver"}},
        {"eligible_maneuvers", Array{"disarm", "grapple", "reposition", "shove", "trip"}},
        {"trigger", Dictionary{{"maneuver", ""}, {"check_degree", ""}, {"target_id", ""}}},
        {"damage", 0},
        {"damage_type", "bludgeoning"},
        {"damage_packets", Array()},
        {"adds_to_trip_critical_success_damage", false}}},
      {"thrash",
       &BA::thrash,
       THRASH_READY,
       {{"target_id", "", "target_required"},
        {"target_conditions", Array{"prone"}, "enemy_grabbed_or_restrained_required"},
        {"class_dc", 0, "class_dc_required"}},
       with(thrash_refusal("thrash", 1),
            {{"requirements", Array{"enemy_grabbed_or_restrained"}},
             {"target_id", ""},
             {"damage_formula", Dictionary{{"strength_modifier", 0},
                                           {"weapon_specialization_damage", 0},
                                           {"rage_damage", 0}}},
             {"save",
              Dictionary{{"type", "fortitude"}, {"basic", true}, {"dc", 0}, {"target_id", ""}}}})},
      {"collateral_thrash",
       &BA::collateral_thrash,
       {{"thrash_result", BA::thrash(THRASH_READY)},
        {"target_id", "goblin"},
        {"adjacent_to_grabbed_enemy", true}},
       {{"thrash_result", BA::thrash({}), "thrash_required"},
        {"grabbed_target_id", Variant(), "grabbed_target_required"},
        {"target_id", "", "target_required"},
        {"adjacent_to_grabbed_enemy", false, "adjacent_enemy_required"},
        {"class_dc", Variant(), "class_dc_required"},
        {"thrash_damage", Variant(), "thrash_damage_required"}},
       with(thrash_refusal("collateral_thrash", 0),
            {{"triggered_by", "thrash"},
             {"prerequisites", Array{"thrash"}},
             {"requirements", Array{"thrash", "adjacent_enemy"}},
             {"grabbed_target_id", ""},
             {"target_id", ""},
             {"save",
              Dictionary{{"type", "reflex"}, {"basic", true}, {"dc", 0}, {"target_id", ""}}}})},
      {"whirlwind_toss",
       &BA::whirlwind_toss,
       with(THRASH_READY, {{"has_collateral_thrash_feat", true}}),
       {{"has_collateral_thrash_feat", false, "collateral_thrash_required"},
        {"target_id", "", "target_required"},
        {"target_conditions", "prone", "enemy_grabbed_or_restrained_required"},
        {"class_dc", 0, "class_dc_required"}},
       {{"usable", false},
        {"action", "whirlwind_toss"},
        {"action_cost", 2},
        {"source", "whirlwind_toss"},
        {"prerequisites", Array{"collateral_thrash"}},
        {"requirements", Array{"enemy_grabbed_or_restrained", "collateral_thrash"}},
        {"triggered_actions", Array{"thrash", "collateral_thrash"}},
        {"thrash", Dictionary()},
        {"collateral_results", Array()},
        {"chosen_collateral_target_id", ""},
        {"chosen_target_saved_once", false},
        {"thrown_creature", Dictionary{{"target_id", ""},
                                       {"distance_feet", 10},
                                       {"direction", "any_direction"},
                                       {"lands_prone", true},
                                       {"source", "whirlwind_toss"}}}}},
      {"friendly_toss",
       &BA::friendly_toss,
       {{"actor_id", "bar"},
        {"ally_id", "elf"},
        {"adjacent_to_ally", true},
        {"hands_free", 1},
        {"destination_id", "ledge"},
        {"destination_distance_feet", 20},
        {"destination_visible", true},
        {"destination_unoccupied", true}},
       {{"actor_id", "", "actor_required"},
        {"ally_id", "", "ally_required"},
        {"adjacent_to_ally", false, "adjacent_ally_required"},
        {"hands_free", 0, "hands_free_required"},
        {"ally_size", "large", "ally_size_too_large"},
        {"destination_id", "", "destination_required"},
        {"destination_distance_feet", 31, "destination_within_30_feet_required"},
        {"destination_visible", false, "visible_destination_required"},
        {"destination_unoccupied", false, "unoccupied_destination_required"}},
       {{"usable", false},
        {"action", "friendly_toss"},
        {"action_cost", 2},
        {"source", "friendly_toss"},
        {"requirements", Array{"adjacent_ally", "one_or_more_hands_free"}},
        {"actor_id", ""},
        {"ally_id", ""},
        {"size_limit",
         Dictionary{{"actor_size", ""}, {"ally_size", ""}, {"ally_size_allowed", false}}},
        {"movement", Dictionary{{"target_id", ""},
                                {"destination_id", ""},
                                {"distance_feet", 0},
                                {"maximum_distance_feet", 30},
                                {"destination_visible", false},
                                {"destination_unoccupied", false},
                                {"triggers_reactions", false},
                                {"lands_on_feet", true},
                                {"fall_damage", 0},
                                {"source", "friendly_toss"}}},
        {"reaction_strike", Dictionary{{"allowed", false},
                                       {"uses_reaction", false},
                                       {"action", "strike"},
                                       {"target_ids", Array()},
                                       {"source", "friendly_toss"}}}}},
  };
  return cases;
}

// Collateral Thrash reads some requirements through the thrash result: the
// grabbed id, the class DC and the listed damage.
Dictionary fail(const ActionCase& c, Dictionary options, const Requirement& r) {
  // Matched by name because the other actions take their requirements straight from the options,
  // where overwriting one key is enough.
  if (std::string(c.name) == "collateral_thrash") {
    const std::string key = r.key;
    // The thrash result stays usable and loses just its target id, so the refusal can't come from
    // the earlier check that a Thrash took place.
    if (key == "grabbed_target_id")
      return with(options,
                  {{"thrash_result", with(BA::thrash(THRASH_READY), {{"target_id", ""}})}});
    // Swaps the whole save record for one with a DC of 0. The grabbed id and the damage stay
    // valid, which leaves the DC as the sole cause.
    if (key == "class_dc") {
      Dictionary t = BA::thrash(THRASH_READY);
      t.set("save", Dictionary{{"dc", 0}});
      return with(options, {{"thrash_result", t}});
    }
    // A strength of -9 brings the sum to -9 + 2 + 2 = -5, which is listed as 0. Thrash itself
    // still succeeds with that, but there is nothing for a neighbour to take.
    if (key == "thrash_damage")
      return with(options,
                  {{"thrash_result", BA::thrash(with(THRASH_READY, {{"strength_modifier", -9}}))}});
  }
  // The ordinary case, which also serves the remaining Collateral Thrash requirements, among them
  // a thrash result that was itself refused.
  options.set(r.key, r.failing);
  return options;
}

}  // namespace

// Runs every row of the table through the same three questions: is it usable when all is in order,
// does each spoiled requirement give its own reason with the neutral record, and does the earliest
// reason win.
TEST(PF2eBarbarianActions, EachRequirementRefusesInOrderWithTheNeutralRecord) {
  for (const ActionCase& c : action_cases()) {
    SCOPED_TRACE(c.name);
    // Called before the refusals because its keys are the shape they are measured against.
    const Dictionary usable = c.call(c.passing);
    // Stops the test here if the base options are refused, since each later comparison would then
    // be meaningless; the reason is printed to show why.
    ASSERT_TRUE(usable.get_bool("usable")) << usable.get_string("reason");
    EXPECT_EQ(usable.get_string("action"), c.name);
    EXPECT_EQ(usable.get_string("reason"), "");
    // The two bully feats modify another action and cost none of their own, so their records leave
    // the key out instead of holding 0. Awesome Blow and Collateral Thrash do report a cost of 0.
    EXPECT_EQ(usable.has("action_cost"),
              std::string(c.name) != "furious_bully" && std::string(c.name) != "brutal_bully");
    for (size_t i = 0; i < c.requirements.size(); ++i) {
      const Requirement& r = c.requirements[i];
      SCOPED_TRACE(r.reason);
      // Starts from the row's neutral record and adds the one value that differs between its
      // refusals.
      Dictionary expected = c.refusal;
      expected.set("reason", r.reason);
      const Dictionary refused = c.call(fail(c, c.passing, r));
      // A caller can read the same keys whether or not the action was usable. Comparing shapes
      // first makes a missing key easier to spot than the full comparison below.
      EXPECT_EQ(keys_of(refused), keys_of(usable));
      // The neutral record also means that valid input is not echoed: Knockback refused for its
      // target still reports an empty pushed_by, though the actor id was given.
      EXPECT_EQ(refused, expected);
      // Every later requirement failing too: the first still gives the code.
      Dictionary all_later = c.passing;
      // Walks down from the last requirement to i, inclusive. The comparison comes before the
      // decrement, so the body sees size - 1 first and the unsigned index is not used after it
      // wraps. Requirement i is spoiled last, which matters where several of them write the same
      // option, as with thrash_result: the final write stands.
      for (size_t j = c.requirements.size(); j-- > i;)
        all_later = fail(c, all_later, c.requirements[j]);
      // Just the reason is compared, as the rest of the neutral record was checked above.
      EXPECT_EQ(c.call(all_later).get_string("reason"), r.reason);
    }
  }
}

// The bonus equals the rounds of rage left, up to 10: 14 rounds give 10 and 3 give 3. A miss gives
// 0.
TEST(PF2eBarbarianActions, FuriousFinishCapsTheBonusAndEndsTheRageOnAMiss) {
  struct Case {
    int rounds;
    bool hit;
    int bonus;
  };
  for (const Case& c : {Case{14, true, 10}, Case{3, true, 3}, Case{3, false, 0}}) {
    const Dictionary r = BA::furious_finish(
        {{"raging", true}, {"rage_rounds_remaining", c.rounds}, {"strike_hit", c.hit}});
    // The bonus sits two levels down, inside the strike that the action describes.
    EXPECT_EQ(r.get_dict("strike").get_dict("damage_bonus").get_int("amount"), c.bonus);
    // Outside the hit condition on purpose: the rage is spent and the fatigue follows on a miss as
    // well.
    EXPECT_TRUE(r.get_bool("rage_ends_after_strike"));
    EXPECT_TRUE(r.get_bool("fatigued_after_strike"));
  }
}

TEST(PF2eBarbarianActions, GrabAndKnockbackCarryTheIds) {
  // No hand_free is given here; the weapon's grapple trait is enough to meet that requirement.
  const Dictionary grab = BA::furious_grab({{"last_action_successful_strike", true},
                                            {"strike_weapon_has_grapple_trait", true},
                                            {"actor_id", "bar"},
                                            {"target_id", "ogre"}});
  EXPECT_TRUE(grab.get_bool("usable"));
  // The condition belongs to the target and names the actor as its holder, so the two ids must not
  // be swapped.
  EXPECT_EQ(grab.get_dict("condition"), (Dictionary{{"name", "grabbed"},
                                                    {"target_id", "ogre"},
                                                    {"grabbed_by", "bar"},
                                                    {"source", "furious_grab"}}));
  // The actor and target ids are missing too, but the hand is tested before them and supplies the
  // reason.
  EXPECT_EQ(BA::furious_grab({{"last_action_successful_strike", true}}).get_string("reason"),
            "hand_free_or_grapple_trait_required");
  const Dictionary knock = BA::knockback(
      {{"last_action_successful_strike", true}, {"actor_id", "bar"}, {"target_id", "ogre"}});
  // The push is 5 feet, the same distance as a successful Shove, and it needs no check of its own.
  EXPECT_EQ(knock.get_dict("forced_movement"), (Dictionary{{"target_id", "ogre"},
                                                           {"pushed_by", "bar"},
                                                           {"distance_feet", 5},
                                                           {"direction", "away_from_actor"},
                                                           {"source", "knockback"}}));
}

TEST(PF2eBarbarianActions, AwesomeBlowBecomesShoveAndTripOrFallsBackToKnockback) {
  // Leaves out the die and the modifier, which each case adds, and says nothing of a successful
  // strike: the fallback Knockback has to come out usable without it.
  const Dictionary base{{"used_knockback", true},
                        {"actor_id", "bar"},
                        {"target_id", "ogre"},
                        {"target_fortitude_dc", 20}};
  struct Case {
    // The degree is the expected one after any shift for a natural 20 or 1.
    int die, modifier, degree;
  };
  // A natural 20 five below the DC raises the failure to a success.
  for (const Case& c : {Case{20, -5, 2}, Case{15, 15, 3}, Case{10, 2, 1}, Case{1, 0, 0}}) {
    SCOPED_TRACE(c.die);
    const Dictionary r =
        BA::awesome_blow(with(base, {{"die_roll", c.die}, {"athletics_modifier", c.modifier}}));
    // A failed check is still a usable action; usable says that the requirements were met, not
    // that the blow worked.
    ASSERT_TRUE(r.get_bool("usable"));
    EXPECT_EQ(r.get_int("degree"), c.degree);
    // A natural 20 or 1 shifts the degree and leaves the total as the plain sum, here 15 for the
    // first case.
    EXPECT_EQ(r.get_dict("check").get_int("total"), c.die + c.modifier);
    const Dictionary effects = r.get_dict("effects");
    // From success upward the two maneuvers replace the knockback; below that the record is filled
    // the other way round. The two branches check that both halves are not present at once.
    if (c.degree >= 2) {
      EXPECT_FALSE(effects.get_bool("normal_knockback"));
      // The order tells the caller to push first and then knock the target down.
      EXPECT_EQ(effects.get_array("sequence"), (Array{"shove", "trip"}));
      // One check decides both maneuvers, so its degree is passed on unchanged. At degree 3 the
      // trip therefore includes its 1d6 and the shove its 10 feet.
      EXPECT_EQ(effects.get_dict("trip"),
                (Dictionary{{"action", "trip"},
                            {"degree", c.degree},
                            {"actor_id", "bar"},
                            {"target_id", "ogre"},
                            {"effects", PF2eAthleticsActions::effects_for("trip", c.degree)}}));
      EXPECT_EQ(effects.get_dict("shove").get_dict("effects"),
                PF2eAthleticsActions::effects_for("shove", c.degree));
      EXPECT_TRUE(effects.get_dict("fallback_knockback").empty());
    } else {
      // Even a critical failure keeps the ordinary knockback, and the actor does not fall prone as
      // with a failed Trip or Shove.
      EXPECT_TRUE(effects.get_bool("normal_knockback"));
      EXPECT_TRUE(effects.get_array("sequence").empty());
      EXPECT_TRUE(effects.get_dict("shove").empty());
      EXPECT_TRUE(effects.get_dict("trip").empty());
      // A complete Knockback record and not a mere flag, so a caller can apply it like one that
      // was used on its own.
      const Dictionary fallback = effects.get_dict("fallback_knockback");
      EXPECT_TRUE(fallback.get_bool("usable"));
      EXPECT_EQ(fallback.get_dict("forced_movement").get_int("distance_feet"), 5);
      EXPECT_TRUE(fallback.get_bool("follow_allowed"));
    }
  }
  // A die must be between 1 and 20. The table above tests 21, this line the other side with 0.
  EXPECT_EQ(BA::awesome_blow(with(base, {{"die_roll", 0}})).get_string("reason"),
            "die_roll_required");
}

TEST(PF2eBarbarianActions, FuriousBullyReadsTheRankByName) {
  // The skill is written with spaces and a capital to show that it is cleaned before it is
  // compared.
  const Dictionary base{{"raging", true},
                        {"skill", " Athletics "},
                        {"action_has_attack_trait", true},
                        {"base_modifier", 7}};
  struct Case {
    // A Variant, so that a number can be offered in place of a rank name.
    Variant rank;
    bool usable;
  };
  // Master or better is needed, with spaces and case ignored. The number 3 is refused: a rank is
  // accepted by its name and not by its position.
  for (const Case& c :
       {Case{"  MASTER ", true}, Case{"legendary", true}, Case{3, false}, Case{"expert", false}}) {
    SCOPED_TRACE(c.rank.stringify());
    const Dictionary r = BA::furious_bully(with(base, {{"athletics_proficiency_rank", c.rank}}));
    EXPECT_EQ(r.get_bool("usable"), c.usable);
    if (!c.usable) {
      EXPECT_EQ(r.get_string("reason"), "master_athletics_required");
      // A refused record holds an empty modifier, so the checks on the object below must be
      // skipped.
      continue;
    }
    // The base of 7 plus the circumstance bonus of 2.
    EXPECT_EQ(r.get_int("modified_check_modifier"), 9);
    // The record stores a modifier object and not its dictionary form. The next line stops the
    // test if the value has another type, before it is dereferenced.
    const auto modifier = r.get("modifier").as<PF2eModifier>();
    ASSERT_TRUE(modifier);
    EXPECT_EQ(*modifier, PF2eModifier(2, "circumstance", "furious_bully"));
    // The size is asserted first because the following line reads element 0.
    ASSERT_EQ(r.get_array("modifiers").size(), 1);
    // The list repeats the single modifier by value, in the form that a check taking several
    // modifiers expects.
    EXPECT_EQ(*r.get_array("modifiers")[0].as<PF2eModifier>(), *modifier);
  }
}

TEST(PF2eBarbarianActions, BrutalBullyDamageAndTheCriticalTrip) {
  // Rank, rage, target and strength are in order here, so the maneuver and its degree decide the
  // outcome of the cases.
  const Dictionary base{{"athletics_proficiency_rank", "expert"},
                        {"raging", true},
                        {"target_id", "ogre"},
                        {"strength_modifier", 3}};
  struct Case {
    const char* maneuver;
    // Holds a Variant so that a degree can be given as a number as well as by name.
    Variant degree;
    const char* reason;
    bool adds_to_trip;
  };
  // Spaces, capitals and hyphens in the names don't matter. Escape is refused as it is not among
  // the eligible maneuvers, and the number 2 is refused although it stands for a success
  // elsewhere. The extra damage flag needs both a trip and a critical success, so the critical
  // shove leaves it false.
  for (const Case& c :
       {Case{"Trip", "Critical Success", "", true}, Case{"shove", "critical-success", "", false},
        Case{" GRAPPLE", "success", "", false},
        Case{"escape", "success", "eligible_maneuver_required", false},
        Case{"trip", 2, "successful_maneuver_required", false}}) {
    SCOPED_TRACE(c.maneuver);
    const Dictionary r =
        BA::brutal_bully(with(base, {{"maneuver", c.maneuver}, {"check_degree", c.degree}}));
    // An empty reason is the mark of a usable result, so this one line covers both kinds of case.
    EXPECT_EQ(r.get_string("reason"), c.reason);
    EXPECT_EQ(r.get_bool("adds_to_trip_critical_success_damage"), c.adds_to_trip);
  }
  const Dictionary trip =
      BA::brutal_bully(with(base, {{"maneuver", "Trip"}, {"check_degree", "Critical Success"}}));
  // The trigger reports the cleaned names, not the caller's spelling: "Critical Success" becomes
  // "critical_success".
  EXPECT_EQ(trip.get_dict("trigger"), (Dictionary{{"maneuver", "trip"},
                                                  {"check_degree", "critical_success"},
                                                  {"target_id", "ogre"}}));
  // A negative strength deals 0 but still builds the packet.
  const Dictionary weak = BA::brutal_bully(
      with(base, {{"maneuver", "trip"}, {"check_degree", "success"}, {"strength_modifier", -2}}));
  // The -2 is raised to 0, so the feat can't heal or lower other damage.
  EXPECT_EQ(weak.get_int("damage"), 0);
  ASSERT_EQ(weak.get_array("damage_packets").size(), 1);
  // Packets are objects inside the array. The size check above keeps the index valid, and the
  // check below catches a value of another type.
  const auto packet = weak.get_array("damage_packets")[0].as<PF2eDamageInstance>();
  ASSERT_TRUE(packet);
  // The packet carries the feat's name beside "physical", which lets later damage steps tell where
  // it came from.
  EXPECT_EQ(packet->to_dictionary(),
            PF2eDamageInstance(0, "bludgeoning", {"physical", "brutal_bully"}).to_dictionary());
}

TEST(PF2eBarbarianActions, ThrashListsDamageAndAdjustsItToTheSave) {
  // No die is given, so this record shows the listed damage and the save that the target still has
  // to make.
  const Dictionary r0 = BA::thrash(THRASH_READY);
  // Strength 4, weapon specialization 2 and rage 2.
  EXPECT_EQ(r0.get_int("damage"), 8);
  const auto packet = r0.get_array("damage_packets")[0].as<PF2eDamageInstance>();
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->to_dictionary(),
            PF2eDamageInstance(8, "bludgeoning", {"physical", "thrash"}).to_dictionary());
  EXPECT_EQ(
      r0.get_dict("save"),
      (Dictionary{{"type", "fortitude"}, {"basic", true}, {"dc", 20}, {"target_id", "ogre"}}));
  struct Case {
    // The die and modifier belong to the grabbed creature's Fortitude save, so a high total lowers
    // the damage.
    int die, modifier;
    int degree;
    int amount;
  };
  // DC 20: the save's degree from die + modifier.
  for (const Case& c :
       {Case{10, 5, 1, 8}, Case{15, 5, 2, 4}, Case{20, 15, 3, 0}, Case{2, 0, 0, 16}}) {
    SCOPED_TRACE(c.degree);
    const Dictionary r = BA::thrash(
        with(THRASH_READY, {{"die_roll", c.die}, {"target_fortitude_modifier", c.modifier}}));
    EXPECT_EQ(r.get_dict("resolved_save").get_int("degree"), c.degree);
    // The save record repeats the damage before adjustment, so both figures can be shown together.
    EXPECT_EQ(r.get_dict("resolved_save").get_int("listed_damage"), 8);
    ASSERT_EQ(r.get_array("adjusted_damage_packets").size(), 1);
    // Adjusted packets are plain dictionaries, unlike the objects in damage_packets. The size
    // check above guards the index, and the pointer relies on the element being a dictionary.
    const Dictionary adjusted = *r.get_array("adjusted_damage_packets")[0].dict_ptr();
    EXPECT_EQ(adjusted.get_int("amount"), c.amount);
    EXPECT_EQ(adjusted.get_string("damage_type"), "bludgeoning");
    // The packet itself keeps the listed damage.
    EXPECT_EQ(r.get_array("damage_packets")[0].as<PF2eDamageInstance>()->amount, 8);
  }
  // A die outside 1 to 20 counts as not rolled yet: Thrash stays usable and leaves the save open.
  // Awesome Blow refuses the same input, because its outcome depends on the roll.
  for (int die : {0, 21}) {
    const Dictionary r = BA::thrash(with(THRASH_READY, {{"die_roll", die}}));
    EXPECT_TRUE(r.get_bool("usable"));
    EXPECT_TRUE(r.get_dict("resolved_save").empty());
    EXPECT_TRUE(r.get_array("adjusted_damage_packets").empty());
  }
  const Dictionary weak = BA::thrash(
      with(THRASH_READY,
           {{"strength_modifier", -3}, {"weapon_specialization_damage", -1}, {"rage_damage", 1}}));
  // A negative weapon specialization is raised to 0 in the formula, while a negative strength is
  // kept. The sum is -3 + 0 + 1 = -2.
  EXPECT_EQ(weak.get_dict("damage_formula"), (Dictionary{{"strength_modifier", -3},
                                                         {"weapon_specialization_damage", 0},
                                                         {"rage_damage", 1}}));
  // The floor of 0 is applied to the sum, not to the strength part.
  EXPECT_EQ(weak.get_int("damage"), 0);
}

TEST(PF2eBarbarianActions, ThrashReadsTheConditionsAsAnIdList) {
  struct Case {
    // May be a list, a single name or something else altogether; the cases show which forms are
    // understood.
    Variant conditions;
    bool usable;
  };
  // Spaces and case are ignored, a bare string counts as a list of one, and the number 3 does not
  // spoil a list that has a match. A dictionary is refused even with a key named "grabbed",
  // because its keys are not read as conditions.
  for (const Case& c : {Case{Array{"GRABBED"}, true}, Case{"restrained", true},
                        Case{Array{"prone", " Restrained ", 3}, true}, Case{Array{"prone"}, false},
                        Case{Dictionary{{"grabbed", true}}, false}}) {
    SCOPED_TRACE(c.conditions.stringify());
    const Dictionary r = BA::thrash(with(THRASH_READY, {{"target_conditions", c.conditions}}));
    EXPECT_EQ(r.get_bool("usable"), c.usable);
    if (!c.usable) {
      EXPECT_EQ(r.get_string("reason"), "enemy_grabbed_or_restrained_required");
    }
  }
}

TEST(PF2eBarbarianActions, CollateralThrashTakesTheListedDamageBeforeTheSave) {
  // The grabbed creature critically succeeded: the neighbour still faces 8.
  const Dictionary thrash =
      BA::thrash(with(THRASH_READY, {{"die_roll", 20}, {"target_fortitude_modifier", 15}}));
  // Confirms the starting point: 20 + 15 = 35 beats DC 20 by more than ten, so the grabbed
  // creature takes nothing. Without this, the 8 expected below would prove little.
  ASSERT_EQ(thrash.get_array("adjusted_damage_packets")[0].dict_ptr()->get_int("amount"), 0);
  // The neighbour rolls a Reflex save of its own: 12 + 3 = 15. Damage, DC and grabbed id are not
  // passed, as they come out of the thrash result.
  const Dictionary r = BA::collateral_thrash({{"thrash_result", thrash},
                                              {"target_id", "goblin"},
                                              {"adjacent_to_grabbed_enemy", true},
                                              {"die_roll", 12},
                                              {"target_reflex_modifier", 3}});
  ASSERT_TRUE(r.get_bool("usable"));
  // Read from the target of the Thrash, while target_id now means the neighbour.
  EXPECT_EQ(r.get_string("grabbed_target_id"), "ogre");
  EXPECT_EQ(r.get_int("damage"), 8);
  // The DC of 20 is carried over from the Thrash; the type changes to reflex and the id to the
  // neighbour's.
  EXPECT_EQ(r.get_dict("save"),
            (Dictionary{{"type", "reflex"}, {"basic", true}, {"dc", 20}, {"target_id", "goblin"}}));
  // 15 against 20 is a plain failure, so the neighbour takes the full 8.
  EXPECT_EQ(r.get_dict("resolved_save").get_int("degree"), 1);
  // The neighbour's packet keeps the tags of the Thrash and adds its own at the end.
  EXPECT_EQ(r.get_array("adjusted_damage_packets")[0].dict_ptr()->get_array("categories"),
            (Array{"physical", "thrash", "collateral_thrash"}));
  // Without a packet object the result's `damage` counts.
  Dictionary plain = BA::thrash(THRASH_READY);
  // A plain dictionary is not taken for a packet object, so its amount of 99 must be passed over.
  plain.set("damage_packets", Array{Dictionary{{"amount", 99}}});
  // Differs from both 99 and the original 8, so the result shows which source was used.
  plain.set("damage", 5);
  EXPECT_EQ(
      BA::collateral_thrash(
          {{"thrash_result", plain}, {"target_id", "goblin"}, {"adjacent_to_grabbed_enemy", true}})
          .get_int("damage"),
      5);
}

TEST(PF2eBarbarianActions, WhirlwindTossServesEachEligibleNeighbourOnce) {
  // The roll for the Thrash has its own key, thrash_die_roll, to keep it apart from the die_roll
  // that each neighbour brings for its Reflex save.
  const Dictionary base = with(THRASH_READY, {{"has_collateral_thrash_feat", true},
                                              {"throw_direction", "North"},
                                              {"thrash_die_roll", 10}});
  // Makes one neighbour record. The defaults describe an eligible creature, so a call spells out
  // what is unusual about it.
  auto enemy = [](const char* id, bool adjacent = true, int die = 10) {
    return Dictionary{{"adjacent_to_actor", adjacent},
                      {"target_id", id},
                      {"target_reflex_modifier", 2},
                      {"die_roll", die}};
  };
  // Two of the seven are served. The first goblin counts, the ogre is the thrown creature itself,
  // the second goblin repeats an id, "kobold" is a string and not a record, the rat is not
  // adjacent and the next has no id. The wolf counts although its die of 0 leaves its save open.
  const Array enemies{enemy("goblin"),     enemy("ogre"), enemy("goblin", true, 20), "kobold",
                      enemy("rat", false), enemy(""),     enemy("wolf", true, 0)};
  struct Case {
    // The neighbour picked by the player. It decides the flag below and does not limit who is
    // served.
    const char* chosen;
    bool saved_once;
  };
  // The wolf was served and sets the flag; the rat was listed but not served, and an empty choice
  // names nobody.
  for (const Case& c : {Case{"wolf", true}, Case{"rat", false}, Case{"", false}}) {
    SCOPED_TRACE(c.chosen);
    const Dictionary r = BA::whirlwind_toss(
        with(base, {{"adjacent_enemies", enemies}, {"chosen_collateral_target_id", c.chosen}}));
    ASSERT_TRUE(r.get_bool("usable"));
    const Array served = r.get_array("collateral_results");
    // Must hold before the elements are read by index. The results keep the order of the input
    // list.
    ASSERT_EQ(served.size(), 2);
    EXPECT_EQ(served[0].dict_ptr()->get_string("target_id"), "goblin");
    // The die of 10 shows that the first goblin entry was used; the repeated one carried a 20.
    EXPECT_EQ(served[0].dict_ptr()->get_dict("resolved_save").get_int("die_roll"), 10);
    EXPECT_EQ(served[1].dict_ptr()->get_string("target_id"), "wolf");
    // A neighbour without a valid die still gets its result, with the save left for the caller to
    // roll.
    EXPECT_TRUE(served[1].dict_ptr()->get_dict("resolved_save").empty());
    EXPECT_EQ(r.get_bool("chosen_target_saved_once"), c.saved_once);
    // Shows that thrash_die_roll reached the Thrash as its save die.
    EXPECT_EQ(r.get_dict("thrash").get_dict("resolved_save").get_int("die_roll"), 10);
    // The given direction keeps its spelling, unlike ids and sizes. The creature thrown is the
    // target of the Thrash.
    EXPECT_EQ(r.get_dict("thrown_creature"), (Dictionary{{"target_id", "ogre"},
                                                         {"distance_feet", 10},
                                                         {"direction", "North"},
                                                         {"lands_prone", true},
                                                         {"source", "whirlwind_toss"}}));
  }
  // No listed damage: nobody beside the grabbed creature is served.
  const Dictionary weak =
      BA::whirlwind_toss(with(base, {{"adjacent_enemies", enemies}, {"strength_modifier", -8}}));
  // A strength of -8 gives -8 + 2 + 2 = -4, so 0 is listed. Each Collateral Thrash needs damage to
  // pass on, yet the throw itself still takes place.
  EXPECT_TRUE(weak.get_bool("usable"));
  EXPECT_TRUE(weak.get_array("collateral_results").empty());
}

TEST(PF2eBarbarianActions, FriendlyTossSizesDistancesAndReactionTargets) {
  // No sizes are given, so the cases also show what happens when one or both are left out.
  const Dictionary base{{"actor_id", "bar"},           {"ally_id", "elf"},
                        {"adjacent_to_ally", true},    {"hands_free", 1},
                        {"destination_id", "ledge"},   {"destination_distance_feet", 20},
                        {"destination_visible", true}, {"destination_unoccupied", true}};
  struct Case {
    // Laid over the base options, so each case lists what it changes.
    Dictionary changes;
    const char* reason;
  };
  // An ally must not be larger than the actor, so a small actor can't toss a medium ally but can
  // toss a tiny one. An unknown size such as "enormous" is not refused. The distance may run from
  // 0 to 30 inclusive: both ends pass, while 31 and -5 give the same reason.
  const std::vector<Case> cases = {
      {{{"actor_size", "Small"}, {"ally_size", "medium"}}, "ally_size_too_large"},
      {{{"actor_size", "small"}, {"ally_size", "tiny"}}, ""},
      {{{"ally_size", "enormous"}}, ""},
      {{{"actor_size", "Huge"}, {"ally_size", "large"}}, ""},
      {{{"destination_distance_feet", 0}}, ""},
      {{{"destination_distance_feet", 30}}, ""},
      {{{"destination_distance_feet", 31}}, "destination_within_30_feet_required"},
      {{{"destination_distance_feet", -5}}, "destination_within_30_feet_required"},
      {{{"hands_free", 2}}, ""},
  };
  for (const Case& c : cases) {
    Dictionary options = base;
    for (const auto& [k, v] : c.changes) options.set(k, v);
    // The cases have no names, so the changed options themselves label a failure.
    SCOPED_TRACE(Variant(c.changes).stringify());
    EXPECT_EQ(BA::friendly_toss(options).get_string("reason"), c.reason);
  }
  const Dictionary sized = BA::friendly_toss(with(base, {{"actor_size", " LARGE "}}));
  // Sizes are reported trimmed and in lower case, and an ally whose size is not given counts as
  // medium.
  EXPECT_EQ(
      sized.get_dict("size_limit"),
      (Dictionary{{"actor_size", "large"}, {"ally_size", "medium"}, {"ally_size_allowed", true}}));
  // The movement reports the distance asked for; the limit of 30 stands in a field of its own.
  EXPECT_EQ(sized.get_dict("movement").get_int("distance_feet"), 20);
  EXPECT_TRUE(sized.get_dict("movement").get_bool("destination_visible"));

  // "Ogre-1" and "ogre 1" clean up to the same id, "ogre_1", so they count as one target, and the
  // blank entry is dropped.
  const Dictionary ids{{"reaction_strike_target_ids", Array{"Ogre-1", "ogre 1", ""}}};
  Dictionary reached = base;
  reached.merge(ids, true);
  // The reaction depends on where the ally lands, so this flag is needed besides the ids.
  reached.set("ends_within_enemy_melee_reach", true);
  const Dictionary strike = BA::friendly_toss(reached).get_dict("reaction_strike");
  EXPECT_EQ(strike.get_array("target_ids"), (Array{"ogre_1"}));
  // Needs both the reach flag and at least one valid target in this case; taking the strike uses
  // up the reaction.
  EXPECT_TRUE(strike.get_bool("allowed"));
  EXPECT_TRUE(strike.get_bool("uses_reaction"));
  // The ids stay in place and just the flag changes, so the empty list below is due to the landing
  // spot.
  reached.set("ends_within_enemy_melee_reach", false);
  const Dictionary none = BA::friendly_toss(reached).get_dict("reaction_strike");
  // The targets are cleared along with the permission, so a caller that reads just the list finds
  // nobody to strike.
  EXPECT_TRUE(none.get_array("target_ids").empty());
  EXPECT_FALSE(none.get_bool("allowed"));
}

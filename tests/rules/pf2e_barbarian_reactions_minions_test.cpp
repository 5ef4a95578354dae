// Barbarian reactions (requirements in order, the payment of Vengeful Strike,
// the resistance of Scars of Steel) and minions (commands, unattended
// behaviour, capacity, summoned creatures and their spells).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/pf2e_barbarian_reactions.h"
#include "rules/pf2e_minions.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using BR = PF2eBarbarianReactions;

namespace {

// Sets the changes in order, replacing a key that is present and adding one that is not; a key
// listed twice ends with its later value. Callers need the record they pass in to stay as it was,
// since constants such as VENGEFUL_READY are varied again and again.
Dictionary with(Dictionary d, std::initializer_list<Dictionary::Entry> changes) {
  for (const auto& [k, v] : changes) d.set(k, v);
  return d;
}

// One condition of a reaction: the key, a value that breaks it and the reason then expected. The
// failing value is a Variant because flags fail with false while ids fail with an empty text.
struct Requirement {
  const char* key;
  Variant failing;
  const char* reason;
};

// The order of requirements is part of what is tested: it must match the order in which the
// reaction checks them. The refusal holds the whole expected record except "reason", which the
// test fills in for the requirement at hand.
struct ReactionCase {
  const char* name;
  std::function<Dictionary(const Dictionary&)> call;
  Dictionary passing;
  std::vector<Requirement> requirements;
  Dictionary refusal;
};

// Leaves out the reaction, the critical flag and the free action preference. It is still usable,
// which shows that an absent reaction_available reads as true. The payment test sets those three
// keys itself.
const Dictionary VENGEFUL_READY{{"has_come_and_get_me", true},
                                {"under_come_and_get_me_effect", true},
                                {"triggering_attack_succeeded", true},
                                {"triggering_attack_against_actor", true},
                                {"triggering_creature_within_reach", true},
                                {"triggering_creature_id", "ogre"}};

// Holds the fields on which the three refusals agree; what differs is added through with(). A
// refusal still says reaction true and action_cost 0, so callers cannot take those fields as a
// sign that the reaction may be used.
Dictionary common_refusal(const char* action, const char* trigger, const char* prerequisite) {
  return Dictionary{{"usable", false},
                    {"action", action},
                    {"reaction", true},
                    {"free_action", false},
                    {"action_cost", 0},
                    {"trigger", trigger},
                    {"prerequisites", Array{prerequisite}},
                    {"cost_options", Array{"reaction"}}};
}

// Built on the first call, which comes from a running test, so VENGEFUL_READY is already
// constructed by then. ScarsOfSteelResistance takes the entry at index 2, so new reactions go at
// the end. The refusals are neutral whatever was passed in: the strike's target_id is empty even
// when "ogre" was given, and the resistance is 0 even at level 7.
const std::vector<ReactionCase>& reaction_cases() {
  static const std::vector<ReactionCase> cases = {
      {"vengeful_strike",
       &BR::vengeful_strike,
       VENGEFUL_READY,
       {{"has_come_and_get_me", false, "come_and_get_me_prerequisite_required"},
        {"under_come_and_get_me_effect", false, "come_and_get_me_effect_required"},
        {"triggering_attack_succeeded", false, "successful_attack_trigger_required"},
        {"triggering_attack_against_actor", false, "attack_against_actor_required"},
        {"triggering_creature_within_reach", false, "within_reach_required"},
        {"triggering_creature_id", "", "triggering_creature_required"},
        {"reaction_available", false, "reaction_required"}},
       with(common_refusal("vengeful_strike",
                           "creature_within_reach_succeeds_at_attack_against_actor",
                           "come_and_get_me"),
            {{"requirements", Array{"under_come_and_get_me_effect"}},
             {"critical_trigger_free_action_available", false},
             {"strike", Dictionary{{"action", "strike"},
                                   {"type", "melee"},
                                   {"target", "triggering_creature"},
                                   {"target_id", ""}}}})},
      {"furious_vengeance",
       &BR::furious_vengeance,
       {{"has_fury_instinct", true},
        {"triggering_attack_critical_success", true},
        {"triggering_attack_against_actor", true},
        {"triggering_attack_is_melee_strike", true},
        {"triggering_enemy_within_melee_reach", true},
        {"triggering_enemy_id", "ogre"}},
       {{"has_fury_instinct", false, "fury_instinct_required"},
        {"triggering_attack_critical_success", false, "critical_hit_trigger_required"},
        {"triggering_attack_against_actor", false, "attack_against_actor_required"},
        {"triggering_attack_is_melee_strike", false, "melee_strike_trigger_required"},
        {"triggering_enemy_within_melee_reach", false, "melee_reach_required"},
        {"reaction_available", false, "reaction_required"},
        {"triggering_enemy_id", "", "triggering_enemy_required"}},
       with(common_refusal("furious_vengeance",
                           "enemy_within_melee_reach_critically_hits_actor_with_melee_strike",
                           "fury_instinct"),
            {{"strike", Dictionary{{"action", "strike"},
                                   {"type", "melee"},
                                   {"target", "triggering_enemy"},
                                   {"target_id", ""}}}})},
      {"scars_of_steel",
       &BR::scars_of_steel,
       {{"has_fury_instinct", true},
        {"frequency_available", true},
        {"triggering_attack_critical_success", true},
        {"triggering_attack_against_actor", true},
        {"triggering_attack_deals_physical_damage", true},
        {"level", 7},
        {"constitution_modifier", 4}},
       {{"has_fury_instinct", false, "fury_instinct_required"},
        {"frequency_available", false, "frequency_expended"},
        {"triggering_attack_critical_success", false, "critical_hit_trigger_required"},
        {"triggering_attack_against_actor", false, "attack_against_actor_required"},
        {"triggering_attack_deals_physical_damage", false, "physical_damage_required"},
        {"reaction_available", false, "reaction_required"}},
       with(common_refusal("scars_of_steel",
                           "opponent_critically_hits_actor_with_physical_damage_attack",
                           "fury_instinct"),
            {{"frequency", "once_per_day"},
             {"consumes_frequency", false},
             {"resistance", Dictionary{{"amount", 0},
                                       {"applies_to", "triggering_attack"},
                                       {"damage_category", "physical"}}}})},
  };
  return cases;
}

}  // namespace

// Breaks the requirements in two ways. One broken alone checks the complete refusal, and one
// broken together with all that follow it checks the order.
TEST(PF2eBarbarianReactions, EachRequirementRefusesInOrderWithTheNeutralRecord) {
  for (const ReactionCase& c : reaction_cases()) {
    SCOPED_TRACE(c.name);
    const Dictionary usable = c.call(c.passing);
    // A passing record that is refused would make the later comparisons meaningless, so the
    // assertion ends the whole test and prints the reason.
    ASSERT_TRUE(usable.get_bool("usable")) << usable.get_string("reason");
    EXPECT_TRUE(usable.get_bool("reaction"));
    EXPECT_EQ(usable.get_int("action_cost"), 0);
    for (size_t i = 0; i < c.requirements.size(); ++i) {
      SCOPED_TRACE(c.requirements[i].reason);
      Dictionary expected = c.refusal;
      expected.set("reason", c.requirements[i].reason);
      // Compares whole records, so a key too many or too few fails as surely as a wrong reason.
      EXPECT_EQ(c.call(with(c.passing, {{c.requirements[i].key, c.requirements[i].failing}})),
                expected);
      // Keeps the requirements before i satisfied and breaks the rest. For furious_vengeance with
      // i = 2, the instinct and the critical hit hold while the target, melee, reach, reaction and
      // id checks would all refuse; the answer must be attack_against_actor_required.
      Dictionary all_later = c.passing;
      for (size_t j = i; j < c.requirements.size(); ++j)
        all_later.set(c.requirements[j].key, c.requirements[j].failing);
      EXPECT_EQ(c.call(all_later).get_string("reason"), c.requirements[i].reason);
    }
  }
  // Of the three reactions, vengeful_strike alone lists "requirements" in its refusal. The call
  // without options must also give a plain refusal.
  EXPECT_FALSE(BR::furious_vengeance().has("requirements"));
  // Left out, the daily use reads as spent.
  EXPECT_EQ(BR::scars_of_steel({{"has_fury_instinct", true}}).get_string("reason"),
            "frequency_expended");
}

TEST(PF2eBarbarianReactions, VengefulStrikePaysWithTheReactionOrAsAFreeAction) {
  // The first three fields go in and the others are expected back. An empty reason means the
  // strike is usable.
  struct Case {
    bool critical, reaction_available, prefer_free;
    const char* reason;
    bool reaction, free_action;
    Array cost_options;
  };
  const Array both{"reaction", "free_action"};
  // A critical hit offers both payments. The reaction is spent by default, the free action when it
  // is preferred or when no reaction is left. On an ordinary hit the preference has no effect, so
  // the fourth case still pays with the reaction, and the fifth, with no reaction left, is
  // refused.
  for (const Case& c :
       {Case{true, true, false, "", true, false, both},
        Case{true, true, true, "", false, true, both},
        Case{true, false, false, "", false, true, both},
        Case{false, true, true, "", true, false, Array{"reaction"}},
        Case{false, false, false, "reaction_required", true, false, Array{"reaction"}}}) {
    SCOPED_TRACE(std::string(c.critical ? "critical " : "hit ") +
                 (c.reaction_available ? "reaction " : "") + (c.prefer_free ? "prefer" : ""));
    const Dictionary r = BR::vengeful_strike(
        with(VENGEFUL_READY, {{"triggering_attack_critical_success", c.critical},
                              {"reaction_available", c.reaction_available},
                              {"prefer_free_action", c.prefer_free}}));
    EXPECT_EQ(r.get_string("reason"), c.reason);
    EXPECT_EQ(r.get_bool("reaction"), c.reaction);
    EXPECT_EQ(r.get_bool("free_action"), c.free_action);
    EXPECT_EQ(r.get_array("cost_options"), c.cost_options);
    // The flag follows the critical hit alone, whichever payment was chosen.
    EXPECT_EQ(r.get_bool("critical_trigger_free_action_available"), c.critical);
  }
  // On success the strike names the triggering creature, where a refusal leaves target_id empty.
  const Dictionary usable = BR::vengeful_strike(VENGEFUL_READY);
  EXPECT_EQ(usable.get_dict("strike").get_string("target_id"), "ogre");
  // A critical hit whose attack is not marked a success is still refused.
  EXPECT_EQ(
      BR::vengeful_strike(with(VENGEFUL_READY, {{"triggering_attack_succeeded", false},
                                                {"triggering_attack_critical_success", true}}))
          .get_string("reason"),
      "successful_attack_trigger_required");
  // The id is tested before the reaction; Furious Vengeance tests the reaction first.
  EXPECT_EQ(BR::vengeful_strike(with(VENGEFUL_READY, {{"triggering_creature_id", ""},
                                                      {"reaction_available", false}}))
                .get_string("reason"),
            "triggering_creature_required");
  // Here triggering_enemy_id is absent as well, so both the reaction and the id would refuse, and
  // the reason shows which is tested first.
  EXPECT_EQ(BR::furious_vengeance({{"has_fury_instinct", true},
                                   {"triggering_attack_critical_success", true},
                                   {"triggering_attack_against_actor", true},
                                   {"triggering_attack_is_melee_strike", true},
                                   {"triggering_enemy_within_melee_reach", true},
                                   {"reaction_available", false}})
                .get_string("reason"),
            "reaction_required");
}

// The resistance is the constitution modifier plus half the level rounded down, and never less
// than 0.
TEST(PF2eBarbarianReactions, ScarsOfSteelResistance) {
  const Dictionary ready = reaction_cases()[2].passing;
  struct Case {
    int level, constitution, amount;
  };
  // Level 7 with 4 gives 3 + 4 = 7, and level 2 with -2 gives 1 - 2 = -1, raised to 0. The
  // negative levels pin the rounding: -3 halves to -2, so 3 - 2 = 1, whereas plain integer
  // division would cut to -1 and give 2.
  for (const Case& c :
       {Case{7, 4, 7}, Case{2, -2, 0}, Case{1, 0, 0}, Case{-1, 3, 2}, Case{-3, 3, 1}}) {
    SCOPED_TRACE(c.level);
    const Dictionary r = BR::scars_of_steel(
        with(ready, {{"level", c.level}, {"constitution_modifier", c.constitution}}));
    EXPECT_EQ(r.get_dict("resistance").get_int("amount"), c.amount);
    // The daily use is spent even when the resistance comes to 0.
    EXPECT_TRUE(r.get_bool("consumes_frequency"));
  }
}

// An explicit method wins. Without one, a companion gets command_an_animal, a summoned creature
// sustain_effect and other minions verbal_command.
TEST(PF2eMinions, CommandGivesActionsMethodAndTraits) {
  // The spaces and capitals are deliberate input: the kind has to be trimmed and lowered before it
  // is compared.
  const Dictionary companion{{"kind", " Animal_Companion "}};
  struct Case {
    const char* name;
    Dictionary minion;
    Dictionary command;
    const char* method;
    Array traits;
    bool nature_check;
  };
  // The traits follow the method, not the minion. The Nature check is waived for a companion under
  // its default method; giving the companion verbal_command, or giving command_an_animal to a
  // minion that is no companion, brings the check back. An unknown method is echoed without traits
  // and still counts as a command.
  const std::vector<Case> cases = {
      {"companion by default", companion, {}, "command_an_animal", Array(), false},
      {"companion spoken to",
       companion,
       {{"method", "verbal_command"}},
       "verbal_command",
       Array{"auditory", "concentrate"},
       true},
      {"summoned",
       {{"traits", Array{"Summoned", "fire"}}},
       {},
       "sustain_effect",
       Array{"concentrate"},
       true},
      {"plain minion", {}, {}, "verbal_command", Array{"auditory", "concentrate"}, true},
      {"method with capitals",
       {},
       {{"method", "  SUSTAIN_Effect "}},
       "sustain_effect",
       Array{"concentrate"},
       true},
      {"command an animal without a companion",
       {},
       {{"method", "command_an_animal"}},
       "command_an_animal",
       Array(),
       true},
      {"unknown method", {}, {{"method", "whistle"}}, "whistle", Array(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary r = PF2eMinions::command_minion(c.minion, c.command);
    EXPECT_TRUE(r.get_bool("commanded"));
    EXPECT_EQ(r.get_string("command_method"), c.method);
    EXPECT_EQ(r.get_array("command_traits"), c.traits);
    EXPECT_EQ(r.get_bool("nature_check_required"), c.nature_check);
    EXPECT_EQ(r.get_bool("replaces_regular_command_an_animal"), !c.nature_check);
    EXPECT_FALSE(r.get_bool("can_control_other_creatures"));
    // None of the cases gives a cost, so this checks the default of 1.
    EXPECT_EQ(r.get_int("controller_action_cost"), 1);
  }
  // The cost is echoed as given, even 0 or 3.
  for (int cost : {0, 3})
    EXPECT_EQ(PF2eMinions::command_minion({}, {{"controller_action_cost", cost}})
                  .get_int("controller_action_cost"),
              cost);
}

// A minion starts from 2 actions; its own bonuses and losses and those inside action_adjustments
// are summed before the floor is applied.
TEST(PF2eMinions, ActionsNeverFallBelowZero) {
  struct Case {
    Dictionary minion;
    int actions;
  };
  // In the third case 2 + 1 - 4 = -1 becomes 0, and in the fourth 2 + 2 - 1 - 1 = 2. The last
  // passes an array where a dictionary belongs, so its bonus of 5 is ignored and 2 + 1 = 3
  // remains.
  for (const Case& c :
       {Case{{}, 2}, Case{{{"bonus_actions", 1}}, 3},
        Case{{{"action_adjustments", Dictionary{{"bonus_actions", 1}, {"lost_actions", 4}}}}, 0},
        Case{{{"bonus_actions", 2},
              {"lost_actions", 1},
              {"action_adjustments", Dictionary{{"lost_actions", 1}}}},
             2},
        Case{
            {{"bonus_actions", 1}, {"action_adjustments", Array{Dictionary{{"bonus_actions", 5}}}}},
            3}}) {
    SCOPED_TRACE(Variant(c.minion).stringify());
    EXPECT_EQ(PF2eMinions::command_minion(c.minion).get_int("actions_available"), c.actions);
  }
  EXPECT_EQ(
      PF2eMinions::command_minion({{"reactions_available", 1}}).get_int("reactions_available"), 1);
}

TEST(PF2eMinions, UnattendedBehaviourAfterAMinute) {
  // The intelligence is a Variant so that nil can stand for a key that is left out.
  struct Case {
    Variant intelligence;
    int seconds;
    const char* behaviour;
  };
  // The minute is inclusive: 59 seconds gives an empty behaviour and 60 gives one. Case and outer
  // spaces are ignored, and an absent or unknown intelligence leaves the choice to the GM.
  for (const Case& c :
       {Case{"mindless", 59, ""}, Case{"mindless", 60, "does_not_act"},
        Case{" Animal", 600, "follows_instincts"}, Case{"SAPIENT", 60, "acts_how_it_pleases"},
        Case{Variant(), 60, "gm_decides"}, Case{"clever", 61, "gm_decides"}}) {
    SCOPED_TRACE(c.seconds);
    Dictionary minion{{"reactions_available", 1}};
    // Nil is not stored, so this case tests the absent key and not a key holding nil.
    if (!c.intelligence.is_nil()) minion.set("intelligence", c.intelligence);
    const Dictionary r = PF2eMinions::uncommanded_behavior(minion, c.seconds);
    EXPECT_EQ(r.get_string("unattended_behavior"), c.behaviour);
    EXPECT_FALSE(r.get_bool("commanded"));
    // An uncommanded minion has no actions but keeps the reactions in its record.
    EXPECT_EQ(r.get_int("actions_available"), 0);
    EXPECT_EQ(r.get_int("reactions_available"), 1);
    // These two actions are allowed from the start, even at 59 seconds.
    EXPECT_EQ(r.get_array("allowed_actions"), (Array{"defend_self", "escape_obvious_harm"}));
  }
}

TEST(PF2eMinions, CapacityCountsTheList) {
  struct Case {
    int count, slots;
    bool can_add;
  };
  // The slots are 4 minus the count, but not below 0: a list of 6 gives 0, not -2. At exactly 4 no
  // further minion fits.
  for (const Case& c : {Case{0, 4, true}, Case{3, 1, true}, Case{4, 0, false}, Case{6, 0, false}}) {
    Array minions;
    // Alternates empty records with texts, because the count is the length of the list and entries
    // of the wrong kind take up a slot too.
    for (int i = 0; i < c.count; ++i)
      minions.push_back(i % 2 ? Variant("junk") : Variant(Dictionary()));
    const Dictionary r = PF2eMinions::controlled_minion_capacity(minions);
    EXPECT_EQ(r.get_int("max_controlled_minions"), 4);
    EXPECT_EQ(r.get_int("controlled_minions"), c.count);
    EXPECT_EQ(r.get_int("available_slots"), c.slots);
    EXPECT_EQ(r.get_bool("can_add_minion"), c.can_add);
  }
}

TEST(PF2eMinions, SummonedCreaturesAndTheirSpells) {
  // "Fire" and " fire " become one trait, the empty text is dropped, and the given "minion" does
  // not appear twice. The two fixed traits come first, whatever order was passed in.
  const Dictionary state =
      PF2eMinions::summoned_creature_state({{"traits", Array{"Fire", "minion", "", " fire "}},
                                            {"summon_spell_rank", 3},
                                            {"just_summoned", true}});
  EXPECT_EQ(state, (Dictionary{{"traits", Array{"summoned", "minion", "fire"}},
                               {"summon_spell_rank", 3},
                               {"actions_available", 2},
                               {"reactions_available", 0},
                               {"immediate_actions_available", 2},
                               {"can_summon_creatures", false},
                               {"can_create_value", false},
                               {"banished_at_zero_hp", true}}));
  // Without just_summoned there are no immediate actions, although a creature just summoned gets
  // 2.
  EXPECT_EQ(PF2eMinions::summoned_creature_state().get_int("immediate_actions_available"), 0);

  struct Case {
    Dictionary summon, spell;
    bool can_cast;
    const char* reason;
    bool ends;
  };
  // A spell must rank below the summoning: 2 against 3 is cast, while 3 against 3, or two absent
  // ranks, is refused and ends the summon. The cost is tested before the rank, so the rank 5 spell
  // that needs a cost is refused without ending the summon.
  for (const Case& c : {Case{{}, {}, false, "spell_rank_overpowers_summoning", true},
                        Case{{{"summon_spell_rank", 3}},
                             {{"rank", 3}},
                             false,
                             "spell_rank_overpowers_summoning",
                             true},
                        Case{{{"summon_spell_rank", 3}}, {{"rank", 2}}, true, "", false},
                        Case{{{"summon_spell_rank", 3}},
                             {{"rank", 5}, {"requires_cost", true}},
                             false,
                             "spell_requires_cost",
                             false}}) {
    const Dictionary r = PF2eMinions::summoned_spell_attempt(c.summon, c.spell);
    EXPECT_EQ(r,
              (Dictionary{
                  {"can_cast", c.can_cast}, {"reason", c.reason}, {"summon_spell_ends", c.ends}}));
  }
}

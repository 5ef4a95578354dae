// Malformed options fed to the barbarian actions, the barbarian reactions and
// the minions: a value of the wrong kind under any key answers as the key's
// absence, huge numbers are clamped, and nothing throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "rules/pf2e_barbarian_actions.h"
#include "rules/pf2e_barbarian_reactions.h"
#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_minions.h"
#include "rules/pf2e_modifier.h"
#include "rules_junk_input.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using BA = PF2eBarbarianActions;
using BR = PF2eBarbarianReactions;

namespace {

// Adding even 1 to this value overflows a signed 64-bit integer, so the sums expected in
// HugeNumbersAreClamped depend on inputs being cut down before they are added.
constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
// The bound one clamped number is expected to reach. It leaves ample room in 64 bits, so doubling
// it or adding two clamped values cannot overflow.
constexpr int64_t LIMIT = 1'000'000'000;

using rules_junk::with;
using EntryPoint = rules_junk::EntryPoint;

// Keys whose value is a text (and every "..._id"): a text there is a value, not junk.
const rules_junk::ValueFor TEXT_KEYS =
    rules_junk::text_under({"maneuver", "check_degree", "skill", "athletics_proficiency_rank",
                            "actor_size", "ally_size", "throw_direction", "target_conditions",
                            "reaction_strike_target_ids", "kind", "intelligence", "method"},
                           true);

// Binds TEXT_KEYS so that all checks here agree on which keys may hold a text. When an action
// starts to read a new text key that does not end in "_id", add the key to TEXT_KEYS, or a valid
// text will be treated as junk.
void expect_junk_reads_as_absent(const EntryPoint& e) {
  rules_junk::expect_reads_as_absent(e, TEXT_KEYS);
}

// Shared by the thrash entry, the thrash_result of collateral_thrash and the clamping test, so a
// changed number here reaches all three. The roll of 9 plus the modifier 3 makes 12, short of the
// class DC of 20.
const Dictionary THRASH{
    {"target_id", "ogre"},    {"target_conditions", Array{"grabbed"}}, {"class_dc", 20},
    {"strength_modifier", 4}, {"weapon_specialization_damage", 2},     {"rage_damage", 2},
    {"die_roll", 9},          {"target_fortitude_modifier", 3}};

// Builds the table anew on each call. The order matters: ActionsReadJunkAsAbsent picks
// collateral_thrash and whirlwind_toss by the indexes 7 and 8, so a new action belongs at the end.
// Each base has to be accepted as it stands, because the test asserts "usable" before it varies
// anything.
std::vector<EntryPoint> action_entry_points() {
  return {
      {"furious_finish",
       &BA::furious_finish,
       {{"raging", true}, {"rage_rounds_remaining", 3}, {"strike_hit", true}}},
      {"furious_grab",
       &BA::furious_grab,
       {{"last_action_successful_strike", true},
        {"hand_free", true},
        {"strike_weapon_has_grapple_trait", true},
        {"actor_id", "bar"},
        {"target_id", "ogre"}}},
      {"knockback",
       &BA::knockback,
       {{"last_action_successful_strike", true}, {"actor_id", "bar"}, {"target_id", "ogre"}}},
      {"awesome_blow",
       &BA::awesome_blow,
       {{"used_knockback", true},
        {"actor_id", "bar"},
        {"target_id", "ogre"},
        {"target_fortitude_dc", 20},
        {"die_roll", 15},
        {"athletics_modifier", 8}}},
      {"furious_bully",
       &BA::furious_bully,
       {{"athletics_proficiency_rank", "master"},
        {"raging", true},
        {"skill", "athletics"},
        {"action_has_attack_trait", true},
        {"base_modifier", 7}}},
      {"brutal_bully",
       &BA::brutal_bully,
       {{"athletics_proficiency_rank", "expert"},
        {"raging", true},
        {"maneuver", "trip"},
        {"check_degree", "critical_success"},
        {"target_id", "ogre"},
        {"strength_modifier", 4}}},
      {"thrash", &BA::thrash, THRASH},
      {"collateral_thrash",
       &BA::collateral_thrash,
       {{"thrash_result", BA::thrash(THRASH)},
        {"grabbed_target_id", "ogre"},
        {"target_id", "goblin"},
        {"adjacent_to_grabbed_enemy", true},
        {"die_roll", 12},
        {"target_reflex_modifier", 1}}},
      {"whirlwind_toss",
       &BA::whirlwind_toss,
       {{"has_collateral_thrash_feat", true},
        {"target_id", "ogre"},
        {"target_conditions", Array{"grabbed"}},
        {"class_dc", 20},
        {"strength_modifier", 4},
        {"weapon_specialization_damage", 2},
        {"rage_damage", 2},
        {"target_fortitude_modifier", 3},
        {"thrash_die_roll", 9},
        {"adjacent_enemies", Array{Dictionary{{"adjacent_to_actor", true},
                                              {"target_id", "goblin"},
                                              {"target_reflex_modifier", 2},
                                              {"die_roll", 11}}}},
        {"chosen_collateral_target_id", "goblin"},
        {"throw_direction", "north"}}},
      {"friendly_toss",
       &BA::friendly_toss,
       {{"actor_id", "bar"},
        {"ally_id", "elf"},
        {"adjacent_to_ally", true},
        {"hands_free", 1},
        {"actor_size", "large"},
        {"ally_size", "small"},
        {"destination_id", "ledge"},
        {"destination_distance_feet", 20},
        {"destination_visible", true},
        {"destination_unoccupied", true},
        {"ends_within_enemy_melee_reach", true},
        {"reaction_strike_target_ids", Array{"ogre"}}}},
  };
}

}  // namespace

// Works from the outside in: first the options of each action, then one enemy entry inside
// whirlwind_toss, then the thrash result inside collateral_thrash. The nested records need their
// own wrappers, since they are reached through an outer record that must stay valid.
TEST(PF2eBarbarianBadInput, ActionsReadJunkAsAbsent) {
  for (const EntryPoint& e : action_entry_points()) {
    // A base that is refused could return before its later keys are read, and the junk comparison
    // would then prove little about them.
    ASSERT_TRUE(e.call(e.base).get_bool("usable")) << e.name;
    expect_junk_reads_as_absent(e);
  }
  // Adjacent enemy entries read their keys the same way.
  const EntryPoint toss = action_entry_points()[8];
  // duplicate() gives the entry a life of its own, so no pointer into the array is kept after this
  // statement.
  const Dictionary enemy = toss.base.get_array("adjacent_enemies")[0].dict_ptr()->duplicate();
  // The lambda puts the varied entry back as the sole element of adjacent_enemies. The chosen
  // collateral target stays "goblin" in the outer record, so the differences come from the entry
  // alone.
  expect_junk_reads_as_absent({"adjacent enemy",
                               [&](const Dictionary& entry) {
                                 return BA::whirlwind_toss(
                                     with(toss.base, "adjacent_enemies", Array{entry}));
                               },
                               enemy});
  // And the thrash result handed to Collateral Thrash.
  const EntryPoint collateral = action_entry_points()[7];
  // The base is a real result of BA::thrash(THRASH), made when the table was built, so its keys
  // follow whatever thrash returns.
  expect_junk_reads_as_absent({"thrash result",
                               [&](const Dictionary& thrash) {
                                 return BA::collateral_thrash(
                                     with(collateral.base, "thrash_result", thrash));
                               },
                               collateral.base.get_dict("thrash_result")});
}

TEST(PF2eBarbarianBadInput, ReactionsReadJunkAsAbsent) {
  // The vengeful_strike base has no reaction left and is still usable, because a critical trigger
  // lets the strike be paid for as a free action. Making that trigger non-critical would turn the
  // base into a refusal.
  const std::vector<EntryPoint> entries = {
      {"vengeful_strike",
       &BR::vengeful_strike,
       {{"has_come_and_get_me", true},
        {"under_come_and_get_me_effect", true},
        {"triggering_attack_succeeded", true},
        {"triggering_attack_against_actor", true},
        {"triggering_creature_within_reach", true},
        {"triggering_attack_critical_success", true},
        {"prefer_free_action", true},
        {"reaction_available", false},
        {"triggering_creature_id", "ogre"}}},
      {"furious_vengeance",
       &BR::furious_vengeance,
       {{"has_fury_instinct", true},
        {"triggering_attack_critical_success", true},
        {"triggering_attack_against_actor", true},
        {"triggering_attack_is_melee_strike", true},
        {"triggering_enemy_within_melee_reach", true},
        {"reaction_available", true},
        {"triggering_enemy_id", "ogre"}}},
      {"scars_of_steel",
       &BR::scars_of_steel,
       {{"has_fury_instinct", true},
        {"frequency_available", true},
        {"triggering_attack_critical_success", true},
        {"triggering_attack_against_actor", true},
        {"triggering_attack_deals_physical_damage", true},
        {"reaction_available", true},
        {"level", 7},
        {"constitution_modifier", 4}}},
  };
  for (const EntryPoint& e : entries) {
    ASSERT_TRUE(e.call(e.base).get_bool("usable")) << e.name;
    expect_junk_reads_as_absent(e);
  }
}

// Varies one record at a time and holds its partner fixed: the minion against a command, the
// summon against a spell, and the reverse of both.
TEST(PF2eMinionsBadInput, RecordsReadJunkAsAbsent) {
  // These numbers give 2 + 2 - 1 + 1 - 1 = 3 actions. Dropping any one of the four adjustments
  // moves the total to 1, 2 or 4, so the floor at zero never hides a number that was misread.
  const Dictionary minion{
      {"kind", "animal_companion"},
      {"traits", Array{"summoned", "fire"}},
      {"reactions_available", 1},
      {"bonus_actions", 2},
      {"lost_actions", 1},
      {"action_adjustments", Dictionary{{"bonus_actions", 1}, {"lost_actions", 1}}},
      {"intelligence", "animal"}};
  // A cost of 2 differs from the default of 1, which keeps a value that was read apart from one
  // that fell back.
  const Dictionary command{{"method", "verbal_command"}, {"controller_action_cost", 2}};
  const Dictionary summon{
      {"traits", Array{"fire"}}, {"summon_spell_rank", 3}, {"just_summoned", true}};
  // Rank 2 is below the summon's rank 3, which allows the cast. An equal rank would already be
  // refused.
  const Dictionary spell{{"requires_cost", false}, {"rank", 2}};
  expect_junk_reads_as_absent(
      {"minion", [&](const Dictionary& m) { return PF2eMinions::command_minion(m, command); },
       minion});
  // Varies the keys inside action_adjustments while the minion's own bonus_actions and
  // lost_actions stay in force.
  expect_junk_reads_as_absent({"adjustments",
                               [&](const Dictionary& a) {
                                 return PF2eMinions::command_minion(
                                     with(minion, "action_adjustments", a), command);
                               },
                               minion.get_dict("action_adjustments")});
  // At 60 seconds the intelligence key starts to decide the behaviour. With 59 the behaviour would
  // be empty whatever that key held.
  expect_junk_reads_as_absent(
      {"unattended", [&](const Dictionary& m) { return PF2eMinions::uncommanded_behavior(m, 60); },
       minion});
  expect_junk_reads_as_absent(
      {"command", [&](const Dictionary& c) { return PF2eMinions::command_minion(minion, c); },
       command});
  expect_junk_reads_as_absent({"summon", &PF2eMinions::summoned_creature_state, summon});
  // The summon record is read by two functions, so it is checked through the spell attempt as well
  // as through the creature state.
  expect_junk_reads_as_absent(
      {"summon of a spell",
       [&](const Dictionary& s) { return PF2eMinions::summoned_spell_attempt(s, spell); }, summon});
  expect_junk_reads_as_absent(
      {"spell", [&](const Dictionary& s) { return PF2eMinions::summoned_spell_attempt(summon, s); },
       spell});
  // Junk trait entries are dropped, not turned into traits.
  EXPECT_EQ(PF2eMinions::summoned_creature_state(
                {{"traits", Array{Variant(), Array{"fire"}, Dictionary(), " Cold "}}})
                .get_array("traits"),
            (Array{"summoned", "minion", "cold"}));
}

TEST(PF2eBarbarianBadInput, HugeNumbersAreClamped) {
  // The result is 10 and not LIMIT: this bonus has a much lower cap of its own, however many
  // rounds remain.
  EXPECT_EQ(
      BA::furious_finish({{"raging", true}, {"rage_rounds_remaining", MAX}, {"strike_hit", true}})
          .get_dict("strike")
          .get_dict("damage_bonus")
          .get_int("amount"),
      10);
  // All three damage parts are at MAX. The roll of 1 plus the modifier 3 makes 4, which misses the
  // DC of 20 by 16, a critical failure that doubles the damage.
  const Dictionary thrash = BA::thrash(
      with(with(with(with(THRASH, "strength_modifier", MAX), "weapon_specialization_damage", MAX),
                "rage_damage", MAX),
           "die_roll", 1));
  // The listed damage is clamped once, so the packet and the save agree.
  EXPECT_EQ(thrash.get_int("damage"), LIMIT);
  EXPECT_EQ(thrash.get_dict("resolved_save").get_int("listed_damage"), LIMIT);
  // Doubling comes after the clamp, so a packet may exceed LIMIT and reach 2,000,000,000.
  EXPECT_EQ(thrash.get_array("adjusted_damage_packets")[0].dict_ptr()->get_int("amount"),
            2 * LIMIT);
  // Unlike the doubled packet, the modified total itself is expected to stop at LIMIT.
  EXPECT_EQ(BA::furious_bully({{"athletics_proficiency_rank", "master"},
                               {"raging", true},
                               {"skill", "athletics"},
                               {"action_has_attack_trait", true},
                               {"base_modifier", MAX}})
                .get_int("modified_check_modifier"),
            LIMIT);
  // The huge negative distance must not displace the refusal for the absent actor_id.
  EXPECT_EQ(BA::friendly_toss({{"destination_distance_feet", -MAX}}).get_string("reason"),
            "actor_required");
  // The constitution modifier counts in full and the level by half, both after clamping:
  // 1,000,000,000 + 500,000,000. No reaction_available is given, which reads as available.
  EXPECT_EQ(BR::scars_of_steel({{"has_fury_instinct", true},
                                {"frequency_available", true},
                                {"triggering_attack_critical_success", true},
                                {"triggering_attack_against_actor", true},
                                {"triggering_attack_deals_physical_damage", true},
                                {"level", MAX},
                                {"constitution_modifier", MAX}})
                .get_dict("resistance")
                .get_int("amount"),
            LIMIT + LIMIT / 2);
  // The base of 2 plus two clamped bonuses would pass LIMIT, so the total has to be held as well
  // as its parts.
  EXPECT_EQ(
      PF2eMinions::command_minion(
          {{"bonus_actions", MAX}, {"action_adjustments", Dictionary{{"bonus_actions", MAX}}}})
          .get_int("actions_available"),
      LIMIT);
  // The loss far exceeds the base of 2 actions, and the result stops at zero instead of going
  // negative.
  EXPECT_EQ(PF2eMinions::command_minion({{"lost_actions", MAX}}).get_int("actions_available"), 0);
  // The elapsed time must stay large. Cut to 32 bits, MAX would become -1 and fall under the
  // 60-second mark.
  EXPECT_EQ(PF2eMinions::uncommanded_behavior({{"intelligence", "mindless"}}, MAX)
                .get_string("unattended_behavior"),
            "does_not_act");
}

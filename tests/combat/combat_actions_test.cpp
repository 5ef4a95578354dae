/*
 * Drives a CombatEncounterState through previews, turns, strikes, skill actions, movement and
 * refusals, with the dice handed in through the options so that outcomes are fixed. Most tests
 * build a fresh demo battle, move units into reach, act, and then compare the returned record with
 * the state left behind in hit points, conditions, tiles and remaining actions. Turn state matters
 * to the order of calls: start_turn sets the budget and clears the attack count, an accepted
 * action opens a turn if none is open, and end_turn lets conditions run down once. A refused
 * action must leave the state as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "combat/combat_demo_roster.h"
#include "combat/combat_dice_roll_data.h"
#include "combat/combat_encounter_state.h"
#include "rules/pf2e_creature_builder.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;
using State = CombatEncounterState;

namespace {

// The default battle with Noodle moved next to Blob A at (14,2).
std::shared_ptr<State> battle_with_noodle_beside_blob_a() {
  // Each call builds a new battle, so a test can call this again to get full hit points, no
  // conditions and an attack count starting over.
  auto s = CombatDemoRoster::build_default_encounter();
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so cannot
  // be used in a function that returns one.
  EXPECT_TRUE(s->set_combatant_tile("hero_noodle", {13, 2}));
  return s;
}

// The id must name a combatant that has a profile: the lookup gives null for an unknown id, and
// the result is dereferenced unchecked. The same holds for condition() below.
int64_t hp(const State& s, const char* id) {
  return s.get_combatant_profile(id)->current_hp;
}

// Gives 0 for a condition the combatant does not have, which the tests below use to check that one
// is absent or has run out.
int64_t condition(const State& s, const char* id, const char* name) {
  return s.get_combatant_profile(id)->conditions.get_value(name);
}

}  // namespace

// Each of the 20 faces is worth 5%. Noodle's Strike at +6 against AC 15 succeeds from 9 (9 + 6 =
// 15), which is 12 faces or 60%, and is critical from 19 (25, ten over), 2 faces or 10%. The
// blobs' +5 against 16 would need a 21 for a critical, but a natural 20 raises a success by one
// degree, so one face remains: 20, 5%.
TEST(CombatActions, PreviewChances) {
  auto s = battle_with_noodle_beside_blob_a();
  // Puts Blob D diagonally next to Noodle at (13,2), so that its Strike preview is in reach like
  // Blob A's.
  ASSERT_TRUE(s->set_combatant_tile("blob_d", {12, 3}));  // beside Noodle too
  struct Case {
    const char* actor;
    const char* action;
    const char* target;
    // All rolls here are faces of the d20. The success figures include the critical ones, so
    // success_chance is the chance of a success or better.
    int64_t modifier, dc, min_success, success_chance, min_critical, critical_chance;
    const char* dc_label;
    const char* success_label;
  };
  const Case cases[] = {
      {"hero_noodle", "strike", "blob_a", 6, 15, 9, 60, 19, 10, "AC", "Hit"},
      {"hero_noodle", "demoralize", "blob_a", 4, 10, 6, 75, 16, 25, "Will DC", "Success"},
      {"hero_noodle", "trip", "blob_a", 6, 14, 8, 65, 18, 15, "Reflex DC", "Success"},
      {"blob_a", "strike", "hero_noodle", 5, 16, 11, 50, 20, 5, "AC", "Hit"},
      {"blob_d", "strike", "hero_noodle", 5, 16, 11, 50, 20, 5, "AC", "Hit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.actor) + " " + c.action);
    const Dictionary p = s->get_action_preview(c.actor, c.action, c.target);
    // ASSERT stops at an unavailable preview and prints its reason, instead of letting every
    // number below fail without saying why.
    ASSERT_TRUE(p.get_bool("preview_available")) << p.get_string("reason");
    EXPECT_EQ(p.get_int("modifier"), c.modifier);
    EXPECT_EQ(p.get_int("target_dc"), c.dc);
    EXPECT_EQ(p.get_int("minimum_success_roll"), c.min_success);
    EXPECT_EQ(p.get_int("success_chance"), c.success_chance);
    EXPECT_EQ(p.get_int("success_count"), c.success_chance / 5);
    EXPECT_EQ(p.get_int("minimum_critical_roll"), c.min_critical);
    EXPECT_EQ(p.get_int("critical_chance"), c.critical_chance);
    EXPECT_EQ(p.get_string("dc_label"), c.dc_label);
    EXPECT_EQ(p.get_string("success_label"), c.success_label);
    EXPECT_EQ(p.get_string("critical_label"), "Crit");
    EXPECT_EQ(p.get_int("attack_number"), 1);
    EXPECT_TRUE(p.get_bool("in_range"));
  }
  const Dictionary p = s->get_action_preview("hero_noodle", "strike", "blob_a");
  EXPECT_EQ(p.get_string("actor_name"), "Noodle");
  EXPECT_EQ(p.get_string("target_name"), "Blob A");
  EXPECT_EQ(p.get_string("title"), "Strike");
  EXPECT_EQ(p.get_int("distance_feet"), 5);
  EXPECT_EQ(p.get_int("reach_feet"), 5);
  EXPECT_EQ(p.get_string("attack_type"), "melee");
  EXPECT_TRUE(p.get_bool("attack_trait"));
}

// The ends of the d20. At +30 against 10 even a 1 totals 31, a critical that the natural 1 lowers
// to a success: 20 faces succeed, and criticals start at 2. At -10 against 30 a 20 totals 10, a
// critical failure that the natural 20 raises only to a failure, so nothing succeeds.
TEST(CombatActions, ChancesAtTheExtremes) {
  struct Case {
    int64_t modifier, dc, success, critical, min_success, min_critical;
  };
  for (const Case c :
       {Case{6, 15, 12, 2, 9, 19}, Case{30, 10, 20, 19, 1, 2}, Case{-10, 30, 0, 0, 0, 0}}) {
    const State::D20Chances r = State::d20_success_chances(c.modifier, c.dc);
    EXPECT_EQ(r.success_count, c.success) << c.modifier;
    EXPECT_EQ(r.critical_count, c.critical) << c.modifier;
    EXPECT_EQ(r.minimum_success_roll, c.min_success) << c.modifier;
    // A minimum roll of 0 means that no face reaches that degree; it is not a roll.
    EXPECT_EQ(r.minimum_critical_roll, c.min_critical) << c.modifier;
  }
}

// At the starting tiles nobody can Strike or Trip. Demoralize reaches 30 feet, limit included:
// Scout stands exactly 30 feet from Blob D and is still in range.
TEST(CombatActions, RangesAtTheStart) {
  const auto s = CombatDemoRoster::build_default_encounter();
  for (const char* hero : {"hero_noodle", "hero_scout", "hero_brass", "hero_patch"}) {
    for (const char* blob : {"blob_a", "blob_b", "blob_c", "blob_d"}) {
      SCOPED_TRACE(std::string(hero) + " " + blob);
      EXPECT_EQ(s->get_action_preview(hero, "strike", blob).get_string("reason"), "out_of_range");
      EXPECT_EQ(s->get_action_preview(hero, "trip", blob).get_string("reason"), "out_of_range");
      const bool reaches = (std::string(hero) == "hero_scout" && std::string(blob) == "blob_d") ||
                           (std::string(hero) == "hero_patch" &&
                            (std::string(blob) == "blob_d" || std::string(blob) == "blob_b"));
      EXPECT_EQ(s->get_action_preview(hero, "demoralize", blob).get_bool("preview_available"),
                reaches);
    }
  }
  EXPECT_EQ(s->get_action_preview("hero_scout", "demoralize", "blob_d").get_int("distance_feet"),
            30);
  EXPECT_EQ(s->get_action_preview("hero_patch", "demoralize", "blob_d").get_int("distance_feet"),
            25);
}

// Slowed and stunned take their value off the three actions, never below 0: stunned 5 leaves 0,
// not -2. Quickened still reads 3, since its extra action is not part of the remaining count.
TEST(CombatActions, TurnBudgetsFromConditions) {
  struct Case {
    const char* condition;
    int64_t value;
    int64_t remaining;
  };
  for (const Case c : {Case{"", 0, 3}, Case{"slowed", 1, 2}, Case{"stunned", 2, 1},
                       Case{"stunned", 5, 0}, Case{"quickened", 1, 3}}) {
    SCOPED_TRACE(c.condition);
    auto s = CombatDemoRoster::build_default_encounter();
    // The empty name stands for the case without a condition and must not reach add_condition.
    if (*c.condition) s->get_combatant_profile("blob_a")->add_condition(c.condition, c.value);
    // Before start_turn the budget reads 0, not 3.
    EXPECT_EQ(s->get_remaining_actions("blob_a"), 0);
    s->start_turn("blob_a");
    EXPECT_EQ(s->get_remaining_actions("blob_a"), c.remaining);
    // Safe to start twice: the same budget, no condition changed.
    s->start_turn("blob_a");
    EXPECT_EQ(s->get_remaining_actions("blob_a"), c.remaining);
    if (*c.condition) {
      EXPECT_EQ(condition(*s, "blob_a", c.condition), c.value);
    }
  }
  // The quickened action still pays once the three are gone.
  auto s = CombatDemoRoster::build_default_encounter();
  s->get_combatant_profile("blob_a")->add_condition("quickened");
  s->start_turn("blob_a");
  // Four Steps go through on a count of 3. The destination alternates between (14,3) and (14,2)
  // because a move to the unit's own tile is refused.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(
        s->perform_action("blob_a", "step", "", {{"destination_tile", Vector2i{14, i % 2 ? 2 : 3}}})
            .get_bool("spent"))
        << i;
  EXPECT_EQ(s->get_remaining_actions("blob_a"), 0);
  // The blob ended on (14,2), so this tile is a valid Step away, and only the empty budget can
  // refuse it.
  EXPECT_EQ(s->perform_action("blob_a", "step", "", {{"destination_tile", Vector2i{14, 3}}})
                .get_string("error"),
            "not_enough_actions");
}

// end_turn lets conditions run down; start_turn alone never does.
TEST(CombatActions, EndOfTurn) {
  auto s = CombatDemoRoster::build_default_encounter();
  // A handle on the live profile, not a snapshot: the checks through it further down see what
  // end_turn changed.
  auto blob = s->get_combatant_profile("blob_a");
  blob->add_condition("stunned", 2);
  blob->add_condition("frightened", 2);
  EXPECT_FALSE(s->end_turn("blob_a"));  // no turn open yet
  EXPECT_EQ(condition(*s, "blob_a", "frightened"), 2);
  s->start_turn("blob_a");
  // Stunned 2 costs two of the three actions now, but the condition itself is reduced only by
  // end_turn.
  EXPECT_EQ(s->get_remaining_actions("blob_a"), 1);
  EXPECT_TRUE(s->end_turn("blob_a"));
  // Stunned drops by the actions it took, here both, while frightened drops by 1 per ended turn.
  EXPECT_EQ(condition(*s, "blob_a", "stunned"), 0);
  EXPECT_EQ(condition(*s, "blob_a", "frightened"), 1);
  EXPECT_FALSE(s->end_turn("blob_a"));  // a second call changes nothing
  EXPECT_EQ(condition(*s, "blob_a", "frightened"), 1);
  s->start_turn("blob_a");
  // With the stun paid off in the last turn, the full budget is back.
  EXPECT_EQ(s->get_remaining_actions("blob_a"), 3);
  EXPECT_TRUE(s->end_turn("blob_a"));
  EXPECT_FALSE(blob->conditions.has_condition("frightened"));

  // Stunned beyond one turn's actions carries the rest over.
  blob->add_condition("stunned", 5);
  s->start_turn("blob_a");
  EXPECT_EQ(s->get_remaining_actions("blob_a"), 0);
  s->end_turn("blob_a");
  // 5 - 3 = 2: a turn has three actions to lose, so the stun falls by 3 and the other 2 wait for
  // the next turn.
  EXPECT_EQ(condition(*s, "blob_a", "stunned"), 2);
  // An action before any start opens the turn, so end_turn ends it.
  EXPECT_TRUE(s->perform_action("hero_noodle", "step", "", {{"destination_tile", Vector2i{1, 3}}})
                  .get_bool("spent"));
  EXPECT_TRUE(s->end_turn("hero_noodle"));
  EXPECT_FALSE(s->end_turn("nobody"));
}

// One battle runs through the whole test, so the order of the actions matters: each Strike or Trip
// raises the attack count for the next, and each hit lowers the hit points that later lines
// compare.
TEST(CombatActions, StrikesDamageAndCount) {
  auto s = battle_with_noodle_beside_blob_a();
  s->start_turn("hero_noodle");
  // 12 + 6 = 18 against AC 15: a hit of 4 + 3.
  Dictionary r = s->perform_action("hero_noodle", "strike", "blob_a",
                                   {{"attack_roll", 12}, {"damage_roll", 4}});
  EXPECT_TRUE(r.get_bool("spent"));
  EXPECT_TRUE(r.get_bool("hit"));
  EXPECT_FALSE(r.get_bool("critical"));
  EXPECT_EQ(r.get_int("total_damage"), 7);
  EXPECT_EQ(r.get_int("modifier"), 6);
  EXPECT_EQ(r.get_int("target_ac"), 15);
  EXPECT_EQ(r.get_int("attack_number"), 1);
  EXPECT_EQ(r.get_string("attack_name"), "longsword");
  EXPECT_EQ(r.get_string("damage_dice_formula"), "1d8");
  EXPECT_EQ(r.get_int("damage_die_count"), 1);
  EXPECT_EQ(r.get_int("damage_die_size"), 8);
  EXPECT_EQ(r.get_string("damage_die_type"), "slashing");
  EXPECT_EQ(r.get_dict("check").get_int("dc"), 15);
  EXPECT_EQ(r.get_dict("damage_result").get_int("total"), 7);
  // Blob A started with 12 hit points: 12 - 7 = 5.
  EXPECT_EQ(hp(*s, "blob_a"), 5);
  // The second Strike takes -5 and misses: paid, counted, no damage.
  r = s->perform_action("hero_noodle", "strike", "blob_a", {{"attack_roll", 12}});
  EXPECT_TRUE(r.get_bool("spent"));
  // 6 - 5 = 1, so the same roll of 12 now totals 13 against AC 15. For a Strike, the modifier in
  // the record already includes the penalty.
  EXPECT_EQ(r.get_int("modifier"), 1);
  EXPECT_FALSE(r.get_bool("hit"));
  EXPECT_EQ(r.get_int("total_damage"), 0);
  EXPECT_TRUE(r.get_dict("damage_result").is_empty());
  // With no damage rolled, the record holds -1, which cannot be mistaken for a real roll.
  EXPECT_EQ(r.get_int("damage_roll"), -1);
  EXPECT_EQ(hp(*s, "blob_a"), 5);
  // A Trip after two attacks takes the agile -8; the record shows the skill alone.
  r = s->perform_action("hero_noodle", "trip", "blob_a", {{"skill_roll", 15}});
  EXPECT_EQ(r.get_int("modifier"), 6);
  EXPECT_EQ(r.get_int("attack_number"), 3);
  // 6 - 8 = -2 is what was really rolled with, so 15 gives 13, one short of the Reflex DC 14. A
  // reader who needs the total must take this modifier, not the outer one.
  EXPECT_EQ(r.get_dict("resolution").get_int("modifier"), -2);
  EXPECT_EQ(r.get_int("degree"), 1);  // 13 against 14
  EXPECT_EQ(s->get_remaining_actions("hero_noodle"), 0);
  // A fourth action is refused and changes nothing.
  r = s->perform_action("hero_noodle", "strike", "blob_a", {{"attack_roll", 20}});
  // This refusal carries only the action, the unpaid flag and the error; no actor or target is
  // named.
  EXPECT_EQ(
      r, (Dictionary{{"action_id", "strike"}, {"spent", false}, {"error", "not_enough_actions"}}));
  EXPECT_EQ(hp(*s, "blob_a"), 5);

  // A blob's second Strike takes -4; without a damage roll a critical deals 12.
  s->start_turn("blob_a");
  r = s->perform_action("blob_a", "strike", "hero_noodle", {{"attack_roll", 20}});
  // 20 + 5 = 25 is one short of the 26 a critical needs against AC 16; the natural 20 raises the
  // hit by one degree.
  EXPECT_TRUE(r.get_bool("critical"));
  EXPECT_EQ(r.get_int("total_damage"), 12);
  // Noodle started with 18 hit points: 18 - 12 = 6.
  EXPECT_EQ(hp(*s, "hero_noodle"), 6);
  r = s->perform_action("blob_a", "strike", "hero_noodle", {{"attack_roll", 10}});
  EXPECT_EQ(r.get_int("modifier"), 1);
  // start_turn resets the count.
  s->start_turn("blob_a");
  EXPECT_EQ(s->get_action_preview("blob_a", "strike", "hero_noodle").get_int("attack_number"), 1);
}

TEST(CombatActions, DemoralizeAndTripConditions) {
  // No start_turn here: the first accepted action opens Noodle's turn with a full budget.
  auto s = battle_with_noodle_beside_blob_a();
  // 10 + 4 = 14 against Will DC 10: success, frightened 1.
  Dictionary r = s->perform_action("hero_noodle", "demoralize", "blob_a", {{"skill_roll", 10}});
  EXPECT_TRUE(r.get_bool("spent"));
  EXPECT_EQ(r.get_int("degree"), 2);
  EXPECT_EQ(r.get_dict("effects"), (Dictionary{{"frightened", 1}}));
  EXPECT_EQ(r.get_int("target_dc"), 10);
  EXPECT_EQ(r.get_dict("resolution").get_int("temporary_immunity_minutes"), 10);
  EXPECT_EQ(condition(*s, "blob_a", "frightened"), 1);
  // Frightened 1 lowers the blob's AC and its Will DC.
  EXPECT_EQ(s->get_combatant_snapshot("blob_a").get_int("armor_class"), 14);
  // A critical (die_roll read when skill_roll is absent) raises it to 2; a
  // later success keeps 2.
  r = s->perform_action("hero_noodle", "demoralize", "blob_a", {{"die_roll", 18}});
  EXPECT_EQ(r.get_int("skill_roll"), 18);
  EXPECT_EQ(condition(*s, "blob_a", "frightened"), 2);
  // Two of the three actions are spent and two more Demoralizes follow, so a new turn is needed to
  // pay for them.
  s->start_turn("hero_noodle");
  s->perform_action("hero_noodle", "demoralize", "blob_a", {{"skill_roll", 10}});
  // The higher value stays: a success alone gives frightened 1, which neither replaces the 2 nor
  // adds to it.
  EXPECT_EQ(condition(*s, "blob_a", "frightened"), 2);
  // Out of range by the caller's word: paid, not rolled, degree failure.
  r = s->perform_action("hero_noodle", "demoralize", "blob_a", {{"target_in_range", false}});
  EXPECT_TRUE(r.get_bool("spent"));
  EXPECT_EQ(r.get_int("degree"), 1);
  EXPECT_TRUE(r.get_dict("effects").is_empty());
  // The default of true makes a record without the key fail, so the result must say plainly that
  // nothing was rolled.
  EXPECT_FALSE(r.get_dict("resolution").get_bool("rolled", true));

  // Trip: critical success with a damage roll deals exactly that roll.
  s = battle_with_noodle_beside_blob_a();
  // 19 + 6 = 25 against the Reflex DC 14 is a critical, which starts at 24. Its damage is the bare
  // roll of 4, taking the blob from 12 to 8.
  r = s->perform_action("hero_noodle", "trip", "blob_a", {{"skill_roll", 19}, {"damage_roll", 4}});
  EXPECT_EQ(r.get_int("degree"), 3);
  EXPECT_TRUE(r.get_dict("effects").get_bool("target_prone"));
  EXPECT_EQ(hp(*s, "blob_a"), 8);
  EXPECT_EQ(condition(*s, "blob_a", "prone"), 1);
  // It carries its damage as a Strike does, so its dice show "4 Damage".
  EXPECT_EQ(r.get_int("damage_roll"), 4);
  EXPECT_EQ(r.get_int("total_damage"), 4);
  EXPECT_EQ(r.get_int("damage_die_size"), 6);
  const Dictionary dice = CombatDiceRollData::build(r);
  EXPECT_EQ(dice.get_string("damage_text"), "4 Damage");
  // Two dice are shown, the d20 first and the damage die second. The size is asserted because the
  // next line reads index 1.
  ASSERT_EQ(dice.get_array("dice").size(), 2);
  EXPECT_EQ(dice.get_array("dice")[1].as_dict().get_int("value"), 4);
  r = s->perform_action("hero_noodle", "trip", "blob_a", {{"skill_roll", 20}, {"damage_roll", -3}});
  // A negative damage roll must not heal: the blob stays at the 8 left by the first Trip.
  EXPECT_EQ(hp(*s, "blob_a"), 8);
  // A critical failure knocks the actor down.
  s = battle_with_noodle_beside_blob_a();
  // 1 + 6 = 7 would be a plain failure against 14, as a critical one needs 4 or less. The natural
  // 1 lowers it by one degree.
  r = s->perform_action("hero_noodle", "trip", "blob_a", {{"skill_roll", 1}});
  EXPECT_EQ(r.get_int("degree"), 0);
  EXPECT_EQ(condition(*s, "hero_noodle", "prone"), 1);
  EXPECT_EQ(condition(*s, "blob_a", "prone"), 0);
  // A critical Trip without a damage roll deals nothing.
  s = battle_with_noodle_beside_blob_a();
  s->perform_action("hero_noodle", "trip", "blob_a", {{"skill_roll", 19}});
  EXPECT_EQ(hp(*s, "blob_a"), 12);
}

// The destination may be an array, a record with x and y, or a Vector2i; the result reports it as
// a Vector2i either way.
TEST(CombatActions, Movement) {
  auto s = CombatDemoRoster::build_default_encounter();
  Dictionary r =
      s->perform_action("hero_noodle", "stride", "", {{"destination_tile", Array{4, 5}}});
  // Three diagonals from (1,2) to (4,5) cost 5 + 10 + 5 = 20 feet, since every second diagonal
  // counts double. That fits in the 25 feet of a Stride.
  EXPECT_EQ(r, (Dictionary{{"action_id", "stride"},
                           {"spent", true},
                           {"actor_id", "hero_noodle"},
                           {"from_tile", Vector2i{1, 2}},
                           {"to_tile", Vector2i{4, 5}},
                           {"distance_feet", 20},
                           {"max_distance_feet", 25},
                           {"traits", Array{"move"}},
                           {"triggers_movement_reactions", true}}));
  EXPECT_EQ(s->get_combatant_tile("hero_noodle"), (Vector2i{4, 5}));
  r = s->perform_action("hero_noodle", "step", "",
                        {{"destination_tile", Dictionary{{"x", 5}, {"y", 5}}}});
  EXPECT_TRUE(r.get_bool("spent"));
  // A Step is the move that provokes nothing. The default of true means that leaving out the key
  // would fail as well.
  EXPECT_FALSE(r.get_bool("triggers_movement_reactions", true));
  EXPECT_EQ(r.get_int("max_distance_feet"), 5);
  EXPECT_EQ(s->get_remaining_actions("hero_noodle"), 1);
}

// Every refusal of perform_action: nothing is paid and nothing changes.
TEST(CombatActions, RefusalTable) {
  auto s = CombatDemoRoster::build_default_encounter();
  // 99 is far more than a blob's hit points, which makes Blob C defeated while its record and tile
  // stay in the battle.
  s->get_combatant_profile("blob_c")->apply_damage_total(99);
  ASSERT_TRUE(s->set_combatant_tile("hero_patch", {12, 1}));  // beside the defeated Blob C
  ASSERT_TRUE(s->set_combatant_tile("hero_scout", {10, 3}));  // beside Blob D and Blob B
  struct Case {
    const char* name;
    const char* actor;
    const char* action;
    const char* target;
    Dictionary options;
    const char* error;
  };
  // Several cases fix the order of the checks. Blob C is both defeated and far from Noodle, and
  // the answer is target_defeated, so defeat is tested before range. The Stride to (7,2) is six
  // tiles or 30 feet, over Noodle's 25; (2,1) is near enough but taken by a living unit.
  const Case cases[] = {
      {"unknown action", "hero_noodle", "fly", "", {}, "unsupported_action"},
      {"unknown actor",
       "nobody",
       "stride",
       "",
       {{"destination_tile", Vector2i{2, 2}}},
       "missing_combatant"},
      {"unknown target", "hero_noodle", "strike", "nobody", {}, "missing_combatant"},
      {"defeated actor moves",
       "blob_c",
       "stride",
       "",
       {{"destination_tile", Vector2i{13, 2}}},
       "actor_defeated"},
      {"defeated actor strikes", "blob_c", "strike", "hero_patch", {}, "actor_defeated"},
      {"defeated target struck", "hero_patch", "strike", "blob_c", {}, "target_defeated"},
      {"defeated target demoralized", "hero_patch", "demoralize", "blob_c", {}, "target_defeated"},
      {"defeated target tripped", "hero_patch", "trip", "blob_c", {}, "target_defeated"},
      {"defeated far away", "hero_noodle", "strike", "blob_c", {}, "target_defeated"},
      {"no destination", "hero_noodle", "stride", "", {}, "invalid_destination"},
      {"off the grid",
       "hero_noodle",
       "stride",
       "",
       {{"destination_tile", Vector2i{1, 6}}},
       "invalid_destination"},
      {"own tile",
       "hero_noodle",
       "stride",
       "",
       {{"destination_tile", Vector2i{1, 2}}},
       "same_tile"},
      {"too far",
       "hero_noodle",
       "stride",
       "",
       {{"destination_tile", Vector2i{7, 2}}},
       "destination_unreachable"},
      {"living unit's tile",
       "hero_noodle",
       "stride",
       "",
       {{"destination_tile", Vector2i{2, 1}}},
       "destination_unreachable"},
      {"step too far",
       "hero_noodle",
       "step",
       "",
       {{"destination_tile", Vector2i{3, 2}}},
       "destination_unreachable"},
      {"strike out of reach", "hero_noodle", "strike", "blob_a", {}, "out_of_range"},
      {"trip out of reach", "hero_noodle", "trip", "blob_a", {}, "out_of_range"},
      {"demoralize out of range", "hero_noodle", "demoralize", "blob_a", {}, "out_of_range"},
  };
  // The cases share one battle, which works only because a refusal changes nothing; a case that
  // was let through would disturb those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary before_actor = s->get_combatant_snapshot(c.actor);
    // Moves have an empty target id and one case names nobody. Their snapshots are simply empty
    // before and after, so the comparison needs no special case.
    const Dictionary before_target = s->get_combatant_snapshot(c.target);
    const Dictionary r = s->perform_action(c.actor, c.action, c.target, c.options);
    EXPECT_FALSE(r.get_bool("spent", true));
    EXPECT_EQ(r.get_string("error"), c.error);
    EXPECT_EQ(r.get_string("action_id"), c.action);
    EXPECT_EQ(s->get_combatant_snapshot(c.actor), before_actor);
    EXPECT_EQ(s->get_combatant_snapshot(c.target), before_target);
  }
  // None of them was paid.
  for (const char* id : {"hero_noodle", "hero_patch", "blob_c"})
    EXPECT_EQ(s->get_remaining_actions(id), 0) << id;

  // A Step at a speed below 10 feet gives the rule's reason.
  Dictionary slow = CombatDemoRoster::enemy_record("slow", "Slow", 0.5, 50.0, {3, 3});
  // The destination is one tile, 5 feet, which this speed would cover. Only the rule that a Step
  // needs a speed of at least 10 can refuse it.
  slow.set("speed_feet", 5);
  State small(Array{slow});
  // Unlike the refusal for lack of actions, this one also names the actor.
  EXPECT_EQ(small.perform_action("slow", "step", "", {{"destination_tile", Vector2i{3, 4}}}),
            (Dictionary{{"action_id", "step"},
                        {"spent", false},
                        {"error", "speed_too_low"},
                        {"actor_id", "slow"}}));
  // Out of actions.
  s->start_turn("hero_scout");
  // Just the three payments matter here; the low roll keeps the Strikes' outcome fixed.
  for (int i = 0; i < 3; ++i)
    s->perform_action("hero_scout", "strike", "blob_d", {{"attack_roll", 2}});
  // Blob B is beside Scout, so range cannot be the cause: the empty budget refuses the Trip, and
  // the Step after it.
  EXPECT_EQ(s->perform_action("hero_scout", "trip", "blob_b", {}).get_string("error"),
            "not_enough_actions");
  EXPECT_EQ(s->perform_action("hero_scout", "step", "", {{"destination_tile", Vector2i{9, 3}}})
                .get_string("error"),
            "not_enough_actions");
}

// Every reason of an unavailable preview, in the order they are tested.
TEST(CombatActions, PreviewReasonTable) {
  auto s = battle_with_noodle_beside_blob_a();
  s->get_combatant_profile("blob_c")->apply_damage_total(99);
  Dictionary custom = CombatDemoRoster::friendly_record(
      "custom", "Custom", Dictionary{{"strength", 1}}, Array{}, 0.5, 50.0, {13, 3});
  // Without a primary attack the standard Strike has no attack to look up, which gives
  // missing_attack_name below.
  custom.set("primary_attack", "");
  custom.set("action_ids", Array{"strike", "shout", "stare", "guess", "count", "ask", "poke"});
  // The first four definitions each have one gap or unknown word: a skill source without a skill,
  // an unknown modifier source, a save DC without a save, an unknown DC source. The parts checked
  // before the gap are complete, so each reaches its own reason. The last two are whole and must
  // work.
  custom.set(
      "action_previews",
      Dictionary{{"shout", Dictionary{{"modifier_source", "skill"}}},
                 {"stare", Dictionary{{"modifier_source", "luck"}}},
                 {"guess", Dictionary{{"modifier_source", "static"}, {"dc_source", "save_dc"}}},
                 {"count", Dictionary{{"modifier_source", "static"}, {"dc_source", "dice"}}},
                 {"ask", Dictionary{{"modifier_source", "static"},
                                    {"modifier", 4},
                                    {"dc_source", "static"},
                                    {"dc", 14}}},
                 {"poke", Dictionary{{"modifier_source", "strike"},
                                     {"attack_name", "Longsword"},
                                     {"dc_source", "armor_class"},
                                     {"reach_feet", 5}}}});
  Array records{custom};
  for (const char* id : {"blob_a", "blob_c"})
    records.push_back(CombatDemoRoster::enemy_record(id, id, 0.5, 50.0, {14, 3}));
  State own(records);
  // Both blobs were built on (14,3). Blob C is defeated and then set on (12,3), so each blob is 5
  // feet from Custom at (13,3) and range does not get in the way.
  own.get_combatant_profile("blob_c")->apply_damage_total(99);
  ASSERT_TRUE(own.set_combatant_tile("blob_c", {12, 3}));

  struct Case {
    // Points at one of the two battles above without owning it; both outlive the table.
    const State* state;
    const char* actor;
    const char* action;
    const char* target;
    const char* reason;
  };
  const Case cases[] = {
      {s.get(), "nobody", "strike", "blob_a", "missing_combatant"},
      {s.get(), "hero_noodle", "strike", "nobody", "missing_combatant"},
      {s.get(), "blob_c", "strike", "hero_noodle", "actor_defeated"},
      {s.get(), "hero_noodle", "strike", "blob_c", "target_defeated"},
      {s.get(), "hero_noodle", "stride", "blob_a", "missing_preview_definition"},
      {s.get(), "hero_noodle", "strike", "blob_b", "out_of_range"},
      {&own, "custom", "strike", "blob_a", "missing_attack_name"},
      {&own, "custom", "shout", "blob_a", "missing_skill"},
      {&own, "custom", "stare", "blob_a", "unsupported_modifier_source"},
      {&own, "custom", "guess", "blob_a", "missing_save"},
      {&own, "custom", "count", "blob_a", "unsupported_dc_source"},
      {&own, "custom", "ask", "blob_c", "target_defeated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.actor) + " " + c.action + " " + c.target);
    const Dictionary p = c.state->get_action_preview(c.actor, c.action, c.target);
    EXPECT_FALSE(p.get_bool("preview_available", true));
    EXPECT_EQ(p.get_string("reason"), c.reason);
    EXPECT_EQ(p.get_string("action_id"), c.action);
    EXPECT_EQ(p.get_string("actor_id"), c.actor);
    EXPECT_EQ(p.get_string("target_id"), c.target);
  }
  // An unavailable preview still tells the distance: Blob B is 10 feet away and the longsword
  // reaches 5.
  const Dictionary far = s->get_action_preview("hero_noodle", "strike", "blob_b");
  EXPECT_EQ(far.get_int("distance_feet"), 10);
  EXPECT_FALSE(far.get_bool("in_range", true));

  // The combatant's own definitions: a static check, a named attack.
  Dictionary p = own.get_action_preview("custom", "ask", "blob_a");
  // The definition gives only the numbers; the title comes from the action id, and the labels fall
  // back to "DC" and "Success".
  EXPECT_TRUE(p.get_bool("preview_available"));
  EXPECT_EQ(p.get_string("title"), "Ask");
  EXPECT_EQ(p.get_int("modifier"), 4);
  EXPECT_EQ(p.get_int("target_dc"), 14);
  EXPECT_EQ(p.get_string("dc_label"), "DC");
  EXPECT_EQ(p.get_string("success_label"), "Success");
  // With no reach or range in its definition, the action is open at any distance, and the preview
  // says so.
  EXPECT_FALSE(p.get_bool("range_checked", true));
  // Naming the attack in the definition lets this one work although the primary attack is empty.
  // Its reach_feet also sets the range type to "reach".
  p = own.get_action_preview("custom", "poke", "blob_a");
  EXPECT_EQ(p.get_int("modifier"), 4);  // strength 1 + trained 3
  EXPECT_EQ(p.get_string("range_type"), "reach");
  // The definition comes back filled in: title and action_id were not part of what Custom
  // supplied.
  EXPECT_EQ(own.action_preview_definition("custom", "ask").get_string("title"), "Ask");
  EXPECT_EQ(own.action_preview_definition("custom", "ask").get_string("action_id"), "ask");
  EXPECT_EQ(s->action_preview_definition("hero_noodle", "demoralize").get_int("max_range_feet"),
            30);
  // Stride has no check to preview, so its definition is empty; this is where
  // missing_preview_definition above comes from.
  EXPECT_TRUE(s->action_preview_definition("hero_noodle", "stride").is_empty());
}

// Unknown ids must give empty values rather than fail, also after start_turn, which opens no
// budget for a combatant that does not exist.
TEST(CombatActions, EmptyModelAnswersWithEmptyValues) {
  State s;
  EXPECT_TRUE(s.get_turn_order().is_empty());
  EXPECT_EQ(s.get_combatant_profile("x"), nullptr);
  EXPECT_TRUE(s.get_combatant_snapshot("x").is_empty());
  // Stride and Step are offered even for an unknown id; perform_action is what refuses it.
  EXPECT_EQ(s.get_available_action_ids("x"), (Array{"stride", "step"}));
  EXPECT_EQ(s.get_remaining_actions("x"), 0);
  s.start_turn("x");
  EXPECT_EQ(s.get_remaining_actions("x"), 0);
  EXPECT_TRUE(s.get_tactical_placements().is_empty());
  // Records without an id are dropped; a repeated id replaces in place;
  // turn ids without a record are skipped, a repeated one listed twice.
  State t(Array{Dictionary{{"team", "enemy"}}, Dictionary{{"id", "a"}, {"team", "x"}},
                Dictionary{{"id", "b"}}, Dictionary{{"id", "a"}, {"team", "y"}}, Variant(5)},
          Array{"a", "zzz", "b", "a"});
  // The second "a" takes the place of the first, so the order stays a, b while its team becomes
  // "y". The number 5 is no record and is dropped too.
  EXPECT_EQ(t.get_combatant_ids(), (std::vector<std::string>{"a", "b"}));
  const Array order = t.get_turn_order();
  // The turn list a, zzz, b, a loses only zzz, which leaves a, b, a.
  ASSERT_EQ(order.size(), 3);
  // The record had just an id and a team: the name falls back to empty, and the stage position to
  // 0.5 and 50.0.
  EXPECT_EQ(order[0].as_dict(), (Dictionary{{"id", "a"},
                                            {"name", ""},
                                            {"team", "y"},
                                            {"stage_x_ratio", 0.5},
                                            {"stage_baseline_from_bottom", 50.0}}));
  // A combatant without a profile cannot act.
  EXPECT_EQ(t.perform_action("a", "stride", "", {{"destination_tile", Vector2i{1, 1}}})
                .get_string("error"),
            "missing_combatant");
}

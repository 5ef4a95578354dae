/*
 * Pins down the battle that CombatDemoRoster builds by default, reading it back through profiles,
 * snapshots, tiles, turn order and action ids. Statistics and damage are compared with tables of
 * expected numbers, so a change to the roster's data or to the rules that compute from it shows up
 * here as a named combatant with a wrong value. Each test builds its own encounter, and the last
 * one also checks that two encounters share no profiles.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_demo_roster.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;

// The statistics the default battle starts with, as the rules core computes
// them from the roster's data.
TEST(CombatDemoRoster, StartingStatistics) {
  const auto encounter = CombatDemoRoster::build_default_encounter();
  struct Row {
    const char* id;
    const char* name;
    int64_t hp, ac;
    // Modifiers for the first, second and third attack of a turn. The longsword loses 5 with each
    // further attack (6, 1, -4), the pseudopod 4 (5, 1, -3).
    int64_t strike[3];
    int64_t fort, ref, will, athletics, intimidation;
    Vector2i tile;
  };
  const Row rows[] = {
      {"hero_noodle", "Noodle", 18, 16, {6, 1, -4}, 5, 5, 4, 6, 4, {1, 2}},
      {"hero_scout", "Scout", 18, 17, {4, -1, -6}, 5, 6, 5, 4, 0, {4, 3}},
      {"hero_brass", "Brass", 19, 15, {5, 0, -5}, 6, 4, 4, 2, 5, {2, 1}},
      {"hero_patch", "Patch", 18, 16, {4, -1, -6}, 5, 5, 6, 4, 0, {5, 4}},
      {"blob_a", "Blob A", 12, 15, {5, 1, -3}, 5, 4, 0, 5, -2, {14, 2}},
      {"blob_b", "Blob B", 12, 15, {5, 1, -3}, 5, 4, 0, 5, -2, {11, 3}},
      {"blob_c", "Blob C", 12, 15, {5, 1, -3}, 5, 4, 0, 5, -2, {13, 1}},
      {"blob_d", "Blob D", 12, 15, {5, 1, -3}, 5, 4, 0, 5, -2, {10, 4}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const auto p = encounter->get_combatant_profile(r.id);
    // A missing profile must stop the test here, because the lines below dereference it.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, r.name);
    EXPECT_EQ(p->max_hp, r.hp);
    EXPECT_EQ(p->current_hp, r.hp);
    EXPECT_EQ(p->armor_class(), r.ac);
    // The weapon is chosen by the first letter of the id: "hero_" ids get the longsword and
    // everything else the pseudopod. A new row with another weapon needs a different rule.
    const std::string attack = r.id[0] == 'h' ? "longsword" : "pseudopod";
    // strike_modifier counts attacks from 1, while the array starts at 0.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(p->strike_modifier(attack, n + 1), r.strike[n]) << n;
    EXPECT_EQ(p->save_modifier("fortitude"), r.fort);
    EXPECT_EQ(p->save_modifier("reflex"), r.ref);
    EXPECT_EQ(p->save_modifier("will"), r.will);
    EXPECT_EQ(p->skill_modifier("athletics"), r.athletics);
    EXPECT_EQ(p->skill_modifier("intimidation"), r.intimidation);
    EXPECT_EQ(encounter->get_combatant_tile(r.id), r.tile);
    const Dictionary snapshot = encounter->get_combatant_snapshot(r.id);
    // The snapshot holds plain values and must not expose the live profile behind them.
    EXPECT_FALSE(snapshot.has("profile"));
    EXPECT_EQ(snapshot.get_int("current_hp"), r.hp);
    EXPECT_EQ(snapshot.get_int("armor_class"), r.ac);
    EXPECT_EQ(snapshot.get_int("speed_feet"), 25);
  }
  // Every hero is trained in survival too.
  EXPECT_EQ(encounter->get_combatant_profile("hero_brass")->skill_modifier("survival"), 4);
}

TEST(CombatDemoRoster, DamageOnAHit) {
  struct Case {
    const char* id;
    const char* attack;
    // -1 means that no roll is given. Noodle's total is then 8, against 9 for a roll of 6, so with
    // the same bonus of 3 the missing roll counts as 5.
    int64_t roll;
    bool critical;
    int64_t total;
  };
  // A critical hit doubles the total with its bonus included: 6 + 3 = 9 becomes 18, and Blob A's 6
  // becomes 12.
  const Case cases[] = {
      {"hero_noodle", "longsword", 6, false, 9}, {"hero_noodle", "longsword", -1, false, 8},
      {"hero_noodle", "longsword", 6, true, 18}, {"hero_scout", "longsword", -1, false, 6},
      {"hero_brass", "longsword", 1, false, 3},  {"blob_a", "pseudopod", -1, false, 6},
      {"blob_a", "pseudopod", -1, true, 12},
  };
  const auto encounter = CombatDemoRoster::build_default_encounter();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.roll));
    EXPECT_EQ(encounter->get_combatant_profile(c.id)
                  ->strike_damage_result(c.attack, c.critical, Dictionary(), c.roll)
                  .total,
              c.total);
  }
}

TEST(CombatDemoRoster, TurnOrderAndRecords) {
  const auto encounter = CombatDemoRoster::build_default_encounter();
  const Array order = encounter->get_turn_order();
  // The entries at 0 and 1 are read below, so a wrong size ends the test first.
  ASSERT_EQ(order.size(), 8);
  std::string names;
  // Joining the names checks the whole order in one comparison; each name adds a comma, hence the
  // one at the end of the expected text.
  for (const Variant& e : order) names += e.as_dict().get_string("name") + ",";
  EXPECT_EQ(names, "Noodle,Blob A,Scout,Brass,Blob B,Blob C,Patch,Blob D,");
  EXPECT_EQ(order[0].as_dict(), (Dictionary{{"id", "hero_noodle"},
                                            {"name", "Noodle"},
                                            {"team", "friendly"},
                                            {"stage_x_ratio", 0.12},
                                            {"stage_baseline_from_bottom", 50.0}}));
  EXPECT_EQ(order[1].as_dict().get_string("team"), "enemy");
  EXPECT_DOUBLE_EQ(order[1].as_dict().get_float("stage_baseline_from_bottom"), 49.0);

  // Arrays compare by position, so the order of the ids is checked too. Heroes have Demoralize and
  // Trip in addition to the three actions of the blobs.
  EXPECT_EQ(encounter->get_available_action_ids("hero_scout"),
            (Array{"stride", "step", "strike", "demoralize", "trip"}));
  EXPECT_EQ(encounter->get_available_action_ids("blob_c"), (Array{"stride", "step", "strike"}));
  const Dictionary hero = encounter->get_combatant_snapshot("hero_noodle");
  EXPECT_EQ(hero.get_string("asset_mode"), "sword_melee");
  EXPECT_EQ(hero.get_string("primary_attack"), "longsword");
  EXPECT_EQ(encounter->get_combatant_snapshot("blob_d").get_string("asset_mode"), "blobby_sheet");

  // Each call builds fresh profiles.
  const auto other = CombatDemoRoster::build_default_encounter();
  // If the two encounters shared a profile, these 5 points would leave the first Blob A with 7 of
  // its 12 hit points.
  other->get_combatant_profile("blob_a")->apply_damage_total(5);
  EXPECT_EQ(encounter->get_combatant_profile("blob_a")->current_hp, 12);
}

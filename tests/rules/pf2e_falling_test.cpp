// Falling damage with its cap and soft landings, distance over rounds, and
// the three checks of a fall.
#include <gtest/gtest.h>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_falling.h"
#include "rules/pf2e_modifier.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using D = PF2eCheckEngine::Degree;
using F = PF2eFalling;

// Runs tables of falls through PF2eFalling and compares the dictionaries it returns. The first
// test covers the pure arithmetic: feet fallen become effective feet, and those become damage. The
// other two feed fixed die rolls to the checks a falling creature can make, so the degree of
// success, and with it the effects, is known in advance. No state passes between the calls, so the
// rows can be reordered or extended freely.
TEST(PF2eFalling, FallDamage) {
  struct Row {
    int64_t distance;
    int64_t depth;
    bool dive;
    int64_t effective, damage;
  };
  // Damage is half the effective feet rounded down, so 7 gives 3, but 5 feet or less gives 0
  // rather than 2. Effective distance stops at 1500. A soft landing takes off its depth up to 20
  // feet, or up to 30 for a dive: 40 feet into 45 of depth leaves 10 when diving. A negative
  // distance or depth counts as 0.
  const Row rows[] = {
      {5, 0, false, 5, 0},         {6, 0, false, 6, 3},     {7, 0, false, 7, 3},
      {2000, 0, false, 1500, 750}, {-10, 0, false, 0, 0},   {40, 10, false, 30, 15},
      {40, 10, true, 30, 15},      {40, 30, false, 20, 10}, {40, 45, true, 10, 5},
      {25, 20, false, 5, 0},       {10, -5, false, 10, 5},
  };
  for (const Row& r : rows) {
    const Dictionary out = F::fall_damage(
        r.distance, Dictionary{{"soft_landing_depth_feet", r.depth}, {"intentional_dive", r.dive}});
    // The distance is echoed as given, even -10 or 2000; the cap and the floor show in the
    // effective distance alone.
    EXPECT_EQ(out.get_int("distance_feet"), r.distance);
    EXPECT_EQ(out.get_int("effective_distance_feet"), r.effective) << r.distance << " " << r.depth;
    EXPECT_EQ(out.get_int("damage"), r.damage) << r.distance << " " << r.depth;
    EXPECT_EQ(out.get_bool("lands_prone"), r.damage > 0);
    EXPECT_EQ(out.get_string("damage_type"), "bludgeoning");
  }
  EXPECT_EQ(F::falling_distance_after_rounds(0), 0);
  EXPECT_EQ(F::falling_distance_after_rounds(1), 500);
  // The first round covers 500 feet and later ones 1500: 500 + 2 * 1500 = 3500.
  EXPECT_EQ(F::falling_distance_after_rounds(3), 3500);
  // Rounds are clamped to 1'000'000'000 before multiplying, since 2^62 * 1500 would overflow 64
  // bits. The int64_t in the expected value keeps that product out of int range too.
  EXPECT_EQ(F::falling_distance_after_rounds(int64_t(1) << 62),
            500 + (1'000'000'000 - 1) * int64_t(1500));
}

TEST(PF2eFalling, GrabAnEdge) {
  struct Row {
    int64_t roll;
    int64_t hands;
    int64_t fallen;
    Dictionary effects;
  };
  // With modifier 2 against DC 17, a roll of 15 meets the DC exactly and succeeds, while 20 is
  // lifted to a critical success by the natural 20. A roll of 2 totals 4, more than 10 below the
  // DC, so it fails critically and adds impact damage: 10 for each full 20 feet fallen, hence 0 at
  // 19 and 20 at 45. Without a free hand a success grabs nothing.
  const Row rows[] = {
      {20, 1, 0, {{"grabs_edge", true}, {"continues_falling", false}, {"fall_reduction_feet", 30}}},
      {15, 1, 0, {{"grabs_edge", true}, {"continues_falling", false}, {"fall_reduction_feet", 20}}},
      {15, 0, 0, {{"grabs_edge", false}, {"continues_falling", true}, {"fall_reduction_feet", 0}}},
      {10, 1, 0, {{"grabs_edge", false}, {"continues_falling", true}}},
      {2,
       1,
       19,
       {{"grabs_edge", false},
        {"continues_falling", true},
        {"impact_damage", 0},
        {"damage_type", "bludgeoning"}}},
      {2,
       1,
       45,
       {{"grabs_edge", false},
        {"continues_falling", true},
        {"impact_damage", 20},
        {"damage_type", "bludgeoning"}}},
  };
  for (const Row& r : rows) {
    const Dictionary out =
        F::resolve_grab_an_edge(2, 17, r.roll, r.fallen, Dictionary{{"hands_free", r.hands}});
    EXPECT_EQ(out.get_dict("effects"), r.effects) << r.roll << " " << r.hands;
    EXPECT_EQ(out.get_string("action"), "grab_an_edge");
  }
  const Dictionary with_mods = F::resolve_grab_an_edge(
      2, 17, 10, 0,
      Dictionary{{"modifiers", Array{PF2eModifier::bonus(2, "status").to_dictionary(),
                                     PF2eModifier::bonus(1, "status").to_dictionary(),
                                     PF2eModifier::bonus(3, "circumstance").to_dictionary()}}});
  // Bonuses of one type don't stack: 2 + the better status bonus 2 + circumstance 3 = 7, and the
  // roll of 10 makes 17.
  EXPECT_EQ(with_mods.get_int("modifier"), 7);
  EXPECT_EQ(with_mods.get_dict("check").get_int("total"), 17);
}

TEST(PF2eFalling, ArrestAFallAndFallingOnACreature) {
  const Dictionary arrest = F::resolve_arrest_a_fall(5);
  EXPECT_EQ(arrest.get_int("dc"), 15);
  // No roll is passed, so the die reads 10; 10 + 5 just meets DC 15, and a modifier of 4 misses it
  // by one.
  EXPECT_EQ(arrest.get_dict("check").get_int("die_roll"), 10);
  EXPECT_EQ(arrest.get_dict("effects"), (Dictionary{{"prevents_fall_damage", true}}));
  EXPECT_FALSE(F::resolve_arrest_a_fall(4).get_dict("effects").get_bool("prevents_fall_damage"));

  struct Row {
    int64_t roll;
    int64_t damage;
  };
  // Of 30 damage the creature takes none, a quarter rounded down (7), half, or all as the degree
  // worsens.
  for (const Row& r : {Row{20, 0}, Row{12, 7}, Row{8, 15}, Row{1, 30}}) {
    const Dictionary out = F::resolve_falling_on_creature(30, 3, r.roll);
    EXPECT_EQ(out.get_int("damage_to_creature"), r.damage) << r.roll;
    EXPECT_EQ(out.get_string("action"), "falling_on_creature");
    EXPECT_FALSE(out.has("effects"));
  }
  // Negative fall damage gives 0 even on the worst roll, so a fall can't heal the creature.
  EXPECT_EQ(F::resolve_falling_on_creature(-30, 0, 1).get_int("damage_to_creature"), 0);
}

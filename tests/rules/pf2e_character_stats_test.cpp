// Character statistics, attack math, basic saves, DC tables and counteracting.
#include <gtest/gtest.h>

#include "rules/pf2e_attack_math.h"
#include "rules/pf2e_basic_save.h"
#include "rules/pf2e_character_stats.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_counteract.h"
#include "rules/pf2e_difficulty_classes.h"
#include "rules/pf2e_proficiency.h"

using namespace vellicor;
using engine::Dictionary;
using D = PF2eCheckEngine::Degree;
using R = PF2eProficiency::Rank;
using Stats = PF2eCharacterStats;

namespace {
// Lets a test pass a braced list of only the attributes it needs; those left out count as 0.
PF2eAttributes attrs(Dictionary d) {
  return PF2eAttributes(d);
}
}  // namespace

TEST(PF2eCharacterStats, HitPointsAndSpeed) {
  // The first value counts once, while the sum of the second and third is multiplied by the
  // fourth: 8 + (8 + 2) * 1 = 18. The next line adds a flat fifth value: 8 + (10 + 1) * 3 + 4 =
  // 45.
  EXPECT_EQ(Stats::hit_points(8, 8, 2, 1), 18);
  EXPECT_EQ(Stats::hit_points(8, 10, 1, 3, 4), 8 + 33 + 4);
  // The per-level part is 6 - 8 = -2 and is not raised before being multiplied by 2, so the total
  // falls to 2.
  EXPECT_EQ(Stats::hit_points(6, 6, -8, 2), 6 - 4);  // no minimum here
  // The second argument is subtracted and the third added. 25 - 30 would be -5, but the result is
  // held at 5.
  EXPECT_EQ(Stats::speed(25, 30), 5);
  EXPECT_EQ(Stats::speed(25, 5, 10), 30);
  EXPECT_EQ(Stats::speed(25), 25);
}

TEST(PF2eCharacterStats, ArmorClassDexterityCap) {
  struct Case {
    int64_t dexterity, cap, expected_dex;
  };
  // The cap only limits from above, so a dexterity of -1 under a cap of 2 stays -1. A cap of 0 is
  // a real cap, while a negative one means no cap: -2 with cap -5 stays -2 instead of dropping to
  // -5.
  const Case cases[] = {{4, 1, 1}, {4, 0, 0}, {4, -1, 4}, {-1, 2, -1}, {3, 3, 3}, {-2, -5, -2}};
  for (const Case& c : cases) {
    const PF2eAttributes a = attrs({{"dexterity", c.dexterity}});
    // An untrained rank adds nothing, not even the level, which leaves 10 plus the capped
    // dexterity.
    EXPECT_EQ(Stats::armor_class(&a, c.cap, R::UNTRAINED, 1), 10 + c.expected_dex)
        << c.dexterity << " cap " << c.cap;
  }
  const PF2eAttributes a = attrs({{"dexterity", 2}});
  // The cap of 3 is above the dexterity of 2 and has no effect. Trained at level 1 gives 3, and
  // the two modifiers differ in type, so both count: 14 in all.
  EXPECT_EQ(Stats::armor_class(&a, 3, R::TRAINED, 1,
                               {PF2eModifier(1, "item"), PF2eModifier(-2, "circumstance")}),
            10 + 2 + 3 + 1 - 2);
  // No attributes object: dexterity counts 0, as the other statistics do.
  EXPECT_EQ(Stats::armor_class(nullptr, -1, R::EXPERT, 2), 10 + 6);
}

TEST(PF2eCharacterStats, SavesPerceptionSkillsAndSpellcasting) {
  // Each attribute has a different value, so reading the wrong one changes the total and shows up
  // in the checks below.
  const PF2eAttributes a = attrs({{"strength", 1},
                                  {"dexterity", 2},
                                  {"constitution", 3},
                                  {"intelligence", 4},
                                  {"wisdom", 5},
                                  {"charisma", -1}});
  const std::vector<PF2eModifier> frightened = {PF2eModifier(-1, "status")};
  EXPECT_EQ(Stats::save_modifier("fortitude", &a, R::TRAINED, 1), 3 + 3);
  // Save names are matched without regard to case, as the next line also checks with "Will".
  EXPECT_EQ(Stats::save_modifier("REFLEX", &a, R::UNTRAINED, 1), 2);
  EXPECT_EQ(Stats::save_modifier("Will", &a, R::EXPERT, 2, frightened), 5 + 6 - 1);
  // An unknown save name adds no attribute but is not refused: proficiency 3 and the status
  // penalty still count, giving 2.
  EXPECT_EQ(Stats::save_modifier("luck", &a, R::TRAINED, 1, frightened), 3 - 1);
  EXPECT_EQ(Stats::perception(&a, R::MASTER, 3), 5 + 9);
  EXPECT_EQ(Stats::perception(nullptr, R::TRAINED, 1), 3);

  struct Skill {
    const char* name;
    const char* attribute;
  };
  // Names are lower-cased before the lookup. Only the exact name "lore" maps to intelligence;
  // "sailing_lore" is treated like any unknown skill and gives an empty key.
  const Skill skills[] = {{"Lore", "intelligence"},     {"sailing_lore", ""},
                          {"athletics", "strength"},    {"STEALTH", "dexterity"},
                          {"intimidation", "charisma"}, {"survival", "wisdom"},
                          {"crafting", "intelligence"}, {"flying", ""}};
  for (const Skill& s : skills)
    EXPECT_EQ(Stats::skill_key_attribute(s.name), s.attribute) << s.name;
  EXPECT_EQ(Stats::skill_modifier("intimidation", &a, R::TRAINED, 1), -1 + 3);
  // The empty key from the lookup means that no attribute is added, so only the proficiency of 3
  // remains.
  EXPECT_EQ(Stats::skill_modifier("sailing_lore", &a, R::TRAINED, 1), 3);

  EXPECT_EQ(Stats::class_dc(&a, "strength", R::TRAINED, 1), 10 + 1 + 3);
  EXPECT_EQ(Stats::class_dc(&a, "", R::TRAINED, 1), 13);
  EXPECT_EQ(Stats::spell_attack(&a, "wisdom", R::EXPERT, 5), 5 + 9);
  // The DC is 10 plus what the spell attack would be with the same modifiers: 10 + (5 + 9) - 1 =
  // 23.
  EXPECT_EQ(Stats::spell_dc(&a, "wisdom", R::EXPERT, 5, frightened), 10 + 14 - 1);
  EXPECT_EQ(Stats::spell_attack(nullptr, "wisdom", R::TRAINED, 1), 3);
}

TEST(PF2eAttackMath, MultipleAttackPenaltyAndStrikes) {
  struct Case {
    int64_t number;
    bool agile;
    int64_t expected;
  };
  // Attack numbers below 2, including 0 and negative ones, carry no penalty. The penalty stops
  // growing at the third attack, so the seventh still takes -10.
  const Case cases[] = {{-3, false, 0}, {0, false, 0},   {1, true, 0},  {2, false, -5},
                        {2, true, -4},  {3, false, -10}, {3, true, -8}, {7, false, -10}};
  for (const Case& c : cases)
    EXPECT_EQ(PF2eAttackMath::multiple_attack_penalty(c.number, c.agile), c.expected) << c.number;

  const PF2eAttributes a = attrs({{"strength", 4}, {"dexterity", 2}});
  const std::vector<PF2eModifier> item = {PF2eModifier(1, "item")};
  EXPECT_EQ(PF2eAttackMath::melee_strike_modifier(&a, R::TRAINED, 1), 4 + 3);
  // The final true makes the strike use dexterity, here 2, in place of strength, even though
  // strength is higher at 4. The agile second attack then costs 4 instead of 5, for a total of 2.
  EXPECT_EQ(PF2eAttackMath::melee_strike_modifier(&a, R::TRAINED, 1, 2, true, item, true),
            2 + 3 + 1 - 4);
  // Ranged strikes add dexterity. Expert at level 3 gives 7, and the third attack takes -10, so
  // the sum is exactly 0.
  EXPECT_EQ(PF2eAttackMath::ranged_strike_modifier(&a, R::EXPERT, 3, 3, item), 2 + 7 + 1 - 10);
  EXPECT_EQ(PF2eAttackMath::melee_strike_modifier(nullptr, R::TRAINED, 1, 2), 3 - 5);
  EXPECT_EQ(PF2eAttackMath::weapon_damage_total(5, 3, item), 9);
  EXPECT_EQ(PF2eAttackMath::weapon_damage_total(1, -4), -3);  // the packet floors it
}

TEST(PF2eBasicSave, DamageForDegreeAndResolve) {
  struct Case {
    int64_t listed;
    int degree;
    int64_t expected;
  };
  // Success halves and rounds down, so 7 gives 3, but a listed 1 still deals 1 while 0 stays 0.
  // Negative damage is raised to 0 before doubling. Degrees outside the known four, such as 7 and
  // -1, deal the full listed damage, as a failure does.
  const Case cases[] = {
      {10, D::CRITICAL_SUCCESS, 0},
      {7, D::SUCCESS, 3},
      {2, D::SUCCESS, 1},
      {1, D::SUCCESS, 1},
      {0, D::SUCCESS, 0},
      {7, D::FAILURE, 7},
      {9, D::CRITICAL_FAILURE, 18},
      {-4, D::CRITICAL_FAILURE, 0},
      {6, 7, 6},
      {6, -1, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PF2eBasicSave::damage_for_degree(c.listed, c.degree), c.expected)
        << c.listed << " degree " << c.degree;

  // A natural 20 ten below the DC is a failure (stepped up) and takes it all.
  const Dictionary r = PF2eBasicSave::resolve(20, -5, 25, 12);
  // The total of 15 alone would be a critical failure and deal 24; the step up from the natural 20
  // brings it back to 12. The degree is cast because the record holds a plain integer.
  EXPECT_EQ(r, (Dictionary{{"die_roll", 20},
                           {"modifier", -5},
                           {"total", 15},
                           {"dc", 25},
                           {"degree", int(D::FAILURE)},
                           {"listed_damage", 12},
                           {"damage", 12}}));
  // The negative value is raised to 0 in the recorded listed_damage too, not only in the damage
  // derived from it.
  EXPECT_EQ(PF2eBasicSave::resolve(10, 0, 30, -3).get_int("listed_damage"), 0);

  const PF2eDamageInstance fire(9, "fire", {"spell"});
  // Half of 9 rounds down to 4, and the returned record keeps the damage type.
  const Dictionary adjusted = PF2eBasicSave::adjust_packet(fire, D::SUCCESS);
  EXPECT_EQ(adjusted.get_int("amount"), 4);
  EXPECT_EQ(adjusted.get_string("damage_type"), "fire");
  EXPECT_EQ(fire.amount, 9);  // the packet is left as it was
}

TEST(PF2eDifficultyClasses, TablesAndNormalisedNames) {
  EXPECT_EQ(PF2eDifficultyClasses::simple_dc("Trained"), 15);
  EXPECT_EQ(PF2eDifficultyClasses::simple_dc(" legendary "), 40);
  // An unknown name gives 0 rather than a default DC.
  EXPECT_EQ(PF2eDifficultyClasses::simple_dc("novice"), 0);
  // Levels 0 to 25 have an entry; -1 and 26, just outside, give 0.
  const int64_t levels[][2] = {{0, 14},  {1, 15},  {3, 18}, {5, 20}, {12, 30},
                               {20, 40}, {25, 50}, {26, 0}, {-1, 0}};
  for (const auto& l : levels) EXPECT_EQ(PF2eDifficultyClasses::level_dc(l[0]), l[1]) << l[0];
  // Spell ranks start at 1, so rank 0 gives 0 here, unlike level 0 in the level table.
  const int64_t ranks[][2] = {{0, 0}, {1, 15}, {4, 23}, {10, 39}, {11, 0}};
  for (const auto& r : ranks) EXPECT_EQ(PF2eDifficultyClasses::spell_rank_dc(r[0]), r[1]) << r[0];

  struct Adjust {
    const char* difficulty;
    int64_t value;
  };
  // Difficulty names are trimmed and lower-cased, and spaces, hyphens and underscores between
  // words are equivalent. Unknown and empty names change nothing.
  const Adjust adjusts[] = {
      {"Very Hard", 5},        {"very-hard", 5}, {"  EASY ", -2}, {"incredibly_easy", -10},
      {"Incredibly Hard", 10}, {"brutal", 0},    {"", 0}};
  for (const Adjust& a : adjusts)
    EXPECT_EQ(PF2eDifficultyClasses::adjust_dc(20, a.difficulty), 20 + a.value) << a.difficulty;
  EXPECT_EQ(PF2eDifficultyClasses::adjusted_level_dc(5, "Very Hard"), 25);
  EXPECT_EQ(PF2eDifficultyClasses::adjusted_level_dc(5, "brutal"), 20);
  // Level 30 lies outside the table, so the base is 0 and the +2 for "hard" is still added to it.
  EXPECT_EQ(PF2eDifficultyClasses::adjusted_level_dc(30, "hard"), 2);
  EXPECT_EQ(PF2eDifficultyClasses::adjustment("hard"),
            (Dictionary{{"name", "hard"}, {"value", 2}, {"rarity", "uncommon"}}));
  // An unknown name falls back to the standard record instead of an empty dictionary, so callers
  // always have a name to read.
  EXPECT_EQ(PF2eDifficultyClasses::adjustment("nonsense").get_string("name"), "standard");
  EXPECT_EQ(PF2eDifficultyClasses::adjustment_for_rarity("UNCOMMON").get_string("name"), "hard");
  EXPECT_EQ(PF2eDifficultyClasses::adjustment_for_rarity("Unique").get_int("value"), 10);
  EXPECT_EQ(PF2eDifficultyClasses::adjustment_for_rarity("legendary").get_string("name"),
            "standard");
  EXPECT_EQ(PF2eDifficultyClasses::dc_from_modifier(7), 17);
}

TEST(PF2eCounteract, RanksAndOutcomes) {
  // The rank is half the level, rounded up: level 3 gives 2 and level 5 gives 3. Levels below 0
  // give 0.
  const int64_t levels[][2] = {{-3, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
  for (const auto& l : levels) EXPECT_EQ(PF2eCounteract::rank_from_level(l[0]), l[1]) << l[0];

  // An explicit rank wins over a level even when it is negative and has to be raised to 0; level 9
  // would have given 5.
  EXPECT_EQ(PF2eCounteract::target_rank(Dictionary{{"rank", -2}, {"level", 9}}), 0);
  EXPECT_EQ(PF2eCounteract::target_rank(Dictionary{{"rank", 4}}), 4);
  // The level key comes before creature_level: 9 gives rank 5, where creature level 1 would have
  // given 1.
  EXPECT_EQ(PF2eCounteract::target_rank(Dictionary{{"level", 9}, {"creature_level", 1}}), 5);
  EXPECT_EQ(PF2eCounteract::target_rank(Dictionary{{"creature_level", 6}}), 3);
  EXPECT_EQ(PF2eCounteract::target_rank(Dictionary{}), 0);

  struct Case {
    int64_t rank, target;
    int degree;
    bool expected;
  };
  // A critical success reaches targets up to 3 ranks higher, a success up to 1 higher, and a
  // failure only targets of a lower rank. A critical failure or an unknown degree such as 9 never
  // counteracts. Ranks are raised to 0 before comparing, so -4 against -9 is 0 against 0 and a
  // success is enough.
  const Case cases[] = {
      {2, 5, D::CRITICAL_SUCCESS, true},  {2, 6, D::CRITICAL_SUCCESS, false},
      {2, 5, D::SUCCESS, false},          {2, 3, D::SUCCESS, true},
      {2, 3, D::FAILURE, false},          {2, 1, D::FAILURE, true},
      {2, 0, D::CRITICAL_FAILURE, false}, {-4, 0, D::FAILURE, false},  // both raised to 0
      {-4, -9, D::SUCCESS, true},         {3, 1, 9, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PF2eCounteract::can_counteract(c.rank, c.target, c.degree), c.expected)
        << c.rank << " vs " << c.target << " degree " << c.degree;

  // 31 beats the DC by 11, a critical success, but the natural 1 steps it down to a success. That
  // still covers a target one rank higher, 3 against 2.
  const Dictionary r = PF2eCounteract::resolve(1, 30, 20, 2, 3);
  EXPECT_EQ(r, (Dictionary{{"die_roll", 1},
                           {"modifier", 30},
                           {"total", 31},
                           {"dc", 20},
                           {"degree", int(D::SUCCESS)},
                           {"counteract_rank", 2},
                           {"target_rank", 3},
                           {"counteracted", true}}));
  // The record stores the target rank after it has been raised to 0, not the -2 passed in.
  EXPECT_EQ(PF2eCounteract::resolve(10, 0, 5, -1, -2).get_int("target_rank"), 0);
}

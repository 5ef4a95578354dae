// Degrees of success, typed modifier stacking, proficiency, statistics and
// attribute sets.
#include <gtest/gtest.h>

#include <memory>

#include "rules/pf2e_attributes.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_modifier.h"
#include "rules/pf2e_proficiency.h"
#include "rules/pf2e_statistic.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using D = PF2eCheckEngine::Degree;

TEST(PF2eCheckEngine, DegreeFromRollTable) {
  struct Case {
    int64_t die, modifier, dc;
    int expected;
  };
  // The degree is first taken from the total, and a natural 20 or 1 then moves it by a single
  // step. Both borders at 10 are inclusive: dc + 10 is already a critical success and dc - 10
  // already a critical failure.
  const Case cases[] = {
      // Natural 20 one step up, never past a critical success.
      {20, 0, 25, D::SUCCESS},            // total dc - 5: failure, stepped up
      {20, 0, 30, D::FAILURE},            // dc - 10: critical failure, stepped up
      {20, 10, 20, D::CRITICAL_SUCCESS},  // already critical
      {20, -40, 20, D::FAILURE},          // critical failure stepped up once only
      // Natural 1 one step down, never past a critical failure.
      {1, 20, 10, D::SUCCESS},          // dc + 11: critical, stepped down
      {1, 0, 5, D::CRITICAL_FAILURE},   // total 1 is a failure (not <= -5)
      {1, 0, 11, D::CRITICAL_FAILURE},  // already critical failure
      {1, 40, 10, D::SUCCESS},          // once only
      // Exact borders of the total.
      {10, 10, 10, D::CRITICAL_SUCCESS},   // dc + 10
      {10, 9, 10, D::SUCCESS},             // dc + 9
      {10, 0, 10, D::SUCCESS},             // exactly dc
      {9, 0, 10, D::FAILURE},              // dc - 1
      {10, -9, 10, D::FAILURE},            // dc - 9
      {10, -10, 10, D::CRITICAL_FAILURE},  // dc - 10
      // Out-of-range dice are plain numbers.
      {0, 10, 10, D::SUCCESS},
      {21, -1, 20, D::SUCCESS},
      {-5, 0, 0, D::FAILURE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PF2eCheckEngine::degree_from_roll(c.die, c.modifier, c.dc), c.expected)
        << c.die << "+" << c.modifier << " vs " << c.dc;
  }
  // No natural steps from the total alone.
  EXPECT_EQ(PF2eCheckEngine::degree_from_total(20, 25), D::FAILURE);
  // 21 is 11 above the DC, so it is critical by margin alone.
  EXPECT_EQ(PF2eCheckEngine::degree_from_total(21, 10), D::CRITICAL_SUCCESS);
}

TEST(PF2eCheckEngine, ResolveCheckRecord) {
  // The total of 23 misses 28 by 5, which is a failure, and the natural 20 lifts it to a success.
  const CheckRecord r = PF2eCheckEngine::resolve_check(20, 3, 28);
  EXPECT_EQ(r.to_dictionary(), (Dictionary{{"die_roll", 20},
                                           {"modifier", 3},
                                           {"total", 23},
                                           {"dc", 28},
                                           {"degree", int(D::SUCCESS)}}));
  // Data-sized inputs are clamped to +-1e9, so the sum cannot overflow.
  const CheckRecord big = PF2eCheckEngine::resolve_check(INT64_MAX, INT64_MAX, INT64_MIN);
  // Die and modifier are each clamped to 1e9 before they are added, and the sum is not clamped
  // again, so the total may reach 2e9.
  EXPECT_EQ(big.total, 2'000'000'000);
  EXPECT_EQ(big.dc, -1'000'000'000);
  EXPECT_EQ(big.degree, D::CRITICAL_SUCCESS);
}

TEST(PF2eModifier, BonusPenaltyAndType) {
  // The sign passed in is ignored: bonus() yields a positive amount and penalty() a negative one,
  // so a penalty can be written as 3 or -3.
  EXPECT_EQ(PF2eModifier::bonus(-3).amount, 3);
  EXPECT_EQ(PF2eModifier::penalty(3).amount, -3);
  EXPECT_EQ(PF2eModifier::penalty(-3).amount, -3);
  const PF2eModifier m(2, "Status", "Bless");
  // The type is lower-cased so that spelling cannot split a stacking group, while the source is
  // kept as written.
  EXPECT_EQ(m.type, "status");
  EXPECT_EQ(m.source, "Bless");
  EXPECT_EQ(PF2eModifier(1, " Item ").type, " item ");  // lower-cased, not trimmed
  EXPECT_EQ(PF2eModifier().to_dictionary(),
            (Dictionary{{"amount", 0}, {"type", "untyped"}, {"source", ""}}));
}

TEST(PF2eStatistic, StackingTable) {
  using M = PF2eModifier;
  struct Case {
    const char* name;
    std::vector<M> mods;
    int64_t expected;
  };
  // Within a type the highest bonus and the worst penalty both count, and untyped amounts all add.
  // In the second row status gives 2 - 3 = -1 and untyped gives 1 + 1 - 1 = 1, so the total is 0.
  // An empty type is not untyped: two bonuses of 1 give 1.
  const Case cases[] = {
      {"empty", {}, 0},
      {"status both ways plus untyped",
       {M(1, "status"), M(2, "status"), M(-1, "status"), M(-3, "status"), M(1), M(1), M(-1)},
       0},
      {"item bonuses keep the highest", {M(1, "item"), M(2, "item")}, 2},
      {"circumstance penalty from two sources",
       {M(-2, "circumstance", "a"), M(-2, "circumstance", "b")},
       -2},
      {"zero bonus does not hide a real one", {M(0, "item"), M(2, "item"), M(0, "item")}, 2},
      {"zero bonus beside a penalty", {M(0, "status"), M(-2, "status")}, -2},
      {"empty type is a type of its own", {M(1, ""), M(1, "")}, 1},
      {"type compared lower-cased", {M(2, "STATUS"), M(1, "status")}, 2},
      {"different types all count", {M(1, "item"), M(1, "status"), M(1, "circumstance")}, 3},
      {"unknown type stacks as its own", {M(2, "luck"), M(3, "luck"), M(1, "item")}, 4},
      {"untyped penalties add", {M(-2), M(-2), M(-2)}, -6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PF2eStatistic::stacked_modifier_total(c.mods), c.expected) << c.name;
    // The same list as records and objects stacks alike.
    Array as_records, as_objects;
    for (const M& m : c.mods) {
      as_records.push_back(m.to_dictionary());
      // The array holds shared pointers to copies of the modifiers, so this form is read through
      // objects instead of dictionaries.
      as_objects.push_back(std::make_shared<M>(m));
    }
    EXPECT_EQ(PF2eStatistic::stacked_modifier_total(as_records), c.expected) << c.name;
    EXPECT_EQ(PF2eStatistic::stacked_modifier_total(as_objects), c.expected) << c.name;
  }
  // Nine types (past the inline slots) still keep one bonus each.
  std::vector<M> many;
  // Each of the nine types gets bonuses of 1, 2 and 3, of which only the 3 may count, so the total
  // is 9 * 3 = 27. Adding them all would give 54.
  for (int t = 0; t < 9; ++t)
    for (int a = 1; a <= 3; ++a) many.emplace_back(a, "t" + std::to_string(t));
  EXPECT_EQ(PF2eStatistic::stacked_modifier_total(many), 27);
}

TEST(PF2eProficiency, BonusAndRankWords) {
  struct Case {
    int64_t rank, level, expected;
  };
  // Ranks 1 to 4 give the level plus twice the rank, so legendary at level 20 is 20 + 8 = 28.
  // Untrained ignores the level, and ranks outside the range, here 5 and -1, count as untrained.
  const Case cases[] = {{PF2eProficiency::UNTRAINED, 10, 0},
                        {PF2eProficiency::TRAINED, 0, 2},
                        {PF2eProficiency::TRAINED, 1, 3},
                        {PF2eProficiency::EXPERT, 5, 9},
                        {PF2eProficiency::MASTER, 7, 13},
                        {PF2eProficiency::LEGENDARY, 20, 28},
                        {5, 10, 0},
                        {-1, 10, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(PF2eProficiency::bonus(c.rank, c.level), c.expected) << c.rank << "@" << c.level;

  struct Word {
    Variant value;
    int64_t rank;
  };
  // Integers and rank words are accepted, the words in any case. The double 2.0, true and null
  // give 0 instead of being converted, and " expert" fails because spaces are not trimmed by
  // default.
  const Word words[] = {{"trained", 1},   {"EXPERT", 2},  {"Master", 3},  {"legendary", 4},
                        {"untrained", 0}, {"novice", 0},  {" expert", 0}, {2.0, 0},
                        {3, 3},           {Variant(), 0}, {true, 0}};
  for (const Word& w : words)
    EXPECT_EQ(PF2eProficiency::rank_from_value(w.value), w.rank) << w.value.stringify();
  // With true as the second argument the word is trimmed before it is matched.
  EXPECT_EQ(PF2eProficiency::rank_from_value(" expert ", true), 2);
}

TEST(PF2eStatistic, TotalFromParts) {
  PF2eAttributes attrs(Dictionary{{"wisdom", 3}});
  // The key is given as "Wisdom" and stored in lower case. The status bonus and penalty share a
  // type but do not replace each other, so they add -1 together.
  const PF2eStatistic will("Will", 0, "Wisdom", PF2eProficiency::EXPERT, 3,
                           {PF2eModifier(1, "status"), PF2eModifier(-2, "status")});
  EXPECT_EQ(will.attribute_key, "wisdom");
  EXPECT_EQ(will.total(attrs), 3 + 7 + 1 - 2);
  // Without attributes the key is ignored and only wisdom's 3 is lost, leaving 6.
  EXPECT_EQ(will.total(nullptr), 7 + 1 - 2);
  // An empty key adds no attribute even with attributes given.
  const PF2eStatistic dc("DC", 10, "", PF2eProficiency::TRAINED, 1);
  EXPECT_EQ(dc.total(attrs), 13);
}

TEST(PF2eAttributes, ExactKeysOnly) {
  // The constructor matches lower-case full names only, and it does not parse text, so "3" is not
  // read as a number. All six attributes therefore stay at 0.
  const PF2eAttributes odd(Dictionary{{"Strength", 4}, {"dex", 2}, {"wisdom", "3"}});
  for (const char* key : PF2eAttributes::ATTRIBUTE_KEYS) EXPECT_EQ(odd.get_modifier(key), 0) << key;

  // The fractional value is cut off rather than rounded: 2.9 is stored as 2.
  PF2eAttributes a(Dictionary{{"strength", 3}, {"dexterity", 2.9}});
  // Unlike the constructor, the getter accepts a name in any case, and so does the setter below.
  EXPECT_EQ(a.get_modifier("STRENGTH"), 3);
  EXPECT_EQ(a.get_modifier("dexterity"), 2);
  EXPECT_EQ(a.get_modifier("luck"), 0);
  a.set_modifier("Charisma", -1);
  a.set_modifier("luck", 5);  // no seventh attribute
  // All six keys are written out, with 0 for those never set, and the ignored "luck" must not
  // appear among them.
  EXPECT_EQ(a.to_dictionary(), (Dictionary{{"strength", 3},
                                           {"dexterity", 2},
                                           {"constitution", 0},
                                           {"intelligence", 0},
                                           {"wisdom", 0},
                                           {"charisma", -1}}));
}

// Earn Income by rank, task level and degree, the income table's edges, and
// Subsist with and without a day of exploration.
#include <gtest/gtest.h>

#include "rules/pf2e_difficulty_classes.h"
#include "rules/pf2e_downtime_income.h"
#include "rules/pf2e_modifier.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using DI = PF2eDowntimeIncome;

TEST(PF2eDowntimeIncome, IncomeTable) {
  struct Row {
    int64_t level;
    const char* rank;
    // Asks for the critical pay of level 20: legendary gives 30000 with it and 20000 without. At
    // level 19 it does not lift the pay to either amount, which is 13000 there.
    bool crit20;
    int64_t cp;
  };
  // A level past 20 still pays when the flag is set (25, master, 17500) but gives 0 without it
  // (21, trained). Ranks are trimmed and lowercased; an unknown one earns 0, as untrained does.
  const Row rows[] = {
      {4, "trained", false, 70},      {4, "expert", false, 80},        {0, "legendary", false, 5},
      {20, "legendary", true, 30000}, {20, "trained", true, 5000},     {25, "master", true, 17500},
      {19, "legendary", true, 13000}, {20, "legendary", false, 20000}, {20, "untrained", true, 0},
      {21, "trained", false, 0},      {-1, "trained", false, 0},       {10, " Master ", false, 600},
      {10, "wizard", false, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(DI::income_earned_cp(r.level, r.rank, r.crit20), r.cp)
        << r.level << " " << r.rank << " " << r.crit20;
  // The failure column takes no rank, and levels past either end of it pay 0.
  EXPECT_EQ(DI::failure_income_cp(7), 40);
  EXPECT_EQ(DI::failure_income_cp(20), 800);
  EXPECT_EQ(DI::failure_income_cp(21), 0);
  EXPECT_EQ(DI::failure_income_cp(-1), 0);
}

TEST(PF2eDowntimeIncome, EarnIncome) {
  struct Row {
    const char* what;
    // A roll of 14 with +5 totals 19, just meets DC 19 and is a success. A natural 20 with +5
    // totals 25, short of the 29 a critical needs, but the 20 itself raises the degree one step.
    int64_t modifier, roll;
    // Task levels of 25 and -3 are held at 20 and 0, and days 0 counts as 1. A given dc replaces
    // the one of the task level.
    Dictionary options;
    // Degrees run from 0, critical failure, to 3, critical success. The income level can differ
    // from the task level: a critical success is paid one level higher, so a trained task of level
    // 4 earns the 90 of level 5 instead of 70. Level 20 has no level above it and uses its own
    // critical pay, 30000 for legendary, while a critical at 19 moves up to the plain 20000.
    int64_t degree, income_level, daily, total;
  };
  // Level DC 19 at task level 4, 40 at 20, 39 at 19.
  const Row rows[] = {
      {"trained success",
       5,
       14,
       {{"proficiency_rank", "trained"}, {"task_level", 4}},
       2,
       4,
       70,
       70},
      {"expert success", 5, 14, {{"proficiency_rank", "expert"}, {"task_level", 4}}, 2, 4, 80, 80},
      {"trained critical pays level 5",
       5,
       20,
       {{"proficiency_rank", "trained"}, {"task_level", 4}},
       3,
       5,
       90,
       90},
      {"legendary critical at 20",
       30,
       20,
       {{"proficiency_rank", "legendary"}, {"task_level", 20}},
       3,
       20,
       30000,
       30000},
      {"legendary critical at 19",
       30,
       19,
       {{"proficiency_rank", "legendary"}, {"task_level", 19}},
       3,
       20,
       20000,
       20000},
      {"failure pays the failure column",
       5,
       10,
       {{"proficiency_rank", "master"}, {"task_level", 7}},
       1,
       7,
       40,
       40},
      {"critical failure pays nothing",
       0,
       1,
       {{"proficiency_rank", "trained"}, {"task_level", 7}},
       0,
       7,
       0,
       0},
      {"days 0 is one day",
       10,
       10,
       {{"proficiency_rank", "trained"}, {"task_level", 1}, {"days", 0}},
       2,
       1,
       20,
       20},
      {"five days",
       10,
       10,
       {{"proficiency_rank", "trained"}, {"task_level", 1}, {"days", 5}},
       2,
       1,
       20,
       100},
      {"task level 25 is 20",
       30,
       10,
       {{"proficiency_rank", "trained"}, {"task_level", 25}},
       2,
       20,
       4000,
       4000},
      {"task level -3 is 0",
       0,
       14,
       {{"proficiency_rank", "trained"}, {"task_level", -3}},
       2,
       0,
       5,
       5},
      {"rank with capitals and blanks",
       5,
       14,
       {{"proficiency_rank", "  EXPERT "}, {"task_level", 4}},
       2,
       4,
       80,
       80},
      {"dc given",
       0,
       12,
       {{"proficiency_rank", "trained"}, {"task_level", 4}, {"dc", 12}},
       2,
       4,
       70,
       70},
      // Only the higher item bonus counts: 12 + 5 fails where 12 + 7 would not.
      {"modifiers stack onto the skill",
       0,
       12,
       {{"proficiency_rank", "trained"},
        {"task_level", 4},
        {"modifiers", Array{PF2eModifier::bonus(5, "item").to_dictionary(),
                            PF2eModifier::bonus(2, "item").to_dictionary()}}},
       1,
       4,
       10,
       10},
  };
  for (const Row& r : rows) {
    // The trace names the row for all the checks in the loop body, which carry no message of their
    // own.
    SCOPED_TRACE(r.what);
    const Dictionary out = DI::earn_income(r.modifier, r.roll, r.options);
    EXPECT_TRUE(out.get_bool("usable"));
    EXPECT_TRUE(out.get_bool("rolled"));
    EXPECT_EQ(out.get_int("degree"), r.degree);
    EXPECT_EQ(out.get_int("income_task_level"), r.income_level);
    EXPECT_EQ(out.get_int("daily_income_cp"), r.daily);
    EXPECT_EQ(out.get_int("total_income_cp"), r.total);
    EXPECT_EQ(out.get_dict("check").get_int("degree"), r.degree);
    // Being fired belongs to a critical failure alone; a plain failure keeps the task but makes a
    // shorter one likely.
    const bool fired = r.degree == 0;
    EXPECT_EQ(out.get_bool("can_continue_task"), !fired);
    EXPECT_EQ(out.get_bool("fired_immediately"), fired);
    EXPECT_EQ(out.get_bool("reputation_suffers"), fired);
    EXPECT_EQ(out.get_bool("gm_likely_reduces_duration"), r.degree == 1);
  }

  // 3 + 11 = 14 misses DC 40 by more than 10, so the degree is 0 with no natural 1 involved.
  const Dictionary out =
      DI::earn_income(3, 11, Dictionary{{"proficiency_rank", " Trained"}, {"task_level", 25}});
  EXPECT_EQ(out.get_int("task_level"), 20);
  EXPECT_EQ(out.get_int("dc"), PF2eDifficultyClasses::level_dc(20));
  EXPECT_EQ(out.get_string("proficiency_rank"), "trained");
  EXPECT_EQ(out.get_int("days"), 1);
  EXPECT_EQ(
      out.get_dict("check"),
      (Dictionary{{"die_roll", 11}, {"modifier", 3}, {"total", 14}, {"dc", 40}, {"degree", 0}}));

  // Compared whole, so a refusal carries these five keys and no check, dc or degree.
  const Dictionary refused{{"usable", false},
                           {"rolled", false},
                           {"reason", "trained_required"},
                           {"daily_income_cp", 0},
                           {"total_income_cp", 0}};
  EXPECT_EQ(DI::earn_income(20, 20), refused);
  EXPECT_EQ(DI::earn_income(20, 20, Dictionary{{"proficiency_rank", "untrained"}}), refused);
  // A number as rank reads as untrained, and neither the +20 nor the natural 20 gets past the
  // refusal.
  EXPECT_EQ(DI::earn_income(20, 20, Dictionary{{"proficiency_rank", 3}}), refused);
}

TEST(PF2eDowntimeIncome, Subsist) {
  struct Row {
    Dictionary options;
    int64_t roll;
    int64_t penalty, degree;
  };
  // Modifier +5 against DC 15 unless given.
  const Row rows[] = {
      {{}, 10, 0, 2},
      {{{"after_exploration_hours", 0}}, 10, -5, 1},
      {{{"after_exploration_hours", 8}}, 10, -5, 1},
      {{{"after_exploration_hours", 12}}, 10, -5, 1},
      {{{"dc", 5}}, 10, 0, 3},
      {{{"dc", -5}}, 2, 0, 2},  // DC 0: 7 is no critical
      {{}, 1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(engine::Variant(r.options).stringify());
    const Dictionary out = DI::subsist(5, r.roll, r.options);
    // The penalty hangs on the presence of after_exploration_hours, not on its size: 0, 8 and 12
    // hours give the same -5, and leaving the key out gives none. With it, 10 + 5 - 5 = 10 misses
    // DC 15.
    EXPECT_EQ(out.get_int("exploration_penalty"), r.penalty);
    EXPECT_EQ(out.get_int("modifier"), 5 + r.penalty);
    // A dc of -5 is raised to 0, so 2 + 5 = 7 falls short of the 10 a critical needs; against -5
    // it would be one. A natural 1 lowers 6 against 15 from a failure to a critical failure.
    EXPECT_EQ(out.get_int("degree"), r.degree);
  }
  // Strips the details of the roll and leaves the consequences, so the four records below can be
  // compared whole.
  auto effects = [](int64_t roll) {
    Dictionary out = DI::subsist(5, roll, Dictionary{{"dc", 15}});
    for (const char* k : {"rolled", "modifier", "exploration_penalty", "dc", "check", "degree"})
      out.erase(k);
    return out;
  };
  EXPECT_EQ(effects(20), (Dictionary{{"provides_subsistence", true},
                                     {"additional_creatures", 1},
                                     {"comfortable_living_option", true},
                                     {"living_standard", "subsistence"},
                                     {"fatigued_until_food_and_shelter", false},
                                     {"future_subsist_circumstance_penalty", 0},
                                     {"future_subsist_penalty_days", 0},
                                     {"no_food_found", false}}));
  EXPECT_EQ(effects(12), (Dictionary{{"provides_subsistence", true},
                                     {"additional_creatures", 0},
                                     {"comfortable_living_option", false},
                                     {"living_standard", "subsistence"},
                                     {"fatigued_until_food_and_shelter", false},
                                     {"future_subsist_circumstance_penalty", 0},
                                     {"future_subsist_penalty_days", 0},
                                     {"no_food_found", false}}));
  // 5 + 8 = 13 is a plain failure. Of the four outcomes it is the one that fatigues; the critical
  // failure below reports no fatigue and has a penalty of -2 for 7 days in its place.
  EXPECT_EQ(effects(8), (Dictionary{{"provides_subsistence", false},
                                    {"additional_creatures", 0},
                                    {"comfortable_living_option", false},
                                    {"living_standard", ""},
                                    {"fatigued_until_food_and_shelter", true},
                                    {"future_subsist_circumstance_penalty", 0},
                                    {"future_subsist_penalty_days", 0},
                                    {"no_food_found", false}}));
  EXPECT_EQ(effects(1), (Dictionary{{"provides_subsistence", false},
                                    {"additional_creatures", 0},
                                    {"comfortable_living_option", false},
                                    {"living_standard", ""},
                                    {"fatigued_until_food_and_shelter", false},
                                    {"future_subsist_circumstance_penalty", -2},
                                    {"future_subsist_penalty_days", 7},
                                    {"no_food_found", true}}));
}

// Rest and daily preparations (healing, fatigue, once a day after rest,
// invested items, Refocus, wounded, wakefulness) and the focus pool (counted
// spells, casting, refilling, Refocus on the pool record).
#include <gtest/gtest.h>

#include "rules/pf2e_focus_points.h"
#include "rules/pf2e_rest_preparation.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using R = PF2eRestPreparation;
using FP = PF2eFocusPoints;

// The healing these rows pin down is level times the Constitution modifier, with a modifier below
// 1 counted as 1 and the total held at max_hp. Level 3 with +2 heals 6, so 10 becomes 16; with -1
// it heals 3, so 10 becomes 13.
TEST(PF2eRestPreparation, RestHealingAndFatigue) {
  struct Row {
    const char* what;
    Dictionary data;
    // The total and the gain are separate columns because the cap makes the gain smaller than the
    // formula: level 5 with +4 would heal 20, but from 30 of 35 just 5 are recovered.
    int64_t hp, recovered;
    // The three flags move independently. Six hours still heal but neither allow daily
    // preparations nor end fatigue, while ten hours in armor allow preparations and yet leave the
    // character fatigued with a poor rest.
    bool eligible, fatigued, poor;
  };
  // Keys that a row leaves out test the defaults: without level and modifier 1 hit point is
  // healed, and without duration_hours the rest lasts the 8 hours needed for daily preparations.
  const Row rows[] = {
      {"level 3 con +2",
       {{"level", 3}, {"constitution_modifier", 2}, {"current_hp", 10}, {"max_hp", 40}},
       16,
       6,
       true,
       false,
       false},
      {"con -1 counts 1",
       {{"level", 3}, {"constitution_modifier", -1}, {"current_hp", 10}, {"max_hp", 40}},
       13,
       3,
       true,
       false,
       false},
      {"capped at the maximum",
       {{"level", 5}, {"constitution_modifier", 4}, {"current_hp", 30}, {"max_hp", 35}},
       35,
       5,
       true,
       false,
       false},
      {"no max_hp: nothing to heal", {{"level", 5}, {"current_hp", 12}}, 12, 0, true, false, false},
      {"6 hours heals, fatigue stays",
       {{"current_hp", 1}, {"max_hp", 9}, {"duration_hours", 6}, {"was_fatigued", true}},
       2,
       1,
       false,
       true,
       false},
      {"8 hours clears fatigue",
       {{"current_hp", 1}, {"max_hp", 9}, {"was_fatigued", true}},
       2,
       1,
       true,
       false,
       false},
      {"armor: fatigued even after 8 hours",
       {{"current_hp", 1}, {"max_hp", 9}, {"sleeping_in_armor", true}, {"duration_hours", 10}},
       2,
       1,
       true,
       true,
       true},
      {"hit points above the maximum are not lowered",
       {{"current_hp", 50}, {"max_hp", 40}},
       50,
       0,
       true,
       false,
       false},
  };
  for (const Row& r : rows) {
    // All rows fail on the same source lines, so the row's text is attached to each failure
    // message to tell them apart.
    SCOPED_TRACE(r.what);
    const Dictionary out = R::overnight_rest(r.data);
    EXPECT_EQ(out.get_int("current_hp"), r.hp);
    EXPECT_EQ(out.get_int("hp_recovered"), r.recovered);
    EXPECT_EQ(out.get_bool("eligible_for_daily_preparations"), r.eligible);
    EXPECT_EQ(out.get_bool("fatigued"), r.fatigued);
    EXPECT_EQ(out.get_bool("poor_rest"), r.poor);
  }
  // Comparing whole records fixes the set of keys as well as the values; a key added to or dropped
  // from the result fails here, where the field checks above would not notice it.
  EXPECT_EQ(R::overnight_rest(), (Dictionary{{"current_hp", 0},
                                             {"max_hp", 0},
                                             {"hp_recovered", 0},
                                             {"duration_hours", 8},
                                             {"eligible_for_daily_preparations", true},
                                             {"fatigued", false},
                                             {"poor_rest", false}}));
  // A long-term rest heals twice the overnight amount: 2 * 3 * 2 = 12, so 10 becomes 22. Its
  // record carries a duration label and a downtime flag instead of the hours, eligibility and
  // fatigue fields of overnight_rest.
  EXPECT_EQ(R::long_term_rest(Dictionary{
                {"level", 3}, {"constitution_modifier", 2}, {"current_hp", 10}, {"max_hp", 40}}),
            (Dictionary{{"current_hp", 22},
                        {"max_hp", 40},
                        {"hp_recovered", 12},
                        {"duration_label", "entire_day_and_night"},
                        {"downtime", true}}));
}

TEST(PF2eRestPreparation, DailyPreparations) {
  const Dictionary refused_rest{
      {"can_prepare", false}, {"reason", "rest_required"}, {"duration_minutes", 0}};
  // Rest is asked for before the time since the last preparations. An empty record and one with 30
  // hours but no rested flag give the same refusal, so elapsed time does not stand in for rest.
  EXPECT_EQ(R::daily_preparations(), refused_rest);
  EXPECT_EQ(R::daily_preparations(Dictionary{{"hours_since_last_daily_preparations", 30}}),
            refused_rest);
  // 23 hours is the last refused value; the accepted record below uses 24, which puts the boundary
  // between the two.
  EXPECT_EQ(
      R::daily_preparations(
          Dictionary{{"rested", true}, {"hours_since_last_daily_preparations", 23}}),
      (Dictionary{{"can_prepare", false}, {"reason", "once_per_day"}, {"duration_minutes", 0}}));

  // The three abilities take three paths: rage has a maximum of 3 and refills from 0, lay_on_hands
  // has a maximum of -2 that counts as 0 and so drops from 1 to 0, and bardic has no maximum and
  // keeps its 2.
  const Dictionary uses{{"rage", 0}, {"lay_on_hands", 1}, {"bardic", 2}};
  const Dictionary in{
      {"rested", true},        {"hours_since_last_daily_preparations", 24},
      {"per_day_uses", uses},  {"per_day_max_uses", Dictionary{{"rage", 3}, {"lay_on_hands", -2}}},
      {"max_focus_points", 2}, {"invested_items_requested", 12}};
  const Dictionary out = R::daily_preparations(in);
  // The input names no current focus points, yet the result holds 2, because preparations fill the
  // pool to its maximum. The 12 requested items are cut to the limit of 10.
  EXPECT_EQ(out, (Dictionary{
                     {"can_prepare", true},
                     {"duration_minutes", 60},
                     {"focus_points", 2},
                     {"max_focus_points", 2},
                     {"per_day_uses", Dictionary{{"rage", 3}, {"lay_on_hands", 0}, {"bardic", 2}}},
                     {"spell_slots_regained", true},
                     {"prepared_spellcasters_choose_spells", true},
                     {"preparation_refreshes_abilities", true},
                     {"equip_gear", true},
                     {"max_invested_items", 10},
                     {"invested_items", 10}}));
  EXPECT_EQ(in.get_dict("per_day_uses"), uses);  // the caller's record is untouched
  // The lower end of the invested item range: a negative request counts as 0 and is not passed on.
  EXPECT_EQ(R::daily_preparations(Dictionary{{"rested", true}, {"invested_items_requested", -4}})
                .get_int("invested_items"),
            0);
}

TEST(PF2eRestPreparation, RefocusWoundedAndWakefulness) {
  struct Row {
    Dictionary data;
    bool done;
    int64_t points, restored;
  };
  // Refocus gives back one point, up to the maximum. A count outside the range is brought into it
  // first: 5 of 3 becomes 3 with nothing restored, and -2 counts as 0 and then rises to 1, so
  // points_restored is 1 and not 3. A usable pool needs both the has_focus_pool flag and a maximum
  // above 0; the last two rows each lack one of them.
  const Row rows[] = {
      {{{"has_focus_pool", true}, {"max_focus_points", 3}, {"focus_points", 2}}, true, 3, 1},
      {{{"has_focus_pool", true}, {"max_focus_points", 3}, {"focus_points", 3}}, true, 3, 0},
      {{{"has_focus_pool", true}, {"max_focus_points", 3}, {"focus_points", 5}}, true, 3, 0},
      {{{"has_focus_pool", true}, {"max_focus_points", 3}, {"focus_points", -2}}, true, 1, 1},
      // Refusals report the points as given, raised to 0 but not capped.
      {{{"has_focus_pool", true}, {"max_focus_points", 0}, {"focus_points", 5}}, false, 5, 0},
      {{{"max_focus_points", 3}, {"focus_points", 1}}, false, 1, 0},
  };
  for (const Row& r : rows) {
    const Dictionary out = R::refocus(r.data);
    // These rows have no name, so the input record itself is printed with a failure.
    SCOPED_TRACE(engine::Variant(r.data).stringify());
    EXPECT_EQ(out.get_bool("can_refocus"), r.done);
    EXPECT_EQ(out.get_int("focus_points"), r.points);
    EXPECT_EQ(out.get_int("points_restored"), r.restored);
    // The two keys exclude each other: a duration appears just when the Refocus happens, a reason
    // just when it is refused. Code that reads the result may therefore test for either key.
    EXPECT_EQ(out.has("duration_minutes"), r.done);
    EXPECT_EQ(out.has("reason"), !r.done);
    // A missing reason reads as empty text, which lets one line cover both outcomes.
    EXPECT_EQ(out.get_string("reason"), r.done ? "" : "missing_focus_pool");
  }

  struct Wound {
    int64_t hp, max, wounded, minutes;
    bool removed;
  };
  // Wounded ends with full hit points, at least 10 minutes of rest and a value above 0 to remove.
  // The middle rows each break one condition (9 minutes, 19 of 20 hit points, wounded 0), and the
  // last shows that 25 of 20 counts as full.
  const Wound wounds[] = {{20, 20, 2, 10, true},
                          {20, 20, 2, 9, false},
                          {19, 20, 2, 60, false},
                          {20, 20, 0, 60, false},
                          {25, 20, 1, 10, true}};
  for (const Wound& w : wounds) {
    const Dictionary out = R::wounded_after_full_hp_rest(Dictionary{{"current_hp", w.hp},
                                                                    {"max_hp", w.max},
                                                                    {"wounded", w.wounded},
                                                                    {"rest_minutes", w.minutes}});
    EXPECT_EQ(out.get_bool("removed"), w.removed) << w.hp << " " << w.minutes;
    // A rest that does not qualify leaves the value as it was; one that does clears it to 0 in one
    // go, not by a step.
    EXPECT_EQ(out.get_int("wounded"), w.removed ? 0 : w.wounded);
  }
  // Without max_hp the character is at its maximum.
  EXPECT_TRUE(R::wounded_after_full_hp_rest(
                  Dictionary{{"current_hp", 7}, {"wounded", 1}, {"rest_minutes", 10}})
                  .get_bool("removed"));

  // Sixteen hours awake is the last value without fatigue and seventeen the first with it.
  EXPECT_FALSE(R::fatigue_from_wakefulness(16).get_bool("fatigued"));
  EXPECT_EQ(R::fatigue_from_wakefulness(17), (Dictionary{{"hours_without_rest", 17},
                                                         {"fatigued", true},
                                                         {"minimum_rest_to_recover_hours", 8}}));
  // Negative hours are raised to 0 in the result, not echoed.
  EXPECT_EQ(R::fatigue_from_wakefulness(-3).get_int("hours_without_rest"), 0);
}

namespace {

// With the id alone this gives a spell that costs a focus point; source and tradition are then
// present but empty. Passing false for costs makes it a focus cantrip.
Dictionary spell(const char* id, bool costs = true, const char* source = "",
                 const char* tradition = "") {
  return Dictionary{
      {"id", id}, {"costs_focus_point", costs}, {"source", source}, {"tradition", tradition}};
}

}  // namespace

TEST(PF2eFocusPoints, PoolFromFocusSpells) {
  // The pool stops at 3 points while focus_spells_counted still reports all 4 spells. With no
  // current_focus_points in the input the pool starts full.
  const Dictionary four = FP::focus_pool(
      Dictionary{{"focus_spells", Array{spell("a"), spell("b"), spell("c"), spell("d")}}});
  EXPECT_EQ(four.get_int("max_focus_points"), 3);
  EXPECT_EQ(four.get_int("current_focus_points"), 3);
  EXPECT_EQ(four.get_int("focus_spells_counted"), 4);

  // The list mixes entries that count with ones that must not: text and a nested list are passed
  // over, shield_block is set aside because it costs no point, and a spell with an empty id still
  // counts. That leaves 3 spells, so the 9 current points are lowered to 3.
  const Dictionary mixed = FP::focus_pool(
      Dictionary{{"focus_spells",
                  Array{spell("lay_on_hands", true, " Champion ", " Divine "), "junk",
                        spell("shield_block", false, "Champion"), spell("", true, "Oath", "arcane"),
                        Array{1}, spell("heal_touch", true, "", "divine")}},
                 {"current_focus_points", 9}});
  // Sources are trimmed, listed once and left out when empty. Traditions are trimmed and put in
  // lower case, so " Divine " becomes "divine"; the spell without an id gets no entry there
  // although its tradition is given.
  EXPECT_EQ(mixed, (Dictionary{{"has_focus_pool", true},
                               {"max_focus_points", 3},
                               {"current_focus_points", 3},
                               {"focus_spells_counted", 3},
                               {"focus_spell_ids", Array{"lay_on_hands", "", "heal_touch"}},
                               {"focus_cantrips_excluded", Array{"shield_block"}},
                               {"sources", Array{"Champion", "Oath"}},
                               {"spell_traditions", Dictionary{{"lay_on_hands", "divine"},
                                                               {"heal_touch", "divine"}}}}));

  // The cantrip adds nothing to the size, so two costing spells make a pool of 2. A current value
  // of -1 is raised to 0, unlike a missing one, which means a full pool.
  const Dictionary two = FP::focus_pool(
      Dictionary{{"focus_spells", Array{spell("a"), spell("b"), spell("cantrip", false)}},
                 {"current_focus_points", -1}});
  EXPECT_EQ(two.get_int("max_focus_points"), 2);
  EXPECT_EQ(two.get_int("current_focus_points"), 0);
  EXPECT_EQ(two.get_array("focus_cantrips_excluded"), Array{"cantrip"});

  // Text in place of the spell list reads as no spells, which gives a record without a pool.
  const Dictionary none = FP::focus_pool(Dictionary{{"focus_spells", "many"}});
  EXPECT_FALSE(none.get_bool("has_focus_pool"));
  EXPECT_EQ(none.get_int("max_focus_points"), 0);
}

TEST(PF2eFocusPoints, CastPrepareAndRefocus) {
  struct Cast {
    int64_t current;
    bool costs;
    bool cast;
    int64_t after, spent;
  };
  // A spell that costs a point is refused at 0, while a cantrip still goes through at 0 and spends
  // nothing. A count of -3 is raised to 0 first, so the refusal reports 0 points.
  const Cast casts[] = {{2, true, true, 1, 1},
                        {0, true, false, 0, 0},
                        {0, false, true, 0, 0},
                        {-3, true, false, 0, 0}};
  for (const Cast& c : casts) {
    const Dictionary out = FP::cast_focus_spell(
        Dictionary{{"current_focus_points", c.current}, {"max_focus_points", 3}},
        Dictionary{{"costs_focus_point", c.costs}});
    SCOPED_TRACE(c.current);
    EXPECT_EQ(out.get_bool("can_cast"), c.cast);
    EXPECT_EQ(out.get_string("reason"), c.cast ? "" : "insufficient_focus_points");
    EXPECT_EQ(out.get_int("current_focus_points"), c.after);
    EXPECT_EQ(out.get_int("focus_points_spent"), c.spent);
    EXPECT_FALSE(out.get_bool("uses_spell_slot"));
    // get_bool also gives false for a missing key, so this check is what shows that the flag is
    // really in the record, for refusals too.
    EXPECT_TRUE(out.has("uses_spell_slot"));
  }
  // Without a maximum the pool holds what it has; it may exceed a maximum given.
  EXPECT_EQ(
      FP::cast_focus_spell(Dictionary{{"current_focus_points", 2}}).get_int("max_focus_points"), 2);
  // The cast takes 1 from the 5 points held and does not cut them to the maximum of 1 first, so 4
  // remain.
  EXPECT_EQ(FP::cast_focus_spell(Dictionary{{"current_focus_points", 5}, {"max_focus_points", 1}})
                .get_int("current_focus_points"),
            4);

  // Preparing sets the current points to the maximum whatever was left, here from 1 to 3.
  EXPECT_EQ(
      FP::daily_preparations(Dictionary{{"max_focus_points", 3}, {"current_focus_points", 1}}),
      (Dictionary{{"has_focus_pool", true},
                  {"max_focus_points", 3},
                  {"current_focus_points", 3},
                  {"replenished", true}}));
  // replenished means that points were gained, not that the call succeeded: a full pool reports
  // false, and so does one above its maximum, below.
  EXPECT_FALSE(
      FP::daily_preparations(Dictionary{{"max_focus_points", 3}, {"current_focus_points", 3}})
          .get_bool("replenished"));
  EXPECT_FALSE(
      FP::daily_preparations(Dictionary{{"max_focus_points", 2}, {"current_focus_points", 5}})
          .get_bool("replenished"));

  // The Refocus of the pool record, beside the rest-side one above.
  struct Refocus {
    Dictionary pool;
    bool done;
    int64_t points, restored;
  };
  // Without a has_focus_pool flag the maximum decides whether there is a pool: 3 means yes, 0
  // means no. A flag that is given wins, so true with a maximum of 0 is accepted and restores
  // nothing, where the rest-side version refuses. A refusal here caps the points, 5 to 3, while
  // the rest-side one reports them uncapped.
  const Refocus refocus[] = {
      {{{"max_focus_points", 3}, {"current_focus_points", 2}}, true, 3, 1},
      {{{"max_focus_points", 3}, {"current_focus_points", 3}}, true, 3, 0},
      {{{"max_focus_points", 3}, {"current_focus_points", 7}}, true, 3, 0},
      {{{"has_focus_pool", true}, {"max_focus_points", 0}}, true, 0, 0},
      {{{"has_focus_pool", false}, {"max_focus_points", 3}, {"current_focus_points", 5}},
       false,
       3,
       0},
      {{{"max_focus_points", 0}}, false, 0, 0},
  };
  for (const Refocus& r : refocus) {
    const Dictionary out = FP::refocus(r.pool);
    SCOPED_TRACE(engine::Variant(r.pool).stringify());
    EXPECT_EQ(out.get_bool("can_refocus"), r.done);
    EXPECT_EQ(out.get_string("reason"), r.done ? "" : "no_focus_pool");
    // The duration is in the record for refusals too, unlike the result of R::refocus, which
    // leaves it out.
    EXPECT_EQ(out.get_int("duration_minutes"), 10);
    EXPECT_EQ(out.get_int("current_focus_points"), r.points);
    EXPECT_EQ(out.get_int("points_restored"), r.restored);
  }
}

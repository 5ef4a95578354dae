// Malformed records fed to rest and preparations, the focus pool, Earn
// Income and Subsist, crafting and the fixture runner: a value of the wrong
// kind under any key reads as that key's default, so the answer equals the
// answer without the key; huge numbers are clamped so income x days and
// reduction x days stay in range; nothing throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "rules/pf2e_crafting.h"
#include "rules/pf2e_downtime_income.h"
#include "rules/pf2e_fixture_runner.h"
#include "rules/pf2e_focus_points.h"
#include "rules/pf2e_modifier.h"
#include "rules/pf2e_rest_preparation.h"
#include "rules/pf2e_rules_fixture.h"
#include "rules_junk_input.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Where the tests need the smallest int64_t they write -MAX - 1, since its positive counterpart
// does not fit the type.
constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
// The value that huge inputs are expected to be clamped to. It leaves room for products: LIMIT *
// LIMIT is 1e18 and int64_t holds about 9.2e18, so price times quantity fits.
constexpr int64_t LIMIT = 1'000'000'000;

// Keys whose value is a text (any text is a value there), a record (any
// record is one) or a list of records (any entry is an expectation).
const std::set<std::string> TEXT_KEYS = {"proficiency_rank", "rarity", "id",     "source",
                                         "tradition",        "name",   "attack", "kind"};
const std::set<std::string> RECORD_KEYS = {"per_day_uses", "per_day_max_uses"};
const std::set<std::string> RECORD_LIST_KEYS = {"expectations"};

// Tells which values are legitimate for a key and hence may change the answer. A text under rarity
// qualifies and a list there does not; a number qualifies under none of the keys named above.
bool is_value_for(const std::string& key, const Variant& v) {
  return (v.string_ptr() && TEXT_KEYS.count(key)) || (v.dict_ptr() && RECORD_KEYS.count(key)) ||
         (v.array_ptr() && RECORD_LIST_KEYS.count(key));
}

using rules_junk::with;
using EntryPoint = rules_junk::EntryPoint;

// Binds the predicate above, so the tests pass just a label, a function and a record to put the
// junk into.
void expect_junk_reads_as_absent(const EntryPoint& e) {
  rules_junk::expect_reads_as_absent(e, is_value_for);
}

}  // namespace

TEST(PF2eDowntimeBadInput, RestPreparation) {
  using R = PF2eRestPreparation;
  const Dictionary rest{{"level", 4},          {"current_hp", 10},
                        {"max_hp", 50},        {"constitution_modifier", 3},
                        {"duration_hours", 6}, {"sleeping_in_armor", true},
                        {"was_fatigued", true}};
  expect_junk_reads_as_absent({"overnight rest", &R::overnight_rest, rest});
  expect_junk_reads_as_absent({"long-term rest", &R::long_term_rest, rest});
  expect_junk_reads_as_absent({"daily preparations", &R::daily_preparations,
                               Dictionary{{"rested", true},
                                          {"hours_since_last_daily_preparations", 30},
                                          {"per_day_uses", Dictionary{{"rage", 1}}},
                                          {"per_day_max_uses", Dictionary{{"rage", 3}}},
                                          {"max_focus_points", 2},
                                          {"invested_items_requested", 4}}});
  expect_junk_reads_as_absent(
      {"refocus", &R::refocus,
       Dictionary{{"has_focus_pool", true}, {"max_focus_points", 3}, {"focus_points", 1}}});
  expect_junk_reads_as_absent(
      {"wounded", &R::wounded_after_full_hp_rest,
       Dictionary{{"current_hp", 9}, {"max_hp", 9}, {"wounded", 2}, {"rest_minutes", 15}}});

  // A uses-a-day entry that is no number leaves the uses left alone.
  Dictionary per_day;
  // The junk's text becomes the key, so the loop below can give the same set of keys a use count
  // of 1. The counts must come back untouched, which needs both records to name the same uses.
  for (const Variant& junk : rules_junk::values()) per_day.set(junk.stringify(), junk);
  Dictionary uses;
  for (const auto& [k, v] : per_day) uses.set(k, 1);
  EXPECT_EQ(R::daily_preparations(
                Dictionary{{"rested", true}, {"per_day_uses", uses}, {"per_day_max_uses", per_day}})
                .get_dict("per_day_uses"),
            uses);

  const Dictionary huge{{"level", MAX},
                        {"constitution_modifier", MAX},
                        {"current_hp", MAX},
                        {"max_hp", MAX},
                        {"duration_hours", MAX}};
  EXPECT_EQ(R::long_term_rest(huge).get_int("current_hp"), LIMIT);
  // From 0 hit points the recovery is the full clamped maximum, with level and constitution at
  // their largest too.
  EXPECT_EQ(R::long_term_rest(with(huge, "current_hp", 0)).get_int("hp_recovered"), LIMIT);
  EXPECT_EQ(R::overnight_rest(huge).get_int("duration_hours"), LIMIT);
  EXPECT_EQ(R::fatigue_from_wakefulness(MAX).get_int("hours_without_rest"), LIMIT);
  // Hours have a floor of 0, so even the smallest int64_t does not come back as negative time.
  EXPECT_EQ(R::fatigue_from_wakefulness(-MAX - 1).get_int("hours_without_rest"), 0);
  // Invested items have a cap of their own, 10, far below the general clamp.
  EXPECT_EQ(R::daily_preparations(Dictionary{{"rested", true}, {"invested_items_requested", MAX}})
                .get_int("invested_items"),
            10);
}

TEST(PF2eDowntimeBadInput, FocusPoints) {
  using FP = PF2eFocusPoints;
  const Dictionary spell{{"id", "lay_on_hands"},
                         {"costs_focus_point", false},
                         {"source", "Champion"},
                         {"tradition", "divine"}};
  expect_junk_reads_as_absent(
      {"focus pool", &FP::focus_pool,
       Dictionary{{"focus_spells", Array{spell, spell}}, {"current_focus_points", 1}}});
  // Junk inside a spell record reads as that key's default.
  expect_junk_reads_as_absent(
      {"focus spell record",
       [](const Dictionary& s) {
         // The second spell stays fixed while keys of the first are junked, so the list holds two
         // records throughout.
         return FP::focus_pool(Dictionary{{"focus_spells", Array{s, Dictionary{{"id", "b"}}}}});
       },
       spell});
  // Entries that are not records are skipped (a record is a spell of defaults).
  Array noisy{spell};
  for (const Variant& junk : rules_junk::values())
    if (!junk.dict_ptr()) noisy.push_back(junk);
  EXPECT_EQ(FP::focus_pool(Dictionary{{"focus_spells", noisy}}),
            FP::focus_pool(Dictionary{{"focus_spells", Array{spell}}}));

  const Dictionary pool{
      {"has_focus_pool", true}, {"max_focus_points", 3}, {"current_focus_points", 1}};
  // The lambda settles the one-argument call; the function can also take a spell as a second
  // argument, which the next check junks on its own against a fixed pool.
  expect_junk_reads_as_absent(
      {"cast", [](const Dictionary& p) { return FP::cast_focus_spell(p); }, pool});
  expect_junk_reads_as_absent({"cast spell",
                               [&](const Dictionary& s) { return FP::cast_focus_spell(pool, s); },
                               Dictionary{{"costs_focus_point", false}}});
  expect_junk_reads_as_absent({"daily preparations", &FP::daily_preparations, pool});
  expect_junk_reads_as_absent({"refocus", &FP::refocus, pool});

  // The count is clamped before the point is spent, hence LIMIT - 1 and not LIMIT.
  EXPECT_EQ(FP::cast_focus_spell(Dictionary{{"current_focus_points", MAX}})
                .get_int("current_focus_points"),
            LIMIT - 1);
  EXPECT_EQ(FP::refocus(Dictionary{{"max_focus_points", MAX}, {"current_focus_points", MAX}})
                .get_int("current_focus_points"),
            LIMIT);
}

TEST(PF2eDowntimeBadInput, DowntimeIncome) {
  using DI = PF2eDowntimeIncome;
  const Array mods{PF2eModifier::bonus(2, "circumstance").to_dictionary()};
  // With 6 + 2 against DC 22 the rolls total 9, 17, 23 and 28. That gives a critical failure, a
  // failure, a success and, through the natural 20, a critical success, so junk is tried on all
  // four outcomes.
  for (int64_t roll : {1, 9, 15, 20}) {
    expect_junk_reads_as_absent({"earn income",
                                 [=](const Dictionary& o) { return DI::earn_income(6, roll, o); },
                                 Dictionary{{"proficiency_rank", "master"},
                                            {"task_level", 9},
                                            {"days", 3},
                                            {"dc", 22},
                                            {"modifiers", mods}}});
    expect_junk_reads_as_absent(
        {"subsist", [=](const Dictionary& o) { return DI::subsist(4, roll, o); },
         Dictionary{{"after_exploration_hours", 4}, {"dc", 12}, {"modifiers", mods}}});
  }
  // The task level is clamped to 20, where a legendary critical success pays 30000 a day. LIMIT
  // days of it come to 3e13; unclamped, 30000 * MAX would overflow.
  const Dictionary most = DI::earn_income(
      MAX, 20, Dictionary{{"proficiency_rank", "legendary"}, {"task_level", MAX}, {"days", MAX}});
  EXPECT_EQ(most.get_int("daily_income_cp"), 30000);
  EXPECT_EQ(most.get_int("total_income_cp"), 30000 * LIMIT);
  EXPECT_EQ(
      DI::earn_income(-MAX, 1, Dictionary{{"proficiency_rank", "trained"}, {"task_level", -MAX}})
          .get_int("task_level"),
      0);
  // The modifier is clamped first and the exploration penalty of -5 comes after.
  EXPECT_EQ(DI::subsist(MAX, 1, Dictionary{{"dc", MAX}, {"after_exploration_hours", MAX}})
                .get_int("modifier"),
            LIMIT - 5);
  // With the critical flag a level past 20 still pays the level 20 amount; the failure column
  // below gives 0 out there instead.
  EXPECT_EQ(DI::income_earned_cp(MAX, "legendary", true), 30000);
  EXPECT_EQ(DI::income_earned_cp(-MAX - 1, "legendary"), 0);
  EXPECT_EQ(DI::failure_income_cp(MAX), 0);
}

TEST(PF2eDowntimeBadInput, Crafting) {
  using C = PF2eCrafting;
  const Dictionary data{{"item_level", 3},
                        {"character_level", 5},
                        {"proficiency_rank", "expert"},
                        {"item_price_cp", 300},
                        {"raw_materials_cp", 200},
                        {"item_traits", Array{"consumable", "alchemical"}},
                        {"rarity", "uncommon"},
                        {"has_access", true},
                        {"has_formula", true},
                        {"has_tools", true},
                        {"has_workshop", true},
                        {"has_alchemical_crafting", true},
                        {"has_magical_crafting", true},
                        {"additional_days", 2},
                        {"dc", 17},
                        {"quantity", 6},
                        {"ammunition_batch_size", 3},
                        {"modifiers", Array{PF2eModifier::bonus(1, "item").to_dictionary()}}};
  expect_junk_reads_as_absent({"requirements", &C::check_requirements, data});
  expect_junk_reads_as_absent({"setup", &C::setup, data});
  expect_junk_reads_as_absent({"batch", &C::batch_setup, data});
  expect_junk_reads_as_absent(
      {"ammunition batch", &C::batch_setup, with(data, "item_traits", Array{"ammunition"})});
  // A +8 with the +1 item bonus against DC 17 totals 10, 14, 21 and 29: the natural 1 turns the
  // first failure into a critical one, then come a failure, a success and a critical success.
  for (int64_t roll : {1, 5, 12, 20})
    expect_junk_reads_as_absent(
        {"craft", [=](const Dictionary& d) { return C::craft(8, roll, d); }, data});

  const Dictionary huge{
      {"item_level", MAX},    {"character_level", MAX}, {"proficiency_rank", "legendary"},
      {"item_price_cp", MAX}, {"additional_days", MAX}, {"quantity", MAX}};
  const Dictionary crafted = C::craft(MAX, 20, huge);
  EXPECT_EQ(crafted.get_int("dc"), LIMIT);  // the check clamps its DC
  EXPECT_EQ(crafted.get_int("daily_reduction_cp"), 30000);
  // Half of the clamped price, 5e8, is left after the raw materials, and LIMIT extra days at 30000
  // would take off 3e13, so the remainder stops at 0.
  EXPECT_EQ(crafted.get_int("remaining_completion_cost_cp"), 0);
  EXPECT_EQ(crafted.get_int("minimum_raw_materials_cp"), LIMIT / 2);
  const Dictionary batch = C::batch_setup(huge);
  // Price and quantity are clamped separately before being multiplied; the product, 1e18, is above
  // LIMIT and is not clamped again.
  EXPECT_EQ(batch.get_int("total_price_cp"), LIMIT * LIMIT);
  EXPECT_EQ(batch.get_int("minimum_raw_materials_cp"), LIMIT * LIMIT / 2);
  // Above level 25 the DC grows by 2 a level from 50, so here it comes to 2 * LIMIT. That is why
  // the craft check above had something to clamp.
  EXPECT_EQ(C::crafting_dc(MAX), 50 + 2 * (LIMIT - 25));
  EXPECT_EQ(C::formula_price_cp(MAX), 350000);
  EXPECT_EQ(C::formula_price_cp(-MAX - 1), 50);
  EXPECT_EQ(C::minimum_raw_materials_cp(MAX), LIMIT / 2);
}

TEST(PF2eDowntimeBadInput, FixtureRecords) {
  // The creature gives no armor class, and the checks below rely on the 10 that is then reported.
  const Dictionary creature{{"name", "Post"}, {"hit_points", 12}};
  auto run = [&](const Dictionary& expectation) {
    return PF2eFixtureRunner::run_fixture(PF2eRulesFixture(
        "post", Dictionary{{"creature", creature}, {"expectations", Array{expectation}}}));
  };
  // The expected values are compared as given, so only the other keys are junked.
  const Dictionary kinds[] = {
      {{"kind", "armor_class"}},
      {{"kind", "save"}, {"name", "reflex"}},
      {{"kind", "skill"}, {"name", "stealth"}},
      {{"kind", "strike_modifier"}, {"attack", "fist"}},
      {{"kind", "strike_damage"},
       {"attack", "fist"},
       {"critical", true},
       {"target_defenses", Dictionary{{"weaknesses", Dictionary{{"all", 2}}}}}},
      {{"kind", "apply_damage"}, {"amount", 4}},
      {{"kind", "check"}, {"die_roll", 12}, {"modifier", 3}, {"dc", 15}},
  };
  // The pointer from c_str() is valid during the call, because even a temporary string lasts until
  // the end of the full expression. An entry kept in a variable for later use would not have that
  // guarantee.
  for (const Dictionary& kind : kinds)
    expect_junk_reads_as_absent({kind.get_string("kind").c_str(), run, kind});
  // Here the junk goes one level up, in place of the creature or the whole expectation list.
  expect_junk_reads_as_absent(
      {"fixture data",
       [](const Dictionary& d) { return PF2eFixtureRunner::run_fixture(PF2eRulesFixture("f", d)); },
       Dictionary{{"creature", creature},
                  {"expectations", Array{Dictionary{{"kind", "armor_class"}, {"expected", 10}}}}}});

  // A junk expected value is shown as it is and matches nothing.
  const Dictionary report = run(Dictionary{{"kind", "armor_class"}, {"expected", Array{10}}});
  EXPECT_EQ(report.get_array("failures"), Array{"post armor_class: expected [10], got 10"});
  // Huge damage against 12 hit points leaves 0, not a negative count.
  EXPECT_EQ(run(Dictionary{{"kind", "apply_damage"}, {"amount", MAX}, {"expected_current_hp", 0}})
                .get_bool("passed"),
            true);
  // Roll and modifier are clamped one by one, so their sum may reach 2 * LIMIT. No dc is given,
  // and the result still counts as a critical success.
  EXPECT_EQ(run(Dictionary{{"kind", "check"},
                           {"die_roll", MAX},
                           {"modifier", MAX},
                           {"expected_total", 2 * LIMIT},
                           {"expected_degree", 3}})
                .get_bool("passed"),
            true);
}

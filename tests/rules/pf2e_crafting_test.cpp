// Craft: the requirements in their order, setup, the Crafting check with its
// daily reduction from the income table or its lost materials, the DC above
// the level table, batches and formula prices.
#include <gtest/gtest.h>

#include <functional>

#include "rules/pf2e_crafting.h"
#include "rules/pf2e_difficulty_classes.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using C = PF2eCrafting;

// Covers the gate in three passes: a job that meets everything, the same job broken in more and
// more places, and then sparse jobs that lean on the default values.
TEST(PF2eCrafting, RequirementsAreTestedInOrder) {
  // Meets every requirement; each breaker breaks one, in table order.
  const Dictionary base{{"item_level", 10},
                        {"character_level", 20},
                        {"proficiency_rank", "master"},
                        {"item_price_cp", 1000},
                        {"raw_materials_cp", 500},
                        {"rarity", "Uncommon"},
                        {"has_access", true},
                        {"item_traits", Array{"Alchemical", " Magic "}},
                        {"has_alchemical_crafting", true},
                        {"has_magical_crafting", true}};
  // The order of this array is the rule under test, so a new requirement has to go in at the
  // position where the code tests it. Each breaker must leave the earlier requirements intact:
  // raising the item to level 17 still passes the level test because the character is level 20.
  // The last one offers 499 against a minimum of 500, half the price of 1000.
  const std::pair<const char*, std::function<void(Dictionary&)>> breakers[] = {
      {"item_above_character_level", [](Dictionary& d) { d.set("character_level", 9); }},
      {"legendary_required_for_17th_level_item", [](Dictionary& d) { d.set("item_level", 17); }},
      {"master_required_for_9th_level_item",
       [](Dictionary& d) { d.set("proficiency_rank", "expert"); }},
      {"access_required", [](Dictionary& d) { d.set("has_access", false); }},
      {"tools_or_workshop_required", [](Dictionary& d) { d.set("has_workshop", false); }},
      {"alchemical_crafting_required",
       [](Dictionary& d) { d.set("has_alchemical_crafting", false); }},
      {"magical_crafting_required", [](Dictionary& d) { d.set("has_magical_crafting", false); }},
      {"insufficient_raw_materials", [](Dictionary& d) { d.set("raw_materials_cp", 499); }},
  };
  // The whole dictionary is compared, so an extra or missing key fails as well. A usable job
  // carries an empty reason along with the two material amounts.
  EXPECT_EQ(C::check_requirements(base), (Dictionary{{"usable", true},
                                                     {"reason", ""},
                                                     {"minimum_raw_materials_cp", 500},
                                                     {"raw_materials_cp", 500}}));
  const size_t n = std::size(breakers);
  // Applies every breaker from `first` to the end, so all the later requirements are broken too
  // and only the order decides which reason is reported. With `first` at 2, rank, access, tools,
  // both crafting feats and materials all fail, yet the master rank must be named.
  for (size_t first = 0; first < n; ++first) {
    Dictionary d = base;
    for (size_t i = first; i < n; ++i) breakers[i].second(d);
    // A refusal has the same shape from both calls: `craft` hands it back with `rolled` false and
    // no check or cost keys. The modifier of 40 and roll of 20 show that a splendid result can't
    // get past a requirement.
    const Dictionary refused{
        {"usable", false}, {"rolled", false}, {"reason", breakers[first].first}};
    EXPECT_EQ(C::check_requirements(d), refused);
    EXPECT_EQ(C::craft(40, 20, d), refused);
  }

  // `data` holds just the keys that matter to the case, leaving the others to their defaults. An
  // empty `reason` means the job is usable.
  struct Case {
    Dictionary data;
    const char* reason;
  };
  // Pins the edges. Rank starts to matter at item level 9, so an untrained crafter may still make
  // a level 8 item. A formula stands in for access to a rare item. The trait "MAGICAL" asks for
  // the same feat as " Magic " above, whatever the case or padding.
  const Case cases[] = {
      {{{"item_level", 5}, {"character_level", 4}, {"has_tools", false}},
       "item_above_character_level"},
      {{{"item_level", 17}, {"character_level", 17}}, "legendary_required_for_17th_level_item"},
      {{{"item_level", 9}, {"character_level", 9}, {"proficiency_rank", "expert"}},
       "master_required_for_9th_level_item"},
      {{{"rarity", "rare"}}, "access_required"},
      {{{"rarity", "rare"}, {"has_formula", true}}, ""},
      {{{"has_tools", false}}, "tools_or_workshop_required"},
      {{{"item_traits", Array{"MAGICAL"}}}, "magical_crafting_required"},
      {{{"item_level", 8}, {"character_level", 8}, {"proficiency_rank", "untrained"}}, ""},
      {{{"item_price_cp", 15}}, ""},
      {{{"item_price_cp", 15}, {"raw_materials_cp", 7}}, "insufficient_raw_materials"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(C::check_requirements(c.data).get_string("reason"), c.reason)
        << engine::Variant(c.data).stringify();
  // When no materials are named, the job is taken to bring exactly the minimum. Half of 15 is 7.5,
  // rounded up to 8, which is why offering 7 was refused above.
  EXPECT_EQ(C::check_requirements(Dictionary{{"item_price_cp", 15}}).get_int("raw_materials_cp"),
            8);
}

TEST(PF2eCrafting, SetupAndCheck) {
  // Setup splits the price in two: 8 in materials up front and 15 - 8 = 7 still to pay. The halves
  // must add up to the price, so the rounding falls on the materials only.
  EXPECT_EQ(
      C::setup(Dictionary{{"item_price_cp", 15}}),
      (Dictionary{{"setup_days", 2}, {"minimum_raw_materials_cp", 8}, {"remaining_price_cp", 7}}));
  // Owning the formula cuts setup from two days to one.
  EXPECT_EQ(C::setup(Dictionary{{"has_formula", true}}).get_int("setup_days"), 1);

  // Shared by the full comparison below and the first row of the table. Total 5 + 10 = 15 beats DC
  // 14, a plain success. After materials 500 is left, and four days at 20 take off 80, leaving
  // 420.
  const Dictionary job{{"item_price_cp", 1000}, {"raw_materials_cp", 500}, {"additional_days", 4}};
  // Item level 0: DC 14.
  EXPECT_EQ(
      C::craft(5, 10, job),
      (Dictionary{
          {"usable", true},
          {"rolled", true},
          {"check",
           Dictionary{{"die_roll", 10}, {"modifier", 5}, {"total", 15}, {"dc", 14}, {"degree", 2}}},
          {"degree", 2},
          {"dc", 14},
          {"setup_days", 2},
          {"minimum_raw_materials_cp", 500},
          {"remaining_price_cp", 500},
          {"raw_materials_expended_cp", 500},
          {"successful", true},
          {"must_start_over", false},
          {"daily_reduction_cp", 20},
          {"additional_days", 4},
          {"can_complete_immediately_for_cp", 500},
          {"remaining_completion_cost_cp", 420},
          {"salvaged_materials_cp", 0},
          {"ruined_materials_cp", 0}}));

  // `immediately` is the price still open before any extra days, `remaining` the same after the
  // daily reduction. `expended`, `salvaged` and `ruined` say where the raw materials went.
  struct Row {
    const char* what;
    int64_t modifier, roll;
    Dictionary data;
    int64_t degree, reduction, immediately, remaining, expended, salvaged, ruined;
  };
  // On a success the open price is the price less the materials brought: 1000 - 900 = 100, and ten
  // days at 20 stop at 0 instead of going negative. On a failure it is the price less the minimum,
  // so bringing 95 of 100 still shows 50. A critical failure ruins 95 / 10 = 9, rounded down, and
  // 86 comes back.
  const Row rows[] = {
      {"critical success pays the next level", 5, 20, job, 3, 30, 500, 380, 500, 0, 0},
      {"more raw materials, less to pay",
       5,
       10,
       {{"item_price_cp", 1000}, {"raw_materials_cp", 900}, {"additional_days", 10}},
       2,
       20,
       100,
       0,
       900,
       0,
       0},
      {"failure salvages everything",
       0,
       8,
       {{"item_price_cp", 100}, {"raw_materials_cp", 95}},
       1,
       0,
       50,
       50,
       0,
       95,
       0},
      {"critical failure ruins a tenth",
       0,
       1,
       {{"item_price_cp", 100}, {"raw_materials_cp", 95}},
       0,
       0,
       50,
       50,
       0,
       86,
       9},
      {"untrained success pays no progress",
       5,
       10,
       {{"proficiency_rank", "untrained"}, {"item_price_cp", 100}, {"additional_days", 3}},
       2,
       0,
       50,
       50,
       50,
       0,
       0},
      {"level 20 success: the ordinary row",
       15,
       10,
       {{"item_level", 5},
        {"character_level", 20},
        {"item_price_cp", 100000},
        {"additional_days", 1}},
       2,
       4000,
       50000,
       46000,
       50000,
       0,
       0},
      {"level 19 critical: the ordinary level-20 row",
       40,
       20,
       {{"item_level", 5},
        {"character_level", 19},
        {"item_price_cp", 100000},
        {"additional_days", 1}},
       3,
       4000,
       50000,
       46000,
       50000,
       0,
       0},
      {"level 20 critical: the critical row",
       40,
       20,
       {{"item_level", 5},
        {"character_level", 20},
        {"proficiency_rank", "Legendary"},
        {"item_price_cp", 100000},
        {"additional_days", 1}},
       3,
       30000,
       50000,
       20000,
       50000,
       0,
       0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Dictionary out = C::craft(r.modifier, r.roll, r.data);
    EXPECT_EQ(out.get_int("degree"), r.degree);
    // Degrees run from 0, critical failure, to 3, critical success. Success starts at 2, and
    // starting over is its exact opposite.
    EXPECT_EQ(out.get_bool("successful"), r.degree >= 2);
    EXPECT_EQ(out.get_bool("must_start_over"), r.degree < 2);
    EXPECT_EQ(out.get_int("daily_reduction_cp"), r.reduction);
    EXPECT_EQ(out.get_int("can_complete_immediately_for_cp"), r.immediately);
    EXPECT_EQ(out.get_int("remaining_completion_cost_cp"), r.remaining);
    EXPECT_EQ(out.get_int("raw_materials_expended_cp"), r.expended);
    EXPECT_EQ(out.get_int("salvaged_materials_cp"), r.salvaged);
    EXPECT_EQ(out.get_int("ruined_materials_cp"), r.ruined);
  }
}

TEST(PF2eCrafting, DcAboveTheLevelTable) {
  // The level DC table stops at 25; crafting goes on by 2 a level.
  EXPECT_EQ(PF2eDifficultyClasses::level_dc(26), 0);
  const std::pair<int64_t, int64_t> levels[] = {{0, 14}, {20, 40}, {25, 50}, {26, 52}, {27, 54}};
  for (const auto& [level, dc] : levels) {
    EXPECT_EQ(C::crafting_dc(level), dc) << level;
    // The character is level 30 and legendary so that the high items pass the requirements; a
    // refusal would carry no `dc` to compare.
    const Dictionary out = C::craft(
        0, 10,
        Dictionary{
            {"item_level", level}, {"character_level", 30}, {"proficiency_rank", "legendary"}});
    EXPECT_EQ(out.get_int("dc"), dc) << level;
  }
  // A `dc` in the data replaces the one from the item's level, and a negative one is raised to 0.
  EXPECT_EQ(C::craft(0, 10, Dictionary{{"dc", -4}}).get_int("dc"), 0);
  // Total 10 succeeds against the given 9 but would fail against the level 0 DC of 14, so the
  // override reaches the degree as well.
  EXPECT_EQ(C::craft(0, 10, Dictionary{{"dc", 9}}).get_int("degree"), 2);
}

TEST(PF2eCrafting, BatchesAndFormulas) {
  struct Row {
    Dictionary data;
    int64_t quantity;
    bool capped, at_once;
    int64_t total, minimum;
  };
  // Consumables stop at four, and six asked for sets `quantity_capped`. Ammunition ignores
  // `quantity` and takes its batch size, 10 unless given. Sizes and quantities below one become
  // one. The minimum is rounded on the total, not per item: three at 15 cost 45 and need 23, where
  // rounding each would give 24.
  const Row rows[] = {
      {{{"item_traits", Array{"Consumable"}}, {"quantity", 6}, {"item_price_cp", 15}},
       4,
       true,
       true,
       60,
       30},
      {{{"item_traits", Array{"consumable"}}, {"quantity", 3}, {"item_price_cp", 15}},
       3,
       false,
       true,
       45,
       23},
      {{{"item_traits", Array{"ammunition"}}, {"quantity", 50}, {"item_price_cp", 1}},
       10,
       false,
       false,
       10,
       5},
      {{{"item_traits", Array{"ammunition"}}, {"ammunition_batch_size", 0}, {"item_price_cp", 3}},
       1,
       false,
       false,
       3,
       2},
      {{{"item_traits", Array{"ammunition"}}, {"ammunition_batch_size", 20}, {"item_price_cp", 3}},
       20,
       false,
       false,
       60,
       30},
      {{{"quantity", 3}, {"item_price_cp", 7}}, 3, false, false, 21, 11},
      {{{"quantity", 0}}, 1, false, false, 0, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(C::batch_setup(r.data), (Dictionary{{"quantity", r.quantity},
                                                  {"quantity_capped", r.capped},
                                                  {"total_price_cp", r.total},
                                                  {"minimum_raw_materials_cp", r.minimum},
                                                  {"must_complete_batch_at_once", r.at_once}}))
        << engine::Variant(r.data).stringify();

  // Levels outside 0 to 20 take the price of the nearest end, so -1 costs the same as 0 and 25 the
  // same as 20.
  const std::pair<int64_t, int64_t> formulas[] = {
      {-1, 50}, {0, 50}, {1, 100}, {9, 3500}, {19, 200000}, {20, 350000}, {25, 350000}};
  for (const auto& [level, cp] : formulas) EXPECT_EQ(C::formula_price_cp(level), cp) << level;
  EXPECT_EQ(C::minimum_raw_materials_cp(15), 8);
  // A negative price needs no materials; the result is held at 0.
  EXPECT_EQ(C::minimum_raw_materials_cp(-15), 0);
}

/*
 * Checks how a pour is judged: a tally of bucket fills and lost metal becomes defects, a quality,
 * a grade and final weapon figures. Some tests go through MoltenPourState, others hand a PourTally
 * and MoldMeasures straight to pour_judgement, where exact fill levels can be set without running
 * a pour. judge writes into a PourResult the caller owns, and to_dictionary turns that into the
 * record PourResultSummary reads back. Defect order matters throughout, since ids are compared as
 * lists.
 */
#include "casting/pour_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "casting/molten_pour_state.h"

namespace vellicor {
namespace {

using engine::Dictionary;

std::vector<std::string> ids_of(const std::vector<PourDefect>& defects) {
  std::vector<std::string> ids;
  for (const PourDefect& d : defects) ids.push_back(d.id);
  return ids;
}

// Eighteen buckets at 1.0 and no losses. The last three figures go by position: spilled,
// overfilled, then cold volume, as the threshold cases below show by the defect each one raises.
PourTally full_tally() {
  return PourTally{std::vector<double>(18, 1.0), 0.0, 0.0, 0.0};
}

TEST(PourResult, NothingPouredIsScrapWithTheLongswordNumbers) {
  BladeMoldProfile profile;
  MoltenPourState state(no_mold_server_factory());
  state.setup(profile);

  const Dictionary score = state.get_score();
  EXPECT_EQ(score.get_float("quality"), 0.0);
  EXPECT_EQ(score.get_int("defect_count"), 2);

  const PourResult r = state.compute_weapon_result(profile.get_stats());
  EXPECT_EQ(r.grade, "Scrap");
  EXPECT_EQ(ids_of(r.defects), (std::vector<std::string>{"underfilled", "voids"}));
  EXPECT_EQ(ids_of(r.top_defects), (std::vector<std::string>{"underfilled", "voids"}));
  // An empty mold misses its whole fill and coverage, so both severities are 1 - 0 = 1.
  EXPECT_EQ(r.defects[0].severity, 1.0);
  EXPECT_EQ(r.defects[1].severity, 1.0);
  EXPECT_NEAR(r.quality_multiplier, 0.23, 1e-12);
  EXPECT_EQ(r.base_damage, 8);
  EXPECT_EQ(r.base_value, 117);
  EXPECT_EQ(r.base_handling, 16);
  // Damage and value are the base times the multiplier, rounded: 8 x 0.23 = 1.84 gives 2, and 117
  // x 0.23 = 26.91 gives 27. Handling drops far less, from 16 to 12, so it does not take the plain
  // multiplier.
  EXPECT_EQ(r.final_damage, 2);
  EXPECT_EQ(r.final_handling, 12);
  EXPECT_EQ(r.final_value, 27);

  // The typed stats judge the blade as their record does.
  EXPECT_EQ(state.compute_weapon_result_for(profile.compute_stats()).to_dictionary(),
            r.to_dictionary());

  // The same with an empty stats record: the mold length stands in.
  const PourResult bare = state.compute_weapon_result({});
  EXPECT_EQ(bare.base_damage, 7);
  EXPECT_EQ(bare.base_value, 99);
  EXPECT_EQ(bare.base_handling, 50);
  EXPECT_EQ(bare.final_damage, 2);
  EXPECT_EQ(bare.final_handling, 39);
  EXPECT_EQ(bare.final_value, 23);
}

TEST(PourResult, RecordKeysCarryTheStateAndTheDefectIds) {
  MoltenPourState state(no_mold_server_factory());
  state.configure_material({{"heat", 0.7}, {"material_name", "bronze"}});
  // Set directly with no pour, so the buckets stay empty and the spill comes third, after
  // underfilled and voids.
  state.spilled_volume = 0.3;
  const Dictionary r = state.get_weapon_result();
  const std::vector<std::string> keys = {"material_name",
                                         "quality",
                                         "quality_multiplier",
                                         "fill_fraction",
                                         "coverage_fraction",
                                         "forge_heat",
                                         "viscosity",
                                         "poured_volume",
                                         "spilled_volume",
                                         "overfilled_volume",
                                         "cold_volume",
                                         "splash_loss_volume",
                                         "grade",
                                         "base_damage",
                                         "final_damage",
                                         "base_handling",
                                         "final_handling",
                                         "base_value",
                                         "final_value",
                                         "defects",
                                         "defect_ids",
                                         "top_defects"};
  // Compares order as well as names, so a key added, dropped or moved in the record has to change
  // here too.
  EXPECT_EQ(engine::to_string_list(r.keys()), keys);
  EXPECT_EQ(r.get_string("material_name"), "bronze");
  EXPECT_EQ(r.get_float("forge_heat"), 0.7);
  EXPECT_EQ(r.get_float("spilled_volume"), 0.3);
  EXPECT_EQ(engine::to_string_list(r.get_array("defect_ids")),
            (std::vector<std::string>{"underfilled", "voids", "spill_waste"}));
  // Index 2 relies on the id order checked just above.
  const Dictionary spill = r.get_array("defects")[2].as_dict();
  EXPECT_EQ(spill, Dictionary({{"id", "spill_waste"},
                               {"label", "Spilled metal"},
                               {"severity", 0.3},
                               {"note", "Metal missed the mold cavity."}}));
}

TEST(PourResult, FlawlessPourIsExcellentAtFullValue) {
  PourResult r;
  pour_judgement::judge(full_tally(), pour_judgement::MoldMeasures::from_stats({}, 9.4), r);
  EXPECT_EQ(r.quality, 100.0);
  EXPECT_TRUE(r.defects.empty());
  EXPECT_DOUBLE_EQ(r.quality_multiplier, 1.0);
  EXPECT_EQ(r.grade, "Excellent");
  EXPECT_EQ(r.final_damage, r.base_damage);
  EXPECT_EQ(r.final_value, r.base_value);
  EXPECT_EQ(r.final_handling, r.base_handling);
}

TEST(PourResult, DefectThresholdsAndSeverityFloors) {
  struct Case {
    const char* name;
    PourTally tally;
    std::vector<std::string> ids;
    double last_severity;
  };
  // Twelve full buckets and one at 0.6: a fill fraction of exactly 0.7.
  std::vector<double> eleven(18, 0.0), twelve(18, 0.0), seventy(18, 0.0);
  for (int i = 0; i < 12; ++i) seventy[i] = 1.0;
  // (12 + 0.6) / 18 = 0.7 must raise no underfilled defect: the limit itself passes.
  seventy[12] = 0.6;
  // 11 / 18 = 0.61 covered raises voids and 12 / 18 = 0.67 does not, so the coverage limit lies
  // between them.
  for (int i = 0; i < 11; ++i) eleven[i] = 1.0;
  for (int i = 0; i < 12; ++i) twelve[i] = 1.0;
  // Small losses are lifted to a severity of 0.05 and large ones held at 1.0. Cold metal is
  // ignored up to and including 0.02, while a spill of 0.01 already counts. In the last two rows
  // the severity is the missing share: 1 - 11/18 = 7/18 for voids, 1 - 12/18 = 1/3 for
  // underfilled.
  const Case cases[] = {
      {"spill floor", {std::vector<double>(18, 1.0), 0.01, 0.0, 0.0}, {"spill_waste"}, 0.05},
      {"overfill", {std::vector<double>(18, 1.0), 0.0, 0.4, 0.0}, {"overfilled_ridges"}, 0.4},
      {"cold at threshold", {std::vector<double>(18, 1.0), 0.0, 0.0, 0.02}, {}, 0.0},
      {"cold above", {std::vector<double>(18, 1.0), 0.0, 0.0, 0.021}, {"cold_shuts"}, 0.05},
      {"cold capped", {std::vector<double>(18, 1.0), 0.0, 0.0, 3.0}, {"cold_shuts"}, 1.0},
      {"fill at 0.7", {seventy, 0.0, 0.0, 0.0}, {}, 0.0},
      {"eleven covered", {eleven, 0.0, 0.0, 0.0}, {"underfilled", "voids"}, 7.0 / 18.0},
      {"twelve covered", {twelve, 0.0, 0.0, 0.0}, {"underfilled"}, 1.0 - 12.0 / 18.0},
  };
  for (const Case& c : cases) {
    const std::vector<PourDefect> defects = pour_judgement::defects(c.tally);
    EXPECT_EQ(ids_of(defects), c.ids) << c.name;
    // back() on an empty vector is undefined, so rows that expect no defect stop at the id check.
    if (!defects.empty()) {
      EXPECT_NEAR(defects.back().severity, c.last_severity, 1e-12) << c.name;
    }
  }
  // The score penalty is separate from the severity floor: the same 0.01 spilled costs 0.25 here
  // but reads 0.05 as a defect.
  EXPECT_EQ(pour_judgement::score({std::vector<double>(18, 1.0), 0.01, 0.0, 0.0}).spill_penalty,
            0.25);
}

TEST(PourResult, TopDefectsKeepTheThreeMostSevereInListOrderOnTies) {
  std::vector<double> buckets(18, 0.0);
  for (int i = 0; i < 9; ++i) buckets[i] = 1.0;  // fill 0.5, coverage 0.5
  const PourTally tally{buckets, 0.3, 0.6, 0.5};
  PourResult r;
  pour_judgement::judge(tally, pour_judgement::MoldMeasures::from_stats({}, 9.4), r);
  EXPECT_EQ(ids_of(r.defects), (std::vector<std::string>{"underfilled", "voids", "spill_waste",
                                                         "overfilled_ridges", "cold_shuts"}));
  // Overfill leads with 0.6. Underfilled and voids tie at 1 - 9/18 = 0.5 and must keep their list
  // order, so an unstable sort by severity alone could break this.
  EXPECT_EQ(ids_of(r.top_defects),
            (std::vector<std::string>{"overfilled_ridges", "underfilled", "voids"}));
}

// A result handed on as a record reads back as the screens show it: its own
// record round-trips, a side pour's speed quality stands in for a missing
// quality, and what is missing or of the wrong kind stays missing.
TEST(PourResult, ARecordHandedOnReadsBackItsGradeAndQuality) {
  PourResult poured;
  poured.grade = "Solid";
  poured.quality = 71.5;
  const PourResultSummary own = PourResultSummary::read(poured.to_dictionary());
  EXPECT_EQ(own.grade, "Solid");
  EXPECT_EQ(own.quality, 71.5);
  struct Case {
    Dictionary record;
    std::optional<std::string> grade;
    std::optional<double> quality;
  };
  // speed_quality counts only where quality is absent: in the third row a quality of the wrong
  // kind yields nothing, though 12.0 is there. A numeric grade is still read, as its text.
  const Case cases[] = {
      {{{"speed_quality", 40.0}}, std::nullopt, 40.0},
      {{{"quality", 70.0}, {"speed_quality", 12.0}}, std::nullopt, 70.0},
      {{{"grade", 7}, {"quality", "high"}, {"speed_quality", 12.0}}, "7", std::nullopt},
      {{}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const PourResultSummary read = PourResultSummary::read(c.record);
    EXPECT_EQ(read.grade, c.grade);
    EXPECT_EQ(read.quality, c.quality);
  }
}

TEST(PourResult, GradeBoundaries) {
  struct Case {
    double quality;
    const char* grade;
  };
  // Each limit belongs to the higher grade: 88.0 is Excellent, 87.999 is Solid.
  for (const Case c : {Case{88.0, "Excellent"}, Case{87.999, "Solid"}, Case{70.0, "Solid"},
                       Case{48.0, "Serviceable"}, Case{25.0, "Flawed"}, Case{24.999, "Scrap"}}) {
    EXPECT_EQ(pour_judgement::grade_for_quality(c.quality), c.grade) << c.quality;
  }
}

TEST(PourResult, ExtremeOrBrokenMoldStatsStayInRange) {
  PourResult r;
  pour_judgement::judge(
      full_tally(),
      pour_judgement::MoldMeasures::from_stats(
          {{"length", -40.0}, {"max_width", 0.0}, {"area", 0.0}, {"handling", 500.0}}, 9.4),
      r);
  // A negative length and a zero area bring damage and value down to a floor of 1, and a handling
  // of 500 ends at 99.
  EXPECT_EQ(r.base_damage, 1);
  EXPECT_EQ(r.final_damage, 1);
  EXPECT_EQ(r.base_value, 1);
  EXPECT_EQ(r.final_handling, 99);

  // Judged into the same r, so the base figures from the first call must be overwritten.
  pour_judgement::judge(
      full_tally(),
      pour_judgement::MoldMeasures::from_stats({{"length", std::nan("")}, {"area", INFINITY}}, 9.4),
      r);
  EXPECT_EQ(r.base_damage, 7);  // both read as missing
  EXPECT_EQ(r.base_value, 99);

  // Typed figures that are not finite read as missing too.
  const pour_judgement::MoldMeasures typed =
      pour_judgement::MoldMeasures::of(std::nan(""), 2.0, INFINITY, -INFINITY, 9.4);
  // Length and area fall back to the last argument, 9.4, but handling to a fixed 50.
  EXPECT_EQ(typed.length, 9.4);
  EXPECT_EQ(typed.area, 9.4);
  EXPECT_EQ(typed.handling, 50.0);
}

}  // namespace
}  // namespace vellicor

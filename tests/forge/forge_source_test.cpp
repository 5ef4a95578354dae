// A judged pour handed over typed casts the same blade as its record, and the
// typed source reads a record by the same rules the model always used.
#include "forge/forge_source.h"

#include <gtest/gtest.h>

#include <limits>

#include "casting/pour_result.h"
#include "forge/forge_blade_model.h"
#include "forge_test_support.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Variant;
using namespace forge_test;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Quality is derived from the multiplier on a scale of 80, so 0.9 gives 72, while NaN carries
// through to both fields.
PourResult pour(double multiplier, double fill, double heat, int defects, double spilled) {
  PourResult p;
  p.material_name = "bronze";
  p.quality = multiplier * 80.0;
  p.quality_multiplier = multiplier;
  p.fill_fraction = fill;
  p.forge_heat = heat;
  p.spilled_volume = spilled;
  for (int i = 0; i < defects; ++i) p.defects.push_back({"voids", "Voids", 0.4, ""});
  return p;
}

TEST(ForgeSource, APourTypedCastsTheBladeItsRecordCasts) {
  // Beyond ordinary pours, the rows include an overfull mould, heats above 1 and below 0, seven
  // defects, and NaN in every numeric argument. Both routes must treat these alike.
  const PourResult pours[] = {
      pour(0.23, 0.4, 0.72, 2, 0.0), pour(0.9, 1.0, 0.55, 0, 0.0), pour(1.05, 1.2, 1.4, 1, 0.3),
      pour(0.5, 0.8, -0.2, 7, 2.5),  pour(NaN, NaN, NaN, 0, NaN),
  };
  for (const PourResult& p : pours) {
    SCOPED_TRACE(Variant(p.to_dictionary()).to_string());
    const ForgeSource typed = ForgeSource::from_pour(p);
    // Compares the sources before any model is involved, so a failure here points to the
    // conversion and not to the casting.
    EXPECT_EQ(typed, ForgeSource::from_record(p.to_dictionary()));
    const BladeMoldProfile profile;
    ForgeBladeModel a, b;
    a.configure(&profile, typed, 91);
    // Same profile and seed as the typed blade, leaving the form of the source as the one
    // difference between them.
    b.configure(&profile, p.to_dictionary(), 91);
    EXPECT_EQ(Variant(a.get_state()).to_string(), Variant(b.get_state()).to_string());
    EXPECT_EQ(a.get_polygon(), b.get_polygon());
  }
}

TEST(ForgeSource, RecordRulesTheTypedFormKeeps) {
  struct Case {
    const char* what;
    Dictionary record;
    double quality, heat;
    bool edge;
  };
  const double Q = ForgeSource::DEFAULT_QUALITY;
  const double H = ForgeSource::DEFAULT_HEAT;
  // The first key present settles the matter, even when its value is unusable: "high" gives the
  // default quality and 40 is not consulted. Read alone, 40 is taken as a percentage and becomes
  // 0.4.
  const Case cases[] = {
      {"nothing named", {}, Q, H, false},
      {"first quality key decides, even unusable",
       {{"quality_multiplier", "high"}, {"quality", 40}},
       Q,
       H,
       false},
      {"a percentage", {{"quality", 40}}, 0.4, H, false},
      {"forge heat present but no number: no fall back to heat",
       {{"forge_heat", "hot"}, {"heat", 0.2}},
       Q,
       H,
       false},
      {"heat when forge heat is missing", {{"heat", 0.2}}, Q, 0.2, false},
      {"a non-finite heat", {{"forge_heat", NaN}}, Q, H, false},
      {"legacy edge name", {{"blade_orientation", "lower_edge"}}, Q, H, true},
      {"the edge flag wins",
       {{"blade_orientation", "upper_edge"}, {"edge_strike_enabled", false}},
       Q,
       H,
       false},
      {"an unknown orientation", {{"blade_orientation", "sideways"}}, Q, H, false},
  };
  for (const Case& c : cases) {
    const ForgeSource s = ForgeSource::from_record(c.record);
    EXPECT_DOUBLE_EQ(s.quality, c.quality) << c.what;
    EXPECT_DOUBLE_EQ(s.heat, c.heat) << c.what;
    EXPECT_EQ(s.edge_strike_enabled, c.edge) << c.what;
  }
  // Unclamped here: the model clamps.
  const ForgeSource wide = ForgeSource::from_record(
      {{"face_malleability_multiplier", 9.0}, {"defects", engine::Array{"a", "b", "c"}}});
  EXPECT_EQ(wide.face_malleability_multiplier, 9.0);
  // The count is the length of the list; what the entries contain makes no difference here.
  EXPECT_EQ(wide.defect_count, 3);
  // The source keeps 9.0 as given, and the model built from the same value reports its upper limit
  // of 3.0.
  EXPECT_EQ(configured({{"face_malleability_multiplier", 9.0}})
                .get_state()
                .get_float("face_malleability_multiplier"),
            3.0);
}

// A source record and a pour record name their heat by different keys; the
// completed pour record reads back as the heat it was given.
TEST(ForgeSource, TheHeatOfASourceAndOfAPour) {
  // The two readers differ in three ways. A pour clamps plain heat, so 1.4 becomes 1.0, yet leaves
  // a forge heat of 1.5 alone. It looks at temperature before heat. It also falls back to heat
  // when the forge heat is unusable, where a source takes the default.
  const struct {
    const char* what;
    Dictionary record;
    double source;
    double pour;
  } cases[] = {
      {"nothing", {}, 0.72, 0.72},
      {"forge heat", {{"forge_heat", 0.4}, {"heat", 0.9}}, 0.4, 0.4},
      {"forge heat beyond the range", {{"forge_heat", 1.5}}, 1.5, 1.5},
      {"an int", {{"forge_heat", int64_t(1)}}, 1.0, 1.0},
      {"heat alone", {{"heat", 0.3}}, 0.3, 0.3},
      {"heat beyond the range", {{"heat", 1.4}}, 1.4, 1.0},
      {"temperature first", {{"temperature", -0.5}, {"heat", 0.3}}, 0.3, 0.0},
      {"forge heat unusable", {{"forge_heat", "hot"}, {"heat", 0.3}}, 0.72, 0.3},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ForgeSource::from_record(c.record).heat, c.source) << c.what;
    EXPECT_DOUBLE_EQ(ForgeSource::from_pour_record(c.record).heat, c.pour) << c.what;
    const Dictionary completed = with_forge_heat(c.record);
    // Once completed, the record must give the pour's value even through the source reader: {heat:
    // 1.4} now reads as 1.0, not 1.4.
    EXPECT_DOUBLE_EQ(ForgeSource::from_record(completed).heat, c.pour) << c.what;
  }
}

}  // namespace
}  // namespace vellicor

// Data, configuring, the state record, heat, orientation and symmetry.
#include "forge/forge_blade_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "casting/blade_mold_profile.h"
#include "forge_test_support.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;
using namespace forge_test;

// Station count, used as the loop bound and as the expected number of section samples. The tests
// also assume 33 stations in plain numbers: 32 is the last index, i / 32.0 is a station's fraction
// along the blade, station 16 sits at 0.5, and an outline of 66 points has two per station.
// Another count would need those numbers changed as well.
constexpr int N = ForgeBladeModel::STATION_COUNT;

// Fetches the section samples anew on each call, so the result reflects the model as it stands at
// that moment. The index is not checked here: it must lie in 0..N - 1 and the model must be
// configured, since an unconfigured one returns no samples at all.
Dictionary station(const ForgeBladeModel& m, int i) {
  return m.get_section_samples()[i].as_dict();
}

TEST(ForgeBladeModel, TargetFollowsTheMoldProfile) {
  const ForgeBladeModel m = configured();
  const Dictionary state = m.get_state();
  EXPECT_NEAR(state.get_float("target_length"), 9.4, 1e-5);
  EXPECT_NEAR(state.get_float("target_area"), 15.711, 1e-3);
  // Area over length is the mean target width: 15.711 / 9.4 = 1.6714.
  EXPECT_NEAR(state.get_float("target_area") / 9.4, 1.6714, 1e-4);
  // Lower has the larger y and upper the smaller, so y grows from the upper edge to the lower one.
  // The target is 0.025 + 0.025 = 0.05 wide at the last station.
  EXPECT_NEAR(station(m, 32).get_float("target_lower"), 0.025, 1e-7);
  EXPECT_NEAR(station(m, 32).get_float("target_upper"), -0.025, 1e-7);
  EXPECT_NEAR(station(m, 0).get_float("target_thickness"), 0.68, 1e-6);
  EXPECT_NEAR(station(m, 32).get_float("target_thickness"), 0.24, 1e-6);
  EXPECT_EQ(state.get_string("profile_id"), "longsword_basic");
  EXPECT_EQ(state.get_string("profile_name"), "Longsword");

  // A profile too short to use, or none, gives the same longsword target.
  BladeMoldProfile stub;
  // One outline point is not enough to build a target from, so configure falls back to the
  // built-in outline. The null profile below takes the same way out.
  stub.half_profile_points = {{1.0f, 0.0f}};
  stub.mold_id = "";
  stub.display_name = "Stub";
  ForgeBladeModel a;
  a.configure(&stub);
  ForgeBladeModel b;
  b.configure(nullptr);
  // Exact equality is wanted here, not nearness: the fallback has to yield the very same points as
  // the default profile.
  EXPECT_EQ(a.get_target_polygon(), m.get_target_polygon());
  EXPECT_EQ(b.get_target_polygon(), m.get_target_polygon());
  EXPECT_EQ(a.get_state().get_string("profile_id"), "longsword_basic");
  // The display name is still taken from the profile even though its outline was not usable, so
  // name and geometry can come from different sources.
  EXPECT_EQ(a.get_state().get_string("profile_name"), "Stub");
}

TEST(ForgeBladeModel, DefaultBilletMeasures) {
  const ForgeBladeModel m = configured();
  const Dictionary state = m.get_state();
  // With no quality in the source the fraction is 0.72, so the billet is 9.4 * (0.84 + 0.1 * 0.72)
  // = 9.4 * 0.912 = 8.5728 long, shorter than the 9.4 target.
  EXPECT_NEAR(state.get_float("current_length"), 8.5728, 1e-5);
  // Station 16 has no end narrowing and the full middle fullness of 1.01.
  EXPECT_NEAR(station(m, 16).get_float("width") / 2.0 / 1.01, 0.41785, 1e-5);
  // The billet starts thicker than its target at both ends: 1.0862 against 0.68 at station 0, and
  // 0.9913 against 0.24 at station 32.
  EXPECT_NEAR(station(m, 0).get_float("thickness"), 1.0862, 1e-4);
  EXPECT_NEAR(station(m, 32).get_float("thickness"), 0.9913, 1e-4);
  // The widest half is the 0.41785 base times the 1.01 fullness, so the full width is 2 * 0.41785
  // * 1.01 = 0.844.
  EXPECT_NEAR(m.max_half_width() * 2.0, 0.844, 1e-3);
  EXPECT_EQ(m.get_polygon().size(), 66u);
  EXPECT_EQ(m.get_target_polygon().size(), 66u);
  // Guards against a billet that already has the target shape, which would leave nothing to forge.
  EXPECT_GT(polygon_delta(m.get_polygon(), m.get_target_polygon()), 0.2);
  EXPECT_TRUE(m.get_sweet_spots().empty());
}

TEST(ForgeBladeModel, StateRightAfterConfigure) {
  const Dictionary s = configured().get_state();
  // The second argument is what a missing key reads as. It is picked to differ from the expected
  // value, here -1 against 0 and further down true against false, so that an absent entry fails
  // instead of passing as a default.
  EXPECT_EQ(s.get_int("strike_count", -1), 0);
  EXPECT_EQ(s.get_int("crack_count", -1), 0);
  EXPECT_EQ(s.get_float("material_loss", -1), 0.0);
  // Before the first blow nothing has been lost, so both volumes must be the same number, without
  // a tolerance.
  EXPECT_EQ(s.get_float("material_volume"), s.get_float("initial_material_volume"));
  EXPECT_EQ(s.get_float("current_area"), s.get_float("material_area"));
  EXPECT_TRUE(s.get_bool("can_continue"));
  EXPECT_FALSE(s.get_bool("finished", true));
  EXPECT_FALSE(s.get_bool("broken", true));
  EXPECT_FALSE(s.get_bool("must_finish", true));
  EXPECT_EQ(s.get_string("finish_reason", "x"), "");
  EXPECT_TRUE(s.get_dict("last_strike").empty());
  EXPECT_TRUE(s.get_bool("geometry_valid"));
  EXPECT_EQ(s.get_int("sweet_spot_count", -1), 0);
  EXPECT_EQ(s.get_float("structural_integrity"), 1.0);
  EXPECT_EQ(s.get_string("integrity_state"), "sound");
  EXPECT_EQ(s.get_float("heat"), 0.72);
  EXPECT_EQ(s.get_string("heat_state"), "workable");
  EXPECT_EQ(s.get_string("orientation_label"), "Flat Strike");
  EXPECT_EQ(s.get_float("warp", -1), 0.0);
  // Pins the size of the record. Adding or removing a state key means changing this count too.
  EXPECT_EQ(s.size(), 43);
}

// Each row configures a new model from a small source dictionary and reads one state key back, so
// rows cannot affect one another.
TEST(ForgeBladeModel, SourceKeysAreReadWithDefaultsAndClamps) {
  struct Case {
    const char* what;
    Dictionary source;
    const char* key;
    // Held as a Variant so that one table can mix numbers, names and flags.
    engine::Variant expected;
  };
  // The rows fix precedence as well as ranges. The edge flag overrides the orientation name, and
  // forge_heat is read before heat. Finite values out of range are clamped, as with 1.7 becoming
  // 1.0, while a NaN heat falls back to the default 0.72. Old or unknown orientation names map
  // onto the two in use: flat_b and sideways read as flat, lower_edge as upper_edge.
  const Case cases[] = {
      {"face multiplier clamps",
       {{"face_malleability_multiplier", 9.0}},
       "face_malleability_multiplier",
       3.0},
      {"edge multiplier clamps",
       {{"edge_malleability_multiplier", 0.1}},
       "edge_malleability_multiplier",
       0.5},
      {"threshold clamps", {{"break_integrity_threshold", 0.9}}, "break_integrity_threshold", 0.3},
      {"legacy flat", {{"blade_orientation", "flat_b"}}, "blade_orientation", "flat"},
      {"lower edge", {{"blade_orientation", "lower_edge"}}, "blade_orientation", "upper_edge"},
      {"unknown name", {{"blade_orientation", "sideways"}}, "blade_orientation", "flat"},
      {"edge flag decides",
       {{"blade_orientation", "upper_edge"}, {"edge_strike_enabled", false}},
       "blade_orientation",
       "flat"},
      {"edge flag on", {{"edge_strike_enabled", true}}, "orientation_index", 1},
      {"forge heat first", {{"forge_heat", 0.3}, {"heat", 0.9}}, "heat", 0.3},
      {"heat second", {{"heat", 1.7}}, "heat", 1.0},
      {"non-finite heat reads as default",
       {{"forge_heat", std::numeric_limits<double>::quiet_NaN()}},
       "heat",
       0.72},
      {"symmetry off", {{"symmetry_enabled", false}}, "symmetry_enabled", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(configured(c.source).get_state().get(c.key), c.expected) << c.what;
  }
}

// Quality cannot be read from the state here, so it is checked through the billet length it leads
// to.
TEST(ForgeBladeModel, SourceQualityForms) {
  // Billet length = 9.4 * lerp(0.84, 0.94, q).
  struct Case {
    const char* what;
    Dictionary source;
    // The fraction in 0..1 that the source should come down to, whatever form it was given in.
    double quality;
  };
  // The quality key takes two scales: 35 counts as a percentage and 0.35 as a fraction, and both
  // give 9.4 * 0.875 = 8.225. In the third row the multiplier 1.05 is used and clamped to 1.0,
  // giving 8.836; reading quality 20 instead would give 8.084.
  const Case cases[] = {
      {"percent", {{"quality", 35}}, 0.35},
      {"fraction in quality", {{"quality", 0.35}}, 0.35},
      {"multiplier wins and clamps", {{"quality_multiplier", 1.05}, {"quality", 20}}, 1.0},
      {"quality fraction", {{"quality_fraction", 0.5}}, 0.5},
      {"none", {}, 0.72},
  };
  for (const Case& c : cases) {
    const ForgeBladeModel m = configured(c.source);
    EXPECT_NEAR(m.current_length(), 9.4 * (0.84 + 0.1 * c.quality), 1e-5) << c.what;
    EXPECT_TRUE(m.geometry_valid()) << c.what;
  }
}

TEST(ForgeBladeModel, SeedMattersOnlyWithSymmetryOff) {
  // Alike to the float32 rounding of the billet's noisy edges before centring.
  const auto sym1 = configured({}, 1).get_polygon();
  const auto sym2 = configured({}, 2).get_polygon();
  // Stops the test on a size mismatch, because the loop indexes both outlines by the first one's
  // size.
  ASSERT_EQ(sym1.size(), sym2.size());
  for (size_t i = 0; i < sym1.size(); ++i) EXPECT_LE(sym1[i].distance_to(sym2[i]), 1e-6) << i;

  const Dictionary off = {{"symmetry_enabled", false}};
  const ForgeBladeModel a = configured(off, 1);
  const ForgeBladeModel b = configured(off, 2);
  // With symmetry off the seed does reach the outline, so two seeds must give different points.
  EXPECT_NE(a.get_polygon(), b.get_polygon());
  for (int i = 0; i < N; ++i) {
    const double f = i / 32.0;
    // The centre line may wander further towards the far end: the bound is 0.018 * 0.3 = 0.0054 at
    // station 0 and 0.018 * 1.3 = 0.0234 at station 32. The 1e-7 leaves room for rounding.
    EXPECT_LE(std::fabs(station(a, i).get_float("center")), 0.018 * (0.3 + f) + 1e-7) << i;
    // The seed shifts a section sideways but leaves its width alone, so the widths agree between
    // seeds.
    EXPECT_NEAR(station(a, i).get_float("width"), station(b, i).get_float("width"), 1e-6) << i;
  }
}

TEST(ForgeBladeModel, DefectsStressAndSpillBends) {
  const ForgeBladeModel one = configured({{"defects", Array{"voids"}}});
  for (int i = 0; i < N; ++i) {
    // One defect adds 0.035 scaled by position, from 0.0175 at station 0 to 0.0525 at station 32.
    // With symmetry on it leaves the centre line straight.
    EXPECT_NEAR(station(one, i).get_float("stress"), 0.035 * (0.5 + i / 32.0), 1e-7) << i;
    EXPECT_NEAR(station(one, i).get_float("center"), 0.0, 1e-7) << i;
  }
  // The factors 0.5 + i / 32 average to 1 over the stations, so the mean stress is 0.035. The
  // integrity lost, 0.014, is 0.4 of that.
  EXPECT_NEAR(one.structural_integrity(), 0.986, 1e-6);

  Array many;
  // Plain integers serve as defects because the number of entries is what sets the stress. Nine
  // would come to 9 * 0.035 = 0.315, which is above the cap of 0.24.
  for (int i = 0; i < 9; ++i) many.push_back(i);
  const ForgeBladeModel capped = configured({{"defects", many}});
  // The cap applies before the scaling by position, so a single station can still exceed it: 0.24
  // * 1.5 = 0.36 here, and 0.12 at station 0.
  EXPECT_NEAR(station(capped, 32).get_float("stress"), 0.24 * 1.5, 1e-7);
  EXPECT_NEAR(station(capped, 0).get_float("stress"), 0.24 * 0.5, 1e-7);

  const ForgeBladeModel spilled =
      configured({{"spilled_volume", 2.0}, {"symmetry_enabled", false}});
  // Differs from the spilled model only in the spilled volume and uses the same default seed, so
  // the extra warp can be put down to the spill.
  const ForgeBladeModel clean = configured({{"symmetry_enabled", false}});
  EXPECT_GT(spilled.warp(), clean.warp());
  // A spill bends the blade without stressing it, unlike a defect, which does the reverse in the
  // symmetric case above.
  EXPECT_EQ(spilled.get_state().get_float("stress", -1), 0.0);
}

TEST(ForgeBladeModel, SectionSamplesAndSampling) {
  // Symmetry is off so that the centre is not simply zero, which makes the comparison of upper,
  // lower and center below tell more.
  const ForgeBladeModel m = configured({{"symmetry_enabled", false}}, 7);
  const Array samples = m.get_section_samples();
  ASSERT_EQ(samples.size(), N);
  const Dictionary mid = samples[16].as_dict();
  // Fraction 0.5 falls exactly on station 16 of 0..32, so sampling between stations has to return
  // that station's own values.
  const Dictionary half = m.sample_section(0.5);
  for (const char* key : {"x", "upper", "lower", "center", "width", "thickness", "target_thickness",
                          "initial_thickness", "thickness_ratio"}) {
    EXPECT_DOUBLE_EQ(half.get_float(key), mid.get_float(key)) << key;
  }
  // Fractions outside 0..1 are clamped to the ends: -2.0 samples station 0 and 5.0 samples station
  // 32. The reported fraction is the clamped one.
  EXPECT_EQ(m.sample_section(-2.0).get_float("x"), m.sample_section(0.0).get_float("x"));
  EXPECT_EQ(m.sample_section(-2.0).get_float("fraction"), 0.0);
  EXPECT_EQ(m.sample_section(5.0).get_float("x"), samples[32].as_dict().get_float("x"));
  EXPECT_EQ(m.sample_section(5.0).get_float("upper"), samples[32].as_dict().get_float("upper"));
  EXPECT_EQ(mid.get_int("index"), 16);
  EXPECT_EQ(mid.get_float("fraction"), 0.5);
  EXPECT_EQ(mid.get_float("crack_severity", -1), 0.0);
  // Pins the number of keys in a section sample, so a new key has to be counted here.
  EXPECT_EQ(mid.size(), 19);
}

TEST(ForgeBladeModel, ContainsPointWithTolerance) {
  const ForgeBladeModel m = configured();
  const Dictionary s = m.sample_section(0.5);
  const double x = s.get_float("x");
  const double lower = s.get_float("lower");
  EXPECT_TRUE(m.contains_point(Vector2(x, 0.0)));
  // Larger y is further out past the lower edge, so this point lies 0.05 outside the blade.
  const Vector2 outside(x, lower + 0.05);
  EXPECT_FALSE(m.contains_point(outside));
  EXPECT_FALSE(m.contains_point(outside, 0.04));
  // A tolerance of 0.04 falls short of the 0.05 gap, while 0.0501 just covers it; the small excess
  // absorbs float rounding in the coordinates.
  EXPECT_TRUE(m.contains_point(outside, 0.0501));
  // A point that is not finite is never inside, however large the tolerance.
  EXPECT_FALSE(m.contains_point(Vector2(std::nanf(""), 0.0f), 1.0));
}

// Queries made before configure must answer with empty or zero values, and actions with a refusal,
// so callers need not check first.
TEST(ForgeBladeModel, UnconfiguredModelAnswersEmpty) {
  ForgeBladeModel m;
  EXPECT_TRUE(m.get_polygon().empty());
  EXPECT_TRUE(m.get_target_polygon().empty());
  EXPECT_TRUE(m.get_section_samples().empty());
  EXPECT_TRUE(m.get_cracks().empty());
  EXPECT_FALSE(m.contains_point(Vector2(0, 0), 10.0));
  EXPECT_FALSE(m.geometry_valid());

  const Dictionary section = m.sample_section(0.3);
  // The requested fraction is still echoed back, while the measures below read zero. Their -1.0
  // fallback shows that the keys are present.
  EXPECT_EQ(section.get_float("fraction"), 0.3);
  for (const char* key : {"x", "upper", "lower", "width", "thickness", "thickness_ratio"}) {
    EXPECT_EQ(section.get_float(key, -1.0), 0.0) << key;
  }

  const Dictionary state = m.get_state();
  struct Expect {
    const char* key;
    engine::Variant value;
  };
  // Heat and profile id already hold their defaults before configure. The measures are zero, and
  // geometry_valid is false because there is no outline.
  const Expect table[] = {
      {"strike_count", 0},
      {"current_length", 0.0},
      {"current_area", 0.0},
      {"material_volume", 0.0},
      {"stress", 0.0},
      {"average_stress", 0.0},
      {"warp", 0.0},
      {"edge_roughness", 0.0},
      {"average_thickness", 0.0},
      {"minimum_thickness", 0.0},
      {"geometry_valid", false},
      {"crack_count", 0},
      {"heat", 0.72},
      {"profile_id", "longsword_basic"},
  };
  for (const Expect& e : table) EXPECT_EQ(state.get(e.key), e.value) << e.key;

  EXPECT_EQ(m.apply_strike(Vector2(1, 0), 0.5).get_string("message"),
            "Blade model is not configured.");
  const Dictionary preview = m.get_strike_preview(Vector2(1, 0), 0.5);
  EXPECT_FALSE(preview.get_bool("accepted", true));
  EXPECT_TRUE(preview.get_array("sections").empty());
  EXPECT_TRUE(preview.get_array("polygon").empty());
  // A refused preview here holds just accepted, sections and polygon; unlike the refused strike it
  // carries no message.
  EXPECT_EQ(preview.size(), 3);
}

TEST(ForgeBladeModel, CoolingAndStressRelief) {
  struct Case {
    double heat;
    double seconds;
    double heat_after;
  };
  // Cooling takes 0.01 a second at 0.72, so ten seconds lead to 0.62. At full heat a further 0.18
  // * 0.035 is lost, which makes 0.0163 for the first second. Heat stops at 0, as the 0.05 row
  // shows. Zero, negative and NaN times change nothing, whereas an infinite time cools the blade
  // fully.
  const Case cases[] = {{0.72, 10.0, 0.62},
                        {1.0, 1.0, 1.0 - (0.01 + 0.18 * 0.035)},
                        {0.7, 4.0, 0.66},
                        {0.05, 10.0, 0.0},
                        {0.5, 0.0, 0.5},
                        {0.5, -3.0, 0.5},
                        {0.5, std::numeric_limits<double>::quiet_NaN(), 0.5},
                        {0.5, std::numeric_limits<double>::infinity(), 0.0}};
  for (const Case& c : cases) {
    ForgeBladeModel m = configured();
    m.set_heat(c.heat);
    m.advance_time(c.seconds);
    EXPECT_NEAR(m.get_heat(), c.heat_after, 1e-9) << c.heat << " " << c.seconds;
  }
  // Stress eases only while the heat after cooling lies within 0.52..0.78.
  const Array defects{1, 2, 3, 4, 5, 6, 7, 8};  // station 0 stress 0.12
  // Four seconds take 0.7 to 0.66, inside the band, and 0.5 to 0.46, below it. Only the first
  // blade is relieved, by 0.01, or 0.0025 a second.
  for (double heat : {0.7, 0.5}) {
    ForgeBladeModel m = configured({{"defects", defects}, {"forge_heat", heat}});
    m.advance_time(4.0);
    EXPECT_NEAR(station(m, 0).get_float("stress"), heat == 0.7 ? 0.11 : 0.12, 1e-6) << heat;
  }
}

TEST(ForgeBladeModel, ReheatAndHeatStates) {
  struct Reheat {
    double from;
    double amount;
    double heat;
    bool overheated;
  };
  // A negative or NaN amount is accepted but adds nothing, so reheating can never cool the blade.
  // Reaching 1.0 is reported as overheated, and 0.6 is not.
  const Reheat reheats[] = {{0.72, 0.28, 1.0, true},
                            {0.5, 0.1, 0.6, false},
                            {0.5, -0.5, 0.5, false},
                            {0.5, std::nan(""), 0.5, false}};
  for (const Reheat& r : reheats) {
    ForgeBladeModel m = configured();
    m.set_heat(r.from);
    const Dictionary d = m.reheat(r.amount);
    EXPECT_TRUE(d.get_bool("accepted"));
    EXPECT_NEAR(d.get_float("heat"), r.heat, 1e-12);
    EXPECT_EQ(d.get_float("previous_heat"), r.from);
    EXPECT_EQ(d.get_bool("overheated"), r.overheated);
  }
  // The rows sit on the band limits. The lower limits 0.16 and 0.42 belong to the band they open,
  // while 0.84 and 0.9 still belong to the band they close.
  const std::pair<double, const char*> states[] = {{0.1599, "cold"},   {0.16, "cool"},
                                                   {0.42, "workable"}, {0.84, "workable"},
                                                   {0.9, "hot"},       {0.9001, "burning"}};
  for (const auto& [heat, name] : states) {
    EXPECT_EQ(ForgeBladeModel::heat_state_name(heat), name) << heat;
  }
  // Plasticity is 1.0 at both ends of the workable band, 0.42 and 0.84. Above it each 0.08 of heat
  // adds 0.26, giving 1.26 at 0.92 and 1.52 at 1.0. Below it the value falls, with a step between
  // 0.14 and 0.13 down to 0.18.
  const std::pair<double, double> plasticity[] = {{0.13, 0.18}, {0.14, 0.26}, {0.28, 0.59},
                                                  {0.42, 1.0},  {0.84, 1.0},  {0.92, 1.26},
                                                  {1.0, 1.52}};
  for (const auto& [heat, p] : plasticity) {
    EXPECT_NEAR(ForgeBladeModel::forgeability(heat), p, 1e-12) << heat;
  }
}

TEST(ForgeBladeModel, OrientationSwitchesNeverMoveTheBlade) {
  ForgeBladeModel m = configured();
  const auto outline = m.get_polygon();
  ASSERT_TRUE(m.set_edge_strike_enabled(true));
  EXPECT_TRUE(m.get_state().get_bool("edge_strike_enabled"));
  EXPECT_EQ(m.get_state().get_string("orientation_label"), "Edge Strike");
  EXPECT_EQ(m.get_state().get_string("impact_mode"), "edge");
  ASSERT_TRUE(m.toggle_edge_strike_mode());
  EXPECT_EQ(m.get_state().get_string("orientation_label"), "Flat Strike");
  // The lower edge is accepted as a name but stored as upper_edge, so reading the orientation back
  // does not return what was set.
  ASSERT_TRUE(m.set_blade_orientation(ForgeBladeModel::ORIENTATION_LOWER_EDGE));
  EXPECT_TRUE(m.is_edge_strike_enabled());
  EXPECT_EQ(m.get_blade_orientation(), "upper_edge");
  // An unknown name is refused and the orientation kept. The same kind of name in a source
  // dictionary reads as flat instead.
  EXPECT_FALSE(m.set_blade_orientation("diagonal"));
  EXPECT_EQ(m.get_blade_orientation(), "upper_edge");
  // A step of 0 reports the current orientation. With two orientations in the cycle, -1 and 1 both
  // lead to the other one.
  EXPECT_EQ(m.cycle_blade_orientation(0), "upper_edge");
  EXPECT_EQ(m.cycle_blade_orientation(-1), "flat");
  EXPECT_EQ(m.cycle_blade_orientation(1), "upper_edge");
  EXPECT_LE(polygon_delta(outline, m.get_polygon()), 1e-4);
}

TEST(ForgeBladeModel, FinishedModelIsFrozen) {
  ForgeBladeModel m = configured();
  m.finish_forging();
  const auto outline = m.get_polygon();
  const double heat = m.get_heat();
  // Neither a direct heat change nor the passing of time may reach a finished blade; the heat is
  // compared after both.
  m.set_heat(0.0);
  m.advance_time(99.0);
  EXPECT_NEAR(m.get_heat(), heat, 2e-4);
  // This call returns a name, not a flag, so the refusal shows only in the orientation staying as
  // it was.
  EXPECT_EQ(m.cycle_blade_orientation(1), "flat");
  const Dictionary r = m.reheat(1.0);
  EXPECT_FALSE(r.get_bool("accepted", true));
  EXPECT_EQ(r.get_string("message"), "Forging is already finished.");
  EXPECT_FALSE(r.get_bool("finish_required", true));
  EXPECT_FALSE(m.set_edge_strike_enabled(true));
  EXPECT_FALSE(m.toggle_edge_strike_mode());
  // Refused even though the blade is already flat: being finished is what counts, not whether
  // anything would change.
  EXPECT_FALSE(m.set_blade_orientation("flat"));
  EXPECT_FALSE(m.set_symmetry_enabled(false));
  EXPECT_EQ(m.get_polygon(), outline);
  EXPECT_FALSE(m.get_state().get_bool("can_continue", true));

  // Configuring starts a new, live blade.
  BladeMoldProfile profile;
  // Configuring the same object again clears the finished state, so a model can be reused for the
  // next blade.
  m.configure(&profile);
  EXPECT_TRUE(m.get_state().get_bool("can_continue"));
}

TEST(ForgeBladeModel, IntegrityStates) {
  struct Case {
    double integrity;
    double threshold;
    bool broken;
    const char* state;
  };
  // The broken flag outranks the number, so 0.9 still reads broken. Upper limits are inclusive:
  // 0.82 is worn and 0.8201 sound. The threshold widens the critical band: at 0.08 it ends at
  // 0.18, but at 0.3 it reaches 0.6 and swallows the failing band, so 0.61 goes straight to
  // strained.
  const Case cases[] = {{0.9, 0.08, true, "broken"},     {0.18, 0.08, false, "critical"},
                        {0.181, 0.08, false, "failing"}, {0.45, 0.08, false, "failing"},
                        {0.65, 0.08, false, "strained"}, {0.82, 0.08, false, "worn"},
                        {0.8201, 0.08, false, "sound"},  {0.6, 0.3, false, "critical"},
                        {0.61, 0.3, false, "strained"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ForgeBladeModel::integrity_state_for(c.integrity, c.threshold, c.broken), c.state)
        << c.integrity << " " << c.threshold;
  }
}

// The state record of a configured blade is fixed by profile, source and seed.
TEST(ForgeBladeModel, ConfigureIsDeterministic) {
  const Dictionary off = {{"symmetry_enabled", false}};
  // Recorded hashes for three seeds, with symmetry off so that the seed shapes the blade. A change
  // in the hashed values, or in the order of random draws behind them, shows up here and needs new
  // hashes if it is intended.
  const std::pair<int64_t, uint32_t> golden[] = {
      {1, 4090085459u}, {20260624, 2735150656u}, {987654321, 3905673726u}};
  for (const auto& [seed, hash] : golden) {
    EXPECT_EQ(state_hash(configured(off, seed)), hash) << seed;
    // Compares two newly built models, which tells a result that varies from run to run apart from
    // one that merely differs from the recorded hash.
    EXPECT_EQ(state_hash(configured(off, seed)), state_hash(configured(off, seed)));
  }
}

}  // namespace
}  // namespace vellicor

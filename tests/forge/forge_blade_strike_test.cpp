// Hammer blows: refusals, clamps, the record, heat effects, work hardening,
// the volume refit, cracks and breaking, and one scripted session.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/rng.h"
#include "forge/forge_blade_model.h"
#include "forge_test_support.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;
using namespace forge_test;

// The kernel tests index station 32, so this count can't fall below 33 without reading past their
// arrays.
constexpr int N = ForgeBladeModel::STATION_COUNT;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// With symmetry off the two edges may move by different amounts, and expect_sound_blade then skips
// its mirrored-edge and zero-warp checks.
const Dictionary SYMMETRY_OFF = {{"symmetry_enabled", false}};

// Flattens the whole state into one string, so a single comparison covers every key in it and a
// failure prints both versions in full.
std::string state_text(const ForgeBladeModel& m) {
  return engine::Variant(m.get_state()).to_string();
}

// Consequences come in one order only; cold and hot exclude each other.
void expect_consequence_order(const std::vector<std::string>& list) {
  // Sharing rank 4 means the strictly rising check below also rejects "cracked" and
  // "crack_worsened" in one blow. {"burned_scale", "hot_slump", "cracked"} ranks 1, 2, 4 and
  // passes. "no_contact" has no rank here, so pass lists from working blows only.
  const std::pair<const char*, int> ranks[] = {
      {"hammered_cold", 0}, {"burned_scale", 1},   {"hot_slump", 2},  {"work_hardened", 3},
      {"cracked", 4},       {"crack_worsened", 4}, {"blade_broke", 5}};
  // Starts below rank 0, so any known first entry passes, and it can't be mistaken for a preceding
  // cold blow.
  int last = -1;
  for (const std::string& id : list) {
    int rank = -1;
    for (const auto& [name, r] : ranks) {
      if (id == name) rank = r;
    }
    // An id missing from the table keeps rank -1 and stops here. A fatal assertion returns from
    // this helper only; the calling test carries on.
    ASSERT_GE(rank, 0) << id;
    EXPECT_GT(rank, last) << id;
    // Looking at the previous entry is enough: ranks must rise, so a cold entry would sit directly
    // before the first hot one.
    if (rank == 1 || rank == 2) {
      EXPECT_NE(last, 0) << "cold and hot in one blow";
    }
    last = rank;
  }
  // The two hot consequences must appear together or not at all. The rank check alone would let
  // one of them stand without the other.
  const bool burned = std::find(list.begin(), list.end(), "burned_scale") != list.end();
  const bool slumped = std::find(list.begin(), list.end(), "hot_slump") != list.end();
  EXPECT_EQ(burned, slumped);
}

// The invariants every accepted blow leaves behind.
void expect_sound_blade(const ForgeBladeModel& m, const char* where) {
  SCOPED_TRACE(where);
  const Dictionary state = m.get_state();
  // Fatal, because the area, volume and section checks that follow mean little once the outline is
  // invalid.
  ASSERT_TRUE(state.get_bool("geometry_valid"));
  EXPECT_NEAR(state.get_float("current_area"), state.get_float("material_area"),
              1e-9 * state.get_float("material_area"));
  // The loss is a fraction of the starting volume. With 2.0 at the start and a loss of 0.05, 1.9
  // is expected, and the next check allows 0.0266 either way. The area check above is far tighter,
  // at one part in 1e9.
  const double expected =
      state.get_float("initial_material_volume") * (1.0 - state.get_float("material_loss"));
  EXPECT_LE(std::fabs(state.get_float("material_volume") - expected), 0.014 * expected);

  // Geometry bounds: the base on the guard line, stations apart, sections
  // neither collapsed nor out of thickness.
  const Array samples = m.get_section_samples();
  double prev_x = -1.0;
  for (int i = 0; i < N; ++i) {
    const Dictionary s = samples[i].as_dict();
    const double x = s.get_float("x");
    // Compared without tolerance: however many blows have stretched the blade, the base station
    // must not drift at all.
    if (i == 0) {
      EXPECT_EQ(x, 0.0);
    } else {
      EXPECT_GE(x - prev_x, ForgeBladeModel::MIN_STATION_GAP - 1e-5) << i;
    }
    prev_x = x;
    // The limit is per half, so the full width is halved first. On an off-centre section this
    // bounds the average of the two halves, not each one.
    EXPECT_GE(s.get_float("width") / 2.0, ForgeBladeModel::MIN_HALF_WIDTH - 1e-6) << i;
    EXPECT_GE(s.get_float("thickness"), ForgeBladeModel::MIN_THICKNESS - 1e-6) << i;
    EXPECT_LE(s.get_float("thickness"), ForgeBladeModel::MAX_THICKNESS + 1e-6) << i;
    if (m.is_symmetry_enabled()) {
      // Exact equality on purpose. Mirrored edges have to be the same number with opposite sign,
      // not merely close.
      EXPECT_EQ(s.get_float("upper"), -s.get_float("lower")) << i;
    }
  }
  if (m.is_symmetry_enabled()) {
    EXPECT_EQ(state.get_float("warp"), 0.0);
  }

  // Cracks sit on their edges, and the station records feel them.
  const Array cracks = m.get_cracks();
  // A blow can move both the station and its edge after a crack was recorded. Comparing with the
  // current samples catches a crack position that was left behind.
  for (const engine::Variant& v : cracks) {
    const Dictionary c = v.as_dict();
    const Dictionary s = samples[c.get_int("station")].as_dict();
    const Vector2 edge(s.get_float("x"),
                       s.get_float(c.get_string("side") == "upper" ? "upper" : "lower"));
    EXPECT_LE(c.get_vector2("position").distance_to(edge), 0.0002);
  }
  for (int i = 0; i < N; ++i) {
    double felt = 0.0;
    for (const engine::Variant& v : cracks) {
      const Dictionary c = v.as_dict();
      // The influence falls linearly to nothing three stations away. A crack of severity 0.6 at
      // station 10 is felt as 0.4 at station 11, 0.2 at 12 and 0 at 13.
      const double weight = std::max(0.0, 1.0 - std::fabs(double(c.get_int("station") - i)) / 3.0);
      // Overlapping cracks don't add up; the strongest one counts. With 0.6 at station 10 and 0.45
      // at station 12, station 11 feels 0.4 and 0.3, so it records 0.4.
      felt = std::max(felt, c.get_float("severity") * weight);
    }
    EXPECT_NEAR(samples[i].as_dict().get_float("crack_severity"), felt, 1e-12) << i;
  }
}

TEST(ForgeBladeStrike, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    bool configure;
    int end;  // 0 live, 1 finished, 2 broken
    Vector2 hit;
    const char* message;
  };
  // The two bad aims each spoil one coordinate and leave the other finite, so a check that looked
  // at x alone, or y alone, would fail one of them.
  const Case cases[] = {
      {"never configured", false, 0, Vector2(1, 0), "Blade model is not configured."},
      {"finished", true, 1, Vector2(1, 0), "Forging is already finished."},
      {"broken", true, 2, Vector2(1, 0), "The blade is broken."},
      {"NaN aim", true, 0, Vector2(float(NaN), 0.0f), "Hit position is not a finite point."},
      {"infinite aim", true, 0, Vector2(1.0f, float(INF)), "Hit position is not a finite point."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgeBladeModel m;
    if (c.configure) m = configured(SYMMETRY_OFF);
    if (c.end == 1) m.finish_forging();
    if (c.end == 2) break_blade(m);
    // Confirms that the setup reached the intended end state, so a refusal can't pass for the
    // wrong reason.
    ASSERT_EQ(m.is_broken(), c.end == 2);
    // The copy must be taken before the refused blow. It carries the generator along with the
    // geometry, which lets the hot blow below reveal a stray draw.
    const ForgeBladeModel twin = m;
    const std::string before = state_text(m);
    const Dictionary r = m.apply_strike(c.hit, 0.9);
    // The fallback is the wrong answer, so a record that lacks the key fails as well.
    EXPECT_FALSE(r.get_bool("accepted", true));
    EXPECT_EQ(r.get_string("message"), c.message);
    if (c.end > 0) {
      // The fallback is the opposite of the expected value, so this also demands that the refusal
      // carries the "broken" key, for a finished blade as well as a broken one.
      EXPECT_EQ(r.get_bool("broken", !m.is_broken()), m.is_broken());
    }
    EXPECT_EQ(state_text(m), before);
    EXPECT_EQ(m.get_polygon(), twin.get_polygon());
    // Skipped for ended and unconfigured models: both copies would refuse the follow-up blow, and
    // two equal refusals would prove nothing about the generator.
    if (c.end == 0 && c.configure) {
      // The generator was not drawn from: a hot blow (which draws) lands the same.
      ForgeBladeModel other = twin;
      m.set_heat(0.97);
      other.set_heat(0.97);
      EXPECT_EQ(m.apply_strike(point_on_blade(m, 0.5, 0.3), 0.8),
                other.apply_strike(point_on_blade(other, 0.5, 0.3), 0.8));
      // The preview has to refuse the same bad aim as the real blow, even at an ordinary power.
      EXPECT_FALSE(m.get_strike_preview(c.hit, 0.5).get_bool("accepted", true));
    }
  }
}

TEST(ForgeBladeStrike, PowerIsClampedAndNonWorkingPowersAreInert) {
  struct Case {
    double power;
    const char* impact_class;
    double reported;
  };
  // The rows straddle the class limits: 0.3399 is still light and 0.34 already medium, while 0.68
  // is heavy. Negative powers and NaN report as 0, and anything above 1 reports as 1. A tiny power
  // such as 0.000005 is reported unchanged yet makes no contact.
  const Case cases[] = {{-0.5, "none", 0.0},          {NaN, "none", 0.0},
                        {-INF, "none", 0.0},          {0.0, "none", 0.0},
                        {0.000005, "none", 0.000005}, {0.3399, "light", 0.3399},
                        {0.34, "medium", 0.34},       {0.68, "heavy", 0.68},
                        {1.7, "heavy", 1.0},          {INF, "heavy", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    ForgeBladeModel m = configured(SYMMETRY_OFF);
    m.set_heat(0.95);  // a working blow here draws from the generator
    const ForgeBladeModel twin = m;
    const auto outline = m.get_polygon();
    const Dictionary r = m.apply_strike(point_on_blade(m, 0.4, 0.2), c.power);
    ASSERT_TRUE(r.get_bool("accepted"));
    EXPECT_EQ(r.get_string("impact_class"), c.impact_class);
    // The fallback of -1 keeps a missing key from passing as the 0.0 that several rows expect.
    EXPECT_EQ(r.get_float("power", -1.0), c.reported);
    EXPECT_EQ(r.get_int("strike_index"), 1);
    // The remaining checks describe a blow that touches nothing, so the working rows stop here.
    if (std::string(c.impact_class) != "none") continue;
    EXPECT_EQ(consequences_of(r), std::vector<std::string>{"no_contact"});
    EXPECT_EQ(m.get_polygon(), outline);
    EXPECT_EQ(r.get_float("spread_amount", -1), 0.0);
    // Even the per-blow cooling is skipped: the heat stays exactly where set_heat put it.
    EXPECT_EQ(r.get_float("heat_after"), 0.95);
    EXPECT_EQ(r.get_float("width_before"), r.get_float("width_after"));
    // An inert blow still replaces the last strike in the state, so a reader of that record sees
    // the miss and not the blow before it.
    EXPECT_EQ(m.get_state().get_dict("last_strike"), r);
    // Nothing but the count and the record moved, the generator included.
    ForgeBladeModel other = twin;
    const Dictionary next = m.apply_strike(point_on_blade(m, 0.5, 0.3), 0.8);
    Dictionary expected = other.apply_strike(point_on_blade(other, 0.5, 0.3), 0.8);
    // The twin never received the inert blow, so its own count says 1. After this one correction
    // the records must match in full; an extra draw during the inert blow would shift the random
    // sequence and show up here.
    expected.set("strike_index", 2);
    EXPECT_EQ(next, expected);
  }
}

TEST(ForgeBladeStrike, RecordKeys) {
  ForgeBladeModel m = configured();
  const Dictionary working = m.apply_strike(point_on_blade(m, 0.4, 0.3), 0.6);
  // The comparison is between vectors, so the order of the keys counts as well as their names.
  // Adding, dropping or moving a key in the strike record means changing this list too.
  const std::vector<std::string> keys = {"accepted",
                                         "strike_index",
                                         "hit_position",
                                         "effective_hit_position",
                                         "station",
                                         "power",
                                         "impact_class",
                                         "impact_mode",
                                         "blade_orientation",
                                         "edge_strike_enabled",
                                         "symmetry_enabled",
                                         "contact_bias",
                                         "raw_contact_bias",
                                         "plasticity",
                                         "heat_state",
                                         "footprint_radius",
                                         "spread_amount",
                                         "lateral_spread",
                                         "longitudinal_spread",
                                         "tip_flow",
                                         "width_before",
                                         "width_after",
                                         "width_change",
                                         "width_reduction",
                                         "thickness_before",
                                         "thickness_after",
                                         "thickness_change",
                                         "thickness_reduction",
                                         "remaining_thickness_ratio",
                                         "stress_added",
                                         "consequences",
                                         "vertex_displacement",
                                         "material_loss_this_strike",
                                         "integrity_damage",
                                         "structural_integrity_before",
                                         "structural_integrity_after",
                                         "broken",
                                         "broke_now",
                                         "heat_after",
                                         "polygon"};
  EXPECT_EQ(keys_of(working), keys);
  std::vector<std::string> inert_keys;
  for (const std::string& k : keys) {
    // An inert blow leaves out these three keys and keeps the rest in the same order. Code that
    // reads any of the three must cope with its absence.
    if (k != "footprint_radius" && k != "tip_flow" && k != "remaining_thickness_ratio") {
      inert_keys.push_back(k);
    }
  }
  EXPECT_EQ(keys_of(m.apply_strike(Vector2(1, 0), 0.0)), inert_keys);
  EXPECT_EQ(points_of(working, "polygon").size(), 66u);
  EXPECT_EQ(working.get_float("tip_flow", -1), 0.0);  // a face blow
}

// Any aim, power, heat, orientation and symmetry: accepted, and the blade
// stays sound. An edge blow lands on the upper edge of its station, a face
// blow where it was aimed.
TEST(ForgeBladeStrike, EveryBlowIsAcceptedAndLeavesASoundBlade) {
  const Vector2 off_blade[] = {Vector2(-3, 5), Vector2(40, -7), Vector2(1e7f, 1e7f)};
  for (bool edge : {false, true}) {
    for (bool symmetry : {true, false}) {
      for (double heat : {0.05, 0.3, 0.6, 0.88, 0.97}) {
        for (double power : {0.1, 0.55, 1.0}) {
          for (int aim = 0; aim < 12; ++aim) {
            ForgeBladeModel m = configured({{"symmetry_enabled", symmetry}});
            m.set_edge_strike_enabled(edge);
            m.set_heat(heat);
            // The first nine aims form a grid. Integer division gives fractions 0, 0.5 and 1, and
            // the remainder gives biases -1, 0 and 1, so aim 7 becomes fraction 1.0 with bias 0.
            // Aims 9 to 11 pick the points far off the blade.
            const Vector2 hit =
                aim < 9 ? point_on_blade(m, 0.5 * (aim / 3), (aim % 3) - 1.0) : off_blade[aim - 9];
            // Sampled before the blow, because the effective hit position is checked against the
            // edge as it stood when the hammer landed.
            const Array before = m.get_section_samples();
            const Dictionary r = m.apply_strike(hit, power);
            SCOPED_TRACE(engine::Variant(r.get("station")).to_string() + " edge " +
                         std::to_string(edge) + " sym " + std::to_string(symmetry) + " heat " +
                         std::to_string(heat) + " power " + std::to_string(power));
            ASSERT_TRUE(r.get_bool("accepted"));
            const int64_t s = r.get_int("station", -1);
            ASSERT_GE(s, 0);
            // Fatal along with the check above it, since the station is used as an index into the
            // earlier samples.
            ASSERT_LT(s, N);
            // Holds for the distant aims too, so the bias has to be limited even when the hit lies
            // millions of units away.
            EXPECT_LE(std::fabs(r.get_float("raw_contact_bias")), 1.0);
            EXPECT_EQ(r.get_float("plasticity"), ForgeBladeModel::forgeability(heat));
            EXPECT_EQ(r.get_string("heat_state"), ForgeBladeModel::heat_state_name(heat));
            // A blow costs a fixed 0.014 plus 0.032 times its power. At heat 0.6 and power 0.55
            // that is 0.0316, leaving 0.5684. The coldest, hardest case here goes from 0.05 to
            // 0.004, just short of the floor at zero.
            EXPECT_NEAR(r.get_float("heat_after"), std::max(0.0, heat - (0.014 + power * 0.032)),
                        1e-12);
            const Dictionary struck = before[s].as_dict();
            if (edge) {
              // An edge blow overrides the bias with -1, the upper edge, while the raw bias still
              // reflects the aim. A face blow uses the raw value as it is.
              EXPECT_EQ(r.get_float("contact_bias"), -1.0);
              const Vector2 on_edge(struck.get_float("x"), struck.get_float("upper"));
              EXPECT_LE(r.get_vector2("effective_hit_position").distance_to(on_edge), 1e-6);
              EXPECT_LE(r.get_float("lateral_spread"), 0.0);
            } else {
              EXPECT_EQ(r.get_vector2("effective_hit_position"), hit);
              EXPECT_EQ(r.get_float("contact_bias"), r.get_float("raw_contact_bias"));
              EXPECT_GE(r.get_float("lateral_spread"), 0.0);
            }
            expect_consequence_order(consequences_of(r));
            expect_sound_blade(m, "after one blow");
          }
        }
      }
    }
  }
}

TEST(ForgeBladeStrike, FaceBlowsThinAndWidenEdgeBlowsNarrowAndThicken) {
  for (bool edge : {false, true}) {
    for (double fraction : {0.2, 0.5, 0.8}) {
      for (double power : {0.3, 0.9}) {
        SCOPED_TRACE(std::to_string(edge) + " " + std::to_string(fraction) + " " +
                     std::to_string(power));
        ForgeBladeModel m = configured({{"forge_heat", 0.68}});
        m.set_edge_strike_enabled(edge);
        const Dictionary r = m.apply_strike(point_on_blade(m, fraction, 0.0), power);
        if (edge) {
          EXPECT_LT(r.get_float("width_change"), 0.0);
          EXPECT_GT(r.get_float("thickness_change"), 0.0);
          EXPECT_GT(r.get_float("longitudinal_spread"), 0.0);
          // The reduction is reported as a positive amount although the width change itself is
          // negative; the face branch does the same for thickness.
          EXPECT_GT(r.get_float("width_reduction"), 0.0);
        } else {
          EXPECT_GT(r.get_float("width_change"), 0.0);
          EXPECT_LT(r.get_float("thickness_change"), 0.0);
          EXPECT_GT(r.get_float("thickness_reduction"), 0.0);
        }
        EXPECT_GT(r.get_float("spread_amount"), 0.0);
        EXPECT_GT(r.get_float("vertex_displacement"), 0.0);
        EXPECT_GT(r.get_float("material_loss_this_strike"), 0.0);
        // The ratio is measured against the station's own starting thickness, not a blade-wide
        // value. A station that began at 0.4 and now measures 0.3 reports 0.75.
        EXPECT_NEAR(r.get_float("remaining_thickness_ratio"),
                    r.get_float("thickness_after") /
                        m.get_section_samples()[r.get_int("station")].as_dict().get_float(
                            "initial_thickness"),
                    1e-6);
      }
    }
  }
}

TEST(ForgeBladeStrike, HeatDecidesTheConsequences) {
  struct Case {
    double heat;
    std::vector<std::string> heat_consequences;
  };
  // Both limits belong to the quiet middle range: exactly 0.24 is no longer cold and exactly 0.9
  // is not yet burning. The rows just beyond, 0.2399 and 0.9001, pin the comparisons down.
  const Case cases[] = {{0.08, {"hammered_cold"}},
                        {0.2399, {"hammered_cold"}},
                        {0.24, {}},
                        {0.6, {}},
                        {0.9, {}},
                        {0.9001, {"burned_scale", "hot_slump"}},
                        {1.0, {"burned_scale", "hot_slump"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heat);
    ForgeBladeModel m = configured();
    m.set_heat(c.heat);
    const auto list = consequences_of(m.apply_strike(point_on_blade(m, 0.54, 0.0), 0.82));
    // Heat consequences lead the list and number two at most, so the first two entries are enough.
    // The minimum guards against shorter lists.
    const std::vector<std::string> head(list.begin(),
                                        list.begin() + std::min(list.size(), size_t(2)));
    std::vector<std::string> heat_part;
    for (const std::string& id : head) {
      // A later consequence can fall within the first two: {"hammered_cold", "cracked"} has to
      // reduce to the cold entry alone.
      if (id == "hammered_cold" || id == "burned_scale" || id == "hot_slump")
        heat_part.push_back(id);
    }
    EXPECT_EQ(heat_part, c.heat_consequences);
  }
  // Cold work stresses the metal more than warm work and moves it less.
  ForgeBladeModel warm = configured();
  ForgeBladeModel cold = configured();
  warm.set_heat(0.68);
  cold.set_heat(0.08);
  const Dictionary w = warm.apply_strike(point_on_blade(warm, 0.54, 0.0), 0.82);
  const Dictionary k = cold.apply_strike(point_on_blade(cold, 0.54, 0.0), 0.82);
  EXPECT_GT(k.get_float("stress_added"), w.get_float("stress_added"));
  EXPECT_GT(w.get_float("spread_amount"), 1.5 * k.get_float("spread_amount"));
}

TEST(ForgeBladeStrike, TheFifthBlowInARowWorkHardens) {
  ForgeBladeModel m = configured();
  const double fractions[] = {0.5, 0.53, 0.5, 0.47, 0.5, 0.5};  // within one station each time
  for (int k = 0; k < 6; ++k) {
    // Restored before each blow so that cooling can't influence the result; at power 0.3 a blow
    // would otherwise take away 0.0236.
    m.set_heat(0.6);
    const auto list = consequences_of(m.apply_strike(point_on_blade(m, fractions[k], 0.0), 0.3));
    const bool hardened = std::find(list.begin(), list.end(), "work_hardened") != list.end();
    // The index starts at 0, so k = 4 is the fifth blow. The sixth must report it too: hardening
    // continues for as long as the run does.
    EXPECT_EQ(hardened, k >= 4) << k;
  }
  // A blow elsewhere starts a new run.
  m.set_heat(0.6);
  const auto list = consequences_of(m.apply_strike(point_on_blade(m, 0.1, 0.0), 0.3));
  EXPECT_EQ(std::find(list.begin(), list.end(), "work_hardened"), list.end());
}

TEST(ForgeBladeStrike, SwitchingSymmetryOnRecentresAsymmetricWork) {
  ForgeBladeModel m = configured(SYMMETRY_OFF);
  for (double f : {0.3, 0.5, 0.7}) m.apply_strike(point_on_blade(m, f, -0.8), 0.8);
  const Array before = m.get_section_samples();
  ASSERT_TRUE(m.set_symmetry_enabled(true));
  const Array after = m.get_section_samples();
  for (int i = 0; i < N; ++i) {
    const Dictionary a = after[i].as_dict();
    EXPECT_EQ(a.get_float("upper"), -a.get_float("lower")) << i;
    // Recentring moves the section but keeps its width. Edges at -0.5 and 0.3 span 0.8, so they
    // should end at -0.4 and 0.4.
    EXPECT_NEAR(a.get_float("width"), before[i].as_dict().get_float("width"), 1e-6) << i;
  }
  const Dictionary state = m.get_state();
  // Equality is exact here, unlike the relative tolerance in expect_sound_blade.
  EXPECT_EQ(state.get_float("current_area"), state.get_float("material_area"));
}

// Cold heavy blows near the lower edge: cracks open and worsen, integrity
// only falls, and the blade breaks within 80 blows; then it is frozen.
TEST(ForgeBladeCracks, ColdAbuseCracksAndBreaksTheBlade) {
  ForgeBladeModel m = configured({{"forge_heat", 0.68}});
  // Never reheated in the loop. Each full blow costs 0.046, so the heat goes from 0.06 to 0.014
  // and then stays at zero, and every blow counts as cold.
  m.set_heat(0.06);
  Dictionary last;
  int blows = 0;
  int opened = 0;
  // The cap keeps the loop finite if the blade never breaks; the check after the loop then reports
  // the number of blows.
  while (!m.is_broken() && blows < 80) {
    const size_t cracks_before = m.crack_list().size();
    // The target is worked out afresh each time, because the earlier blows have moved the outline.
    last = m.apply_strike(point_on_blade(m, 0.58, 0.85), 1.0);
    ++blows;
    ASSERT_TRUE(last.get_bool("accepted"));
    const auto list = consequences_of(last);
    expect_consequence_order(list);
    const bool cracked = std::find(list.begin(), list.end(), "cracked") != list.end();
    const bool worsened = std::find(list.begin(), list.end(), "crack_worsened") != list.end();
    // A blow opens at most one crack, and worsening an existing one leaves the count alone.
    EXPECT_EQ(m.crack_list().size(), cracks_before + (cracked ? 1 : 0));
    if (cracked) {
      ++opened;
      const ForgeCrack c = m.crack_list().back();
      // A new crack starts at 0.3 plus 0.15 times the power, so at full power nothing below 0.45
      // may appear.
      EXPECT_GE(c.severity, 0.3 + 0.15 * 1.0);
      // Ties cracking to stress: the station that cracked has to hold at least 0.56 once the blow
      // is done.
      EXPECT_GE(m.get_section_samples()[c.station].as_dict().get_float("stress"), 0.56);
      EXPECT_LE(std::fabs(c.angle), 0.72);
    }
    EXPECT_FALSE(cracked && worsened);
    EXPECT_LE(last.get_float("structural_integrity_after"),
              last.get_float("structural_integrity_before"));
    // The reported damage is the net drop between the two integrity values, so any limit applied
    // to the result must be reflected in it.
    EXPECT_NEAR(last.get_float("integrity_damage"),
                last.get_float("structural_integrity_before") -
                    last.get_float("structural_integrity_after"),
                1e-12);
    // Integrity may not exceed the ceiling that the physical condition of the blade allows.
    EXPECT_LE(m.structural_integrity(), m.physical_integrity_ceiling() + 1e-12);
    expect_sound_blade(m, "cold abuse");
  }
  EXPECT_TRUE(m.is_broken()) << blows;
  EXPECT_GE(opened, 1);
  // Cracks keep at least two stations apart: a blow next to one worsens it.
  const auto cracks = m.crack_list();
  for (size_t a = 0; a < cracks.size(); ++a) {
    for (size_t b = a + 1; b < cracks.size(); ++b) {
      EXPECT_GE(std::abs(cracks[a].station - cracks[b].station), 2);
    }
  }
  // "blade_broke" must close the list, after any crack reported by the same blow.
  EXPECT_EQ(consequences_of(last).back(), "blade_broke");
  EXPECT_TRUE(last.get_bool("broken"));
  EXPECT_TRUE(last.get_bool("broke_now"));
  const Dictionary state = m.get_state();
  EXPECT_FALSE(state.get_bool("can_continue", true));
  EXPECT_EQ(state.get_string("integrity_state"), "broken");
  EXPECT_EQ(state.get_string("finish_reason"), "broken");

  const Dictionary refused = m.apply_strike(point_on_blade(m, 0.5, 0.0), 0.5);
  EXPECT_FALSE(refused.get_bool("accepted", true));
  EXPECT_TRUE(refused.get_bool("broken"));
  EXPECT_EQ(refused.get_string("message"), "The blade is broken.");

  // A broken blade can still be finished. That has to keep "broken" as the reason, must not count
  // as a forced finish, and reports the cracks found above.
  const Dictionary result = m.finish_forging();
  EXPECT_TRUE(result.get_bool("broken"));
  EXPECT_EQ(result.get_string("finish_reason"), "broken");
  EXPECT_EQ(result.get_string("integrity_state"), "broken");
  EXPECT_FALSE(result.get_bool("forced_finish", true));
  EXPECT_EQ(result.get_int("crack_count"), int64_t(cracks.size()));
}

// A scripted session of 200 blows with symmetry off, so the seed shapes the
// blade. Long work hardens and cracks a blade until it breaks; the session
// then finishes it and casts a new one, as the forge screen does. The
// invariants hold along the way and the final state matches its stored hash
// in every build.
struct Session {
  uint32_t hash;
  int blades;
};

Session scripted_session(int64_t seed) {
  const Dictionary source = {{"symmetry_enabled", false}, {"defects", Array{"pore"}}};
  BladeMoldProfile profile;
  ForgeBladeModel m;
  m.configure(&profile, source, seed);
  // Separate from the model's generator and fixed in its seed. The number of draws depends on n
  // alone, so sessions with different blade seeds receive the same heats, aims and powers.
  engine::Rng script(4242);
  int blades = 1;
  for (int n = 0; n < 200; ++n) {
    if (m.is_finished()) {
      // A recast blade gets the next seed: the second uses seed + 1, because the count is raised
      // afterwards. Reusing the first seed would restart the same random sequence.
      m.configure(&profile, source, seed + blades);
      ++blades;
    }
    if (n % 10 == 0) m.set_heat(script.randf_range(0.45, 0.92));
    if (n % 17 == 0) m.cycle_blade_orientation(1);
    m.advance_time(script.randf_range(0.0, 2.0));
    const double fraction = script.randf_range(0.0, 1.0);
    const double bias = script.randf_range(-1.0, 1.0);
    // Every 23rd blow is inert and takes no draw from the script, so changing this interval shifts
    // all later values.
    const double power = n % 23 == 0 ? 0.0 : script.randf_range(0.05, 0.75);
    // Previews are mixed in at the mirrored bias. One that began to alter the model or draw from
    // its generator would change the final hash.
    if (n % 29 == 0) m.get_strike_preview(point_on_blade(m, fraction, -bias), 1.0);
    const Dictionary r = m.apply_strike(point_on_blade(m, fraction, bias), power);
    EXPECT_TRUE(r.get_bool("accepted")) << n;
    // Finishing here is what makes is_finished true on the next turn, which then casts the new
    // blade.
    if (r.get_bool("broken")) m.finish_forging();
    if (n % 25 == 0) expect_sound_blade(m, "scripted session");
  }
  return {state_hash(m), blades};
}

TEST(ForgeBladeStrike, ScriptedSessionMatchesItsHash) {
  const Session a = scripted_session(20260624);
  // Two blades means exactly one recast within the 200 blows.
  EXPECT_EQ(a.blades, 2);
  // Sensitive to the order of generator draws and to floating-point results, so even a
  // harmless-looking reordering in the model can change it.
  EXPECT_EQ(a.hash, 1538938525u);
  // A rerun in the same process must agree, which rules out state leaking between sessions; the
  // other seed must differ, or the seed would have no effect.
  EXPECT_EQ(scripted_session(20260624).hash, a.hash);
  EXPECT_NE(scripted_session(7).hash, a.hash);
}

}  // namespace
}  // namespace vellicor

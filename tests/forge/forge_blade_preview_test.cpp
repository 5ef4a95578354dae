// The strike preview and finishing a blade.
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

// A preview returns one section per station, so N is both the expected section count and the upper
// limit for a reported station index.
constexpr int N = ForgeBladeModel::STATION_COUNT;
// Used as a strike power and, narrowed to float, as a hit coordinate, to check how input that is
// not a number is handled.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Turns the whole state record into one string, so a single comparison covers its keys together
// and a failure prints both records. The outline and the cracks are compared separately where they
// matter.
std::string state_text(const ForgeBladeModel& m) {
  return engine::Variant(m.get_state()).to_string();
}

// Previews between the blows of a session change nothing: the session with
// them ends exactly as the one without, generator draws included (hot blows
// with symmetry off draw on every blow).
TEST(ForgeBladePreview, PreviewsNeverChangeWhatStrikesDo) {
  for (bool edge : {false, true}) {
    ForgeBladeModel plain = configured({{"symmetry_enabled", false}});
    // A copy, not a second configure, so both models start from the same blade and the same
    // generator state. From here on they must evolve independently.
    ForgeBladeModel previewed = plain;
    // The test draws its aims from its own generator with a fixed seed. The models' generators are
    // therefore advanced by the models alone, which is what the test compares.
    engine::Rng aims(99);
    for (int blow = 0; blow < 12; ++blow) {
      for (ForgeBladeModel* m : {&plain, &previewed}) {
        m->set_edge_strike_enabled(edge);
        // Heat is put back to 0.96 before each blow so that the blade stays hot for the whole
        // session.
        m->set_heat(0.96);
      }
      // Taken after the orientation and heat were set, so that a difference found below can come
      // only from the previews.
      const std::string before = state_text(previewed);
      const auto outline = previewed.get_polygon();
      const auto cracks = previewed.get_cracks();
      for (int k = 0; k < 7; ++k) {
        // The aim runs across the width from -1 to 1, and the power from -0.2 to 1.2, so values
        // beyond both ends of 0..1 are previewed too.
        previewed.get_strike_preview(point_on_blade(previewed, aims.randf(), aims.randf() * 2 - 1),
                                     aims.randf_range(-0.2, 1.2));
      }
      EXPECT_EQ(state_text(previewed), before);
      EXPECT_EQ(previewed.get_polygon(), outline);
      EXPECT_EQ(previewed.get_cracks(), cracks);
      // Drawn once into locals because both models must receive the same blow. Drawing inside the
      // two calls would give each its own numbers.
      const double f = aims.randf();
      const double power = aims.randf();
      // Compares the complete strike records. A random draw used up by a preview would shift the
      // numbers this blow gets and could show up here as well as in the final state.
      EXPECT_EQ(plain.apply_strike(point_on_blade(plain, f, 0.4), power),
                previewed.apply_strike(point_on_blade(previewed, f, 0.4), power))
          << blow;
    }
    EXPECT_EQ(state_text(plain), state_text(previewed));
  }
}

// On an unchanged blade the preview agrees with the strike that follows on
// where and how the blow lands and on the kernel's own flow.
TEST(ForgeBladePreview, AgreesWithTheStrikeThatFollows) {
  // The four loops give 2 * 2 * 3 * 3 = 36 combinations, and the trace line names the one that
  // failed. Each builds its own model, because a strike changes the blade and would spoil the next
  // comparison.
  for (bool edge : {false, true}) {
    for (bool symmetry : {true, false}) {
      for (double fraction : {0.1, 0.52, 0.9}) {
        for (double power : {0.2, 0.78, 1.0}) {
          SCOPED_TRACE(std::to_string(edge) + " " + std::to_string(symmetry) + " " +
                       std::to_string(fraction) + " " + std::to_string(power));
          ForgeBladeModel m = configured({{"symmetry_enabled", symmetry}, {"forge_heat", 0.68}});
          m.set_edge_strike_enabled(edge);
          m.set_heat(0.72);
          const Vector2 hit = point_on_blade(m, fraction, 0.3);
          const auto live = m.get_polygon();
          const Dictionary p = m.get_strike_preview(hit, power);
          // A refused preview has no sections or station, so the test stops here instead of
          // reading them.
          ASSERT_TRUE(p.get_bool("accepted"));
          const Array sections = p.get_array("sections");
          ASSERT_EQ(sections.size(), N);
          const int64_t s = p.get_int("station", -1);
          // The station is used as an index below, so it has to be in range before going on.
          ASSERT_TRUE(s >= 0 && s < N);
          // The preview gives the same outline under two keys, with as many points as the live
          // one, so the two can be compared point by point.
          EXPECT_EQ(points_of(p, "polygon"), points_of(p, "preview_polygon"));
          EXPECT_EQ(points_of(p, "polygon").size(), live.size());
          if (edge) {
            // Read from the live model before the strike, since the preview describes the blow
            // against the blade as it is now.
            const Dictionary struck = m.get_section_samples()[s].as_dict();
            const Vector2 on_edge(struck.get_float("x"), struck.get_float("upper"));
            // An edge blow lands on the upper edge of the struck station, although the aim was 0.3
            // across the width.
            EXPECT_LE(p.get_vector2("effective_hit_position").distance_to(on_edge), 1e-6);
            EXPECT_GT(p.get_float("exposed_inward"), 0.0);
            // With symmetry on, both edges move in by the same amount. With it off, a press of 1.0
            // splits into 0.9 on the struck side and 0.1 on the other, hence the factor 9.
            // Fraction 0.9 is left out of that second check because it is near the tip.
            if (symmetry) {
              EXPECT_NEAR(p.get_float("exposed_inward"), p.get_float("supported_inward"), 1e-12);
            } else if (fraction < 0.68) {
              // Away from the tip the anvil side takes a tenth of the press.
              EXPECT_NEAR(p.get_float("exposed_inward"), 9.0 * p.get_float("supported_inward"),
                          1e-9);
            }
          } else {
            // A face blow presses neither edge inward. The -1 fallback makes sure that the zeros
            // are really in the record.
            EXPECT_EQ(p.get_float("exposed_inward", -1), 0.0);
            EXPECT_EQ(p.get_float("supported_inward", -1), 0.0);
          }

          // Has to come after the preview and the section reads, because it changes the blade they
          // describe.
          const Dictionary r = m.apply_strike(hit, power);
          // Keys that preview and strike must report identically, compared without a tolerance.
          // The changes in width and thickness are not among them.
          std::vector<const char*> same = {
              "station",       "contact_bias",   "effective_hit_position",
              "impact_mode",   "plasticity",     "footprint_radius",
              "spread_amount", "lateral_spread", "longitudinal_spread"};
          // Added for edge blows only: near the tip a face preview can report a tip flow while the
          // strike itself reports 0.
          if (edge) same.push_back("tip_flow");
          for (const char* key : same) EXPECT_EQ(p.get(key), r.get(key)) << key;
        }
      }
    }
  }
}

TEST(ForgeBladePreview, FacePreviewReportsTipFlowOnlyNearTheTip) {
  ForgeBladeModel m = configured({{"forge_heat", 0.72}});
  // The same model serves both previews and the strike, which works because previews leave it
  // unchanged. Fraction 0.3 is far from the tip and must give exactly 0, while 0.9 must give a
  // positive flow.
  EXPECT_EQ(m.get_strike_preview(point_on_blade(m, 0.3, 0.0), 0.3).get_float("tip_flow", -1), 0.0);
  EXPECT_GT(m.get_strike_preview(point_on_blade(m, 0.9, 0.0), 0.8).get_float("tip_flow"), 0.0);
  // The strike of a face blow reports none.
  EXPECT_EQ(m.apply_strike(point_on_blade(m, 0.9, 0.0), 0.8).get_float("tip_flow", -1), 0.0);
}

TEST(ForgeBladePreview, PowerlessPreviewsAndRefusals) {
  ForgeBladeModel m = configured();
  // Zero, negative and NaN power are treated alike: the preview is accepted but shows a blow that
  // does nothing.
  for (double power : {0.0, -1.0, NaN}) {
    const Dictionary p = m.get_strike_preview(point_on_blade(m, 0.4, 0.5), power);
    EXPECT_TRUE(p.get_bool("accepted")) << power;
    // The outline must be exactly the live one, so a blow without power may not even round the
    // points.
    EXPECT_EQ(points_of(p, "polygon"), m.get_polygon()) << power;
    for (const char* key :
         {"footprint_radius", "spread_amount", "lateral_spread", "longitudinal_spread", "tip_flow",
          "width_change", "thickness_change", "exposed_inward", "supported_inward", "power"}) {
      // The power key itself is in the list, so -1.0 and NaN must be reported back as 0.
      EXPECT_EQ(p.get_float(key, -1), 0.0) << key << " " << power;
    }
  }
  // A point far off the blade is still accepted; only coordinates that are not finite are refused,
  // as the next call shows.
  const Dictionary off_blade = m.get_strike_preview(Vector2(-40, 900), 0.6);
  EXPECT_TRUE(off_blade.get_bool("accepted"));

  const Dictionary bad = m.get_strike_preview(Vector2(1.0f, float(NaN)), 0.6);
  EXPECT_FALSE(bad.get_bool("accepted", true));
  EXPECT_EQ(bad.get_string("message"), "Hit position is not a finite point.");
  EXPECT_TRUE(bad.get_array("sections").empty());

  // Finishing comes last because it cannot be undone without configuring again, and the previews
  // above need a live blade.
  m.finish_forging();
  const Dictionary finished = m.get_strike_preview(point_on_blade(m, 0.4, 0.0), 0.6);
  // The key list is compared in order. It holds no message, unlike the refusal for a bad hit
  // point.
  EXPECT_EQ(keys_of(finished), (std::vector<std::string>{"accepted", "sections", "polygon"}));
  EXPECT_FALSE(finished.get_bool("accepted", true));
}

// Keys that the finish record must not contain. Finishing reports measurements and leaves any
// grade out, so a new key that rates the result belongs in this list.
const char* const GRADING_KEYS[] = {"quality",
                                    "quality_label",
                                    "quality_score",
                                    "grade",
                                    "perfect",
                                    "mistake",
                                    "shape_similarity",
                                    "shape_similarity_before",
                                    "shape_similarity_after",
                                    "length_ratio",
                                    "area_ratio"};

TEST(ForgeBladeFinish, HandsBackTheLiveOutlineAndNoGrade) {
  ForgeBladeModel m = configured({{"forge_heat", 0.68}});
  // Four blows walk along the blade at fractions 0.25, 0.42, 0.59 and 0.76, with power rising from
  // 0.40 to 0.76 in steps of 0.12.
  for (int k = 0; k < 4; ++k) {
    m.apply_strike(point_on_blade(m, 0.25 + 0.17 * k, -0.5), 0.4 + 0.12 * k);
    // Restores the starting heat after each blow, so that all four are struck at 0.68.
    m.set_heat(0.68);
  }
  // Taken after the last blow and before finishing, so the check below shows that finishing does
  // not alter the shape.
  const auto outline = m.get_polygon();
  const Dictionary result = m.finish_forging();
  EXPECT_EQ(points_of(result, "final_polygon"), outline);
  for (const char* key : GRADING_KEYS) EXPECT_FALSE(result.has(key)) << key;
  // A vector comparison is sensitive to order, so this fixes the sequence of the keys as well as
  // their names. A key added to the record has to be entered here at its place.
  EXPECT_EQ(keys_of(result), (std::vector<std::string>{"final_polygon",
                                                       "target_polygon",
                                                       "target_profile_id",
                                                       "target_profile_name",
                                                       "blade_orientation",
                                                       "orientation_label",
                                                       "edge_strike_enabled",
                                                       "face_malleability_multiplier",
                                                       "edge_malleability_multiplier",
                                                       "symmetry_enabled",
                                                       "strike_count",
                                                       "crack_count",
                                                       "cracks",
                                                       "stress",
                                                       "structural_integrity",
                                                       "integrity_state",
                                                       "forced_finish",
                                                       "finish_reason",
                                                       "broken",
                                                       "material_loss",
                                                       "current_length",
                                                       "current_area",
                                                       "average_thickness",
                                                       "minimum_thickness",
                                                       "material_volume",
                                                       "warp",
                                                       "geometry_valid",
                                                       "weapon_analysis",
                                                       "weapon_class",
                                                       "weapon_stats",
                                                       "traits"}));
  EXPECT_EQ(result.get_int("strike_count"), 4);
  // The player-style finish of an intact blade leaves these failure entries at rest: not broken,
  // not forced, and without a reason.
  EXPECT_FALSE(result.get_bool("broken", true));
  EXPECT_EQ(result.get_string("finish_reason", "x"), "");
  EXPECT_FALSE(result.get_bool("forced_finish", true));
  // Stats and class appear twice in the record, at the top level and inside the analysis, and the
  // two copies must agree.
  EXPECT_EQ(result.get_dict("weapon_stats"), result.get_dict("weapon_analysis").get_dict("stats"));
  EXPECT_EQ(result.get_string("weapon_class"),
            result.get_dict("weapon_analysis").get_string("weapon_class"));

  // Finishing again rebuilds the same record from the frozen blade.
  EXPECT_EQ(m.finish_forging(), result);
  const Dictionary refused = m.apply_strike(point_on_blade(m, 0.5, 0.0), 0.5);
  EXPECT_FALSE(refused.get_bool("accepted", true));
  EXPECT_EQ(refused.get_string("message"), "Forging is already finished.");
  // The refusal still reports whether the blade broke. Here it was finished by choice, so the flag
  // must be present and false.
  EXPECT_FALSE(refused.get_bool("broken", true));
}

TEST(ForgeBladeFinish, AnUnstruckBladeMeasuresAsCast) {
  ForgeBladeModel m = configured();
  const Dictionary measures =
      m.finish_forging().get_dict("weapon_analysis").get_dict("measurements");
  // Without a blow, finishing measures the billet as configured: 9.4 * 0.912 = 8.5728 long and 2 *
  // 0.41785 * 1.01 = 0.844 wide.
  EXPECT_NEAR(measures.get_float("length"), 8.5728, 1e-4);
  EXPECT_NEAR(measures.get_float("max_width"), 0.844, 1e-3);
}

TEST(ForgeBladeFinish, AnUnconfiguredModelFinishesEmpty) {
  ForgeBladeModel m;
  const Dictionary result = m.finish_forging();
  EXPECT_TRUE(result.get_array("final_polygon").empty());
  // Even an empty outline gets some weapon class, so a reader of the record can count on a name
  // being there. Validity is carried by geometry_valid.
  EXPECT_FALSE(result.get_string("weapon_class").empty());
  EXPECT_FALSE(result.get_bool("geometry_valid", true));
  // This model was both never configured and already finished; either state alone is enough for a
  // strike to be refused.
  EXPECT_FALSE(m.apply_strike(Vector2(0, 0), 1.0).get_bool("accepted", true));
  // Configuring starts a live blade from any state.
  BladeMoldProfile profile;
  // One configure call lifts both conditions at once, and the accepted strike below confirms it.
  m.configure(&profile);
  EXPECT_TRUE(m.apply_strike(point_on_blade(m, 0.5, 0.0), 0.5).get_bool("accepted"));
}

}  // namespace
}  // namespace vellicor

/*
 * Checks how WeaponShapeAnalyzer turns a closed outline into measurements, class scores, a chosen
 * class, traits and stats. Known shapes (the default mold, a straight bar, outlines too short to
 * measure) pin exact results, read either from the record of analyze_outline or from the typed
 * result of analyze. Other shapes test rules instead: score caps, ties, the effect of many
 * vertices, and independence from where the outline starts. Scores, caps and ids are matched by
 * position, so the class order fixed in the first test carries through the arrays used here.
 */
#include "forge/weapon_shape_analyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Vector2;
using Rules = WeaponShapeRulebook;

std::vector<Vector2> longsword_outline() {
  return BladeMoldProfile().get_full_outline_points();
}

// 33 heights up one side and back down the other.
std::vector<Vector2> straight_bar() {
  // The bar is 0.42 wide and 8.4 tall, a ratio of 20 to 1, with 66 points spaced 0.2625 apart on
  // each side. Going up one side and down the other keeps the outline from crossing itself.
  std::vector<Vector2> pts;
  for (int i = 0; i <= 32; ++i) pts.emplace_back(-0.21, 8.4 * i / 32.0);
  for (int i = 32; i >= 0; --i) pts.emplace_back(0.21, 8.4 * i / 32.0);
  return pts;
}

struct Expect {
  const char* key;
  double value;
};

void expect_record(const Dictionary& d, const std::vector<Expect>& table, double tol,
                   const char* what) {
  // Only the listed keys are looked at, so an extra key in the record passes unnoticed here. The
  // ASSERT keeps a missing key from being read as a value; it ends this helper at the first one,
  // while the calling test carries on.
  for (const Expect& e : table) {
    ASSERT_TRUE(d.has(e.key)) << what << " " << e.key;
    EXPECT_NEAR(d.get_float(e.key), e.value, tol) << what << " " << e.key;
  }
}

std::vector<std::string> traits_of(const Dictionary& d) {
  return engine::to_string_list(d.get_array("traits"));
}

TEST(WeaponShapeRulebook, ClassOrderAndMeasurementKeys) {
  // The order matters beyond this test: equal scores go to the earlier class, and the score and
  // cap arrays below are written in this order.
  EXPECT_EQ(Rules::weapon_class_ids(),
            (std::vector<std::string>{"longsword", "dagger", "needle", "cleaver", "saber",
                                      "greatsword", "spearhead", "axeish", "novelty"}));
  EXPECT_EQ(Rules::MEASUREMENT_KEYS.size(), 17u);
  EXPECT_STREQ(Rules::MEASUREMENT_KEYS.front(), "length");
  EXPECT_STREQ(Rules::MEASUREMENT_KEYS.back(), "curve_bias");
}

// The default mold's measurements, scores, class and traits. The mold named
// for a longsword classes as a cleaver: its width carries it past the
// longsword under the rulebook's weights, which grade every player's blade.
TEST(WeaponShapeAnalyzer, LongswordMoldOutline) {
  const Dictionary r = WeaponShapeAnalyzer().analyze_outline(longsword_outline());
  // Several rows can be checked against each other: the ratio is 9.4 / 2.8 = 3.3571, avg_width is
  // 15.71 / 9.4 = 1.6713 and taper is 1 - 0.5076 / 2.6825 = 0.8108. A change to the mold's outline
  // therefore moves many rows at once.
  expect_record(r.get_dict("measurements"),
                {{"length", 9.4},
                 {"max_width", 2.8},
                 {"area", 15.71},
                 {"edge_length", 21.9204},
                 {"length_to_width_ratio", 3.3571},
                 {"tip_width", 0.5076},
                 {"base_width", 2.6825},
                 {"avg_width", 1.6713},
                 {"center_of_mass", 0.3976},
                 {"balance_point", 0.3976},
                 {"taper", 0.8108},
                 {"pointiness", 0.6340},
                 {"jaggedness", 0.4397},
                 {"symmetry_score", 1.0},
                 {"top_heaviness", 0.0},
                 {"neck_thinness", 0.1063},
                 {"curve_bias", 0.0}},
                1e-4, "measurements");
  expect_record(r.get_dict("class_scores"),
                {{"longsword", 0.8317},
                 {"dagger", 0.3736},
                 {"needle", 0.0},
                 {"cleaver", 0.8986},
                 {"saber", 0.2658},
                 {"greatsword", 0.7769},
                 {"spearhead", 0.0303},
                 {"axeish", 0.1036},
                 {"novelty", 0.4312}},
                1e-4, "scores");
  EXPECT_EQ(r.get_string("weapon_class"), "cleaver");
  // The confidence is the winning class's own score, not its lead over the longsword's 0.8317.
  EXPECT_NEAR(r.get_float("class_confidence"), 0.8986, 1e-4);
  EXPECT_EQ(traits_of(r), (std::vector<std::string>{"balanced", "heavy"}));
  expect_record(r.get_dict("stats"),
                {{"reach", 9.4},
                 {"slash_damage", 14.2842},
                 {"thrust_damage", 5.4354},
                 {"impact_damage", 6.5982},
                 {"speed", 1.3595},
                 {"handling", 8.6808},
                 {"durability", 10.0},
                 {"market_value", 55.7705}},
                1e-4, "stats");
  EXPECT_TRUE(r.get_bool("requirements_passed"));

  // Walking the record gives its keys in order, so this fixes the order as well as the names.
  std::vector<std::string> keys;
  for (const auto& [k, v] : r) keys.push_back(k.as_string());
  EXPECT_EQ(keys, (std::vector<std::string>{"measurements", "class_scores", "weapon_class",
                                            "class_confidence", "stats", "traits",
                                            "requirements_passed"}));
  // The sizes catch extra entries, which expect_record does not look for.
  EXPECT_EQ(r.get_dict("measurements").size(), 17);
  EXPECT_EQ(r.get_dict("class_scores").size(), 9);
}

TEST(WeaponShapeAnalyzer, StraightBarIsANeedle) {
  const WeaponAnalysis a = WeaponShapeAnalyzer().analyze(straight_bar());
  // The needle score sits exactly at its cap, the 0.98 listed in ScoresStayWithinTheirCaps. The
  // next best, the dagger, stays well below at 0.8183.
  EXPECT_DOUBLE_EQ(a.score(WeaponClass::NEEDLE), 0.98);
  EXPECT_NEAR(a.score(WeaponClass::DAGGER), 0.8183, 1e-4);
  EXPECT_NEAR(a.score(WeaponClass::SPEARHEAD), 0.6956, 1e-4);
  EXPECT_NEAR(a.measure(Measure::JAGGEDNESS), 0.4964, 1e-4);
  EXPECT_STREQ(a.weapon_class_id(), "needle");
  EXPECT_EQ(a.traits, (std::vector<std::string>{"balanced", "pointy", "fragile"}));
  EXPECT_NEAR(a.stats.slash_damage, 2.2186, 1e-4);
  EXPECT_NEAR(a.stats.thrust_damage, 13.3375, 1e-4);
}

// A degenerate outline (fewer than three points) measures as nothing and
// falls to the rulebook's fallback, a saber marked asymmetric.
TEST(WeaponShapeAnalyzer, OutlineOfFewerThanThreePointsIsASaber) {
  // No points, one point and two points: the three sizes that enclose no area.
  const std::vector<std::vector<Vector2>> outlines = {{}, {{1, 1}}, {{0, 0}, {0, 5}}};
  for (const auto& outline : outlines) {
    const WeaponAnalysis a = WeaponShapeAnalyzer().analyze(outline);
    for (double m : a.measurements) EXPECT_EQ(m, 0.0);
    // The fallback gives scores to two classes only, saber and novelty; the loop below covers the
    // other seven. Without it all scores would be zero, and choose_class would answer longsword.
    EXPECT_DOUBLE_EQ(a.score(WeaponClass::SABER), 0.7);
    EXPECT_NEAR(a.score(WeaponClass::NOVELTY), 0.105, 1e-12);
    for (WeaponClass c :
         {WeaponClass::LONGSWORD, WeaponClass::DAGGER, WeaponClass::NEEDLE, WeaponClass::CLEAVER,
          WeaponClass::GREATSWORD, WeaponClass::SPEARHEAD, WeaponClass::AXEISH}) {
      EXPECT_EQ(a.score(c), 0.0);
    }
    EXPECT_STREQ(a.weapon_class_id(), "saber");
    EXPECT_EQ(a.traits, std::vector<std::string>{"asymmetric"});
    const WeaponStats& s = a.stats;
    const double got[] = {s.reach, s.slash_damage, s.thrust_damage, s.impact_damage,
                          s.speed, s.handling,     s.durability,    s.market_value};
    // In the order of the array above. Speed 10, handling 3, durability 1, value 2 and both
    // damages of 0.1 remain although every measurement is zero; only reach and impact fall to 0.
    const double want[] = {0, 0.1, 0.1, 0, 10, 3, 1, 2};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
  }
}

TEST(WeaponShapeAnalyzer, ScoresStayWithinTheirCaps) {
  // One cap for each class, in the order of CLASS_IDS. A class added or moved in the rulebook
  // needs the same change here.
  const double caps[] = {0.95, 0.88, 0.98, 0.96, 0.94, 0.86, 0.84, 0.82, 0.68};
  // A wide, jagged, lopsided comb reaches several caps and the jaggedness penalty.
  std::vector<Vector2> comb;
  // Fourteen teeth points swing between x = 0.5 and x = 3.0 while y climbs from 0 to 6.5; two
  // points at x = -0.2 then close the straight back.
  for (int i = 0; i < 14; ++i) comb.emplace_back(i % 2 ? 3.0 : 0.5, i * 0.5);
  comb.emplace_back(-0.2, 6.5);
  comb.emplace_back(-0.2, 0.0);
  for (const auto& outline : {longsword_outline(), straight_bar(), comb}) {
    const WeaponAnalysis a = WeaponShapeAnalyzer().analyze(outline);
    for (int c = 0; c < Rules::CLASS_COUNT; ++c) {
      EXPECT_GE(a.class_scores[size_t(c)], 0.0);
      EXPECT_LE(a.class_scores[size_t(c)], caps[c]) << Rules::CLASS_IDS[size_t(c)];
    }
    // Exact equality, since the confidence must be the chosen score itself.
    EXPECT_EQ(a.class_confidence, a.score(a.weapon_class));
  }
  const WeaponAnalysis jagged = WeaponShapeAnalyzer().analyze(comb);
  EXPECT_GT(jagged.measure(Measure::JAGGEDNESS), 0.52);
  // Novelty is capped at 0.68, so 0.66 asks for a score almost at the cap.
  EXPECT_GE(jagged.score(WeaponClass::NOVELTY), 0.66);
  EXPECT_NE(std::find(jagged.traits.begin(), jagged.traits.end(), "unstable"), jagged.traits.end());
}

TEST(WeaponShapeAnalyzer, ManyVerticesCarryTheFullVertexNoise) {
  // A smooth convex ellipse: only the vertex count makes it jagged.
  for (int n : {12, 20, 40}) {
    // The ellipse is 1 wide and 8 tall, with y running from 0 to 8. Twelve vertices must already
    // reach the 0.34 that twenty and forty do.
    std::vector<Vector2> ellipse;
    for (int i = 0; i < n; ++i) {
      const double t = engine::TAU * i / n;
      ellipse.emplace_back(0.5 * std::cos(t), 4.0 + 4.0 * std::sin(t));
    }
    EXPECT_GE(WeaponShapeAnalyzer().analyze(ellipse).measure(Measure::JAGGEDNESS), 0.34) << n;
  }
}

TEST(WeaponShapeAnalyzer, EqualTopScoresGoToTheEarlierClass) {
  using Scores = std::array<double, Rules::CLASS_COUNT>;
  struct Case {
    Scores scores;
    WeaponClass chosen;
  };
  // In the first case dagger and cleaver tie at 0.8 and the dagger, listed earlier, wins. In the
  // fourth, novelty's 0.61 beats axeish's 0.6 although it comes last, so order decides only
  // between equals. With all scores zero the first class is taken.
  const Case cases[] = {
      {{0.5, 0.8, 0.1, 0.8, 0, 0, 0, 0, 0.2}, WeaponClass::DAGGER},
      {{0.9, 0.1, 0.1, 0.1, 0, 0, 0, 0.9, 0.9}, WeaponClass::LONGSWORD},
      {{0.1, 0.1, 0.1, 0.1, 0, 0, 0, 0.6, 0.6}, WeaponClass::AXEISH},
      {{0.1, 0.1, 0.1, 0.1, 0, 0, 0, 0.6, 0.61}, WeaponClass::NOVELTY},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, WeaponClass::LONGSWORD},
  };
  for (const Case& c : cases) EXPECT_EQ(WeaponShapeAnalyzer::choose_class(c.scores), c.chosen);
}

TEST(WeaponShapeAnalyzer, StartingVertexAndDirectionMoveOnlyTheChangeCount) {
  const std::vector<Vector2> base = longsword_outline();
  const WeaponAnalysis a = WeaponShapeAnalyzer().analyze(base);

  std::vector<Vector2> from_tip = base;
  // The same closed shape, begun at its sixth point; the reversed copy is walked the other way
  // round.
  std::rotate(from_tip.begin(), from_tip.begin() + 5, from_tip.end());
  std::vector<Vector2> reversed(base.rbegin(), base.rend());
  const double n = double(base.size());
  for (const auto& variant : {from_tip, reversed}) {
    const WeaponAnalysis b = WeaponShapeAnalyzer().analyze(variant);
    for (int m = 0; m < Rules::MEASUREMENT_COUNT; ++m) {
      // Jaggedness counts changes along the walk, so it may depend on the start; it has its own
      // bound below.
      if (m == int(Measure::JAGGEDNESS)) continue;
      EXPECT_NEAR(b.measurements[size_t(m)], a.measurements[size_t(m)], 1e-9)
          << Rules::MEASUREMENT_KEYS[size_t(m)];
    }
    // One change more or less is worth 0.52 / n, so the count may differ by at most one. The 1e-12
    // only absorbs rounding.
    EXPECT_LE(std::fabs(b.measure(Measure::JAGGEDNESS) - a.measure(Measure::JAGGEDNESS)),
              0.52 / n + 1e-12);
  }
  // Started at the tip, the walk sees two changes instead of one.
  EXPECT_NEAR(WeaponShapeAnalyzer().analyze(from_tip).measure(Measure::JAGGEDNESS) -
                  a.measure(Measure::JAGGEDNESS),
              0.52 / n, 1e-12);
}

TEST(WeaponShapeAnalyzer, WidthAtCrossesEveryEdge) {
  const std::vector<Vector2> outline = longsword_outline();
  // Fraction 0 gives the full 2.8 and fraction 1 the closed point. The record's base_width of
  // 2.6825 and tip_width of 0.5076 are thus not simply the widths at the two ends.
  EXPECT_NEAR(WeaponShapeAnalyzer::width_at(outline, 0.0), 2.8, 1e-6);
  EXPECT_NEAR(WeaponShapeAnalyzer::width_at(outline, 1.0), 0.0, 1e-6);
  EXPECT_EQ(WeaponShapeAnalyzer::width_at({}, 0.5), 0.0);
}

}  // namespace
}  // namespace vellicor

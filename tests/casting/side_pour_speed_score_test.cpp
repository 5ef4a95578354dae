// The side pour's speed score: valve zones and their words, sample quality,
// whole pours held at one opening until the cauldron runs dry (qualities,
// grades, losses, last metered result), a jerked chain, grade boundaries,
// defect order, the strip's value before any sample, and the rewritten result.
#include "casting/side_pour_speed_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace vellicor {
namespace {

using engine::Dictionary;

constexpr double FRAME = 1.0 / 60.0;
constexpr double CAPACITY = 3.0;

// Frames at one opening until a full cauldron runs dry, as the screen meters
// them: the last frame is cut to the time the metal left lasts.
double pour_until_dry(SidePourSpeedScore& score, double valve, double chain_speed = 0.0) {
  double volume = CAPACITY, seconds = 0.0;
  while (volume > 0.001) {
    // The floor keeps the division below defined when nothing flows; a shut valve would then take
    // 3.0 / 0.001 = 3000 s to run dry.
    const double rate = std::max(0.001, SidePourSpeedScore::flow_rate(valve));
    // At 0.52 the cauldron lasts about 1.965 s: 117 whole frames and a shorter 118th. Without the
    // cut the score would meter more metal than the cauldron held.
    const double allowed = std::min(FRAME, volume / rate);
    volume = std::max(0.0, volume - rate * allowed);
    // Both records need the same time: the speed sample feeds the quality and the speed penalties,
    // the metered step feeds the losses and the last result.
    score.record_speed_sample(allowed, valve);
    score.record_metered_step(allowed, valve, chain_speed);
    // Falls by 3.0 a second after the step is metered, so a step counts the speed it began with:
    // 1.5 becomes 1.45 after one frame.
    chain_speed = std::max(0.0, chain_speed - 3.0 * allowed);
    seconds += allowed;
  }
  return seconds;
}

TEST(SidePourSpeedScore, ZonesWordsAndCues) {
  struct Case {
    double valve;
    const char *zone, *word, *cue;
  };
  // 0.018 still counts as closed, and an opening beyond 1.0 as fast. Word and cue are looked up
  // from the zone name, and heavy and fast share a cue but not a word.
  for (Case c :
       {Case{0.0, "closed", "PULL", "Pull chain"}, Case{0.018, "closed", "PULL", "Pull chain"},
        Case{0.25, "slow", "SLOW", "Pull lower"}, Case{0.30, "thin", "MORE", "Open a little"},
        Case{0.40, "ideal", "IDEAL", "Hold steady"}, Case{0.64, "ideal", "IDEAL", "Hold steady"},
        Case{0.74, "heavy", "EASE", "Ease the chain"}, Case{0.77, "fast", "FAST", "Ease the chain"},
        Case{2.0, "fast", "FAST", "Ease the chain"}}) {
    const std::string zone = SidePourSpeedScore::valve_zone(c.valve);
    EXPECT_EQ(zone, c.zone) << c.valve;
    EXPECT_EQ(SidePourSpeedScore::gauge_word(zone), c.word) << c.valve;
    EXPECT_EQ(SidePourSpeedScore::strip_cue(zone), c.cue) << c.valve;
  }
}

TEST(SidePourSpeedScore, SampleQualityFallsOffFromTheIdealOpening) {
  struct Case {
    double valve, quality;
  };
  // The peak is at 0.52 and the curve is not symmetric: it reaches 0 at 0.98, only 0.46 above the
  // peak, but 0.52 below it.
  for (Case c :
       {Case{0.52, 100}, Case{0.40, 83.70}, Case{0.28, 58.45}, Case{0.10, 11.56}, Case{0.20, 38.73},
        Case{0.30, 63.06}, Case{0.45, 92.13}, Case{0.60, 90.57}, Case{0.70, 71.82},
        Case{0.80, 48.84}, Case{0.90, 22.73}, Case{0.0, 0}, Case{0.98, 0}, Case{1.0, 0}})
    EXPECT_NEAR(SidePourSpeedScore::sample_quality(c.valve), c.quality, 0.01) << c.valve;
  // Full open empties the cauldron in about 1.149 s, 0.52 in about 1.965 s.
  EXPECT_NEAR(CAPACITY / SidePourSpeedScore::flow_rate(1.0), 1.149, 0.001);
  // Flow does not grow in step with the opening: 3.0 / 1.965 = 1.53 here against 2.61 fully open,
  // about 58% of the flow at 52% of the opening.
  EXPECT_NEAR(CAPACITY / SidePourSpeedScore::flow_rate(0.52), 1.965, 0.001);
}

TEST(SidePourSpeedScore, PoursHeldAtOneOpening) {
  struct Case {
    const char* what;
    double valve;
    // A negative seconds or delivered marks a figure that its row does not check.
    double seconds, quality;
    const char *grade, *last;
    double cooling_fraction, splash, delivered;
    bool slow_defect, fast_defect;
  };
  // Quality judges the opening, not the metal lost: the thin pour delivers all 3.0 and still gets
  // 63.06. Fully open, 1.65 of the 3.0 splashes and 1.35 arrives.
  const Case cases[] = {
      {"ideal", 0.52, 1.965, 100, "Excellent", "ideal_speed", 0, 0, 3.0, false, false},
      {"fully open", 1.0, 1.149, 0, "Flawed", "splash_loss", 0, 1.65, 1.35, false, true},
      {"thin", 0.30, 3.085, 63.06, "Rough", "metered_flow", 0, 0, 3.0, false, false},
      {"slow", 0.10, -1, 11.56, "Flawed", "cooling_loss", 0.463, 0, -1, true, false},
  };
  for (const Case& c : cases) {
    SidePourSpeedScore score;
    const double seconds = pour_until_dry(score, c.valve);
    if (c.seconds > 0) {
      EXPECT_NEAR(seconds, c.seconds, 0.01) << c.what;
    }
    EXPECT_NEAR(score.speed_quality(), c.quality, 0.01) << c.what;
    EXPECT_EQ(SidePourSpeedScore::grade_for_speed_quality(score.speed_quality()), c.grade)
        << c.what;
    EXPECT_EQ(score.last_metered_result(), c.last) << c.what;
    EXPECT_NEAR(score.cooling_loss() / score.metered_volume(), c.cooling_fraction, 0.01) << c.what;
    EXPECT_NEAR(score.splash_loss(), c.splash, 0.001) << c.what;
    if (c.delivered >= 0) {
      EXPECT_NEAR(score.delivered_volume(), c.delivered, 0.001) << c.what;
    }
    EXPECT_EQ(score.too_slow_penalty() > 0, c.slow_defect) << c.what;
    EXPECT_EQ(score.too_fast_penalty() > 0, c.fast_defect) << c.what;
  }
}

TEST(SidePourSpeedScore, OneClosedFrameBeforeAnIdealPour) {
  SidePourSpeedScore score;
  score.record_speed_sample(FRAME, 0.0);
  pour_until_dry(score, 0.52);
  // Quality is weighted by time: one frame at 0 and 1.965 s at 100 give 100 x 1.965 / 1.982 =
  // 99.16.
  EXPECT_NEAR(score.speed_quality(), 99.16, 0.01);
  EXPECT_NEAR(score.too_slow_penalty(), 0.0167, 0.0001);
  Dictionary result;
  result.set("base_handling", int64_t(60));
  score.apply_to_result(result);
  EXPECT_EQ(result.get_string("grade", ""), "Excellent");
  const engine::Array defects = result.get_array("defects");
  // ASSERT ends the test on a wrong count, since the next lines index into the list.
  ASSERT_EQ(defects.size(), 1);
  EXPECT_EQ(defects[0].as_dict().get_string("id", ""), "too_slow_pour");
  // The penalty of about 0.0167 is reported at the severity floor of 0.05.
  EXPECT_DOUBLE_EQ(defects[0].as_dict().get_float("severity", 0), 0.05);
}

TEST(SidePourSpeedScore, AJerkedChainSplashesInTheIdealBand) {
  SidePourSpeedScore score;
  // A drag from 0.25 to 0.55 in one event: chain speed 5 x 0.3 = 1.5.
  score.record_metered_step(FRAME, 0.55, 1.5);
  EXPECT_EQ(score.last_metered_result(), "splash_loss");
  // A fifth of this step's metal splashes because of the chain speed; the pour held at 0.52 with a
  // still chain loses none.
  EXPECT_NEAR(score.splash_loss(), SidePourSpeedScore::flow_rate(0.55) * FRAME * 0.2, 1e-12);
}

TEST(SidePourSpeedScore, GradeBoundaries) {
  struct Case {
    double quality;
    const char* grade;
  };
  // Each limit belongs to the higher grade. The scale is not the one in pour_judgement: Excellent
  // begins at 92 here and at 88 there.
  for (Case c :
       {Case{100, "Excellent"}, Case{92, "Excellent"}, Case{91.99, "Good"}, Case{78, "Good"},
        Case{77.99, "Rough"}, Case{58, "Rough"}, Case{57.99, "Flawed"}, Case{0, "Flawed"}})
    EXPECT_EQ(SidePourSpeedScore::grade_for_speed_quality(c.quality), c.grade) << c.quality;
}

TEST(SidePourSpeedScore, TheStripBeforeAnySampleAndBadSteps) {
  SidePourSpeedScore score;
  EXPECT_EQ(score.value_label(0.52), "100% quality");
  EXPECT_DOUBLE_EQ(score.bar_fraction(0.52), 1.0);
  EXPECT_EQ(score.value_label(0.0), "0% quality");
  EXPECT_DOUBLE_EQ(score.bar_fraction(0.0), 0.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Steps without a positive, finite time must be dropped whole, as a NaN or infinite time added
  // to a running sum would spoil every later average.
  for (double t : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()}) {
    score.record_speed_sample(t, 0.52);
    score.record_metered_step(t, 0.52, 0.0);
  }
  EXPECT_FALSE(score.has_samples());
  EXPECT_FALSE(score.has_metered_activity());
  EXPECT_EQ(score.last_metered_result(), "idle");
  score.record_metered_step(FRAME, 0.0, 5.0);  // shut: no flow, nothing recorded
  EXPECT_FALSE(score.has_metered_activity());
}

TEST(SidePourSpeedScore, TheRewrittenResult) {
  SidePourSpeedScore score;
  score.record_speed_sample(0.5, 0.10);
  score.record_speed_sample(0.2, 0.95);
  Dictionary result;
  result.set("quality", 0.0);
  result.set("base_damage", int64_t(9));
  result.set("base_handling", int64_t(80));
  result.set("base_value", int64_t(40));
  engine::Array base_defects;
  // A plain string, not a defect record: the old list must come back unchanged under
  // fill_diagnostics.
  base_defects.push_back(engine::Variant(std::string("underfilled")));
  result.set("defects", base_defects);
  score.apply_to_result(result);
  const double q = score.speed_quality();
  // Restates the formula under test. Quality 100 gives 0.14 + 0.91 = 1.05 and quality 0 gives
  // 0.14, so the clamp does not bind between them.
  const double qm = std::clamp(0.14 + q * 0.0091, 0.12, 1.05);
  EXPECT_DOUBLE_EQ(result.get_float("quality", -1), q);
  EXPECT_DOUBLE_EQ(result.get_float("quality_multiplier", -1), qm);
  EXPECT_EQ(result.get_int("final_damage", 0),
            std::max<int64_t>(1, int64_t(std::floor(9 * qm + 0.5))));
  // Only 30% of handling depends on the multiplier: at 0.25 it would still keep 80 x 0.775 = 62.
  EXPECT_EQ(result.get_int("final_handling", 0), int64_t(std::floor(80 * (0.7 + qm * 0.3) + 0.5)));
  EXPECT_EQ(result.get_string("quality_model", ""), "single_hole_valve_speed");
  EXPECT_EQ(result.get_int("pour_hole_count", 0), 1);
  // Slow first, fast second, whatever their severities.
  const engine::Array top = result.get_array("top_defects");
  ASSERT_EQ(top.size(), 2);
  EXPECT_EQ(top[0].as_dict().get_string("id", ""), "too_slow_pour");
  EXPECT_EQ(top[1].as_dict().get_string("id", ""), "too_fast_pour");
  EXPECT_EQ(top[1].as_dict().get_string("description", ""),
            "Metal splashed at the sprue from opening the valve too far.");
  const Dictionary diagnostics = result.get_dict("fill_diagnostics");
  EXPECT_EQ(diagnostics.get_array("base_defects"), base_defects);
  EXPECT_TRUE(diagnostics.get_bool("suppressed_internal_fill", false));
  EXPECT_EQ(diagnostics.get_dict("metered_side_pour").get_string("model", ""),
            "solid_mold_speed_meter");
  // Absent base figures read as 1, 50 and 1.
  Dictionary bare;
  // The first call leaves the score unchanged, so the same qm holds. A base damage of 1 times a
  // multiplier under 0.5 rounds to 0, and the floor lifts it to 1.
  score.apply_to_result(bare);
  EXPECT_EQ(bare.get_int("final_damage", 0), 1);
  EXPECT_EQ(bare.get_int("final_handling", 0), int64_t(std::floor(50 * (0.7 + qm * 0.3) + 0.5)));
}

}  // namespace
}  // namespace vellicor

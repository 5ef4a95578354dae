// The side-pour layout against the reference figures: the wide stage at
// 1280x720 and 1920x1080, a phone held upright (390x844), the orientation
// switch at 800x880 / 800x881, shorter and wider molds, a zero-sized screen,
// the hit margins just inside and just outside, and the layout records.
#include "casting_ui/side_pour_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

// The reference figures are written to two decimals, so rounding alone can put them 0.005 px off;
// 0.01 allows for that and little more.
constexpr double TOLERANCE = 0.01;

// A failure is reported at a line in this helper, so the name passed in is what tells which rect
// was wrong.
void expect_rect(Rect2 got, Rect2 want, const std::string& what) {
  EXPECT_NEAR(got.position.x, want.position.x, TOLERANCE) << what;
  EXPECT_NEAR(got.position.y, want.position.y, TOLERANCE) << what;
  EXPECT_NEAR(got.size.x, want.size.x, TOLERANCE) << what;
  EXPECT_NEAR(got.size.y, want.size.y, TOLERANCE) << what;
}

TEST(SidePourLayout, TheWideReferenceStage) {
  // The mold's length and width are spelled out because the unit figures divide by them.
  const SidePourLayout l(Vector2(1280, 720), 9.4, 2.8);
  EXPECT_FALSE(l.is_portrait());
  EXPECT_DOUBLE_EQ(l.scale(), 1.0);
  // The mold's length spans 0.86 of the face's width: 0.86 * 940 / 9.4 = 86 px per unit. Its width
  // spans 0.4 of the face's height: 0.4 * 187.2 / 2.8 = 26.74.
  EXPECT_NEAR(l.unit_x(), 86, 1e-9);
  EXPECT_NEAR(l.unit_y(), 26.742857, 1e-5);
  EXPECT_NEAR(l.inlet_screen_point().x, 345.88, TOLERANCE);
  EXPECT_NEAR(l.inlet_screen_point().y, 338.36, TOLERANCE);
  EXPECT_NEAR(l.cauldron_spout_point().x, 294.48, TOLERANCE);
  EXPECT_NEAR(l.cauldron_spout_point().y, 283.36, TOLERANCE);
  EXPECT_DOUBLE_EQ(l.chain_pull_travel(), 46);
  const Rect2 strip = l.active_feedback_rect();
  const Rect2 prep = l.prep_presentation_rect();
  const Rect2 result = l.result_presentation_rect();
  // Several rects depend on others. The pour hole is centred on the inlet at (345.88, 338.36), and
  // the machine starts 190 px left of that point and 244 above it. Strip, prep and result plaques
  // start 26, 16 and 18 px below the face's bottom edge at 446.4. Bars and buttons are computed
  // from the rect passed in, so a moved plaque takes its button along.
  const std::pair<const char*, std::pair<Rect2, Rect2>> rects[] = {
      {"face", {l.mold_face_rect(), Rect2(170, 259.2, 940, 187.2)}},
      {"pour hole", {l.pour_hole_rect(), Rect2(330.88, 330.36, 30, 16)}},
      {"machine", {l.cauldron_machine_rect(), Rect2(155.88, 94.36, 210, 210)}},
      {"handle", {l.chain_handle_rect(), Rect2(173.68, 259.96, 40, 30)}},
      {"gauge", {l.speed_feedback_rect(), Rect2(79.68, 167.96, 74, 134)}},
      {"stage", {l.stage_frame_rect(), Rect2(0, 0, 1280, 720)}},
      {"table", {l.room_table_rect(), Rect2(0, 417.6, 1280, 302.4)}},
      {"dressing", {l.table_dressing_rect(), Rect2(86, 455.6, 1108, 230.4)}},
      {"strip", {strip, Rect2(478.8, 472.4, 360, 58)}},
      {"strip bar", {l.active_feedback_bar_rect(strip), Rect2(496.8, 513.4, 324, 11)}},
      {"prep", {prep, Rect2(231.88, 462.4, 246, 86)}},
      {"prep action", {l.prep_action_rect(prep), Rect2(274.88, 507.4, 160, 27)}},
      {"result", {result, Rect2(770, 464.4, 318, 116)}},
      {"result action", {l.result_action_rect(result), Rect2(814, 537.4, 230, 30)}},
  };
  for (const auto& [what, pair] : rects) expect_rect(pair.first, pair.second, what);
  EXPECT_EQ(l.prep_title_font_size(), 22);
  EXPECT_EQ(l.prep_action_font_size(), 15);
  EXPECT_EQ(l.result_title_font_size(), 22);
  EXPECT_EQ(l.result_grade_font_size(), 15);
  EXPECT_EQ(l.result_action_font_size(), 16);
  EXPECT_DOUBLE_EQ(l.active_feedback_label_font_size(), 21);
  // The block's top face rises 76 px above the face rect and recedes 78 px.
  const auto top = l.mold_top_points();
  // Point 0 lies on the front edge, at y 375.26; point 2 is at the right of the receding back
  // edge, at x 1032; point 3 is on the back edge, at y 183.2. Reordering the points breaks these
  // checks even if the shape stays the same.
  EXPECT_NEAR(top[0].y, 259.2 + 0.62 * 187.2, TOLERANCE);
  EXPECT_NEAR(top[2].x, 1110 - 78, TOLERANCE);
  EXPECT_NEAR(top[3].y, 259.2 - 76, TOLERANCE);
}

// 1920x1080 has the reference proportions, so both ratios give 1.5 and each listed rect must be
// the reference one with position and size multiplied by 1.5.
TEST(SidePourLayout, AFullHdStageScalesAllButTheStrip) {
  const SidePourLayout ref(Vector2(1280, 720));
  const SidePourLayout big(Vector2(1920, 1080));
  EXPECT_DOUBLE_EQ(big.scale(), 1.5);
  const std::pair<const char*, std::pair<Rect2, Rect2>> scaled[] = {
      {"face", {big.mold_face_rect(), ref.mold_face_rect()}},
      {"machine", {big.cauldron_machine_rect(), ref.cauldron_machine_rect()}},
      {"handle", {big.chain_handle_rect(), ref.chain_handle_rect()}},
      {"gauge", {big.speed_feedback_rect(), ref.speed_feedback_rect()}},
      {"prep", {big.prep_presentation_rect(), ref.prep_presentation_rect()}},
      {"result", {big.result_presentation_rect(), ref.result_presentation_rect()}},
  };
  for (const auto& [what, pair] : scaled) {
    const Rect2 r = pair.second;
    expect_rect(pair.first, Rect2(r.position * 1.5, r.size * 1.5), what);
  }
  // Scaled like the rest, the strip would be 540 by 87.
  EXPECT_EQ(big.active_feedback_rect().size, Vector2(360, 58));
  // What stands in the strip stops growing with it.
  const Rect2 ref_strip = ref.active_feedback_rect(), big_strip = big.active_feedback_rect();
  const Rect2 ref_bar = ref.active_feedback_bar_rect(ref_strip);
  const Rect2 big_bar = big.active_feedback_bar_rect(big_strip);
  // Positions are taken from each strip's own corner, which leaves out where the two stages put
  // the strip. In both, the bar starts 18 px in and 41 px down.
  expect_rect(Rect2(big_bar.position - big_strip.position, big_bar.size),
              Rect2(ref_bar.position - ref_strip.position, ref_bar.size), "strip bar");
  EXPECT_DOUBLE_EQ(big.active_feedback_label_font_size(), 21);
  EXPECT_DOUBLE_EQ(big.active_feedback_value_font_size(), 17);
  EXPECT_DOUBLE_EQ(big.active_feedback_label_baseline(), 30);
  // The pull does scale, 46 * 1.5 = 69, so the hand's travel keeps its proportion to the machine
  // on screen.
  EXPECT_DOUBLE_EQ(big.chain_pull_travel(), 69);
}

TEST(SidePourLayout, APhoneHeldUpright) {
  const SidePourLayout l(Vector2(390, 844));
  EXPECT_TRUE(l.is_portrait());
  // Upright, the width is measured against 720 and not 1280, which gives 0.5417; the chain's
  // travel follows as 46 * 0.5417 = 24.92.
  EXPECT_NEAR(l.scale(), 390.0 / 720.0, 1e-9);
  EXPECT_NEAR(l.table_band_line(), 449.43, TOLERANCE);
  EXPECT_NEAR(l.cauldron_machine_rect().position.x, 19.79, TOLERANCE);
  EXPECT_NEAR(l.chain_pull_travel(), 24.92, TOLERANCE);
  EXPECT_DOUBLE_EQ(l.active_feedback_text_scale(), 1.08);
  const Rect2 prep = l.prep_presentation_rect();
  const Rect2 result = l.result_presentation_rect();
  // Not everything shrinks with the scale here. The gauge is 52 by 118, where the wide 74 by 134
  // scaled down would be about 40 by 73. The strip and both plaques share one top edge, 453.76,
  // and each button takes 0.72 of its plaque's width: 0.72 * 334 = 240.48.
  const std::pair<const char*, std::pair<Rect2, Rect2>> rects[] = {
      {"face", {l.mold_face_rect(), Rect2(26, 237.4, 338, 116)}},
      {"stage", {l.stage_frame_rect(), Rect2(3.79, 6.5, 382.42, 692.08)}},
      // Lifted above the machine: up and left of the handle it would cover it.
      {"gauge", {l.speed_feedback_rect(), Rect2(15.79, 33.37, 52, 118)}},
      {"strip", {l.active_feedback_rect(), Rect2(33.84, 453.76, 335.83, 88)}},
      {"prep", {prep, Rect2(28, 453.76, 334, 132)}},
      {"prep action", {l.prep_action_rect(prep), Rect2(74.76, 535.76, 240.48, 34)}},
      // 132, not 112: the grade line (baseline 66) stays clear of the button.
      {"result", {result, Rect2(28, 453.76, 334, 132)}},
      {"result action", {l.result_action_rect(result), Rect2(74.76, 527.76, 240.48, 42)}},
  };
  for (const auto& [what, pair] : rects) expect_rect(pair.first, pair.second, what);
  EXPECT_EQ(l.prep_title_font_size(), 22);
  EXPECT_EQ(l.result_title_font_size(), 24);
  // Measured from the plaque's top at 453.76, the grade sits at 519.76, 8 px above the button's
  // top at 527.76.
  EXPECT_DOUBLE_EQ(l.result_grade_baseline(), 66);
}

// The gauge is read while the handle is dragged: it must never hide its own
// target, nor leave the stage to get out of the way.
TEST(SidePourLayout, TheGaugeStaysClearOfTheChainHandle) {
  // At 1280x720 the gauge ends at x 153.68 and the handle starts at 173.68, a gap of 20 px. The
  // upright sizes need their own placement, so they are checked too.
  for (Vector2 size : {Vector2(390, 844), Vector2(720, 1280), Vector2(1280, 720)}) {
    const SidePourLayout l(size);
    const Rect2 gauge = l.speed_feedback_rect();
    EXPECT_FALSE(gauge.intersects(l.chain_handle_rect())) << size.x << "x" << size.y;
    EXPECT_TRUE(l.stage_frame_rect().encloses(gauge)) << size.x << "x" << size.y;
  }
}

TEST(SidePourLayout, OrientationSwitchesPastOnePointOneTimesTheWidth) {
  struct Case {
    Vector2 size;
    bool portrait;
    double scale;
  };
  // 1.1 * 800 is 880, and only a greater height counts as portrait. One pixel changes the
  // reference size as well: 800 / 1280 = 0.625 before the switch, 881 / 920 after it, where the
  // height is the tighter limit.
  for (Case c : {Case{{800, 880}, false, 0.625}, Case{{800, 881}, true, 881.0 / 920.0}}) {
    const SidePourLayout l(c.size);
    EXPECT_EQ(l.is_portrait(), c.portrait) << c.size.y;
    EXPECT_NEAR(l.scale(), c.scale, 1e-9) << c.size.y;
  }
}

TEST(SidePourLayout, TheMoldMovesThePourHoleAndWhatHangsFromIt) {
  const SidePourLayout ref(Vector2(1280, 720), 9.4, 2.8);
  const SidePourLayout shorter(Vector2(1280, 720), 4.7, 2.8);
  // Half the length doubles the pixels per unit, from 86 to 172. The inlet lies 1.28 units along
  // the mold, so it moves right by 1.28 * 86 = 110.08 px.
  EXPECT_NEAR(shorter.unit_x(), 172, 1e-9);
  EXPECT_NEAR(shorter.inlet_screen_point().x, 455.96, TOLERANCE);
  for (auto rects : {std::pair{ref.cauldron_machine_rect(), shorter.cauldron_machine_rect()},
                     std::pair{ref.chain_handle_rect(), shorter.chain_handle_rect()},
                     std::pair{ref.speed_feedback_rect(), shorter.speed_feedback_rect()}})
    EXPECT_NEAR(rects.second.position.x - rects.first.position.x, 110.08, TOLERANCE);
  // The prep plaque does not follow the hole all the way: its centre goes from 354.88 to 452,
  // which is 97.12 px and not 110.08.
  EXPECT_NEAR(shorter.prep_presentation_rect().get_center().x, 452, TOLERANCE);

  const SidePourLayout wider(Vector2(1280, 720), 9.4, 4.5);
  EXPECT_NEAR(wider.unit_y(), 16.64, TOLERANCE);
  // A wider mold squeezes the vertical unit from 26.74 to 16.64 px. The inlet sits above the
  // mold's middle by a share of that unit, so it comes down 8.28 px and the machine, handle and
  // gauge come down with it.
  for (auto rects : {std::pair{ref.cauldron_machine_rect(), wider.cauldron_machine_rect()},
                     std::pair{ref.chain_handle_rect(), wider.chain_handle_rect()},
                     std::pair{ref.speed_feedback_rect(), wider.speed_feedback_rect()}})
    EXPECT_NEAR(rects.second.position.y - rects.first.position.y, 8.28, 0.01);
}

TEST(SidePourLayout, UnusableSizesAndStatsFallBack) {
  const SidePourLayout ref(Vector2(1280, 720));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad axis discards the whole size: a width of 1 or NaN also drops a usable height. NaN
  // stats take the default mold's figures, unlike the small numbers further down, which are raised
  // to a floor.
  for (const SidePourLayout& l :
       {SidePourLayout(Vector2(0, 0)), SidePourLayout(Vector2(1, 500), nan, nan),
        SidePourLayout(Vector2(nan, 720), 9.4, 2.8)}) {
    EXPECT_EQ(l.canvas_size(), Vector2(1280, 720));
    expect_rect(l.cauldron_machine_rect(), ref.cauldron_machine_rect(), "machine");
    EXPECT_DOUBLE_EQ(l.unit_y(), ref.unit_y());
  }
  // Lengths and widths below the floors count as the floors.
  const SidePourLayout tiny(Vector2(1280, 720), 0, -3);
  // The floors are 0.01 for length and 0.8 for width. They keep the divisions finite: a length of
  // 0 gives 80840 px per unit instead of infinity, and a width of -3 gives 93.6 instead of a
  // negative unit.
  EXPECT_NEAR(tiny.unit_x(), 0.86 * 940 / 0.01, 1e-3);
  EXPECT_NEAR(tiny.unit_y(), 0.4 * 187.2 / 0.8, 1e-4);
}

// Margins are given at scale 1 and shrink with the stage, so the handle's 18 px become 9.75 on the
// phone.
TEST(SidePourLayout, HitMarginsReachJustSoFar) {
  for (Vector2 size : {Vector2(1280, 720), Vector2(390, 844)}) {
    const SidePourLayout l(size);
    const double s = l.scale();
    struct Target {
      const char* what;
      Rect2 rect, hit;
      double margin;
    };
    const Target targets[] = {
        {"result", l.result_presentation_rect(), l.result_hit_rect(), 12},
        {"prep", l.prep_presentation_rect(), l.prep_hit_rect(), 12},
        {"machine", l.cauldron_machine_rect(), l.machine_hit_rect(), 16},
        {"handle", l.chain_handle_rect(), l.handle_hit_rect(), 18},
    };
    for (const Target& t : targets) {
      // Probing at mid-height keeps the point well within the rect vertically, so only the left
      // edge decides the result.
      const double y = t.rect.get_center().y;
      const double left = t.rect.position.x - t.margin * s;
      // For the wide handle the edge is 173.68 - 18 = 155.68, so x 155.73 must hit and 155.63 must
      // miss.
      EXPECT_TRUE(t.hit.has_point(Vector2(left + 0.05, y))) << t.what << " " << size.x;
      EXPECT_FALSE(t.hit.has_point(Vector2(left - 0.05, y))) << t.what << " " << size.x;
    }
  }
}

TEST(SidePourLayout, LayoutRecordsFollowTheOrientation) {
  const SidePourLayout wide(Vector2(1280, 720));
  const SidePourLayout tall(Vector2(390, 844));
  const Dictionary w = wide.responsive_layout_style(), t = tall.responsive_layout_style();
  // Each fallback passed to a getter differs from the value expected, so a missing key cannot pass
  // as a match.
  EXPECT_EQ(w.get_string("mode", ""), "wide_workbench");
  EXPECT_FALSE(w.has("stage_vertical_bias"));
  EXPECT_EQ(w.get_array("visual_features").size(), 1u);
  EXPECT_EQ(t.get_string("stage_frame_model", ""), "single_hole_pour_workbench_band");
  EXPECT_EQ(t.get_string("portrait_focal_policy", ""), "raised_mold_workbench");
  EXPECT_EQ(t.get_array("visual_features").size(), 5u);
  EXPECT_DOUBLE_EQ(wide.speed_feedback_label_style().get_float("zone_font_size", 0), 10);
  EXPECT_DOUBLE_EQ(tall.speed_feedback_label_style().get_float("portrait_header_font_size", 0),
                   7.2);
  // These records repeat figures the geometry also gives, here the strip bar's height of 11 and
  // next the phone's prep title size of 22. A change to one has to be made in the other.
  EXPECT_EQ(wide.active_feedback_layout_metrics().get_float("bar_height", 0), 11);
  EXPECT_EQ(tall.prep_presentation_layout_metrics().get_int("portrait_title_font_size", 0), 22);
  EXPECT_EQ(wide.result_presentation_layout_metrics().get_string("action_button_treatment", ""),
            "forged_red_plaque_button");
}

}  // namespace
}  // namespace vellicor

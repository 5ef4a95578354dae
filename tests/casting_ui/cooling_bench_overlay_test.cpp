// The cooling bench plaque: where the flow places it, its measured layout at
// the reference, compact and short sizes, the rounding and bad input of
// set_result, and that it lets presses through.
#include "casting_ui/cooling_bench_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

// Compares the four components one by one within 0.01, so an expected value may be written
// rounded, as 13.333 is for 40/3. The trace names the case, because a failure in here is reported
// at these lines and not at the caller's.
void expect_rect(Rect2 actual, Rect2 expected, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_NEAR(actual.position.x, expected.position.x, 0.01);
  EXPECT_NEAR(actual.position.y, expected.position.y, 0.01);
  EXPECT_NEAR(actual.size.x, expected.size.x, 0.01);
  EXPECT_NEAR(actual.size.y, expected.size.y, 0.01);
}

TEST(CoolingOverlayPlacement, FollowsTheCanvasAndThePortraitStage) {
  // An empty stage leaves the placement to the canvas alone. With a usable portrait stage the
  // plaque is centred on it and ends 190 above its foot: 1100 - 190 - 158 = 752. At 300x900 the
  // scale is 300/720, or 5/12, and the width becomes the canvas less 64 times that scale. A zero
  // canvas gets the 1280x720 answer.
  struct Case {
    Vector2 canvas;
    Rect2 stage;
    Rect2 expected;
  };
  // The reference plaque is 470 by 158, centred with 26 below it. 1920x1080 scales that by 1.5,
  // margin included: 1080 - 237 - 39 = 804. At 640x360 half size would be 235 by 79, so the floors
  // of 318 by 110 hold while the margin still halves: 360 - 110 - 13 = 237.
  const Case cases[] = {
      {{1280, 720}, {}, {405, 536, 470, 158}},
      {{1920, 1080}, {}, {607.5, 804, 705, 237}},
      {{960, 540}, {}, {303.75, 402, 352.5, 118.5}},
      {{640, 360}, {}, {161, 237, 318, 110}},
      // Square is not portrait: the compact landscape floors apply.
      {{800, 800}, {}, {241, 673.75, 318, 110}},
      {{720, 1280}, {}, {125, 1096, 470, 158}},
      {{720, 1280}, {7, 100, 706, 1000}, {125, 752, 470, 158}},
      // A degenerate stage rect is ignored.
      {{720, 1280}, {7, 100, 1, 1000}, {125, 1096, 470, 158}},
      {{300, 900}, {}, {13.333, 900 - 116 - 26 * 5.0 / 12, 300 - 64 * 5.0 / 12, 116}},
      {{0, 0}, {}, {405, 536, 470, 158}},
  };
  for (const Case& c : cases) {
    expect_rect(cooling_overlay_placement(c.canvas, c.stage), c.expected,
                std::to_string(c.canvas.x) + "x" + std::to_string(c.canvas.y));
  }
}

// Centred on a stage running from 50 to 450, a plaque 470 wide would start at 250 - 235 = 15, left
// of the stage. The placement holds it at 50 + 8 = 58 instead.
TEST(CoolingOverlayPlacement, AStageNarrowerThanThePlaqueKeepsItsLeftMargin) {
  const Rect2 r = cooling_overlay_placement({720, 1280}, {50, 100, 400, 1000});
  EXPECT_DOUBLE_EQ(r.position.x, 58);
}

TEST(CoolingBenchOverlay, MeasuresAtTheReferencePlaque) {
  const Dictionary m = CoolingBenchOverlay::layout_metrics({470, 158});
  EXPECT_DOUBLE_EQ(m.get_float("draw_scale"), 1);
  EXPECT_DOUBLE_EQ(m.get_float("title_baseline_y"), 42);
  EXPECT_DOUBLE_EQ(m.get_float("title_font_size"), 22);
  expect_rect(m.get_rect2("rail_rect"), {36, 57, 398, 18}, "rail");
  expect_rect(m.get_rect2("blade_preview_rect"), {62, 56, 346, 20}, "blade");
  expect_rect(m.get_rect2("detail_tag_rect"), {65.52, 81, 338.96, 22}, "tag");
  EXPECT_DOUBLE_EQ(m.get_float("detail_font_size"), 15);
  // The detail values are tied by sums: the baseline 100 less the rail's foot at 57 + 18 = 75 is
  // the gap of 25, the baseline plus the font size 15 is the text bottom of 115, and 158 less that
  // is the clearance of 43.
  EXPECT_DOUBLE_EQ(m.get_float("detail_baseline_y"), 100);
  EXPECT_DOUBLE_EQ(m.get_float("detail_text_bottom"), 115);
  EXPECT_DOUBLE_EQ(m.get_float("detail_bottom_clearance"), 43);
  EXPECT_DOUBLE_EQ(m.get_float("detail_gap_from_rail"), 25);
}

TEST(CoolingBenchOverlay, CompactAndShortPlaquesKeepTheirFloorsAndBottomRoom) {
  const Dictionary compact = CoolingBenchOverlay::layout_metrics({318, 110});
  EXPECT_DOUBLE_EQ(compact.get_float("draw_scale"), 318.0 / 470);
  // The scale of about 0.677 would take the title from 22 to 14.9 and the detail from 15 to 10.1,
  // so the floors of 16 and 13 win. The rail's 14 and the tag's 20 win likewise over 12.2 and
  // 14.9.
  EXPECT_DOUBLE_EQ(compact.get_float("title_font_size"), 16);
  EXPECT_DOUBLE_EQ(compact.get_float("detail_font_size"), 13);
  EXPECT_DOUBLE_EQ(compact.get_rect2("rail_rect").size.y, 14);
  EXPECT_NEAR(compact.get_float("detail_baseline_y"), 72.33, 0.01);
  EXPECT_DOUBLE_EQ(compact.get_rect2("detail_tag_rect").size.y, 20);

  const Dictionary short_plaque = CoolingBenchOverlay::layout_metrics({470, 112});
  // The reference baseline of 100 would leave 12 below it on a plaque 112 high, less than the text
  // needs, so it rises to 82 and leaves 30.
  EXPECT_DOUBLE_EQ(short_plaque.get_float("detail_baseline_y"), 82);

  CoolingBenchOverlay tiny;
  // A plaque too small to lay out gives empty metrics and draws nothing, yet its summary still
  // carries the frame name and the features.
  tiny.set_size({1, 1});
  const Dictionary summary = tiny.get_overlay_summary();
  EXPECT_TRUE(summary.get_dict("layout_metrics").is_empty());
  EXPECT_EQ(summary.get_string("frame"), "cooling_bench_workshop_plaque");
  EXPECT_EQ(summary.get_array("visual_features").size(), 3);
  tiny.redraw_now();
  EXPECT_TRUE(tiny.get_draw_list().empty());
}

TEST(CoolingBenchOverlay, SetResultReadsGradeAndRoundsQuality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Dictionary result;
    std::string grade;
    int quality;
    std::string detail;
  };
  // Halves round up here (82.5 gives 83), and speed_quality counts only when quality is absent.
  // Text, NaN and infinity read as 0. A negative quality is kept, not clamped, but the detail text
  // names the quality only when the rounded number is above zero, so 0.4 and -3.6 show the grade
  // alone.
  const Case cases[] = {
      {{}, "Blade", 0, "Blade"},
      {{{"grade", "Good"}, {"quality", 82.4}}, "Good", 82, "Good | 82 quality"},
      {{{"grade", "Good"}, {"quality", 82.5}}, "Good", 83, "Good | 83 quality"},
      {{{"grade", "Flawed"}, {"speed_quality", 40.6}}, "Flawed", 41, "Flawed | 41 quality"},
      {{{"grade", "Fine"}, {"quality", 70.0}, {"speed_quality", 12.0}},
       "Fine",
       70,
       "Fine | 70 quality"},
      {{{"grade", "Poor"}, {"quality", 0.4}}, "Poor", 0, "Poor"},
      {{{"grade", 7}, {"quality", "high"}}, "7", 0, "7"},
      {{{"quality", nan}}, "Blade", 0, "Blade"},
      {{{"quality", inf}}, "Blade", 0, "Blade"},
      {{{"quality", -3.6}}, "Blade", -4, "Blade"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    CoolingBenchOverlay overlay;
    overlay.set_result(c.result);
    EXPECT_EQ(overlay.get_grade(), c.grade);
    EXPECT_EQ(overlay.get_quality(), c.quality);
    EXPECT_EQ(overlay.get_detail_text(), c.detail);
    EXPECT_EQ(overlay.get_message(), "Cooling Bench");
  }
}

TEST(CoolingBenchOverlay, LetsPressesThroughAndDrawsTheSameTwice) {
  CoolingBenchOverlay overlay;
  EXPECT_EQ(overlay.get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
  overlay.set_size({470, 158});
  overlay.set_result({{"grade", "Good"}, {"quality", 82.0}});
  overlay.redraw_now();
  // This must be a copy: the second redraw works on the same draw list, and a reference would
  // compare that list with itself.
  const auto first = overlay.get_draw_list().commands();
  std::vector<std::string> texts;
  for (const auto& c : first) {
    if (c.kind == engine::DrawCommand::Kind::STRING) texts.push_back(c.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Cooling Bench", "Good | 82 quality"}));
  overlay.redraw_now();
  const auto& second = overlay.get_draw_list().commands();
  // The loop below indexes the second list by the first one's length, so a mismatch has to stop
  // the test here.
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(second[i].kind, first[i].kind);
    EXPECT_EQ(second[i].points, first[i].points);
  }
}

}  // namespace
}  // namespace vellicor

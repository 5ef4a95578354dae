// The strike effects on their own: the toast's hold and fade, the popup
// word's life, sparks, the afterimage's flow lines, the pulse lengths and
// the heat report's pace.
#include "forge_ui/forge_strike_effects.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "forge/forge_results.h"

namespace vellicor {
namespace {

using engine::Color;
using engine::Vector2;
using E = ForgeStrikeEffects;

ForgeStrikeResult strike_with(double power, std::vector<std::string> consequences,
                              bool broken = false) {
  ForgeStrikeResult s;
  s.accepted = true;
  s.power = power;
  s.impact_class = power >= 0.68 ? "heavy" : power >= 0.34 ? "medium" : "light";
  for (const std::string& c : consequences) s.consequences.push_back(c);
  if (broken) s.broken = true;
  return s;
}

TEST(ForgeStrikeEffects, TheToastHoldsThenFadesAndItsLabelFollows) {
  E e;
  engine::Label label;
  e.set_toast("  Reheated ", Color(1, 0, 0, 1), 1.0, &label);
  EXPECT_EQ(e.toast_message(), "Reheated");
  EXPECT_TRUE(label.is_visible());
  EXPECT_EQ(e.toast_alpha(), 1.0);
  e.advance(1.0, &label, nullptr);
  EXPECT_NEAR(e.toast_alpha(), 1.0, 1e-9);  // the fade begins
  e.advance(0.225, &label, nullptr);
  EXPECT_NEAR(e.toast_alpha(), 0.5, 1e-9);
  EXPECT_NEAR(label.get_modulate().a, 0.5, 1e-6);
  e.advance(0.3, &label, nullptr);
  EXPECT_FALSE(e.toast_visible());
  EXPECT_FALSE(label.is_visible());
  e.clear(&label, nullptr);
  EXPECT_TRUE(e.toast_message().empty());
}

TEST(ForgeStrikeEffects, EachOutcomeHasItsWordAndPulse) {
  const struct {
    ForgeStrikeResult strike;
    const char* word;
    int pulse;
  } cases[] = {
      {strike_with(0.2, {}), "LIGHT", 18 + 9},
      {strike_with(0.9, {}), "HEAVY", 18 + 40},
      {strike_with(0.5, {"cracked"}), "CRACK!", 96},
      {strike_with(0.5, {"hammered_cold"}), "COLD!", 70},
      {strike_with(0.9, {"hot_slump"}), "SLUMP!", 70},
      {strike_with(1.0, {}, true), "SNAP!", 150},
  };
  for (const auto& c : cases) {
    E e;
    engine::Label popup;
    e.show_strike_popup(Vector2(300, 300), c.strike, &popup);
    EXPECT_EQ(popup.get_text(), c.word);
    EXPECT_TRUE(popup.is_visible()) << c.word;
    EXPECT_EQ(E::strike_pulse_ms(c.strike), c.pulse) << c.word;
    e.advance(E::IMPACT_TEXT_SECONDS, nullptr, &popup);
    EXPECT_FALSE(popup.is_visible()) << c.word;
  }
}

// The word over a point at (300, 300) starts at (214, 226) and rises 34 px.
// A box over its rise lowers it as far as its point lets it, then sends it
// under the point; where every place is taken it stays where it was.
TEST(ForgeStrikeEffects, ThePopupWordStepsAroundBoxesOverItsRise) {
  using engine::Rect2;
  struct Case {
    const char* what;
    std::vector<Rect2> boxes;
    double top;  // the label's top at the start of its rise
  };
  const Case cases[] = {
      {"nothing in the way", {Rect2(0, 0, 50, 50)}, 226},
      {"a toast just over the rise", {Rect2(150, 170, 300, 20)}, 230},
      {"a banner over the rise", {Rect2(150, 150, 300, 80)}, 340},
      {"boxes over and under", {Rect2(150, 150, 300, 80), Rect2(150, 380, 300, 20)}, 226},
  };
  for (const Case& c : cases) {
    E e;
    engine::Label popup;
    e.show_popup(Vector2(300, 300), "HEAVY", Color(1, 1, 1, 1), &popup);
    e.keep_popup_clear_of(c.boxes, &popup);
    EXPECT_NEAR(popup.get_position().y, c.top, 1e-3) << c.what;
    EXPECT_NEAR(popup.get_position().x, 214, 1e-3) << c.what;
    e.advance(E::IMPACT_TEXT_SECONDS * 0.99, nullptr, &popup);
    // Risen, the word's box stays off its point.
    EXPECT_FALSE(popup.get_global_rect().has_point(Vector2(300, 300))) << c.what;
  }
}

TEST(ForgeStrikeEffects, SparksAreCappedOldestFirstAndFall) {
  E e;
  e.seed_sparks(717);
  e.spawn_sparks(Vector2(10, 10), 1.0, 1.0);  // 29
  e.spawn_sparks(Vector2(20, 20), 1.0, 1.0);
  ASSERT_EQ(e.sparks().size(), size_t(E::MAX_SPARKS));
  EXPECT_EQ(e.sparks().back().position, Vector2(20, 20));
  const double vy = e.sparks().back().velocity.y;
  e.advance(0.1, nullptr, nullptr);
  EXPECT_GT(e.sparks().back().velocity.y, vy);
  e.advance(1.0, nullptr, nullptr);
  EXPECT_TRUE(e.sparks().empty());
}

TEST(ForgeStrikeEffects, TheAfterimageKeepsTheLongestMovesOrThreeCues) {
  E e;
  e.start_impact(Vector2(50, 50), 0.6);
  std::vector<Vector2> before, after;
  for (int i = 0; i < 20; ++i) {
    before.push_back(Vector2(i * 10, 0));
    after.push_back(Vector2(i * 10, double(i)));  // point i moves i px
  }
  e.start_afterimage(before, after, strike_with(0.6, {}));
  ASSERT_EQ(e.flow_lines().size(), size_t(E::FLOW_LINE_MAX_COUNT));
  EXPECT_EQ(e.flow_lines().front().start, Vector2(190, 0));  // longest first
  ASSERT_TRUE(e.flow_feedback().has_value());
  EXPECT_EQ(e.flow_feedback()->origin, Vector2(50, 50));
  // A blow that moved nothing still shows three short cues at the impact.
  e.start_afterimage(before, before, strike_with(0.6, {}));
  ASSERT_EQ(e.flow_lines().size(), 3u);
  EXPECT_EQ(e.flow_lines()[0].start, Vector2(50, 47));
  e.advance(E::STRIKE_AFTERIMAGE_SECONDS, nullptr, nullptr);
  EXPECT_TRUE(e.flow_lines().empty());
  EXPECT_FALSE(e.flow_feedback().has_value());
}

TEST(ForgeStrikeEffects, TheHeatIsReportedWhenForcedOrMovedByAHundredth) {
  E e;
  EXPECT_TRUE(e.heat_report_due(0.7, false));  // never reported yet
  EXPECT_FALSE(e.heat_report_due(0.695, false));
  EXPECT_TRUE(e.heat_report_due(0.695, true));
  EXPECT_TRUE(e.heat_report_due(0.684, false));
}

}  // namespace
}  // namespace vellicor

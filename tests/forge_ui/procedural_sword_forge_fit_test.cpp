// The forge played by pointer in the windows a player holds: a blade spread
// by heavy blows at mid-blade, and the mold's outline with it, stays out of
// the column of HEAT, DONE, RESET and the portrait, a press on its point
// strikes, a blow's word keeps off the toast, the banner and the result, and
// a new press right after a release leaves no text over another and the
// last blow's word off the new gauge.
#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "forge_screen_test_support.h"

namespace vellicor::forge_test {
namespace {

using engine::DrawCommand;

const engine::Vector2i WINDOWS[] = {{1280, 720}, {1920, 1080}, {720, 1280}, {390, 844}, {844, 390}};

std::string named(engine::Vector2i size) {
  return std::to_string(size.x) + "x" + std::to_string(size.y);
}

Rect2 bounds(const std::vector<Vector2>& points) {
  Rect2 r(points.front(), Vector2());
  for (Vector2 p : points) r = r.expand(p);
  return r;
}

// Whether a closed outline reaches into a rectangle: a point of any edge,
// walked a quarter pixel at a time, inside it, or the rectangle inside the
// outline.
bool reaches_into(const std::vector<Vector2>& outline, const Rect2& r) {
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2 a = outline[i];
    const Vector2 b = outline[(i + 1) % outline.size()];
    const int steps = 1 + int(4.0 * a.distance_to(b));
    for (int k = 0; k <= steps; ++k)
      if (r.has_point(a + (b - a) * (double(k) / steps))) return true;
  }
  bool inside = false;
  const Vector2 c = r.get_center();
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Vector2 a = outline[j];
    const Vector2 b = outline[i];
    if ((a.y > c.y) != (b.y > c.y) && c.x < a.x + (c.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

class ForgeWindowTest : public ForgeScreenTest {
 protected:
  std::vector<Vector2> drawn(const std::vector<Vector2>& blade) const {
    std::vector<Vector2> out;
    for (Vector2 p : blade) out.push_back(forge->blade_to_screen(p));
    return out;
  }
  std::vector<Vector2> drawn_blade() const { return drawn(forge->get_live_polygon()); }
  // The billet's outline and the mold's, as drawn on the anvil.
  std::vector<std::vector<Vector2>> drawn_outlines() const {
    return {drawn_blade(), drawn(forge->get_target_polygon())};
  }
  // The drawn point: the outline's point furthest toward the tip.
  Vector2 drawn_point() const {
    const std::vector<Vector2> outline = drawn_blade();
    return *std::max_element(outline.begin(), outline.end(),
                             [](Vector2 a, Vector2 b) { return a.x < b.x; });
  }
  // A press and release by mouse at a screen point, a moment held.
  void blow(Vector2 at, double held) {
    mouse(at, true);
    tree.step(held);
    mouse(at, false);
  }
  // The boxes of every text the screen shows: its drawn strings, measured
  // with their faces, and its visible labels (the header's title, line and
  // mode, the result, the toast and the blow's word) by their own boxes.
  std::vector<std::pair<std::string, Rect2>> texts() {
    std::vector<std::pair<std::string, Rect2>> out;
    for (const DrawCommand& c : drawing()) {
      if (c.kind != DrawCommand::Kind::STRING || !c.font) continue;
      const double ascent = c.font->get_ascent(c.font_size);
      out.push_back({c.text, Rect2(c.points[0].x, c.points[0].y - ascent,
                                   c.font->get_string_width(c.text, c.font_size),
                                   ascent + c.font->get_descent(c.font_size))});
    }
    for (const char* name : {"TitleLabel", "InstructionLabel", "StateLabel", "ResultLabel",
                             "FeedbackLabel", "ImpactFeedbackLabel"}) {
      engine::Label* l = label(name);
      if (l->is_visible_in_tree() && !l->get_text().empty())
        out.push_back({l->get_text(), l->get_global_rect()});
    }
    return out;
  }
};

TEST_F(ForgeWindowTest, ASpreadBladeStaysOutOfTheColumnAndItsPointStrikes) {
  for (engine::Vector2i size : WINDOWS) {
    SCOPED_TRACE(named(size));
    open(size);
    forge->configure_forge(nullptr, {{"forge_heat", 0.8}}, 8201);
    const Rect2 column = state().get_rect2("right_ui_reserved_rect");
    // Heavy blows about mid-blade, as many as a blade takes before it breaks.
    for (int i = 0; i < 6; ++i) {
      forge->aim_at_blade_point(blade_point(0.5 + 0.03 * (i % 3 - 1)));
      forge->set_swing_power(0.75);
      forge->strike_at_current_power();
      tree.step(1.0 / 60);
      for (const auto& outline : drawn_outlines()) {
        EXPECT_FALSE(reaches_into(outline, column)) << "after blow " << i + 1;
        EXPECT_TRUE(state().get_rect2("anvil_rect").encloses(bounds(outline)));
      }
    }
    ASSERT_FALSE(forge->is_finished());
    const int64_t strikes = state().get_int("strike_count");
    const Vector2 point = drawn_point() - Vector2(2, 0);
    mouse(point, true);
    EXPECT_TRUE(forge->is_holding_strike());
    mouse(point, false);
    EXPECT_EQ(state().get_int("strike_count"), strikes + 1);
    EXPECT_FALSE(forge->is_finished());
  }
}

// Blows along the blade's middle, DONE pressed right after one, and the
// blow that breaks the blade, watched while their words rise.
TEST_F(ForgeWindowTest, ABlowsWordKeepsOffTheToastTheBannerAndTheResult) {
  auto watch = [&](const std::string& what) {
    for (double t = 0; t < ForgeStrikeEffects::IMPACT_TEXT_SECONDS; t += 0.1) {
      engine::Label* word = label("ImpactFeedbackLabel");
      if (!word->is_visible()) break;
      const Rect2 box = word->get_global_rect();
      if (label("FeedbackLabel")->is_visible()) {
        EXPECT_FALSE(box.intersects(label("FeedbackLabel")->get_global_rect())) << what;
      }
      if (forge->is_finished()) {
        EXPECT_FALSE(box.intersects(state().get_rect2("banner_rect"))) << what;
        EXPECT_FALSE(box.intersects(label("ResultLabel")->get_global_rect())) << what;
      }
      tree.step(0.1);
    }
  };
  for (engine::Vector2i size : WINDOWS) {
    SCOPED_TRACE(named(size));
    open(size);
    forge->configure_forge(nullptr, {{"forge_heat", 0.8}}, 8201);
    for (double f : {0.2, 0.5, 0.8}) {
      blow(screen_point(f), 0.4);
      watch("a blow at " + std::to_string(f));
    }
    blow(screen_point(0.5), 0.4);
    tree.step(0.1);
    click(button("FinishButton"));
    ASSERT_TRUE(forge->is_finished());
    watch("DONE right after a blow");
    ASSERT_GT(break_blade(), 0);
    watch("the blow that breaks it");
  }
}

TEST_F(ForgeWindowTest, APressWithinASecondOfTheLastReleaseShowsNoTextOverAnother) {
  for (engine::Vector2i size : WINDOWS) {
    SCOPED_TRACE(named(size));
    open(size);
    forge->configure_forge(nullptr, {{"forge_heat", 0.8}}, 8201);
    blow(screen_point(0.5), 0.5);  // a heavy word rises from the impact
    for (double wait : {0.05, 0.4, 0.9}) {
      tree.step(wait);
      mouse(screen_point(0.5), true);
      tree.step(1.0 / 60);
      ASSERT_TRUE(forge->is_holding_strike());
      // The last blow's word stands nowhere on the new swing's gauge.
      engine::Label* word = label("ImpactFeedbackLabel");
      if (word->is_visible_in_tree()) {
        EXPECT_FALSE(word->get_global_rect().intersects(state().get_rect2("swing_gauge_rect")))
            << wait << " s after the release";
      }
      const auto shown = texts();
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
          EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
              << "\"" << shown[i].first << "\" and \"" << shown[j].first << "\", " << wait
              << " s after the release";
      mouse(screen_point(0.5), false);
    }
  }
}

// What stands on the anvil stays on it: a finished blade's summary, however
// many lines it wraps to, ends above the anvil's rim; the anvil's own shapes
// (its body, shadow and foot) keep inside its frame; and neither the blade
// nor the mold's outline crosses the "hold • release" hint.
TEST_F(ForgeWindowTest, WhatStandsOnTheAnvilStaysInsideItsFrame) {
  for (engine::Vector2i size : WINDOWS) {
    SCOPED_TRACE(named(size));
    open(size);
    forge->configure_forge(nullptr, {{"forge_heat", 0.72}}, 8124);
    for (double f : {0.2, 0.4, 0.6, 0.8, 0.5}) {
      forge->aim_at_blade_point(blade_point(f));
      forge->set_swing_power(0.55);
      forge->strike_at_current_power();
    }
    const Rect2 anvil = state().get_rect2("anvil_rect");
    for (const auto& [text, box] : texts()) {
      if (text != "hold • release") continue;
      for (const std::vector<Vector2>& outline : drawn_outlines())
        EXPECT_FALSE(reaches_into(outline, box));
    }
    forge->finish_forging();
    tree.step(0.0);
    engine::Label* result = label("ResultLabel");
    ASSERT_TRUE(result->is_visible_in_tree());
    EXPECT_LE(
        result->get_global_rect().position.y + result->get_line_count() * result->get_line_height(),
        anvil.end().y - 12.0 + 0.5)
        << result->get_line_count() << " lines";
    for (const DrawCommand& c : drawing()) {
      if (c.kind != DrawCommand::Kind::POLYGON) continue;
      EXPECT_TRUE(anvil.grow(0.5).encloses(bounds(c.points)));
    }
  }
}

}  // namespace
}  // namespace vellicor::forge_test

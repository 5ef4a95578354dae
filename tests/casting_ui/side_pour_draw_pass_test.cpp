// The side-pour screen's picture read from its recorded draw commands: what
// each step shows, the stream's width and colour by valve opening, the sprue
// glow's strength, the gauge and strip words, and a repeatable picture,
// which the pass alone draws the same on a bare canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "casting_ui/molten_side_pour_scene.h"
#include "engine/canvas/canvas_item.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "test_support/paint_canvas.h"

namespace vellicor {
namespace {

using engine::Color;
using engine::DrawCommand;
using engine::Vector2;

bool same_colour(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-3 && std::abs(a.g - b.g) < 1e-3 && std::abs(a.b - b.b) < 1e-3 &&
         std::abs(a.a - b.a) < 1e-3;
}

struct Picture {
  explicit Picture(engine::Vector2i size = {1280, 720}) {
    engine::Input::get().reset();
    tree.get_root()->set_size(size);
    auto node = build_molten_side_pour_scene();
    screen = dynamic_cast<MoltenSidePourScene*>(node.get());
    tree.set_current_scene(std::move(node));
    tree.step(0.0);
  }
  const std::vector<DrawCommand>& draw() {
    screen->redraw_now();
    return screen->get_draw_list().commands();
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const DrawCommand& c : draw()) {
      if (c.kind == DrawCommand::Kind::STRING) out.push_back(c.text);
    }
    return out;
  }
  bool shows(const std::string& text) {
    for (const std::string& t : texts()) {
      if (t == text) return true;
    }
    return false;
  }
  // Lines from the spout to the inlet in a colour.
  std::vector<double> stream_widths(Color colour) {
    const SidePourLayout l = screen->layout();
    std::vector<double> widths;
    for (const DrawCommand& c : draw()) {
      if (c.kind != DrawCommand::Kind::LINE || !same_colour(c.color, colour)) continue;
      if ((c.points[0] - l.cauldron_spout_point()).length() < 0.01 &&
          (c.points[1] - l.inlet_screen_point()).length() < 0.01) {
        widths.push_back(c.width);
      }
    }
    return widths;
  }
  int count_colour(Color colour) {
    int n = 0;
    for (const DrawCommand& c : draw()) n += same_colour(c.color, colour) ? 1 : 0;
    return n;
  }
  void pull_to(double valve) {
    screen->prepare_cauldron();
    const Vector2 handle = screen->get_chain_handle_rect().get_center();
    screen->begin_chain_pull_at_screen(handle);
    screen->drag_chain_pull_at_screen(handle +
                                      Vector2(0, valve * screen->layout().chain_pull_travel()));
  }

  engine::SceneTree tree;
  MoltenSidePourScene* screen = nullptr;
};

const Color HOT(1, 0.74, 0.16, 0.96);
const Color RED(1, 0.26, 0.04, 0.94);
const Color SPLASH(1, 0.22, 0.04, 0.48);

TEST(SidePourDrawPass, EachStepShowsItsOwnPlaque) {
  Picture p;
  EXPECT_TRUE(p.shows("Fill Cauldron"));
  EXPECT_TRUE(p.shows("Ready Metal"));
  EXPECT_FALSE(p.shows("FLOW"));
  p.screen->prepare_cauldron();
  // Filled, chain not pulled: the gauge rests on "PULL", the strip asks to pull.
  EXPECT_FALSE(p.shows("Fill Cauldron"));
  EXPECT_TRUE(p.shows("FLOW"));
  EXPECT_TRUE(p.shows("PULL"));
  EXPECT_TRUE(p.shows("Pull chain"));
  EXPECT_TRUE(p.shows("0% quality"));

  Picture q;
  q.pull_to(0.52);
  EXPECT_TRUE(q.shows("IDEAL"));
  EXPECT_TRUE(q.shows("Hold steady"));
  EXPECT_TRUE(q.shows("100% quality"));
  for (int i = 0; i < 30; ++i) q.screen->update_cauldron_pour(1.0 / 60.0);
  q.screen->end_chain_pull();
  ASSERT_EQ(q.screen->get_crafting_step(), "result");
  EXPECT_EQ(q.screen->cauldron_visual_state(), "spent_after_pour");
  EXPECT_TRUE(q.shows("Pour Ready"));
  EXPECT_TRUE(q.shows("Cool Blade"));
  EXPECT_FALSE(q.shows("Hold steady"));
  EXPECT_TRUE(q.screen->accept_pour_result());
  EXPECT_FALSE(q.shows("Pour Ready"));
}

// The live strip of every zone in windows from a phone to beyond full HD:
// each text's box (from the font's ascent to its descent) and the quality bar
// lie inside the strip; wide, the cue keeps to the strip's first 0.52 and the
// value to the span after it, so the two never run together.
TEST(SidePourDrawPass, TheLiveStripHoldsItsTextAndBarInEveryWindow) {
  const engine::Vector2i sizes[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {960, 540},
                                    {844, 390},  {720, 1280},  {390, 844},   {1080, 1920}};
  for (const engine::Vector2i size : sizes) {
    for (const double valve : {0.0, 0.2, 0.35, 0.52, 0.7, 0.9}) {
      Picture p(size);
      p.pull_to(valve);
      const SidePourLayout l = p.screen->layout();
      const engine::Rect2 strip = l.active_feedback_rect();
      const engine::Rect2 inside = strip.grow(0.5);
      SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y << " valve " << valve);
      EXPECT_TRUE(inside.encloses(l.active_feedback_bar_rect(strip)));
      const std::string cue =
          SidePourSpeedScore::strip_cue(SidePourSpeedScore::valve_zone(p.screen->get_valve_open()));
      int found = 0;
      for (const DrawCommand& c : p.draw()) {
        if (c.kind != DrawCommand::Kind::STRING || !c.font) continue;
        const bool is_cue = c.text == cue, is_value = c.text.find("% quality") != std::string::npos;
        if (!is_cue && !is_value) continue;
        ++found;
        const double w = c.font->get_string_width(c.text, c.font_size);
        double x = c.points[0].x;
        if (c.alignment == engine::HorizontalAlignment::CENTER) x += (c.max_width - w) / 2;
        if (c.alignment == engine::HorizontalAlignment::RIGHT) x += c.max_width - w;
        const double ascent = c.font->get_ascent(c.font_size);
        const engine::Rect2 box(x, c.points[0].y - ascent, w,
                                ascent + c.font->get_descent(c.font_size));
        EXPECT_TRUE(inside.encloses(box)) << c.text;
        if (l.is_portrait()) continue;
        const double cue_end = strip.position.x + 0.52 * strip.size.x;
        const double value_start = strip.position.x + 0.53 * strip.size.x;
        EXPECT_TRUE(is_cue ? box.end().x <= cue_end + 0.5 : box.position.x >= value_start - 0.5)
            << c.text << " at " << box.position.x << ".." << box.end().x;
      }
      EXPECT_EQ(found, 2);
    }
  }
}

// The gauge's header and word in windows from a short landscape one (where
// they are held above their scaled size) to full HD: each word's caps lie
// inside the plate's rim and clear of the recessed track between them.
TEST(SidePourDrawPass, TheGaugeWordsKeepClearOfItsTrack) {
  const Color track_rim(0.05, 0.03, 0.02, 1);
  for (const engine::Vector2i size :
       {engine::Vector2i(844, 390), engine::Vector2i(960, 540), engine::Vector2i(1280, 720),
        engine::Vector2i(1920, 1080), engine::Vector2i(390, 844)}) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    Picture p(size);
    p.pull_to(0.52);
    const engine::Rect2 gauge = p.screen->layout().speed_feedback_rect();
    std::vector<engine::Rect2> words;
    engine::Rect2 track;
    for (const DrawCommand& c : p.draw()) {
      if (c.kind == DrawCommand::Kind::RECT && same_colour(c.color, track_rim) &&
          gauge.encloses(c.rect))
        track = c.rect;
      if (c.kind != DrawCommand::Kind::STRING || !c.font || (c.text != "FLOW" && c.text != "IDEAL"))
        continue;
      const double w = c.font->get_string_width(c.text, c.font_size);
      const double ascent = c.font->get_ascent(c.font_size);
      // The caps stand 0.72 of the ascent high; the words have no descenders.
      words.push_back(engine::Rect2(c.points[0].x + (c.max_width - w) / 2,
                                    c.points[0].y - 0.72 * ascent, w, 0.72 * ascent));
    }
    ASSERT_EQ(words.size(), 2u);
    ASSERT_GT(track.size.y, 0.0);
    // Inside the plate's ink rim (2 s), and a pixel or more off the track.
    const engine::Rect2 plate = gauge.grow(-2 * p.screen->layout().scale());
    for (const engine::Rect2& word : words) {
      EXPECT_TRUE(plate.encloses(word)) << word.position.y << " plate from " << plate.position.y;
      EXPECT_FALSE(word.grow(1.0).intersects(track))
          << word.position.y << " track " << track.position.y << ".." << track.end().y;
    }
  }
}

// Openings a hair inside the 0.018 and 0.72 edges: the drag's own arithmetic
// would otherwise decide which side of the edge they land on.
TEST(SidePourDrawPass, TheStreamFollowsTheValve) {
  struct Case {
    double valve;
    int hot, red, splash;
    const char* word;
  };
  for (const Case c :
       {Case{0.0179, 0, 0, 0, "PULL"}, Case{0.02, 1, 0, 0, "SLOW"}, Case{0.5, 1, 0, 0, "IDEAL"},
        Case{0.7201, 0, 1, 2, "EASE"}, Case{0.9, 0, 1, 2, "FAST"}}) {
    SCOPED_TRACE(c.valve);
    Picture p;
    p.pull_to(c.valve);
    ASSERT_NEAR(p.screen->get_valve_open(), c.valve, 1e-6);
    EXPECT_EQ(p.stream_widths(HOT).size(), size_t(c.hot));
    EXPECT_EQ(p.stream_widths(RED).size(), size_t(c.red));
    EXPECT_EQ(p.count_colour(SPLASH), c.splash);
    EXPECT_TRUE(p.shows(c.word));
    if (c.valve == 0.02) {
      EXPECT_NEAR(p.stream_widths(HOT)[0], 2.356, 0.01);
    }
  }
}

TEST(SidePourDrawPass, TheSprueGlowsFromTheFirstPullAndFullAfterAFullPour) {
  Picture p;
  auto glow_alpha = [&p]() {
    const engine::Rect2 hole = p.screen->layout().pour_hole_rect();
    const double s = p.screen->layout().scale();
    double alpha = -1;
    for (const DrawCommand& c : p.draw()) {
      if (c.kind != DrawCommand::Kind::POLYGON || c.points.size() != 20) continue;
      // The glow's oval is the hole shrunk by 2.5 s.
      if (std::abs((c.points[0].x - hole.get_center().x) - (hole.size.x / 2 - 2.5 * s)) < 0.01) {
        alpha = c.color.a;
      }
    }
    return alpha;
  };
  EXPECT_LT(glow_alpha(), 0);
  p.pull_to(0.02);
  EXPECT_NEAR(glow_alpha(), 0.42, 1e-3);
  p.screen->drag_chain_pull_at_screen(p.screen->get_chain_handle_rect().get_center() +
                                      Vector2(0, 0.52 * p.screen->layout().chain_pull_travel()));
  for (int i = 0; i < 400 && p.screen->is_chain_active(); ++i) {
    p.screen->update_cauldron_pour(1.0 / 60.0);
  }
  p.screen->end_chain_pull();
  const double delivered = p.screen->get_speed_score().delivered_volume();
  EXPECT_NEAR(glow_alpha(), 0.42 + 0.48 * std::min(1.0, delivered / 3.0), 1e-3);
}

TEST(SidePourDrawPass, TheSameStateDrawsTheSamePicture) {
  Picture p({390, 844});
  p.pull_to(0.6);
  const std::vector<DrawCommand> first = p.draw();
  const std::vector<DrawCommand>& second = p.draw();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].kind, second[i].kind);
    EXPECT_EQ(first[i].points, second[i].points);
    EXPECT_EQ(first[i].text, second[i].text);
  }
}

// The pass alone, on a bare canvas item and steps of its own: it draws the
// screen's picture of the same state onto whatever canvas it is handed.
TEST(SidePourDrawPass, DrawsTheScreensPictureOnTheCanvasItIsHanded) {
  using Canvas = test_support::PaintCanvas;
  Picture screen;
  SidePourSteps steps;
  steps.set_mold(nullptr, {});
  SidePourDrawPass pass(steps);
  Canvas canvas;
  const SidePourLayout layout(Vector2(1280, 720));
  canvas.paint = [&](engine::CanvasItem& c) { pass.draw(c, layout); };
  canvas.redraw_now();
  const std::vector<DrawCommand>& alone = canvas.get_draw_list().commands();
  const std::vector<DrawCommand>& on_screen = screen.draw();
  ASSERT_FALSE(alone.empty());
  ASSERT_EQ(alone.size(), on_screen.size());
  for (size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(alone[i].kind, on_screen[i].kind) << i;
    EXPECT_EQ(alone[i].text, on_screen[i].text) << i;
  }
}

// Mount tabs: ragged plates of 34 s by 20 s straddling a plaque's top edge.
int mount_tabs(Picture& p) {
  const double s = p.screen->layout().scale();
  int n = 0;
  for (const DrawCommand& c : p.draw()) {
    if (c.kind != DrawCommand::Kind::POLYGON || c.points.size() != 8) continue;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Vector2 q : c.points) {
      x0 = std::min(x0, double(q.x));
      x1 = std::max(x1, double(q.x));
      y0 = std::min(y0, double(q.y));
      y1 = std::max(y1, double(q.y));
    }
    if (std::abs(x1 - x0 - 34 * s) < 0.05 && std::abs(y1 - y0 - 20 * s) < 0.05) ++n;
  }
  return n;
}

TEST(SidePourDrawPass, MountTabsOnlyInPortraitAndNeverOnThePrepPlaque) {
  Picture wide;
  wide.pull_to(0.5);
  EXPECT_EQ(mount_tabs(wide), 0);
  Picture upright({390, 844});
  EXPECT_EQ(mount_tabs(upright), 0);  // the prep plaque
  upright.pull_to(0.5);
  EXPECT_EQ(mount_tabs(upright), 2);  // the strip
  for (int i = 0; i < 30; ++i) upright.screen->update_cauldron_pour(1.0 / 60.0);
  upright.screen->end_chain_pull();
  ASSERT_EQ(upright.screen->get_crafting_step(), "result");
  EXPECT_EQ(mount_tabs(upright), 2);  // the result plaque
}

TEST(SidePourDrawPass, ZoneColoursAreFixed) {
  EXPECT_TRUE(
      same_colour(MoltenSidePourScene::valve_zone_color("ideal"), Color(1, 0.72, 0.16, 0.98)));
  EXPECT_TRUE(
      same_colour(MoltenSidePourScene::valve_zone_color("fast"), Color(1, 0.24, 0.08, 0.96)));
  EXPECT_TRUE(
      same_colour(MoltenSidePourScene::valve_zone_color("slow"), Color(0.46, 0.58, 0.64, 0.95)));
  EXPECT_TRUE(
      same_colour(MoltenSidePourScene::valve_zone_color("bogus"), Color(0.58, 0.48, 0.34, 0.88)));
}

}  // namespace
}  // namespace vellicor

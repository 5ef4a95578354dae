// The panel's bounds and material and the button bar's layout, hit edges,
// press, release and hover, driven through the tree's dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "parchment_test_support.h"
#include "parchment_widgets/parchment_button_bar.h"
#include "parchment_widgets/parchment_ink_panel.h"

using namespace vellicor;
using namespace vellicor::engine;
using vellicor::test::ParchmentTree;

namespace {

// Each list keeps its own emission order; how presses and hovers interleave is not recorded.
struct Recorded {
  std::vector<int> pressed, hovered;
};

// The slots hold the shared pointer by value, so the lists outlive this function and stay valid
// for as long as the bar can emit. Emissions before this call are missed.
std::shared_ptr<Recorded> record(ParchmentButtonBar* bar) {
  auto r = std::make_shared<Recorded>();
  bar->button_pressed.connect([r](int i) { r->pressed.push_back(i); });
  bar->button_hovered.connect([r](int i) { r->hovered.push_back(i); });
  return r;
}

}  // namespace

// The default panel is 172 × 88, so a scale of (−2, 0.5) gives 344 × 44. A negative scale doesn't
// flip the bounds: the position stays their top left corner.
TEST(ParchmentInkPanel, MapAndAvoidanceBoundsFollowPositionAndAbsoluteScale) {
  ParchmentInkPanel panel;
  panel.set_position(Vector2(10, 20));
  panel.set_rotation(0.7);  // ignored
  panel.set_scale(Vector2(-2, 0.5));
  EXPECT_EQ(panel.get_map_bounds(), Rect2(10, 20, 344, 44));
  EXPECT_EQ(panel.get_avoidance_bounds(), panel.get_map_bounds()) << "no padding by default";

  ParchmentInkPanel small;
  small.set_panel_size(Vector2(48, 48));
  small.set_position(Vector2(100, 40));
  // Padding grows the bounds on all four sides: 100 − 12 = 88, 40 − 12 = 28 and 48 + 2 × 12 = 72.
  small.set_avoidance_padding(12);
  EXPECT_EQ(small.get_avoidance_bounds(), Rect2(88, 28, 72, 72));
}

// The shader is set before the panel is added, and the material is expected right after the add.
// Without a shader the panel has no material at all.
TEST(ParchmentInkPanel, MaterialIsMadeForTheShaderOnceAndClearedWithout) {
  ParchmentTree t;
  auto shader = Shader::from_code("void main() {}", "shaders/test_mark");
  auto panel = std::make_unique<ParchmentInkPanel>();
  panel->set_mark_shader(shader);
  auto* p = t.add(std::move(panel));
  ASSERT_TRUE(p->get_material());
  EXPECT_EQ(p->get_material()->get_shader(), shader);
  EXPECT_TRUE(p->get_material()->parameters().empty()) << "the shader's own defaults apply";

  auto* plain = t.add(std::make_unique<ParchmentInkPanel>("Plain"));
  EXPECT_EQ(plain->get_material(), nullptr);
}

TEST(ParchmentInkPanel, PanelWithoutAreaDrawsNothing) {
  // Each side has to be checked by itself: (−1, −1) has a positive product and must still draw
  // nothing.
  for (Vector2 size : {Vector2(0, 88), Vector2(172, -5), Vector2(-1, -1)}) {
    ParchmentButtonBar bar;
    bar.set_panel_size(size);
    bar.redraw_now();
    EXPECT_TRUE(bar.get_draw_list().commands().empty()) << size.x << "x" << size.y;
  }
  ParchmentButtonBar bar;
  bar.redraw_now();
  EXPECT_FALSE(bar.get_draw_list().commands().empty());
}

TEST(ParchmentButtonBar, LaysOutACentredRowAndAtLeastOneButton) {
  struct Case {
    int count;
    double size, gap;
    std::vector<Rect2> rects;
  };
  // Rows are centred in the 172 × 88 panel. Two buttons take 2 × 56 + 12 = 124, so the first
  // starts at (172 − 124) / 2 = 24 and the second at 24 + 56 + 12 = 92; the top is (88 − 56) / 2 =
  // 16. Counts of zero or below lay out as one button at (172 − 56) / 2 = 58.
  const Case cases[] = {
      {2, 56, 12, {Rect2(24, 16, 56, 56), Rect2(92, 16, 56, 56)}},
      {0, 56, 12, {Rect2(58, 16, 56, 56)}},
      {-4, 56, 12, {Rect2(58, 16, 56, 56)}},
      {3, 40, 6, {Rect2(20, 24, 40, 40), Rect2(66, 24, 40, 40), Rect2(112, 24, 40, 40)}},
  };
  for (const Case& c : cases) {
    ParchmentButtonBar bar;
    bar.set_button_count(c.count);
    bar.set_button_size(c.size);
    bar.set_button_gap(c.gap);
    EXPECT_EQ(bar.get_button_rects(), c.rects) << "count " << c.count;
  }
}

TEST(ParchmentButtonBar, LeftAndTopEdgesHitRightAndBottomEdgesMiss) {
  struct Case {
    Vector2 local;
    int button;  // -1: the press passes on
  };
  // Button 0 covers x from 24 up to but not including 80, and y from 16 up to 72; button 1 starts
  // at x 92 and ends before 148. The point (86, 40) falls in the gap between them.
  const Case cases[] = {
      {{24, 16}, 0},  {{79.9f, 71.9f}, 0}, {{80, 40}, -1},    {{24, 72}, -1},  {{23.9f, 40}, -1},
      {{86, 40}, -1}, {{92, 16}, 1},       {{147.9f, 16}, 1}, {{148, 16}, -1},
  };
  for (const Case& c : cases) {
    // A new tree for each case, since a hover or press left from the last one would change what
    // gets emitted.
    ParchmentTree t;
    auto* bar = t.add(std::make_unique<ParchmentButtonBar>());
    bar->set_position(Vector2(300, 200));
    auto r = record(bar);
    // The helper returns true when nobody consumed the press, so a hit shows up as false.
    const bool passed_on = t.press(Vector2(300, 200) + c.local);
    if (c.button < 0) {
      EXPECT_TRUE(passed_on) << c.local.x << "," << c.local.y;
      EXPECT_TRUE(r->pressed.empty());
      EXPECT_TRUE(r->hovered.empty()) << "a miss changes no state";
      EXPECT_EQ(bar->get_pressed_button_index(), -1);
    } else {
      EXPECT_FALSE(passed_on) << c.local.x << "," << c.local.y;
      EXPECT_EQ(r->pressed, std::vector<int>{c.button});
      EXPECT_EQ(r->hovered, std::vector<int>{c.button}) << "a press also hovers";
      EXPECT_EQ(bar->get_pressed_button_index(), c.button);
    }
  }
}

TEST(ParchmentButtonBar, PressActsAtOnceReleaseOnlyClearsAndNothingDebounces) {
  ParchmentTree t;
  auto* bar = t.add(std::make_unique<ParchmentButtonBar>());
  auto r = record(bar);
  // With the bar at the origin, x 100 lies in button 1 (92 to 148). The second press comes without
  // a release in between.
  EXPECT_FALSE(t.press(Vector2(100, 30)));
  EXPECT_FALSE(t.press(Vector2(100, 30)));
  EXPECT_EQ(r->pressed, (std::vector<int>{1, 1})) << "a held button pressed again emits again";
  // Pressed emits per press but hovered only on a change, so two presses leave a single hover.
  EXPECT_EQ(r->hovered, std::vector<int>{1});
  // Released far from the bar: cleared all the same, nothing emitted, not consumed.
  EXPECT_TRUE(t.release(Vector2(900, 600)));
  EXPECT_EQ(bar->get_pressed_button_index(), -1);
  EXPECT_EQ(r->pressed.size(), 2u);
  // Touch does the same with any finger; the hover stays on the touched button.
  EXPECT_FALSE(t.touch(Vector2(30, 30), true, 3));
  EXPECT_EQ(bar->get_pressed_button_index(), 0);
  EXPECT_TRUE(t.touch(Vector2(30, 30), false, 3));
  EXPECT_EQ(bar->get_pressed_button_index(), -1);
  EXPECT_EQ(bar->get_hovered_button_index(), 0);
  // Other mouse buttons are not presses.
  EXPECT_TRUE(t.press(Vector2(100, 30), MouseButton::RIGHT));
  EXPECT_EQ(r->pressed, (std::vector<int>{1, 1, 0}));
}

TEST(ParchmentButtonBar, HoverEmitsOnlyOnChangeAndMotionIsNeverConsumed) {
  ParchmentTree t;
  auto* bar = t.add(std::make_unique<ParchmentButtonBar>());
  auto r = record(bar);
  // In order: enter button 0, move within it, the gap, enter button 1, move within it, leave the
  // bar. Only the four changes emit, with −1 for no button.
  for (Vector2 at : {Vector2(30, 30), Vector2(60, 60), Vector2(86, 40), Vector2(100, 40),
                     Vector2(120, 50), Vector2(500, 500)})
    EXPECT_TRUE(t.move(at));
  EXPECT_EQ(r->hovered, (std::vector<int>{0, -1, 1, -1}));
  EXPECT_TRUE(r->pressed.empty());
}

// Hiding stops the drawing, not the input: code that hides a plain bar must block its presses by
// other means. The camera buttons differ here and ignore input while hidden.
TEST(ParchmentButtonBar, HiddenBarStillTakesPresses) {
  ParchmentTree t;
  auto* bar = t.add(std::make_unique<ParchmentButtonBar>());
  bar->hide();
  auto r = record(bar);
  EXPECT_FALSE(t.press(Vector2(30, 30)));
  EXPECT_EQ(r->pressed, std::vector<int>{0});
}

TEST(ParchmentButtonBar, HitTestsThroughParentsAndTheCamera) {
  ParchmentTree t;
  auto* camera = t.world->create_child<Camera2D>();
  camera->set_position(Vector2(400, 300));
  camera->set_zoom(Vector2(2, 2));
  auto* parent = t.world->create_child<Node2D>("Parent");
  parent->set_position(Vector2(300, 250));
  parent->set_scale(Vector2(0.5, 0.5));
  auto* bar = parent->add_child(std::make_unique<ParchmentButtonBar>());
  t.tree.step(1.0 / 60);
  auto r = record(bar);
  // Local (93, 17) is one unit inside the top left corner of button 1, so a small error in the
  // transform chain already misses. The parent's 0.5 and the camera's 2 cancel in size, but their
  // offsets still have to be undone correctly.
  const Vector2 on_button_1 = bar->get_screen_point(Vector2(93, 17));
  EXPECT_FALSE(t.press(on_button_1));
  EXPECT_TRUE(t.press(bar->get_screen_point(Vector2(86, 40))));
  EXPECT_EQ(r->pressed, std::vector<int>{1});
}

// A zero scale squeezes the whole bar into one point and its transform has no inverse, so no
// screen point maps back to a button. Even (0, 0), where the bar sits, must pass the press on.
TEST(ParchmentButtonBar, ZeroScaleBarIsHitByNothing) {
  ParchmentTree t;
  auto* bar = t.add(std::make_unique<ParchmentButtonBar>());
  bar->set_scale(Vector2(0, 0));
  auto r = record(bar);
  for (Vector2 at : {Vector2(0, 0), Vector2(30, 30), Vector2(100, 40)}) {
    EXPECT_TRUE(t.press(at));
    EXPECT_TRUE(t.move(at));
  }
  EXPECT_TRUE(r->pressed.empty());
  EXPECT_TRUE(r->hovered.empty());
}

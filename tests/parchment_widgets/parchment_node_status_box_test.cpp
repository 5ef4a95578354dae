// The node status box: where it places itself among avoidance rectangles,
// its off-screen text parts, and showing and clearing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/ui/rich_text_label.h"
#include "parchment_test_support.h"
#include "parchment_widgets/parchment_node_status_box.h"

using namespace vellicor;
using namespace vellicor::engine;
using vellicor::test::ParchmentTree;

namespace {

const Vector2 NODE(500, 400);

Rect2 around(Vector2 c, double half) {
  return Rect2(c.x - half, c.y - half, 2 * half, 2 * half);
}

}  // namespace

TEST(ParchmentNodeStatusBox, CandidateOffsetsFollowTheNodeOffset) {
  ParchmentNodeStatusBox box;
  EXPECT_EQ(box.candidate_offsets(),
            (std::vector<Vector2>{
                {72, -176}, {-372, -176}, {72, 72}, {-372, 72}, {-150, -222}, {-150, 72}}));
  // A small horizontal gap still keeps 56 below the node.
  box.set_node_offset(Vector2(-20, -100));
  EXPECT_EQ(box.candidate_offsets(),
            (std::vector<Vector2>{
                {-20, -100}, {-320, -100}, {20, 56}, {-320, 56}, {-150, -206}, {-150, 56}}));
}

TEST(ParchmentNodeStatusBox, PlacementTakesTheFirstFreeCandidateElseTheLeastOverlap) {
  struct Case {
    const char* what;
    std::vector<Rect2> avoid;
    Vector2 offset;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"nothing to avoid", {}, {72, -176}},
      {"the node's own square: none free, the first of the two lowest",
       {around(NODE, 56)},
       {72, 72}},
      {"a speck right of the first",
       {Rect2(NODE + Vector2(200, -100), Vector2(2, 2))},
       {-372, -176}},
      // The first candidate's right edge is at node + 372.
      {"28 units clear", {Rect2(NODE + Vector2(400, -100), Vector2(10, 10))}, {72, -176}},
      {"27 units clear", {Rect2(NODE + Vector2(399, -100), Vector2(10, 10))}, {-372, -176}},
      {"non-finite rectangles overlap nothing",
       {Rect2(NODE, Vector2(inf, inf)), Rect2(nan, nan, 500, 500), Rect2(NODE.x, NODE.y, nan, 1)},
       {72, -176}},
  };
  for (const Case& c : cases) {
    ParchmentNodeStatusBox box;
    box.set_avoidance_rects(c.avoid);
    EXPECT_EQ(box.choose_position(NODE), NODE + c.offset) << c.what;
  }
}

TEST(ParchmentNodeStatusBox, OverlapsAroundTheNodesOwnSquare) {
  ParchmentNodeStatusBox box;
  box.set_avoidance_rects({around(NODE, 56)});
  const double expected[] = {12 * 58, 12 * 58, 12 * 12, 12 * 12, 140 * 12, 140 * 12};
  const std::vector<Vector2> offsets = box.candidate_offsets();
  for (size_t i = 0; i < offsets.size(); ++i)
    EXPECT_DOUBLE_EQ(box.collision_score(Rect2(NODE + offsets[i], box.get_panel_size())),
                     expected[i])
        << "candidate " << i + 1;
  // Overlapping avoidance rectangles each count their share.
  box.set_avoidance_rects({around(NODE, 56), around(NODE, 56)});
  EXPECT_DOUBLE_EQ(box.collision_score(Rect2(NODE + offsets[2], box.get_panel_size())), 2 * 144);
}

TEST(ParchmentNodeStatusBox, ShowsPlacesAndClearsButKeepsItsAvoidanceCopy) {
  ParchmentTree t;
  auto* box = t.add(std::make_unique<ParchmentNodeStatusBox>());
  EXPECT_FALSE(box->is_showing());
  EXPECT_EQ(box->get_followed_node_id(), -1);

  std::vector<Rect2> avoid = {around(NODE, 56)};
  box->set_avoidance_rects(avoid);
  avoid.push_back(Rect2(0, 0, 5000, 5000));  // later changes do not reach the box
  const std::string markup = "[b][font_size=28]Ford[/font_size][/b]\n[color=#6b2d1c]note[/color]";
  box->show_node_status(7, Variant("camp"), NODE, markup);
  EXPECT_TRUE(box->is_showing());
  EXPECT_EQ(box->get_position(), NODE + Vector2(72, 72));
  EXPECT_EQ(box->get_followed_node_id(), 7);
  EXPECT_EQ(box->get_rich_text(), markup);
  ASSERT_TRUE(box->get_text_label());
  EXPECT_EQ(box->get_text_label()->get_text(), markup);

  box->clear_status();
  EXPECT_FALSE(box->is_showing());
  EXPECT_EQ(box->get_followed_node_id(), -1);
  EXPECT_EQ(box->get_rich_text(), "");
  EXPECT_EQ(box->get_text_label()->get_text(), "");
  EXPECT_EQ(box->get_avoidance_rects().size(), 1u) << "clear_status keeps the rectangles";
  box->redraw_now();
  EXPECT_TRUE(box->get_draw_list().commands().empty());
  // The box takes no input: a press on it passes on.
  box->show_node_status(8, Variant(), Vector2(), "x");
  EXPECT_TRUE(t.press(box->get_screen_point(Vector2(150, 75))));
}

// With a camera the box keeps to its view in a 1280 × 720 window: one
// panel unit to a pixel at any zoom, the candidates in their order, the
// part outside the view counted as overlap, and a place inside the view
// when every candidate covers something.
TEST(ParchmentNodeStatusBox, KeepsToTheCamerasViewAtOneUnitAPixel) {
  struct Case {
    const char* what;
    double zoom;
    Vector2 node;  // relative to the camera at the origin
    std::vector<Rect2> avoid;
    Vector2 offset;  // in pixels; NAN: pushed inside the view
  };
  const Case cases[] = {
      {"zoom 1: 0.2's first candidate", 1.0, {0, 0}, {}, {72, -176}},
      {"zoomed out, the same pixels", 0.45, {0, 0}, {}, {72, -176}},
      {"zoomed in, the same pixels", 3.0, {0, 0}, {}, {72, -176}},
      {"near the right edge: the box goes left", 1.0, {500, 0}, {}, {-372, -176}},
      {"near the top right corner: left and below", 1.0, {500, -300}, {}, {-372, 72}},
      {"the whole view covered: pushed inside",
       3.0,
       {200, 100},
       {Rect2(-1000, -1000, 2000, 2000)},
       {NAN, NAN}},
  };
  for (const Case& c : cases) {
    ParchmentTree t;
    auto* camera = t.world->create_child<Camera2D>("Camera");
    camera->set_zoom(Vector2(c.zoom, c.zoom));
    auto box = std::make_unique<ParchmentNodeStatusBox>();
    box->set_camera_path("../Camera");
    auto* b = t.add(std::move(box));
    b->set_avoidance_rects(c.avoid);
    b->show_node_status(1, Variant(), c.node, "x");
    const Vector2 corner = b->get_screen_point(Vector2());
    const Vector2 size = b->get_screen_point(b->get_panel_size()) - corner;
    EXPECT_NEAR(size.x, 300, 1e-3) << c.what;
    EXPECT_NEAR(size.y, 150, 1e-3) << c.what;
    EXPECT_TRUE(Rect2(0, 0, 1280, 720).encloses(Rect2(corner, size))) << c.what;
    const Vector2 node_on_screen = Vector2(640, 360) + c.node * c.zoom;
    if (!std::isnan(c.offset.x)) {
      EXPECT_LT((corner - (node_on_screen + c.offset)).length(), 1e-3) << c.what;
    }
  }
}

TEST(ParchmentNodeStatusBox, FollowsTheViewWhileItShows) {
  ParchmentTree t;
  auto* camera = t.world->create_child<Camera2D>("Camera");
  auto box = std::make_unique<ParchmentNodeStatusBox>();
  box->set_camera_path("../Camera");
  auto* b = t.add(std::move(box));
  b->show_node_status(1, Variant(), Vector2(), "x");
  EXPECT_EQ(b->get_position(), Vector2(72, -176));
  // The view moves so the node stands at its right edge: the box turns left.
  camera->set_position(Vector2(-560, 0));
  t.tree.step(1.0 / 60);
  EXPECT_EQ(b->get_position(), Vector2(-372, -176));
  // Zoomed in twice as far, at the same pixels from the node.
  camera->set_position(Vector2());
  camera->set_zoom(Vector2(2, 2));
  t.tree.step(1.0 / 60);
  EXPECT_EQ(b->get_position(), Vector2(36, -88));
  EXPECT_EQ(b->get_map_bounds().size, Vector2(150, 75));
}

TEST(ParchmentNodeStatusBox, TextIsRenderedOffScreenIntoAFixedRectangle) {
  ParchmentTree t;
  auto* box = t.add(std::make_unique<ParchmentNodeStatusBox>());
  auto* viewport = box->get_node_as<SubViewport>("RichTextViewport");
  auto* sprite = box->get_node_as<Sprite2D>("RichTextInk");
  ASSERT_TRUE(viewport && sprite);
  EXPECT_EQ(viewport->get_size(), Vector2i(300, 150));
  EXPECT_TRUE(viewport->has_transparent_background());
  EXPECT_EQ(viewport->get_update_mode(), SubViewport::UpdateMode::ALWAYS);
  RichTextLabel* label = box->get_text_label();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->get_parent(), viewport);
  EXPECT_EQ(label->get_position(), Vector2(20, 16));
  EXPECT_EQ(label->get_size(), Vector2(260, 118));
  EXPECT_FALSE(label->is_fit_content_enabled());
  EXPECT_EQ(label->get_mouse_filter(), Control::MOUSE_FILTER_IGNORE);
  EXPECT_FALSE(sprite->is_centered());
  EXPECT_EQ(sprite->get_position(), Vector2());
  EXPECT_TRUE(sprite->get_use_parent_material());
  EXPECT_EQ(sprite->get_texture(), viewport->get_texture());

  // Text longer than the rectangle is cut at its edge; the box does not grow.
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += "a line of field notes that goes on ";
  box->show_node_status(1, Variant(), NODE, long_text);
  EXPECT_EQ(label->get_size(), Vector2(260, 118));
  EXPECT_EQ(box->get_panel_size(), Vector2(300, 150));
  EXPECT_LT(label->get_visible_line_count(), int(label->layout().size()));
  // Markup that does not parse is shown as written, without a crash.
  box->show_node_status(2, Variant(), NODE, "[b]open [color=#zz]tag [/font_size]");
  t.tree.step(1.0 / 60);
  EXPECT_FALSE(label->layout().empty());
}

TEST(ParchmentNodeStatusBox, ABoxWithoutAreaKeepsAOnePixelTargetAndDrawsNothing) {
  ParchmentTree t;
  auto box = std::make_unique<ParchmentNodeStatusBox>();
  box->set_panel_size(Vector2(-30, 0));
  auto* b = t.add(std::move(box));
  EXPECT_EQ(b->get_text_viewport()->get_size(), Vector2i(1, 1));
  b->show_node_status(1, Variant(), NODE, "text");
  t.tree.step(1.0 / 60);
  b->redraw_now();
  EXPECT_TRUE(b->get_draw_list().commands().empty());
}

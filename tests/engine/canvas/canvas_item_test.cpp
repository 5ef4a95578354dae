// Canvas nodes without GL: redraw, recorded commands, transforms through
// cameras and layers, and the collected draw order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/line_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/polygon_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"

using namespace vellicor::engine;

namespace {

// Counts its _draw() calls, which tells a fresh recording from an old list that is merely read
// again.
class Recorder : public Node2D {
 public:
  explicit Recorder(std::string name = "Recorder") : Node2D(std::move(name)) {}
  int draws = 0;
  void _draw() override {
    ++draws;
    // The transform is recorded as a command of its own, so one pass gives three commands in this
    // order: transform, rectangle, line.
    draw_set_transform(Vector2(5, 0), 0.0, Vector2(2, 2));
    draw_rect(Rect2(0, 0, 10, 10), Color(1, 0, 0));
    draw_line(Vector2(0, 0), Vector2(4, 4), Color(0, 1, 0), 3.0, true);
  }
};

// Compares with a tolerance, since rotations and inverse transforms leave rounding errors.
void expect_near(Vector2 a, Vector2 b, double tol = 1e-3) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace

TEST(CanvasItem, RedrawsOncePerQueueAndKeepsCommands) {
  SceneTree tree;
  auto* r = tree.get_root()->create_child<Recorder>();
  // Creating the node draws nothing. The first step draws it without any queue_redraw().
  EXPECT_EQ(r->draws, 0);
  tree.step(1.0 / 60);
  ASSERT_EQ(r->draws, 1);
  const auto& cmds = r->get_draw_list().commands();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::SET_TRANSFORM);
  EXPECT_EQ(cmds[1].kind, DrawCommand::Kind::RECT);
  EXPECT_EQ(cmds[2].kind, DrawCommand::Kind::LINE);
  EXPECT_FLOAT_EQ(cmds[2].width, 3.0f);
  EXPECT_TRUE(cmds[2].antialiased);

  tree.step(1.0 / 60);
  EXPECT_EQ(r->draws, 1) << "no redraw without queue_redraw";
  // Two requests before one step merge into a single draw, so the count goes from 1 to 2.
  r->queue_redraw();
  r->queue_redraw();
  tree.step(1.0 / 60);
  EXPECT_EQ(r->draws, 2);
  EXPECT_EQ(r->get_draw_list().size(), 3u) << "the list is recorded afresh, not appended";
}

TEST(CanvasItem, BuiltInNodesRecordTheirShapes) {
  SceneTree tree;
  auto tex = ImageTexture::create_from_image(Image::create(8, 4, Color(1, 1, 1)));
  auto* s = tree.get_root()->create_child<Sprite2D>();
  s->set_texture(tex);
  auto* line = tree.get_root()->create_child<Line2D>();
  line->set_points({{0, 0}, {10, 0}, {10, 10}});
  line->set_width(3);
  auto* poly = tree.get_root()->create_child<Polygon2D>();
  poly->set_polygon({{0, 0}, {4, 0}, {0, 4}});
  tree.step(1.0 / 60);

  // A centred 8×4 texture starts at minus half its size, (-4, -2).
  EXPECT_EQ(s->get_rect(), Rect2(-4, -2, 8, 4));
  ASSERT_EQ(s->get_draw_list().size(), 1u);
  EXPECT_EQ(s->get_draw_list().commands()[0].kind, DrawCommand::Kind::TEXTURE_RECT);
  // With a region the node takes the region's size, not the texture's. The region's origin (2, 0)
  // selects texels and does not move the rectangle, which starts at (0, 0) once centring is off.
  s->set_region_enabled(true);
  s->set_region_rect(Rect2(2, 0, 4, 4));
  s->set_centered(false);
  EXPECT_EQ(s->get_rect(), Rect2(0, 0, 4, 4));

  // Three points make one polyline command, not one line for each segment.
  ASSERT_EQ(line->get_draw_list().size(), 1u);
  EXPECT_EQ(line->get_draw_list().commands()[0].kind, DrawCommand::Kind::POLYLINE);
  EXPECT_EQ(poly->get_draw_list().commands()[0].kind, DrawCommand::Kind::POLYGON);

  // Too little to draw is nothing, not a crash.
  line->set_points({{1, 1}});
  // A line needs two points and a polygon three. With fewer, the redraw leaves the list empty, so
  // the earlier shape goes too.
  poly->set_polygon({{0, 0}, {1, 1}});
  tree.step(1.0 / 60);
  EXPECT_TRUE(line->get_draw_list().empty());
  EXPECT_TRUE(poly->get_draw_list().empty());
}

TEST(CanvasTransform, ScreenAndLocalRoundTripThroughCamerasAndLayers) {
  SceneTree tree;
  tree.get_root()->set_size(Vector2i(800, 600));
  Node* scene = tree.get_root()->create_child<Node>("Scene");
  auto* cam = scene->create_child<Camera2D>();
  // Position plus offset gives the point the camera looks at: (100 + 10, 50 - 5) = (110, 45).
  cam->set_position(Vector2(100, 50));
  cam->set_zoom(Vector2(2, 2));
  cam->set_offset(Vector2(10, -5));
  auto* parent = scene->create_child<Node2D>("Parent");
  parent->set_position(Vector2(30, 40));
  // Rotation with an uneven scale, then another rotation in the child, gives a sheared transform.
  // The round trips below therefore need a true inverse, not just a negated angle and a reciprocal
  // scale.
  parent->set_rotation(0.7);
  parent->set_scale(Vector2(1.5, 0.5));
  auto* child = parent->create_child<Node2D>("Child");
  child->set_position(Vector2(-7, 12));
  child->set_rotation(-1.9);
  auto* layer = scene->create_child<CanvasLayer>();
  layer->set_offset(Vector2(20, 30));
  layer->set_scale(Vector2(3, 3));
  auto* hud = layer->create_child<Node2D>("Hud");
  hud->set_position(Vector2(4, 4));

  // The first camera becomes current without a call to make_current().
  ASSERT_TRUE(cam->is_current());
  // The camera's centre lands mid-viewport; zoom 2 magnifies.
  expect_near(child->get_canvas_transform().xform(Vector2(110, 45)), Vector2(400, 300));
  // At zoom 2 the 800×600 viewport shows 400×300 canvas units, hence half extents of 200 and 150
  // around (110, 45).
  EXPECT_EQ(cam->get_visible_rect(), Rect2(Vector2(110 - 200, 45 - 150), Vector2(400, 300)));
  // A layer ignores the camera.
  expect_near(hud->get_screen_point(Vector2(1, 1)), Vector2(20 + 3 * 5, 30 + 3 * 5));

  for (const CanvasItem* item : std::vector<const CanvasItem*>{parent, child, hud}) {
    for (Vector2 p : {Vector2(0, 0), Vector2(13.5, -2), Vector2(-400, 250)}) {
      expect_near(item->make_screen_point_local(item->get_screen_point(p)), p, 2e-3);
    }
  }
  for (Vector2 p : {Vector2(3, 4), Vector2(-120, 77)}) {
    expect_near(child->to_local(child->to_global(p)), p, 2e-3);
    // Going global applies the child's own transform first and the parent's after it.
    expect_near(child->to_global(p), parent->to_global(child->get_transform().xform(p)), 2e-3);
  }
  Vector2 g = child->get_global_position();
  // The target is global, so it must be converted through the rotated, scaled parent before it is
  // stored. Setting the saved value again must bring back the local (-7, 12).
  child->set_global_position(Vector2(5, 6));
  expect_near(child->get_global_position(), Vector2(5, 6));
  child->set_global_position(g);
  expect_near(child->get_position(), Vector2(-7, 12));

  // The viewport's centre maps back through the camera to the point it looks at.
  tree.get_root()->set_mouse_position(Vector2(400, 300));
  expect_near(child->get_global_mouse_position(), Vector2(110, 45));

  // Another camera made current takes over; freeing it leaves no camera.
  auto* cam2 = scene->create_child<Camera2D>("Cam2");
  // A second camera does not take over just by entering the tree.
  EXPECT_FALSE(cam2->is_current());
  cam2->make_current();
  EXPECT_FALSE(cam->is_current());
  scene->free_child(cam2);
  // The older camera is not made current again by itself, so the canvas falls back to the identity
  // transform.
  EXPECT_EQ(get_current_camera(tree.get_root()), nullptr);
  EXPECT_EQ(viewport_canvas_transform(tree.get_root()), Transform2D());
  // One zero component is enough to refuse the whole value. Such a zoom would flatten an axis and
  // leave the transform without an inverse.
  cam->set_zoom(Vector2(0, 1));
  EXPECT_EQ(cam->get_zoom(), Vector2(2, 2)) << "a zero zoom is refused";
}

TEST(CanvasCollect, LayerThenZThenTreeOrderWithInheritedState) {
  SceneTree tree;
  Viewport* root = tree.get_root();
  auto mat = std::make_shared<ShaderMaterial>();
  auto make = [](Node* parent, const char* name) {
    auto* n = parent->create_child<Recorder>(name);
    return n;
  };
  Recorder* a = make(root, "A");
  a->set_modulate(Color(0.5, 1, 1, 1));
  a->set_material(mat);
  Recorder* a1 = make(a, "A1");
  a1->set_self_modulate(Color(1, 0.5, 1, 1));
  a1->set_use_parent_material(true);
  Recorder* a2 = make(a, "A2");
  // Added to A's 0 this gives -1, so A2 is drawn before its own parent.
  a2->set_z_index(-1);  // relative: -1
  Recorder* b = make(root, "B");
  b->set_z_index(2);
  Recorder* b1 = make(b, "B1");
  b1->set_z_index(-2);  // relative: 0, after A in tree order
  Recorder* b2 = make(b, "B2");
  b2->set_z_index(1);
  // Were it relative, B's 2 would be added and give 3. As an absolute 1 it puts B2 below its
  // parent B.
  b2->set_z_as_relative(false);  // absolute 1
  Recorder* hidden = make(root, "Hidden");
  hidden->hide();
  make(hidden, "UnderHidden");
  auto* layer = root->create_child<CanvasLayer>();
  layer->set_layer(-1);
  Recorder* back = make(layer, "Back");
  // z orders items only within their layer: even 100 leaves Back behind everything on the default
  // layer.
  back->set_z_index(100);
  // A sub-viewport is a canvas of its own, so InSub is missing from the root's items and appears
  // only when sub itself is collected.
  auto* sub = root->create_child<SubViewport>();
  make(sub, "InSub");
  tree.step(1.0 / 60);

  std::vector<CanvasItemDraw> items = CanvasRenderer::collect(*root);
  std::vector<const DrawList*> order;
  // The address of a node's draw list identifies the node, so comparing pointers checks the order.
  for (const auto& d : items) order.push_back(d.list);
  // Layer -1 comes first with Back, then z -1 (A2), z 0 in tree order (A, A1, B1), z 1 (B2) and z
  // 2 (B).
  std::vector<const DrawList*> expected = {
      &back->get_draw_list(), &a2->get_draw_list(), &a->get_draw_list(), &a1->get_draw_list(),
      &b1->get_draw_list(),   &b2->get_draw_list(), &b->get_draw_list()};
  EXPECT_EQ(order, expected);
  // Stops here on a wrong count, as the checks below index into items.
  ASSERT_EQ(items.size(), expected.size());
  EXPECT_EQ(items[3].material, mat.get()) << "use_parent_material";
  // A2 has the same parent as A1 but did not ask for its material, so it has none.
  EXPECT_EQ(items[1].material, nullptr);
  EXPECT_EQ(items[3].modulate, Color(0.5, 0.5, 1, 1)) << "parent modulate × self_modulate";
  EXPECT_EQ(items[4].z, 0);
  EXPECT_EQ(b1->get_effective_z_index(), 0);
  EXPECT_EQ(b2->get_effective_z_index(), 1);
  // UnderHidden was never hidden itself; its hidden parent is enough.
  EXPECT_FALSE(hidden->get_node_as<CanvasItem>("UnderHidden")->is_visible_in_tree());
  EXPECT_TRUE(a1->is_visible_in_tree());
  EXPECT_EQ(CanvasRenderer::collect(*sub).size(), 1u);
  // A z out of range is clamped to the limit, not refused.
  a->set_z_index(99999);
  EXPECT_EQ(a->get_z_index(), CanvasItem::Z_MAX);
}

TEST(SubViewport, TextureKnowsItsSizeWithoutGl) {
  SceneTree tree;
  auto* sv = tree.get_root()->create_child<SubViewport>();
  sv->set_size(Vector2i(64, 32));
  auto tex = sv->get_texture();
  EXPECT_EQ(tex->get_pixel_size(), Vector2i(64, 32));
  sv->set_size(Vector2i(20, 10));
  EXPECT_EQ(sv->get_texture()->get_pixel_size(), Vector2i(20, 10));
  // The texture handle survives a resize, so a sprite that holds it need not fetch it again.
  EXPECT_EQ(sv->get_texture(), tex) << "one texture for the viewport's life";

  sv->set_update_mode(SubViewport::UpdateMode::ONCE);
  // ONCE asks for a single render, and the request stands until mark_rendered() clears it.
  EXPECT_TRUE(sv->wants_render());
  sv->mark_rendered();
  EXPECT_FALSE(sv->wants_render());
  auto* holder = tree.get_root()->create_child<Node2D>("Holder");
  auto* inner = holder->create_child<SubViewport>();
  EXPECT_TRUE(inner->wants_render());
  // Hiding an ancestor stops the rendering, though the sub-viewport itself was not changed.
  holder->hide();
  EXPECT_FALSE(inner->wants_render());
  EXPECT_TRUE(tree.get_root()->get_image().is_empty()) << "nothing renders the root headless";
}

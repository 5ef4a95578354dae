// Offscreen GL through the canvas renderer: whole trees drawn as a frame.
#include <gtest/gtest.h>

#include <cmath>

#include "../render/gl_test_support.h"
#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/core/log.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"

using namespace vellicor::engine;
using vellicor::engine::testing::expect_matches_golden;

namespace {

class Box : public Node2D {
 public:
  Box(Rect2 r, Color c) : Node2D("Box"), rect(r), color(c) {}
  Rect2 rect;
  Color color;
  void _draw() override { draw_rect(rect, color); }
};

class Disc : public Node2D {
 public:
  Disc() : Node2D("Disc") {}
  void _draw() override {
    // A soft-edged disc on a transparent background: its feathered rim is
    // where dark fringes would show.
    draw_circle(Vector2(16, 16), 12, Color(1, 0.8f, 0.2f), true, -1.0, true);
    draw_arc(Vector2(16, 16), 14, 0, 2 * M_PI, 48, Color(0.2f, 0.4f, 1, 0.6f), 2.0, true);
    // Top-left mark: a flipped texture would show it at the bottom.
    draw_rect(Rect2(1, 1, 7, 3), Color(0.9f, 0.1f, 0.1f));
  }
};

bool near(Color a, Color b, double tol = 0.03) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
         std::fabs(a.b - b.b) <= tol && std::fabs(a.a - b.a) <= tol;
}

struct Frame {
  SceneTree tree;
  CanvasRenderer renderer;
  explicit Frame(Vector2i size) {
    tree.get_root()->set_size(size);
    renderer.set_clear_color(Color(1, 1, 1, 1));
    renderer.attach(tree);
  }
  ~Frame() { renderer.detach(tree); }
  Image step() {
    tree.step(1.0 / 60);
    return tree.get_root()->get_image();
  }
};

}  // namespace

TEST(CanvasRenderProbe, CameraZoomMagnifiesAroundItsCentre) {
  VELLICOR_REQUIRE_GL();
  Frame f(Vector2i(64, 64));
  // A 4×4 red square at canvas (30..34, 30..34); the camera looks at its centre.
  f.tree.get_root()->create_child<Box>(Rect2(30, 30, 4, 4), Color(1, 0, 0));
  auto* cam = f.tree.get_root()->create_child<Camera2D>();
  cam->set_position(Vector2(32, 32));
  Image one = f.step();
  EXPECT_TRUE(near(one.get_pixel(31, 31), Color(1, 0, 0)));
  EXPECT_TRUE(near(one.get_pixel(36, 32), Color(1, 1, 1)));
  cam->set_zoom(Vector2(4, 4));
  Image four = f.step();
  // Zoom 4: the square now covers 16 px about the centre (24..40).
  EXPECT_TRUE(near(four.get_pixel(25, 25), Color(1, 0, 0)));
  EXPECT_TRUE(near(four.get_pixel(38, 38), Color(1, 0, 0)));
  EXPECT_TRUE(near(four.get_pixel(42, 32), Color(1, 1, 1)));
  // A canvas layer keeps to screen space whatever the camera does.
  auto* layer = f.tree.get_root()->create_child<CanvasLayer>();
  layer->create_child<Box>(Rect2(0, 0, 8, 8), Color(0, 0, 1));
  Image hud = f.step();
  EXPECT_TRUE(near(hud.get_pixel(4, 4), Color(0, 0, 1)));
}

TEST(CanvasRenderProbe, ModulateAndZIndexThroughTheTree) {
  VELLICOR_REQUIRE_GL();
  Frame f(Vector2i(32, 16));
  Node* root = f.tree.get_root();
  auto* tinted = root->create_child<Box>(Rect2(0, 0, 16, 16), Color(1, 1, 1));
  tinted->set_modulate(Color(1, 0, 0));
  tinted->create_child<Box>(Rect2(4, 4, 4, 4), Color(0, 1, 1));  // red × cyan: black
  auto* over = root->create_child<Box>(Rect2(16, 0, 16, 16), Color(0, 1, 0));
  over->set_z_index(1);
  auto* under = root->create_child<Box>(Rect2(16, 0, 16, 16), Color(0, 0, 1));
  (void)under;  // later in the tree but a lower z: drawn first
  over->set_self_modulate(Color(1, 1, 1, 0.5));
  Image img = f.step();
  EXPECT_TRUE(near(img.get_pixel(1, 1), Color(1, 0, 0)));
  EXPECT_TRUE(near(img.get_pixel(5, 5), Color(0, 0, 0)));
  EXPECT_TRUE(near(img.get_pixel(24, 8), Color(0, 0.5, 0.5)));
}

TEST(CanvasRenderGolden, SubViewportTextureWithTransparentEdges) {
  VELLICOR_REQUIRE_GL();
  Frame f(Vector2i(96, 48));
  Node* root = f.tree.get_root();
  root->create_child<Box>(Rect2(0, 0, 48, 48), Color(0.1f, 0.5f, 0.2f));
  auto* sv = root->create_child<SubViewport>();
  sv->set_size(Vector2i(32, 32));
  sv->set_transparent_background(true);
  sv->create_child<Disc>();
  // The same picture on a dark and on a light ground, magnified.
  for (int i = 0; i < 2; ++i) {
    auto* s = root->create_child<Sprite2D>();
    s->set_texture(sv->get_texture());
    s->set_position(Vector2(24 + 48 * i, 24));
    s->set_scale(Vector2(1.4, 1.4));
  }
  Image img = f.step();
  Image tex = sv->get_image();
  ASSERT_EQ(tex.get_size(), Vector2i(32, 32));
  EXPECT_EQ(tex.get_pixel(31, 31).a, 0.0f) << "transparent background";
  EXPECT_TRUE(near(tex.get_pixel(3, 2), Color(0.9f, 0.1f, 0.1f))) << "top row first";
  // Straight-alpha rim pixels keep the disc's colours (no darkening toward black).
  for (int x = 0; x < 16; ++x) {
    Color c = tex.get_pixel(x, 16);
    if (c.a > 0.05f && c.a < 0.95f) {
      EXPECT_GT(c.r + c.g + c.b, 0.9f) << "x " << x;
    }
  }
  expect_matches_golden(img, "canvas_sub_viewport_transparent");
}

TEST(CanvasRenderProbe, MissingContentWarnsOnceAndDrawsWithout) {
  VELLICOR_REQUIRE_GL();
  ResourceLoader::clear_cache();
  int before = log_warning_count();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ResourceLoader::load_texture("assets/missing/nothing_here.png"), nullptr);
    EXPECT_EQ(ResourceLoader::load_font("assets/missing/nothing_here.ttf"), nullptr);
    EXPECT_EQ(ResourceLoader::load_shader("shaders/missing/nothing_here"), nullptr);
  }
  EXPECT_EQ(log_warning_count(), before + 3);
  Frame f(Vector2i(16, 16));
  auto* s = f.tree.get_root()->create_child<Sprite2D>();
  s->set_texture(ResourceLoader::load_texture("assets/missing/nothing_here.png"));
  f.tree.get_root()->create_child<Box>(Rect2(0, 0, 8, 8), Color(0, 0, 0));
  Image img = f.step();
  EXPECT_TRUE(near(img.get_pixel(4, 4), Color(0, 0, 0)));
  EXPECT_TRUE(near(img.get_pixel(12, 12), Color(1, 1, 1)));
  EXPECT_EQ(log_warning_count(), before + 3);
}

TEST(CanvasRenderProbe, FramesAreFencedSoTheDriverQueueStaysShort) {
  VELLICOR_REQUIRE_GL();
  Frame f(Vector2i(1024, 768));
  f.tree.get_root()->add_child(
      std::make_unique<Box>(Rect2(0, 0, 1024, 768), Color(0.2f, 0.5f, 0.3f)));
  for (int i = 0; i < 30; ++i) {
    f.tree.step(1.0 / 60);
    EXPECT_LE(f.renderer.get_frames_in_flight(), 1);
  }
  EXPECT_EQ(f.renderer.get_frames_rendered(), 30);
}

// Under a cap a window is drawn that many times a second, whatever the
// loop's step; the frames between are kept undrawn, and offscreen output
// draws every frame anyway.
TEST(CanvasRenderProbe, AFrameRateCapLeavesWindowFramesUndrawn) {
  VELLICOR_REQUIRE_GL();
  struct Case {
    CanvasRenderer::Output output;
    double cap;
    double step;  // seconds
    int steps;
    int drawn;
  };
  const Case cases[] = {{CanvasRenderer::Output::WINDOW, 20, 1.0 / 60, 12, 4},
                        // Steps a little under 1/60 s (whole-millisecond
                        // sleeps) still draw every third, not every fourth.
                        {CanvasRenderer::Output::WINDOW, 20, 0.0164, 61, 20},
                        {CanvasRenderer::Output::WINDOW, 20, 0.0170, 59, 20},
                        // Steps that do not divide the period hold the rate.
                        {CanvasRenderer::Output::WINDOW, 20, 0.035, 29, 20},
                        {CanvasRenderer::Output::WINDOW, 0, 1.0 / 60, 12, 12},
                        {CanvasRenderer::Output::OFFSCREEN, 20, 1.0 / 60, 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cap << " " << c.step);
    SceneTree tree;
    tree.get_root()->set_size(Vector2i(32, 32));
    tree.get_root()->create_child<Box>(Rect2(1, 1, 4, 4), Color(1, 0, 0));
    CanvasRenderer renderer(c.output);
    renderer.attach(tree);
    renderer.set_frame_rate_cap(c.cap);
    for (int i = 0; i < c.steps; ++i) tree.step(c.step);
    EXPECT_EQ(renderer.get_frames_rendered(), c.drawn);
    EXPECT_EQ(renderer.get_frames_kept(), c.steps - c.drawn);
    // A new window size is drawn at once.
    tree.get_root()->set_size(Vector2i(40, 32));
    tree.step(c.step);
    EXPECT_EQ(renderer.get_frames_rendered(), c.drawn + 1);
    renderer.detach(tree);
  }
}

// Steady item runs kept as pictures: a frame drawn from the picture must
// match the run drawn directly (at rest, with the canvas moved by whole
// pixels, with a run smaller than the target whose shader counts target
// pixels, and with a translucent bottom run over a coloured clear, which
// the picture copied onto the target must hold), a picture is painted only once its run has held
// still for a frame, and a changed run is drawn as it is until it holds again.
#include "engine/render/picture_cache.h"

#include <gtest/gtest.h>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "gl_test_support.h"

using namespace vellicor::engine;
using vellicor::engine::testing::diff_images;

namespace {

// Turns by most of its range from one pixel to the next, in canvas units
// and in target pixels, so a picture read one texel off shows.
const char* const WORLD_PATTERN = R"(
void fragment() {
  vec2 p = WORLD_POSITION;
  COLOR = vec4(0.5 + 0.5 * sin(p.x * 1.9 + 3.0 * cos(p.y * 0.7)),
               0.5 + 0.5 * cos(p.y * 2.3 + p.x * 0.05), COLOR.b, COLOR.a);
}
)";
const char* const PIXEL_PATTERN = R"(
void fragment() {
  vec2 p = FRAGMENT_POSITION;
  COLOR = vec4(0.5 + 0.5 * sin(p.x * 2.1 + p.y * 0.4), 0.5 + 0.5 * cos(p.y * 1.7), COLOR.b,
               COLOR.a);
}
)";

class Sheet : public Node2D {
 public:
  explicit Sheet(std::string name) : Node2D(std::move(name)) {}
  Rect2 rect;
  Color color{1, 1, 1, 1};
  void _draw() override { draw_rect(rect, color); }
};

struct SheetFrame {
  SceneTree tree;
  CanvasRenderer renderer;
  Camera2D* camera = nullptr;
  Sheet* paper = nullptr;  // opaque, under everything
  Sheet* wash = nullptr;   // translucent, smaller than the target
  Sheet* mark = nullptr;   // moves every frame, never kept

  explicit SheetFrame(const char* wash_code) {
    tree.get_root()->set_size(Vector2i(160, 96));
    renderer.attach(tree);
    paper = add("Paper", Rect2(-200, -200, 560, 500), Color(0.5f, 0.5f, 0.2f), WORLD_PATTERN);
    wash = add("Wash", Rect2(23, 17, 90, 50), Color(1, 1, 0.8f, 0.45f), wash_code);
    mark = add("Mark", Rect2(40, 30, 12, 12), Color(0.1f, 0.2f, 0.9f, 0.8f), nullptr);
    camera = tree.get_root()->create_child<Camera2D>();
    keep(true);
  }
  ~SheetFrame() { renderer.detach(tree); }

  Sheet* add(const char* name, Rect2 rect, Color color, const char* code) {
    Sheet* s = tree.get_root()->create_child<Sheet>(name);
    s->rect = rect;
    s->color = color;
    if (code) s->set_material(std::make_shared<ShaderMaterial>(Shader::from_code(code, name)));
    return s;
  }
  void keep(bool on) {
    paper->set_picture_cached(on);
    wash->set_picture_cached(on);
  }
  Image frame() {
    mark->set_position(mark->get_position() + Vector2(1, 0));
    tree.step(1.0 / 60);
    return tree.get_root()->get_image();
  }
  // The same frame with the run drawn as it is.
  Image direct() {
    keep(false);
    mark->set_position(mark->get_position() - Vector2(1, 0));
    Image image = frame();
    keep(true);
    return image;
  }
  int paints() { return Renderer::get()->picture_cache().get_paint_count(); }
};

TEST(PictureCache, FramesFromThePictureMatchTheRunDrawnDirectly) {
  VELLICOR_REQUIRE_GL();
  struct Case {
    const char* name;
    const char* wash_code;
    Vector2 camera;
    bool thin_paper = false;  // translucent, leaving the clear colour round it
  };
  const Case cases[] = {
      {"at rest, a run smaller than the target counting target pixels", PIXEL_PATTERN, {0, 0}},
      {"at rest, world pattern", WORLD_PATTERN, {0, 0}},
      {"canvas moved by whole pixels", WORLD_PATTERN, {7, -3}},
      {"canvas moved past the margin", WORLD_PATTERN, {-3.0f * PictureCache::MARGIN, 5}},
      {"a translucent bottom over the clear colour", WORLD_PATTERN, {0, 0}, true},
      {"a translucent bottom over the clear colour, moved", WORLD_PATTERN, {-9, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetFrame f(c.wash_code);
    if (c.thin_paper) {
      f.renderer.set_clear_color(Color(0.8f, 0.1f, 0.3f, 1));
      f.paper->rect = Rect2(12, 6, 110, 70);
      f.paper->color = Color(0.5f, 0.5f, 0.2f, 0.4f);
    }
    f.frame();
    f.frame();
    const int painted = f.paints();
    f.camera->set_position(c.camera);
    f.frame();  // a view past the margin draws directly and paints in the next
    const Image kept = f.frame();
    const Image direct = f.direct();
    const auto diff = diff_images(direct, kept, 2);
    EXPECT_EQ(diff.differing, 0) << "max delta " << diff.max_delta;
    EXPECT_LE(f.paints(), painted + 2) << "the run and its bottom item alone, at most";
  }
}

TEST(PictureCache, OnlyARunThatHeldStillIsPaintedAndAChangeDrawsDirectly) {
  VELLICOR_REQUIRE_GL();
  SheetFrame f(WORLD_PATTERN);
  // The paper and the wash stand at the bottom: the run is painted with a
  // picture of its bottom item alone, the paper, beside it.
  const int before = f.paints();
  f.frame();
  EXPECT_EQ(f.paints(), before) << "a run seen once may still be changing";
  f.frame();
  EXPECT_EQ(f.paints(), before + 2);
  for (int i = 1; i <= 5; ++i) {
    f.camera->set_position(Vector2(float(i), float(-i)));
    f.frame();
  }
  EXPECT_EQ(f.paints(), before + 2) << "a moved canvas reads the same picture";

  f.wash->color = Color(0.3f, 1, 0.4f, 0.6f);
  f.wash->queue_redraw();
  const Image changed = f.frame();
  EXPECT_EQ(f.paints(), before + 2);
  EXPECT_EQ(diff_images(changed, f.direct(), 2).differing, 0) << "the change shows at once";
  f.frame();
  EXPECT_EQ(f.paints(), before + 4) << "the paper's picture was of the canvas unmoved";

  // Only the wash changes, with the canvas where the paper was painted: the
  // frame draws the wash over the paper's picture, and the next paints the
  // run from that picture.
  f.wash->color = Color(0.9f, 0.2f, 0.4f, 0.3f);
  f.wash->queue_redraw();
  const Image over_ground = f.frame();
  EXPECT_EQ(f.paints(), before + 4);
  EXPECT_EQ(diff_images(over_ground, f.direct(), 2).differing, 0);
  const Image repainted = f.frame();
  EXPECT_EQ(f.paints(), before + 5);
  EXPECT_EQ(diff_images(repainted, f.direct(), 2).differing, 0);

  // A shader that reads the time never joins a run.
  f.wash->set_material(std::make_shared<ShaderMaterial>(Shader::from_code(R"(
void fragment() { COLOR = vec4(fract(TIME), COLOR.gba); }
)",
                                                                          "timed")));
  for (int i = 0; i < 4; ++i) f.frame();
  EXPECT_EQ(f.paints(), before + 6) << "the paper alone is painted once more";
}

}  // namespace

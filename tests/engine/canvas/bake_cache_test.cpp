// Bakeable materials: a filled rectangle under a world-position shader is
// painted once into a texture and drawn from there. The frame must match
// the shader drawn directly wherever the view stands, and a
// pan inside the baked margin must not bake again.
#include "engine/render/bake_cache.h"

#include <gtest/gtest.h>

#include "../render/gl_test_support.h"
#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"

using namespace vellicor::engine;
using vellicor::engine::testing::diff_images;

namespace {

// Colour that turns by most of its range from one pixel to the next, so a
// texel read one place off shows, and that is smooth, as paper noise is:
// where the bake's rectangle differs from the item's, the world position
// at a pixel may differ in its last bits, and that must stay below one
// step of eight-bit colour.
const char* const WORLD_PATTERN = R"(
uniform float salt = 0.0;
void fragment() {
  vec2 p = WORLD_POSITION;
  COLOR = vec4(0.5 + 0.5 * sin(p.x * 1.9 + 3.0 * cos(p.y * 0.7) + salt),
               0.5 + 0.5 * cos(p.y * 2.3 + p.x * 0.05), 0.5 + 0.5 * sin(p.x * 0.31 - p.y * 1.3),
               COLOR.a);
}
)";

class Paper : public Node2D {
 public:
  Paper() : Node2D("Paper") {}
  Rect2 rect;
  void _draw() override { draw_rect(rect, Color(0.5f, 0.5f, 0.5f)); }
};

struct PaperFrame {
  SceneTree tree;
  CanvasRenderer renderer;
  Paper* paper = nullptr;
  Camera2D* camera = nullptr;
  std::shared_ptr<ShaderMaterial> material;

  PaperFrame() {
    tree.get_root()->set_size(Vector2i(200, 120));
    renderer.attach(tree);
    paper = tree.get_root()->create_child<Paper>();
    paper->rect = Rect2(-400, -300, 800, 600);
    material = std::make_shared<ShaderMaterial>(Shader::from_code(WORLD_PATTERN, "inline/world"));
    paper->set_material(material);
    camera = tree.get_root()->create_child<Camera2D>();
  }
  ~PaperFrame() { renderer.detach(tree); }
  Image frame(bool baked) {
    material->set_bakeable(baked);
    tree.step(1.0 / 60);
    return tree.get_root()->get_image();
  }
  int bakes() { return Renderer::get()->bake_cache().get_bake_count(); }
};

TEST(BakeCache, BakedFramesMatchTheShaderWhereverTheViewStands) {
  VELLICOR_REQUIRE_GL();
  PaperFrame f;
  struct View {
    const char* name;
    Vector2 position;
    Vector2 zoom;
  };
  const View views[] = {
      {"at rest", Vector2(0, 0), Vector2(1, 1)},
      {"panned by whole pixels", Vector2(37, -21), Vector2(1, 1)},
      {"panned past the margin", Vector2(260, 190), Vector2(1, 1)},
      {"zoomed", Vector2(260, 190), Vector2(2, 2)},
      {"zoomed out", Vector2(-50, 10), Vector2(0.5, 0.5)},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    f.camera->set_position(v.position);
    f.camera->set_zoom(v.zoom);
    const Image direct = f.frame(false);
    const Image baked = f.frame(true);
    const Image again = f.frame(true);
    EXPECT_EQ(diff_images(direct, baked, 1).differing, 0);
    EXPECT_EQ(diff_images(direct, again, 1).differing, 0);
  }
}

TEST(BakeCache, OnlyANewPictureOrAViewPastTheMarginBakesAgain) {
  VELLICOR_REQUIRE_GL();
  PaperFrame f;
  f.material->set_shader_parameter("salt", 0.0);
  f.frame(true);
  const int first = f.bakes();
  for (int i = 1; i <= 10; ++i) {
    f.camera->set_position(Vector2(float(i * 7), float(-i * 3)));
    f.frame(true);
  }
  EXPECT_EQ(f.bakes(), first) << "panning inside the margin reads the same bake";
  f.material->set_shader_parameter("salt", 0.0);  // the value it has: no change
  f.frame(true);
  EXPECT_EQ(f.bakes(), first);
  f.material->set_shader_parameter("salt", 5.0);
  const Image changed = f.frame(true);
  EXPECT_EQ(f.bakes(), first + 1);
  EXPECT_EQ(diff_images(changed, f.frame(false), 1).differing, 0);
  f.camera->set_position(Vector2(3.0f * BakeCache::MARGIN, 0));
  f.frame(true);
  EXPECT_EQ(f.bakes(), first + 2);
  // A rectangle the view does not reach is not baked at all.
  f.paper->rect = Rect2(5000, 5000, 10, 10);
  f.paper->queue_redraw();
  f.frame(true);
  EXPECT_EQ(f.bakes(), first + 2);
}

}  // namespace

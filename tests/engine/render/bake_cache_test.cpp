// Bakeable materials: a filled rectangle under a world-position shader is
// painted once into a texture and drawn from there. The frame must match
// the shader drawn directly wherever the view stands, and a
// pan inside the baked margin must not bake again. Bakeable draw lists the
// same, and a list that changes every frame is never baked.
#include "engine/render/bake_cache.h"

#include <gtest/gtest.h>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "gl_test_support.h"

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

// Where the camera stands for the frames compared with direct drawing.
struct View {
  const char* name;
  Vector2 position;
  Vector2 zoom;
};
const View VIEWS[] = {
    {"at rest", Vector2(0, 0), Vector2(1, 1)},
    {"panned by whole pixels", Vector2(37, -21), Vector2(1, 1)},
    {"panned past the margin", Vector2(300, 190), Vector2(1, 1)},
    {"zoomed", Vector2(12, 5), Vector2(1.75, 1.75)},
    {"zoomed out", Vector2(-50, 10), Vector2(0.4, 0.4)},
};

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
  for (const View& v : VIEWS) {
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

// A view that walks past the margin again and again, by whole pixels and by
// parts of one: each bake after the first paints only what the view newly
// reaches, copying the rest, and every frame matches one baked afresh where
// the view stands (by whole pixels: exactly; by parts: each pixel one texel
// of the lattice the walk began on, as a pan inside the margin shows it).
TEST(BakeCache, AWalkPastTheMarginPaintsOnlyWhatItNewlyReaches) {
  VELLICOR_REQUIRE_GL();
  PaperFrame f;
  f.paper->rect = Rect2(-2000, -2000, 4000, 4000);  // wider than the walk
  const int64_t start =
      Renderer::get() ? Renderer::get()->bake_cache().get_painted_texel_count() : 0;
  f.frame(true);
  const int64_t first = Renderer::get()->bake_cache().get_painted_texel_count() - start;
  const int bakes = f.bakes();
  // 200 x 120 pixels and the margin: 520 x 440 texels.
  EXPECT_EQ(first, int64_t(200 + 2 * BakeCache::MARGIN) * (120 + 2 * BakeCache::MARGIN));
  const struct {
    Vector2 position;
    int64_t most_painted;  // the strips the step uncovers, a texel of seam each
  } steps[] = {
      {Vector2(170, 0), 170 * 440 + 2 * 440},
      {Vector2(340, 0), 170 * 440 + 2 * 440},
      {Vector2(340, 180), 180 * 520 + 2 * 520},
      {Vector2(170, 360), 180 * 520 + 170 * 440 + 4 * 520},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.position.x);
    const int64_t before = Renderer::get()->bake_cache().get_painted_texel_count();
    f.camera->set_position(step.position);
    const Image walked = f.frame(true);
    EXPECT_GT(f.bakes(), bakes) << "past the margin";
    const int64_t painted = Renderer::get()->bake_cache().get_painted_texel_count() - before;
    EXPECT_GT(painted, 0);
    EXPECT_LE(painted, step.most_painted);
    EXPECT_EQ(diff_images(walked, f.frame(false), 1).differing, 0);
  }
  // A pan by part of a pixel past the margin: still the walk's lattice.
  f.camera->set_position(Vector2(-200.4f, 360));
  const Image part = f.frame(true);
  Renderer::get()->bake_cache().clear();
  f.camera->set_position(Vector2(-200, 360));
  EXPECT_EQ(diff_images(part, f.frame(true), 1).differing, 0)
      << "the pixels of the whole-pixel pan, as nearest texels";
}

// Bakeable draw lists: many small shapes, some translucent and one from a
// texture, painted once and drawn as one picture while only the camera
// pans by whole pixels.

class Tiles : public Node2D {
 public:
  Tiles() : Node2D("Tiles") {
    Image checker = Image::create(4, 4, Color(0.9f, 0.8f, 0.2f));
    for (int i = 0; i < 4; ++i) checker.set_pixel(i, i, Color(0.1f, 0.3f, 0.8f));
    texture = ImageTexture::create_from_image(checker);
  }
  std::shared_ptr<ImageTexture> texture;
  float hue = 0.3f;
  void _draw() override {
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) {
        const Rect2 cell(x * 23.0f - 150, y * 19.0f - 90, 21, 17);
        draw_rect(cell, Color(hue, 0.1f + 0.05f * x, 0.1f + 0.06f * y));
        if ((x + y) % 3 == 0) draw_circle(cell.get_center(), 6.5, Color(1, 1, 1, 0.45f));
        if ((x * y) % 5 == 1) draw_line(cell.position, cell.end(), Color(0, 0, 0, 0.6f), 1.5);
      }
    }
    draw_texture_rect(texture, Rect2(-60, -40, 48, 32));
  }
};

struct TilesFrame {
  SceneTree tree;
  CanvasRenderer renderer;
  Tiles* tiles = nullptr;
  Camera2D* camera = nullptr;

  TilesFrame() {
    tree.get_root()->set_size(Vector2i(200, 120));
    renderer.attach(tree);
    tiles = tree.get_root()->create_child<Tiles>();
    camera = tree.get_root()->create_child<Camera2D>();
  }
  ~TilesFrame() { renderer.detach(tree); }
  Image frame() {
    tree.step(1.0 / 60);
    return tree.get_root()->get_image();
  }
  int bakes() { return Renderer::get()->bake_cache().get_bake_count(); }
  int vertices() { return renderer.last_stats().vertices; }
};

TEST(BakeCache, BakedListsMatchTheListDrawnDirectly) {
  VELLICOR_REQUIRE_GL();
  TilesFrame f;
  for (const View& v : VIEWS) {
    SCOPED_TRACE(v.name);
    f.camera->set_position(v.position);
    f.camera->set_zoom(v.zoom);
    f.tiles->set_bakeable(false);
    const Image direct = f.frame();
    f.tiles->set_bakeable(true);
    f.frame();
    f.frame();
    const Image baked = f.frame();
    EXPECT_EQ(diff_images(direct, baked, 1).differing, 0);
    EXPECT_LE(f.vertices(), 8) << "one quad for the whole list";
  }
  // Panned by whole pixels from where it was baked, the bake stands in.
  f.camera->set_zoom(Vector2(1, 1));
  f.camera->set_position(Vector2(0, 0));
  f.frame();
  f.frame();
  const int bakes = f.bakes();
  f.camera->set_position(Vector2(-31, 17));
  const Image moved = f.frame();
  EXPECT_EQ(f.bakes(), bakes);
  EXPECT_LE(f.vertices(), 8) << "one quad for the whole list";
  f.tiles->set_bakeable(false);
  EXPECT_EQ(diff_images(moved, f.frame(), 1).differing, 0);
}

TEST(BakeCache, AListBakesAgainOnlyOnceItHoldsStillAfterAChange) {
  VELLICOR_REQUIRE_GL();
  TilesFrame f;
  f.tiles->set_bakeable(true);
  f.frame();
  f.frame();
  const int first = f.bakes();
  EXPECT_GE(first, 1);
  for (int i = 1; i <= 10; ++i) {
    f.camera->set_position(Vector2(float(i * 9), float(-i * 4)));
    f.frame();
  }
  EXPECT_EQ(f.bakes(), first) << "panning inside the margin reads the same bake";

  // Redrawn, zoomed or recoloured every frame: drawn as it is, never baked.
  for (int i = 0; i < 5; ++i) {
    f.tiles->queue_redraw();
    f.frame();
    f.camera->set_zoom(Vector2(1.1f + 0.1f * float(i), 1.1f + 0.1f * float(i)));
    f.frame();
    f.tiles->set_modulate(Color(1, 1, 1, 0.5f + 0.1f * float(i)));
    f.frame();
  }
  EXPECT_EQ(f.bakes(), first);
  // Held still, it bakes once more and keeps that.
  f.frame();
  f.frame();
  EXPECT_EQ(f.bakes(), first + 1);
  // A redraw that records new commands bakes again a frame later.
  // The frame that finds the change draws the list with the shapes off the
  // target left out.
  f.tiles->hue = 0.7f;
  f.tiles->queue_redraw();
  const Image changing = f.frame();
  const Image recoloured = f.frame();
  EXPECT_EQ(f.bakes(), first + 2);
  f.tiles->set_bakeable(false);
  const Image direct = f.frame();
  EXPECT_EQ(diff_images(changing, direct, 1).differing, 0);
  EXPECT_EQ(diff_images(recoloured, direct, 1).differing, 0);

  // Larger than the target: a pan past the margin bakes where the view now is.
  f.tiles->set_bakeable(true);
  f.tiles->set_modulate(Color(1, 1, 1, 1));
  f.camera->set_zoom(Vector2(4, 4));
  f.camera->set_position(Vector2(0, 0));
  f.frame();
  f.frame();
  const int zoomed = f.bakes();
  const int whole_list = f.vertices();
  EXPECT_EQ(zoomed, first + 3);
  f.camera->set_position(Vector2(float(BakeCache::LIST_MARGIN) / 4 + 10, 0));
  const Image panned = f.frame();
  EXPECT_EQ(f.bakes(), zoomed + 1);
  EXPECT_LT(f.vertices(), whole_list) << "baked again from the shapes near the target only";
  f.tiles->set_bakeable(false);
  EXPECT_EQ(diff_images(panned, f.frame(), 1).differing, 0);
  // Wholly off the target it is neither baked nor sent.
  f.tiles->set_bakeable(true);
  f.camera->set_position(Vector2(5000, 0));
  f.frame();
  f.frame();
  EXPECT_EQ(f.bakes(), zoomed + 1);
  EXPECT_EQ(f.vertices(), 0);
}

TEST(BakeCache, ADrawListsRevisionChangesWithItsCommandsAndIsItsOwn) {
  DrawList a, b;
  const uint64_t empty = a.get_revision();
  EXPECT_EQ(a.get_revision(), empty);
  a.add_rect(Rect2(0, 0, 1, 1), Color(1, 0, 0));
  const uint64_t one = a.get_revision();
  EXPECT_NE(one, empty);
  EXPECT_NE(b.get_revision(), one);
  EXPECT_NE(b.get_revision(), empty);
  a.clear();
  EXPECT_NE(a.get_revision(), one);
  a.set_bakeable(true);
  a.clear();
  EXPECT_TRUE(a.is_bakeable()) << "a redraw keeps the owner's word";
}

}  // namespace

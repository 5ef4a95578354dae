// The screen effects overlay and the parchment surface: settings reported
// with or without their rectangle, the shader parameters, and the plain
// fill that follows the window without a shader.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/texture_rect.h"
#include "parchment_widgets/game_screen_effects.h"
#include "parchment_widgets/window_parchment_surface.h"

namespace vellicor {
namespace {

using engine::Color;
using engine::Vector2;

// Builds a shader from source in memory; the path is only the name that shader_path reports. The
// source declares no uniforms, so parameters read back in these tests are what the material
// stores.
std::shared_ptr<engine::Shader> test_shader(const std::string& path) {
  return engine::Shader::from_code("void fragment() { COLOR = vec4(1.0); }", path);
}

TEST(GameScreenEffects, WithoutEffectRectNothingIsConfiguredButSettingsAreReported) {
  engine::SceneTree tree;
  // The tree takes ownership and hands back a base pointer; the cast down holds because the scene
  // was made as this type on the next line.
  auto* fx = static_cast<GameScreenEffects*>(
      tree.set_current_scene(std::make_unique<GameScreenEffects>()));
  EXPECT_EQ(fx->get_effect_material(), nullptr);
  engine::Dictionary p = fx->get_effect_parameters();
  EXPECT_EQ(p.get_string("shader_path"), "");
  // These compare doubles exactly, so a setting that passed through a 32-bit float on its way into
  // the dictionary would fail here.
  EXPECT_EQ(p.get_float("vignette_strength"), 0.16);
  EXPECT_EQ(p.get_float("vignette_inner"), 0.46);
  EXPECT_EQ(p.get_float("vignette_outer"), 1.18);
  EXPECT_EQ(p.get_float("grain_strength"), 0.026);
  EXPECT_EQ(p.get_float("grain_speed"), 18.0);
  EXPECT_EQ(p.get_float("grain_scale"), 1.35);
  EXPECT_EQ(p.get_float("seed"), 20260620.0);
  // The colour goes to the shader but is left out of the report. The size check pins the report to
  // the eight keys read above, so a new key has to be added here too.
  EXPECT_FALSE(p.has("vignette_color"));
  EXPECT_EQ(p.size(), 8);
}

TEST(GameScreenEffects, TheRectangleCoversTheWindowAndCarriesTheShader) {
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(800, 600));
  auto fx = std::make_unique<GameScreenEffects>();
  fx->effects_shader = test_shader("shaders/test_effects");
  // Set before the scene enters the tree, because the settings are copied into the material during
  // set up.
  fx->grain_strength = 0.1;
  // Blue to begin with, so the white found below shows that set up repaints the rectangle.
  auto* rect = fx->create_child<engine::ColorRect>(EFFECT_RECT_NAME, Color(0, 0, 1, 1));
  auto* placed = static_cast<GameScreenEffects*>(tree.set_current_scene(std::move(fx)));
  // No step has run yet: the size, filter, colour and material are all in place once
  // set_current_scene returns.
  EXPECT_EQ(rect->get_size(), Vector2(800, 600));
  EXPECT_EQ(rect->get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
  EXPECT_EQ(rect->get_color(), Color(1, 1, 1, 1));
  ASSERT_TRUE(rect->get_material());
  EXPECT_EQ(rect->get_material(), placed->get_effect_material());
  EXPECT_EQ(rect->get_material()->get_shader_parameter("grain_strength").as_float(), 0.1);
  EXPECT_EQ(rect->get_material()->get_shader_parameter("seed").as_float(), 20260620.0);
  EXPECT_TRUE(rect->get_material()->get_shader_parameter("vignette_color").as_color() ==
              Color(0.05, 0.035, 0.022, 1.0));
  EXPECT_EQ(placed->get_effect_parameters().get_string("shader_path"), "shaders/test_effects");
  // Settings changed later do not reach the shader.
  placed->grain_strength = 0.2;
  EXPECT_EQ(rect->get_material()->get_shader_parameter("grain_strength").as_float(), 0.1);
  // The rectangle follows a resize at once, again without a step.
  tree.get_root()->set_size(engine::Vector2i(300, 900));
  EXPECT_EQ(rect->get_size(), Vector2(300, 900));
}

// The grain's hash offset is figured once on the CPU: it must be what the
// shader's own uint(mod(seed, 65521.0)) gives, or the grain would change.
TEST(GameScreenEffects, TheGrainOffsetIsWhatTheShaderFiguredAtEachPixel) {
  std::string error;
  if (!engine::GlContext::ensure(&error) || !engine::Renderer::get())
    GTEST_SKIP() << "no offscreen GL: " << error;
  // The result is below 65521 and so fits in 16 bits, but a colour channel carries only 8. Red
  // takes the low byte and green the high one: 65520 gives red 240 and green 255, as 255 * 256 +
  // 240 = 65520.
  auto shader = engine::Shader::from_code(
      "uniform float seed = 0.0;\n"
      "void fragment() {\n"
      "  uint v = uint(mod(seed, 65521.0));\n"
      "  COLOR = vec4(float(v & 255u) / 255.0, float(v >> 8u) / 255.0, 0.0, 1.0);\n"
      "}\n",
      "shaders/test_seed_offset");
  // 65520 is the largest remainder and 65521 wraps to 0. Above 2^24 a 32-bit float no longer holds
  // every whole number: 123456789 becomes 123456792 in the uniform, so a CPU result worked out
  // purely in doubles could differ from the shader's.
  for (double seed : {0.0, 7.0, 65520.0, 65521.0, 20260620.0, 16777215.0, 123456789.0}) {
    engine::ShaderMaterial material(shader);
    material.set_shader_parameter("seed", seed);
    engine::DrawList list;
    list.add_rect(engine::Rect2(0, 0, 2, 2), Color(1, 1, 1, 1));
    std::vector<engine::CanvasItemDraw> items(1);
    // The item holds plain pointers, so the list and the material have to outlive draw_items.
    items[0].list = &list;
    items[0].material = &material;
    engine::Renderer* r = engine::Renderer::get();
    auto target = engine::RenderTarget::create({2, 2});
    r->begin(target.get(), {2, 2}, Color(0, 0, 0, 0));
    r->draw_items(items);
    // Read before end(), while the pass on this target is still open.
    const engine::Image image = r->read_pixels();
    r->end();
    const engine::Color c = image.get_pixel(1, 1);
    // Channels come back as fractions of 255; rounding restores the whole bytes before they are
    // joined.
    const double on_gpu = std::round(c.r * 255) + 256 * std::round(c.g * 255);
    EXPECT_EQ(grain_seed_offset(seed), on_gpu) << "seed " << seed;
  }
}

TEST(GameScreenEffects, WithoutAShaderTheWhiteRectangleStaysOutOfSight) {
  engine::SceneTree tree;
  auto fx = std::make_unique<GameScreenEffects>();
  auto* rect = fx->create_child<engine::ColorRect>(EFFECT_RECT_NAME, Color(1, 1, 1, 1));
  tree.set_current_scene(std::move(fx));
  EXPECT_EQ(rect->get_material(), nullptr);
  // Hiding matters because a rectangle with no material would be drawn as plain white.
  EXPECT_FALSE(rect->is_visible());
}

// A damaged shader file: the renderer would draw the white rectangle plain
// over the whole screen, so the overlay keeps out of sight as without one.
TEST(GameScreenEffects, AShaderThatDoesNotCompileLeavesTheScreenUncovered) {
  std::string error;
  // Whether a shader compiles can only be found out with a GL context, so this has to come before
  // the scene is set up.
  if (!engine::GlContext::ensure(&error) || !engine::Renderer::get())
    GTEST_SKIP() << "no offscreen GL: " << error;
  engine::SceneTree tree;
  auto fx = std::make_unique<GameScreenEffects>();
  // The name oops is declared nowhere, which makes compilation fail although a shader object has
  // been assigned.
  fx->effects_shader =
      engine::Shader::from_code("void fragment() { COLOR = vec4(oops); }", "shaders/damaged");
  auto* rect = fx->create_child<engine::ColorRect>(EFFECT_RECT_NAME, Color(1, 1, 1, 1));
  auto* placed = static_cast<GameScreenEffects*>(tree.set_current_scene(std::move(fx)));
  EXPECT_FALSE(rect->is_visible());
  EXPECT_EQ(rect->get_material(), nullptr);
  EXPECT_EQ(placed->get_effect_material(), nullptr);
}

TEST(WindowParchmentSurface, WithoutAShaderItIsAPlainFillThatFollowsTheWindow) {
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(640, 480));
  auto* surface = static_cast<WindowParchmentSurface*>(
      tree.set_current_scene(std::make_unique<WindowParchmentSurface>()));
  tree.step(0.0);
  EXPECT_EQ(surface->get_material(), nullptr);
  // Reads the draw list afresh on each call. ASSERT cannot be used in a lambda that returns a
  // value, so an empty list yields a default command and the test fails without indexing past the
  // end.
  auto fill = [&] {
    const auto& commands = surface->get_draw_list().commands();
    EXPECT_EQ(commands.size(), 1u);
    return commands.empty() ? engine::DrawCommand{} : commands[0];
  };
  EXPECT_EQ(fill().rect, engine::Rect2(0, 0, 640, 480));
  EXPECT_EQ(fill().color, Color(0.84, 0.76, 0.61, 1.0));
  tree.get_root()->set_size(engine::Vector2i(1000, 2000));
  // A step of zero seconds gives the surface a frame to redraw in without any time passing.
  tree.step(0.0);
  EXPECT_EQ(fill().rect, engine::Rect2(0, 0, 1000, 2000));
}

TEST(WindowParchmentSurface, AShaderGetsTheParchmentParametersWithTerrainOff) {
  engine::SceneTree tree;
  auto s = std::make_unique<WindowParchmentSurface>();
  s->parchment_shader = test_shader("shaders/test_parchment");
  auto* surface = static_cast<WindowParchmentSurface*>(tree.set_current_scene(std::move(s)));
  tree.step(0.0);
  // Holding this shared pointer keeps the first material alive, so a later one cannot reuse its
  // address and the comparison below stays meaningful.
  std::shared_ptr<engine::ShaderMaterial> m = surface->get_material();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->get_shader_parameter("seed").as_float(), 20260620.0);
  EXPECT_EQ(m->get_shader_parameter("terrain_enabled").as_bool(), false);
  EXPECT_EQ(m->get_shader_parameter("terrain_strength").as_float(), 0.0);
  EXPECT_EQ(m->get_shader_parameter("fiber_color").as_color(), Color(0.58, 0.43, 0.25, 1.0));
  // A new shader gets a new material; taking it away leaves the plain fill.
  surface->parchment_shader = test_shader("shaders/other");
  // The shader is a plain field, and the material is brought into line with it when the surface
  // redraws.
  surface->redraw_now();
  EXPECT_NE(surface->get_material(), m);
  surface->parchment_shader = nullptr;
  surface->redraw_now();
  EXPECT_EQ(surface->get_material(), nullptr);
}

}  // namespace
}  // namespace vellicor

// Our shaders drawn on the offscreen context: what each must do with its
// parameters (the paper mark keeps the drawn alpha shape, the health bar
// fills to its ratio, effects vanish when idle, the vignette darkens corners).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/render/draw_list.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"

namespace vellicor::engine {
namespace {

// Draws through the shaders in the source tree and compares pixels read back from an offscreen
// target. our_shader loads a shader by name, a test sets parameters on its material, and draw
// paints a list through it over a plain backdrop. The limits are loose bounds on colour and alpha
// rather than exact values. Parameters stay on a material from one draw to the next, so tests that
// draw several times depend on the order in which they set them. Without a GL context the fixture
// skips the tests.
std::shared_ptr<Shader> our_shader(const std::string& name) {
  std::ifstream in(std::string(VELLICOR_SOURCE_DIR) + "/shaders/" + name + ".glsl");
  std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Shader::from_code(code, "shaders/" + name);
}

// Draws `list` with `material` over a backdrop rect of `backdrop` colour.
Image draw(const DrawList& list, ShaderMaterial* material, Vector2i size,
           Color backdrop = Color(1, 1, 1, 1), Color clear = Color(0, 0, 0, 0)) {
  Renderer* r = Renderer::get();
  auto target = RenderTarget::create(size);
  r->begin(target.get(), size, clear);
  DrawList back;
  back.add_rect(Rect2(0, 0, size.x, size.y), backdrop);
  std::vector<CanvasItemDraw> items(2);
  // Items point at the lists, so back has to live until draw_items returns. It comes first and has
  // no material, which puts it plain underneath the list under test.
  items[0].list = &back;
  items[1].list = &list;
  items[1].material = material;
  r->draw_items(items);
  // Read back before end, while the target is still the one being drawn to.
  Image img = r->read_pixels();
  r->end();
  // With the variable set, the picture is also saved for viewing under the shader's name;
  // substr(8) cuts off the leading shaders/. A later draw with the same shader overwrites it, and
  // a failed save is ignored.
  if (const char* dir = std::getenv("VELLICOR_SHADER_LOOK_DIR")) {
    (void)img.save_png(std::string(dir) + "/" +
                       (material ? material->get_shader()->get_path().substr(8) : "plain") +
                       ".png");
  }
  return img;
}

class ShaderLook : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The renderer is asked for after the context has been made. Skipping here keeps the test body
    // from running, which lets draw use the renderer without a null check.
    if (!GlContext::ensure(&error) || !Renderer::get())
      GTEST_SKIP() << "no offscreen GL: " << error;
  }
};

TEST_F(ShaderLook, PaperMarkKeepsTheDrawnAlphaShapeAndMutesColour) {
  ShaderMaterial mat(our_shader("parchment_ui_mark"));
  DrawList list;
  list.add_circle(Vector2(64, 64), 40, Color(0.2, 0.9, 0.3));
  // A clear backdrop over a clear target leaves the shader's own alpha in the result.
  Image img = draw(list, &mat, {128, 128}, Color(0, 0, 0, 0));
  EXPECT_LT(img.get_pixel(4, 4).a, 0.01f) << "outside the shape stays clear";
  Color mid = img.get_pixel(64, 64);
  EXPECT_GT(mid.a, 0.95f);
  double top = std::max({mid.r, mid.g, mid.b});
  EXPECT_LE(top, 0.86 + 0.06) << "brightness limit";
  // The drawn colour has 0.9 - 0.2 = 0.7 between green and red; a smaller gap means the shader
  // muted it.
  EXPECT_LT(mid.g - mid.r, 0.9 - 0.2) << "saturation muted";
}

TEST_F(ShaderLook, HealthBarFillsToItsRatioWithTheLowColourAtAThird) {
  for (double ratio : {0.5, 0.25}) {
    ShaderMaterial mat(our_shader("combat_parchment_health_bar"));
    mat.set_shader_parameter("hp_ratio", ratio);
    mat.set_shader_parameter("bar_size", Vector2(200, 20));
    DrawList list;
    list.add_rect(Rect2(0, 0, 200, 20), Color(1, 1, 1));
    Image img = draw(list, &mat, {200, 20});
    // Samples the middle of the filled part and of the empty part: ratio 0.25 gives x 25 and x 125
    // of 200.
    Color fill = img.get_pixel(int(200 * ratio * 0.5), 10);
    Color back = img.get_pixel(int(200 * (ratio + 1) * 0.5), 10);
    EXPECT_GT(fill.r + fill.g + fill.b, back.r + back.g + back.b + 0.3) << ratio;
    if (ratio <= 0.33) {
      EXPECT_GT(fill.r, fill.g) << "low health is red";
    } else {
      EXPECT_GT(fill.g, fill.r) << "health is green";
    }
  }
}

TEST_F(ShaderLook, IdleEffectsShowNothingAndActiveOnesDo) {
  DrawList full;
  full.add_rect(Rect2(0, 0, 160, 90), Color(1, 1, 1));
  const Color backdrop(0.3, 0.5, 0.7);
  ShaderMaterial impact(our_shader("combat_impact_frame"));
  Image idle = draw(full, &impact, {160, 90}, backdrop, Color(0, 0, 0, 1));
  EXPECT_NEAR(idle.get_pixel(80, 45).b, backdrop.b, 0.02)
      << "no impact, no flash: the screen shows through";
  impact.set_shader_parameter("flash_alpha", 1.0);
  impact.set_shader_parameter("flash_color", Color(1, 0.92, 0.7));
  Image flash = draw(full, &impact, {160, 90}, backdrop, Color(0, 0, 0, 1));
  EXPECT_NEAR(flash.get_pixel(10, 10).r, 1.0, 0.05);
  // Turned off again because the material keeps it; otherwise the change below could come from the
  // flash.
  impact.set_shader_parameter("flash_alpha", 0.0);
  impact.set_shader_parameter("impact", 1.0);
  Image hit = draw(full, &impact, {160, 90}, backdrop, Color(0, 0, 0, 1));
  Color h = hit.get_pixel(20, 20);
  EXPECT_GT(std::fabs(h.r - backdrop.r) + std::fabs(h.g - backdrop.g) + std::fabs(h.b - backdrop.b),
            0.3)
      << "the impact frame inks the screen";

  ShaderMaterial lava(our_shader("molten_flow_visual"));
  DrawList strip;
  strip.add_rect(Rect2(0, 0, 160, 90), Color(1, 1, 1));
  Image off = draw(strip, &lava, {160, 90}, Color(0, 0, 0, 1), Color(0, 0, 0, 1));
  EXPECT_LT(off.get_pixel(80, 45).r, 0.05) << "inactive lava draws nothing";
  lava.set_shader_parameter("active", 1.0);
  lava.set_shader_parameter("flow_strength", 0.8);
  lava.set_shader_parameter("mask_width_scale", 1.6);
  Image on = draw(strip, &lava, {160, 90}, Color(0, 0, 0, 1), Color(0, 0, 0, 1));
  EXPECT_GT(on.get_pixel(80, 45).r, 0.5) << "active lava glows along the strip's middle";

  ShaderMaterial effects(our_shader("game_screen_effects"));
  effects.set_shader_parameter("vignette_strength", 0.6);
  Image vignette = draw(full, &effects, {160, 90}, Color(0.9, 0.8, 0.6), Color(0, 0, 0, 1));
  EXPECT_LT(vignette.get_pixel(1, 1).r, vignette.get_pixel(80, 45).r - 0.1)
      << "corners darker than the centre";
}

TEST_F(ShaderLook, SwordGlowIsBrightestAtItsCentreAndGoneAtItsEdges) {
  ShaderMaterial mat(our_shader("hero_sword_glow"));
  DrawList list;
  list.add_rect(Rect2(0, 0, 128, 256), Color(1, 1, 1));
  Image img = draw(list, &mat, {128, 256}, Color(0, 0, 0, 0));
  EXPECT_GT(img.get_pixel(64, 128).a, 0.3f);
  EXPECT_LT(img.get_pixel(1, 1).a, 0.05f);
  EXPECT_LT(img.get_pixel(126, 254).a, 0.05f);
  EXPECT_GT(img.get_pixel(64, 128).r, img.get_pixel(64, 128).b) << "warm";
}

TEST_F(ShaderLook, ParchmentPaintsPaperAndTerrainFromItsMask) {
  ShaderMaterial mat(our_shader("procedural_parchment"));
  DrawList list;
  list.add_rect(Rect2(0, 0, 256, 128), Color(0.886, 0.839, 0.757));
  Image paper = draw(list, &mat, {256, 128});
  Color p = paper.get_pixel(128, 64);
  EXPECT_NEAR(p.r, 0.886, 0.12);
  EXPECT_GT(p.r, p.b) << "warm paper";
  // A mask of full ink over the terrain rect turns that part to ink colour.
  auto mask = ImageTexture::create_from_image(Image::create(4, 4, Color(1, 0, 0, 0)));
  mask->set_data_texture(true);  // water 0 in alpha; the ink must survive the upload
  mat.set_shader_parameter("terrain_enabled", true);
  mat.set_shader_parameter("terrain_strength", 1.0);
  mat.set_shader_parameter("terrain_use_mask_texture", true);
  mat.set_shader_parameter("terrain_mask_texture", mask);
  mat.set_shader_parameter("terrain_origin", Vector2(0, 0));
  // The terrain covers the left 128 of 256 pixels, so x 64 samples inside it and x 200 outside.
  mat.set_shader_parameter("terrain_scale", Vector2(128, 128));
  Image inked = draw(list, &mat, {256, 128});
  EXPECT_LT(inked.get_pixel(64, 64).r, 0.3) << "inside the terrain rect";
  EXPECT_GT(inked.get_pixel(200, 64).r, 0.7) << "outside it, paper";
}

// A mask line stamped on whole pixels, stepping one pixel sideways, drawn
// at 16 screen pixels a mask pixel: the step is smoothed over more than a
// mask pixel (a linear lookup turns it in exactly one, which a zoomed-in
// map shows as a stair), and the line stays inked all along, across the
// step too.
TEST_F(ShaderLook, ParchmentSmoothsAStampedStepOfItsMask) {
  constexpr int W = 8, H = 16, MAG = 16;
  Image mask_image = Image::create(W, H, Color(0, 0, 0, 0));
  // The line stands in column 2 for rows 0 to 7 and in column 3 for rows 8 to 15.
  for (int y = 0; y < H; ++y) mask_image.set_pixel(y < H / 2 ? 2 : 3, y, Color(1, 0, 0, 0));
  auto mask = ImageTexture::create_from_image(mask_image);
  mask->set_data_texture(true);
  ShaderMaterial mat(our_shader("procedural_parchment"));
  mat.set_shader_parameter("terrain_enabled", true);
  mat.set_shader_parameter("terrain_use_mask_texture", true);
  mat.set_shader_parameter("terrain_mask_texture", mask);
  // Counts the gaps between mask pixels, one fewer than the pixels: 7 * 16 = 112 wide and 15 * 16
  // = 240 high.
  mat.set_shader_parameter("terrain_scale", Vector2((W - 1) * MAG, (H - 1) * MAG));
  mat.set_shader_parameter("terrain_ink_color", Color(0, 0, 0, 1));
  const Vector2i size((W - 1) * MAG, (H - 1) * MAG);
  DrawList list;
  list.add_rect(Rect2(Vector2(), size.to_vector2()), Color(0.886, 0.839, 0.757));
  // Two draws that differ in strength alone: the bare paper is the reference the ink is measured
  // against, which cancels the paper's own shade.
  mat.set_shader_parameter("terrain_strength", 0.0);
  const Image paper = draw(list, &mat, size);
  mat.set_shader_parameter("terrain_strength", 1.0);
  const Image inked = draw(list, &mat, size);
  // Per row: the ink's centre across x and its darkest point.
  double last_centre = 0, steepest = 0, faintest_peak = 1;
  // Rows 48 to 192 take in the step, near row 120, and leave out the picture's top and bottom.
  for (int y = 3 * MAG; y <= 12 * MAG; ++y) {
    double sum = 0, moment = 0, peak = 0;
    for (int x = 0; x < size.x; ++x) {
      // The share of the paper's red that is lost: 0.8 on paper and 0.4 inked give 0.5. Pixels
      // lighter than the paper count as 0, so they cannot pull the centre with a negative weight.
      const double ink = std::max(0.0, 1.0 - inked.get_pixel(x, y).r / paper.get_pixel(x, y).r);
      sum += ink;
      moment += ink * x;
      peak = std::max(peak, ink);
    }
    ASSERT_GT(sum, 0) << "row " << y;
    const double centre = moment / sum;
    if (y > 3 * MAG) steepest = std::max(steepest, std::abs(centre - last_centre));
    last_centre = centre;
    faintest_peak = std::min(faintest_peak, peak);
  }
  // The line moves 16 screen pixels in all. A linear turn takes 16 rows at 1 pixel a row; staying
  // below 0.8 spreads it over more than 20.
  EXPECT_LT(steepest, 0.8) << "screen pixels sideways per row at the step";
  EXPECT_GT(faintest_peak, 0.4);
}

}  // namespace
}  // namespace vellicor::engine

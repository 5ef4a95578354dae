// Offscreen GL: golden pictures and pixel probes of the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_material.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "gl_test_support.h"

using namespace vellicor;
using namespace vellicor::engine;
using vellicor::engine::testing::expect_matches_golden;

namespace {

// One canvas item in short form. The constructor is not explicit, so a test can write {&list} or
// {&list, colour, z, &mat} inside a braced vector. Both pointers are borrowed: the draw list and
// the material must outlive the render_layers call that uses them.
struct Layer {
  Layer(const DrawList* l, Color m = Color(1, 1, 1, 1), int zi = 0, ShaderMaterial* mat = nullptr)
      : list(l), modulate(m), z(zi), material(mat) {}
  const DrawList* list;
  Color modulate;
  int z;
  ShaderMaterial* material;
  // No constructor argument sets this, so a layer built from braces keeps the default transform.
  Transform2D transform;
};

// Draws the layers into a new target of the given size and returns its pixels. Items are pushed in
// the order of the vector, and that order decides which of two layers with equal z ends on top.
// The clear is opaque white unless a test passes another, and many expected colours below are
// worked out over that white.
Image render_layers(const std::vector<Layer>& layers, Vector2i size,
                    Color clear = Color(1, 1, 1, 1)) {
  Renderer* r = Renderer::get();
  auto target = RenderTarget::create(size);
  r->begin(target.get(), size, clear);
  std::vector<CanvasItemDraw> items;
  for (const Layer& l : layers) {
    CanvasItemDraw d;
    d.list = l.list;
    d.modulate = l.modulate;
    d.z = l.z;
    d.material = l.material;
    d.transform = l.transform;
    items.push_back(d);
  }
  r->draw_items(items);
  // The pixels are read between begin and end, while this target is still the one being drawn.
  // Tests that read after end go through the target's own read_image instead.
  Image img = r->read_pixels();
  r->end();
  return img;
}

// Draws a single list with white modulate, z 0 and no material, so the picture shows the list's
// own colours.
Image render(const DrawList& list, Vector2i size, Color clear = Color(1, 1, 1, 1)) {
  return render_layers({Layer{&list}}, size, clear);
}

bool near(Color a, Color b, double tol = 0.02) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
         std::fabs(a.b - b.b) <= tol && std::fabs(a.a - b.a) <= tol;
}

}  // namespace

// Draws smooth and hard-edged polylines and measures the thickness of the hard one directly, so a
// wrong width fails with a number and not just as a golden mismatch.
TEST(RenderGolden, PolylineThreePixels) {
  VELLICOR_REQUIRE_GL();
  DrawList list;
  std::vector<Vector2> zig = {{10, 50}, {40, 10}, {70, 50}, {100, 10}, {118, 40}};
  list.add_polyline(zig, Color(0.1, 0.1, 0.4), 3.0, true);
  std::vector<Vector2> hard = {{10, 70}, {60, 90}, {118, 70}};
  list.add_polyline(hard, Color(0.7, 0.1, 0.1), 3.0, false);
  list.add_polyline({{20, 110}, {60, 100}, {100, 120}, {20, 110}}, Color(0, 0.5, 0), 3.0, true,
                    true);
  Image img = render(list, {128, 128});
  // The line is solid through its middle and thin: 3 px across, not 1, not 6.
  Color mid = img.get_pixel(35, 80);
  // Column 35 is halfway between x = 10 and x = 60, where the hard line is at y = 70 + 25 * 20 /
  // 50 = 80, so the probe sits on its centre.
  EXPECT_TRUE(near(mid, Color(0.7, 0.1, 0.1))) << mid.to_hex();
  int dark = 0;
  // Counts the line's pixels down one column; its green is 0.1 against the white's 1. The segment
  // slopes 20 down in 50 across, so a 3 px line covers 3 * 53.85 / 50 = 3.23 px vertically, which
  // is why 3 or 4 rows are accepted. The other two polylines stay outside rows 70 to 94 in this
  // column.
  for (int y = 70; y < 95; ++y) dark += img.get_pixel(35, y).g < 0.5f ? 1 : 0;
  EXPECT_GE(dark, 3);
  EXPECT_LE(dark, 4);
  expect_matches_golden(img, "polyline_3px");
}

// Fills two outlines that are not convex and probes points that lie inside their overall extent
// but outside the shape, where a careless triangulation would leave colour.
TEST(RenderGolden, ConcavePolygonWithVertexColours) {
  VELLICOR_REQUIRE_GL();
  DrawList list;
  std::vector<Vector2> star;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, as y grows downwards, and steps by 36 degrees. Even points take radius
    // 56 and odd ones 22, which gives five tips with notches between them.
    double a = -PI / 2 + i * PI / 5;
    double r = i % 2 == 0 ? 56 : 22;
    star.push_back(Vector2(64 + std::cos(a) * r, 64 + std::sin(a) * r));
  }
  std::vector<Color> cols;
  for (int i = 0; i < 10; ++i) cols.push_back(Color(i / 9.0, 0.3, 1.0 - i / 9.0));
  list.add_polygon(star, cols, {}, nullptr, true);
  // A comb: deep notches that a fan would fill wrongly.
  list.add_colored_polygon({{4, 100},
                            {40, 100},
                            {40, 124},
                            {32, 124},
                            {32, 108},
                            {24, 108},
                            {24, 124},
                            {16, 124},
                            {16, 108},
                            {8, 108},
                            {8, 124},
                            {4, 124}},
                           Color(0.2, 0.2, 0.2));
  Image img = render(list, {128, 128});
  // The pixel is compared with itself at alpha 1, so the colour channels agree by construction and
  // the check is on alpha alone: the star's centre must be opaque.
  EXPECT_TRUE(near(img.get_pixel(64, 64).with_alpha(1), img.get_pixel(64, 64)));
  // This point is about 46.6 px from the centre, within the tips' radius of 56, yet it lies
  // between the tip at (64, 8) and the one near (10.7, 46.7).
  EXPECT_TRUE(near(img.get_pixel(40, 24), Color(1, 1, 1)))
      << "between the star's points stays empty";
  // The notch spans x 24 to 32 and y 108 to 124. A star tip near (31.1, 109.3) reaches into the
  // comb, but this probe and the next are more than 56 px from the star's centre, so the star
  // cannot colour them.
  EXPECT_TRUE(near(img.get_pixel(28, 114), Color(1, 1, 1))) << "a notch of the comb stays empty";
  EXPECT_TRUE(near(img.get_pixel(20, 104), Color(0.2, 0.2, 0.2)));
  expect_matches_golden(img, "concave_polygon");
}

// Checks a full ring and a half arc, each at points on its own radius.
TEST(RenderGolden, ArcRing) {
  VELLICOR_REQUIRE_GL();
  DrawList list;
  list.add_arc({64, 64}, 40, 0, TAU, 64, Color(0.8, 0.5, 0.1), 10, true);
  list.add_arc({64, 64}, 20, -PI / 2, PI / 2, 24, Color(0.1, 0.3, 0.6), 4, true);
  Image img = render(list, {128, 128});
  // This point is on radius 40 at angle 0, where the full turn both starts and ends, so a gap at
  // the seam would show here.
  EXPECT_TRUE(near(img.get_pixel(104, 64), Color(0.8, 0.5, 0.1)));
  EXPECT_TRUE(near(img.get_pixel(64, 64), Color(1, 1, 1)));
  // Radius 20 at angle 0 is the middle of the half arc, which runs from -90 to 90 degrees. The
  // probe at x = 44 is the same radius on the opposite side, where nothing is drawn.
  EXPECT_TRUE(near(img.get_pixel(84, 64), Color(0.1, 0.3, 0.6)));
  EXPECT_TRUE(near(img.get_pixel(44, 64), Color(1, 1, 1))) << "the half arc ends";
  expect_matches_golden(img, "arc_ring");
}

TEST(RenderProbe, ModulateMultipliesAndZOrderKeepsTreeOrder) {
  VELLICOR_REQUIRE_GL();
  DrawList red, blue, green;
  red.add_rect(Rect2(0, 0, 20, 20), Color(1, 0, 0));
  blue.add_rect(Rect2(5, 5, 20, 20), Color(0, 0, 1));
  green.add_rect(Rect2(10, 10, 20, 20), Color(0, 1, 0));
  // Same z: later draws on top. Higher z draws above whatever the order.
  Image img = render_layers(
      {{&red, Color(1, 1, 1), 2}, {&blue, Color(1, 1, 1), 0}, {&green, Color(1, 1, 1), 0}},
      {32, 32});
  // All three rects cover (12, 12), and red wins by its z of 2 although it comes first. At (22,
  // 22) blue and green overlap with equal z, so the later green wins. At (7, 22) there is only
  // blue.
  EXPECT_TRUE(near(img.get_pixel(12, 12), Color(1, 0, 0)));
  EXPECT_TRUE(near(img.get_pixel(22, 22), Color(0, 1, 0)));
  EXPECT_TRUE(near(img.get_pixel(7, 22), Color(0, 0, 1)));
  Image mod = render_layers({{&red, Color(0.5, 1, 1, 0.5)}}, {32, 32});
  // 50% alpha of (0.5, 0, 0) over white.
  EXPECT_TRUE(near(mod.get_pixel(4, 4), Color(0.75, 0.5, 0.5))) << mod.get_pixel(4, 4).to_hex();
}

// A window-sized target freed is kept for the next of its size (its pixels
// not made anew); that one starts transparent all the same, not with the
// pixels the last one drew.
TEST(RenderProbe, ATargetMadeAfterOneOfItsSizeWasFreedStartsClear) {
  VELLICOR_REQUIRE_GL();
  const Vector2i size(320, 240);
  Renderer* r = Renderer::get();
  unsigned first_texture = 0;
  {
    // The inner scope frees this target before the second one is made, which is what makes its
    // texture available for reuse.
    auto first = RenderTarget::create(size);
    r->begin(first.get(), size, Color(1, 0, 0, 1));
    r->end();
    // Kept as a plain number to compare with later; the target that owned the texture is gone by
    // then.
    first_texture = first->color_texture();
    // Proves that the old pixels really were red, so the transparency check further down has
    // something to detect.
    ASSERT_EQ(first->read_image().get_pixel(10, 10), Color(1, 0, 0, 1));
  }
  auto second = RenderTarget::create(size);
  // Nothing is drawn into this target, so prepare takes the place that begin had for the first one
  // before its texture is asked for.
  ASSERT_TRUE(second->prepare());
  // Confirms that the texture was reused. Without this, the alpha checks below could pass on a
  // brand new texture and say nothing about leftover pixels.
  EXPECT_EQ(second->color_texture(), first_texture);
  const Image back = second->read_image();
  for (Vector2i p : {Vector2i(0, 0), Vector2i(10, 10), Vector2i(319, 239)})
    EXPECT_EQ(back.get_pixel(p.x, p.y).a, 0.0f) << p.x << "," << p.y;
  auto other_size = RenderTarget::create(Vector2i(300, 240));
  ASSERT_TRUE(other_size->prepare());
  EXPECT_NE(other_size->color_texture(), first_texture);
}

// Draws a half-transparent circle on a fully transparent target, then uses that target as a
// picture over white. It guards both the colour read back and the blend at the soft edge.
TEST(RenderProbe, TransparentTargetsKeepStraightColour) {
  VELLICOR_REQUIRE_GL();
  DrawList list;
  list.add_circle({16, 16}, 12, Color(1, 0.5, 0, 0.5), true, -1, true);
  auto target = RenderTarget::create({32, 32});
  Renderer* r = Renderer::get();
  r->begin(target.get(), {32, 32}, Color(0, 0, 0, 0));
  std::vector<CanvasItemDraw> items(1);
  items[0].list = &list;
  r->draw_items(items);
  r->end();
  Image back = target->read_image();
  // Straight colour means the circle's own (1, 0.5, 0) beside alpha 0.5. Premultiplied values
  // would read (0.5, 0.25, 0) and fail.
  EXPECT_TRUE(near(back.get_pixel(16, 16), Color(1, 0.5, 0, 0.5)));
  EXPECT_EQ(back.get_pixel(0, 0).a, 0.0f);
  // The target composited over white: its feathered edge lightens, never darkens.
  DrawList show;
  show.add_texture(target->get_texture(), {0, 0});
  Image over = render(show, {32, 32});
  EXPECT_TRUE(near(over.get_pixel(16, 16), Color(1, 0.75, 0.5)));
  // Row 16 crosses the circle and both soft edges. With coverage k from 0 to 1 the result over
  // white has red 1 and green 1 - 0.25k, so red stays at 1 and green never goes below 0.75. A dark
  // fringe, from edge colour mixed with black, would break these bounds.
  for (int x = 0; x < 32; ++x) {
    Color c = over.get_pixel(x, 16);
    EXPECT_GE(c.r, 0.98f) << x;
    EXPECT_GE(c.g, 0.74f) << x;
  }
}

// Sets a vec4, a float, a bool and a vec2 uniform on one material, and has a second material read
// the picture drawn so far.
TEST(RenderGolden, ShaderParameterAndScreenTexture) {
  VELLICOR_REQUIRE_GL();
  auto tint = Shader::from_code(R"(
uniform vec4 tint;
uniform float amount;
uniform bool flip;
uniform vec2 stripes;
void fragment() {
  vec3 c = mix(COLOR.rgb, tint.rgb, amount);
  if (flip && mod(floor(FRAGMENT_POSITION.x / stripes.x), 2.0) < 1.0) c = 1.0 - c;
  COLOR = vec4(c, COLOR.a);
}
)",
                                "inline/tint");
  ShaderMaterial mat(tint);
  mat.set_shader_parameter("tint", Color(0, 0.6, 0.2));
  mat.set_shader_parameter("amount", 0.75);
  mat.set_shader_parameter("flip", true);
  // The shader reads just the x of this value: stripes 8 px wide, with the even ones inverted.
  // Pixel 12 gives floor(12.5 / 8) = 1 and keeps its tint; pixel 4 gives 0 and is inverted to 1 -
  // (0.25, 0.7, 0.4) = (0.75, 0.3, 0.6).
  mat.set_shader_parameter("stripes", Vector2(8, 0));
  auto inverted = Shader::from_code(R"(
void fragment() {
  vec4 behind = texture(SCREEN_TEXTURE, SCREEN_UV);
  COLOR = vec4(1.0 - behind.rgb, 1.0);
}
)",
                                    "inline/invert");
  ShaderMaterial inv(inverted);
  DrawList base, tinted, lens;
  base.add_rect(Rect2(0, 0, 64, 32), Color(1, 0, 0));
  base.add_rect(Rect2(0, 32, 64, 32), Color(0, 0, 1));
  tinted.add_rect(Rect2(0, 0, 32, 64), Color(1, 1, 1));
  // The circle spans x 34 to 62, clear of the tinted rect that ends at x = 32, so what it inverts
  // is plain red and blue. Its layer must come last, because it reads what the earlier layers
  // drew.
  lens.add_circle({48, 32}, 14, Color(1, 1, 1));
  Image img = render_layers(
      {{&base}, {&tinted, Color(1, 1, 1), 0, &mat}, {&lens, Color(1, 1, 1), 0, &inv}}, {64, 64});
  // Tint: 0.25 white + 0.75 (0, 0.6, 0.2) = (0.25, 0.7, 0.4) where not flipped.
  EXPECT_TRUE(near(img.get_pixel(12, 20), Color(0.25, 0.7, 0.4), 0.03))
      << img.get_pixel(12, 20).to_hex();
  EXPECT_TRUE(near(img.get_pixel(4, 20), Color(0.75, 0.3, 0.6), 0.03))
      << img.get_pixel(4, 20).to_hex();
  // The lens shows what was behind it, inverted: red above, blue below.
  EXPECT_TRUE(near(img.get_pixel(48, 24), Color(0, 1, 1)));
  EXPECT_TRUE(near(img.get_pixel(48, 40), Color(1, 1, 0)));
  EXPECT_TRUE(near(img.get_pixel(60, 4), Color(1, 0, 0)));
  expect_matches_golden(img, "shader_parameter_screen");

  // A duplicate is independent.
  auto copy = mat.duplicate();
  copy->set_shader_parameter("amount", 0.0);
  // Changing the copy must leave the source material alone. Exact equality is fine here, since
  // 0.75 has an exact binary form.
  EXPECT_EQ(mat.get_shader_parameter("amount").as_float(), 0.75);
}

// The prelude's TEXTURE, UV and TIME, and int and texture parameters, each
// seen in the picture; duplicates of one material draw with their own values.
TEST(RenderProbe, ShaderPreludeAndIntAndTextureParameters) {
  VELLICOR_REQUIRE_GL();
  auto shader = Shader::from_code(R"(
uniform int mode;
uniform sampler2D overlay;
void fragment() {
  if (mode == 0) COLOR = vec4(texture(TEXTURE, UV).rgb, 1.0);
  else if (mode == 1) COLOR = texture(overlay, UV);
  else COLOR = vec4(UV.x, TIME / 10.0, 0.0, 1.0);
}
)",
                                  "inline/prelude");
  Image halves = Image::create(2, 1, Color(1, 0, 0));
  halves.set_pixel(1, 0, Color(0, 1, 0));
  auto tex = ImageTexture::create_from_image(halves);
  auto blue = ImageTexture::create_from_image(Image::create(2, 2, Color(0, 0, 1)));
  ShaderMaterial sampled(shader);
  // Set before duplicating, so both copies start from mode 0 and then override it for themselves.
  sampled.set_shader_parameter("mode", 0);
  auto overlaid = sampled.duplicate();
  overlaid->set_shader_parameter("mode", 1);
  overlaid->set_shader_parameter("overlay", blue);
  auto timed = sampled.duplicate();
  timed->set_shader_parameter("mode", 2);
  DrawList a, b, c;
  a.add_texture_rect(tex, Rect2(0, 0, 64, 16));
  b.add_texture_rect(tex, Rect2(0, 16, 64, 16));
  c.add_texture_rect(tex, Rect2(0, 32, 64, 16));
  // The shader divides TIME by 10, so 2.5 appears as 0.25 in the green channel, within the range a
  // pixel can hold.
  Renderer::get()->set_time(2.5);
  Image img = render_layers({{&a, Color(1, 1, 1), 0, &sampled},
                             {&b, Color(1, 1, 1), 0, overlaid.get()},
                             {&c, Color(1, 1, 1), 0, timed.get()}},
                            {64, 48});
  // The time belongs to the shared renderer and not to this picture, so it is put back for the
  // tests that follow.
  Renderer::get()->set_time(0.0);
  // The two texels meet at x = 32; the probes at 8 and 56 stay well away from there, where
  // filtering could mix red and green.
  EXPECT_TRUE(near(img.get_pixel(8, 8), Color(1, 0, 0))) << img.get_pixel(8, 8).to_hex();
  EXPECT_TRUE(near(img.get_pixel(56, 8), Color(0, 1, 0))) << img.get_pixel(56, 8).to_hex();
  EXPECT_TRUE(near(img.get_pixel(32, 24), Color(0, 0, 1))) << img.get_pixel(32, 24).to_hex();
  // UV.x runs 0 to 1 across the rect; TIME is 2.5 s.
  EXPECT_TRUE(near(img.get_pixel(16, 40), Color(16.5 / 64, 0.25, 0), 0.03))
      << img.get_pixel(16, 40).to_hex();
  EXPECT_TRUE(near(img.get_pixel(48, 40), Color(48.5 / 64, 0.25, 0), 0.03))
      << img.get_pixel(48, 40).to_hex();
  EXPECT_EQ(sampled.get_shader_parameter("mode").as_int(), 0);
}

// "active" is reserved in GLSL, so a shader has to declare the uniform as active_. The material
// may still use the plain name. The red pixel shows that the value arrives, and the last check
// that both spellings lead to one uniform.
TEST(RenderProbe, ParameterNamedLikeAReservedWordReachesItsUnderscoredUniform) {
  VELLICOR_REQUIRE_GL();
  auto shader = Shader::from_code(R"(
uniform float active_;
void fragment() { COLOR = vec4(active_, 0.0, 0.0, 1.0); }
)",
                                  "inline/reserved");
  ShaderMaterial mat(shader);
  mat.set_shader_parameter("active", 1.0);
  DrawList list;
  list.add_rect(Rect2(0, 0, 8, 8), Color(1, 1, 1));
  Image img = render_layers({{&list, Color(1, 1, 1), 0, &mat}}, {8, 8});
  EXPECT_TRUE(near(img.get_pixel(4, 4), Color(1, 0, 0))) << img.get_pixel(4, 4).to_hex();
  EXPECT_EQ(shader->uniform_location("active"), shader->uniform_location("active_"));
}

// A material that leaves a parameter unset draws with the value the shader
// declares, whatever another material of the same shader set before it.
TEST(RenderProbe, AnUnsetParameterTakesItsDeclaredValue) {
  VELLICOR_REQUIRE_GL();
  auto shader = Shader::from_code(R"(
uniform float level = 0.25;
uniform vec4 tint = vec4(0.0, 0.5, 0.0, 1.0);
uniform int steps = 3;
void fragment() { COLOR = vec4(level, tint.g, float(steps) / 4.0, 1.0); }
)",
                                  "inline/declared");
  // One shader serves both materials, and GL keeps uniform values in the program between draws.
  // The material with values is drawn first, so if nothing restored the declared ones, the second
  // rect would come out (1, 1, 0) too.
  ShaderMaterial set(shader), unset(shader);
  set.set_shader_parameter("level", 1.0);
  set.set_shader_parameter("tint", Color(0, 1, 0, 1));
  // Zero still counts as a set value: blue must be 0 / 4 = 0, not the 3 / 4 of the declared
  // default.
  set.set_shader_parameter("steps", 0);
  DrawList a, b;
  a.add_rect(Rect2(0, 0, 8, 8), Color(1, 1, 1));
  b.add_rect(Rect2(8, 0, 8, 8), Color(1, 1, 1));
  Image img =
      render_layers({{&a, Color(1, 1, 1), 0, &set}, {&b, Color(1, 1, 1), 0, &unset}}, {16, 8});
  EXPECT_TRUE(near(img.get_pixel(4, 4), Color(1, 1, 0))) << img.get_pixel(4, 4).to_hex();
  EXPECT_TRUE(near(img.get_pixel(12, 4), Color(0.25, 0.5, 0.75))) << img.get_pixel(12, 4).to_hex();
}

// A shader's pattern() is painted once and read back at each pixel; it is
// painted again when a uniform it reads changes, never for one only
// fragment() reads (a name in a comment does not count).
TEST(RenderProbe, AShadersPatternIsPaintedOnceAndKeptWhileWhatItReadsHolds) {
  VELLICOR_REQUIRE_GL();
  auto shader = Shader::from_code(R"(
uniform float shade = 0.0;
uniform float stripe = 4.0;
// pattern() never reads shade
vec4 pattern() { return vec4(mod(floor(FRAGMENT_POSITION.x / stripe), 2.0), 0.0, 0.0, 1.0); }
void fragment() {
  COLOR = vec4(texelFetch(PATTERN, ivec2(gl_FragCoord.xy), 0).r, shade, 0.0, 1.0);
}
)",
                                  "inline/pattern");
  ASSERT_TRUE(shader->has_pattern());
  // shade is named in a comment and used in fragment(), and neither may put it in this list;
  // otherwise the second step below would repaint.
  EXPECT_EQ(shader->pattern_parameters(), std::vector<std::string>{"stripe"});
  ShaderMaterial m(shader);
  DrawList rect;
  rect.add_rect(Rect2(0, 0, 16, 4), Color(1, 1, 1));
  Renderer* r = Renderer::get();
  // One parameter change, the number of pattern paints it should cause, and the colours expected
  // at three pixels of the row.
  struct Step {
    const char* name;
    double value;
    int paints;
    Color at_x1, at_x3, at_x5;
  };
  // The steps build on each other through one material, so shade is still 1 in the third. With
  // stripe 4, pixels 1 and 3 fall in stripe 0 and pixel 5 in stripe 1, which is red. With stripe 2
  // they fall in stripes 0, 1 and 2, so just pixel 3 is red.
  const Step steps[] = {{"shade", 0.0, 1, Color(0, 0, 0), Color(0, 0, 0), Color(1, 0, 0)},
                        {"shade", 1.0, 0, Color(0, 1, 0), Color(0, 1, 0), Color(1, 1, 0)},
                        {"stripe", 2.0, 1, Color(0, 1, 0), Color(1, 1, 0), Color(0, 1, 0)}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    m.set_shader_parameter(st.name, st.value);
    // Reset in each step so that the paint count belongs to this step's draw alone. The target is
    // new each time, yet the pattern has to survive from one step to the next.
    r->reset_stats();
    Image img = render_layers({{&rect, Color(1, 1, 1), 0, &m}}, {16, 4});
    EXPECT_EQ(r->stats().pattern_paints, st.paints);
    EXPECT_TRUE(near(img.get_pixel(1, 2), st.at_x1)) << img.get_pixel(1, 2).to_hex();
    EXPECT_TRUE(near(img.get_pixel(3, 2), st.at_x3)) << img.get_pixel(3, 2).to_hex();
    EXPECT_TRUE(near(img.get_pixel(5, 2), st.at_x5)) << img.get_pixel(5, 2).to_hex();
  }
}

// A pattern can be a window of texels: it goes with its material, not when
// the renderer next notices it unused (a scene change frees the materials of
// a whole screen at once).
TEST(RenderProbe, AMaterialsPatternGoesWithTheMaterial) {
  VELLICOR_REQUIRE_GL();
  auto shader = Shader::from_code(R"(
vec4 pattern() { return vec4(1.0, 0.0, 0.0, 1.0); }
void fragment() { COLOR = texelFetch(PATTERN, ivec2(gl_FragCoord.xy), 0); }
)",
                                  "inline/pattern_lifetime");
  ASSERT_TRUE(shader->has_pattern());
  Renderer* r = Renderer::get();
  DrawList rect;
  rect.add_rect(Rect2(0, 0, 8, 4), Color(1, 1, 1));
  // A baseline, since the renderer is shared and may already hold patterns of other materials; the
  // checks below compare against it.
  const size_t before = r->get_pattern_count();
  // Held by pointer so that the test can end this material's life at a chosen point, separately
  // from the scoped one.
  auto kept = std::make_unique<ShaderMaterial>(shader);
  {
    ShaderMaterial gone(shader);
    Image img = render_layers({{&rect, Color(1, 1, 1), 0, &gone}}, {8, 4});
    render_layers({{&rect, Color(1, 1, 1), 0, kept.get()}}, {8, 4});
    EXPECT_TRUE(near(img.get_pixel(2, 2), Color(1, 0, 0))) << img.get_pixel(2, 2).to_hex();
    // Two patterns for one shader: each material has its own, as their parameters could differ.
    EXPECT_EQ(r->get_pattern_count(), before + 2);
  }
  // No frame is drawn between the end of the scope and this check, so the pattern has to be
  // released by the material's destruction itself.
  EXPECT_EQ(r->get_pattern_count(), before + 1);
  kept.reset();
  EXPECT_EQ(r->get_pattern_count(), before);
}

// A data texture reaches a shader's sampler as stored; a colour texture with
// alpha 0 arrives premultiplied, its colour gone.
TEST(RenderProbe, DataTexturesKeepColourWhereAlphaIsZero) {
  VELLICOR_REQUIRE_GL();
  auto shader = Shader::from_code(R"(
uniform sampler2D mask;
void fragment() { COLOR = vec4(texture(mask, vec2(0.5)).rgb, 1.0); }
)",
                                  "inline/data_texture");
  // Colour with alpha 0 is the telling case: multiplied by its alpha, (1, 0.5, 0) becomes black,
  // while stored data keeps its values. The shader writes alpha 1, so whatever it sampled is
  // visible.
  const Image clear_ink = Image::create(2, 2, Color(1, 0.5, 0, 0));
  auto data = ImageTexture::create_from_image(clear_ink);
  data->set_data_texture(true);
  auto colour = ImageTexture::create_from_image(clear_ink);
  ShaderMaterial as_data(shader);
  as_data.set_shader_parameter("mask", data);
  auto as_colour = as_data.duplicate();
  as_colour->set_shader_parameter("mask", colour);
  DrawList a, b;
  a.add_rect(Rect2(0, 0, 16, 16), Color(1, 1, 1));
  b.add_rect(Rect2(16, 0, 16, 16), Color(1, 1, 1));
  Image img = render_layers(
      {{&a, Color(1, 1, 1), 0, &as_data}, {&b, Color(1, 1, 1), 0, as_colour.get()}}, {32, 16});
  EXPECT_TRUE(near(img.get_pixel(8, 8), Color(1, 0.5, 0))) << img.get_pixel(8, 8).to_hex();
  EXPECT_TRUE(near(img.get_pixel(24, 8), Color(0, 0, 0))) << img.get_pixel(24, 8).to_hex();
}

// A plain rect has no texture, but a shader on it still needs UV from 0 to 1. Pixel 8 has its
// centre at 8.5, so u is 8.5 / 64 = 0.13; a flipped axis would give 0.87. The second probe checks
// the far corner.
TEST(RenderProbe, FilledRectsGiveShadersUvAcrossThem) {
  VELLICOR_REQUIRE_GL();
  auto shader =
      Shader::from_code("void fragment() { COLOR = vec4(UV, 0.0, 1.0); }", "inline/rect_uv");
  ShaderMaterial mat(shader);
  DrawList list;
  list.add_rect(Rect2(0, 0, 64, 32), Color(1, 1, 1));
  Image img = render_layers({{&list, Color(1, 1, 1), 0, &mat}}, {64, 32});
  EXPECT_TRUE(near(img.get_pixel(8, 4), Color(8.5 / 64, 4.5 / 32, 0), 0.03))
      << img.get_pixel(8, 4).to_hex();
  EXPECT_TRUE(near(img.get_pixel(56, 28), Color(56.5 / 64, 28.5 / 32, 0), 0.03))
      << img.get_pixel(56, 28).to_hex();
}

// Draws twice with a shader that cannot compile. The warning must come once, name the shader and
// fit on one line, and the rect must still appear in its own colour.
TEST(RenderProbe, BrokenShaderWarnsOnceAndDrawsPlain) {
  VELLICOR_REQUIRE_GL();
  // Two errors: the driver gives a line each, the warning stays one line.
  auto bad = Shader::from_code("void fragment() { COLOR = vec4(oops); }", "inline/broken");
  ShaderMaterial mat(bad);
  DrawList list;
  list.add_rect(Rect2(0, 0, 16, 16), Color(0, 0, 1));
  struct Lines : LogSink {
    std::vector<std::string> lines;
    // Copies each line into a string, because a string_view does not own its text and may not
    // outlast the call.
    void write(bool, std::string_view line) override { lines.emplace_back(line); }
  } log;
  // Installed after the shader is made: the one warning expected below comes from drawing with it,
  // not from from_code.
  set_log_sink(&log);
  Image a = render_layers({{&list, Color(1, 1, 1), 0, &mat}}, {16, 16});
  Image b = render_layers({{&list, Color(1, 1, 1), 0, &mat}}, {16, 16});
  // The sink is a local object, so it has to be removed before the test returns. This comes ahead
  // of the ASSERT below, which leaves the function at once on failure and would otherwise leave
  // the log with a dangling pointer.
  set_log_sink(nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("inline/broken does not compile"), std::string::npos);
  // The driver's text ends in a line break; the log adds its own, and two
  // made an empty line after every such warning.
  EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << log.lines[0];
  EXPECT_TRUE(bad->failed());
  EXPECT_NE(bad->error().find("oops"), std::string::npos);
  EXPECT_TRUE(near(b.get_pixel(8, 8), Color(0, 0, 1)));
}

TEST(RenderProbe, ABrokenShadersLogIsClippedToItsFirstLines) {
  VELLICOR_REQUIRE_GL();
  // One error per line, as a damaged file gives; the warning keeps the
  // first 20 of them and counts the rest.
  std::string code = "void fragment() {\n";
  // Each line uses its own undeclared name, so the numbers in the log tell which errors were kept.
  for (int i = 0; i < 400; ++i) code += "  COLOR = oops" + std::to_string(i) + ";\n";
  code += "}\n";
  auto bad = Shader::from_code(code, "inline/flooded");
  ShaderMaterial mat(bad);
  DrawList list;
  list.add_rect(Rect2(0, 0, 8, 8), Color(0, 0, 1));
  (void)render_layers({{&list, Color(1, 1, 1), 0, &mat}}, {8, 8});
  ASSERT_TRUE(bad->failed());
  const std::string& log = bad->error();
  // Allows 20 kept lines plus the one that counts the rest. The first name must be present and the
  // last absent, which shows that the log is cut at its end and not at its start.
  EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 21) << log;
  EXPECT_NE(log.find("oops0"), std::string::npos);
  EXPECT_EQ(log.find("oops399"), std::string::npos);
  EXPECT_NE(log.find("more lines)"), std::string::npos) << log;
}

// Counts draw calls for two lists: one where everything can share a call, and one where textures
// force a change.
TEST(RenderProbe, OneDrawCallPerTextureOrMaterialRun) {
  VELLICOR_REQUIRE_GL();
  auto tex = ImageTexture::create_from_image(Image::create(4, 4, Color(0, 1, 0)));
  DrawList list;
  for (int i = 0; i < 200; ++i) list.add_rect(Rect2(i % 20, i / 20, 2, 2), Color(1, 0, 0));
  for (int i = 0; i < 50; ++i) list.add_texture(tex, Vector2(i % 10 * 4, 40));
  list.add_line({0, 60}, {60, 60}, Color(0, 0, 0), 2);
  Renderer* r = Renderer::get();
  r->reset_stats();
  (void)render(list, {64, 64});
  // Plain shapes share the texture's call: one for the whole list.
  EXPECT_EQ(r->stats().draw_calls, 1);
  DrawList two;
  auto other = ImageTexture::create_from_image(Image::create(4, 4, Color(0, 0, 1)));
  for (int i = 0; i < 3; ++i) {
    two.add_texture(tex, Vector2(0, 0));
    two.add_rect(Rect2(8, 8, 2, 2), Color(1, 0, 0));
    two.add_texture(other, Vector2(16, 0));
  }
  r->reset_stats();
  Image img = render(two, {64, 64});
  // Each round needs a call for tex, which the plain rect joins, and one for other: 2 * 3 = 6.
  EXPECT_EQ(r->stats().draw_calls, 6);  // the two textures alternate
  EXPECT_TRUE(near(img.get_pixel(9, 9), Color(1, 0, 0)));
  EXPECT_TRUE(near(img.get_pixel(1, 1), Color(0, 1, 0)));
  EXPECT_FALSE(tex->get_image().is_empty());
}

// A large plain shape amid textured ones is drawn by a call of its own
// (the colour shader, no texture read), in its place: what lies over and
// under it blends as before. Small ones keep sharing the texture's call.
TEST(RenderProbe, ALargePlainShapeAmidTexturesGetsACallOfItsOwnInItsPlace) {
  VELLICOR_REQUIRE_GL();
  auto green = ImageTexture::create_from_image(Image::create(4, 4, Color(0, 1, 0)));
  DrawList list;
  list.add_texture_rect(green, Rect2(0, 0, 64, 32));
  // 64 x 64 pixels, half over the green.
  list.add_rect(Rect2(0, 16, 64, 64), Color(1, 0, 0, 0.5f));
  // Overlaps the bottom 8 rows of the red rect, which ends at y = 80. It has to be drawn after
  // red, so it cannot be merged into the first green call.
  list.add_texture_rect(green, Rect2(0, 72, 32, 8));
  list.add_rect(Rect2(40, 72, 4, 4), Color(0, 0, 1));
  Renderer* r = Renderer::get();
  r->reset_stats();
  const Image img = render(list, {64, 96});
  // Had the large rect shared the texture's call, the count would be 1, since the list uses a
  // single texture.
  EXPECT_EQ(r->stats().draw_calls, 3) << "green, the large red, then the green and the small blue";
  EXPECT_TRUE(near(img.get_pixel(8, 8), Color(0, 1, 0)));
  EXPECT_TRUE(near(img.get_pixel(8, 24), Color(0.5, 0.5, 0)));  // red over green
  EXPECT_TRUE(near(img.get_pixel(8, 40), Color(1, 0.5, 0.5)));  // red over the white clear
  EXPECT_TRUE(near(img.get_pixel(8, 76), Color(0, 1, 0)));      // green over red
  EXPECT_TRUE(near(img.get_pixel(41, 73), Color(0, 0, 1)));
  EXPECT_TRUE(near(img.get_pixel(8, 90), Color(1, 1, 1)));
}

// Drifting layers at fractional offsets and scales: drawn in pieces (the
// cells hidden under the opaque band left out) they give the pixels they
// give drawn whole.
TEST(RenderProbe, PicturesDrawnInPiecesMatchThemDrawnWhole) {
  VELLICOR_REQUIRE_GL();
  const Vector2i size(400, 300);
  Image noise = Image::create(480, 360);
  Image band = Image::create(480, 360, Color(0, 0, 0, 0));
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < 480; ++x) {
      // Neighbouring pixels jump by 73 modulo 97, for example 0, 0.76, 0.51 along the first row,
      // so a piece that sampled even slightly off its place would show.
      const float n = float((x * 73 + y * 151) % 97) / 96.0f;
      noise.set_pixel(x, y, Color(n, 1 - n, 0.5f * n, 1));
      // A hill: opaque below a slope, a soft edge above it, a hole in it.
      const float edge = 150 + 0.3f * x;
      // Pixels in the hole fail the first test below but pass the second, so they get the 0.4
      // alpha ink and not empty ones. The far picture shows through there and must not be left
      // out.
      const bool hole = x > 200 && x < 260 && y > 280 && y < 330;
      if (y > edge && !hole)
        band.set_pixel(x, y, Color(0.3f, 0.2f * n, 0.1f, 1));
      else if (y > edge - 8)
        band.set_pixel(x, y, Color(0.3f, 0.2f, 0.1f, 0.4f));
    }
  }
  auto far = ImageTexture::create_from_image(noise);
  auto near_hill = ImageTexture::create_from_image(band);
  DrawList far_list, near_list;
  // Both rects are centred on the origin, so the transforms scale them about their middle. At
  // 0.913 the far one is about 438 x 329 px and still covers the whole 400 x 300 target.
  far_list.add_texture_rect(far, Rect2(-240, -180, 480, 360));
  near_list.add_texture_rect(near_hill, Rect2(-240, -180, 480, 360));
  std::vector<CanvasItemDraw> items(2);
  items[0].list = &far_list;
  items[0].transform = Transform2D::from_parts(0, Vector2(0.913, 0.913), Vector2(201.37, 149.61));
  items[1].list = &near_list;
  items[1].transform = Transform2D::from_parts(0, Vector2(0.897, 0.897), Vector2(196.21, 152.83));

  Renderer* r = Renderer::get();
  auto target = RenderTarget::create(size);
  r->begin(target.get(), size, Color(1, 1, 1, 1));
  VertexStream whole;
  // Without a target size the builder has no cells to work with, so this stream holds whole quads
  // and gives the reference picture.
  build_vertex_stream(items, whole);
  r->draw(whole);
  const Image expected = r->read_pixels();
  r->reset_stats();
  // Clears the same target for the second way of drawing; the reference pixels were copied out
  // just before.
  r->begin(target.get(), size, Color(1, 1, 1, 1));
  // A copy goes to draw_items, so items reaches the vertex count below as it was, whatever the
  // renderer does with its argument.
  std::vector<CanvasItemDraw> again = items;
  r->draw_items(again);
  const Image pieces = r->read_pixels();
  r->end();
  // One step of 255 is allowed for rounding, as cutting a quad changes how its texture coordinates
  // are interpolated. No pixel may differ by more.
  const engine::testing::ImageDiff d = engine::testing::diff_images(pieces, expected, 1);
  EXPECT_EQ(d.differing, 0) << "max delta " << d.max_delta;
  VertexStream split;
  build_vertex_stream(items, split, 0, size);
  EXPECT_GT(split.vertices.size(), whole.vertices.size());  // it was drawn in pieces
}

// Glyph pages keep one byte a pixel; text drawn from them is what the same
// coverage gives as a colour picture (white, straight alpha), glyphs written
// into a page after its first draw included.
TEST(RenderProbe, TextFromGlyphPagesIsItsCoverageDrawnAsAPicture) {
  VELLICOR_REQUIRE_GL();
  auto font = default_ui_font();
  if (!font) GTEST_SKIP() << "no UI font installed";
  const Color ink(0.8, 0.3, 0.1, 0.9), paper(0.2, 0.4, 0.6, 1);
  const int px = 29;  // a size no other test draws, so the page starts empty
  // The second string repeats the first and adds two glyphs, which are written to the page after
  // it has already been drawn from. If the new part did not reach the texture, q and & would be
  // missing.
  for (const char* text : {"Ag", "Agq&"}) {
    SCOPED_TRACE(text);
    DrawList list;
    list.add_string(font, Vector2(3.5, 40), text, HorizontalAlignment::LEFT, -1, px, ink);
    const Image got = render(list, {96, 56}, paper);
    DrawList same;
    const std::vector<PlacedGlyph> glyphs = font->layout_line(text, px);
    // Stops one short of the end: the last entry gets no quad, so the exact match below also
    // relies on it carrying no ink.
    for (size_t i = 0; i + 1 < glyphs.size(); ++i) {
      const GlyphQuad q = font->get_glyph_quad(glyphs[i].glyph, px, 0);
      ASSERT_TRUE(q.page);
      same.add_texture_rect_region(ImageTexture::create_from_image(q.page->get_image()),
                                   Rect2(Vector2(3.5 + glyphs[i].x, 40) + q.offset, q.size),
                                   q.region, ink);
    }
    const Image want = render(same, {96, 56}, paper);
    int inked = 0;
    for (int y = 0; y < 56; ++y)
      for (int x = 0; x < 96; ++x) {
        // Compared exactly, with no tolerance. ASSERT stops at the first wrong pixel and spares
        // the output up to 5376 messages.
        ASSERT_EQ(got.get_rgba8(x, y), want.get_rgba8(x, y)) << x << "," << y;
        // Pixel (0, 0) lies outside the text and holds the paper colour. Counting the pixels that
        // differ from it keeps two blank pictures from passing as equal.
        inked += got.get_rgba8(x, y) != want.get_rgba8(0, 0);
      }
    EXPECT_GT(inked, 100);
  }
}

// Puts a bordered box with a shadow, a scaled texture, a texture region and a dashed line in one
// golden, with probes on the parts whose colour can be worked out.
TEST(RenderGolden, StyleBoxAndTexturedShapes) {
  VELLICOR_REQUIRE_GL();
  auto box = std::make_shared<StyleBoxFlat>();
  box->bg_color = Color(0.95, 0.88, 0.7);
  box->border_color = Color(0.3, 0.2, 0.1);
  box->set_border_width_all(3);
  box->set_corner_radius_all(10);
  box->shadow_size = 4;
  box->shadow_color = Color(0, 0, 0, 0.3);
  Image checker = Image::create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      checker.set_pixel(x, y, (x + y) % 2 ? Color(0, 0, 0) : Color(1, 0.8, 0));
  auto tex = ImageTexture::create_from_image(checker);
  // Each texel is drawn 6 px wide, and 24 px wide in the region; nearest filtering keeps those
  // blocks sharp and their colours unmixed.
  tex->filter_nearest = true;
  DrawList list;
  list.add_style_box(box, Rect2(8, 8, 112, 48));
  list.add_texture_rect(tex, Rect2(8, 72, 48, 48));
  list.add_texture_rect_region(tex, Rect2(72, 72, 48, 48), Rect2(0, 0, 2, 2), Color(1, 0.5, 0.5));
  list.add_dashed_line({8, 64}, {120, 64}, Color(0.2, 0.2, 0.6), 2, 6);
  Image img = render(list, {128, 128});
  EXPECT_TRUE(near(img.get_pixel(64, 32), Color(0.95, 0.88, 0.7)));
  // The box starts at x = 8 with a 3 px border, so x = 9 is inside it, and row 32 is the middle of
  // the side, away from the rounded corners.
  EXPECT_TRUE(near(img.get_pixel(9, 32), Color(0.3, 0.2, 0.1), 0.05));
  // The region's first texel covers x and y from 72 to 96, and its (1, 0.8, 0) times the modulate
  // (1, 0.5, 0.5) gives (1, 0.4, 0).
  EXPECT_TRUE(near(img.get_pixel(74, 74), Color(1, 0.4, 0)));  // region, modulated
  expect_matches_golden(img, "style_box_textures");
}

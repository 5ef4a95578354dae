// The unit overlay, the parchment health bar and the circle shadow.
#include "combat_ui/combat_unit_overlay.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "combat_ui/combat_circle_shadow.h"
#include "combat_ui/combat_parchment_health_bar.h"
#include "combat_ui/combat_ui_assets.h"
#include "engine/core/log.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using engine::Color;
using engine::Dictionary;
using engine::DrawCommand;
using engine::Rect2;
using engine::Vector2;

// Picks the commands of one kind out of an item's draw list, keeping draw order, so an index in
// the result tells which layer it is. The pointers lead into the item's own list, so fetch them
// again after each redraw.
std::vector<const DrawCommand*> commands_of(const engine::CanvasItem& item,
                                            DrawCommand::Kind kind) {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : item.get_draw_list().commands())
    if (c.kind == kind) out.push_back(&c);
  return out;
}

TEST(CombatUnitOverlay, DefaultGeometry) {
  CombatUnitOverlay o;
  EXPECT_EQ(o.get_name(), "UnitOverlay");
  // Rect2 takes a position and a size: the bar runs from x -27 to 27, centred on the origin, and
  // from y -153 down to -146.
  EXPECT_EQ(o.get_health_bar_rect(), Rect2(-27, -153, 54, 7));
  EXPECT_EQ(o.get_target_hit_bounds(), Rect2(-58, -161, 116, 195));
  EXPECT_EQ(o.get_target_ring_center(), Vector2(0, -60));
  // The ring is 172 * 0.48 = 82.56 when merely targetable and 172 * 0.5 = 86 once selected.
  EXPECT_DOUBLE_EQ(o.get_target_ring_radius(), 172 * 0.48);
  o.set_selected(true);
  EXPECT_DOUBLE_EQ(o.get_target_ring_radius(), 86.0);
  // Bounds move the bar and the hit area.
  o.set_unit_bounds(Rect2(-10, -50, 20, 50));
  // The bar's top sits 17 above the unit's top: -50 - 17 = -67. Its width stays 54 even though the
  // unit is only 20 wide.
  EXPECT_EQ(o.get_health_bar_rect(), Rect2(-27, -67, 54, 7));
  // Here the bar is wider than the unit and sets the sides and top with a margin of 8: -27 - 8 =
  // -35 and -67 - 8 = -75. The bottom is -75 + 93 = 18, below the unit's own at 0.
  EXPECT_EQ(o.get_target_hit_bounds(), Rect2(-35, -75, 70, 93));
}

// A mark drawn small keeps a readable bar: in its own units the bar grows
// so that on screen it is never under 24 x 4; at full size it is the set one.
TEST(CombatUnitOverlay, ABarStaysReadableOnASmallMark) {
  CombatUnitOverlay o;
  struct Case {
    double scale;
    Rect2 bar;
  };
  // At 0.5 the least height is 4 / 0.5 = 8, while 24 / 0.5 = 48 is still under the set width of
  // 54. At 0.25 both limits apply: 24 / 0.25 = 96 and 4 / 0.25 = 16. The bar grows upwards and to
  // both sides, so its bottom stays at -146 in every case.
  const Case cases[] = {
      {1.0, Rect2(-27, -153, 54, 7)},   {0.5, Rect2(-27, -154, 54, 8)},
      {0.25, Rect2(-48, -162, 96, 16)}, {0.0, Rect2(-27, -153, 54, 7)},  // not a scale: 1
      {-2.0, Rect2(-27, -153, 54, 7)},
  };
  for (const Case& c : cases) {
    // One overlay goes through all the cases, so the 0.0 that follows 0.25 shows that a bad scale
    // goes back to 1 and doesn't keep the last good one.
    o.set_display_scale(c.scale);
    EXPECT_EQ(o.get_health_bar_rect(), c.bar) << c.scale;
  }
  // The loop ended on a scale that counts as 1, so the small one is set again. The bar grown by 8
  // now starts at y -162 - 8 = -170, above the default hit top of -161, so the hit bounds must
  // have grown with it.
  o.set_display_scale(0.25);
  // The hit bounds hold the grown bar.
  EXPECT_TRUE(o.get_target_hit_bounds().encloses(o.get_health_bar_rect().grow(8.0)));
}

TEST(CombatUnitOverlay, HealthClampsOnBothNodes) {
  struct Case {
    int64_t current, max, want_current, want_max;
  };
  // The maximum is raised to at least 1 first and the current value is then held between 0 and
  // that maximum: 5 of 0 becomes 1 of 1, and -3 of 10 becomes 0 of 10.
  const Case cases[] = {{5, 0, 1, 1}, {-3, 10, 0, 10}, {12, 10, 10, 10}, {1, 3, 1, 3}};
  for (const Case& c : cases) {
    CombatUnitOverlay o;
    o.set_health(c.current, c.max);
    EXPECT_EQ(o.get_current_hp(), c.want_current);
    EXPECT_EQ(o.get_max_hp(), c.want_max);
    CombatParchmentHealthBar bar;
    bar.set_health(c.current, c.max);
    EXPECT_EQ(bar.current_hp, c.want_current);
    EXPECT_EQ(bar.max_hp, c.want_max);
    EXPECT_DOUBLE_EQ(bar.get_health_ratio(), o.get_health_ratio());
  }
}

// The plain bar's fill: its width and colour, or none.
const DrawCommand* plain_fill(const CombatUnitOverlay& o) {
  // The number of rectangles tells whether there is a fill. Without one the list has three and
  // index 2 is the border, so the size must be checked before indexing.
  const auto rects = commands_of(o, DrawCommand::Kind::RECT);
  // shade, back, [fill], border
  return rects.size() == 4 ? rects[2] : nullptr;
}

TEST(CombatUnitOverlay, PlainBarUsesTheLowColourAtAThirdOrLess) {
  CombatUnitOverlay o;
  o.set_health(1, 3);  // 0.333... is above 0.33
  o.redraw_now();
  ASSERT_NE(plain_fill(o), nullptr);
  EXPECT_EQ(plain_fill(o)->color, o.health_fill_color);
  // The fill is the bar's whole width times the ratio, 54 / 3 = 18, with no inset.
  EXPECT_FLOAT_EQ(plain_fill(o)->rect.size.x, 18.0f);
  // 1 / 4 = 0.25 is under the 0.33 limit, so the low colour takes over.
  o.set_health(1, 4);
  o.redraw_now();
  ASSERT_NE(plain_fill(o), nullptr);
  EXPECT_EQ(plain_fill(o)->color, o.health_low_fill_color);
  // The current value is clamped to 0, and at 0 no fill rectangle is drawn at all, not one of zero
  // width. That makes rects[2] below the border.
  o.set_health(-3, 10);
  o.redraw_now();
  EXPECT_EQ(plain_fill(o), nullptr);
  const auto rects = commands_of(o, DrawCommand::Kind::RECT);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0]->rect, o.get_health_bar_rect().grow(2.0));
  EXPECT_FALSE(rects[2]->filled);
  EXPECT_EQ(rects[2]->width, 1.5f);
}

TEST(CombatUnitOverlay, RingOnlyWhileTargetable) {
  CombatUnitOverlay o;
  o.redraw_now();
  EXPECT_TRUE(commands_of(o, DrawCommand::Kind::ARC).empty());
  o.set_targetable(true);
  o.redraw_now();
  auto arcs = commands_of(o, DrawCommand::Kind::ARC);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_FLOAT_EQ(arcs[0]->radius, 82.56f);
  EXPECT_EQ(arcs[0]->width, 2.6f);
  EXPECT_EQ(arcs[0]->point_count, 49);
  EXPECT_EQ(arcs[0]->color, o.target_ring_color);
  o.set_selected(true);
  o.redraw_now();
  // The redraw rebuilt the list, so the arcs are fetched again before being read.
  arcs = commands_of(o, DrawCommand::Kind::ARC);
  EXPECT_FLOAT_EQ(arcs[0]->radius, 86.0f);
  EXPECT_EQ(arcs[0]->width, 4.0f);
}

class OverlayInTree : public ::testing::Test {
 protected:
  // Makes a new scene holding one overlay, with its bar already attached before the overlay enters
  // the tree if asked for. Each call replaces the current scene, so pointers from an earlier call
  // must not be used after it. The zero-length step runs a frame without advancing time.
  CombatUnitOverlay* make(bool with_bar) {
    auto* scene = tree_.set_current_scene(std::make_unique<engine::Node2D>("Mark"));
    auto overlay = std::make_unique<CombatUnitOverlay>();
    if (with_bar) bar_ = overlay->add_child(std::make_unique<CombatParchmentHealthBar>());
    auto* o = scene->add_child(std::move(overlay));
    tree_.step(0.0);
    return o;
  }
  engine::SceneTree tree_;
  CombatParchmentHealthBar* bar_ = nullptr;
};

TEST_F(OverlayInTree, AHealthBarChildTakesTheBarOver) {
  CombatUnitOverlay* o = make(true);
  EXPECT_EQ(o->get_health_bar(), bar_);
  EXPECT_EQ(bar_->get_z_index(), 2);
  // The child node itself is moved to the bar rectangle's top left corner, so it can draw from its
  // own (0, 0).
  EXPECT_EQ(bar_->get_position(), Vector2(-27, -153));
  o->set_unit_bounds(Rect2(-20, -60, 40, 60));
  o->set_health(3, 12);
  // The same gap of 17 holds for a child bar: -60 - 17 = -77.
  EXPECT_EQ(bar_->get_position(), Vector2(-27, -77));
  EXPECT_EQ(bar_->bar_size, Vector2(54, 7));
  EXPECT_EQ(bar_->current_hp, 3);
  EXPECT_EQ(bar_->max_hp, 12);
  o->redraw_now();
  EXPECT_TRUE(o->get_draw_list().empty());  // not targetable: nothing of its own
  // Only the bar is handed to the child; the target ring is still drawn by the overlay.
  o->set_targetable(true);
  o->redraw_now();
  EXPECT_EQ(o->get_draw_list().size(), 1u);
  EXPECT_EQ(o->get_draw_list().commands()[0].kind, DrawCommand::Kind::ARC);
}

TEST_F(OverlayInTree, ABarAddedLaterIsFoundAtTheNextSync) {
  CombatUnitOverlay* o = make(false);
  EXPECT_EQ(o->get_health_bar(), nullptr);
  auto* bar = o->add_child(std::make_unique<CombatParchmentHealthBar>());
  // No frame is stepped after the bar is added, so set_health itself has to find the new child and
  // pass the values on.
  o->set_health(2, 8);
  EXPECT_EQ(o->get_health_bar(), bar);
  EXPECT_EQ(bar->current_hp, 2);
}

TEST_F(OverlayInTree, ShaderParameterRecords) {
  CombatUnitOverlay* plain = make(false);
  plain->set_health(1, 4);
  // The whole dictionary is compared, so an extra or missing key fails too. Hit points are
  // recorded as floats, and the shader path is empty because there is no bar child.
  EXPECT_EQ(plain->get_health_bar_shader_parameters(), (Dictionary{{"shader_path", ""},
                                                                   {"hp_ratio", 0.25},
                                                                   {"current_hp", 1.0},
                                                                   {"max_hp", 4.0},
                                                                   {"bar_size", Vector2(54, 7)}}));

  CombatUnitOverlay* o = make(true);
  // The shader is built from a string with its path given by hand, so no shader file is needed and
  // the path can still be checked in the record.
  bar_->set_health_bar_shader(
      engine::Shader::from_code("void fragment() {}", COMBAT_HEALTH_BAR_SHADER));
  // The field takes any value as written; the record read below gives 1.0. Writing the field is
  // followed by set_health, whose change pushes the values to the material.
  bar_->fill_ink_strength = 7.0;  // held in range
  o->set_health(2, 8);
  const Dictionary p = o->get_health_bar_shader_parameters();
  EXPECT_EQ(p.get_string("shader_path"), COMBAT_HEALTH_BAR_SHADER);
  EXPECT_DOUBLE_EQ(p.get_float("hp_ratio"), 0.25);
  EXPECT_DOUBLE_EQ(p.get_float("paper_wear"), 0.34);
  EXPECT_DOUBLE_EQ(p.get_float("fill_ink_strength"), 1.0);
  EXPECT_DOUBLE_EQ(p.get_float("fill_brightness_limit"), 0.65);
  // The material carries the same values, pushed on every change.
  const auto material = bar_->get_material();
  ASSERT_NE(material, nullptr);
  EXPECT_DOUBLE_EQ(material->get_shader_parameter("hp_ratio").as_float(), 0.25);
  EXPECT_DOUBLE_EQ(material->get_shader_parameter("seed").as_float(), 20260620.0);
  EXPECT_EQ(material->get_shader_parameter("fill_color").as_color(), bar_->fill_color);
  // A material is made anew only for another shader.
  bar_->set_health_bar_shader(bar_->get_health_bar_shader());
  EXPECT_EQ(bar_->get_material(), material);
  bar_->redraw_now();
  // With a material the bar draws one white shape over its whole size with texture coordinates up
  // to (1, 1). White leaves the shader's colours untinted, and point 2 is the corner opposite the
  // origin.
  ASSERT_EQ(bar_->get_draw_list().size(), 1u);
  const DrawCommand& white = bar_->get_draw_list().commands()[0];
  EXPECT_EQ(white.color, Color(1, 1, 1, 1));
  EXPECT_EQ(white.points[2], Vector2(54, 7));
  EXPECT_EQ(white.uvs[2], Vector2(1, 1));
  // A null shader is a valid argument and takes the material away again.
  bar_->set_health_bar_shader(nullptr);
  EXPECT_EQ(bar_->get_material(), nullptr);
}

TEST(CombatParchmentHealthBar, AMissingShaderWarnsOnceAndTheBarDrawsPlain) {
  // The resource root is shared by the whole process, so it is saved here and restored before the
  // drawing checks.
  const std::string saved = engine::ResourceLoader::get_root();
  const auto root =
      vellicor::test_support::scratch_folder().path() / "combat_health_bar_no_shaders";
  std::filesystem::create_directories(root);
  engine::ResourceLoader::set_root(root.string());
  // A shader loaded by an earlier test could otherwise be served from the cache and the load would
  // not fail. The cache is cleared again after the root is restored, so nothing looked up under
  // the scratch folder lingers.
  engine::ResourceLoader::clear_cache();
  const int before = engine::log_warning_count();
  CombatParchmentHealthBar a, b;
  // Two bars ask for the same missing path, so a warning for each load would raise the count by 2
  // and fail the check.
  a.set_health_bar_shader(engine::ResourceLoader::load_shader(COMBAT_HEALTH_BAR_SHADER));
  b.set_health_bar_shader(engine::ResourceLoader::load_shader(COMBAT_HEALTH_BAR_SHADER));
  // At most once: an earlier test of this process may have warned already.
  EXPECT_LE(engine::log_warning_count(), before + 1);
  engine::ResourceLoader::set_root(saved);
  engine::ResourceLoader::clear_cache();
  std::filesystem::remove_all(root);

  EXPECT_EQ(a.get_material(), nullptr);
  a.set_health(1, 4);
  a.redraw_now();
  // Back, fill and border in the bar's own colours: the health still reads.
  const auto rects = commands_of(a, DrawCommand::Kind::RECT);
  // The parchment bar's plain form has no shade rectangle, so the fill is at index 1 here and not
  // at 2 as in the overlay's own bar.
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0]->color, a.back_color);
  EXPECT_EQ(rects[1]->color, a.low_fill_color);
  // A quarter of the default width: 54 * 0.25 = 13.5.
  EXPECT_FLOAT_EQ(rects[1]->rect.size.x, 13.5f);
  EXPECT_FALSE(rects[2]->filled);
}

TEST(CombatCircleShadow, FourEllipsesLargestFirst) {
  CombatCircleShadow s;
  s.redraw_now();
  const auto polys = commands_of(s, DrawCommand::Kind::POLYGON);
  ASSERT_EQ(polys.size(), 4u);
  const double scales[] = {1.55, 1.25, 1.0, 0.72};
  const double alphas[] = {0.18, 0.3, 0.46, 0.58};
  for (int i = 0; i < 4; ++i) {
    // With 36 points each step is 10 degrees, so point 0 lies on the x axis and point 9 at 90
    // degrees on the y axis. The largest ellipse reaches 26 * 1.55 = 40.3 across and 7 * 1.55 =
    // 10.85 down.
    ASSERT_EQ(polys[i]->points.size(), 36u);
    EXPECT_NEAR(polys[i]->points[0].x, 26 * scales[i], 1e-4);
    EXPECT_NEAR(polys[i]->points[9].y, 7 * scales[i], 1e-4);  // a quarter turn
    // Each layer multiplies the shadow colour's alpha by its own factor, so the outermost has 0.22
    // * 0.18 = 0.0396.
    EXPECT_NEAR(polys[i]->color.a, 0.22 * alphas[i], 1e-6);
  }
  s.configure(Vector2(26, 7), Color(0.96, 0.84, 0.54, 0.42));
  s.redraw_now();
  // The configured alpha replaces the default in the same product, 0.42 * 0.58 = 0.2436, while the
  // red channel passes through unscaled.
  EXPECT_NEAR(commands_of(s, DrawCommand::Kind::POLYGON)[3]->color.a, 0.42 * 0.58, 1e-6);
  EXPECT_EQ(commands_of(s, DrawCommand::Kind::POLYGON)[3]->color.r, 0.96f);
}

TEST(CombatCircleShadow, NothingForAnEmptyRadiusOrAClearColour) {
  struct Case {
    Vector2 radius;
    Color color;
  };
  // Each case breaks one condition alone: a zero x radius, a negative y radius, then an alpha of 0
  // with a good radius.
  const Case cases[] = {{{0, 7}, {0.1, 0.1, 0.1, 0.2}},
                        {{26, -1}, {0.1, 0.1, 0.1, 0.2}},
                        {{26, 7}, {0.1, 0.1, 0.1, 0.0}}};
  for (const Case& c : cases) {
    CombatCircleShadow s;
    s.configure(c.radius, c.color);
    s.redraw_now();
    EXPECT_TRUE(s.get_draw_list().empty());
  }
  // This shadow is never drawn; the point is that a new radius asks for a redraw even when it is
  // an empty one, so an old picture would be replaced.
  CombatCircleShadow s;
  s.set_radius(Vector2(0, 7));
  EXPECT_TRUE(s.is_redraw_queued());
}

}  // namespace
}  // namespace vellicor

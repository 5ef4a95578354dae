// The dice roll overlay in a scene tree: its 3D scene, the die bodies of
// each roll, the caches, the timeline, the snapshot, the drawing, and dice
// that land under their numbers.
#include "combat_ui/combat_dice_roll_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "combat_ui/combat_dice_viewport.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene_tree.h"
#include "engine/three_d/camera_3d.h"
#include "engine/three_d/directional_light_3d.h"
#include "engine/three_d/mesh_instance_3d.h"
#include "engine/three_d/rigid_body_3d.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::DrawCommand;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;
using engine::Vector3;

namespace {

// The smallest descriptor the overlay accepts as a die. Kind matters as well as sides, since it is
// part of what tells one cached material from another.
Dictionary die(int sides, const char* kind, int64_t value) {
  return Dictionary{{"sides", sides}, {"kind", kind}, {"value", value}};
}

// Two of the three dice have the same sides and kind, so this roll can tell a cache keyed by shape
// from one keyed by die index. The texts are given ready made: "7 damage" is not summed from the 3
// and the 4, they merely agree.
Dictionary check_roll() {
  return Dictionary{
      {"callout_text", "Need 9+"},
      {"outcome_text", "Hit"},
      {"damage_text", "7 damage"},
      {"dice", Array{die(20, "check", 14), die(6, "damage_roll", 3), die(6, "damage_roll", 4)}}};
}

// One die of each side count except six, with no texts, so at the reveal nothing but the dice
// writes on the table. The d20 holds 25, more than its faces, as a value with a bonus added would.
Dictionary set_roll() {
  return Dictionary{{"dice", Array{die(4, "die", 2), die(8, "die", 5), die(10, "die", 9),
                                   die(12, "die", 11), die(20, "die", 25)}}};
}

// Holds the scene tree that owns whatever overlay a test makes. The tests drive time either
// through the tree, which exercises the per-frame advance, or by calling the overlay directly.
class OverlayTest : public ::testing::Test {
 protected:
  // Every call puts a new scene in place of the current one, so a test that calls it twice works
  // only with the latest overlay from then on. The step of 0.0 runs the tree once without moving
  // the roll's clock.
  CombatDiceRollOverlay* make(Rect2 layout = Rect2(0, 0, 400, 200)) {
    scene_ = tree_.set_current_scene(std::make_unique<engine::Node>("Scene"));
    auto* o = scene_->create_child<CombatDiceRollOverlay>();
    o->set_layout_rect(layout);
    tree_.step(0.0);
    return o;
  }
  // The camera, the light and the table plane are children of the same world node, so only rigid
  // bodies are kept. Names come in child order, which the tests compare with the order of the dice
  // in the request.
  std::vector<std::string> body_names(const CombatDiceRollOverlay* o) const {
    std::vector<std::string> names;
    for (engine::Node* n : o->get_node("Dice3DViewport/Dice3DWorld")->get_children())
      if (dynamic_cast<engine::RigidBody3D*>(n)) names.push_back(n->get_name());
    return names;
  }
  // The pointers lead into the overlay's own draw list, so collect them after redraw_now() and do
  // not hold them across another redraw. Order is drawing order, which the index arithmetic in the
  // tests below relies on.
  static std::vector<const DrawCommand*> strings(const CombatDiceRollOverlay* o) {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : o->get_draw_list().commands())
      if (c.kind == DrawCommand::Kind::STRING) out.push_back(&c);
    return out;
  }
  // Matches a whole string, not a part of one: looking for "Hit" does not find a longer text that
  // contains it.
  static bool draws_text(const CombatDiceRollOverlay* o, const std::string& text) {
    for (const DrawCommand* c : strings(o))
      if (c->text == text) return true;
    return false;
  }

  engine::SceneTree tree_;
  engine::Node* scene_ = nullptr;
};

TEST_F(OverlayTest, EntersTheTreeHiddenWithItsSceneSizedToTheTable) {
  auto* o = make();
  EXPECT_FALSE(o->is_visible());
  EXPECT_FALSE(o->is_advancing());
  EXPECT_FALSE(o->is_processing());
  CombatDiceViewport* v = o->get_dice_viewport();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->get_name(), "Dice3DViewport");
  EXPECT_TRUE(v->has_transparent_background());
  EXPECT_EQ(v->get_update_mode(), engine::SubViewport::UpdateMode::ALWAYS);
  // On a 400 × 200 stage the minimums shrink with it (by 0.55): a table of
  // 184 × 48 gives 220 × 84 and a view of 84.
  EXPECT_EQ(o->get_table_rect().size, Vector2(184, 48));
  EXPECT_EQ(v->get_size(), Vector2i(220, 84));
  auto* cam = o->get_node_as<engine::Camera3D>("Dice3DViewport/Dice3DWorld/DiceCamera");
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->get_projection(), engine::Camera3D::ProjectionType::ORTHOGONAL);
  // The orthogonal camera's size equals the viewport's height in pixels, so one world unit covers
  // one pixel. That is what lets a die's place on the table serve directly as its place in the 3D
  // world.
  EXPECT_DOUBLE_EQ(cam->get_size(), 84);
  EXPECT_TRUE(cam->is_current());
  EXPECT_EQ(cam->get_global_position(), Vector3(0, 0, 720));
  auto* light =
      o->get_node_as<engine::DirectionalLight3D>("Dice3DViewport/Dice3DWorld/DiceKeyLight");
  ASSERT_NE(light, nullptr);
  EXPECT_DOUBLE_EQ(light->get_energy(), 1.65);
  auto* plane =
      o->get_node_as<engine::MeshInstance3D>("Dice3DViewport/Dice3DWorld/ParchmentTablePlane");
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane->get_scale(), Vector3(184, 48, 1));
  EXPECT_EQ(plane->get_position(), Vector3(0, 0, -34));
  EXPECT_TRUE(body_names(o).empty());

  // A wide stage: 520 × 150 in a viewport of 556 × 186.
  o->set_layout_rect(Rect2(0, 0, 2000, 1000));
  // The view is 36 larger than the table each way (520 + 36 and 150 + 36, as 184 + 36 and 48 + 36
  // before). The viewport, the camera and the plane must all follow a new layout together, or the
  // dice would drift from the drawn table.
  EXPECT_EQ(v->get_size(), Vector2i(556, 186));
  EXPECT_DOUBLE_EQ(cam->get_size(), 186);
  EXPECT_EQ(plane->get_scale(), Vector3(520, 150, 1));
  // A rectangle that is not finite leaves the old one.
  const double nan = std::nan("");
  // One bad size and one bad position: a single component that is not finite is enough to have the
  // whole rectangle ignored.
  o->set_layout_rect(Rect2(0, 0, nan, 300));
  o->set_layout_rect(Rect2(std::numeric_limits<double>::infinity(), 0, 10, 10));
  EXPECT_EQ(o->get_layout_rect(), Rect2(0, 0, 2000, 1000));
}

TEST_F(OverlayTest, EveryRollReplacesTheBodiesAndReusesShapesAndMaterials) {
  // A table of full size: the dice at their own world sizes.
  auto* o = make(Rect2(0, 0, 1280, 720));
  CombatDiceViewport* v = o->get_dice_viewport();
  o->show_roll(check_roll());
  EXPECT_EQ(body_names(o), (std::vector<std::string>{"Die_0_d20", "Die_1_d6", "Die_2_d6"}));
  // Shapes are shared by side count: the two d6 use one, so three dice need two builds.
  EXPECT_EQ(v->get_shape_build_count(), 2);
  // check_20_0, damage_roll_6_1, damage_roll_6_2.
  EXPECT_EQ(v->get_material_build_count(), 3);
  engine::RigidBody3D* body = v->get_die_body(1);
  ASSERT_NE(body, nullptr);
  // These settings keep the physics step from moving the dice. The overlay poses each body from
  // the roll's record, and gravity or a collision would pull it away from its number.
  EXPECT_TRUE(body->is_freeze_enabled());
  EXPECT_EQ(body->get_freeze_mode(), engine::RigidBody3D::FreezeMode::KINEMATIC);
  EXPECT_EQ(body->get_gravity_scale(), 0.0);
  EXPECT_EQ(body->get_collision_layer(), 0u);
  EXPECT_EQ(body->get_collision_mask(), 0u);
  EXPECT_EQ(body->get_scale(), Vector3(17, 17, 17));
  auto* mesh = body->get_node_as<engine::MeshInstance3D>("PolyhedralMesh");
  auto* hull = body->get_node_as<engine::CollisionShape3D>("ConvexCollisionShape");
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(hull, nullptr);
  // A cube: six square faces of two triangles each, and below, a hull of its eight corners.
  EXPECT_EQ(mesh->get_mesh()->surface_get_triangle_count(0), 12);
  auto shape = std::dynamic_pointer_cast<engine::ConvexPolygonShape3D>(hull->get_shape());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->get_points().size(), 8u);

  // The same dice again, at once, mid-roll: new bodies under the same names.
  tree_.step(0.3);
  o->show_roll(check_roll());
  // Were the first roll's bodies still in the world, this list would hold six names or altered
  // ones.
  EXPECT_EQ(body_names(o), (std::vector<std::string>{"Die_0_d20", "Die_1_d6", "Die_2_d6"}));
  EXPECT_EQ(v->get_shape_build_count(), 2);
  EXPECT_EQ(v->get_material_build_count(), 3);

  o->show_roll(set_roll());
  EXPECT_EQ(body_names(o), (std::vector<std::string>{"Die_0_d4", "Die_1_d8", "Die_2_d10",
                                                     "Die_3_d12", "Die_4_d20"}));
  // The d4, d8, d10 and d12 add four shapes to the two already built, and the d20 reuses the one
  // from the check.
  EXPECT_EQ(v->get_shape_build_count(), 6);
  EXPECT_EQ(v->get_die_body(4)->get_scale(), Vector3(15, 15, 15));
  o->show_roll(check_roll());
  o->show_roll(set_roll());
  EXPECT_EQ(v->get_shape_build_count(), 6);
  // Materials are told apart by kind, sides and index, so this d20 of kind "die" at index 4 does
  // not share the check's. The five new ones join the first three, and going back and forth
  // between the two rolls builds nothing more.
  EXPECT_EQ(v->get_material_build_count(), 3 + 5);

  // A roll without dice leaves none.
  o->show_roll(Dictionary{{"dice", Array{1, 2}}});
  EXPECT_TRUE(body_names(o).empty());
}

TEST_F(OverlayTest, TheRollRunsThroughItsPhasesAndHides) {
  auto* o = make();
  // Before any roll the snapshot already answers with its fixed keys, an empty dice list and the
  // phase "complete", so a reader needs no special case.
  Dictionary s = o->get_roll_snapshot();
  EXPECT_FALSE(s.get_bool("visible"));
  EXPECT_EQ(s.get_string("phase"), "complete");
  EXPECT_EQ(s.get_string("mode"), "3d_physics");
  EXPECT_EQ(s.get_string("table_plane"), "parchment");
  EXPECT_EQ(s.get_string("gravity_axis"), "inward_depth");
  EXPECT_TRUE(s.has("viewport_mode"));
  EXPECT_TRUE(s.get_array("dice").empty());

  o->show_roll(check_roll());
  EXPECT_TRUE(o->is_visible());
  EXPECT_TRUE(o->is_advancing());
  // Times since the start of the roll. The phases change at 0.24, 0.82 and 1.44, so each entry
  // falls clearly inside one. By 1.5 the phase is "complete" although the overlay stays visible
  // until 1.76.
  const std::pair<double, const char*> steps[] = {
      {0.1, "callout"}, {0.3, "rolling"}, {0.8, "rolling"}, {1.0, "reveal"}, {1.5, "complete"}};
  double t = 0;
  for (auto [to, phase] : steps) {
    // The tree takes a delta, so the absolute times are turned into steps: 0.1, 0.2, 0.5, 0.2 and
    // 0.5.
    tree_.step(to - t);
    t = to;
    s = o->get_roll_snapshot();
    EXPECT_EQ(s.get_string("phase"), phase) << to;
    EXPECT_NEAR(s.get_float("elapsed"), to, 1e-9);
    EXPECT_TRUE(s.get_bool("visible"));
  }
  // The per-frame advance carries it to 1.76 and stops there.
  tree_.step(0.2);
  // 1.5 + 0.2 is 1.7, still short of the end; the next step would reach 1.9 and is held at 1.76.
  EXPECT_TRUE(o->is_visible());
  tree_.step(0.2);
  EXPECT_FALSE(o->is_visible());
  EXPECT_FALSE(o->is_advancing());
  EXPECT_DOUBLE_EQ(o->get_elapsed(), 1.76);
  s = o->get_roll_snapshot();
  EXPECT_EQ(s.get_string("phase"), "complete");
  EXPECT_FALSE(s.get_bool("visible"));
  // Hiding does not clear the roll: its texts and dice can still be read until the next request
  // replaces them.
  EXPECT_EQ(s.get_string("callout_text"), "Need 9+");
  EXPECT_EQ(s.get_array("dice").size(), 3);

  // Negative and non-finite deltas count as nothing; 5 s ends at once.
  o->show_roll(check_roll());
  o->advance_roll_animation(0.5);
  o->advance_roll_animation(-1.0);
  o->advance_roll_animation(std::nan(""));
  o->advance_roll_animation(std::numeric_limits<double>::infinity());
  EXPECT_DOUBLE_EQ(o->get_elapsed(), 0.5);
  o->advance_roll_animation(5.0);
  EXPECT_DOUBLE_EQ(o->get_elapsed(), 1.76);
  EXPECT_FALSE(o->is_visible());

  // A request whose dice are all junk stays hidden, in its callout.
  o->show_roll(Dictionary{{"dice", Array{"d20", 4}}});
  EXPECT_FALSE(o->is_visible());
  EXPECT_FALSE(o->is_advancing());
  s = o->get_roll_snapshot();
  // The clock was reset to 0 by the request, hence "callout" here and not the "complete" of an
  // overlay that has never rolled. With no callout text given, the default "Rolling" stands in.
  EXPECT_EQ(s.get_string("phase"), "callout");
  EXPECT_FALSE(s.get_bool("visible"));
  EXPECT_EQ(s.get_string("callout_text"), "Rolling");
}

TEST_F(OverlayTest, AtTheRevealTheDiceRestAndTheCalloutIsGone) {
  auto* o = make();
  o->show_roll(check_roll());
  o->advance_roll_animation(0.4);
  o->redraw_now();
  EXPECT_TRUE(draws_text(o, "Need 9+"));  // fading, not yet gone
  EXPECT_FALSE(draws_text(o, "Hit"));
  // 0.4 + 0.42 brings the clock to 0.82, the very start of the reveal, so the dice must be at rest
  // from its first moment and not some frames into it.
  o->advance_roll_animation(0.42);
  o->redraw_now();
  const Dictionary s = o->get_roll_snapshot();
  EXPECT_EQ(s.get_string("phase"), "reveal");
  EXPECT_FALSE(draws_text(o, "Need 9+"));
  EXPECT_TRUE(draws_text(o, "Hit"));
  EXPECT_TRUE(draws_text(o, "7 damage"));
  const Array dice = s.get_array("dice");
  for (int64_t i = 0; i < dice.size(); ++i) {
    const Dictionary d = dice[i].as_dict();
    EXPECT_EQ(d.get_vector3("position_3d"), d.get_vector3("final_position_3d"));
    // The trajectory has four points, and the last one is the resting place.
    EXPECT_EQ(d.get_vector3("position_3d"), d.get_array("trajectory")[3].as_vector3());
    EXPECT_EQ(d.get_vector3("rotation_euler"), d.get_vector3("final_orientation"));
    EXPECT_EQ(d.get_float("spin_progress"), 1.0);
    EXPECT_EQ(d.get_int("display_value"), d.get_int("value"));
    const Vector3 p = d.get_vector3("position_3d");
    // A die's x and y are measured from the table's top left corner, so adding the table's
    // position gives the screen. Its depth plays no part.
    EXPECT_EQ(d.get_vector2("screen_position"), o->get_table_rect().position + Vector2(p.x, p.y));
    EXPECT_EQ(d.get_vector2("position"), d.get_vector2("screen_position"));
    EXPECT_NEAR(d.get_float("rotation_degrees"),
                engine::rad_to_deg(d.get_vector3("rotation_euler").z), 1e-9);
    // The body must carry exactly the orientation of the record, or the die drawn in 3D would
    // disagree with what the snapshot reports.
    EXPECT_EQ(o->get_dice_viewport()->get_die_body(int(i))->get_rotation(),
              d.get_vector3("final_orientation"));
  }
}

TEST_F(OverlayTest, NumbersAreSizedByTheirDieIndex) {
  auto* o = make(Rect2(0, 0, 1280, 720));
  // The sizes expected below are those of an unscaled table, so the test stops here if the stage
  // does not give one.
  ASSERT_EQ(o->get_dice_scale(), 1.0);
  o->show_roll(set_roll());
  o->advance_roll_animation(1.0);
  o->redraw_now();
  // Per die: the shadow, the number, then the mesh label; no callout by now.
  const std::vector<const DrawCommand*> texts = strings(o);
  ASSERT_EQ(texts.size(), 5u * 3);
  // Box width and font size by die index. The width falls by 3 per die down to 39 at the fourth
  // and stays there, whatever the number of sides.
  const std::pair<float, float> expected[] = {{48, 23}, {45, 21}, {42, 20}, {39, 18}, {39, 18}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    for (size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(texts[i * 3 + k]->max_width, expected[i].first);
      EXPECT_EQ(texts[i * 3 + k]->font_size, expected[i].second);
      EXPECT_EQ(texts[i * 3 + k]->alignment, engine::HorizontalAlignment::CENTER);
    }
    EXPECT_EQ(texts[i * 3 + 2]->font_size, 10);
  }
  // At the reveal the value is shown as given, even above the die's faces. Strings come in threes,
  // so the fifth die's number is at 4 * 3 + 1 = 13.
  EXPECT_EQ(texts[4 * 3 + 1]->text, "25");
  EXPECT_EQ(texts[3 * 3 + 2]->text, "d12");

  // On a narrower table the dice and their numbers shrink with it, the
  // numbers never below a size that reads.
  auto* narrow = make();
  const double k = narrow->get_dice_scale();
  ASSERT_LT(k, 1.0);
  narrow->show_roll(set_roll());
  narrow->advance_roll_animation(1.0);
  narrow->redraw_now();
  const std::vector<const DrawCommand*> small = strings(narrow);
  ASSERT_EQ(small.size(), 5u * 3);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // The box scales exactly with the dice, but the font is rounded and has a floor, so it is only
    // checked to lie between that floor and its full size.
    EXPECT_NEAR(small[i * 3 + 1]->max_width, expected[i].first * k, 1e-3);
    EXPECT_LT(small[i * 3 + 1]->font_size, expected[i].second);
    EXPECT_GE(small[i * 3 + 1]->font_size, combat_dice::MIN_DIE_NUMBER_PIXELS);
  }
}

// The die's world point seen through the camera, on the viewport's image,
// and from there on the rectangle the overlay draws the image into.
Vector2 projected_on_screen(const CombatDiceRollOverlay* o, int index) {
  CombatDiceViewport* v = o->get_dice_viewport();
  const engine::Camera3D* cam = v->get_camera();
  const Vector2i px = v->get_size();
  // The aspect ratio comes from the viewport's pixels, not from the table, as this must repeat the
  // projection that the image is rendered with.
  const engine::Projection m = cam->get_projection_matrix(double(px.x) / px.y) *
                               engine::Projection::from_transform(cam->get_view_transform());
  const Vector3 ndc = m.xform_point(v->get_die_body(index)->get_global_position());
  // Normalised coordinates run from -1 to 1 with y upward, while the image has y downward, hence 1
  // - y. In a view of 220 × 84, the point (0.5, 0.5) falls on pixel (165, 21).
  const Vector2 on_image((ndc.x + 1) / 2 * px.x, (1 - ndc.y) / 2 * px.y);
  // The first textured rectangle in the list is taken for the 3D image. The overlay must have been
  // redrawn since its last change, or the place found belongs to an earlier frame.
  for (const DrawCommand& c : o->get_draw_list().commands()) {
    if (c.kind != DrawCommand::Kind::TEXTURE_RECT) continue;
    return c.rect.position +
           Vector2(on_image.x / px.x * c.rect.size.x, on_image.y / px.y * c.rect.size.y);
  }
  // ADD_FAILURE and not an ASSERT, which cannot be used in a function that returns a value. The
  // caller goes on with the zero vector.
  ADD_FAILURE() << "the 3D image is not drawn";
  return Vector2();
}

TEST_F(OverlayTest, EachDieLandsUnderItsNumber) {
  // Beside a stage at the origin, these have an offset, a small size with scaled dice, and a
  // negative origin with fractional sizes, where a forgotten offset or a rounding error would
  // show.
  const Rect2 layouts[] = {Rect2(0, 0, 1280, 720), Rect2(48, 124, 1184, 464),
                           Rect2(10, 20, 400, 200), Rect2(-30, 5, 777.7, 333.3)};
  for (const Rect2& layout : layouts) {
    auto* o = make(layout);
    o->show_roll(set_roll());
    for (double t : {0.0, 0.3, 0.5, 0.7, 1.0}) {
      SCOPED_TRACE(testing::Message() << layout.size.x << "x" << layout.size.y << " t=" << t);
      // The overlay only takes a delta, so the time already elapsed is subtracted. The times must
      // therefore rise: a negative delta would count as nothing.
      o->advance_roll_animation(t - o->get_elapsed());
      o->redraw_now();
      const Array dice = o->get_roll_snapshot().get_array("dice");
      // Early in the roll the callout may be drawn too. Its string has to come after those of the
      // dice for the indices below to hold.
      const std::vector<const DrawCommand*> texts = strings(o);
      for (int i = 0; i < 5; ++i) {
        const Dictionary d = dice[i].as_dict();
        const Vector2 at = d.get_vector2("screen_position");
        const double size = d.get_float("size");
        // The number (second string of the die) is centred in its box at `at`.
        const DrawCommand* number = texts[size_t(i) * 3 + 1];
        // The shown value, not the final one: while the die rolls the number flickers over its
        // faces.
        ASSERT_EQ(number->text, std::to_string(d.get_int("display_value")));
        // The string's point is the left end of its baseline box. For a first die of size 48 at
        // full scale it lies 24 left of the die's centre and 7 below it.
        EXPECT_NEAR(number->points[0].x + size / 2, at.x, 1e-3);
        EXPECT_NEAR(number->points[0].y - 7.0 * o->get_dice_scale(), at.y, 1e-3);
        const Vector2 die_at = projected_on_screen(o, i);
        // Up to a pixel is allowed, since the viewport's size is in whole pixels and a table's
        // need not be.
        EXPECT_LE(die_at.distance_to(at), 1.0) << "die " << i;
      }
    }
  }
}

TEST_F(OverlayTest, TheTableIsShearedByItsTilt) {
  auto* o = make();
  o->show_roll(check_roll());
  // A tilt that is not a number must not reach the table's corners; the tilt reads -0.08
  // afterwards.
  o->set_table_tilt(std::nan(""));
  EXPECT_DOUBLE_EQ(o->get_table_tilt(), -0.08);
  o->redraw_now();
  // The table's fill has to be the first command, so that everything else is painted over it.
  const DrawCommand& fill = o->get_draw_list().commands().front();
  ASSERT_EQ(fill.kind, DrawCommand::Kind::POLYGON);
  const Rect2 t = o->get_table_rect();
  ASSERT_EQ(fill.points.size(), 4u);
  // The shear moves the top edge sideways and leaves the bottom one in place. With a table 184
  // wide at x = 108, the top left corner goes to 108 + 14.72 = 122.72 and the bottom left stays at
  // 108.
  EXPECT_NEAR(fill.points[0].x, t.position.x + 0.08 * t.size.x, 1e-3);
  EXPECT_EQ(fill.points[3], Vector2(t.position.x, t.end().y));
  o->set_table_tilt(0.0);
  o->redraw_now();
  // The command is fetched afresh because the redraw has rebuilt the list that `fill` refers to.
  EXPECT_EQ(o->get_draw_list().commands().front().points[0], t.position);
}

}  // namespace

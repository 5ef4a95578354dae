// The combat scene root: layout rectangles, collaborators found or made,
// the ready sequence's wiring, the debug turn key, the camera and the
// backdrop drawing with its spotlight.
#include "combat_ui/combat_background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_draw_pass.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "engine/canvas/camera_2d.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::DrawCommand;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

bool is_infinite(Vector2 p) {
  return std::isinf(p.x) && std::isinf(p.y);
}

// Rectangles to a thousandth of a pixel: the short-window sizes are products.
void expect_rect(Rect2 got, Rect2 want) {
  EXPECT_NEAR(got.position.x, want.position.x, 1e-3);
  EXPECT_NEAR(got.position.y, want.position.y, 1e-3);
  EXPECT_NEAR(got.size.x, want.size.x, 1e-3);
  EXPECT_NEAR(got.size.y, want.size.y, 1e-3);
}

class BackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::InputMap::get().reset_to_defaults(); }
  void TearDown() override { engine::InputMap::get().reset_to_defaults(); }

  // A root with the children named, on a viewport of the given size.
  CombatBackground* open(std::unique_ptr<CombatBackground> root, Vector2i size = {1152, 648}) {
    tree_.get_root()->set_size(size);
    CombatBackground* raw = root.get();
    tree_.set_current_scene(std::move(root));
    tree_.step(0.0);
    return raw;
  }
  CombatBackground* open_battle(Vector2i size = {1152, 648}) {
    auto scene = build_combat_ui_state_scene();
    auto* root = dynamic_cast<CombatBackground*>(scene.release());
    return open(std::unique_ptr<CombatBackground>(root), size);
  }
  engine::SceneTree tree_;
};

TEST_F(BackgroundTest, LayoutRectanglesAtTheReferenceSize) {
  // At 720 high and taller the settings stand as they are.
  CombatBackground* root = open_battle({1280, 720});
  EXPECT_EQ(root->get_top_strip_rect(), Rect2(48, 48, 1184, 52));
  EXPECT_EQ(root->get_stage_rect(), Rect2(48, 124, 1184, 464));
  EXPECT_EQ(root->get_hud_rect(), Rect2(48, 544, 1184, 128));
  EXPECT_EQ(root->get_turn_order_beads()->get_layout_rect(), Rect2(58, 58, 1164, 32));
  EXPECT_EQ(root->get_tactical_grid()->get_stage_rect(), root->get_stage_rect());
  // A shorter window shrinks margin, strip, gap, HUD and overlap with its
  // height: 648 high by 0.9, so the stage is 418 high rather than 392.
  tree_.get_root()->set_size(Vector2i(1152, 648));
  expect_rect(root->get_top_strip_rect(), Rect2(43.2, 43.2, 1065.6, 46.8));
  expect_rect(root->get_stage_rect(), Rect2(43.2, 111.6, 1065.6, 417.6));
  expect_rect(root->get_hud_rect(), Rect2(43.2, 489.6, 1065.6, 115.2));
  expect_rect(root->get_turn_order_beads()->get_layout_rect(), Rect2(53.2, 53.2, 1045.6, 26.8));
  // 540 high by 0.75: the stage is 348 high rather than 284.
  tree_.get_root()->set_size(Vector2i(960, 540));
  expect_rect(root->get_stage_rect(), Rect2(36, 93, 888, 348));
  expect_rect(root->get_tactical_grid()->get_stage_rect(), Rect2(36, 93, 888, 348));
  expect_rect(root->get_turn_order_beads()->get_layout_rect(), Rect2(46, 46, 868, 19));
}

TEST_F(BackgroundTest, TinyViewportsKeepSidesOfOne) {
  // The sizes shrink to half and no further.
  CombatBackground* root = open_battle({10, 10});
  EXPECT_EQ(root->get_top_strip_rect(), Rect2(24, 24, 1, 26));
  EXPECT_EQ(root->get_stage_rect(), Rect2(24, 62, 1, 1));
  EXPECT_EQ(root->get_hud_rect(), Rect2(24, -78, 1, 64));
  EXPECT_EQ(root->get_tactical_grid_snapshot().get_rect2("rect"), Rect2());
  // A zero viewport puts the camera on the configured window's centre.
  tree_.get_root()->set_size(Vector2i(0, 0));
  EXPECT_EQ(root->get_combat_camera()->get_position(), Vector2(576, 324));
  tree_.get_root()->set_size(Vector2i(800, 600));
  EXPECT_EQ(root->get_combat_camera()->get_position(), Vector2(400, 300));
  EXPECT_TRUE(root->get_combat_camera()->is_current());
  // Settings that are not numbers read as their defaults.
  root->outer_margin = std::numeric_limits<double>::quiet_NaN();
  root->hud_height = std::numeric_limits<double>::infinity();
  expect_rect(root->get_stage_rect(), Rect2(40, 103.3333, 720, 386.6667));
}

TEST_F(BackgroundTest, TheBattleAssemblesOnTheDefaultEncounter) {
  CombatBackground* root = open_battle();
  CombatTurnController* controller = root->get_turn_controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->get_turn_count(), 8);
  EXPECT_EQ(root->turn_flow().active_entry().get_string("id"), "hero_noodle");
  EXPECT_EQ(root->get_encounter_state()->get_remaining_actions("hero_noodle"), 3);
  EXPECT_EQ(root->get_turn_order_beads()->get_bead_count(), 8);
  // The grid was made, at z 1, and holds the roster's placements.
  CombatTacticalGrid* grid = root->get_tactical_grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->get_name(), "TacticalGrid");
  EXPECT_EQ(grid->get_z_index(), 1);
  EXPECT_EQ(root->get_tactical_grid_snapshot().get_dict("placements").size(), 8);
  // Tiles of 49 on a 784 x 294 board: the 1022.4 x 374.4 inside the stage
  // (its padding shrunk with the window to 21.6) holds the six rows and a
  // row and a half of head room above them for the figures of the top row;
  // the board is centred in what is left.
  EXPECT_EQ(root->get_tactical_combatant_position("hero_noodle"),
            grid->get_tile_center(Vector2i(1, 2)));
  EXPECT_EQ(grid->get_tile_size(), 49.0);
  const Vector2 first = root->get_tactical_tile_center(Vector2i(0, 0));
  EXPECT_NEAR(first.x, 184 + 24.5, 1e-3);
  EXPECT_NEAR(first.y, 210.15 + 24.5, 1e-3);
  EXPECT_TRUE(is_infinite(root->get_tactical_combatant_position("nobody")));
  CombatStageHost* host = root;
  expect_rect(host->get_stage_rect(), Rect2(43.2, 111.6, 1065.6, 417.6));
}

TEST_F(BackgroundTest, KeyNAdvancesOneTurnAndStartsItsBudget) {
  CombatBackground* root = open_battle();
  EXPECT_TRUE(engine::InputMap::get().has_action(CombatBackground::DEBUG_ADVANCE_TURN_ACTION));
  EXPECT_EQ(root->get_encounter_state()->get_remaining_actions("blob_a"), 0);
  tree_.dispatch_input(engine::InputEventKey(engine::Key::N, true));
  EXPECT_EQ(root->get_active_turn_index(), 1);
  EXPECT_EQ(root->turn_flow().active_entry().get_string("id"), "blob_a");
  EXPECT_EQ(root->get_encounter_state()->get_remaining_actions("blob_a"), 3);
  EXPECT_EQ(root->get_turn_order_beads()->get_active_index(), 1);
  // Release and other keys do nothing; the binding is made once.
  tree_.dispatch_input(engine::InputEventKey(engine::Key::N, false));
  tree_.dispatch_input(engine::InputEventKey(engine::Key::M, true));
  EXPECT_EQ(root->get_active_turn_index(), 1);
  EXPECT_EQ(
      engine::InputMap::get().action_get_events(CombatBackground::DEBUG_ADVANCE_TURN_ACTION).size(),
      1u);
}

TEST_F(BackgroundTest, MissingCollaboratorsGiveNeutralValues) {
  CombatBackground* root = open(std::make_unique<CombatBackground>());
  EXPECT_EQ(root->advance_turn(), -1);
  EXPECT_EQ(root->get_active_turn_index(), -1);
  EXPECT_EQ(root->turn_flow().active_entry().get_string("id"), "hero_1");
  EXPECT_EQ(root->turn_flow().active_entry().get_string("name"), "Noodle");
  EXPECT_EQ(root->get_combat_camera(), nullptr);
  // No grid child: one was made, laid out in the stage.
  ASSERT_NE(root->get_tactical_grid(), nullptr);
  EXPECT_EQ(root->get_tactical_grid()->get_z_index(), 1);
  EXPECT_EQ(root->get_tactical_grid()->get_stage_rect(), root->get_stage_rect());

  // With the grid switched off and none in the scene, no grid positions.
  auto no_grid = std::make_unique<CombatBackground>();
  no_grid->show_tactical_grid = false;
  root = open(std::move(no_grid));
  EXPECT_EQ(root->get_tactical_grid(), nullptr);
  EXPECT_TRUE(is_infinite(root->get_tactical_combatant_position("hero_noodle")));
  EXPECT_FALSE(root->get_tactical_grid_snapshot().get_bool("enabled", true));
  EXPECT_EQ(root->get_tactical_grid_snapshot().get_int("columns", -1), 0);

  // A grid of the scene's own is hidden but still laid out.
  auto hidden = std::make_unique<CombatBackground>();
  hidden->show_tactical_grid = false;
  auto* grid = hidden->add_child(std::make_unique<CombatTacticalGrid>());
  root = open(std::move(hidden));
  EXPECT_FALSE(grid->is_visible());
  EXPECT_EQ(grid->get_stage_rect(), root->get_stage_rect());
  EXPECT_FALSE(is_infinite(root->get_tactical_combatant_position("hero_noodle")));
}

TEST_F(BackgroundTest, AControllerAddedLaterIsFoundOnFirstUse) {
  CombatBackground* root = open(std::make_unique<CombatBackground>());
  EXPECT_EQ(root->get_turn_controller(), nullptr);
  auto* controller = root->add_child(std::make_unique<CombatTurnController>());
  EXPECT_EQ(root->get_turn_controller(), controller);
  controller->set_turn_order(CombatTurnFlow::placeholder_turn_order());
  EXPECT_EQ(root->advance_turn(), 1);
}

TEST_F(BackgroundTest, SpotlightOfTheFirstHero) {
  CombatBackground* root = open_battle();
  root->show_active_turn_spotlight = true;
  // On the board the beam falls on the hero's own tile, sized as the marks
  // are for the tile (49 of the reference 104).
  const Vector2 feet = root->get_tactical_combatant_position("hero_noodle");
  EXPECT_EQ(root->get_active_turn_spotlight_target(), feet);
  const double k = 49.0 / 104.0;
  const std::vector<Vector2> points = root->get_active_turn_spotlight_shape_points();
  ASSERT_EQ(points.size(), 17u);
  EXPECT_EQ(points, CombatDrawPass::spotlight_outline(root->get_stage_rect(), feet, 22 * k, 68 * k,
                                                      118 * k));
  EXPECT_NEAR(points[1].x - points[0].x, 44 * k, 1e-3);

  // Without a board it stands where the turn entry's stage ratio says.
  root->get_turn_controller()->set_turn_order(engine::Array{
      Dictionary{{"id", "x"}, {"stage_x_ratio", 0.12}, {"stage_baseline_from_bottom", 50.0}}});
  const Vector2 at = root->get_active_turn_spotlight_target();
  EXPECT_NEAR(at.x, 43.2 + 1065.6 * 0.12, 1e-3);
  EXPECT_NEAR(at.y, 529.2 - 50, 1e-3);
  const std::vector<Vector2> own = root->get_active_turn_spotlight_shape_points();
  ASSERT_EQ(own.size(), 17u);
  EXPECT_NEAR(own[1].x - own[0].x, 44.0, 1e-3);
  root->get_turn_controller()->set_turn_order(engine::Array{Dictionary{{"id", "hero_noodle"}}});

  root->redraw_now();
  int polygons = 0;
  for (const DrawCommand& c : root->get_draw_list().commands())
    polygons += c.kind == DrawCommand::Kind::POLYGON;
  EXPECT_EQ(polygons, 6);  // three beams and three floor glows
}

TEST_F(BackgroundTest, SpotlightEdgeCases) {
  // A target high on the stage: the beam keeps its minimum length.
  const Rect2 stage(48, 124, 1056, 392);
  const auto high = CombatDrawPass::spotlight_outline(stage, Vector2(300, 200), 22, 68, 118);
  EXPECT_NEAR(high[6].y, 130 + 48 - 10, 1e-4);
  EXPECT_NEAR(high[9].y, 130 + 48, 1e-4);

  // A target on the stage's bottom edge lies outside it: nothing drawn.
  CombatBackground* root = open(std::make_unique<CombatBackground>());
  root->add_child(std::make_unique<CombatTurnController>())
      ->set_turn_order(engine::Array{
          Dictionary{{"id", "x"}, {"stage_x_ratio", 0.5}, {"stage_baseline_from_bottom", 0.0}}});
  root->show_active_turn_spotlight = true;
  EXPECT_TRUE(root->get_active_turn_spotlight_shape_points().empty());
  root->redraw_now();
  for (const DrawCommand& c : root->get_draw_list().commands())
    EXPECT_NE(c.kind, DrawCommand::Kind::POLYGON);

  // One soft layer: the widest, faintest beam and the largest ellipse.
  root->get_turn_controller()->set_turn_order(
      engine::Array{Dictionary{{"id", "x"}}});  // no ratios: the stage centre
  root->active_turn_spotlight_soft_layer_count = 0;
  root->redraw_now();
  std::vector<const DrawCommand*> polys;
  for (const DrawCommand& c : root->get_draw_list().commands())
    if (c.kind == DrawCommand::Kind::POLYGON) polys.push_back(&c);
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_NEAR(polys[0]->color.a, 0.11 * 0.12, 1e-6);
  EXPECT_NEAR(polys[1]->color.a, 0.11 * 0.08, 1e-6);
  EXPECT_EQ(polys[1]->points.size(), 20u);
  EXPECT_NEAR(polys[0]->points[0].x, 576 - (22 + 7), 1e-3);
}

TEST_F(BackgroundTest, DefaultBackdropAndItsSwitches) {
  CombatBackground* root = open_battle();
  // The battle scene lights the active combatant; the plain backdrop does not.
  EXPECT_TRUE(root->is_active_turn_spotlight_visible());
  root->show_active_turn_spotlight = false;
  root->redraw_now();
  // Four margin bands, the content outline, two framed rectangles of three
  // rectangles each, and the ground line.
  const auto& cmds = root->get_draw_list().commands();
  ASSERT_EQ(cmds.size(), 12u);
  expect_rect(cmds[5].rect, Rect2(43.2, 43.2, 1065.6, 46.8));
  expect_rect(cmds[8].rect, Rect2(43.2, 111.6, 1065.6, 417.6));
  expect_rect(cmds[10].rect, Rect2(51.2, 119.6, 1049.6, 401.6));
  ASSERT_EQ(cmds[11].points.size(), 2u);
  expect_rect(Rect2(cmds[11].points[0], cmds[11].points[1] - cmds[11].points[0]),
              Rect2(85.2, 445.2, 981.6, 0));
  root->show_stage_center_glow = true;
  root->show_bottom_bar = true;
  root->redraw_now();
  int circles = 0, polygons = 0;
  for (const DrawCommand& c : root->get_draw_list().commands()) {
    circles += c.kind == DrawCommand::Kind::CIRCLE;
    polygons += c.kind == DrawCommand::Kind::POLYGON;
  }
  EXPECT_EQ(circles, 1);
  EXPECT_EQ(polygons, 4);  // the four arches
}

TEST_F(BackgroundTest, TheMarkMaterialReachesTheGridAndLeavesWithItsShader) {
  auto made = std::make_unique<CombatBackground>();
  made->set_mark_shader(
      engine::Shader::from_code("void fragment() {}", "shaders/parchment_ui_mark"));
  CombatBackground* root = open(std::move(made));
  const auto material = root->get_mark_material();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(root->get_material(), material);
  EXPECT_EQ(root->get_tactical_grid()->get_material(), material);
  EXPECT_EQ(root->get_tactical_grid_snapshot().get_string("shader_path"),
            "shaders/parchment_ui_mark");
  EXPECT_DOUBLE_EQ(material->get_shader_parameter("brightness_limit").as_float(), 0.86);
  EXPECT_DOUBLE_EQ(material->get_shader_parameter("seed").as_float(), 20260620.0);
  root->set_mark_shader(nullptr);
  tree_.step(0.016);
  EXPECT_EQ(root->get_material(), nullptr);
  EXPECT_EQ(root->get_tactical_grid()->get_material(), nullptr);
}

}  // namespace
}  // namespace vellicor

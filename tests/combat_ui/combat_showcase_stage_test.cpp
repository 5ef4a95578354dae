// The creature showcase stage and the parchment surface: their rectangles on
// a few viewports, what they draw, and resizes.
#include "combat_ui/creature_enemy_showcase.h"

#include <gtest/gtest.h>

#include <limits>

#include "combat_ui/combat_board_dev_scene.h"
#include "combat_ui/combat_parchment_surface.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "engine/input/input_event.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor {
namespace {

using engine::DrawCommand;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

// Puts scene nodes into a real scene tree, sizes the root viewport and reads back rectangles, draw
// commands and state. The fixture owns the tree, and each test starts with show(), which hands the
// node over and returns a raw pointer for the checks. Rectangles are read straight after a resize,
// but a test that resizes must step the tree again before it looks at draw commands.
class StageTest : public ::testing::Test {
 protected:
  template <typename T>
  T* show(std::unique_ptr<T> node, Vector2i size) {
    // The size is set before the node enters the tree, so the first step already draws at that
    // size.
    tree_.get_root()->set_size(size);
    // Taken before the move, which leaves `node` empty; the tree owns the object from then on.
    T* raw = node.get();
    tree_.set_current_scene(std::move(node));
    tree_.step(0.0);
    return raw;
  }
  engine::SceneTree tree_;
};

TEST_F(StageTest, ShowcaseRectanglesFollowTheViewport) {
  auto* s = show(std::make_unique<CreatureEnemyShowcase>(), Vector2i(960, 540));
  CombatStageHost* host = s;
  // Side margins of 48 leave 960 - 96 = 864; 124 above and 120 below leave 540 - 244 = 296.
  EXPECT_EQ(host->get_stage_rect(), Rect2(48, 124, 864, 296));
  EXPECT_EQ(s->get_top_strip_rect(), Rect2(48, 48, 864, 52));
  EXPECT_EQ(s->get_ground_line_start(), Vector2(90, 336));
  EXPECT_EQ(s->get_ground_line_end(), Vector2(870, 336));
  // The showcase has no position for this id and answers with infinity on both axes, which a
  // caller must test for before using the point.
  const Vector2 no_place = host->get_tactical_combatant_position("blob_a");
  EXPECT_TRUE(std::isinf(no_place.x) && std::isinf(no_place.y));

  // Too narrow, too low: the rectangles keep a side of 1.
  tree_.get_root()->set_size(Vector2i(80, 100));
  EXPECT_EQ(s->get_stage_rect(), Rect2(48, 124, 1, 1));
  EXPECT_EQ(s->get_top_strip_rect(), Rect2(48, 48, 1, 52));
  // A NaN margin has to give the same rectangle as 48; left in the sums, it would turn the whole
  // rectangle into NaN.
  s->outer_margin = std::numeric_limits<double>::quiet_NaN();
  tree_.get_root()->set_size(Vector2i(960, 540));
  EXPECT_EQ(s->get_stage_rect(), Rect2(48, 124, 864, 296));
}

TEST_F(StageTest, ShowcaseDrawsMarginStripStageAndGroundLineAndRedrawsOnResize) {
  auto* s = show(std::make_unique<CreatureEnemyShowcase>(), Vector2i(960, 540));
  const auto& cmds = s->get_draw_list().commands();
  ASSERT_EQ(cmds.size(), 12u);
  // The top and bottom bands span the full width, and the side bands fill the 540 - 44 = 496
  // between them, so no corner is painted twice.
  EXPECT_EQ(cmds[0].rect, Rect2(0, 0, 960, 22));
  EXPECT_EQ(cmds[1].rect, Rect2(0, 518, 960, 22));
  EXPECT_EQ(cmds[2].rect, Rect2(0, 22, 22, 496));
  EXPECT_EQ(cmds[3].rect, Rect2(938, 22, 22, 496));
  EXPECT_EQ(cmds[4].rect, Rect2(22, 22, 916, 496));
  EXPECT_EQ(cmds[7].rect, Rect2(56, 56, 848, 36));
  EXPECT_EQ(cmds[8].rect, Rect2(48, 124, 864, 296));
  EXPECT_EQ(cmds[11].kind, DrawCommand::Kind::LINE);
  EXPECT_EQ(cmds[11].points[0], Vector2(90, 336));
  const uint64_t before = s->get_draw_generation();
  tree_.get_root()->set_size(Vector2i(1152, 648));
  tree_.step(0.016);
  EXPECT_GT(s->get_draw_generation(), before);
  EXPECT_EQ(s->get_draw_list().commands()[8].rect, Rect2(48, 124, 1056, 404));
}

TEST_F(StageTest, ParchmentSurfaceFillsTheViewportPlainOrThroughItsShader) {
  auto* p = show(std::make_unique<CombatParchmentSurface>(), Vector2i(640, 360));
  EXPECT_EQ(p->get_material(), nullptr);
  ASSERT_EQ(p->get_draw_list().size(), 1u);
  EXPECT_EQ(p->get_draw_list().commands()[0].rect, Rect2(0, 0, 640, 360));
  EXPECT_EQ(p->get_draw_list().commands()[0].color, p->base_color);
  tree_.get_root()->set_size(Vector2i(300, 200));
  tree_.step(0.016);
  EXPECT_EQ(p->get_draw_list().commands()[0].rect, Rect2(0, 0, 300, 200));

  auto shader = engine::Shader::from_code("void fragment() {}", "shaders/procedural_parchment");
  p->set_parchment_shader(shader);
  const auto material = p->get_material();
  ASSERT_NE(material, nullptr);
  // This value is odd and above 2^24, so it survives only if the parameter is kept in double
  // precision.
  EXPECT_EQ(material->get_shader_parameter("seed").as_float(), 20260619.0);
  // The arguments here and on the next line are the opposite of what is expected, so a read that
  // fell back to them would fail.
  EXPECT_EQ(material->get_shader_parameter("terrain_enabled").as_bool(true), false);
  EXPECT_EQ(material->get_shader_parameter("terrain_strength").as_float(1.0), 0.0);
  EXPECT_EQ(material->get_shader_parameter("fiber_color").as_color(), p->fiber_color);
  // Setting the same shader again must keep the material object, not build an equal one.
  p->set_parchment_shader(shader);
  EXPECT_EQ(p->get_material(), material);
  p->set_parchment_shader(nullptr);
  EXPECT_EQ(p->get_material(), nullptr);
}

TEST_F(StageTest, BoardDevSceneLaysOutAndSpacePassesTheTurn) {
  engine::Node* scene = show(build_combat_board_dev_scene(), Vector2i(1152, 648));
  auto* grid = scene->get_node_as<CombatTacticalGrid>("TacticalGrid");
  auto* beads = scene->get_node_as<CombatTurnOrderBeads>("TurnOrderBeads");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(beads, nullptr);
  EXPECT_EQ(grid->get_stage_rect(), Rect2(48, 124, 1056, 392));
  EXPECT_EQ(grid->get_snapshot().get_dict("placements").size(), 8);
  EXPECT_FALSE(grid->get_reachable_tiles().empty());
  EXPECT_EQ(beads->get_layout_rect(), Rect2(58, 58, 1036, 32));
  EXPECT_EQ(beads->get_bead_count(), 8);
  EXPECT_EQ(beads->get_active_index(), 0);
  // A press and a release together move the index by one, so only one of the two events may pass
  // the turn.
  tree_.dispatch_input(engine::InputEventKey(engine::Key::SPACE, true));
  tree_.dispatch_input(engine::InputEventKey(engine::Key::SPACE, false));
  EXPECT_EQ(beads->get_active_index(), 1);
  tree_.get_root()->set_size(Vector2i(800, 500));
  EXPECT_EQ(grid->get_stage_rect(), Rect2(48, 124, 704, 244));
}

}  // namespace
}  // namespace vellicor

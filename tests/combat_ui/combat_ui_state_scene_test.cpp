// The battle scene as authored: its named services, the four heroes and four
// blobs with their children, standing on their grid tiles, and the switches
// the scene sets or leaves at their defaults.
#include "combat_ui/combat_ui_state_scene.h"

#include <gtest/gtest.h>

#include "combat_ui/combat_background.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_unit_marks.h"
#include "combat_ui/combat_unit_overlay.h"
#include "engine/input/input_map.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor {
namespace {

using engine::Vector2;
using engine::Vector2i;

// Each test gets a newly built battle scene in a 1152 x 648 root that has already run one frame.
// The tree owns the scene; root_ only points into it and is good for as long as tree_ holds that
// scene.
class BattleSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.get_root()->set_size(Vector2i(1152, 648));
    auto scene = build_combat_ui_state_scene();
    // The raw pointer has to be taken before the move, since the unique_ptr is empty afterwards
    // while the scene itself stays at the same address. A root of another type gives null.
    root_ = dynamic_cast<CombatBackground*>(scene.get());
    tree_.set_current_scene(std::move(scene));
    tree_.step(1.0 / 60.0);
  }
  // The input map is reached through a global accessor and outlives the fixture, so it is put back
  // to keep one test's bindings from reaching the next.
  void TearDown() override { engine::InputMap::get().reset_to_defaults(); }
  engine::SceneTree tree_;
  CombatBackground* root_ = nullptr;
};

TEST_F(BattleSceneTest, HoldsTheNamedServicesAndSwitches) {
  ASSERT_NE(root_, nullptr);
  // Names are paths from the root, so "ImpactFeedback/Overlay" has to be a child of
  // ImpactFeedback. EXPECT with the name streamed in lets one run report every missing node.
  for (const char* name : {"TurnController", "TurnOrderBeads", "EventBus", "PresentationDirector",
                           "ImpactFeedback", "ImpactFeedback/Overlay", "CombatCamera", "ActionBar",
                           "PartyLineup", "EnemyLineup", "TacticalGrid"})
    EXPECT_NE(root_->get_node_or_null(name), nullptr) << name;
  EXPECT_TRUE(root_->show_dice_roll_overlay);
  ASSERT_NE(root_->get_mark_shader(), nullptr);
  EXPECT_EQ(root_->get_mark_shader()->get_path(), "shaders/parchment_ui_mark");
  EXPECT_TRUE(root_->is_active_turn_spotlight_visible());
  EXPECT_FALSE(root_->is_stage_center_glow_visible());
  EXPECT_FALSE(root_->is_bottom_bar_visible());
}

TEST_F(BattleSceneTest, FourHeroesAndFourBlobsOnTheirTiles) {
  // Entry i is compared with child i of the lineup, so this table fixes the order of the heroes as
  // well as their ids and labels.
  const struct {
    const char* id;
    const char* label;
  } heroes[] = {{"hero_noodle", "Noodle"},
                {"hero_scout", "Scout"},
                {"hero_brass", "Brass"},
                {"hero_patch", "Patch"}};
  engine::Node* party = root_->get_node_or_null("PartyLineup");
  ASSERT_NE(party, nullptr);
  // An exact count keeps get_child(i) in range for the loop and also fails on an extra child.
  ASSERT_EQ(party->get_child_count(), 4);
  for (int i = 0; i < 4; ++i) {
    auto* mark = dynamic_cast<CombatCharacterMark*>(party->get_child(i));
    ASSERT_NE(mark, nullptr) << i;
    EXPECT_EQ(mark->get_combatant_id(), heroes[i].id);
    EXPECT_EQ(mark->get_character_label(), heroes[i].label);
    for (const char* child : {"SpriteStack/MeleeAnimatedSprite", "MeleeCircleShadow", "UnitOverlay",
                              "UnitOverlay/HealthBar"})
      EXPECT_NE(mark->get_node_or_null(child), nullptr) << heroes[i].id << " " << child;
    // The expected place comes from the root's own lookup, so this checks that mark and board
    // agree, with no tolerance. It doesn't say which tile that is; the blob_a check at the end
    // does so for one unit.
    EXPECT_EQ(mark->get_position(), root_->get_tactical_combatant_position(heroes[i].id))
        << heroes[i].id;
  }
  const char* blob_ids[] = {"blob_a", "blob_b", "blob_c", "blob_d"};
  const char* blob_labels[] = {"Blob A", "Blob B", "Blob C", "Blob D"};
  engine::Node* enemies = root_->get_node_or_null("EnemyLineup");
  ASSERT_NE(enemies, nullptr);
  ASSERT_EQ(enemies->get_child_count(), 4);
  for (int i = 0; i < 4; ++i) {
    auto* mark = dynamic_cast<CombatEnemyMark*>(enemies->get_child(i));
    ASSERT_NE(mark, nullptr) << i;
    EXPECT_EQ(mark->get_combatant_id(), blob_ids[i]);
    EXPECT_EQ(mark->get_enemy_label(), blob_labels[i]);
    for (const char* child :
         {"Sprite", "CircleShadow", "GooBurst", "UnitOverlay", "UnitOverlay/HealthBar"})
      EXPECT_NE(mark->get_node_or_null(child), nullptr) << blob_ids[i] << " " << child;
    EXPECT_EQ(mark->get_position(), root_->get_tactical_combatant_position(blob_ids[i]))
        << blob_ids[i];
  }
  // The first blob stands on its tile centre of the 16 x 6 board.
  EXPECT_EQ(root_->get_tactical_combatant_position("blob_a"),
            root_->get_tactical_tile_center(Vector2i(14, 2)));
}

TEST_F(BattleSceneTest, HealthBarsShowTheModelsHitPoints) {
  auto* blob = dynamic_cast<CombatEnemyMark*>(root_->get_node_or_null("EnemyLineup")->get_child(0));
  ASSERT_NE(blob, nullptr);
  auto* overlay = blob->get_node_as<CombatUnitOverlay>("UnitOverlay");
  ASSERT_NE(overlay, nullptr);
  // Nothing in the test sets health, so 12 of 12 must have reached the overlay while the scene was
  // built and stepped.
  EXPECT_EQ(overlay->get_max_hp(), 12);
  EXPECT_EQ(overlay->get_current_hp(), 12);
}

TEST_F(BattleSceneTest, MarksFollowAResize) {
  // The scene was already laid out at 1152 x 648. The step after the new size gives it a frame to
  // settle before positions are read.
  tree_.get_root()->set_size(Vector2i(1280, 720));
  tree_.step(1.0 / 60.0);
  auto* hero =
      dynamic_cast<CombatCharacterMark*>(root_->get_node_or_null("PartyLineup")->get_child(0));
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->get_position(), root_->get_tactical_combatant_position("hero_noodle"));
  EXPECT_EQ(root_->get_tactical_grid()->get_stage_rect(), root_->get_stage_rect());
}

// A unit is as many tiles tall in a wide desktop or a 4K window as in a
// laptop's: the marks are drawn to the board's tiles at every size.
TEST(BattleSceneSizes, UnitsAreDrawnToTheTilesAtEverySize) {
  const Vector2i windows[] = {{1280, 720}, {1920, 1080}, {3840, 2160}, {960, 540}};
  // One reference height per unit, in tiles, where 0 means not yet measured. The first window
  // fills both and the other three are compared with them.
  double tiles_tall[2] = {0, 0};
  for (Vector2i window : windows) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    // A new tree for each window means the scene is built at that size, not resized to it.
    engine::SceneTree tree;
    tree.get_root()->set_size(window);
    auto* root =
        dynamic_cast<CombatBackground*>(tree.set_current_scene(build_combat_ui_state_scene()));
    tree.step(1.0 / 60.0);
    const double tile = root->get_tactical_grid()->get_tile_size();
    const CombatUnitMarks marks(*root);
    int i = 0;
    for (const char* id : {"hero_noodle", "blob_a"}) {
      const std::optional<engine::Rect2> bounds = marks.screen_hit_bounds(id);
      ASSERT_TRUE(bounds) << id;
      // Dividing by the tile size takes the window out of the figure: 128 px on 64 px tiles and
      // 256 px on 128 px tiles are both 2 tiles.
      const double tall = bounds->size.y / tile;
      if (tiles_tall[i] == 0) tiles_tall[i] = tall;
      // The tolerance is 2% of the reference, so 2.0 tiles allows 1.96 to 2.04.
      EXPECT_NEAR(tall, tiles_tall[i], 0.02 * tiles_tall[i]) << id << " on " << tile << " px tiles";
      ++i;
    }
  }
}

}  // namespace
}  // namespace vellicor

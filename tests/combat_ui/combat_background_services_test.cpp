// The combat scene root with its presentation services: the action bar's
// place, the impact feedback and camera shake, the event flow, and the dice
// roll overlay made on first use.
#include <gtest/gtest.h>

#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_dice_table.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_impact_feedback.h"
#include "combat_ui/combat_presentation_director.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "engine/canvas/camera_2d.h"
#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

// Opens a combat scene in a real scene tree and checks that its root places, connects and resizes
// the services around it. Each test gets its root through open(), which sizes the viewport, hands
// the scene to the tree and steps one frame. The tests then drive the root by resizing the window,
// emitting the feedback's signal or passing in action results, and read the outcome back from the
// services. The tree owns the scene, so the returned pointer is a borrowed one.
class ServicesTest : public ::testing::Test {
 protected:
  // The input map is shared by the whole process, and opening a scene registers a debug action in
  // it, so the reset keeps that binding out of later tests.
  void TearDown() override { engine::InputMap::get().reset_to_defaults(); }
  CombatBackground* open(std::unique_ptr<engine::Node> scene, Vector2i size = {1152, 648}) {
    // The size is set first so that the first layout already sees it. The raw pointer is taken
    // before the move empties the unique_ptr, and is null if the scene's root is of another type.
    tree_.get_root()->set_size(size);
    auto* root = dynamic_cast<CombatBackground*>(scene.get());
    tree_.set_current_scene(std::move(scene));
    tree_.step(0.0);
    return root;
  }
  engine::SceneTree tree_;
};

TEST_F(ServicesTest, TheBattlePlacesItsServices) {
  CombatBackground* root = open(build_combat_ui_state_scene());
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->get_action_bar(), nullptr);
  // In the 648-high window the bar shrinks with the HUD, by 0.9.
  EXPECT_NEAR(root->get_action_bar()->get_position().x, 415.8, 1e-3);
  // The bar starts 32 below the HUD's top at full size: 489.6 + 32 * 0.9 = 518.4.
  EXPECT_NEAR(root->get_action_bar()->get_position().y, 518.4, 1e-3);
  EXPECT_NEAR(root->get_action_bar()->get_scale().x, 0.9, 1e-6);
  ASSERT_NE(root->get_impact_feedback(), nullptr);
  EXPECT_EQ(root->get_impact_feedback()->get_viewport_size(), Vector2(1152, 648));
  ASSERT_NE(root->get_combat_event_bus(), nullptr);
  ASSERT_NE(root->get_presentation_director(), nullptr);
  EXPECT_TRUE(root->get_combat_event_bus()->combat_event_step.is_connected(
      root->get_presentation_director(), &CombatPresentationDirector::apply_combat_event_step));
  // A resize moves the bar and resizes the impact layer.
  tree_.get_root()->set_size(Vector2i(1280, 720));
  // No step runs after the resize, so the layout has to follow within set_size itself.
  EXPECT_EQ(root->get_action_bar()->get_position(), Vector2(462, 576));
  EXPECT_EQ(root->get_action_bar()->get_scale(), Vector2(1, 1));
  EXPECT_EQ(root->get_impact_feedback()->get_viewport_size(), Vector2(1280, 720));
}

TEST_F(ServicesTest, TheShakeOffsetReachesTheCamera) {
  CombatBackground* root = open(build_combat_ui_state_scene());
  root->get_impact_feedback()->camera_offset_changed.emit(Vector2(3, -2));
  EXPECT_EQ(root->get_combat_camera()->get_offset(), Vector2(3, -2));
  EXPECT_EQ(root->get_combat_camera()->get_position(), Vector2(576, 324));
  // A zero offset brings the camera back to rest because each emit replaces the last offset; added
  // up, it would stay at (3, -2).
  root->get_impact_feedback()->camera_offset_changed.emit(Vector2(0, 0));
  EXPECT_EQ(root->get_combat_camera()->get_offset(), Vector2(0, 0));
}

TEST_F(ServicesTest, TheDiceOverlayIsMadeOnFirstUseWhileSwitchedOn) {
  CombatBackground* off = open(std::make_unique<CombatBackground>());
  EXPECT_EQ(off->get_dice_roll_overlay(), nullptr);
  EXPECT_EQ(off->get_dice_roll_overlay_snapshot(),
            (Dictionary{{"visible", false}, {"dice", engine::Array()}}));
  // This result carries a roll and a target, so the refusal comes from the switch, which is off by
  // default.
  EXPECT_FALSE(off->dice().show_for_result(
      Dictionary{{"action_id", "demoralize"}, {"skill_roll", 12}, {"target_dc", 10}}));
  EXPECT_EQ(off->get_node_or_null("DiceRollOverlay"), nullptr);

  auto scene = std::make_unique<CombatBackground>();
  scene->show_dice_roll_overlay = true;
  CombatBackground* root = open(std::move(scene));
  EXPECT_EQ(root->get_node_or_null("DiceRollOverlay"), nullptr);  // not before it is needed
  // A move shows nothing and makes nothing.
  EXPECT_FALSE(root->dice().show_for_result(
      Dictionary{{"action_id", "stride"}, {"spent", true}, {"to_tile", Vector2i(2, 2)}}));
  EXPECT_TRUE(root->dice().show_for_result(Dictionary{
      {"action_id", "demoralize"}, {"skill_roll", 12}, {"modifier", 4}, {"target_dc", 10}}));
  CombatDiceRollOverlay* overlay = root->get_dice_roll_overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->get_name(), "DiceRollOverlay");
  EXPECT_EQ(overlay->get_z_index(), 80);
  EXPECT_EQ(overlay->get_layout_rect(), root->get_stage_rect());
  const Dictionary snap = root->get_dice_roll_overlay_snapshot();
  EXPECT_TRUE(snap.get_bool("visible"));
  // The modifier is taken off the target: 10 - 4 leaves 6 to roll.
  EXPECT_EQ(snap.get_string("callout_text"), "Need 6+");
  EXPECT_EQ(snap.get_array("dice").size(), 1);
  root->advance_dice_roll_overlay(10.0);
  // The fallback of true makes a missing key fail here instead of passing as hidden.
  EXPECT_FALSE(root->get_dice_roll_overlay_snapshot().get_bool("visible", true));
  tree_.get_root()->set_size(Vector2i(960, 540));
  EXPECT_EQ(overlay->get_layout_rect(), root->get_stage_rect());
  // The overlay follows the stage even after it has hidden: 464 * 540 / 720 = 348.
  EXPECT_NEAR(overlay->get_layout_rect().size.y, 348, 1e-3);
}

}  // namespace
}  // namespace vellicor

// The dice table on its own, over a fake of what it reads: no table while
// the dice are off; while on, one overlay made on first use over the
// stage, the dice of a spent Strike shown (and reported) and holding the
// table until their faces have been read, and nothing shown for a move;
// the mark material handed to the scene's overlay only while it is in use.
#include "combat_ui/combat_dice_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_dice_roll.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_layout.h"
#include "engine/canvas/node_2d.h"
#include "engine/render/shader_material.h"

namespace vellicor {
namespace {

using engine::Dictionary;

class FakeStage : public CombatDiceTable::Collaborators, public CombatLayout::Collaborators {
 public:
  bool are_dice_shown() const override { return shown; }
  const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const override {
    return material;
  }
  engine::Node2D& get_stage_node() override { return stage; }
  engine::Vector2 get_viewport_size() const override { return {1280, 720}; }
  CombatLayout::Margins get_stage_margins() const override { return {}; }
  engine::Vector2 get_camera_shake_offset() const override { return {}; }
  engine::Camera2D* get_combat_camera() override { return nullptr; }
  CombatTacticalGrid* get_tactical_grid() override { return nullptr; }
  CombatTurnOrderBeads* get_turn_order_beads() override { return nullptr; }
  CombatActionBar* get_action_bar() override { return nullptr; }

  bool shown = false;
  std::shared_ptr<engine::ShaderMaterial> material;
  engine::Node2D stage{"Stage"};
  CombatLayout layout{static_cast<CombatLayout::Collaborators&>(*this)};
};

ActionResult spent(const char* action, const char* target, Dictionary options) {
  auto model = CombatDemoRoster::build_default_encounter();
  model->set_combatant_tile("hero_noodle", {13, 2});  // beside Blob A
  model->start_turn("hero_noodle");
  return model->perform("hero_noodle", action, target, options);
}

TEST(CombatDiceTableTest, NoTableWhileTheDiceAreOff) {
  FakeStage fake;
  CombatDiceTable table(fake, fake.layout);
  int shown = 0;
  table.roll_shown.connect([&] { ++shown; });
  const ActionResult strike = spent("strike", "blob_a", {{"attack_roll", 15}, {"damage_roll", 5}});
  ASSERT_TRUE(strike.spent);
  EXPECT_EQ(table.overlay(), nullptr);
  EXPECT_FALSE(table.show_for_result(strike));
  EXPECT_FALSE(table.snapshot().get_bool("visible"));
  EXPECT_FALSE(table.is_tumbling());
  EXPECT_EQ(fake.stage.get_child_count(), 0);
  EXPECT_EQ(shown, 0);
}

TEST(CombatDiceTableTest, ASpentStrikeRollsOnOneTableOverTheStage) {
  FakeStage fake;
  fake.shown = true;
  CombatDiceTable table(fake, fake.layout);
  int shown = 0;
  table.roll_shown.connect([&] { ++shown; });
  EXPECT_EQ(table.find(), nullptr);

  const ActionResult step = spent("step", "", {{"destination_tile", engine::Vector2i(12, 2)}});
  ASSERT_TRUE(step.spent);
  EXPECT_FALSE(table.show_for_result(step));
  EXPECT_EQ(shown, 0);

  ASSERT_TRUE(
      table.show_for_result(spent("strike", "blob_a", {{"attack_roll", 15}, {"damage_roll", 5}})));
  CombatDiceRollOverlay* overlay = table.find();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(table.overlay(), overlay);
  EXPECT_EQ(fake.stage.get_child_count(), 1);
  EXPECT_EQ(overlay->get_z_index(), 80);
  EXPECT_EQ(overlay->get_layout_rect(), fake.layout.stage_rect());
  EXPECT_TRUE(table.snapshot().get_bool("visible"));
  EXPECT_TRUE(table.is_tumbling());
  EXPECT_EQ(shown, 1);

  // Landed but not yet read: the faces show through the reveal.
  table.advance(combat_dice::CALLOUT_DURATION + combat_dice::ROLLING_DURATION + 0.01);
  EXPECT_TRUE(table.is_tumbling());
  table.advance(combat_dice::REVEAL_DURATION);
  EXPECT_FALSE(table.is_tumbling());
}

TEST(CombatDiceTableTest, TheSceneOverlayWearsTheMarkMaterialOnlyWhileTheDiceAreOn) {
  FakeStage fake;
  fake.material = std::make_shared<engine::ShaderMaterial>();
  CombatDiceTable table(fake, fake.layout);
  fake.shown = true;
  table.share_material();  // no overlay: none is made for it
  EXPECT_EQ(fake.stage.get_child_count(), 0);

  CombatDiceRollOverlay* overlay = fake.stage.add_child(std::make_unique<CombatDiceRollOverlay>());
  ASSERT_EQ(overlay->get_name(), "DiceRollOverlay");
  table.share_material();
  EXPECT_EQ(overlay->get_material(), fake.material);
  fake.shown = false;
  table.share_material();
  EXPECT_EQ(overlay->get_material(), nullptr);
}

}  // namespace
}  // namespace vellicor

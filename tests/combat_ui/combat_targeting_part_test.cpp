// The two-tap targeting built with its sibling turn flow and layout, over a
// fake of what they read (the demo model, a grid, a controller, no marks):
// a Stride previews on the first tap and moves on the second, a Strike with
// no enemy in reach says so and leaves no selection, and an enemy's turn
// starts nothing.
#include "combat_ui/combat_targeting.h"

#include <gtest/gtest.h>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_dice_table.h"
#include "combat_ui/combat_layout.h"
#include "combat_ui/combat_presentation_queue.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_turn_flow.h"
#include "engine/canvas/node_2d.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2i;

// The scene around the targeting: the demo model on a grid, a turn
// controller the test can empty, and a layout and a presentation with
// nothing to play on.
class FakeTurns : public CombatTargeting::Collaborators,
                  public CombatTurnFlow::Collaborators,
                  public CombatDiceTable::Collaborators,
                  public CombatPresentationQueue::Collaborators,
                  public CombatLayout::Collaborators {
 public:
  FakeTurns() {
    model->configure_tactical_grid(grid.get_board_columns(), grid.get_board_rows());
    grid.set_combatant_placement_tiles(model->get_tactical_placements());
    flow.start_turn_order();
  }

  std::shared_ptr<CombatEncounterState> get_encounter_state() override { return model; }
  CombatTacticalGrid* get_tactical_grid() override { return &grid; }
  CombatActionBar* get_action_bar() override { return nullptr; }
  const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const override {
    return material;
  }
  engine::Node2D& get_stage_node() override { return stage; }
  CombatTurnController* get_turn_controller() override {
    return with_controller ? &controller : nullptr;
  }
  CombatTurnOrderBeads* get_turn_order_beads() override { return nullptr; }
  CombatEventBus* get_combat_event_bus() override { return nullptr; }
  CombatDiceRollOverlay* get_dice_roll_overlay() override { return nullptr; }
  bool are_dice_shown() const override { return false; }
  double get_minimum_turn_advance_delay() const override { return 0.35; }
  CombatPresentationDirector* get_presentation_director() override { return nullptr; }
  CombatImpactFeedback* get_impact_feedback() override { return nullptr; }
  engine::Vector2 get_viewport_size() const override { return {1152, 648}; }
  CombatLayout::Margins get_stage_margins() const override { return {}; }
  engine::Vector2 get_camera_shake_offset() const override { return {}; }
  engine::Camera2D* get_combat_camera() override { return nullptr; }

  std::shared_ptr<CombatEncounterState> model = CombatDemoRoster::build_default_encounter();
  CombatTacticalGrid grid;
  CombatTurnController controller;
  bool with_controller = true;
  engine::Node2D stage{"Stage"};
  std::shared_ptr<engine::ShaderMaterial> material;
  CombatLayout layout{static_cast<CombatLayout::Collaborators&>(*this)};
  CombatPresentationQueue queue{static_cast<CombatPresentationQueue::Collaborators&>(*this),
                                layout};
  CombatTurnFlow flow{static_cast<CombatTurnFlow::Collaborators&>(*this), queue};
  CombatDiceTable dice{static_cast<CombatDiceTable::Collaborators&>(*this), layout};
  CombatTargeting targeting{static_cast<CombatTargeting::Collaborators&>(*this), flow, layout,
                            dice};
};

TEST(CombatTargetingPartTest, AStridePreviewsOnTheFirstTapAndMovesOnTheSecond) {
  FakeTurns fake;
  CombatTargeting& targeting = fake.targeting;
  targeting.ensure_panel();
  const Dictionary begun = targeting.begin("stride");
  ASSERT_TRUE(begun.get_bool("started"));
  ASSERT_FALSE(targeting.movement_tiles().empty());
  EXPECT_EQ(fake.grid.get_reachable_tiles().size(), targeting.movement_tiles().size());
  const Vector2i tile = targeting.movement_tiles().back();

  EXPECT_TRUE(targeting.select_tile(tile, {}).get_bool("previewed"));
  EXPECT_EQ(targeting.previewed_tile(), tile);
  EXPECT_TRUE(targeting.panel_snapshot().get_bool("visible"));
  EXPECT_EQ(fake.model->get_remaining_actions("hero_noodle"), 3);

  // The hero's turn acts once, through the turn flow.
  EXPECT_TRUE(targeting.select_tile(tile, {}).get_bool("spent"));
  EXPECT_EQ(fake.model->get_combatant_tile("hero_noodle"), tile);
  EXPECT_EQ(fake.model->get_remaining_actions("hero_noodle"), 2);
  EXPECT_FALSE(targeting.is_pending());
  EXPECT_TRUE(fake.grid.get_reachable_tiles().empty());
}

TEST(CombatTargetingPartTest, NothingToTapOrNotAHerosTurnStartsNoSelection) {
  FakeTurns fake;
  CombatTargeting& targeting = fake.targeting;
  targeting.ensure_panel();
  // The blobs start across the board, out of a longsword's reach.
  const Dictionary strike = targeting.begin("strike");
  EXPECT_FALSE(strike.get_bool("started"));
  EXPECT_EQ(strike.get_string("error"), "no_target_in_reach");
  EXPECT_FALSE(targeting.is_pending());
  EXPECT_TRUE(targeting.panel_snapshot().get_bool("visible"));

  fake.controller.advance_turn();
  ASSERT_EQ(fake.flow.active_turn().id, "blob_a");
  EXPECT_EQ(targeting.begin("stride").get_string("error"), "active_turn_not_friendly");
  fake.with_controller = false;
  EXPECT_EQ(targeting.begin("stride").get_string("error"), "missing_combat_state");
  EXPECT_FALSE(targeting.is_pending());
}

}  // namespace
}  // namespace vellicor

// The turn flow built on its own, over a fake of what it reads and asks of
// the other parts (the demo model, a controller and a grid, no marks, no
// bus, a presentation with nothing to play on): a hero's last action passes the turn through the
// gate once its delay has run and the blob then plays its own turn; refusals without a controller
// and on an enemy's turn; the side left standing wins once one side is down.
#include "combat_ui/combat_turn_flow.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_layout.h"
#include "combat_ui/combat_presentation_queue.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "engine/canvas/node_2d.h"
#include "engine/core/rng.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Vector2i;

class FakeBattle : public CombatTurnFlow::Collaborators {
 public:
  std::shared_ptr<CombatEncounterState> model = CombatDemoRoster::build_default_encounter();
  CombatTurnController controller;
  bool with_controller = true;
  CombatTacticalGrid grid;
  engine::Node2D stage{"Stage"};
  int dice_asked = 0, lineup_placings = 0, cancels = 0;

  std::shared_ptr<CombatEncounterState> get_encounter_state() override { return model; }
  CombatTurnController* get_turn_controller() override {
    return with_controller ? &controller : nullptr;
  }
  CombatTurnOrderBeads* get_turn_order_beads() override { return nullptr; }
  CombatTacticalGrid* get_tactical_grid() override { return &grid; }
  CombatEventBus* get_combat_event_bus() override { return nullptr; }
  CombatDiceRollOverlay* get_dice_roll_overlay() override { return nullptr; }
  double get_minimum_turn_advance_delay() const override { return 0.35; }
  engine::Node2D& get_stage_node() override { return stage; }
};

// The presentation the flow plays on, with nothing to play on.
class NoPlayers : public CombatPresentationQueue::Collaborators,
                  public CombatLayout::Collaborators {
 public:
  CombatEventBus* get_combat_event_bus() override { return nullptr; }
  CombatPresentationDirector* get_presentation_director() override { return nullptr; }
  CombatImpactFeedback* get_impact_feedback() override { return nullptr; }
  CombatTacticalGrid* get_tactical_grid() override { return nullptr; }
  engine::Node2D& get_stage_node() override { return stage; }
  engine::Vector2 get_viewport_size() const override { return {1152, 648}; }
  CombatLayout::Margins get_stage_margins() const override { return {}; }
  engine::Vector2 get_camera_shake_offset() const override { return {}; }
  engine::Camera2D* get_combat_camera() override { return nullptr; }
  CombatTurnOrderBeads* get_turn_order_beads() override { return nullptr; }
  CombatActionBar* get_action_bar() override { return nullptr; }

  engine::Node2D stage{"Stage"};
  CombatLayout layout{static_cast<CombatLayout::Collaborators&>(*this)};
  CombatPresentationQueue queue{static_cast<CombatPresentationQueue::Collaborators&>(*this),
                                layout};
};

// The flow over the fake, its reports counted on the fake.
struct Flow {
  FakeBattle fake;
  NoPlayers players;
  CombatTurnFlow flow{fake, players.queue};
  Flow() {
    flow.action_spent.connect([this](const ActionResult&) { ++fake.dice_asked; });
    flow.units_moved.connect([this] { ++fake.lineup_placings; });
    flow.turn_started.connect([this] { ++fake.cancels; });
  }
};

void start(CombatTurnFlow& flow) {
  flow.sync_grid_from_model();
  flow.connect_turn_signals();
  flow.start_turn_order();
}

TEST(CombatTurnFlowPartTest, TheLastActionPassesTheTurnThroughTheGateAndTheBlobPlays) {
  engine::seed_global_rng(20261231);
  Flow parts;
  FakeBattle& fake = parts.fake;
  CombatTurnFlow& flow = parts.flow;
  start(flow);
  ASSERT_EQ(flow.active_turn().id, "hero_noodle");
  const Vector2i blob_start = fake.model->get_combatant_tile("blob_a");

  for (Vector2i tile : {Vector2i(1, 3), Vector2i(1, 4), Vector2i(1, 5)}) {
    EXPECT_FALSE(flow.is_waiting_for_gate());
    const auto result =
        flow.perform_for_active_on("step", "", Dictionary{{"destination_tile", tile}});
    ASSERT_TRUE(result && result->spent);
    flow.finish_active_action(*result);
  }
  // Every spent action asks for its dice; every move stands the marks anew.
  EXPECT_EQ(fake.dice_asked, 3);
  EXPECT_EQ(fake.lineup_placings, 3);
  EXPECT_TRUE(flow.is_waiting_for_gate());

  flow.advance_delay(0.2);
  EXPECT_EQ(flow.active_turn().id, "hero_noodle");
  const int cancels_before = fake.cancels;
  flow.advance_delay(0.2);
  // The turn change drops any selection, and the blob strode toward the heroes.
  EXPECT_EQ(flow.active_turn().id, "blob_a");
  EXPECT_GT(fake.cancels, cancels_before);
  EXPECT_LT(fake.model->get_combatant_tile("blob_a").x, blob_start.x);
}

TEST(CombatTurnFlowPartTest, RefusesWithoutAControllerAndOnAnEnemysTurn) {
  Flow parts;
  FakeBattle& fake = parts.fake;
  CombatTurnFlow& flow = parts.flow;
  start(flow);
  fake.with_controller = false;
  EXPECT_FALSE(flow.active_turn().exists);
  EXPECT_FALSE(flow.perform_for_active("step", {}).has_value());
  EXPECT_EQ(flow.advance_turn(), -1);

  fake.with_controller = true;
  flow.advance_turn();
  ASSERT_EQ(flow.active_turn().team, CombatTurnFlow::TEAM_ENEMY);
  const auto refused = flow.perform_for_active_on("strike", "hero_noodle", {});
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->spent);
  EXPECT_EQ(refused->error, "active_turn_not_friendly");
}

TEST(CombatTurnFlowPartTest, TheSideLeftStandingWinsOnceTheBattleIsOver) {
  using Members = std::vector<CombatDemoRoster::Member>;
  const Members heroes(std::begin(CombatDemoRoster::HEROES), std::end(CombatDemoRoster::HEROES));
  const Members blobs(std::begin(CombatDemoRoster::BLOBS), std::end(CombatDemoRoster::BLOBS));
  struct Case {
    Members down;
    std::optional<std::string> winner;
  };
  for (const Case& c :
       {Case{{heroes[0], blobs[0]}, std::nullopt}, Case{blobs, CombatTurnFlow::TEAM_FRIENDLY},
        Case{heroes, CombatTurnFlow::TEAM_ENEMY}}) {
    Flow parts;
    start(parts.flow);
    for (const CombatDemoRoster::Member& m : c.down)
      parts.fake.model->get_combatant_profile(m.id)->current_hp = 0;
    EXPECT_EQ(parts.flow.settled_winner(), c.winner) << c.down.size() << " down";
  }
}

}  // namespace
}  // namespace vellicor

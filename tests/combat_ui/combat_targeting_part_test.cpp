// The two-tap targeting built on its own, over a fake of what it reads and
// asks of the turn flow and the layout (the demo model, a grid, no marks):
// a Stride previews on the first tap and moves on the second, a Strike with
// no enemy in reach says so and leaves no selection, and an enemy's turn
// starts nothing.
#include "combat_ui/combat_targeting.h"

#include <gtest/gtest.h>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_tactical_grid.h"
#include "engine/canvas/node_2d.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2i;

CombatTurnFlow::ActiveTurn turn_of(const char* id, const char* team) {
  return CombatTurnFlow::ActiveTurn::from_entry(Dictionary{{"id", id}, {"team", team}});
}

class FakeTurns : public CombatTargeting::Collaborators {
 public:
  FakeTurns() {
    model->configure_tactical_grid(grid.get_board_columns(), grid.get_board_rows());
    grid.set_combatant_placement_tiles(model->get_tactical_placements());
  }

  std::shared_ptr<CombatEncounterState> get_encounter_state() override { return model; }
  CombatTacticalGrid* get_tactical_grid() override { return &grid; }
  CombatActionBar* get_action_bar() override { return nullptr; }
  const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const override {
    return material;
  }
  engine::Node2D& get_stage_node() override { return stage; }
  Rect2 get_hover_panel_rect(const CombatActionHoverText::KeepClear&) const override {
    return {40, 40, 300, 120};
  }
  CombatTurnFlow::ActiveTurn get_active_turn_entry() override { return active; }
  std::vector<std::string> get_living_combatant_ids(const std::string& team) override {
    std::vector<std::string> out;
    for (const char* id : {"blob_a", "blob_b", "blob_c", "blob_d"})
      if (team == CombatTurnFlow::TEAM_ENEMY && model->is_combatant_living(id)) out.push_back(id);
    return out;
  }
  bool is_battle_over() override { return false; }
  std::optional<ActionResult> perform_active_action_on(const std::string& action_id,
                                                       const std::string& target_id,
                                                       const Dictionary& options) override {
    return model->perform(active.id, action_id, target_id, options);
  }
  void finish_active_action(const ActionResult& result) override { finished.push_back(result); }

  std::shared_ptr<CombatEncounterState> model = CombatDemoRoster::build_default_encounter();
  CombatTacticalGrid grid;
  engine::Node2D stage{"Stage"};
  std::shared_ptr<engine::ShaderMaterial> material;
  CombatTurnFlow::ActiveTurn active = turn_of("hero_noodle", CombatTurnFlow::TEAM_FRIENDLY);
  std::vector<ActionResult> finished;
};

TEST(CombatTargetingPartTest, AStridePreviewsOnTheFirstTapAndMovesOnTheSecond) {
  FakeTurns fake;
  CombatTargeting targeting(fake);
  targeting.ensure_panel();
  const Dictionary begun = targeting.begin("stride");
  ASSERT_TRUE(begun.get_bool("started"));
  ASSERT_FALSE(targeting.movement_tiles().empty());
  EXPECT_EQ(fake.grid.get_reachable_tiles().size(), targeting.movement_tiles().size());
  const Vector2i tile = targeting.movement_tiles().back();

  EXPECT_TRUE(targeting.select_tile(tile, {}).get_bool("previewed"));
  EXPECT_EQ(targeting.previewed_tile(), tile);
  EXPECT_TRUE(targeting.panel_snapshot().get_bool("visible"));
  EXPECT_TRUE(fake.finished.empty());

  EXPECT_TRUE(targeting.select_tile(tile, {}).get_bool("spent"));
  EXPECT_EQ(fake.model->get_combatant_tile("hero_noodle"), tile);
  ASSERT_EQ(fake.finished.size(), 1u);
  EXPECT_FALSE(targeting.is_pending());
  EXPECT_TRUE(fake.grid.get_reachable_tiles().empty());
}

TEST(CombatTargetingPartTest, NothingToTapOrNotAHerosTurnStartsNoSelection) {
  FakeTurns fake;
  CombatTargeting targeting(fake);
  targeting.ensure_panel();
  // The blobs start across the board, out of a longsword's reach.
  const Dictionary strike = targeting.begin("strike");
  EXPECT_FALSE(strike.get_bool("started"));
  EXPECT_EQ(strike.get_string("error"), "no_target_in_reach");
  EXPECT_FALSE(targeting.is_pending());
  EXPECT_TRUE(targeting.panel_snapshot().get_bool("visible"));

  fake.active = turn_of("blob_a", CombatTurnFlow::TEAM_ENEMY);
  EXPECT_EQ(targeting.begin("stride").get_string("error"), "active_turn_not_friendly");
  fake.active = {};
  EXPECT_EQ(targeting.begin("stride").get_string("error"), "missing_combat_state");
  EXPECT_FALSE(targeting.is_pending());
}

}  // namespace
}  // namespace vellicor

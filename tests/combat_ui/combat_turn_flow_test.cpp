// The battle's turn flow on the scene root: the animation gate and its
// delay, enemy turns and the bounds of their loop, the debug key while a
// gate waits or a selection is pending, the passes of defeated combatants
// and the rest at the battle's end, two-tap targeting with its refusals,
// the hover panel's records, floating texts and the hit stop.
#include <gtest/gtest.h>

#include "combat/combat_demo_roster.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_hover_text.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_event_bus.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_targeting.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "engine/core/rng.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "rules/pf2e_weapon.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

class TurnFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InputMap::get().reset_to_defaults();
    engine::seed_global_rng(20261231);
  }
  void TearDown() override { engine::InputMap::get().reset_to_defaults(); }

  // The battle scene; without marks every step plays at once and texts
  // float over the stage's centre.
  CombatBackground* open(std::shared_ptr<CombatEncounterState> model = nullptr,
                         bool with_marks = true) {
    tree_.get_root()->set_size(Vector2i(1152, 648));
    auto scene = build_combat_ui_state_scene();
    auto* root = dynamic_cast<CombatBackground*>(scene.get());
    if (model) root->set_encounter_state(std::move(model));
    if (!with_marks)
      for (const char* name : {"PartyLineup", "EnemyLineup"})
        root->remove_child(root->get_node_or_null(name));
    tree_.set_current_scene(std::move(scene));
    tree_.step(0.0);
    return root;
  }
  void press_n() { tree_.dispatch_input(engine::InputEventKey(engine::Key::N, true)); }
  void tap(Vector2 at) {
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
  }
  std::string active_id(CombatBackground* root) {
    return root->turn_flow().active_entry().get_string("id");
  }
  // A spent Step of the active hero to `tile`, finished as a tap would.
  Dictionary step_to(CombatBackground* root, Vector2i tile) {
    const Dictionary r = root->perform_active_combat_action_on_target(
        "step", "", Dictionary{{"destination_tile", tile}});
    root->turn_flow().finish_active_action(ActionResult::from_dictionary(r));
    return r;
  }
  engine::SceneTree tree_;
};

TEST_F(TurnFlowTest, TheGateHoldsTheAdvanceForTheDelayThenTheBlobPlays) {
  CombatBackground* root = open();
  auto model = root->get_encounter_state();
  ASSERT_EQ(active_id(root), "hero_noodle");
  const Vector2i blob_start = model->get_combatant_tile("blob_a");

  EXPECT_TRUE(step_to(root, {1, 3}).get_bool("spent"));
  EXPECT_TRUE(step_to(root, {1, 4}).get_bool("spent"));
  // Actions left: the hero keeps the turn.
  EXPECT_FALSE(root->is_waiting_for_animation_gated_turn());
  EXPECT_TRUE(step_to(root, {1, 5}).get_bool("spent"));
  EXPECT_TRUE(root->is_waiting_for_animation_gated_turn());
  EXPECT_EQ(root->get_turn_advance_delay_state(),
            (Dictionary{{"active", true}, {"duration", 0.35}, {"remaining", 0.35}}));

  tree_.step(0.2);
  EXPECT_EQ(active_id(root), "hero_noodle");
  tree_.step(0.1);
  EXPECT_EQ(active_id(root), "hero_noodle");
  tree_.step(0.1);
  // blob_a's turn came and it played at once: it strode toward the heroes.
  EXPECT_EQ(active_id(root), "blob_a");
  EXPECT_NE(model->get_combatant_tile("blob_a"), blob_start);
  EXPECT_LT(model->get_combatant_tile("blob_a").x, blob_start.x);
  EXPECT_TRUE(root->is_waiting_for_animation_gated_turn());
  EXPECT_EQ(root->get_tactical_grid()->get_combatant_position("blob_a"),
            root->get_tactical_grid()->get_tile_center(model->get_combatant_tile("blob_a")));

  tree_.step(0.4);
  EXPECT_EQ(active_id(root), "hero_scout");
  EXPECT_FALSE(root->is_waiting_for_animation_gated_turn());
  EXPECT_EQ(model->get_remaining_actions("hero_scout"), 3);
  // A negative frame counts as none.
  root->advance_turn_delay(-5.0);
  EXPECT_EQ(root->get_turn_advance_delay_state().get_float("remaining"), 0.0);
}

TEST_F(TurnFlowTest, KeyNWhileAGateWaitsAndDuringASelection) {
  CombatBackground* root = open();
  auto model = root->get_encounter_state();
  const Vector2i blob_start = model->get_combatant_tile("blob_a");
  step_to(root, {1, 3});
  step_to(root, {1, 4});
  step_to(root, {1, 5});
  ASSERT_TRUE(root->is_waiting_for_animation_gated_turn());

  // N passes the turn at once; the blob it reaches takes no action.
  press_n();
  EXPECT_EQ(active_id(root), "blob_a");
  EXPECT_EQ(model->get_combatant_tile("blob_a"), blob_start);
  EXPECT_TRUE(root->is_waiting_for_animation_gated_turn());
  // The waiting gate still advances once more, past the blob.
  tree_.step(0.4);
  EXPECT_EQ(active_id(root), "hero_scout");
  EXPECT_EQ(model->get_combatant_tile("blob_a"), blob_start);

  // A selection is cancelled by the turn change N makes.
  EXPECT_TRUE(root->begin_target_selection("stride").get_bool("started"));
  EXPECT_TRUE(root->get_action_hover_description_snapshot().get_bool("visible"));
  press_n();
  EXPECT_EQ(active_id(root), "hero_brass");
  EXPECT_FALSE(root->has_pending_target_selection());
  EXPECT_EQ(root->get_pending_target_mode(), "");
  EXPECT_FALSE(root->get_action_hover_description_snapshot().get_bool("visible"));
  EXPECT_TRUE(root->get_tactical_grid()->get_reachable_tiles().empty());
}

TEST_F(TurnFlowTest, ThePlainAdvanceEndsTheTurnSoConditionsRunDown) {
  CombatBackground* root = open();
  auto model = root->get_encounter_state();
  auto noodle = model->get_combatant_profile("hero_noodle");
  noodle->add_condition("frightened", 2);
  root->advance_turn();
  EXPECT_EQ(noodle->conditions.get_value("frightened"), 1);
  // The turn is closed: a second end does nothing.
  EXPECT_FALSE(model->end_turn("hero_noodle"));
}

TEST_F(TurnFlowTest, DefeatedTurnsPassAndTheBattleRestsOnceOneSideIsDown) {
  CombatBackground* root = open();
  auto model = root->get_encounter_state();
  model->get_combatant_profile("blob_a")->current_hp = 0;
  root->advance_turn();
  // blob_a is down: its turn passes through the gate.
  EXPECT_EQ(active_id(root), "blob_a");
  EXPECT_TRUE(root->is_waiting_for_animation_gated_turn());
  tree_.step(0.4);
  EXPECT_EQ(active_id(root), "hero_scout");

  for (const char* id : {"blob_b", "blob_c", "blob_d"})
    model->get_combatant_profile(id)->current_hp = 0;
  EXPECT_TRUE(root->turn_flow().is_battle_over());
  const int64_t index = root->get_active_turn_index();
  press_n();
  EXPECT_EQ(root->advance_turn(), index);
  EXPECT_EQ(root->advance_combat_turn(), index);
  root->turn_flow().request_gated_advance();
  tree_.step(1.0);
  EXPECT_EQ(root->get_active_turn_index(), index);
}

// With no delay and no animations every gate completes inside its own
// request, so one combat advance plays the enemies' turns in a row and
// stops at the next hero's turn.
TEST_F(TurnFlowTest, TheEnemyLoopPlaysEachEnemyOnceAndStopsAtAHero) {
  auto roster = CombatDemoRoster::build_default_encounter();
  Array records;
  for (const char* id : {"hero_noodle", "blob_a", "blob_b", "blob_c"}) {
    Dictionary r = roster->get_combatant_snapshot(id);
    r["profile"] = roster->get_combatant_profile(id);
    records.push_back(r);
  }
  auto model = std::make_shared<CombatEncounterState>(
      records, Array{"hero_noodle", "blob_a", "blob_b", "blob_c"});
  CombatBackground* root = open(model, false);
  root->minimum_turn_advance_delay = 0.0;
  // Without dice on the table nothing holds the gate, so the whole enemy
  // lap runs inside the one call.
  root->show_dice_roll_overlay = false;
  std::vector<Vector2i> before;
  for (const char* id : {"blob_a", "blob_b", "blob_c"})
    before.push_back(model->get_combatant_tile(id));
  EXPECT_EQ(root->advance_combat_turn(), 0);
  EXPECT_EQ(active_id(root), "hero_noodle");
  EXPECT_FALSE(root->is_waiting_for_animation_gated_turn());
  int i = 0;
  for (const char* id : {"blob_a", "blob_b", "blob_c"}) {
    EXPECT_LT(model->get_combatant_tile(id).x, before[i].x) << id;
    ++i;
  }
}

// blob_a boxed into the corner by the other blobs, the hero far away: it
// can neither strike nor come closer, so it ends its turn instead of
// holding the battle.
TEST_F(TurnFlowTest, AnEnemyThatCannotActEndsItsTurn) {
  auto roster = CombatDemoRoster::build_default_encounter();
  struct Placed {
    const char* id;
    Vector2i tile;
  };
  const Placed placed[] = {{"hero_noodle", {0, 0}},
                           {"blob_a", {15, 5}},
                           {"blob_b", {14, 5}},
                           {"blob_c", {15, 4}},
                           {"blob_d", {14, 4}}};
  Array records, order;
  for (const Placed& p : placed) {
    Dictionary r = roster->get_combatant_snapshot(p.id);
    r["profile"] = roster->get_combatant_profile(p.id);
    r["tactical_tile"] = p.tile;
    records.push_back(r);
    order.push_back(p.id);
  }
  auto model = std::make_shared<CombatEncounterState>(records, order);
  CombatBackground* root = open(model, false);
  ASSERT_EQ(model->get_combatant_tile("blob_a"), Vector2i(15, 5));
  root->advance_combat_turn();
  EXPECT_EQ(active_id(root), "blob_a");
  EXPECT_EQ(model->get_combatant_tile("blob_a"), Vector2i(15, 5));
  EXPECT_TRUE(root->is_waiting_for_animation_gated_turn());
  tree_.step(0.4);
  EXPECT_EQ(active_id(root), "blob_b");
}

TEST_F(TurnFlowTest, TwoTapsPreviewThenMove) {
  CombatBackground* root = open();
  auto model = root->get_encounter_state();
  const Dictionary begun = root->begin_target_selection("stride");
  EXPECT_EQ(begun.get_string("target_mode"), "movement_tile");
  EXPECT_TRUE(begun.get_bool("started"));
  const Vector2i tile(3, 2);
  // A tile in the list form goes through the model's reading.
  const Dictionary first = root->select_pending_destination_tile(Array{3, 2});
  EXPECT_TRUE(first.get_bool("previewed"));
  EXPECT_EQ(root->get_pending_confirmation_tile(), tile);
  Dictionary hover = root->get_action_hover_description_snapshot();
  EXPECT_EQ(hover.get_string("title"), "Stride -> Tile 3,2");
  EXPECT_EQ(hover.get_string("target"), "10 ft");
  EXPECT_EQ(hover.get_string("body"),
            "Move from tile 1,2 to 3,2. Can trigger movement reactions. Tap again to confirm.");
  // The panel keeps its size and stands clear of the tile it previews.
  const Rect2 panel_rect = hover.get_rect2("rect");
  EXPECT_EQ(panel_rect.size, CombatActionHoverText::panel_rect(root->get_stage_rect()).size);
  const double tile_size = root->get_tactical_grid()->get_tile_size();
  const Vector2 centre = root->get_tactical_grid()->get_tile_center(tile);
  EXPECT_FALSE(panel_rect.intersects(
      Rect2(centre - Vector2(tile_size, tile_size) * 0.5, Vector2(tile_size, tile_size))));
  EXPECT_TRUE(root->get_stage_rect().encloses(panel_rect));
  // The panel above the grid shows the same record, in the same frame.
  const auto* panel = root->get_node_as<CombatActionHoverPanel>("ActionHoverPanel");
  ASSERT_TRUE(panel);
  EXPECT_GT(panel->get_z_index(), root->get_tactical_grid()->get_z_index());
  EXPECT_EQ(panel->get_description().title, "Stride -> Tile 3,2");
  EXPECT_EQ(panel->get_panel_rect(), hover.get_rect2("rect"));
  EXPECT_EQ(root->get_tactical_grid()->get_reachable_tiles().size(),
            root->get_pending_movement_tiles().size());

  // A tap on a cell of the grid that is not highlighted is taken and changes nothing.
  CombatTacticalGrid* grid = root->get_tactical_grid();
  const Vector2 far_cell = grid->get_tile_center({15, 5});
  tap(far_cell);
  EXPECT_EQ(root->get_pending_confirmation_tile(), tile);

  // The second tap on the same tile moves the hero.
  tap(grid->get_tile_center(tile));
  EXPECT_EQ(model->get_combatant_tile("hero_noodle"), tile);
  EXPECT_EQ(grid->get_combatant_position("hero_noodle"), grid->get_tile_center(tile));
  EXPECT_FALSE(root->has_pending_target_selection());
  EXPECT_FALSE(root->get_action_hover_description_snapshot().get_bool("visible"));
  EXPECT_TRUE(panel->get_description().is_empty());
  EXPECT_EQ(model->get_remaining_actions("hero_noodle"), 2);
  // A move shows no floating text.
  EXPECT_TRUE(root->get_floating_combat_text_snapshots().empty());
}

TEST_F(TurnFlowTest, TargetSelectionPreviewsAndConfirms) {
  CombatBackground* root = open(nullptr, false);
  auto model = root->get_encounter_state();
  // Nobody in reach yet: the panel says so and how far the nearest is,
  // and no selection is left that no tap could use.
  const Dictionary far = root->begin_target_selection("strike");
  EXPECT_FALSE(far.get_bool("started"));
  EXPECT_EQ(far.get_string("error"), "no_target_in_reach");
  EXPECT_FALSE(root->has_pending_target_selection());
  EXPECT_TRUE(far.get_array("valid_target_ids").empty());
  const Dictionary told = root->get_action_hover_description_snapshot();
  EXPECT_TRUE(told.get_bool("visible"));
  EXPECT_EQ(told.get_string("body"), "No enemy in reach. The nearest enemy is 50 ft away.");

  // Demoralize reaches 30 feet: Scout at 4,3 sees blob_d at 10,4.
  root->advance_turn();
  root->advance_turn();
  ASSERT_EQ(active_id(root), "hero_scout");
  const Dictionary begun = root->begin_target_selection("demoralize");
  ASSERT_TRUE(begun.get_bool("started"));
  EXPECT_EQ(begun.get_array("valid_target_ids"), (Array{"blob_d"}));
  const Dictionary preview = root->select_pending_target("blob_d");
  EXPECT_TRUE(preview.get_bool("requires_confirmation"));
  const Dictionary hover = root->get_action_hover_description_snapshot();
  EXPECT_EQ(hover.get_string("title").rfind("Demoralize -> Blob D", 0), 0u);
  EXPECT_NE(hover.get_string("cost").find("%"), std::string::npos);
  EXPECT_TRUE(hover.get_dict("preview").get_bool("preview_available"));

  // Leaving the action bar empties the panel; the selection stays.
  root->targeting().on_action_hovered("");
  EXPECT_FALSE(root->get_action_hover_description_snapshot().get_bool("visible"));
  EXPECT_EQ(root->get_pending_confirmation_target_id(), "blob_d");

  const Dictionary done = root->select_pending_target("blob_d", Dictionary{{"skill_roll", 20}});
  EXPECT_TRUE(done.get_bool("spent"));
  EXPECT_FALSE(root->has_pending_target_selection());
  const Array texts = root->get_floating_combat_text_snapshots();
  ASSERT_EQ(texts.size(), 1);
  const Dictionary text = texts[0].as_dict();
  EXPECT_EQ(text.get_string("text"), "Frightened 2");
  EXPECT_EQ(text.get_string("role"), "status");
  EXPECT_EQ(text.get_string("style"), "comic_combat");
  EXPECT_EQ(text.get_float("font_size"), 36.0);
  // No marks yet: over the stage's centre, 14 to the right, 70 up.
  const Vector2 centre = root->get_stage_rect().get_center();
  EXPECT_EQ(text.get_vector2("position"), centre + Vector2(14, -70) - Vector2(120, 41));
  EXPECT_TRUE(root->get_node_or_null("ComicFloatingText1"));
  // Gone after 0.84 s.
  tree_.step(0.5);
  tree_.step(0.4);
  tree_.step(0.0);
  EXPECT_TRUE(root->get_floating_combat_text_snapshots().empty());
}

TEST_F(TurnFlowTest, RollsOfTheConfirmingTap) {
  for (int i = 0; i < 40; ++i) {
    const Dictionary strike = CombatTargeting::roll_options("strike");
    EXPECT_GE(strike.get_int("attack_roll"), 1);
    EXPECT_LE(strike.get_int("attack_roll"), 20);
    EXPECT_GE(strike.get_int("damage_roll"), 1);
    EXPECT_LE(strike.get_int("damage_roll"), 8);
    const Dictionary trip = CombatTargeting::roll_options("trip");
    EXPECT_LE(trip.get_int("skill_roll"), 20);
    EXPECT_GE(trip.get_int("damage_roll"), 1);
    EXPECT_LE(trip.get_int("damage_roll"), 6);
  }
  EXPECT_EQ(CombatTargeting::roll_options("demoralize").keys(), (Array{"skill_roll"}));
  EXPECT_TRUE(CombatTargeting::roll_options("stride").empty());
}

TEST_F(TurnFlowTest, Refusals) {
  CombatBackground* root = open();
  struct Case {
    const char* name;
    Dictionary result;
    const char* error;
  };
  const Case player_turn[] = {
      {"unknown action", root->begin_target_selection("fireball"), "action_unavailable"},
      {"no selection, target", root->select_pending_target("blob_a"), "no_pending_action"},
      {"no selection, tile", root->select_pending_destination_tile(Vector2i(2, 2)),
       "no_pending_action"},
      {"strike without target", root->perform_active_combat_action_on_target("strike", ""),
       "missing_active_actor_or_target"},
      {"enemy turn on a hero's", root->resolve_active_enemy_turn(), "active_turn_not_enemy"},
  };
  for (const Case& c : player_turn) EXPECT_EQ(c.result.get_string("error"), c.error) << c.name;

  root->begin_target_selection("stride");
  EXPECT_EQ(root->select_pending_target("blob_a").get_string("error"), "wrong_target_mode");
  EXPECT_EQ(root->select_pending_destination_tile(Vector2i(15, 0)).get_string("error"),
            "invalid_destination");
  EXPECT_EQ(root->select_pending_destination_tile("junk").get_vector2i("to_tile"),
            Vector2i(-1, -1));
  // Nobody is in Demoralize's reach here: no selection is left behind.
  root->begin_target_selection("demoralize");
  EXPECT_FALSE(root->has_pending_target_selection());
  EXPECT_EQ(root->select_pending_target("blob_a").get_string("error"), "no_pending_action");
  // A refused start keeps the selection as it was.
  root->begin_target_selection("stride");
  root->begin_target_selection("fireball");
  EXPECT_EQ(root->get_pending_action_id(), "stride");

  press_n();  // blob_a's turn
  const Case enemy_turn[] = {
      {"begin", root->begin_target_selection("strike"), "active_turn_not_friendly"},
      {"active", root->perform_active_combat_action("strike"), "active_turn_not_friendly"},
      {"on target", root->perform_active_combat_action_on_target("strike", "blob_a"),
       "active_turn_not_friendly"},
  };
  for (const Case& c : enemy_turn) EXPECT_EQ(c.result.get_string("error"), c.error) << c.name;

  // Without a turn controller.
  engine::SceneTree bare_tree;
  bare_tree.get_root()->set_size(Vector2i(800, 600));
  auto bare = std::make_unique<CombatBackground>();
  CombatBackground* b = bare.get();
  bare_tree.set_current_scene(std::move(bare));
  bare_tree.step(0.0);
  EXPECT_EQ(b->begin_target_selection("strike").get_string("error"), "missing_combat_state");
  EXPECT_TRUE(b->perform_active_combat_action("strike").empty());
  EXPECT_TRUE(b->resolve_active_enemy_turn().empty());
  EXPECT_TRUE(b->play_attack_event("a", "b").empty());
  EXPECT_EQ(b->advance_combat_turn(), -1);
}

TEST_F(TurnFlowTest, HitStopsAreExtendedNeverShortened) {
  CombatBackground* root = open(nullptr, false);
  root->play_attack_event("hero_noodle", "blob_a",
                          Dictionary{{"hit", true}, {"critical", true}, {"damage", 9}});
  Dictionary state = root->get_hit_stop_state();
  EXPECT_TRUE(state.get_bool("active"));
  EXPECT_NEAR(state.get_float("duration"), 0.18, 1e-9);
  tree_.step(0.06);
  EXPECT_NEAR(root->get_hit_stop_state().get_float("remaining"), 0.12, 1e-9);
  auto* bus = root->get_combat_event_bus();
  ASSERT_TRUE(bus);
  bus->play_event(Dictionary{
      {"type", "test"}, {"steps", Array{Dictionary{{"type", "hit_stop"}, {"duration", 0.05}}}}});
  state = root->get_hit_stop_state();
  EXPECT_NEAR(state.get_float("remaining"), 0.12, 1e-9);
  EXPECT_NEAR(state.get_float("duration"), 0.05, 1e-9);
  tree_.step(0.2);
  EXPECT_FALSE(root->get_hit_stop_state().get_bool("active"));

  // The attack's texts: outcome then damage, leaning to alternate sides.
  const Array texts = root->get_floating_combat_text_snapshots();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_EQ(texts[0].as_dict().get_string("text"), "Crit!");
  EXPECT_EQ(texts[0].as_dict().get_string("role"), "outcome");
  EXPECT_EQ(texts[0].as_dict().get_float("font_size"), 52.0);
  EXPECT_EQ(texts[1].as_dict().get_string("text"), "9");
  EXPECT_EQ(texts[1].as_dict().get_float("font_size"), 40.0);
  const Vector2 centre = root->get_stage_rect().get_center() - Vector2(120, 41);
  EXPECT_NEAR(texts[0].as_dict().get_vector2("position").x, centre.x - 14, 1e-3);
  EXPECT_NEAR(texts[1].as_dict().get_vector2("position").x, centre.x - 14, 1e-3);
  EXPECT_TRUE(root->get_node_or_null("ComicFloatingText2"));
}

TEST_F(TurnFlowTest, AbilityEventsPlayOnlyResolvedStrikes) {
  CombatBackground* root = open(nullptr, false);
  EXPECT_TRUE(
      root->presentation().play_ability_event(Dictionary{{"ability_id", "fireball"}}).empty());
  EXPECT_TRUE(root->presentation().play_ability_event(Dictionary{{"target_ac", 10}}).empty());
  EXPECT_TRUE(root->get_floating_combat_text_snapshots().empty());
  const Dictionary event = root->presentation().play_ability_event(
      Dictionary{{"weapon", std::make_shared<PF2eWeapon>(PF2eWeapon::longsword())},
                 {"attack_roll", 15},
                 {"damage_roll", 4},
                 {"attacker_id", "hero_noodle"},
                 {"target_id", "blob_a"}});
  EXPECT_EQ(event.get_string("type"), "attack");
  EXPECT_EQ(event.get_string("attacker_id"), "hero_noodle");
  EXPECT_EQ(root->get_floating_combat_text_snapshots().size(), 2);
}

}  // namespace
}  // namespace vellicor

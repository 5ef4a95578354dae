// A whole battle played on the battle scene by synthetic taps, as a player
// would: a tap on an action button, a first tap on a tile or an enemy to
// preview, a second to confirm. The dice come from the pinned process-wide
// generator and the heroes' attack variants from the marks' seed, so the
// battle is the same on every run. It runs until every blob is down, after
// which no turn advances. With VELLICOR_BATTLE_SHOTS set to a folder, a
// picture of the battle is written there every few frames (at the window
// size VELLICOR_BATTLE_SIZE gives as WxH, else 1152x648).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_dice_roll.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "combat_ui/combat_unit_mark.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/core/rng.h"
#include "engine/core/text.h"
#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/render/gl_context.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "tapped_battle.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;
using engine::Vector2i;

constexpr const char* BLOBS[4] = {"blob_a", "blob_b", "blob_c", "blob_d"};
constexpr const char* HEROES[4] = {"hero_noodle", "hero_scout", "hero_brass", "hero_patch"};

// The window size VELLICOR_BATTLE_SIZE gives as WxH, else 1152x648.
Vector2i battle_size() {
  Vector2i size(1152, 648);
  if (const char* wh = std::getenv("VELLICOR_BATTLE_SIZE"); wh && *wh)
    std::sscanf(wh, "%dx%d", &size.x, &size.y);
  return size;
}

std::string shots_folder() {
  const char* dir = std::getenv("VELLICOR_BATTLE_SHOTS");
  return dir ? dir : "";
}

class ScriptedBattle : public battle_test::TappedBattle {
 public:
  ScriptedBattle() : TappedBattle(battle_size(), 424242, 11, shots_folder()) {}

  void frame() {
    tree_.step(FRAME);
    ++frames_;
    watch_dice();
    if (renderer_ && frames_ % 6 == 0 && shot_count_ < 400) {
      engine::Image image = renderer_->get_root_image();
      image.save_png(engine::format("%s/battle_%04d.png", shots_, frames_));
      ++shot_count_;
    }
  }
  void tap(Vector2 at) {
    press_at(at);
    frame();
  }

  // A roll that gives way to another combatant's roll must have shown its
  // faces first: the frame before, it stood in its reveal's last frame or
  // later (or had hidden).
  void watch_dice() {
    CombatDiceRollOverlay* dice = root_->get_dice_roll_overlay();
    if (!dice || !dice->has_roll()) return;
    const Dictionary roll = dice->get_roll_snapshot();
    const std::string actor = roll.get_string("actor_id");
    const double elapsed = dice->get_elapsed();
    if (seen_roll_ && elapsed < last_elapsed_ && actor != last_actor_) {
      ++rolls_handed_over_;
      const double reveal_end = combat_dice::CALLOUT_DURATION + combat_dice::ROLLING_DURATION +
                                combat_dice::REVEAL_DURATION;
      EXPECT_TRUE(!last_visible_ || last_elapsed_ + FRAME >= reveal_end - 1e-6)
          << last_actor_ << "'s roll was replaced at " << last_elapsed_ << " s by " << actor;
    }
    seen_roll_ = true;
    last_elapsed_ = elapsed;
    last_actor_ = actor;
    last_visible_ = roll.get_bool("visible");
  }

  // What the player sees at rest: every unit inside the stage, a unit in
  // a row nearer the viewer drawn over one behind it.
  void check_stage() {
    const Rect2 stage = root_->get_stage_rect().grow(0.5);
    auto m = model();
    for (const std::string& id : m->get_combatant_ids())
      EXPECT_TRUE(stage.encloses(mark_bounds(id))) << id << " spills over the stage";
    for (const char* hero : HEROES) {
      for (const char* blob : BLOBS) {
        if (m->get_combatant_tile(hero).y <= m->get_combatant_tile(blob).y) continue;
        EXPECT_GT(root_->get_combatant_mark(hero)->get_effective_z_index(),
                  root_->get_combatant_mark(blob)->get_effective_z_index())
            << hero << " stands south of " << blob << " but is drawn behind it";
      }
    }
  }

  // The panel as the first tap left it covers neither what it previews.
  void check_panel_clear_of(const Rect2& covered, const std::string& what) {
    const Dictionary hover = root_->get_action_hover_description_snapshot();
    ASSERT_TRUE(hover.get_bool("visible"));
    EXPECT_FALSE(hover.get_rect2("rect").intersects(covered)) << "the panel covers " << what;
    if (renderer_ && preview_shots_ < 6) {
      renderer_->get_root_image().save_png(engine::format("%s/preview_%04d.png", shots_, frames_));
      ++preview_shots_;
    }
  }
  void press_n() { tree_.dispatch_input(engine::InputEventKey(engine::Key::N, true)); }

  void tap_action(const std::string& action_id) {
    if (const auto at = action_point(action_id)) tap(*at);
  }
  void tap_tile(Vector2i tile) { tap(tile_point(tile)); }
  void tap_mark(const std::string& id) {
    if (const auto at = mark_point(id)) tap(*at);
  }

  bool blobs_down() const {
    for (const char* id : BLOBS)
      if (model()->is_combatant_living(id)) return false;
    return true;
  }

  // The active hero's next move, as a player would pick it: strike the
  // nearest blob in reach, else stride toward it. False when the hero could
  // do neither (the turn is then passed with N).
  bool play_hero_action(const std::string& hero) {
    auto m = model();
    const std::string nearest = nearest_living_blob(hero);
    if (nearest.empty()) return false;
    const int64_t before = m->get_remaining_actions(hero);
    if (m->is_strike_target_in_range(hero, nearest)) {
      tap_action("strike");
      if (root_->get_pending_action_id() != "strike") return false;
      tap_mark(nearest);
      EXPECT_EQ(root_->get_pending_confirmation_target_id(), nearest);
      check_panel_clear_of(mark_bounds(nearest), nearest);
      ++strikes_;
      tap_mark(nearest);
    } else {
      const Vector2i to = m->get_best_movement_destination_toward_target(hero, nearest, "stride");
      if (to.x < 0) return false;
      tap_action("stride");
      tap_tile(to);
      EXPECT_EQ(root_->get_pending_confirmation_tile(), to);
      check_panel_clear_of(tile_rect(to), "the tile");
      tap_tile(to);
    }
    return m->get_remaining_actions(hero) < before;
  }

  // Lets the animations and the turn gate run.
  void settle() {
    for (int i = 0; i < 300; ++i) {
      frame();
      const Dictionary active = root_->turn_flow().active_entry();
      // The bar is busy while the dice on the table still tumble.
      const bool hero_waiting = active.get_string("team") == "friendly" &&
                                !root_->is_waiting_for_animation_gated_turn() &&
                                !root_->has_pending_combat_animations() &&
                                !root_->get_action_bar()->is_busy();
      if (hero_waiting) return;
      if (blobs_down() && !root_->has_pending_combat_animations()) return;
    }
  }

  int64_t frames_ = 0;
  int64_t strikes_ = 0;
  int64_t rolls_handed_over_ = 0;

 private:
  int shot_count_ = 0;
  int preview_shots_ = 0;
  bool seen_roll_ = false;
  double last_elapsed_ = 0.0;
  std::string last_actor_;
  bool last_visible_ = false;
};

TEST(CombatScriptedBattleUi, TapsPlayTheBattleUntilEveryBlobIsDown) {
  ScriptedBattle battle;
  CombatBackground* root = battle.root();
  int64_t actions = 0, passes = 0;
  bool tripped = false;
  while (!battle.blobs_down() && actions < 400) {
    battle.settle();
    if (battle.blobs_down()) break;
    const Dictionary active = root->turn_flow().active_entry();
    ASSERT_EQ(active.get_string("team"), "friendly") << "the blobs' turns never end";
    ASSERT_FALSE(root->turn_flow().is_battle_over()) << "the heroes lost";
    EXPECT_FALSE(root->get_battle_outcome_snapshot().get_bool("visible"));
    battle.check_stage();
    // Once, the first time a blob is in reach: a Trip whose dice land on a
    // critical success shows its damage on the dice and floats it.
    const std::string hero = active.get_string("id");
    auto m = battle.model();
    for (const char* blob : BLOBS) {
      if (tripped || !m->is_combatant_living(blob) || m->get_remaining_actions(hero) < 1 ||
          !m->is_strike_target_in_range(hero, blob))
        continue;
      tripped = true;
      const Dictionary r = root->perform_active_combat_action_on_target(
          "trip", blob, Dictionary{{"skill_roll", 20}, {"damage_roll", 3}});
      root->turn_flow().finish_active_action(ActionResult::from_dictionary(r));
      ASSERT_EQ(r.get_int("degree"), 3);
      EXPECT_EQ(root->get_dice_roll_overlay_snapshot().get_string("damage_text"), "3 Damage");
      bool floated = false;
      for (int i = 0; i < 6 && !floated; ++i) {
        battle.frame();
        for (const engine::Variant& t : root->get_floating_combat_text_snapshots())
          floated = floated || (t.as_dict().get_string("text") == "3" &&
                                t.as_dict().get_string("role") == "damage");
      }
      EXPECT_TRUE(floated) << "the Trip's damage floats";
      battle.settle();
    }
    if (battle.blobs_down() || root->turn_flow().active_entry().get_string("team") != "friendly")
      continue;
    ++actions;
    if (!battle.play_hero_action(active.get_string("id"))) {
      ++passes;
      battle.press_n();
    }
  }
  ASSERT_TRUE(battle.blobs_down()) << actions << " actions";
  EXPECT_GT(battle.strikes_, 4);
  EXPECT_LT(passes, actions);
  EXPECT_TRUE(root->turn_flow().is_battle_over());

  EXPECT_TRUE(tripped);
  EXPECT_GT(battle.rolls_handed_over_, 4) << "the dice went from one combatant to the next";

  // The battle rests: no turn advances any more, by the gate or by N. The
  // plaque says who won.
  battle.settle();
  for (int i = 0; i < 60; ++i) battle.frame();
  const Dictionary outcome = root->get_battle_outcome_snapshot();
  EXPECT_TRUE(outcome.get_bool("visible"));
  EXPECT_EQ(outcome.get_string("title"), "Victory");
  EXPECT_TRUE(root->get_stage_rect().encloses(outcome.get_rect2("rect")));
  EXPECT_FALSE(root->begin_target_selection("stride").get_bool("started"));
  const int64_t index = root->get_active_turn_index();
  for (int i = 0; i < 60; ++i) battle.frame();
  battle.press_n();
  EXPECT_EQ(root->advance_combat_turn(), index);
  EXPECT_EQ(root->get_active_turn_index(), index);
  EXPECT_FALSE(root->is_waiting_for_animation_gated_turn() &&
               root->get_active_turn_index() != index);
}

}  // namespace
}  // namespace vellicor

namespace vellicor {
namespace {

// At each window size the board, its units and their bars stay inside the
// stage, and the units stand apart enough to be told apart and tapped.
TEST(CombatScriptedBattleUi, MarksStayOnTheStageAtEverySize) {
  for (Vector2i size : {Vector2i(1280, 720), Vector2i(720, 1280), Vector2i(390, 844)}) {
    SCOPED_TRACE(engine::format("%dx%d", size.x, size.y));
    engine::SceneTree tree;
    tree.get_root()->set_size(size);
    auto scene = build_combat_ui_state_scene();
    auto* root = dynamic_cast<CombatBackground*>(scene.get());
    tree.set_current_scene(std::move(scene));
    for (int i = 0; i < 3; ++i) tree.step(battle_test::TappedBattle::FRAME);
    const Rect2 stage = root->get_stage_rect().grow(0.5);
    std::vector<std::string> ids = root->get_encounter_state()->get_combatant_ids();
    for (const std::string& id : ids) {
      engine::Node2D* node = root->get_combatant_mark(id);
      auto* mark = dynamic_cast<CombatUnitMark*>(node);
      ASSERT_TRUE(mark) << id;
      const Rect2 b = mark->get_target_hit_bounds();
      const Vector2 a = node->get_screen_point(b.position), z = node->get_screen_point(b.end());
      EXPECT_TRUE(stage.encloses(Rect2(a, z - a)))
          << id << " at " << Variant(Rect2(a, z - a)).to_string();
    }
    // The board takes most of a narrow window's width: the margins shrink
    // in a window held upright.
    CombatTacticalGrid* grid = root->get_tactical_grid();
    if (size.y > size.x) {
      EXPECT_GE(grid->get_grid_rect().size.x, size.x * 0.75);
    }
    // Each blob answers a tap on its own tile's centre.
    for (const char* blob : BLOBS) {
      const Vector2 at = grid->get_screen_point(
          grid->get_tile_center(root->get_encounter_state()->get_combatant_tile(blob)));
      CombatUnitMarks(*root).enemies()->set_targetable_enemy_ids(engine::Array{blob});
      EXPECT_EQ(CombatUnitMarks(*root).enemies()->get_enemy_id_at_screen_position(at), blob);
    }
  }
}

}  // namespace
}  // namespace vellicor

// A whole battle played on the battle scene by synthetic taps, as a player
// would: a tap on an action button, a first tap on a tile or an enemy to
// preview, a second to confirm. The dice come from the pinned process-wide
// generator and the heroes' attack variants from the marks' seed, so the
// battle is the same on every run. It runs until every blob is down, after
// which no turn advances. With VELLICOR_BATTLE_SHOTS set to a folder, a
// picture of the battle is written there every few frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "combat_ui/combat_unit_mark.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/core/rng.h"
#include "engine/core/text.h"
#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/render/gl_context.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Vector2;
using engine::Vector2i;

constexpr double FRAME = 1.0 / 30.0;
constexpr const char* BLOBS[4] = {"blob_a", "blob_b", "blob_c", "blob_d"};

class ScriptedBattle {
 public:
  ScriptedBattle() {
    engine::InputMap::get().reset_to_defaults();
    engine::seed_global_rng(424242);
    tree_.get_root()->set_size(Vector2i(1152, 648));
    auto scene = build_combat_ui_state_scene();
    root_ = dynamic_cast<CombatBackground*>(scene.get());
    uint64_t seed = 11;
    for (CombatCharacterMark* m : scene->get_node_as<CombatPartyLineup>("PartyLineup")->get_marks())
      m->attack_variant_seed = seed++;
    if (const char* dir = std::getenv("VELLICOR_BATTLE_SHOTS"); dir && *dir) {
      shots_ = dir;
      std::filesystem::create_directories(shots_);
      if (engine::GlContext::ensure(nullptr)) {
        renderer_ =
            std::make_shared<engine::CanvasRenderer>(engine::CanvasRenderer::Output::OFFSCREEN);
        renderer_->attach(tree_);
      }
    }
    tree_.set_current_scene(std::move(scene));
    tree_.step(0.0);
  }
  ~ScriptedBattle() {
    if (renderer_) renderer_->detach(tree_);
    engine::InputMap::get().reset_to_defaults();
  }

  CombatBackground* root() const { return root_; }
  std::shared_ptr<CombatEncounterState> model() const { return root_->get_encounter_state(); }

  void frame() {
    tree_.step(FRAME);
    ++frames_;
    if (renderer_ && frames_ % 6 == 0 && shot_count_ < 400) {
      engine::Image image = renderer_->get_root_image();
      image.save_png(engine::format("%s/battle_%04d.png", shots_, frames_));
      ++shot_count_;
    }
  }
  void tap(Vector2 at) {
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
    tree_.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
    frame();
  }
  void press_n() { tree_.dispatch_input(engine::InputEventKey(engine::Key::N, true)); }

  void tap_action(const std::string& action_id) {
    CombatActionBar* bar = root_->get_action_bar();
    const std::vector<std::string> ids = bar->get_action_ids();
    const std::vector<engine::Rect2> rects = bar->get_button_rects();
    for (size_t i = 0; i < ids.size() && i < rects.size(); ++i)
      if (ids[i] == action_id) tap(bar->get_screen_point(rects[i].get_center()));
  }
  void tap_tile(Vector2i tile) {
    CombatTacticalGrid* grid = root_->get_tactical_grid();
    tap(grid->get_screen_point(grid->get_tile_center(tile)));
  }
  // A point of the mark that no mark in front of it covers, as a player
  // would aim where blobs overlap.
  void tap_mark(const std::string& id) {
    engine::Node2D* node = root_->get_combatant_mark(id);
    auto* mark = dynamic_cast<CombatUnitMark*>(node);
    if (!mark) return;
    const engine::Rect2 b = mark->get_target_hit_bounds();
    CombatEnemyLineup* enemies = root_->get_enemy_lineup();
    for (int gy = 1; gy < 8; ++gy) {
      for (int gx = 1; gx < 8; ++gx) {
        const Vector2 at = node->get_screen_point(
            b.position + Vector2(b.size.x * gx / 8.0f, b.size.y * gy / 8.0f));
        if (enemies->get_enemy_id_at_screen_position(at) == id) return tap(at);
      }
    }
    tap(node->get_screen_point(b.get_center()));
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
    std::string nearest;
    int64_t best = INT64_MAX;
    for (const char* id : BLOBS) {
      if (!m->is_combatant_living(id)) continue;
      const int64_t d = CombatEncounterState::_grid_distance_feet(m->get_combatant_tile(hero),
                                                                  m->get_combatant_tile(id));
      if (d < best) best = d, nearest = id;
    }
    if (nearest.empty()) return false;
    const int64_t before = m->get_remaining_actions(hero);
    if (m->is_strike_target_in_range(hero, nearest)) {
      tap_action("strike");
      if (root_->get_pending_action_id() != "strike") return false;
      tap_mark(nearest);
      EXPECT_EQ(root_->get_pending_confirmation_target_id(), nearest);
      ++strikes_;
      tap_mark(nearest);
    } else {
      const Vector2i to = m->get_best_movement_destination_toward_target(hero, nearest, "stride");
      if (to.x < 0) return false;
      tap_action("stride");
      tap_tile(to);
      EXPECT_EQ(root_->get_pending_confirmation_tile(), to);
      tap_tile(to);
    }
    return m->get_remaining_actions(hero) < before;
  }

  // Lets the animations and the turn gate run.
  void settle() {
    for (int i = 0; i < 300; ++i) {
      frame();
      const Dictionary active = root_->get_active_turn();
      const bool hero_waiting = active.get_string("team") == "friendly" &&
                                !root_->is_waiting_for_animation_gated_turn() &&
                                !root_->has_pending_combat_animations();
      if (hero_waiting) return;
      if (blobs_down() && !root_->has_pending_combat_animations()) return;
    }
  }

  int64_t frames_ = 0;
  int64_t strikes_ = 0;

 private:
  engine::SceneTree tree_;
  CombatBackground* root_ = nullptr;
  std::shared_ptr<engine::CanvasRenderer> renderer_;
  std::string shots_;
  int shot_count_ = 0;
};

TEST(CombatScriptedBattleUi, TapsPlayTheBattleUntilEveryBlobIsDown) {
  ScriptedBattle battle;
  CombatBackground* root = battle.root();
  int64_t actions = 0, passes = 0;
  while (!battle.blobs_down() && actions < 400) {
    battle.settle();
    if (battle.blobs_down()) break;
    const Dictionary active = root->get_active_turn();
    ASSERT_EQ(active.get_string("team"), "friendly") << "the blobs' turns never end";
    ASSERT_FALSE(root->is_battle_over()) << "the heroes lost";
    ++actions;
    if (!battle.play_hero_action(active.get_string("id"))) {
      ++passes;
      battle.press_n();
    }
  }
  ASSERT_TRUE(battle.blobs_down()) << actions << " actions";
  EXPECT_GT(battle.strikes_, 4);
  EXPECT_LT(passes, actions);
  EXPECT_TRUE(root->is_battle_over());

  // The battle rests: no turn advances any more, by the gate or by N.
  battle.settle();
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

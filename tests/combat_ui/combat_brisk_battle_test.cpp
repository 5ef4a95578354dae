// Seeded battles played by taps in the windows a player holds the game in
// (a phone sideways and upright, a small laptop window, the reference
// window), with every tap made the first frame the screen takes it: the
// next action's button is pressed the frame after the last confirm. Every
// frame and every confirming tap is checked against what a player must be
// able to see: the dice on the table are never replaced before they show
// their faces, the board is large enough to read, every unit brought to 0
// hit points plays its death, and no splash ball flies on past the stage.
// With VELLICOR_BATTLE_SHOTS set to a folder, pictures mid-battle, during
// a roll and at the end are written there for each window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_dice_roll.h"
#include "combat_ui/combat_dice_roll_overlay.h"
#include "combat_ui/combat_goo_burst.h"
#include "combat_ui/combat_layout.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_order_beads.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "combat_ui/combat_unit_mark.h"
#include "combat_ui/combat_unit_overlay.h"
#include "engine/canvas/canvas_item.h"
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
using engine::Vector2;
using engine::Vector2i;

constexpr int MAX_FRAMES = 9000;
constexpr const char* BLOBS[4] = {"blob_a", "blob_b", "blob_c", "blob_d"};

struct Window {
  Vector2i size;
  uint64_t seed;
  double min_tile;  // 0: no demand beyond readable marks
};

std::string shots_folder(const Window& window) {
  const char* dir = std::getenv("VELLICOR_BATTLE_SHOTS");
  if (!dir || !*dir) return "";
  return engine::format("%s/%dx%d", dir, window.size.x, window.size.y);
}

class BriskBattle : public battle_test::TappedBattle {
 public:
  explicit BriskBattle(const Window& window)
      : TappedBattle(window.size, window.seed, window.seed, shots_folder(window)),
        window_(window) {}

  int64_t frames() const { return frames_; }
  int64_t confirms() const { return confirms_; }
  int64_t rolls_seen() const { return rolls_seen_; }
  int64_t rolls_cut() const { return rolls_cut_; }
  int64_t busy_taps() const { return busy_taps_; }
  int64_t deaths_seen() const { return deaths_seen_; }

  void frame() {
    tree_.step(FRAME);
    ++frames_;
    watch_dice();
    watch_splashes();
  }

  // A roll that gives way to the next must have shown its faces: the
  // frame before, it stood at its reveal's last frame or later, or had
  // ended. A roll still advancing whose time did not move on was replaced.
  void watch_dice() {
    CombatDiceRollOverlay* dice = root_->get_dice_roll_overlay();
    if (!dice || !dice->has_roll()) return;
    const double elapsed = dice->get_elapsed();
    const bool visible = dice->is_visible();
    const double reveal_end = combat_dice::CALLOUT_DURATION + combat_dice::ROLLING_DURATION +
                              combat_dice::REVEAL_DURATION;
    if (visible && (!last_visible_ || elapsed <= last_elapsed_)) {
      ++rolls_seen_;
      if (last_visible_ && last_elapsed_ + FRAME < reveal_end - 1e-6) ++rolls_cut_;
      // The table, its callout and its result texts cover neither the one
      // who rolled nor the one struck.
      const Dictionary roll = dice->get_roll_snapshot();
      const Rect2 shown = combat_dice::display_rect(dice->get_table_rect(), dice->get_text_scale());
      for (const char* key : {"actor_id", "target_id"}) {
        const std::string id = roll.get_string(key);
        if (id.empty()) continue;
        EXPECT_FALSE(shown.intersects(mark_bounds(id)))
            << "the dice cover " << id << " at frame " << frames_;
      }
      if (rolls_seen_ == 3) shoot("during_roll");
    }
    last_elapsed_ = elapsed;
    last_visible_ = visible;
  }

  // No splash ball is drawn past the stage, and an ended burst draws none.
  void watch_splashes() {
    const Rect2 stage = root_->get_stage_rect().grow(0.5);
    for (const char* id : BLOBS) {
      engine::Node2D* node = root_->get_combatant_mark(id);
      auto* burst = node ? node->get_node_as<CombatGooBurst>("GooBurst") : nullptr;
      if (!burst) continue;
      if (!burst->is_active()) {
        EXPECT_TRUE(burst->get_balls().empty()) << id;
        continue;
      }
      for (const CombatGooBurst::Ball& ball : burst->get_balls()) {
        const Vector2 r(ball.radius, ball.radius);
        const Rect2 drawn(burst->get_screen_point(ball.position - r),
                          burst->get_screen_point(ball.position + r) -
                              burst->get_screen_point(ball.position - r));
        EXPECT_TRUE(stage.encloses(drawn)) << id << "'s splash flew past the stage";
      }
    }
  }

  // Every unit at 0 hit points has played its death once the blow that
  // felled it has landed (no step waits for an attacker's frame).
  void check_deaths() {
    if (root_->presentation().pending_step_count() > 0) return;
    auto m = model();
    int64_t down = 0;
    for (const std::string& id : m->get_combatant_ids()) {
      if (m->is_combatant_living(id)) continue;
      ++down;
      auto* mark = dynamic_cast<CombatUnitMark*>(root_->get_combatant_mark(id));
      ASSERT_TRUE(mark) << id;
      EXPECT_TRUE(mark->is_defeated()) << id << " is at 0 hit points but stands";
    }
    deaths_seen_ = std::max(deaths_seen_, down);
  }

  // Every standing unit's bar is at least 24 x 4 on screen.
  void check_bars() {
    for (const std::string& id : model()->get_combatant_ids()) {
      engine::Node2D* node = root_->get_combatant_mark(id);
      auto* overlay = node ? node->get_node_as<CombatUnitOverlay>("UnitOverlay") : nullptr;
      if (!overlay || !overlay->is_visible()) continue;
      const Rect2 bar = on_screen(overlay, overlay->get_health_bar_rect());
      EXPECT_GE(bar.size.x, 24.0f - 1e-2f) << id;
      EXPECT_GE(bar.size.y, 4.0f - 1e-2f) << id;
    }
  }

  void check_board() {
    CombatTacticalGrid* grid = root_->get_tactical_grid();
    EXPECT_GE(grid->get_tile_size(), window_.min_tile);
    const Rect2 view(Vector2(), window_.size.to_vector2());
    CombatActionBar* bar = root_->get_action_bar();
    for (const Rect2& cell : bar->get_button_rects()) {
      const Rect2 r = on_screen(bar, cell);
      EXPECT_GE(r.size.x, 36.0f - 1e-3f);
      EXPECT_TRUE(view.encloses(r)) << "a button lies outside the window";
      EXPECT_FALSE(r.intersects(on_screen(grid, grid->get_grid_rect())))
          << "a button lies on the board";
    }
  }

  // The active hero's next action, tapped as soon as the screen takes it:
  // strike (or now and then trip) the nearest blob in reach, else stride
  // toward it. False when the hero could do neither.
  bool play_hero_action(const std::string& hero) {
    auto m = model();
    const std::string nearest = nearest_living_blob(hero);
    if (nearest.empty()) return false;
    if (m->is_strike_target_in_range(hero, nearest)) {
      const std::string action = ++actions_in_reach_ % 3 == 0 ? "trip" : "strike";
      if (!take(*action_point(action), [&] { return root_->get_pending_action_id() == action; }))
        return false;
      if (!take(*mark_point(nearest),
                [&] { return root_->get_pending_confirmation_target_id() == nearest; }))
        return false;
      confirm(*mark_point(nearest), mark_bounds(nearest), {});
      return true;
    }
    const Vector2i to = m->get_best_movement_destination_toward_target(hero, nearest, "stride");
    if (to.x < 0) return false;
    if (!take(*action_point("stride"), [&] { return root_->get_pending_action_id() == "stride"; }))
      return false;
    CombatTacticalGrid* grid = root_->get_tactical_grid();
    const Vector2 at = tile_point(to);
    if (!take(at, [&] { return root_->get_pending_confirmation_tile() == to; })) return false;
    std::vector<Rect2> lit;
    for (Vector2i tile : grid->get_reachable_tiles()) lit.push_back(tile_rect(tile));
    confirm(at, tile_rect(to), lit);
    return true;
  }

  // Runs frames until the battle is over; a hero's turn is played the
  // first frame the screen takes a tap.
  void play() {
    while (frames_ < MAX_FRAMES && !root_->turn_flow().is_battle_over()) {
      frame();
      if (frames_ % 15 == 0) check_deaths();
      if (frames_ % 60 == 0) check_bars();
      if (frames_ == 90) {
        check_board();
        shoot("mid_battle");
      }
      const Dictionary active = root_->turn_flow().active_entry();
      const std::string hero = active.get_string("id");
      if (active.get_string("team") != "friendly" || root_->is_waiting_for_animation_gated_turn() ||
          model()->get_remaining_actions(hero) < 1)
        continue;
      if (!play_hero_action(hero)) {
        // Nothing to do from here: the turn is passed, as a player would.
        tree_.dispatch_input(engine::InputEventKey(engine::Key::N, true));
      }
    }
    for (int i = 0; i < 150; ++i) frame();
    check_deaths();
    shoot("end");
  }

  void shoot(const char* what) {
    if (!renderer_) return;
    renderer_->get_root_image().save_png(engine::format("%s/%s.png", shots_, what));
  }

 private:
  // Taps until the screen takes it (at most two seconds of tries, longer
  // than a roll takes to show its faces), one frame per tap.
  template <typename Taken>
  bool take(Vector2 at, Taken taken) {
    for (int i = 0; i < 60; ++i) {
      if (root_->get_action_bar()->is_busy()) ++busy_taps_;
      press_at(at);
      frame();
      if (taken()) return true;
    }
    return false;
  }
  // The confirming tap, once the screen takes it: the panel as it stands
  // then covers neither the target nor the previewed tile, nor the units
  // of a roll whose texts still show, nor the turn-order beads, and tells
  // how to confirm whatever size it took.
  void confirm(Vector2 at, Rect2 target, const std::vector<Rect2>& lit) {
    const Dictionary hover = root_->get_action_hover_description_snapshot();
    EXPECT_TRUE(hover.get_bool("visible"));
    const Rect2 panel = hover.get_rect2("rect");
    EXPECT_FALSE(panel.intersects(target)) << "the panel covers the target at frame " << frames_;
    for (const Rect2& tile : lit)
      EXPECT_FALSE(panel.intersects(tile)) << "the panel covers a highlighted tile";
    EXPECT_FALSE(panel.intersects(root_->get_turn_order_beads()->get_layout_rect()))
        << "the panel covers the turn-order beads at frame " << frames_;
    if (CombatDiceRollOverlay* dice = root_->get_dice_roll_overlay(); dice && dice->is_visible()) {
      const Dictionary roll = dice->get_roll_snapshot();
      for (const char* key : {"actor_id", "target_id"})
        EXPECT_FALSE(panel.intersects(mark_bounds(roll.get_string(key))))
            << "the panel covers " << roll.get_string(key) << " while its roll shows";
    }
    auto* drawn = root_->get_node_as<engine::CanvasItem>("ActionHoverPanel");
    std::string said;
    for (const engine::DrawCommand& c : drawn->get_draw_list().commands())
      if (c.kind == engine::DrawCommand::Kind::STRING) said += " " + c.text;
    EXPECT_NE(said.find("again to confirm."), std::string::npos)
        << "the panel (" << panel.size.y << " high) does not say how to confirm:" << said;
    if (confirms_ == 4) shoot("preview");
    ++confirms_;
    press_at(at);
    frame();
  }

  Window window_;
  int64_t frames_ = 0;
  int64_t confirms_ = 0;
  int64_t rolls_seen_ = 0;
  int64_t rolls_cut_ = 0;
  int64_t busy_taps_ = 0;
  int64_t deaths_seen_ = 0;
  int64_t actions_in_reach_ = 0;
  double last_elapsed_ = 0.0;
  bool last_visible_ = false;
};

class BriskBattleTest : public ::testing::TestWithParam<Window> {};

TEST_P(BriskBattleTest, EveryTapTakenAtOnceAndEverythingStaysReadable) {
  BriskBattle battle(GetParam());
  CombatBackground* root = battle.root();
  battle.play();
  ASSERT_TRUE(root->turn_flow().is_battle_over()) << battle.frames() << " frames";
  EXPECT_GT(battle.confirms(), 8);
  EXPECT_GT(battle.rolls_seen(), 8);
  // The bar stays busy while a roll tumbles, so no roll is cut.
  EXPECT_EQ(battle.rolls_cut(), 0) << "of " << battle.rolls_seen() << " rolls";
  EXPECT_GT(battle.busy_taps(), 0) << "the taps came faster than the dice";
  EXPECT_GE(battle.deaths_seen(), 4);
  EXPECT_TRUE(root->get_battle_outcome_snapshot().get_bool("visible"));

  // After the plaque the bar rests: the pointer lights no button and no
  // panel rises.
  CombatActionBar* bar = root->get_action_bar();
  EXPECT_TRUE(bar->is_inert());
  battle.point_at(*battle.action_point("strike"));
  battle.frame();
  EXPECT_EQ(bar->get_hovered_action_id(), "");
  EXPECT_FALSE(root->get_action_hover_description_snapshot().get_bool("visible"));
}

// A critical Trip whose d6 takes a blob's last hit points fells it as a
// Strike would: the mark plays its death and bursts, and is no longer a
// target.
TEST(BriskBattleDeaths, ATripThatFellsABlobPlaysItsDeath) {
  BriskBattle battle(Window{{1280, 720}, 77, 0.0});
  CombatBackground* root = battle.root();
  auto m = battle.model();
  const engine::Vector2i hero = m->get_combatant_tile("hero_noodle");
  ASSERT_TRUE(m->set_combatant_tile("blob_a", hero + engine::Vector2i(1, 0)));
  root->turn_flow().sync_grid_from_model();
  root->layout().place_lineups();
  m->get_combatant_profile("blob_a")->current_hp = 1;
  const Dictionary r = root->perform_active_combat_action_on_target(
      "trip", "blob_a", Dictionary{{"skill_roll", 20}, {"damage_roll", 3}});
  ASSERT_TRUE(r.get_bool("spent"));
  ASSERT_FALSE(m->is_combatant_living("blob_a"));
  for (int i = 0; i < 3; ++i) battle.frame();
  auto* mark = dynamic_cast<CombatUnitMark*>(root->get_combatant_mark("blob_a"));
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->is_defeated());
  EXPECT_TRUE(
      root->get_combatant_mark("blob_a")->get_node_as<CombatGooBurst>("GooBurst")->is_active());
}

INSTANTIATE_TEST_SUITE_P(Windows, BriskBattleTest,
                         ::testing::Values(Window{{844, 390}, 3901, 28.0},
                                           Window{{960, 540}, 5402, 36.0},
                                           Window{{1280, 720}, 7203, 36.0},
                                           Window{{390, 844}, 8444, 0.0}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                           return engine::format("w%dx%d", info.param.size.x, info.param.size.y);
                         });

}  // namespace
}  // namespace vellicor

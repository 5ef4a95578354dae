// The main road played end to end as a player plays it after launch: the
// game tree the program builds (its main scene, the root nodes, every
// registered scene) on the headless platform with the offscreen renderer,
// driven only by pointer events pushed the way the platform pushes them, at
// positions read from the screens' own state. It runs once with the mouse
// and once with touch, from the start screen through the character
// selection and the act map into a battle played by Strike taps until one
// side is down.
//
// Every stage has a frame budget and the whole road one more; a hand-off
// that never happens or a turn that never passes fails naming the stage it
// stalled in. A picture of each stage is written to the test's temporary
// folder and must not be one flat fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_tactical_grid.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_unit_mark.h"
#include "combat_ui/combat_unit_marks.h"
#include "engine/audio/audio_server.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/project_settings.h"
#include "engine/core/rng.h"
#include "engine/image/image.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/gl_context.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "game_assets/game_fonts.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "menu/title_hanging_sign.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "scenes/all_scenes.h"
#include "test_support/scratch_folder.h"
#include "time_ui/world_time_controller.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Vector2;
using engine::Vector2i;

constexpr const char* START_SCENE = "scenes/menu/main_menu";
constexpr const char* MAP_SCENE = "scenes/map/parchment_canvas";
constexpr const char* COMBAT_SCENE = "scenes/combat/combat_ui_state";
constexpr uint64_t DICE_SEED = 424242;
// The whole road, at 60 frames a second: about three minutes of play.
constexpr int64_t ROAD_FRAME_LIMIT = 12000;
// A hero turn, or the enemies' turns that follow it, must pass within this.
constexpr int TURN_FRAME_LIMIT = 900;
constexpr int HERO_ACTION_LIMIT = 160;
constexpr int64_t DRAW_EVERY = 24;

enum class Pointer { MOUSE, TOUCH };

// Keeps every line the game logs, and still shows it.
class LogLines : public engine::LogSink {
 public:
  void write(bool is_error_stream, std::string_view line) override {
    lines.emplace_back(line);
    std::fprintf(is_error_stream ? stderr : stdout, "%.*s\n", int(line.size()), line.data());
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind("ERROR:", 0) == 0) out.push_back(l);
    return out;
  }
  std::vector<std::string> lines;
};

// A picture someone could read: a few distinct colours, no single colour
// over nearly all of it (a black or flat frame fails).
::testing::AssertionResult is_drawn_picture(const engine::Image& image) {
  if (image.is_empty()) return ::testing::AssertionFailure() << "no picture";
  const auto& data = image.get_data();
  std::map<uint32_t, int64_t> counts;
  for (size_t i = 0; i + 3 < data.size(); i += 4) {
    // Coarse bins, so the feathered edges of one fill count as one colour.
    const uint32_t key =
        uint32_t(data[i] >> 4) << 8 | uint32_t(data[i + 1] >> 4) << 4 | uint32_t(data[i + 2] >> 4);
    ++counts[key];
  }
  int64_t most = 0;
  for (const auto& [key, n] : counts) most = std::max(most, n);
  const int64_t pixels = int64_t(data.size() / 4);
  if (counts.size() < 12 || most > pixels * 9 / 10)
    return ::testing::AssertionFailure() << counts.size() << " colours, the commonest on " << most
                                         << " of " << pixels << " pixels";
  return ::testing::AssertionSuccess();
}

class MainRoadPlaythrough : public ::testing::TestWithParam<Pointer> {
 protected:
  void SetUp() override {
    engine::Input::get().reset();
    engine::InputMap::get().reset_to_defaults();
    engine::set_log_sink(&log_);
    engine::seed_global_rng(DICE_SEED);
    // What the program does before its first frame, headless.
    register_game_fonts();
    engine::set_headless(true);
    engine::AudioServer::get().set_driver("dummy");
    register_all_scenes(registry_);
    tree_.set_scene_registry(&registry_);
    tree_.get_root()->set_size(engine::project_settings().window_size);
    add_root_nodes(tree_);
    std::string gl_error;
    if (engine::GlContext::ensure(&gl_error)) {
      renderer_ =
          std::make_shared<engine::CanvasRenderer>(engine::CanvasRenderer::Output::OFFSCREEN);
    } else {
      std::printf("no offscreen GL context (%s): the stage pictures are not checked\n",
                  gl_error.c_str());
    }
    const std::string main_scene = engine::project_settings().main_scene;
    ASSERT_EQ(main_scene, START_SCENE);
    tree_.set_current_scene(registry_.instantiate(main_scene), main_scene);
    shots_ = vellicor::test_support::scratch_folder().path() / "main_road" /
             (GetParam() == Pointer::MOUSE ? "mouse" : "touch");
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    if (renderer_) renderer_->detach(tree_);
    platform_.detach(tree_);
    engine::set_log_sink(nullptr);
    engine::InputMap::get().reset_to_defaults();
    engine::Input::get().reset();
  }

  // --- frames and stages -------------------------------------------------------
  // One frame of the main loop. Every few frames it is drawn offscreen, so
  // each screen's drawing runs in the states the road passes through; a
  // drawn frame costs far more than a recorded one, more so under the
  // sanitizers.
  void frame(bool draw = false) {
    const bool drawn = renderer_ && (draw || frames_ % DRAW_EVERY == 0);
    if (drawn) renderer_->attach(tree_);
    ASSERT_TRUE(platform_.poll_events(tree_));
    tree_.step(platform_.next_frame_delta());
    platform_.end_frame(tree_);
    if (drawn) renderer_->detach(tree_);
    ++frames_;
  }
  // Runs frames until `done` holds; false (with the stage named) after
  // `limit` frames or when the road's own budget runs out.
  bool wait_for(const std::string& what, const std::function<bool()>& done, int limit) {
    for (int i = 0; !done(); ++i) {
      if (i >= limit || frames_ >= ROAD_FRAME_LIMIT) {
        ADD_FAILURE() << "stalled in " << stage_ << ": " << what << " did not happen within "
                      << std::min<int64_t>(limit, i) << " frames (" << frames_
                      << " frames into the road)";
        return false;
      }
      frame();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return true;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void enter_stage(const std::string& stage) { stage_ = stage; }
  const std::string& scene_path() const { return tree_.get_current_scene_path(); }
  template <typename T>
  T* in_scene(const std::string& path) const {
    engine::Node* scene = tree_.get_current_scene();
    return scene ? scene->get_node_as<T>(path) : nullptr;
  }
  // The picture of the next frame, written to the temporary folder.
  void take_picture(const std::string& name) {
    if (!renderer_) return;
    frame(true);
    engine::Image image = renderer_->get_root_image();
    const std::string path = (shots_ / (name + ".png")).string();
    EXPECT_TRUE(image.save_png(path).ok) << path;
    EXPECT_TRUE(is_drawn_picture(image)) << stage_ << ": " << path;
  }
  // The world clock lives under every scene.
  void expect_root_nodes() {
    EXPECT_NE(tree_.get_root()->get_node_as<WorldTimeController>(WORLD_TIME_NODE_NAME), nullptr)
        << stage_;
  }

  // --- pointer input, as the platform delivers it --------------------------------
  void push(std::shared_ptr<engine::InputEvent> event) { tree_.push_input(std::move(event)); }
  // The pointer comes to `at` (a mouse moves there first; a finger does not
  // hover), then presses and lifts within one frame.
  void tap(const std::function<Vector2()>& at) {
    if (GetParam() == Pointer::MOUSE) {
      auto motion = std::make_shared<engine::InputEventMouseMotion>();
      motion->position = at();
      push(motion);
      frame();
      const Vector2 p = at();
      push(std::make_shared<engine::InputEventMouseButton>(engine::MouseButton::LEFT, true, p));
      push(std::make_shared<engine::InputEventMouseButton>(engine::MouseButton::LEFT, false, p));
    } else {
      const Vector2 p = at();
      push(std::make_shared<engine::InputEventScreenTouch>(0, true, p));
      push(std::make_shared<engine::InputEventScreenTouch>(0, false, p));
    }
    frame();
  }
  void tap(Vector2 at) {
    tap([at] { return at; });
  }
  void press_key(engine::Key key) {
    push(std::make_shared<engine::InputEventKey>(key, true));
    push(std::make_shared<engine::InputEventKey>(key, false));
    frame();
  }

  // --- the battle ----------------------------------------------------------------
  CombatBackground* battle() const {
    return dynamic_cast<CombatBackground*>(tree_.get_current_scene());
  }
  void tap_action(const std::string& action_id) {
    tap([this, action_id] {
      CombatActionBar* bar = battle()->get_action_bar();
      const std::vector<std::string> ids = bar->get_action_ids();
      const std::vector<engine::Rect2> rects = bar->get_button_rects();
      for (size_t i = 0; i < ids.size() && i < rects.size(); ++i)
        if (ids[i] == action_id) return bar->get_screen_point(rects[i].get_center());
      ADD_FAILURE() << "no " << action_id << " button on the action bar";
      return Vector2(-1, -1);
    });
  }
  void tap_tile(Vector2i tile) {
    tap([this, tile] {
      CombatTacticalGrid* grid = battle()->get_tactical_grid();
      return grid->get_screen_point(grid->get_tile_center(tile));
    });
  }
  // A point of the blob's mark that no mark in front of it covers, as a
  // player aims where blobs overlap.
  void tap_enemy(const std::string& id) {
    tap([this, id] {
      engine::Node2D* node = battle()->get_combatant_mark(id);
      auto* mark = dynamic_cast<CombatUnitMark*>(node);
      if (!mark) return Vector2(-1, -1);
      const engine::Rect2 b = mark->get_target_hit_bounds();
      CombatEnemyLineup* enemies = CombatUnitMarks(*battle()).enemies();
      for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 8; ++gx) {
          const Vector2 at = node->get_screen_point(
              b.position + Vector2(b.size.x * gx / 8.0f, b.size.y * gy / 8.0f));
          if (enemies->get_enemy_id_at_screen_position(at) == id) return at;
        }
      return node->get_screen_point(b.get_center());
    });
  }
  int64_t hit_points(const std::string& id) const {
    return battle()->get_encounter_state()->get_combatant_snapshot(id).get_int("current_hp", -1);
  }
  int64_t team_hit_points(const std::string& team) const {
    int64_t sum = 0;
    auto model = battle()->get_encounter_state();
    for (const std::string& id : model->get_combatant_ids())
      if (model->get_combatant_snapshot(id).get_string("team") == team) sum += hit_points(id);
    return sum;
  }
  // The hero's turn can be played: no animation or gated advance is left,
  // and the action bar is awake (it is busy while the dice still tumble).
  bool hero_may_act() const {
    CombatBackground* root = battle();
    return root->turn_flow().active_entry().get_string("team") == "friendly" &&
           !root->is_waiting_for_animation_gated_turn() && !root->has_pending_combat_animations() &&
           !root->get_action_bar()->is_busy();
  }
  bool battle_at_rest() const {
    CombatBackground* root = battle();
    return root->turn_flow().is_battle_over() && !root->has_pending_combat_animations() &&
           !root->is_waiting_for_animation_gated_turn();
  }

  // One action of the hero whose turn it is, by taps: Strike on a blob in
  // reach (the first tap previews, the second confirms), else Stride toward
  // the nearest blob. False when the hero could do neither.
  bool play_hero_action() {
    CombatBackground* root = battle();
    auto model = root->get_encounter_state();
    const std::string hero = root->turn_flow().active_entry().get_string("id");
    const int64_t actions_before = model->get_remaining_actions(hero);
    tap_action("strike");
    const engine::Array targets = root->get_pending_target_ids();
    if (targets.empty()) {
      // Out of reach: the panel says so and leaves no selection.
      EXPECT_FALSE(root->has_pending_target_selection()) << hero;
      EXPECT_EQ(root->get_action_hover_description_snapshot().get_string("body").rfind(
                    "No enemy in reach.", 0),
                0u);
    } else {
      EXPECT_EQ(root->get_pending_action_id(), "strike") << hero;
    }
    if (!targets.empty()) {
      const std::string target = targets[0].as_string();
      const int64_t hp_before = hit_points(target);
      tap_enemy(target);
      EXPECT_EQ(root->get_pending_confirmation_target_id(), target) << "the first tap previews";
      EXPECT_TRUE(root->get_action_hover_description_snapshot().get_bool("visible"));
      EXPECT_EQ(hit_points(target), hp_before) << "a preview spends nothing";
      if (!previewed_picture_) {
        take_picture("4_battle_preview");
        previewed_picture_ = true;
      }
      tap_enemy(target);
      ++strikes_;
      EXPECT_LE(hit_points(target), hp_before);
    } else {
      std::string nearest;
      int64_t best = INT64_MAX;
      for (const std::string& id : root->turn_flow().living_ids("enemy")) {
        const int64_t d = CombatEncounterState::grid_distance_feet(model->get_combatant_tile(hero),
                                                                   model->get_combatant_tile(id));
        if (d < best) best = d, nearest = id;
      }
      const Vector2i to = model->get_best_movement_destination_toward_target(hero, nearest);
      if (to.x < 0) return false;
      tap_action("stride");
      tap_tile(to);
      EXPECT_EQ(root->get_pending_confirmation_tile(), to) << "the first tap previews";
      tap_tile(to);
      EXPECT_EQ(model->get_combatant_tile(hero), to) << hero;
    }
    return model->get_remaining_actions(hero) < actions_before ||
           root->turn_flow().active_entry().get_string("id") != hero;
  }

  void walk_the_road();

  engine::SceneRegistry registry_;
  engine::SceneTree tree_;
  engine::HeadlessPlatform platform_;
  std::shared_ptr<engine::CanvasRenderer> renderer_;
  LogLines log_;
  std::filesystem::path shots_;
  std::string stage_ = "the start screen";
  int64_t frames_ = 0;
  int64_t strikes_ = 0;
  bool previewed_picture_ = false;
};

void MainRoadPlaythrough::walk_the_road() {
  // --- 1. the start screen: PLAY once it has slid out --------------------------------
  enter_stage("the start screen");
  frame();
  EXPECT_EQ(scene_path(), START_SCENE);
  auto* sign = in_scene<TitleHangingSign>("TitleHangingSign");
  ASSERT_NE(sign, nullptr);
  ASSERT_TRUE(wait_for(
      "the PLAY reveal",
      [&] { return sign->get_play_sign_reveal() >= TitleHangingSign::PLAY_ACTIVE_REVEAL; }, 240));
  EXPECT_NEAR(double(frames_) / 60.0, 1.54, 0.1);
  take_picture("1_start_screen");
  expect_root_nodes();
  tap([&] { return sign->get_screen_point(sign->get_play_sign_center()); });
  const int64_t pressed_at = frames_;
  ASSERT_TRUE(wait_for(
      "the change to the map scene", [&] { return scene_path() != START_SCENE; }, 120));
  // Eight frames, then 0.16 s: 18 frames in all, give or take the frame
  // the press lands in.
  EXPECT_NEAR(double(frames_ - pressed_at), 8 + 0.16 * 60, 2.0);
  ASSERT_EQ(scene_path(), MAP_SCENE);
  expect_root_nodes();

  // --- 2. the map scene: the selector, its focus, the confirmation --------------------
  enter_stage("the character selection");
  auto* selector = in_scene<ParchmentCharacterSelector>("CharacterSelector");
  auto* selection = in_scene<CharacterSelectionController>("CharacterSelectionController");
  auto* view = in_scene<ActMapView>("ActMapView");
  auto* combat_button = in_scene<ParchmentCombatButton>("CombatButton");
  ASSERT_TRUE(selector && selection && view && combat_button);
  ASSERT_TRUE(wait_for(
      "the selector opening", [&] { return selector->is_showing(); }, 60));
  frames(2);
  EXPECT_TRUE(selection->is_selecting_character());
  EXPECT_FALSE(view->is_visible()) << "the selection holds the map";
  take_picture("2_character_selection");
  // A side plate takes the focus; the focused plate confirms.
  const int first_focus = selector->get_focused_candidate_index();
  const int other = first_focus == 0 ? 1 : 0;
  ASSERT_GT(selector->get_candidate_count(), 1);
  tap([&] {
    return selector->get_screen_point(selector->get_candidate_rects()[size_t(other)].get_center());
  });
  EXPECT_EQ(selector->get_focused_candidate_index(), other);
  EXPECT_TRUE(selection->is_selecting_character()) << "a side plate only takes the focus";
  tap([&] {
    return selector->get_screen_point(selector->get_candidate_rects()[size_t(other)].get_center());
  });
  EXPECT_EQ(selector->get_confirmed_candidate_index(), other);
  EXPECT_FALSE(selection->is_selecting_character());
  ASSERT_TRUE(wait_for(
      "the selector's fade", [&] { return !selection->is_selection_fading(); }, 60));
  EXPECT_EQ(selection->get_selected_candidate_index(), other);
  EXPECT_FALSE(selector->is_showing());

  // --- the act map: a start node, then a node it offers -------------------------------
  enter_stage("the act map");
  ASSERT_TRUE(view->is_visible());
  EXPECT_EQ(view->get_reachable_node_ids(), view->get_start_node_ids());
  std::vector<std::pair<int64_t, std::string>> chosen;
  view->node_selected.connect([&](int64_t id, std::string type) { chosen.emplace_back(id, type); });
  auto node_type = [&](int64_t id) {
    for (const engine::Variant& n : view->get_nodes())
      if (n.as_dict().get_int("id") == id) return n.as_dict().get_string("type");
    return std::string();
  };
  auto tap_node = [&](int64_t id) {
    tap([&, id] {
      for (const engine::Variant& n : view->get_nodes())
        if (n.as_dict().get_int("id") == id)
          return view->get_screen_point(n.as_dict().get_vector2("position"));
      return Vector2(-1, -1);
    });
  };
  auto offer_ready = [&] {
    return !view->get_reachable_node_ids().empty() && !view->is_camera_panning() &&
           !view->is_animating();
  };
  ASSERT_TRUE(wait_for("the start nodes on offer", offer_ready, 120));
  const int64_t start = view->get_start_node_ids().at(0);
  tap_node(start);
  ASSERT_EQ(chosen.size(), 1u) << "node_selected for the start node";
  EXPECT_EQ(chosen[0], std::make_pair(start, node_type(start)));
  EXPECT_EQ(view->get_current_node_id(), start);
  ASSERT_TRUE(wait_for("the next nodes on offer", offer_ready, 240));
  const int64_t next = view->get_reachable_node_ids().at(0);
  tap_node(next);
  ASSERT_EQ(chosen.size(), 2u) << "node_selected for the travel";
  EXPECT_EQ(chosen[1], std::make_pair(next, node_type(next)));
  ASSERT_TRUE(wait_for(
      "the travel's end", [&] { return view->get_current_node_id() == next; }, 240));
  ASSERT_TRUE(wait_for("the map coming to rest", offer_ready, 240));
  EXPECT_EQ(view->get_selected_route_node_ids(), (std::vector<int64_t>{start, next}));
  EXPECT_EQ(scene_path(), MAP_SCENE) << "arriving at a node opens nothing";
  ASSERT_TRUE(combat_button->is_visible_in_tree());
  take_picture("3_act_map");

  // --- 3. the combat button, then the battle ------------------------------------------
  enter_stage("the combat button");
  tap([&] {
    return combat_button->get_screen_point(combat_button->get_button_rects()[0].get_center());
  });
  ASSERT_TRUE(wait_for(
      "the change to the combat scene", [&] { return scene_path() == COMBAT_SCENE; }, 30));
  expect_root_nodes();
  frame();
  CombatBackground* root = battle();
  ASSERT_NE(root, nullptr);
  auto model = root->get_encounter_state();
  ASSERT_NE(model, nullptr);
  const int64_t enemy_hp_start = team_hit_points("enemy");
  const int64_t hero_hp_start = team_hit_points("friendly");
  EXPECT_GT(enemy_hp_start, 0);

  enter_stage("the battle");
  std::set<int64_t> turn_indices_seen;
  int64_t hero_actions = 0, passes = 0, hero_turns = 0;
  std::string last_hero;
  while (!root->turn_flow().is_battle_over()) {
    ASSERT_TRUE(wait_for(
        "the next hero turn", [&] { return root->turn_flow().is_battle_over() || hero_may_act(); },
        TURN_FRAME_LIMIT));
    if (root->turn_flow().is_battle_over()) break;
    ASSERT_LT(hero_actions, HERO_ACTION_LIMIT) << "stalled in " << stage_;
    const int64_t index = root->get_active_turn_index();
    const std::string hero = root->turn_flow().active_entry().get_string("id");
    if (turn_indices_seen.insert(index).second || hero != last_hero) ++hero_turns;
    last_hero = hero;
    ++hero_actions;
    if (!play_hero_action()) {
      ++passes;
      press_key(engine::Key::N);
    }
    if (::testing::Test::HasFatalFailure()) return;
  }
  enter_stage("the battle's end");
  ASSERT_TRUE(wait_for(
      "the battle coming to rest", [&] { return battle_at_rest(); }, TURN_FRAME_LIMIT));
  const bool heroes_won = root->turn_flow().living_ids("enemy").empty();
  EXPECT_TRUE(heroes_won || root->turn_flow().living_ids("friendly").empty());
  EXPECT_LT(team_hit_points("enemy"), enemy_hp_start) << "the strikes hurt";
  if (heroes_won) {
    EXPECT_EQ(team_hit_points("enemy"), 0);
  }
  EXPECT_LE(team_hit_points("friendly"), hero_hp_start);
  EXPECT_GT(strikes_, 3);
  EXPECT_LT(passes, hero_actions);
  EXPECT_GT(turn_indices_seen.size(), 1u) << "the turn order advanced";
  EXPECT_GT(hero_turns, 1);
  take_picture("5_battle_end");
  // The battle rests: no turn passes any more, by itself or by N.
  const int64_t rest_index = root->get_active_turn_index();
  frames(60);
  press_key(engine::Key::N);
  frames(30);
  EXPECT_EQ(root->get_active_turn_index(), rest_index);
  EXPECT_EQ(scene_path(), COMBAT_SCENE);
  expect_root_nodes();
  std::printf("the road took %lld frames: %lld hero actions, %lld strikes, %lld passes; %s\n",
              static_cast<long long>(frames_), static_cast<long long>(hero_actions),
              static_cast<long long>(strikes_), static_cast<long long>(passes),
              heroes_won ? "the heroes won" : "the blobs won");
}

TEST_P(MainRoadPlaythrough, FromTheStartScreenToTheEndOfABattle) {
  walk_the_road();
  EXPECT_LT(frames_, ROAD_FRAME_LIMIT);
  EXPECT_EQ(log_.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Pointers, MainRoadPlaythrough,
                         ::testing::Values(Pointer::MOUSE, Pointer::TOUCH),
                         [](const ::testing::TestParamInfo<Pointer>& info) {
                           return info.param == Pointer::MOUSE ? "Mouse" : "Touch";
                         });

}  // namespace
}  // namespace vellicor

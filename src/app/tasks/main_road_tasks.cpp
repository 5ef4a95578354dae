// "main_road_points": the points a player clicks to walk the main road, in
// window pixels, found by walking it headless with those very clicks. The
// in-window play script clicks them where a fixed list of points would go
// stale whenever a screen's layout moves.
//
//   vellicor render main_road_points [--size WxH]
//
// It plays the start screen's PLAY, a side plate of the character
// selection (once to focus it, once to confirm it), a start node of the act
// map and the node it offers, the combat button, and the first hero's
// Stride to a tile (that tile twice: a preview, then the move). Each click is
// one line "NAME X Y" on stdout, in that order, printed as it is made; the
// last line says the road was walked. A step that does not happen within
// its frames fails the tool (exit 1) with one line naming it. The map's seed
// is fixed, so a window of the same size shows the same points.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tasks/all_tasks.h"
#include "app/tasks/tool_flags.h"
#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_action_bar.h"
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_tactical_grid.h"
#include "engine/core/project_settings.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "menu/title_hanging_sign.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"

namespace vellicor {

namespace {

using engine::Vector2;
using engine::Vector2i;

constexpr const char* TASK = "main_road_points";
constexpr const char* ARGS = "[--size WxH]";
constexpr const char* MAP_SCENE = "scenes/map/parchment_canvas";
constexpr const char* COMBAT_SCENE = "scenes/combat/combat_ui_state";

// One step of the walk: it waits (at most `limit` frames) until `ready`,
// then `act` runs; `act` false ends the walk (it has said why).
struct Step {
  std::string what;
  std::function<bool()> ready;
  std::function<bool()> act;
  int limit = 600;
};

class RoadWalk : public std::enable_shared_from_this<RoadWalk> {
 public:
  explicit RoadWalk(engine::TaskContext& ctx) : ctx_(ctx) {}

  void start(Vector2i size) {
    engine::SceneTree* tree = ctx_.tree();
    const engine::SceneRegistry* scenes = tree ? tree->get_scene_registry() : nullptr;
    const std::string main_scene = engine::project_settings().main_scene;
    if (!scenes || !scenes->has(main_scene)) return fail("the start scene is not registered");
    tree->get_root()->set_size(size);
    tree->set_current_scene(scenes->instantiate(main_scene), main_scene);
    plan();
    next_frame();
  }

 private:
  engine::SceneTree& tree() { return *ctx_.tree(); }
  template <typename T>
  T* in_scene(const char* path) {
    engine::Node* scene = tree().get_current_scene();
    return scene ? scene->get_node_as<T>(path) : nullptr;
  }
  bool in(const char* scene_path) { return tree().get_current_scene_path() == scene_path; }
  CombatBackground* battle() { return dynamic_cast<CombatBackground*>(tree().get_current_scene()); }

  void fail(const std::string& why) {
    ctx_.err() << TASK << ": " << why << "\n";
    ctx_.finish(1);
  }

  void add(const std::string& what, std::function<bool()> ready, std::function<bool()> act,
           int limit = 600) {
    steps_.push_back(Step{what, std::move(ready), std::move(act), limit});
  }
  void rest(int frames) {
    auto left = std::make_shared<int>(frames);
    add(
        "a rest", [left] { return --*left <= 0; }, [] { return true; });
  }
  // A click as a mouse makes it: the pointer comes to the point, and on the
  // next frame presses and lifts there. The point is read when the pointer
  // moves, from the screen's own state.
  void click(const std::string& name, std::function<Vector2()> at) {
    auto point = std::make_shared<Vector2>();
    add(
        name, [] { return true; },
        [this, name, at, point] {
          *point = at();
          if (point->x < 0) {
            fail("no point for " + name);
            return false;
          }
          ctx_.out() << name << " " << std::lround(point->x) << " " << std::lround(point->y)
                     << "\n";
          auto motion = std::make_shared<engine::InputEventMouseMotion>();
          motion->position = *point;
          tree().push_input(motion);
          return true;
        });
    add(
        name, [] { return true; },
        [this, point] {
          tree().push_input(std::make_shared<engine::InputEventMouseButton>(
              engine::MouseButton::LEFT, true, *point));
          tree().push_input(std::make_shared<engine::InputEventMouseButton>(
              engine::MouseButton::LEFT, false, *point));
          return true;
        });
  }

  bool map_at_rest() {
    auto* view = in_scene<ActMapView>("ActMapView");
    return view && view->is_visible() && !view->get_reachable_node_ids().empty() &&
           !view->is_camera_panning() && !view->is_animating();
  }
  Vector2 node_point(int64_t id) {
    auto* view = in_scene<ActMapView>("ActMapView");
    if (view)
      for (const engine::Variant& n : view->get_nodes())
        if (n.as_dict().get_int("id") == id)
          return view->get_screen_point(n.as_dict().get_vector2("position"));
    return Vector2(-1, -1);
  }
  bool hero_may_act() {
    CombatBackground* root = battle();
    return root && root->turn_flow().active_entry().get_string("team") == "friendly" &&
           !root->is_waiting_for_animation_gated_turn() && !root->has_pending_combat_animations() &&
           !root->get_action_bar()->is_busy();
  }
  Vector2 candidate_point() {
    auto* selector = in_scene<ParchmentCharacterSelector>("CharacterSelector");
    if (!selector || candidate_ < 0 || candidate_ >= int(selector->get_candidate_rects().size()))
      return Vector2(-1, -1);
    return selector->get_screen_point(
        selector->get_candidate_rects()[size_t(candidate_)].get_center());
  }

  void plan() {
    // The start screen: PLAY once it has slid out.
    add(
        "the PLAY reveal",
        [this] {
          auto* sign = in_scene<TitleHangingSign>("TitleHangingSign");
          return sign && sign->get_play_sign_reveal() >= TitleHangingSign::PLAY_ACTIVE_REVEAL;
        },
        [] { return true; });
    click("play", [this] {
      auto* sign = in_scene<TitleHangingSign>("TitleHangingSign");
      return sign ? sign->get_screen_point(sign->get_play_sign_center()) : Vector2(-1, -1);
    });
    // The character selection: a side plate takes the focus, then confirms.
    add(
        "the character selection",
        [this] {
          auto* selector = in_scene<ParchmentCharacterSelector>("CharacterSelector");
          return in(MAP_SCENE) && selector && selector->is_showing() &&
                 selector->get_candidate_count() > 1;
        },
        [this] {
          auto* selector = in_scene<ParchmentCharacterSelector>("CharacterSelector");
          candidate_ = selector->get_focused_candidate_index() == 0 ? 1 : 0;
          return true;
        });
    rest(30);
    click("focus", [this] { return candidate_point(); });
    // The focused plate slides to the middle before it is pressed again.
    rest(60);
    click("confirm", [this] { return candidate_point(); });
    // The act map: a start node, then the node it offers.
    add(
        "the start nodes on offer",
        [this] {
          auto* selection = in_scene<CharacterSelectionController>("CharacterSelectionController");
          return selection && !selection->is_selecting_character() &&
                 !selection->is_selection_fading() && map_at_rest();
        },
        [] { return true; });
    click("start_node", [this] {
      auto* view = in_scene<ActMapView>("ActMapView");
      start_node_ = view->get_start_node_ids().at(0);
      return node_point(start_node_);
    });
    add(
        "the next nodes on offer",
        [this] {
          auto* view = in_scene<ActMapView>("ActMapView");
          return view->get_current_node_id() == start_node_ && map_at_rest();
        },
        [] { return true; });
    click("next_node", [this] {
      auto* view = in_scene<ActMapView>("ActMapView");
      next_node_ = view->get_reachable_node_ids().at(0);
      return node_point(next_node_);
    });
    add(
        "the travel's end",
        [this] {
          auto* view = in_scene<ActMapView>("ActMapView");
          return view->get_current_node_id() == next_node_ && map_at_rest();
        },
        [] { return true; });
    click("combat", [this] {
      auto* button = in_scene<ParchmentCombatButton>("CombatButton");
      return button ? button->get_screen_point(button->get_button_rects()[0].get_center())
                    : Vector2(-1, -1);
    });
    // The battle: the first hero strides toward the nearest blob.
    add(
        "the first hero's turn", [this] { return in(COMBAT_SCENE) && hero_may_act(); },
        [this] { return choose_stride(); });
    click("stride", [this] {
      CombatActionBar* bar = battle()->get_action_bar();
      const std::vector<std::string> ids = bar->get_action_ids();
      const std::vector<engine::Rect2> rects = bar->get_button_rects();
      for (size_t i = 0; i < ids.size() && i < rects.size(); ++i)
        if (ids[i] == "stride") return bar->get_screen_point(rects[i].get_center());
      return Vector2(-1, -1);
    });
    rest(20);
    auto tile_point = [this] {
      CombatTacticalGrid* grid = battle()->get_tactical_grid();
      return grid->get_screen_point(grid->get_tile_center(tile_));
    };
    click("tile", tile_point);
    add(
        "the stride's preview",
        [this] { return battle()->get_pending_confirmation_tile() == tile_; }, [] { return true; },
        60);
    rest(20);
    click("tile", tile_point);
    add(
        "the stride",
        [this] { return battle()->get_encounter_state()->get_combatant_tile(hero_) == tile_; },
        [] { return true; }, 240);
  }

  bool choose_stride() {
    CombatBackground* root = battle();
    auto model = root->get_encounter_state();
    hero_ = root->turn_flow().active_entry().get_string("id");
    std::string nearest;
    int64_t best = INT64_MAX;
    for (const std::string& id : root->turn_flow().living_ids("enemy")) {
      const int64_t d = CombatEncounterState::grid_distance_feet(model->get_combatant_tile(hero_),
                                                                 model->get_combatant_tile(id));
      if (d < best) best = d, nearest = id;
    }
    tile_ = model->get_best_movement_destination_toward_target(hero_, nearest);
    if (tile_.x < 0) fail(hero_ + " has no tile to stride to");
    return tile_.x >= 0;
  }

  // Runs the current step once a frame until it is ready, then the next.
  void next_frame() {
    auto self = shared_from_this();
    ctx_.wait_frames(1, [self] { self->on_frame(); });
  }
  void on_frame() {
    if (index_ >= steps_.size()) {
      ctx_.out() << TASK << ": walked the road to the battle\n";
      ctx_.finish(0);
      return;
    }
    Step& step = steps_[index_];
    if (!step.ready()) {
      if (++waited_ > step.limit)
        return fail(step.what + " did not happen within " + std::to_string(step.limit) + " frames");
      return next_frame();
    }
    waited_ = 0;
    ++index_;
    if (!step.act()) return;
    next_frame();
  }

  engine::TaskContext& ctx_;
  std::vector<Step> steps_;
  size_t index_ = 0;
  int waited_ = 0;
  int candidate_ = -1;
  int64_t start_node_ = -1, next_node_ = -1;
  std::string hero_;
  Vector2i tile_{-1, -1};
};

void run_main_road_points(engine::TaskContext& ctx) {
  const ToolFlags flags = parse_tool_flags(ctx.args(), {"--size"});
  Vector2i size = engine::project_settings().window_size;
  std::string bad = flags.error;
  if (bad.empty() && flags.has("--size")) {
    const std::string v = flags.value("--size");
    if (const auto parsed = parse_tool_size(v, 64, 8192))
      size = *parsed;
    else
      bad = "--size wants WxH with sides from 64 to 8192, not " + v;
  }
  if (!bad.empty()) {
    ctx.err() << TASK << ": " << bad << " (usage: vellicor render " << TASK << " " << ARGS << ")\n";
    ctx.finish(2);
    return;
  }
  std::make_shared<RoadWalk>(ctx)->start(size);
}

}  // namespace

void register_main_road_tasks(engine::TaskRegistry& registry) {
  registry.add(engine::TaskRegistry::Kind::RENDER, TASK, run_main_road_points,
               "print the window points that walk the main road to the battle, walking it "
               "headless: [--size WxH]",
               ARGS);
}

}  // namespace vellicor

// The map scene's controllers: the character selection and its hand-over,
// the combat launch, and the map pause with its camera moves and Escape.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "map_ui/combat_scene_launcher.h"
#include "map_ui/pause_map_controller.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "parchment_widgets/parchment_pause_menu.h"

namespace vellicor {
namespace {

using engine::Vector2;

// A hundredth of a second per step. Timing checks below allow two frames of slack, as a change is
// seen on a frame boundary.
constexpr double FRAME = 1.0 / 100;

// Hears the key events the controllers left alone (it stands first, so it
// hears unhandled input last).
class Catcher : public engine::Node {
 public:
  Catcher() : Node("Catcher") {}
  // Counts events of every kind, so compare the count before and after a single dispatch.
  void _unhandled_input(const engine::InputEvent&) override { ++heard; }
  int heard = 0;
};

// A map scene's nodes without the terrain: the view keeps the generator's
// positions. `parts` picks which of the optional nodes exist.
struct Parts {
  // Without it `view` stays null and the paths to "../View" lead nowhere, which is how the pause's
  // fallback focus is tested.
  bool view = true;
  // The selection takes hold of the map as soon as the scene starts. Most pause tests leave it out
  // to begin with a free map.
  bool selection = true;
  bool pause = true;
};

struct MapScene {
  // Builds the whole scene, then runs `configure`, then hands the scene to the tree. A test can
  // therefore change any node's fields before the controllers become ready and act on them.
  explicit MapScene(Parts parts = {}, const std::function<void(engine::Node&)>& configure = {}) {
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    tree.set_scene_registry(&registry);
    registry.add("scenes/test/combat", [] { return std::make_unique<engine::Node>("Combat"); });
    auto scene = std::make_unique<engine::Node2D>("Map");
    catcher = scene->create_child<Catcher>();
    paper = scene->create_child<engine::Node2D>("Paper");
    if (parts.view) {
      view = scene->create_child<ActMapView>("View");
      // The paths are plain text relative to the node holding them, so they may name siblings
      // created further down.
      view->camera_path = "../Camera";
      view->touch_camera_controller_path = "../Controller";
    }
    camera = scene->create_child<engine::Camera2D>("Camera");
    // This position and the zoom of 0.8 are what later checks expect to get back exactly after a
    // hand-over or a pause.
    camera->set_position(Vector2(300, 200));
    camera->set_zoom(Vector2(0.8, 0.8));
    controller = scene->create_child<TouchCameraController>("Controller");
    controller->camera_path = "../Camera";
    selector = scene->create_child<ParchmentCharacterSelector>("Selector");
    menu = scene->create_child<ParchmentPauseMenu>("Menu");
    pause_button = scene->create_child<ParchmentPauseButton>("PauseButton");
    pause_button->set_camera_path("../Camera");
    combat_button = scene->create_child<ParchmentCombatButton>("CombatButton");
    combat_button->set_camera_path("../Camera");
    if (parts.pause) {
      pause = scene->create_child<PauseMapController>("Pause");
      pause->camera_path = "../Camera";
      pause->map_view_path = "../View";
      pause->touch_camera_controller_path = "../Controller";
      pause->pause_menu_path = "../Menu";
      pause->pause_button_path = "../PauseButton";
    }
    if (parts.selection) {
      selection = scene->create_child<CharacterSelectionController>("Selection");
      selection->camera_path = "../Camera";
      selection->map_view_path = "../View";
      selection->touch_camera_controller_path = "../Controller";
      selection->pause_button_path = "../PauseButton";
      selection->character_selector_path = "../Selector";
      // "../Missing" names no node on purpose: every scene with a selection also checks that such
      // a path is passed over.
      selection->held_map_paths = {"../Paper", "../Missing"};
    }
    launcher = scene->create_child<CombatSceneLauncher>("Launcher");
    launcher->combat_button_path = "../CombatButton";
    if (configure) configure(*scene);
    tree.set_current_scene(std::move(scene));
  }
  void step(double seconds) {
    // The small margin absorbs rounding in the summed time. Without it, step(0.14) could run a
    // 15th frame when fourteen steps of 0.01 add up to slightly less than 0.14.
    for (double t = 0; t < seconds - 1e-9; t += FRAME) tree.step(FRAME);
  }
  // Returns the simulated seconds that passed, 0 if the condition already held, or -1 once the
  // limit is exceeded. The -1 makes the callers' range checks fail, so a stuck transition ends the
  // wait instead of looping for ever.
  double wait_for(const std::function<bool()>& done, double limit = 3.0) {
    double t = 0;
    while (!done()) {
      if (t > limit) return -1;
      tree.step(FRAME);
      t += FRAME;
    }
    return t;
  }
  // True when the key went on past the controllers.
  bool key(engine::Key k, bool pressed = true, bool echo = false) {
    const int before = catcher->heard;
    tree.dispatch_input(engine::InputEventKey(k, pressed, echo));
    // True means not consumed, the reverse of what a "handled" result would say.
    return catcher->heard > before;
  }
  // Emits the selector's signal directly with the focused candidate, so no pointer or key input is
  // involved.
  void confirm() { selector->candidate_selected.emit(selector->get_focused_candidate_index()); }

  // The tree holds a pointer to the registry, so the registry is declared first and destroyed
  // last.
  engine::SceneRegistry registry;
  engine::SceneTree tree;
  Catcher* catcher = nullptr;
  engine::Node2D* paper = nullptr;
  // Null when the matching part is switched off; the same goes for `pause` and `selection`.
  ActMapView* view = nullptr;
  engine::Camera2D* camera = nullptr;
  TouchCameraController* controller = nullptr;
  ParchmentCharacterSelector* selector = nullptr;
  ParchmentPauseMenu* menu = nullptr;
  ParchmentPauseButton* pause_button = nullptr;
  ParchmentCombatButton* combat_button = nullptr;
  PauseMapController* pause = nullptr;
  CharacterSelectionController* selection = nullptr;
  CombatSceneLauncher* launcher = nullptr;
};

// Checks everything the selection holds and gives back. It needs a scene with a view, since that
// pointer is used without a test.
void expect_map_available(const MapScene& s, bool available) {
  EXPECT_EQ(s.view->is_visible(), available);
  EXPECT_EQ(s.view->input_enabled, available);
  EXPECT_EQ(s.view->camera_control_enabled, available);
  EXPECT_EQ(s.controller->input_enabled, available);
  // The camera limits go the other way: they are suspended while the map is held, so the camera
  // can stand away from it.
  EXPECT_EQ(s.controller->bounds_suspended, !available);
  EXPECT_EQ(s.pause_button->is_visible(), available);
  // While held, the map's still drawings and the selector are one kept picture.
  EXPECT_EQ(s.paper->is_picture_cached(), !available);
  EXPECT_EQ(s.selector->is_picture_cached(), !available);
}

TEST(CharacterSelectionController, HoldsTheMapUntilAConfirmationHandsItOver) {
  MapScene s;
  // The controller moved the camera here by itself when the scene started, away from (300, 200)
  // and zoom 0.8.
  EXPECT_EQ(s.camera->get_position(), Vector2(-720, 80));
  EXPECT_EQ(s.camera->get_zoom(), Vector2(1.5, 1.5));
  EXPECT_TRUE(s.selector->is_showing());
  // The selector's origin is its top-left corner, so it is set back by (380, 215) from the camera,
  // to (-1100, -135).
  EXPECT_EQ(s.selector->get_position(), Vector2(-720, 80) - Vector2(380, 215));
  EXPECT_TRUE(s.selection->is_selecting_character());
  expect_map_available(s, false);

  s.confirm();
  EXPECT_FALSE(s.selection->is_selecting_character()) << "at once";
  EXPECT_TRUE(s.selection->is_selection_fading());
  EXPECT_EQ(s.selection->get_selected_candidate_index(), 1);
  // Sent during the fade, when the selection already counts as over but the selector is still
  // showing.
  s.selector->candidate_selected.emit(2);
  EXPECT_EQ(s.selection->get_selected_candidate_index(), 1) << "a second confirmation is ignored";
  // Half of the fade: after 0.14 s the alpha is near 0.5, and about 0.14 s more ends it, 0.28 s in
  // all.
  s.step(0.14);
  EXPECT_NEAR(s.selector->get_modulate().a, 0.5, 0.04);
  EXPECT_NEAR(s.wait_for([&] { return !s.selection->is_selection_fading(); }), 0.14, 2 * FRAME);
  EXPECT_FALSE(s.selector->is_showing());
  // The alpha is put back to 1 once the selector is hidden, so a later showing would not start
  // transparent.
  EXPECT_EQ(s.selector->get_modulate().a, 1.0f);
  EXPECT_EQ(s.camera->get_position(), Vector2(300, 200)) << "exactly where it stood";
  EXPECT_EQ(s.camera->get_zoom(), Vector2(0.8, 0.8));
  expect_map_available(s, true);
  // No node has been chosen yet, so just the start nodes can be reached.
  EXPECT_EQ(s.view->get_reachable_node_ids(), s.view->get_start_node_ids());
}

TEST(CharacterSelectionController, AZeroFadeCompletesOnTheFirstFrame) {
  MapScene s({}, [](engine::Node& scene) {
    scene.get_node_as<CharacterSelectionController>("Selection")->confirm_fade_duration = 0;
  });
  s.confirm();
  // Even a fade of zero length waits for a frame: right after the signal it is still running, and
  // the hand-over comes with the next step.
  EXPECT_TRUE(s.selection->is_selection_fading());
  s.tree.step(FRAME);
  EXPECT_FALSE(s.selection->is_selection_fading());
  expect_map_available(s, true);
}

TEST(CharacterSelectionController, TheActIsGeneratedOnceWhicheverSideMakesIt) {
  // Counted by the runtime seeds a randomising view draws.
  MapScene ready({}, [](engine::Node& scene) {
    scene.get_node_as<ActMapView>("View")->randomize_map_seed_on_generate = true;
  });
  // Each generation draws one seed, so the count tells how often the act was made. Here the view
  // made it on becoming ready.
  EXPECT_EQ(ready.view->get_runtime_seed_count(), 1);
  ready.confirm();
  ready.step(0.5);
  EXPECT_EQ(ready.view->get_runtime_seed_count(), 1) << "not generated again at the hand-over";
  MapScene late({}, [](engine::Node& scene) {
    auto* view = scene.get_node_as<ActMapView>("View");
    view->randomize_map_seed_on_generate = true;
    // The view now starts without a map, which leaves the generation to the hand-over.
    view->generate_on_ready = false;
  });
  EXPECT_FALSE(late.view->has_map());
  late.confirm();
  late.step(0.5);
  EXPECT_EQ(late.view->get_runtime_seed_count(), 1) << "generated at the hand-over";
}

TEST(CharacterSelectionController, MissingNodesAreSkipped) {
  MapScene s({}, [](engine::Node& scene) {
    auto* c = scene.get_node_as<CharacterSelectionController>("Selection");
    c->camera_path = "../Nowhere";
    // The path leads to an existing node, but to a touch controller, not a map view.
    c->map_view_path = "../Controller";  // another kind counts as missing
  });
  EXPECT_EQ(s.camera->get_position(), Vector2(300, 200));
  // The view was not found and so was not hidden, while the controller, whose path is right, is
  // held all the same. Each missing node affects only its own part.
  EXPECT_TRUE(s.view->is_visible());
  EXPECT_FALSE(s.controller->input_enabled);
  s.confirm();
  s.step(0.5);
  EXPECT_EQ(s.camera->get_position(), Vector2(300, 200));
  EXPECT_TRUE(s.controller->input_enabled);
}

TEST(CombatSceneLauncher, TheButtonChangesTheSceneAtTheIdleMomentAndAnEmptyPathNothing) {
  MapScene s;
  s.combat_button->combat_requested.emit("");
  s.step(0.05);
  EXPECT_EQ(s.tree.get_current_scene()->get_name(), "Map");
  s.combat_button->combat_requested.emit("scenes/test/combat");
  // The signal merely asks for the change. The old scene stays current until the next step, so the
  // button's own handler does not run in a scene already replaced.
  EXPECT_EQ(s.tree.get_current_scene()->get_name(), "Map");
  // After this step just the tree is queried, since the node pointers in `s` belong to the
  // replaced scene.
  s.tree.step(FRAME);
  EXPECT_EQ(s.tree.get_current_scene()->get_name(), "Combat");
}

TEST(PauseMapController, FliesToTheFocusShowsTheMenuAndReturnsExactly) {
  MapScene s({.view = true, .selection = false, .pause = true});
  ASSERT_TRUE(s.pause_button->is_visible());
  EXPECT_FALSE(s.menu->is_showing());
  // Start values far outside the map, so the first node sets all three.
  double right = -1e9, top = 1e9, bottom = -1e9;
  for (const engine::Variant& n : s.view->get_nodes()) {
    const Vector2 p = n.as_dict().get_vector2("position");
    right = std::max(right, double(p.x));
    top = std::min(top, double(p.y));
    bottom = std::max(bottom, double(p.y));
  }
  s.pause_button->pause_requested.emit();
  EXPECT_EQ(s.pause->get_state(), PauseState::ENTER_ZOOM_OUT);
  // Worked out from the nodes' positions, because the layout is generated: 896 to the right of the
  // rightmost node, and halfway between the highest and the lowest.
  EXPECT_NEAR(s.pause->get_pause_focus_position().x, right + 896, 1e-3);
  EXPECT_NEAR(s.pause->get_pause_focus_position().y, (top + bottom) / 2, 1e-3);
  EXPECT_FALSE(s.view->input_enabled);
  EXPECT_FALSE(s.view->camera_control_enabled);
  EXPECT_FALSE(s.controller->input_enabled);
  EXPECT_TRUE(s.controller->bounds_suspended);
  EXPECT_FALSE(s.pause_button->is_visible());
  s.step(0.14);
  // The first phase ends after 0.14 s. The camera has already reached the focus by then, and what
  // remains is zooming in.
  EXPECT_NEAR(s.camera->get_zoom().x, 0.38, 1e-4) << "below the gesture limit";
  EXPECT_EQ(s.camera->get_position(), s.pause->get_pause_focus_position());
  // The menu appears 0.36 s after the request: 0.14 s out and about 0.22 s back in.
  EXPECT_NEAR(0.14 + s.wait_for([&] { return s.menu->is_showing(); }), 0.36, 2 * FRAME);
  EXPECT_TRUE(s.pause->is_paused());
  EXPECT_EQ(s.camera->get_zoom(), Vector2(0.92, 0.92));
  // The menu is also placed by its top-left corner, (160, 94) before the focus.
  EXPECT_EQ(s.menu->get_position(), s.pause->get_pause_focus_position() - Vector2(160, 94));
  s.pause->request_pause();
  EXPECT_TRUE(s.pause->is_paused()) << "a request while paused is ignored";

  // The menu hides as the return starts, not when it ends.
  s.menu->continue_requested.emit();
  EXPECT_EQ(s.pause->get_state(), PauseState::EXITING);
  EXPECT_FALSE(s.menu->is_showing());
  EXPECT_NEAR(s.wait_for([&] { return !s.pause->is_transitioning(); }), 0.24, 2 * FRAME);
  // Compared for equality, not nearness: the last frame has to set the stored position and zoom
  // and not stop just short of them.
  EXPECT_EQ(s.camera->get_position(), Vector2(300, 200));
  EXPECT_EQ(s.camera->get_zoom(), Vector2(0.8, 0.8));
  EXPECT_TRUE(s.view->input_enabled);
  EXPECT_TRUE(s.view->camera_control_enabled);
  EXPECT_TRUE(s.controller->input_enabled);
  EXPECT_FALSE(s.controller->bounds_suspended);
  EXPECT_TRUE(s.pause_button->is_visible());
}

TEST(PauseMapController, EscapeTogglesOnPressesOnlyAndIsAlwaysConsumed) {
  MapScene s({.view = true, .selection = false, .pause = true});
  EXPECT_TRUE(s.key(engine::Key::A));
  EXPECT_TRUE(s.key(engine::Key::ESCAPE, false)) << "a release goes on";
  EXPECT_TRUE(s.key(engine::Key::ESCAPE, true, true)) << "a repeat goes on";
  EXPECT_EQ(s.pause->get_state(), PauseState::IDLE);
  // False means consumed: this is the first fresh press.
  EXPECT_FALSE(s.key(engine::Key::ESCAPE));
  EXPECT_EQ(s.pause->get_state(), PauseState::ENTER_ZOOM_OUT);
  EXPECT_TRUE(s.key(engine::Key::ESCAPE, true, true));
  EXPECT_EQ(s.pause->get_state(), PauseState::ENTER_ZOOM_OUT) << "held Escape does nothing more";
  // 0.2 s lies between the end of the zoom out at 0.14 s and the menu at 0.36 s.
  s.step(0.2);
  ASSERT_EQ(s.pause->get_state(), PauseState::ENTER_ZOOM_IN);
  // Escape during the entry returns at once; the menu never shows.
  EXPECT_FALSE(s.key(engine::Key::ESCAPE));
  EXPECT_EQ(s.pause->get_state(), PauseState::EXITING);
  // The return takes 0.24 s, so after 0.1 s it is still under way.
  s.step(0.1);
  // Escape during the return is consumed and changes nothing.
  EXPECT_FALSE(s.key(engine::Key::ESCAPE));
  EXPECT_EQ(s.pause->get_state(), PauseState::EXITING);
  s.pause->request_pause();
  EXPECT_EQ(s.pause->get_state(), PauseState::EXITING);
  // Above 0 rules out both the -1 of a timeout and a state that was idle already.
  EXPECT_GT(s.wait_for([&] { return s.pause->get_state() == PauseState::IDLE; }), 0);
  EXPECT_FALSE(s.menu->is_showing());
  EXPECT_EQ(s.camera->get_position(), Vector2(300, 200));
  EXPECT_EQ(s.camera->get_zoom(), Vector2(0.8, 0.8));
}

TEST(PauseMapController, WithoutAViewTheFocusIs860RightOfTheCamera) {
  MapScene s({.view = false, .selection = false, .pause = true});
  s.pause->request_pause();
  EXPECT_EQ(s.pause->get_pause_focus_position(), Vector2(300 + 860, 200));
  // Without a view the bounds are a 200 × 200 square around the camera at (300, 200). Its right
  // edge is x = 400, and the focus at 1160 lies 760 beyond it.
  EXPECT_EQ(s.pause->get_map_content_bounds(), engine::Rect2(200, 100, 200, 200));
}

TEST(PauseMapController, WithoutACameraNothingMovesButEscapeIsStillConsumed) {
  MapScene s({.view = true, .selection = false, .pause = true}, [](engine::Node& scene) {
    scene.get_node_as<PauseMapController>("Pause")->camera_path = "";
  });
  EXPECT_FALSE(s.key(engine::Key::ESCAPE));
  // The key is used up but no pause begins, so the view's input must not be switched off either:
  // no return would follow to switch it on again.
  EXPECT_EQ(s.pause->get_state(), PauseState::IDLE);
  EXPECT_TRUE(s.view->input_enabled);
}

// The pause button stays hidden until a candidate is confirmed: shown at
// the pause's end it stood over the selector.
TEST(PauseMapController, APauseDuringTheSelectionEndsWithTheMapInputOnAndTheButtonHidden) {
  MapScene s;
  expect_map_available(s, false);
  // The camera's place during the selection, not the (300, 200) it had before.
  const Vector2 at = s.camera->get_position();
  EXPECT_FALSE(s.key(engine::Key::ESCAPE));
  // Half a second outlasts the 0.36 s entry, so the second Escape meets a finished pause; the next
  // half second outlasts the 0.24 s return.
  s.step(0.5);
  EXPECT_FALSE(s.key(engine::Key::ESCAPE));
  s.step(0.5);
  // The pause gives back the view it found, which here is the selection's.
  EXPECT_EQ(s.camera->get_position(), at);
  EXPECT_TRUE(s.view->input_enabled);
  EXPECT_FALSE(s.pause_button->is_visible());
  EXPECT_FALSE(s.controller->bounds_suspended);
  // The view is still hidden, so a tap on a start node chooses nothing.
  EXPECT_FALSE(s.view->is_visible());
  const int64_t start = s.view->get_start_node_id();
  // Node ids count from 1 and the list from 0, so the start node sits at index start - 1. Its map
  // position is then turned into a screen point for the click.
  const Vector2 screen =
      s.view->get_screen_point(s.view->get_nodes()[start - 1].as_dict().get_vector2("position"));
  s.tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, screen));
  // -1 means that no node has been entered.
  EXPECT_EQ(s.view->get_current_node_id(), -1);
  EXPECT_TRUE(s.selection->is_selecting_character());
  // The hand-over shows it.
  s.selector->candidate_selected.emit(1);
  // Longer than the 0.28 s fade, so the hand-over is complete.
  s.step(0.5);
  EXPECT_TRUE(s.pause_button->is_visible());
}

}  // namespace
}  // namespace vellicor

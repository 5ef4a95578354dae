// The main road played headless with synthetic input, as a window would feed
// it: the start screen's PLAY, the character selection on the map scene, the
// act map's first choices, a pause by button and one by Escape, and the
// combat button into the combat scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/canvas/camera_2d.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "map_ui/pause_map_controller.h"
#include "menu/main_menu_scene.h"
#include "menu/title_hanging_sign.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "parchment_widgets/parchment_pause_menu.h"
#include "scenes/all_scenes.h"

namespace vellicor {
namespace {

using engine::Vector2;

constexpr double FRAME = 1.0 / 60;
constexpr const char* MAP_SCENE = "scenes/map/parchment_canvas";
constexpr const char* COMBAT_SCENE = "scenes/combat/combat_ui_state";

class MapRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::get().reset();
    register_all_scenes(registry);
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    tree.set_scene_registry(&registry);
  }
  void TearDown() override { engine::Input::get().reset(); }

  std::string scene_name() const {
    return tree.get_current_scene() ? tree.get_current_scene()->get_name() : std::string();
  }
  template <typename T>
  T* in_scene(const std::string& path) const {
    return tree.get_current_scene() ? tree.get_current_scene()->get_node_as<T>(path) : nullptr;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) tree.step(FRAME);
  }
  // Steps until `done` holds; the seconds it took, or -1 after `limit`.
  double wait_for(const std::function<bool()>& done, double limit = 5.0) {
    double t = 0;
    while (!done()) {
      if (t > limit) return -1;
      tree.step(FRAME);
      t += FRAME;
    }
    return t;
  }
  void click(Vector2 at) {
    tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
    tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
  }
  void escape() { tree.dispatch_input(engine::InputEventKey(engine::Key::ESCAPE, true)); }
  // A pause that flies out, shows the menu 0.36 s later and comes back in
  // 0.24 s to the same position and zoom; `leave` asks for the return.
  void pause_and_return(const std::function<void()>& enter, const std::function<void()>& leave) {
    auto* camera = in_scene<engine::Camera2D>("Camera");
    auto* pause = in_scene<PauseMapController>("PauseMapController");
    auto* menu = in_scene<ParchmentPauseMenu>("PauseMenu");
    ASSERT_TRUE(camera && pause && menu);
    const Vector2 position = camera->get_position();
    const Vector2 zoom = camera->get_zoom();
    enter();
    EXPECT_TRUE(pause->is_transitioning());
    EXPECT_NEAR(wait_for([&] { return menu->is_showing(); }), 0.36, 2 * FRAME);
    EXPECT_TRUE(pause->is_paused());
    leave();
    EXPECT_NEAR(wait_for([&] { return pause->get_state() == PauseState::IDLE; }), 0.24, 2 * FRAME);
    EXPECT_EQ(camera->get_position(), position);
    EXPECT_EQ(camera->get_zoom(), zoom);
  }

  engine::SceneRegistry registry;
  engine::SceneTree tree;
};

TEST_F(MapRoad, FromTheStartScreenThroughTheMapIntoCombat) {
  ASSERT_TRUE(tree.change_scene_to(MAIN_MENU_SCENE));
  frames(1);
  auto* sign = in_scene<TitleHangingSign>("TitleHangingSign");
  ASSERT_TRUE(sign);
  const std::string menu_name = scene_name();

  // 1. PLAY, once its reveal reaches 0.92 (about 1.54 s in).
  const double reveal = wait_for([&] { return sign->get_play_sign_reveal() >= 0.92; });
  EXPECT_NEAR(reveal + FRAME, 1.54, 0.1);
  click(sign->get_screen_point(sign->get_play_sign_center()));
  // Eight frames and 0.16 s later the map scene stands.
  const double change = wait_for([&] { return scene_name() != menu_name; });
  EXPECT_NEAR(change, 8 * FRAME + 0.16, 3 * FRAME);
  ASSERT_EQ(scene_name(), "ParchmentCanvas");
  frames(1);

  // 2. The character selection holds the map.
  auto* camera = in_scene<engine::Camera2D>("Camera");
  auto* view = in_scene<ActMapView>("ActMapView");
  auto* selector = in_scene<ParchmentCharacterSelector>("CharacterSelector");
  auto* selection = in_scene<CharacterSelectionController>("CharacterSelectionController");
  auto* pause_button = in_scene<ParchmentPauseButton>("PauseButton");
  ASSERT_TRUE(camera && view && selector && selection && pause_button);
  EXPECT_EQ(camera->get_position(), Vector2(-720, 80));
  const double zoom = selection->selection_zoom;
  EXPECT_LE(zoom, 1.5);
  EXPECT_EQ(camera->get_zoom(), Vector2(zoom, zoom));
  EXPECT_TRUE(selector->is_showing());
  // Centred on the focus, or moved just clear of the combat button.
  EXPECT_EQ(selector->get_map_bounds().get_center(),
            Vector2(-720, 80) + selection->selector_screen_shift / zoom);
  auto* combat = in_scene<ParchmentCombatButton>("CombatButton");
  ASSERT_TRUE(combat);
  tree.step(FRAME);  // the button follows the camera
  auto on_screen = [](const ParchmentInkPanel& panel) {
    const Vector2 a = panel.get_screen_point(Vector2());
    return engine::Rect2(a, panel.get_screen_point(panel.get_panel_size()) - a);
  };
  EXPECT_FALSE(
      on_screen(*selector).intersects(on_screen(*combat).grow(combat->get_avoidance_padding())));
  EXPECT_FALSE(view->is_visible());
  EXPECT_FALSE(pause_button->is_visible());
  EXPECT_TRUE(view->has_map()) << "the act waits unseen";

  // A pause by Escape during the selection comes back to it. The camera's
  // input and clamp are on again then, the selector still waiting: a drag
  // toward the map moves the camera by just the drag, one away from it
  // not past what the selection showed. The pause button waits for the
  // hand-over.
  pause_and_return([&] { escape(); }, [&] { escape(); });
  EXPECT_FALSE(pause_button->is_visible());
  const Vector2 at_selector = camera->get_position();
  auto drag = [&](double dx) {
    tree.dispatch_input(engine::InputEventScreenTouch(0, true, Vector2(600, 700)));
    engine::InputEventScreenDrag motion;
    motion.position = Vector2(600 + dx, 700);
    motion.relative = Vector2(dx, 0);
    tree.dispatch_input(motion);
    tree.dispatch_input(engine::InputEventScreenTouch(0, false, motion.position));
  };
  drag(-30);
  EXPECT_EQ(camera->get_position(), at_selector + Vector2(30 / zoom, 0));
  drag(60);
  EXPECT_EQ(camera->get_position(), at_selector);
  // The hidden view refuses taps on its unseen start nodes.
  auto node_screen = [&](int64_t id) {
    return view->get_screen_point(view->get_nodes()[id - 1].as_dict().get_vector2("position"));
  };
  const int64_t start = view->get_start_node_ids().at(0);
  click(node_screen(start));
  EXPECT_EQ(view->get_current_node_id(), -1);

  // 3. Confirming the focused plate fades the selector over 0.28 s.
  const int focused = selector->get_focused_candidate_index();
  const engine::Rect2 plate = selector->get_candidate_rects().at(size_t(focused));
  click(selector->get_screen_point(plate.get_center()));
  EXPECT_FALSE(selection->is_selecting_character());
  EXPECT_TRUE(selection->is_selection_fading());
  EXPECT_NEAR(wait_for([&] { return !selection->is_selection_fading(); }), 0.28, 2 * FRAME);
  EXPECT_EQ(selection->get_selected_candidate_index(), focused);

  // 4. The act map shows its start nodes.
  EXPECT_FALSE(selector->is_showing());
  EXPECT_TRUE(view->is_visible());
  EXPECT_TRUE(pause_button->is_visible());
  EXPECT_EQ(view->get_reachable_node_ids(), view->get_start_node_ids());

  // 5. Choose a start node, then travel to a node.
  click(node_screen(start));
  EXPECT_EQ(view->get_current_node_id(), start);
  ASSERT_GT(wait_for([&] { return !view->get_reachable_node_ids().empty(); }), 0);
  frames(40);  // the camera pan that frames the offer comes to rest
  const int64_t next = view->get_reachable_node_ids().at(0);
  click(node_screen(next));
  EXPECT_EQ(view->get_active_travel_edge().get_int("to"), next);
  // A pause by the button while the travel runs; the travel ends behind it.
  pause_and_return([&] { click(pause_button->get_screen_point(Vector2(36, 36))); },
                   [&] {
                     auto* menu = in_scene<ParchmentPauseMenu>("PauseMenu");
                     click(menu->get_screen_point(menu->get_continue_rect().get_center()));
                   });
  ASSERT_GT(wait_for([&] { return view->get_current_node_id() == next; }), -1);
  EXPECT_EQ(view->get_selected_route_node_ids(), (std::vector<int64_t>{start, next}));

  // 6. The combat button opens the combat scene.
  auto* combat_button = in_scene<ParchmentCombatButton>("CombatButton");
  ASSERT_TRUE(combat_button);
  click(combat_button->get_screen_point(Vector2(24, 24)));
  EXPECT_EQ(scene_name(), "ParchmentCanvas") << "the change waits for the idle moment";
  frames(1);
  ASSERT_TRUE(tree.get_current_scene());
  EXPECT_EQ(scene_name(), registry.instantiate(COMBAT_SCENE)->get_name());
}

}  // namespace
}  // namespace vellicor

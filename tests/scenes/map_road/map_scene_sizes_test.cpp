// The map scene as a player sees it in landscape windows, a portrait
// window and a phone: the selector's plates inside the window, the act's
// layers each on rows of their own going north, the camera opening inside
// its own clamp, every offered node inside the window after each choice
// from the start to the boss, the selector clear of the combat button, a
// status box left up through a resize placed again clear of the buttons,
// the view holding as much of the map after the window shrinks or grows,
// the status box inside the window at one size
// zoomed out and in, the parchment covering the view again on the frame
// after the window changes size, the view on the tiles however far the
// wheel or a pinch zooms out, every offer inside the window after the
// window turns during and after the selection (no frame drawn at a zoom
// that passes the tiles), and plain paper from one hex past the outer
// tiles. With an offscreen GL context pictures after the start choice, at
// the boss, zoomed out and after a turn go to the test's temporary folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/image/image.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/render/gl_context.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "map_ui/map_window_fit.h"
#include "map_ui/parchment_hex_overlay.h"
#include "map_ui/touch_camera_controller.h"
#include "parchment_widgets/parchment_background.h"
#include "parchment_widgets/parchment_camera_buttons.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "parchment_widgets/parchment_node_status_box.h"
#include "scenes/all_scenes.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

constexpr double FRAME = 1.0 / 60;
constexpr const char* MAP_SCENE = "scenes/map/parchment_canvas";

std::string size_name(Vector2i size) {
  return std::to_string(size.x) + "x" + std::to_string(size.y);
}

class MapSceneAtSize : public ::testing::TestWithParam<Vector2i> {
 protected:
  void SetUp() override {
    engine::Input::get().reset();
    register_all_scenes(registry_);
    tree_.set_scene_registry(&registry_);
    tree_.get_root()->set_size(GetParam());
    std::string error;
    if (engine::GlContext::ensure(&error)) {
      renderer_ =
          std::make_shared<engine::CanvasRenderer>(engine::CanvasRenderer::Output::OFFSCREEN);
    }
    ASSERT_TRUE(tree_.change_scene_to(MAP_SCENE));
    tree_.step(FRAME);
    camera_ = in_scene<engine::Camera2D>("Camera");
    view_ = in_scene<ActMapView>("ActMapView");
    selector_ = in_scene<ParchmentCharacterSelector>("CharacterSelector");
    selection_ = in_scene<CharacterSelectionController>("CharacterSelectionController");
    controller_ = in_scene<TouchCameraController>("TouchCameraController");
    background_ = in_scene<ParchmentBackground>("ParchmentBackground");
    ASSERT_TRUE(camera_ && view_ && selector_ && selection_ && controller_ && background_);
  }
  void TearDown() override {
    if (renderer_) renderer_->detach(tree_);
    engine::Input::get().reset();
  }

  template <typename T>
  T* in_scene(const std::string& path) const {
    return tree_.get_current_scene() ? tree_.get_current_scene()->get_node_as<T>(path) : nullptr;
  }
  Vector2 window() const { return tree_.get_root()->get_visible_rect().size; }
  Rect2 window_rect() const { return Rect2(Vector2(), window()); }
  // Steps until `done` holds; false after `limit` seconds.
  bool wait_for(const std::function<bool()>& done, double limit = 5.0) {
    for (double t = 0; !done(); t += FRAME) {
      if (t > limit) return false;
      tree_.step(FRAME);
    }
    return true;
  }
  bool map_at_rest() const {
    return !view_->get_reachable_node_ids().empty() && !view_->is_animating() &&
           !view_->is_camera_panning();
  }
  Vector2 node_position(int64_t id) const {
    return view_->get_nodes()[id - 1].as_dict().get_vector2("position");
  }
  // A node's hexagon on the screen, as the view draws an offered node.
  Rect2 node_on_screen(int64_t id) const {
    const double r = view_->node_hex_radius * 1.04;
    const Vector2 c = node_position(id);
    return Rect2(
        view_->get_screen_point(c - Vector2(r, r)),
        view_->get_screen_point(c + Vector2(r, r)) - view_->get_screen_point(c - Vector2(r, r)));
  }
  void expect_offer_in_window(const std::string& when) {
    for (int64_t id : view_->get_reachable_node_ids()) {
      EXPECT_TRUE(window_rect().encloses(node_on_screen(id)))
          << when << ": node " << id << " at " << node_on_screen(id).position.x << ","
          << node_on_screen(id).position.y << " outside the window";
    }
  }
  // Wheel steps at a node until the zoom stops changing.
  void zoom_at_node_to_the_limit(int64_t id, engine::MouseButton wheel) {
    for (int i = 0; i < 40; ++i) {
      const Vector2 at = node_on_screen(id).get_center();
      tree_.dispatch_input(engine::InputEventMouseButton(wheel, true, at));
      tree_.dispatch_input(engine::InputEventMouseButton(wheel, false, at));
    }
    tree_.step(FRAME);
  }
  void move_pointer(Vector2 to) {
    engine::InputEventMouseMotion motion;
    motion.position = to;
    tree_.dispatch_input(motion);
  }
  // The status box of a node, hovered afresh, on the screen.
  Rect2 status_box_of(int64_t id) {
    auto* box = in_scene<ParchmentNodeStatusBox>("NodeStatusBox");
    if (!box) return Rect2();
    move_pointer(Vector2(-1, -1));
    move_pointer(node_on_screen(id).get_center());
    tree_.step(FRAME);
    EXPECT_TRUE(box->is_showing());
    const Vector2 a = box->get_screen_point(Vector2());
    return Rect2(a, box->get_screen_point(box->get_panel_size()) - a);
  }
  // The frame drawn after one more step (an empty image without GL).
  engine::Image render() {
    if (!renderer_) return engine::Image();
    renderer_->attach(tree_);
    tree_.step(FRAME);
    renderer_->detach(tree_);
    return renderer_->get_root_image();
  }
  void picture(const std::string& name) {
    if (!renderer_) return;
    const engine::Image image = render();
    const std::filesystem::path dir = vellicor::test_support::scratch_folder().path() / "map_scene";
    std::filesystem::create_directories(dir);
    const Vector2i size(int(window().x), int(window().y));
    const std::string path = (dir / (name + "_" + size_name(size) + ".png")).string();
    EXPECT_TRUE(image.save_png(path).ok) << path;
    std::printf("picture: %s\n", path.c_str());
  }
  MapWindowFit* fit() const { return in_scene<MapWindowFit>("MapWindowFit"); }
  // A parchment panel's box on the screen.
  static Rect2 on_screen(const ParchmentInkPanel& panel) {
    const Vector2 a = panel.get_screen_point(Vector2());
    return Rect2(a, panel.get_screen_point(panel.get_panel_size()) - a);
  }
  void hand_over() {
    selector_->candidate_selected.emit(selector_->get_focused_candidate_index());
    ASSERT_TRUE(wait_for([&] { return !selection_->is_selection_fading(); }));
  }
  // The map the camera shows, in the camera parent's units.
  Rect2 camera_view() const {
    const Vector2 half = window() / (2.0 * double(camera_->get_zoom().x));
    return Rect2(camera_->get_position() - half, half * 2.0);
  }
  // Drawn at least at the map zoom for this window, and on the tiles.
  void expect_view_on_the_tiles(const std::string& when) {
    EXPECT_GE(camera_->get_zoom().x, fit()->get_map_zoom() - 1e-6) << when;
    const Rect2 view = camera_view();
    EXPECT_TRUE(fit()->get_tiles_bounds().grow(0.01).encloses(view))
        << when << ": view " << view.position.x << "," << view.position.y << " size " << view.size.x
        << "x" << view.size.y;
  }

  engine::SceneRegistry registry_;
  engine::SceneTree tree_;
  std::shared_ptr<engine::CanvasRenderer> renderer_;
  engine::Camera2D* camera_ = nullptr;
  ActMapView* view_ = nullptr;
  ParchmentCharacterSelector* selector_ = nullptr;
  CharacterSelectionController* selection_ = nullptr;
  TouchCameraController* controller_ = nullptr;
  ParchmentBackground* background_ = nullptr;
};

TEST_P(MapSceneAtSize, FromTheSelectorToTheBoss) {
  // The act: each layer on rows of its own, every layer north of the one before.
  std::map<int64_t, std::set<int64_t>> rows;
  for (const engine::Variant& n : view_->get_nodes())
    rows[n.as_dict().get_int("layer")].insert(n.as_dict().get_int("tile_r"));
  ASSERT_EQ(rows.size(), size_t(view_->layer_count));
  for (int64_t layer = 1; layer < int64_t(rows.size()); ++layer)
    EXPECT_LT(*rows[layer].rbegin(), *rows[layer - 1].begin()) << "layer " << layer;

  // The selector's plates stand wholly inside the window.
  ASSERT_TRUE(selector_->is_showing());
  for (const Rect2& plate : selector_->get_candidate_rects()) {
    const Rect2 on_screen(
        selector_->get_screen_point(plate.position),
        selector_->get_screen_point(plate.end()) - selector_->get_screen_point(plate.position));
    EXPECT_TRUE(window_rect().encloses(on_screen))
        << "plate " << on_screen.position.x << "," << on_screen.position.y << " size "
        << on_screen.size.x << "x" << on_screen.size.y;
  }

  // The hand-over: the camera opens where its clamp holds it already.
  selector_->candidate_selected.emit(selector_->get_focused_candidate_index());
  ASSERT_TRUE(wait_for([&] { return !selection_->is_selection_fading(); }));
  tree_.step(FRAME);  // the frame after the hand-over: the clamp is the tiles'
  ASSERT_FALSE(controller_->bounds_suspended);
  EXPECT_EQ(controller_->clamp_position_to_playable_area(camera_->get_position()),
            camera_->get_position());
  ASSERT_TRUE(wait_for([&] { return map_at_rest(); }));
  expect_offer_in_window("the start nodes");

  // From the start to the boss, taking the first node offered each time.
  int64_t choice = view_->get_reachable_node_ids().front();
  for (int step = 0; step < 16; ++step) {
    ASSERT_TRUE(view_->select_node(choice)) << "step " << step;
    ASSERT_TRUE(wait_for([&] { return !view_->is_animating() && !view_->is_camera_panning(); }));
    if (step == 0) picture("after_the_start_choice");
    if (view_->get_reachable_node_ids().empty()) break;
    expect_offer_in_window("step " + std::to_string(step));
    choice = view_->get_reachable_node_ids().front();
  }
  EXPECT_EQ(view_->get_current_node_id(), view_->get_nodes().back().as_dict().get_int("id"))
      << "the walk ends at the boss";
  picture("at_the_boss");

  // The boss's status box stays on the screen at the same size, zoomed out
  // as far as the wheel goes and in as far.
  const int64_t boss = view_->get_current_node_id();
  zoom_at_node_to_the_limit(boss, engine::MouseButton::WHEEL_DOWN);
  EXPECT_NEAR(camera_->get_zoom().x, controller_->min_zoom, 1e-6);
  const Rect2 far = status_box_of(boss);
  zoom_at_node_to_the_limit(boss, engine::MouseButton::WHEEL_UP);
  EXPECT_NEAR(camera_->get_zoom().x, controller_->max_zoom, 1e-6);
  const Rect2 near = status_box_of(boss);
  for (const Rect2& box : {far, near}) {
    EXPECT_TRUE(window_rect().encloses(box)) << "box at " << box.position.x << "," << box.position.y
                                             << " size " << box.size.x << "x" << box.size.y;
    EXPECT_NEAR(box.size.x, 300, 0.5);
    EXPECT_NEAR(box.size.y, 150, 0.5);
  }

  // A window that grows: the next frame's parchment covers the new view.
  tree_.get_root()->set_size(Vector2i(GetParam().x + 200, GetParam().y + 300));
  tree_.step(FRAME);
  const Rect2 visible = background_->get_visible_world_rect();
  bool covered = false;
  for (const auto& c : background_->get_draw_list().commands())
    covered = covered || (c.kind == engine::DrawCommand::Kind::RECT && c.rect.encloses(visible));
  EXPECT_TRUE(covered);
}

// Other acts on the same map, walked along their left and right routes,
// some of them zoomed in: every offer stays inside the window too.
TEST_P(MapSceneAtSize, EveryOfferOfOtherActsStaysInTheWindow) {
  selector_->candidate_selected.emit(selector_->get_focused_candidate_index());
  ASSERT_TRUE(wait_for([&] { return !selection_->is_selection_fading(); }));
  for (int64_t seed = 1; seed <= 24; ++seed) {
    view_->map_seed = seed;
    view_->generate_map();  // leaves the camera where it was: open on the starts again
    const double zoom = in_scene<MapWindowFit>("MapWindowFit")->get_map_zoom();
    camera_->set_zoom(Vector2(zoom, zoom));
    camera_->set_position(controller_->clamp_position_to_playable_area(
        view_->get_framing_target(view_->get_start_node_ids())));
    for (int step = 0; step < 16; ++step) {
      ASSERT_TRUE(wait_for([&] { return !view_->is_animating() && !view_->is_camera_panning(); }));
      const std::vector<int64_t> offered = view_->get_reachable_node_ids();
      if (offered.empty()) break;
      expect_offer_in_window("seed " + std::to_string(seed) + " step " + std::to_string(step));
      // Every third act is played zoomed in as far as the wheel goes.
      if (seed % 3 == 0) camera_->set_zoom(Vector2(controller_->max_zoom, controller_->max_zoom));
      ASSERT_TRUE(view_->select_node(seed % 2 ? offered.front() : offered.back()));
    }
    EXPECT_EQ(view_->get_current_node_id(), view_->get_nodes().back().as_dict().get_int("id"))
        << "seed " << seed << ": the walk ends at the boss";
  }
}

TEST_P(MapSceneAtSize, TheWheelAndAPinchZoomOutNoFurtherThanTheTiles) {
  hand_over();
  ASSERT_TRUE(wait_for([&] { return map_at_rest(); }));
  const Vector2 centre = window() / 2.0;
  for (int i = 0; i < 20; ++i) {
    tree_.dispatch_input(
        engine::InputEventMouseButton(engine::MouseButton::WHEEL_DOWN, true, centre));
    tree_.dispatch_input(
        engine::InputEventMouseButton(engine::MouseButton::WHEEL_DOWN, false, centre));
  }
  tree_.step(FRAME);
  EXPECT_NEAR(camera_->get_zoom().x, fit()->get_map_zoom(), 1e-6);
  expect_view_on_the_tiles("twenty wheel steps out");
  picture("zoomed_out");

  // Back in, then two fingers closing on the centre, from a third of the
  // window apart to nearly touching (taps choose no node meanwhile).
  for (int i = 0; i < 6; ++i)
    tree_.dispatch_input(
        engine::InputEventMouseButton(engine::MouseButton::WHEEL_UP, true, centre));
  ASSERT_GT(camera_->get_zoom().x, fit()->get_map_zoom() * 1.5);
  view_->input_enabled = false;
  const double apart = window().x / 3.0;
  Vector2 fingers[2] = {centre - Vector2(apart / 2, 0), centre + Vector2(apart / 2, 0)};
  for (int f = 0; f < 2; ++f)
    tree_.dispatch_input(engine::InputEventScreenTouch(f, true, fingers[f]));
  for (int step = 0; step < 30; ++step) {
    for (int f = 0; f < 2; ++f) {
      engine::InputEventScreenDrag drag;
      drag.index = f;
      drag.relative = Vector2(f == 0 ? apart / 70 : -apart / 70, 0);
      fingers[f] += drag.relative;
      drag.position = fingers[f];
      tree_.dispatch_input(drag);
    }
    tree_.step(FRAME);
    expect_view_on_the_tiles("pinch step " + std::to_string(step));
  }
  for (int f = 0; f < 2; ++f)
    tree_.dispatch_input(engine::InputEventScreenTouch(f, false, fingers[f]));
  EXPECT_NEAR(camera_->get_zoom().x, fit()->get_map_zoom(), 1e-6) << "the pinch reached the fit";
}

// The window turns during the selection, the candidate is confirmed, and it
// turns back and again: every frame is drawn at least at the map zoom for
// its window with the view on the tiles, and every offer ends in the window.
TEST_P(MapSceneAtSize, TurningTheWindowKeepsTheOfferInSight) {
  const Vector2i upright = GetParam();
  const Vector2i turned(upright.y, upright.x);
  tree_.get_root()->set_size(turned);
  tree_.step(FRAME);
  hand_over();
  expect_view_on_the_tiles("the hand-over's frame");
  auto settle = [&](const std::string& when) {
    ASSERT_TRUE(wait_for([&] {
      expect_view_on_the_tiles(when);
      return map_at_rest();
    }));
    expect_offer_in_window(when);
  };
  settle("confirmed after a turn");
  for (Vector2i size : {upright, turned, upright}) {
    const std::string when = "turned to " + size_name(size);
    tree_.get_root()->set_size(size);
    tree_.step(FRAME);
    expect_view_on_the_tiles(when + ", its first frame");
    settle(when);
  }
  picture("after_a_turn");
  // A choice under way when the window turns ends with its offer in sight too.
  ASSERT_TRUE(view_->select_node(view_->get_reachable_node_ids().front()));
  tree_.step(FRAME);
  tree_.get_root()->set_size(turned);
  tree_.step(FRAME);
  settle("turned during a travel");
}

// The combat button keeps its corner of the screen during the selection: the
// selector's frame stands clear of it, and wholly in the window.
TEST_P(MapSceneAtSize, TheSelectorStandsClearOfTheCombatButton) {
  auto* combat = in_scene<ParchmentCombatButton>("CombatButton");
  ASSERT_TRUE(combat && combat->is_visible());
  ASSERT_TRUE(selector_->is_showing());
  tree_.step(FRAME);  // the button follows the camera
  const Rect2 frame = on_screen(*selector_);
  const Rect2 button = on_screen(*combat).grow(combat->get_avoidance_padding());
  // Touching the padding's edge is clear (to a rounding).
  EXPECT_FALSE(frame.grow(-0.01).intersects(button))
      << "frame " << frame.position.x << "," << frame.position.y << " size " << frame.size.x << "x"
      << frame.size.y << ", button to " << button.end().x << "," << button.end().y;
  EXPECT_TRUE(window_rect().encloses(frame));
  // The window turns during the selection: still clear.
  tree_.get_root()->set_size(Vector2i(GetParam().y, GetParam().x));
  tree_.step(FRAME);
  tree_.step(FRAME);
  EXPECT_FALSE(on_screen(*selector_)
                   .grow(-0.01)
                   .intersects(on_screen(*combat).grow(combat->get_avoidance_padding())))
      << "turned";
  EXPECT_TRUE(window_rect().encloses(on_screen(*selector_))) << "turned";
}

// The pointer rests on an offered node while the window changes size: the
// box shown for it is placed again where a fresh hover puts it, clear of
// the combat and pause buttons, not left where the old window's buttons were.
TEST_P(MapSceneAtSize, AStatusBoxLeftUpThroughAResizeIsPlacedAgain) {
  hand_over();
  ASSERT_TRUE(wait_for([&] { return map_at_rest(); }));
  auto* box = in_scene<ParchmentNodeStatusBox>("NodeStatusBox");
  auto* combat = in_scene<ParchmentCombatButton>("CombatButton");
  auto* pause = in_scene<ParchmentPauseButton>("PauseButton");
  ASSERT_TRUE(box && combat && pause);
  const Vector2i from = GetParam();
  for (Vector2i to : {Vector2i(844, 390), Vector2i(from.y, from.x), from}) {
    if (to == Vector2i(int(window().x), int(window().y))) continue;
    const std::string when =
        size_name(Vector2i(int(window().x), int(window().y))) + " to " + size_name(to);
    const int64_t id = view_->get_reachable_node_ids().front();
    move_pointer(node_on_screen(id).get_center());
    tree_.step(FRAME);
    ASSERT_TRUE(box->is_showing()) << when;
    tree_.get_root()->set_size(to);
    tree_.step(FRAME);
    ASSERT_TRUE(wait_for([&] { return map_at_rest(); })) << when;
    tree_.step(FRAME);
    tree_.step(FRAME);
    ASSERT_TRUE(box->is_showing()) << when << ": the pointer has not moved";
    const Rect2 left_up = on_screen(*box);
    for (const ParchmentInkPanel* button : {static_cast<const ParchmentInkPanel*>(combat),
                                            static_cast<const ParchmentInkPanel*>(pause)}) {
      EXPECT_FALSE(left_up.intersects(on_screen(*button))) << when << ": over a button";
    }
    if (to == Vector2i(844, 390)) picture("status_box_after_a_resize");
    // Where a fresh hover of the same node puts it.
    const Rect2 fresh = status_box_of(box->get_followed_node_id());
    EXPECT_LT(left_up.position.distance_to(fresh.position), 0.5)
        << when << ": left at " << left_up.position.x << "," << left_up.position.y
        << ", a fresh hover at " << fresh.position.x << "," << fresh.position.y;
  }
}

// The player has zoomed in; the window then changes size. The view shows
// as much of the map as before (the same area of it), unless the zoom is
// held at the least that keeps it on the tiles, or lowered so the offer fits.
TEST_P(MapSceneAtSize, AResizedWindowShowsAsMuchOfTheMapAsBefore) {
  hand_over();
  ASSERT_TRUE(wait_for([&] { return map_at_rest(); }));
  const Vector2 centre = window() / 2.0;
  for (int i = 0; i < 3; ++i) {
    tree_.dispatch_input(
        engine::InputEventMouseButton(engine::MouseButton::WHEEL_UP, true, centre));
    tree_.dispatch_input(
        engine::InputEventMouseButton(engine::MouseButton::WHEEL_UP, false, centre));
  }
  tree_.step(FRAME);
  const Vector2i from = GetParam();
  for (Vector2i to : {Vector2i(844, 390), Vector2i(1920, 1080), Vector2i(from.y, from.x)}) {
    if (to == Vector2i(int(window().x), int(window().y))) continue;
    const std::string when =
        size_name(Vector2i(int(window().x), int(window().y))) + " to " + size_name(to);
    const double area = camera_view().get_area();
    const double zoom = camera_->get_zoom().x;
    const Vector2 before = window();
    tree_.get_root()->set_size(to);
    tree_.step(FRAME);
    ASSERT_TRUE(wait_for([&] { return map_at_rest(); })) << when;
    const double now = camera_->get_zoom().x;
    const double least = fit()->get_map_zoom();
    EXPECT_GE(now, least - 1e-6) << when;
    // Larger only where the map zoom holds it.
    const double follows = zoom * std::sqrt(double(to.x) * to.y / (double(before.x) * before.y));
    EXPECT_LE(now, std::max(follows, least) * (1 + 1e-4)) << when;
    if (now > least * (1 + 1e-4)) {
      EXPECT_GE(camera_view().get_area(), area * 0.999)
          << when << ": zoom " << zoom << " -> " << now;
    }
    expect_offer_in_window(when);
    if (to == Vector2i(844, 390)) picture("zoomed_in_then_resized");
  }
}

// Drawn with the terrain and without it, the picture is the same from one
// hex past the outer tiles on: the chart has faded to plain paper there.
TEST_P(MapSceneAtSize, ThePaperPastOneHexBeyondTheTilesIsPlain) {
  if (!renderer_) GTEST_SKIP() << "no GL context";
  hand_over();
  ASSERT_TRUE(wait_for([&] { return map_at_rest(); }));
  const Rect2 tiles = fit()->get_tiles_bounds();
  const double hex = in_scene<ParchmentHexOverlay>("ParchmentHexOverlay")->hex_radius;
  // Half the map zoom, on the tiles' top-left and bottom-right corners.
  const double zoom = fit()->get_map_zoom() / 2;
  camera_->set_zoom(Vector2(zoom, zoom));
  for (Vector2 corner : {tiles.position, tiles.end()}) {
    camera_->set_position(corner);
    background_->terrain_strength = 0.85;
    const engine::Image charted = render();
    background_->terrain_strength = 0.0;
    const engine::Image plain = render();
    ASSERT_EQ(charted.get_width(), plain.get_width());
    int beyond = 0, differing_beyond = 0, differing_on = 0;
    for (int y = 0; y < charted.get_height(); y += 3) {
      for (int x = 0; x < charted.get_width(); x += 3) {
        const Vector2 world = camera_->get_position() + (Vector2(x, y) - window() / 2.0) / zoom;
        const engine::Color a = charted.get_pixel(x, y), b = plain.get_pixel(x, y);
        const bool differs = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.02;
        if (tiles.has_point(world)) {
          differing_on += differs;
        } else if (!tiles.grow(2 * hex).has_point(world)) {
          ++beyond;
          differing_beyond += differs;
        }
      }
    }
    EXPECT_GT(beyond, 1000);
    EXPECT_EQ(differing_beyond, 0) << "pixels beyond one hex past the tiles that are not plain";
    EXPECT_GT(differing_on, 100) << "the terrain is drawn on the tiles";
  }
  background_->terrain_strength = 0.85;
  camera_->set_position(tiles.position);
  picture("past_the_tiles");
}

INSTANTIATE_TEST_SUITE_P(Windows, MapSceneAtSize,
                         ::testing::Values(Vector2i(1280, 720), Vector2i(1920, 1080),
                                           Vector2i(720, 1280), Vector2i(390, 844),
                                           Vector2i(844, 390), Vector2i(960, 540)),
                         [](const ::testing::TestParamInfo<Vector2i>& info) {
                           return "W" + size_name(info.param);
                         });

}  // namespace
}  // namespace vellicor

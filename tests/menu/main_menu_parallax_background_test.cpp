// The start screen's backdrop: pointer drift, layer cover scale, tilt,
// gravity, the gyroscope cap and decay, idle drift, the sign hung centred,
// and the hand-off to play driven through the tree.
#include "menu/main_menu_parallax_background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/image/image.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_registry.h"
#include "menu/main_menu_scene.h"
#include "menu/title_hanging_sign.h"
#include "menu_test_support.h"

namespace vellicor {
namespace {

using engine::Vector2;
using engine::Vector3;

// Runs the start screen's backdrop in a headless tree, first with bare layer sprites and then as
// the registered menu scene with its hanging sign. Pointer, tilt and gyroscope each feed an
// offset, idle drift adds a sway of its own, and the layout places every layer from the window
// size and its motion factor. A press on PLAY queues one hand-off, which waits some frames and
// then a timer before it asks the tree for the play scene. The fixtures share one tree, scene
// registry and global input state.
constexpr const char* PLAY_SCENE = "scenes/map/parchment_canvas";

void expect_near(Vector2 got, Vector2 want, double tol = 1e-3) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

class BackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The input object is global, so sensor readings left by one test would tilt the backdrop of
    // the next. It is cleared on the way out as well.
    engine::Input::get().reset();
    registry_.add(PLAY_SCENE, [] { return std::make_unique<engine::Node>("PlayStandIn"); });
    registry_.add(MAIN_MENU_SCENE, build_main_menu_scene);
    tree_.set_scene_registry(&registry_);
    tree_.get_root()->set_size(engine::Vector2i(1280, 720));
  }
  void TearDown() override { engine::Input::get().reset(); }

  // A bare backdrop with one layer sprite per name and no sign.
  MainMenuParallaxBackground* make_backdrop(
      std::function<void(MainMenuParallaxBackground&)> configure = nullptr) {
    auto root = std::make_unique<MainMenuParallaxBackground>();
    // Runs before the node enters the tree, so the settings already hold when the backdrop becomes
    // ready.
    if (configure) configure(*root);
    auto* layers = root->create_child<engine::Node>("Layers");
    layers->create_child<engine::Sprite2D>("Sky");
    layers->create_child<engine::Sprite2D>("NearRocks");
    // A child that is no sprite must be passed over, while the sprite named Unlisted is a layer
    // without a motion factor of its own.
    layers->create_child<engine::Node>("NotASprite");
    layers->create_child<engine::Sprite2D>("Unlisted");
    return static_cast<MainMenuParallaxBackground*>(tree_.set_current_scene(std::move(root)));
  }
  MainMenuParallaxBackground* open_main_menu() {
    return static_cast<MainMenuParallaxBackground*>(
        tree_.set_current_scene(registry_.instantiate(MAIN_MENU_SCENE)));
  }

  testing::CaptureLog log_;
  testing::HeadlessScope headless_;
  testing::TempDataRoot root_;
  // Declared before the tree, which keeps a pointer to it: members are destroyed in reverse order,
  // so the tree goes first.
  engine::SceneRegistry registry_;
  engine::SceneTree tree_;
};

TEST_F(BackdropTest, PointerDriftIsHeldToTheWindow) {
  MainMenuParallaxBackground* b = make_backdrop();
  struct Case {
    Vector2 pointer;
    Vector2 offset;
  };
  // The offset grows linearly from the window's centre to 46 by 17 at its edges. For (320, 540)
  // the pointer is half way left and half way down, giving -23 and 8.5; positions outside the
  // window count as its edge.
  const Case cases[] = {{{0, 0}, {-46, -17}},     {{1280, 720}, {46, 17}},
                        {{640, 360}, {0, 0}},     {{-500, 9000}, {-46, 17}},
                        {{1e9, -1e9}, {46, -17}}, {{320, 540}, {-23, 8.5}}};
  for (const Case& c : cases) {
    b->set_pointer_position(c.pointer);
    expect_near(b->get_scroll_offset(), c.offset);
  }
  // Motion, touch drags and touch presses move it; a touch release does not.
  engine::InputEventMouseMotion motion;
  motion.position = Vector2(0, 0);
  tree_.dispatch_input(motion);
  expect_near(b->get_scroll_offset(), {-46, -17});
  engine::InputEventScreenTouch press(0, true, Vector2(1280, 720));
  tree_.dispatch_input(press);
  expect_near(b->get_scroll_offset(), {46, 17});
  // Were the release at (0, 0) followed, the offset would jump to (-46, -17); it has to stay where
  // the press put it.
  engine::InputEventScreenTouch lift(0, false, Vector2(0, 0));
  tree_.dispatch_input(lift);
  expect_near(b->get_scroll_offset(), {46, 17});
  engine::InputEventScreenDrag drag;
  drag.position = Vector2(640, 360);
  tree_.dispatch_input(drag);
  expect_near(b->get_scroll_offset(), {0, 0});
}

TEST_F(BackdropTest, LayersCoverTheWindowAndMoveByTheirFactors) {
  MainMenuParallaxBackground* b =
      make_backdrop([](MainMenuParallaxBackground& m) { m.idle_drift_enabled = false; });
  // Idle drift is switched off in this test, as it would add a sway to the exact positions below.
  auto* sky = b->get_node_as<engine::Sprite2D>("Layers/Sky");
  auto* rocks = b->get_node_as<engine::Sprite2D>("Layers/NearRocks");
  auto* unlisted = b->get_node_as<engine::Sprite2D>("Layers/Unlisted");
  // Set before the scroll offset, whose change lays the layers out again with the picture's size.
  sky->set_texture(engine::ImageTexture::create_from_image(engine::Image::create(1000, 600)));
  b->set_scroll_offset(Vector2(10, -20));
  // The picture must cover the window plus 360 across and 220 down: 1640/1000 = 1.64 against
  // 940/600 = 1.57, and the larger one wins.
  EXPECT_NEAR(sky->get_scale().x, 1.64, 1e-6);
  EXPECT_NEAR(sky->get_scale().y, 1.64, 1e-6);
  EXPECT_EQ(rocks->get_scale(), Vector2(1, 1)) << "no picture lays out at scale 1";
  expect_near(sky->get_position(), Vector2(640, 360) + Vector2(10, -20) * 0.02);
  expect_near(rocks->get_position(), Vector2(640, 360) + Vector2(10, -20) * 0.46);
  // Without a factor the layer ignores the scroll and stays at the centre.
  expect_near(unlisted->get_position(), Vector2(640, 360));
  EXPECT_EQ(b->get_layer_names(), (std::vector<std::string>{"Sky", "NearRocks", "Unlisted"}));
  EXPECT_EQ(b->get_layer_offsets().size(), 3u);
  // Six although only three layers exist: the factors come from the default table, not from the
  // sprites found. The texture paths below count just the one layer with a picture.
  EXPECT_EQ(b->get_layer_motion_factors().size(), 6u);
  EXPECT_EQ(b->get_layer_texture_paths().size(), 1u);

  // Layout size: an override while both sides are above 0, else the window.
  b->set_viewport_size(Vector2(2000, 1000));
  expect_near(unlisted->get_position(), Vector2(1000, 500));
  // One side below 0 is enough to drop the whole override, so the height of 300 is not used
  // either.
  b->set_viewport_size(Vector2(-5, 300));
  expect_near(unlisted->get_position(), Vector2(640, 360));
  tree_.get_root()->set_size(engine::Vector2i(720, 1280));
  expect_near(unlisted->get_position(), Vector2(360, 640));
  // In portrait the height decides: 1500/600 = 2.5 against 1080/1000 = 1.08.
  EXPECT_NEAR(sky->get_scale().x, std::max(1080 / 1000.0, 1500 / 600.0), 1e-6);
}

TEST_F(BackdropTest, WithoutLayersTheDefaultsAreReported) {
  auto* b = static_cast<MainMenuParallaxBackground*>(
      tree_.set_current_scene(std::make_unique<MainMenuParallaxBackground>()));
  EXPECT_EQ(b->get_layer_names().size(), 6u);
  EXPECT_EQ(b->get_layer_names()[4], "ForegroundSand");
  EXPECT_TRUE(b->get_layer_texture_paths().empty());
  // With no layer node and no sign present, both a layout and a frame must still run through.
  b->layout();
  tree_.step(1.0 / 60);
}

TEST_F(BackdropTest, TiltAndGravity) {
  MainMenuParallaxBackground* b = make_backdrop();
  b->set_device_tilt(Vector2(2, -3));
  // Each tilt axis is held to -1 to 1, and full tilt is worth 72 across and 30 down.
  expect_near(b->get_device_tilt(), {1, -1});
  expect_near(b->get_sensor_offset(), {72, -30});

  struct Case {
    Vector3 gravity;
    Vector2 toward;
  };
  // The goal is gravity's direction with y turned round: lying flat gives no tilt, upright gives
  // (0, 1), and on its side gives (1, 0).
  const Case cases[] = {{{0, 0, 9.8}, {0, 0}}, {{0, -9.8, 0}, {0, 1}}, {{9.8, 0, 0}, {1, 0}}};
  for (const Case& c : cases) {
    // Every case starts from the same tilt, so the first frame's share can be measured. Toward 1
    // in x it goes from 0.5 to 0.58.
    b->set_device_tilt(Vector2(0.5, -0.5));
    engine::Input::get().set_sensor_readings(Vector3(), c.gravity, Vector3());
    Vector2 start = b->get_device_tilt();
    b->update_sensors(1.0 / 60);
    // One frame takes 0.16 of the way; many frames get there.
    expect_near(b->get_device_tilt(), start.lerp(c.toward, 0.16), 1e-5);
    for (int i = 0; i < 200; ++i) b->update_sensors(1.0 / 60);
    expect_near(b->get_device_tilt(), c.toward, 1e-4);
  }
  // Long frames take a bigger share; no reading leaves the tilt where it was.
  b->set_device_tilt(Vector2(0, 0));
  engine::Input::get().set_sensor_readings(Vector3(), Vector3(9.8, 0, 0), Vector3());
  b->update_sensors(0.1);
  // A tenth of a second counts as six frames of 1/60. Each leaves 0.84 of the distance, so 1 -
  // 0.84^6, about 0.65, has been covered.
  EXPECT_NEAR(b->get_device_tilt().x, 1 - std::pow(0.84, 6), 1e-5);
  engine::Input::get().set_sensor_readings(Vector3(), Vector3(), Vector3());
  // All readings at zero mean there is nothing to follow, not that the device lies flat, so the
  // tilt must not sink back to the middle.
  Vector2 kept = b->get_device_tilt();
  b->update_sensors(1.0 / 60);
  EXPECT_EQ(b->get_device_tilt(), kept);
  // Without gravity, the accelerometer stands in.
  engine::Input::get().set_sensor_readings(Vector3(0, -9.8, 0), Vector3(), Vector3());
  for (int i = 0; i < 200; ++i) b->update_sensors(1.0 / 60);
  expect_near(b->get_device_tilt(), {0, 1}, 1e-4);
  // Switched off: no tilt offset, the stored tilt stays.
  b->sensor_tilt_enabled = false;
  b->update_sensors(1.0 / 60);
  expect_near(b->get_sensor_offset(), {0, 0});
  expect_near(b->get_device_tilt(), {0, 1}, 1e-4);
}

TEST_F(BackdropTest, GyroscopeIsCappedAndDecays) {
  MainMenuParallaxBackground* b = make_backdrop();
  // One call adds (1.5, 0.5), so 500 of them would run to about 790 in length without the cap.
  for (int i = 0; i < 500; ++i) b->apply_gyro_velocity(Vector3(-3, 5, 0), 1.0 / 60);
  // The cap is 0.55 of the length of the full tilt offset: the root of 72² + 30² is 78, and 78 ×
  // 0.55 = 42.9.
  EXPECT_NEAR(b->get_gyro_offset().length(), std::sqrt(72.0 * 72 + 30 * 30) * 0.55, 1e-3);
  EXPECT_NEAR(b->get_gyro_offset().length(), 42.9, 1e-3);
  // One impulse: (w.y * 18, -w.x * 10) * dt.
  b->set_device_tilt(Vector2());
  MainMenuParallaxBackground* fresh = make_backdrop();
  fresh->apply_gyro_velocity(Vector3(1, 2, 0), 0.5);
  // With half a second, 2 × 18 × 0.5 = 18 and -1 × 10 × 0.5 = -5.
  expect_near(fresh->get_gyro_offset(), {18, -5});
  // A negative time step is ignored; otherwise it would take the impulse back out.
  fresh->apply_gyro_velocity(Vector3(1, 2, 0), -1.0);
  expect_near(fresh->get_gyro_offset(), {18, -5});

  MainMenuParallaxBackground* decaying = make_backdrop();
  // Chosen so that 10/18 × 18 gives an offset of exactly 10. No sensor readings are set, so the
  // updates below can only let it decay.
  decaying->apply_gyro_velocity(Vector3(0, 10.0 / 18, 0), 1.0);
  expect_near(decaying->get_gyro_offset(), {10, 0});
  for (int i = 0; i < 60; ++i) decaying->update_sensors(1.0 / 60);
  // One second takes 1.4 off the offset of 10. A further minute has to end at exactly zero, not
  // merely near it.
  EXPECT_NEAR(decaying->get_gyro_offset().x, 8.6, 1e-3);
  for (int i = 0; i < 60 * 60; ++i) decaying->update_sensors(1.0 / 60);
  EXPECT_EQ(decaying->get_gyro_offset(), Vector2());
  // Switched off, impulses are ignored.
  decaying->sensor_tilt_enabled = false;
  decaying->apply_gyro_velocity(Vector3(0, 5, 0), 1.0);
  EXPECT_EQ(decaying->get_gyro_offset(), Vector2());
}

TEST_F(BackdropTest, IdleDriftIsASlowBoundedSwayOfTheLayersOnly) {
  // A player at rest sees the canyon breathe: every layer sways within the
  // drift's strength, the near rocks further than the sky, without a visible
  // jump between frames, and neither the pointer's nor the tilt's offset moves.
  MainMenuParallaxBackground* b = make_backdrop();
  auto* rocks = b->get_node_as<engine::Sprite2D>("Layers/NearRocks");
  auto* sky = b->get_node_as<engine::Sprite2D>("Layers/Sky");
  const Vector2 rest(640, 360);
  tree_.step(0.0);
  // Started beyond any possible position, so the first frame sets all four bounds.
  Vector2 low(1e9, 1e9), high(-1e9, -1e9);
  Vector2 last = rocks->get_position();
  double largest_step = 0.0;
  // Two minutes at 60 frames a second: more than a whole sway on each axis.
  for (int i = 0; i < 120 * 60; ++i) {
    tree_.step(1.0 / 60);
    const Vector2 at = rocks->get_position() - rest;
    low = Vector2(std::min(low.x, at.x), std::min(low.y, at.y));
    high = Vector2(std::max(high.x, at.x), std::max(high.y, at.y));
    largest_step = std::max(largest_step, (rocks->get_position() - last).length());
    last = rocks->get_position();
    if (i % 600 == 0) {
      const Vector2 far = sky->get_position() - rest;
      EXPECT_LE(far.length(), at.length() + 1e-4) << "the sky sways no further than the rocks";
      // The drift is applied to the layers alone and must not show up in the offset made from
      // pointer and tilt.
      expect_near(b->get_effective_scroll_offset(), {0, 0});
    }
  }
  // The rocks' motion factor is 0.46, so they may stray from rest by that part of the drift's
  // strength on each side.
  const Vector2 reach = b->idle_drift_strength * 0.46;  // the rocks' share of the drift
  EXPECT_GE(low.x, -reach.x - 1e-4);
  EXPECT_LE(high.x, reach.x + 1e-4);
  EXPECT_GE(low.y, -reach.y - 1e-4);
  EXPECT_LE(high.y, reach.y + 1e-4);
  // The full width is twice the reach, so 1.8 asks for at least nine tenths of it. A drift that
  // barely moves would pass the upper bounds but fail here.
  EXPECT_GT(high.x - low.x, 1.8 * reach.x) << "the sway uses most of its width";
  EXPECT_GT(high.y - low.y, 1.8 * reach.y) << "and most of its height";
  EXPECT_LT(largest_step, 0.1) << "no frame jumps";

  b->idle_drift_enabled = false;
  // Switching the drift off takes effect at the next frame, which brings the layers back to rest
  // without easing.
  tree_.step(1.0 / 60);
  expect_near(rocks->get_position(), rest);
  expect_near(sky->get_position(), rest);
}

TEST_F(BackdropTest, TheSignHangsCentredAndItsDragsDoNotDrift) {
  MainMenuParallaxBackground* menu = open_main_menu();
  auto* sign = menu->get_node_as<TitleHangingSign>("TitleHangingSign");
  ASSERT_TRUE(sign);
  tree_.step(0.0);
  EXPECT_EQ(sign->get_position(), Vector2(0, 0));
  EXPECT_EQ(sign->get_rest_position(), Vector2(640, 223.2));
  tree_.get_root()->set_size(engine::Vector2i(720, 1280));
  // The sign keeps its own rest point at x = 640 and is moved as a whole: 720/2 - 640 = -280.
  EXPECT_EQ(sign->get_position(), Vector2(-280, 0));
  EXPECT_EQ(sign->get_rest_position(), Vector2(640, 223.2)) << "the sign never gets the window";

  // Two seconds for the sign to come down and settle before the board's position is read.
  for (int i = 0; i < 120; ++i) tree_.step(1.0 / 60);
  // The board's centre is in the sign's own space, so the sign's position is added to get window
  // coordinates. That suffices because the scale is 1 at this size.
  Vector2 board = sign->get_board_center() + sign->get_position();
  engine::InputEventMouseButton press(engine::MouseButton::LEFT, true, board);
  tree_.dispatch_input(press);
  ASSERT_TRUE(sign->is_dragging());
  // Taken after the press, so only the motion that follows could change it.
  Vector2 drift = menu->get_scroll_offset();
  engine::InputEventMouseMotion move;
  move.position = board + Vector2(200, 100);
  tree_.dispatch_input(move);
  EXPECT_EQ(menu->get_scroll_offset(), drift) << "the sign consumed the drag";
}

TEST_F(BackdropTest, TheSignShrinksToNarrowWindowsWithTitleAndPlayWholeAndTappable) {
  struct Case {
    engine::Vector2i window;
    double scale;
  };
  // The scale is the smallest of 1, (width - 20)/584 and (height - 10)/545.6. For 320 by 480 the
  // width gives 0.514 and the height 0.861; for 1280 by 400 the height decides with 0.715.
  for (const Case& c : {Case{{320, 480}, (320 - 20) / 584.0}, Case{{390, 844}, (390 - 20) / 584.0},
                        Case{{720, 1280}, 1.0}, Case{{1280, 720}, 1.0}, Case{{1920, 1080}, 1.0},
                        Case{{1280, 400}, (400 - 10) / 545.6}}) {
    SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
    // A tree of its own: the tap below starts a hand-off.
    engine::SceneTree tree;
    tree.set_scene_registry(&registry_);
    tree.get_root()->set_size(c.window);
    auto* menu = static_cast<MainMenuParallaxBackground*>(
        tree.set_current_scene(registry_.instantiate(MAIN_MENU_SCENE)));
    auto* sign = menu->get_node_as<TitleHangingSign>("TitleHangingSign");
    for (int i = 0; i < 150; ++i) tree.step(1.0 / 60);
    EXPECT_NEAR(sign->get_scale().x, c.scale, 1e-3);
    // The board centred across the window, and both it and PLAY inside.
    EXPECT_NEAR(sign->get_position().x + sign->get_rest_position().x * c.scale, c.window.x / 2.0,
                1e-3);
    const engine::Rect2 window(Vector2(), c.window.to_vector2());
    const std::vector<engine::Rect2> pieces = sign->get_screen_piece_rects();
    // The first rectangle is the board and the second is PLAY, which the tap below aims at.
    ASSERT_EQ(pieces.size(), 2u);
    for (const engine::Rect2& r : pieces) EXPECT_TRUE(window.encloses(r));
    // A tap in the middle of PLAY is taken.
    tree.dispatch_input(engine::InputEventScreenTouch(0, true, pieces[1].get_center()));
    EXPECT_TRUE(menu->is_play_navigation_queued());
  }
}

class HandOffTest : public BackdropTest {
 protected:
  // The start screen with its PLAY sign out, so a press is taken.
  TitleHangingSign* menu_ready(std::function<void(MainMenuParallaxBackground&)> configure = {}) {
    menu_ = open_main_menu();
    // The menu is already in the tree here, so this suits settings that are read only when PLAY is
    // pressed.
    if (configure) configure(*menu_);
    auto* sign = menu_->get_node_as<TitleHangingSign>("TitleHangingSign");
    for (int i = 0; i < 40; ++i) tree_.step(0.05);
    return sign;
  }
  bool changed() const {
    // The scene is checked for null first, since the tree has no current scene once a test has
    // freed the menu.
    return tree_.get_current_scene() && tree_.get_current_scene()->get_name() == "PlayStandIn";
  }
  void press_play(TitleHangingSign* sign) {
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_TRUE(sign->simulate_play_press(sign->get_play_sign_center()));
  }
  MainMenuParallaxBackground* menu_ = nullptr;
};

TEST_F(HandOffTest, TwoPressesStartOneChangeAfterEightFramesAndTheWait) {
  TitleHangingSign* sign = menu_ready();
  // Pressed through the tree, twice in the same frame.
  Vector2 at = sign->get_play_sign_center() + sign->get_position();
  auto press = std::make_shared<engine::InputEventMouseButton>(engine::MouseButton::LEFT, true, at);
  // Queued events are handled in the next step, so both presses reach the sign in one frame.
  tree_.push_input(press);
  tree_.push_input(press);
  tree_.step(0.05);
  EXPECT_TRUE(menu_->is_play_navigation_queued());
  // Frames 1..8 wait; the 0.16 s timer starts in frame 8 and fires in frame 11
  // (0.05, 0.10, 0.15 short of it, 0.20 past it).
  for (int frame = 1; frame <= 10; ++frame) {
    // A press in the middle of the wait must neither start a second hand-off nor begin the count
    // again.
    if (frame == 5) press_play(sign);
    tree_.step(0.05);
    ASSERT_FALSE(changed()) << "frame " << frame;
  }
  tree_.step(0.05);
  EXPECT_TRUE(changed());
  tree_.step(0.05);
  EXPECT_EQ(tree_.get_root()->get_child_count(), 1) << "one scene, one change";
}

// At rest the screen asks the window for fewer frames; a pointer moving the
// layers brings every frame back in the same step, and so does leaving.
TEST_F(HandOffTest, AtRestTheWindowIsDrawnAtTheRestRate) {
  engine::CanvasRenderer renderer(engine::CanvasRenderer::Output::WINDOW);
  renderer.attach(tree_);
  TitleHangingSign* sign = menu_ready();
  // Waits for rest for up to six seconds. The bound keeps a screen that never settles from hanging
  // the test; the checks below then fail instead.
  for (int i = 0; i < 120 && !menu_->is_at_rest(); ++i) tree_.step(0.05);
  ASSERT_TRUE(sign->is_at_rest());
  ASSERT_TRUE(menu_->is_at_rest());
  EXPECT_EQ(renderer.get_frame_rate_cap(), MainMenuParallaxBackground::AT_REST_FRAME_RATE);
  auto motion = std::make_shared<engine::InputEventMouseMotion>();
  motion->position = Vector2(300, 200);
  tree_.push_input(motion);
  tree_.step(0.05);
  EXPECT_FALSE(menu_->is_at_rest());
  // A cap of 0 means no limit on the frame rate.
  EXPECT_EQ(renderer.get_frame_rate_cap(), 0);
  for (int i = 0; i < 120 && !menu_->is_at_rest(); ++i) tree_.step(0.05);
  EXPECT_TRUE(menu_->is_at_rest());
  // The menu is freed while the cap is in force, so leaving has to lift it; otherwise the next
  // scene would be held to the rest rate.
  tree_.get_root()->free_child(menu_);
  EXPECT_EQ(renderer.get_frame_rate_cap(), 0);
  // The renderer is local and ends before the fixture's tree, so it has to be detached while both
  // exist.
  renderer.detach(tree_);
}

TEST_F(HandOffTest, NoChangeOnceTheScreenLeft) {
  TitleHangingSign* sign = menu_ready();
  press_play(sign);
  // One frame puts the press's hand-off under way, so the screen is freed in the middle of its
  // wait.
  tree_.step(0.05);
  tree_.get_root()->free_child(menu_);
  // One and a half seconds, well past the eight frames and the 0.16 second timer. A wait that
  // outlived the screen would show up as a new scene.
  for (int i = 0; i < 30; ++i) tree_.step(0.05);
  EXPECT_EQ(tree_.get_current_scene(), nullptr);
  EXPECT_EQ(log_.count_containing("unknown scene"), 0);
}

TEST_F(HandOffTest, ZeroDelaysChangeRightAfterTheDeferredStart) {
  TitleHangingSign* sign = menu_ready([](MainMenuParallaxBackground& m) {
    m.play_navigation_delay_frames = 0;
    m.play_navigation_delay = 0;
  });
  press_play(sign);
  press_play(sign);
  // Even without delays the change does not happen inside the press itself; it comes with the next
  // step, once the sign's call has returned.
  EXPECT_FALSE(changed());
  tree_.step(0.05);
  EXPECT_TRUE(changed());
}

TEST_F(HandOffTest, AnEmptyPathDoesNothingAndARefusedChangeKeepsTheScreen) {
  TitleHangingSign* sign =
      menu_ready([](MainMenuParallaxBackground& m) { m.play_scene_path = ""; });
  press_play(sign);
  // The sign still takes the press, as press_play() asserts, but without a path the menu does not
  // mark a hand-off as queued.
  EXPECT_FALSE(menu_->is_play_navigation_queued());

  // Opens a fresh menu, so nothing from the first half carries over and menu_ points to the new
  // screen.
  sign = menu_ready(
      [](MainMenuParallaxBackground& m) { m.play_scene_path = "scenes/map/no_such_map"; });
  press_play(sign);
  for (int i = 0; i < 30; ++i) tree_.step(0.05);
  EXPECT_EQ(log_.count_containing("unknown scene: scenes/map/no_such_map"), 1);
  EXPECT_EQ(tree_.get_current_scene(), menu_);
  EXPECT_TRUE(menu_->is_play_navigation_queued()) << "the hand-off stays spent";
  press_play(sign);
  for (int i = 0; i < 30; ++i) tree_.step(0.05);
  // The log counts over the whole test: a second attempt would make it 2, so the later press never
  // reached the tree.
  EXPECT_EQ(log_.count_containing("unknown scene"), 1);
}

}  // namespace
}  // namespace vellicor

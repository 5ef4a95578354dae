// The pause and combat buttons: fixed on screen under any camera zoom,
// their signals, and the visibility test the base bar lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "parchment_test_support.h"
#include "parchment_widgets/parchment_camera_buttons.h"

using namespace vellicor;
using namespace vellicor::engine;
using vellicor::test::ParchmentTree;

namespace {

void expect_near(Vector2 a, Vector2 b, double tol = 1e-3) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

// The slots capture this, so a scene must stay where it was built and not be copied or moved.
struct CameraScene : ParchmentTree {
  CameraScene() {
    camera = world->create_child<Camera2D>("Camera");
    camera->set_position(Vector2(500, 300));
    camera->set_zoom(Vector2(2, 2));
    pause = world->create_child<ParchmentPauseButton>("Pause");
    pause->set_camera_path("../Camera");
    combat = world->create_child<ParchmentCombatButton>("Combat");
    combat->set_camera_path("../Camera");
    combat->combat_requested.connect([this](const std::string& p) { requested.push_back(p); });
    pause->pause_requested.connect([this] { ++pauses; });
    // One frame runs here so that the buttons are already placed when a test begins.
    tree.step(1.0 / 60);
  }
  Camera2D* camera = nullptr;
  ParchmentPauseButton* pause = nullptr;
  ParchmentCombatButton* combat = nullptr;
  std::vector<std::string> requested;
  int pauses = 0;
};

}  // namespace

TEST(CameraFollowPlacement, KeepsTheScreenOffsetAtAnyZoom) {
  struct Case {
    double zoom;
    Vector2 offset;
    Vector2 position;
    double scale;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Position is camera − half the viewport / zoom + offset / zoom, and scale is 1 / zoom. At zoom
  // 2: 500 − 320 + 9 = 189 and 300 − 180 + 9 = 129. NaN needs its own case because it compares
  // false with every number, so a plain "less than" test would let it through.
  const Case cases[] = {
      {2, {18, 18}, {189, 129}, 0.5},
      {2, {96, 18}, {228, 129}, 0.5},
      {1, {18, 18}, {-122, -42}, 1},
      // A zero, negative or missing zoom counts as 0.001.
      {0, {18, 18}, {500 - 640000 + 18000, 300 - 360000 + 18000}, 1000},
      {-3, {18, 18}, {500 - 640000 + 18000, 300 - 360000 + 18000}, 1000},
      {nan, {18, 18}, {500 - 640000 + 18000, 300 - 360000 + 18000}, 1000},
  };
  for (const Case& c : cases) {
    const CameraFollowPlacement p =
        camera_follow_placement(Vector2(500, 300), c.zoom, Vector2(1280, 720), c.offset);
    SCOPED_TRACE(c.zoom);
    // The floored cases reach about −621500, where rounding can exceed the default tolerance,
    // hence 0.5.
    expect_near(p.position, c.position, 0.5);
    expect_near(p.scale, Vector2(c.scale, c.scale));
  }
}

TEST(ParchmentCameraButtons, FollowTheCameraAndSitSideBySideOnScreen) {
  CameraScene s;
  expect_near(s.pause->get_position(), Vector2(189, 129));
  expect_near(s.pause->get_scale(), Vector2(0.5, 0.5));
  expect_near(s.combat->get_position(), Vector2(228, 129));
  // On screen: the pause panel from 18 to 90, the combat panel from 96 to 144.
  expect_near(s.pause->get_screen_point(Vector2()), Vector2(18, 18));
  expect_near(s.pause->get_screen_point(Vector2(72, 72)), Vector2(90, 90));
  expect_near(s.combat->get_screen_point(Vector2(48, 48)), Vector2(144, 66));
  // Each button is centred in its square panel: (72 − 48) / 2 = 12 for pause, (48 − 32) / 2 = 8
  // for combat.
  EXPECT_EQ(s.pause->get_button_rects(), std::vector<Rect2>{Rect2(12, 12, 48, 48)});
  EXPECT_EQ(s.combat->get_button_rects(), std::vector<Rect2>{Rect2(8, 8, 32, 32)});
  EXPECT_EQ(s.combat->get_avoidance_padding(), 12);
  EXPECT_EQ(s.pause->get_avoidance_padding(), 18);

  s.camera->set_position(Vector2(-40, 10));
  // The horizontal 0.5 sets both axes: scale 1 / 0.5 = 2, half the view 640 / 0.5 = 1280 by 360 /
  // 0.5 = 720, and the offset 18 / 0.5 = 36.
  s.camera->set_zoom(Vector2(0.5, 3));  // the vertical factor is not read
  s.tree.step(1.0 / 60);
  expect_near(s.pause->get_scale(), Vector2(2, 2));
  expect_near(s.pause->get_position(), Vector2(-40 - 1280 + 36, 10 - 720 + 36));
}

TEST(ParchmentCameraButtons, PressesEmitOnceOnThePressAndAreConsumed) {
  CameraScene s;
  // The combat panel starts at (96, 18) on screen, so this is its local centre (24, 24).
  EXPECT_FALSE(s.press(Vector2(120, 42)));
  EXPECT_EQ(s.requested, std::vector<std::string>{"scenes/combat/combat_ui_state"});
  EXPECT_TRUE(s.release(Vector2(120, 42)));
  EXPECT_EQ(s.requested.size(), 1u) << "the release emits nothing";
  EXPECT_EQ(s.combat->get_combat_scene_path(), "scenes/combat/combat_ui_state");

  EXPECT_FALSE(s.touch(Vector2(54, 54), true));
  EXPECT_EQ(s.pauses, 1);
  // The border outside the button square: nothing, and the press passes on.
  EXPECT_TRUE(s.press(Vector2(100, 22)));
  EXPECT_TRUE(s.press(Vector2(20, 20)));
  EXPECT_EQ(s.requested.size(), 1u);
  EXPECT_EQ(s.pauses, 1);
}

TEST(ParchmentCameraButtons, HiddenButtonIgnoresPressesAndReleases) {
  CameraScene s;
  s.combat->hide();
  EXPECT_TRUE(s.press(Vector2(120, 42)));
  EXPECT_TRUE(s.requested.empty());

  s.combat->show();
  EXPECT_FALSE(s.press(Vector2(120, 42)));
  // Hidden in mid-press, the button ignores the release as well, so its pressed index stays until
  // a release arrives while it is shown.
  s.combat->hide();
  EXPECT_TRUE(s.release(Vector2(120, 42)));
  EXPECT_EQ(s.combat->get_pressed_button_index(), 0) << "keeps its pressed look while hidden";
  EXPECT_TRUE(s.move(Vector2(500, 500)));
  EXPECT_EQ(s.combat->get_hovered_button_index(), 0);
  s.combat->show();
  // The release point doesn't matter: far from the button it still clears the press.
  s.release(Vector2(500, 500));
  EXPECT_EQ(s.combat->get_pressed_button_index(), -1);

  // Hidden, it still follows the camera.
  s.combat->hide();
  s.camera->set_position(Vector2(0, 0));
  s.tree.step(1.0 / 60);
  // At zoom 2 half the view is 320 × 180, and the offset (96, 18) shrinks to (48, 9).
  expect_near(s.combat->get_position(), Vector2(-320 + 48, -180 + 9));
}

// The path may name a node that doesn't exist yet: it is kept and tried again on later frames, and
// until it resolves position and scale are left alone.
TEST(ParchmentCameraButtons, WithoutACameraStayPutAndKeepLooking) {
  ParchmentTree t;
  auto* button = t.world->create_child<ParchmentPauseButton>();
  button->set_camera_path("../Camera");
  button->set_position(Vector2(7, 9));
  t.tree.step(1.0 / 60);
  EXPECT_EQ(button->get_camera(), nullptr);
  expect_near(button->get_position(), Vector2(7, 9));
  expect_near(button->get_scale(), Vector2(1, 1));

  auto* camera = t.world->create_child<Camera2D>("Camera");
  camera->set_position(Vector2(640, 360));
  t.tree.step(1.0 / 60);
  EXPECT_EQ(button->get_camera(), camera);
  // The camera at (640, 360) with zoom 1 puts the view's corner at (0, 0), so the position equals
  // the screen offset.
  expect_near(button->get_position(), Vector2(18, 18));

  // A path to a node that is no camera resolves to none.
  t.world->create_child<Node2D>("NotACamera");
  button->set_camera_path("../NotACamera");
  t.tree.step(1.0 / 60);
  EXPECT_EQ(button->get_camera(), nullptr);
  // The path already points elsewhere, so the next frame must run without the freed camera.
  t.world->free_child(camera);
  t.tree.step(1.0 / 60);
  EXPECT_EQ(button->get_camera(), nullptr);
}

// The map camera: its formulas, the wheel and pinch zooms, pans, the
// playable-area clamp, and which events it consumes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "map_ui/camera_math.h"
#include "map_ui/touch_camera_controller.h"

namespace vellicor {
namespace {

using engine::InputEventMouseButton;
using engine::InputEventScreenDrag;
using engine::InputEventScreenTouch;
using engine::MouseButton;
using engine::Rect2;
using engine::Vector2;

// Receives what the controller left unconsumed (it runs after it).
class Probe : public engine::Node {
 public:
  Probe() : Node("Probe") {}
  void _unhandled_input(const engine::InputEvent&) override { ++received; }
  int received = 0;
};

// A 1280 by 720 window holding a probe, a camera and the controller under test. Events go through
// the tree's real dispatch, so a test sees both what the camera did and whether the event was
// consumed. The tree owns the nodes; the pointers stay good as long as the scene does.
struct MapCamera {
  engine::SceneTree tree;
  engine::Camera2D* camera = nullptr;
  TouchCameraController* controller = nullptr;
  Probe* probe = nullptr;

  MapCamera() {
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    auto scene = std::make_unique<engine::Node2D>("Map");
    // Added before the controller on purpose: the later sibling gets unhandled input first, so the
    // probe hears only what the controller let through.
    probe = scene->add_child(std::make_unique<Probe>());
    camera = scene->add_child(std::make_unique<engine::Camera2D>("Camera"));
    auto c = std::make_unique<TouchCameraController>();
    c->camera_path = "../Camera";
    controller = scene->add_child(std::move(c));
    tree.set_current_scene(std::move(scene));
  }
  // True when the controller consumed the event.
  bool send(const engine::InputEvent& event) {
    // An event that reaches the probe raises its count by one; an unchanged count therefore means
    // the controller took it.
    const int before = probe->received;
    tree.dispatch_input(event);
    return probe->received == before;
  }
  bool wheel(MouseButton b, Vector2 at) { return send(InputEventMouseButton(b, true, at)); }
  bool drag(int index, Vector2 at, Vector2 relative) {
    InputEventScreenDrag d;
    d.index = index;
    d.position = at;
    d.relative = relative;
    return send(d);
  }
};

TEST(CameraMath, Formulas) {
  // The x component decides for both axes: 5 is cut to 3 and the 0.1 in y is ignored, which keeps
  // the zoom uniform.
  EXPECT_EQ(CameraMath::clamp_zoom(Vector2(5, 0.1), 0.45, 3.0), Vector2(3, 3));
  EXPECT_EQ(CameraMath::clamp_zoom(Vector2(0.2, 9), 0.45, 3.0), Vector2(0.45, 0.45));
  // The camera moves against the drag, divided by the zoom: 10 - 20/2 = 0 and 10 + 10/2 = 15.
  EXPECT_EQ(CameraMath::pan_position(Vector2(10, 10), Vector2(20, -10), Vector2(2, 2)),
            Vector2(0, 15));
  const Vector2 view(1280, 720);
  const Vector2 world =
      CameraMath::world_from_screen(Vector2(100, 50), Vector2(2, 2), Vector2(740, 260), view);
  // The pointer is 100 right of and 100 above the view's centre, which is 50 world units each way
  // at zoom 2: 100 + 50 = 150 and 50 - 50 = 0.
  EXPECT_EQ(world, Vector2(150, 0));
  // The inverse of the step above: given the world point and the zoom, it must return the camera
  // position it started from.
  EXPECT_EQ(
      CameraMath::position_for_zoom_at_screen_point(world, Vector2(2, 2), Vector2(740, 260), view),
      Vector2(100, 50));
}

TEST(TouchCameraController, WheelStepsStopAtTheZoomLimits) {
  MapCamera m;
  const Vector2 centre(640, 360);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(m.wheel(MouseButton::WHEEL_UP, centre));
  // Each step multiplies by 1.12, and 1.12 to the ninth is 2.773. A tenth step would give 3.106,
  // so it stops at 3.
  EXPECT_NEAR(m.camera->get_zoom().x, 2.773, 0.001);
  m.wheel(MouseButton::WHEEL_UP, centre);
  EXPECT_DOUBLE_EQ(m.camera->get_zoom().x, 3.0);
  EXPECT_EQ(m.camera->get_position(), Vector2(0, 0));  // at the centre only the zoom changes

  MapCamera d;
  for (int i = 0; i < 7; ++i) d.wheel(MouseButton::WHEEL_DOWN, centre);
  // Seven steps down divide by 1.12 each time, giving 0.452; the eighth would reach 0.404 and is
  // held at 0.45.
  EXPECT_NEAR(d.camera->get_zoom().x, 0.452, 0.001);
  d.wheel(MouseButton::WHEEL_DOWN, centre);
  EXPECT_NEAR(d.camera->get_zoom().x, 0.45, 1e-6);
  EXPECT_EQ(d.camera->get_zoom().x, d.camera->get_zoom().y);
}

TEST(TouchCameraController, WheelKeepsThePointUnderThePointer) {
  MapCamera m;
  m.camera->set_position(Vector2(300, 200));
  // Away from the centre, so the camera has to move along with the zoom. At zoom 1 the pointer is
  // over world point (660, -60), which must stay under it.
  const Vector2 pointer(1000, 100);
  const Vector2 view(1280, 720);
  const Vector2 before =
      CameraMath::world_from_screen(m.camera->get_position(), m.camera->get_zoom(), pointer, view);
  m.wheel(MouseButton::WHEEL_UP, pointer);
  const Vector2 after =
      CameraMath::world_from_screen(m.camera->get_position(), m.camera->get_zoom(), pointer, view);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST(TouchCameraController, PlayableAreaClamp) {
  MapCamera m;
  TouchCameraController& c = *m.controller;
  c.playable_bounds = Rect2(0, 0, 2000, 1000);
  // At zoom 1 half the view is 640 by 360, so the camera centre may range over 640 to 1360 in x
  // and 360 to 640 in y.
  EXPECT_EQ(c.clamp_position_to_playable_area(Vector2(-50, -50)), Vector2(640, 360));
  EXPECT_EQ(c.clamp_position_to_playable_area(Vector2(5000, 5000)), Vector2(1360, 640));
  EXPECT_EQ(c.clamp_position_to_playable_area(Vector2(900, 500)), Vector2(900, 500));
  m.camera->set_zoom(Vector2(0.5, 0.5));  // the view spans more than the area: held at its centre
  // At zoom 0.5 the view spans 2560 by 1440, more than the area on both axes.
  EXPECT_EQ(c.clamp_position_to_playable_area(Vector2(0, 0)), Vector2(1000, 500));

  struct Off {
    const char* why;
    Rect2 bounds;
    bool enabled;
    bool suspended;
  };
  // Each row differs from a working clamp in one respect, and each alone must let the far position
  // through unchanged.
  for (const Off& off : {Off{"zero width", Rect2(0, 0, 0, 1000), true, false},
                         Off{"zero height", Rect2(0, 0, 2000, 0), true, false},
                         Off{"disabled", Rect2(0, 0, 2000, 1000), false, false},
                         Off{"suspended", Rect2(0, 0, 2000, 1000), true, true}}) {
    c.playable_bounds = off.bounds;
    c.bounds_enabled = off.enabled;
    c.bounds_suspended = off.suspended;
    EXPECT_EQ(c.clamp_position_to_playable_area(Vector2(-9000, 9000)), Vector2(-9000, 9000))
        << off.why;
  }
}

TEST(TouchCameraController, PinchZoomsByTheFingerRatioAfterAFirstSample) {
  MapCamera m;
  EXPECT_FALSE(m.send(InputEventScreenTouch(0, true, Vector2(600, 360))));
  EXPECT_FALSE(m.send(InputEventScreenTouch(1, true, Vector2(700, 360))));
  // The first movement with two fingers only records the pinch.
  EXPECT_TRUE(m.drag(1, Vector2(700, 360), Vector2(0, 0)));
  EXPECT_EQ(m.camera->get_position(), Vector2(0, 0));
  EXPECT_DOUBLE_EQ(m.camera->get_zoom().x, 1.0);
  EXPECT_DOUBLE_EQ(m.controller->get_last_pinch_distance(), 100.0);
  // 100 → 150 pixels apart: zoom × 1.5.
  EXPECT_TRUE(m.drag(1, Vector2(750, 360), Vector2(50, 0)));
  EXPECT_NEAR(m.camera->get_zoom().x, 1.5, 1e-6);
  // Lifting a finger resets the pinch; the other finger then pans.
  EXPECT_FALSE(m.send(InputEventScreenTouch(1, false, Vector2(750, 360))));
  EXPECT_DOUBLE_EQ(m.controller->get_last_pinch_distance(), 0.0);
  // Taken afresh, because the pinch centred off the middle of the view may have moved the camera
  // as well as zoomed it.
  const Vector2 before = m.camera->get_position();
  m.drag(0, Vector2(630, 360), Vector2(30, 0));
  // The finger moved 30 pixels; at zoom 1.5 that is 20 world units, against the drag.
  EXPECT_NEAR(m.camera->get_position().x, before.x - 30 / 1.5, 1e-3);
}

TEST(TouchCameraController, PressesStayUnconsumedDragsAndWheelsAreTaken) {
  MapCamera m;
  EXPECT_FALSE(m.send(InputEventScreenTouch(0, true, Vector2(10, 10))));
  EXPECT_FALSE(m.send(InputEventMouseButton(MouseButton::LEFT, true, Vector2(10, 10))));
  engine::InputEventMouseMotion motion;
  motion.relative = Vector2(-40, 20);
  EXPECT_TRUE(m.send(motion));  // left button held: pans
  EXPECT_EQ(m.camera->get_position(), Vector2(40, -20));
  EXPECT_FALSE(m.send(InputEventMouseButton(MouseButton::LEFT, false, Vector2(10, 10))));
  EXPECT_FALSE(m.send(motion));
  // Unlike the left button, the middle one is consumed on its press. It is not released again in
  // this test.
  EXPECT_TRUE(m.send(InputEventMouseButton(MouseButton::MIDDLE, true, Vector2(10, 10))));
  EXPECT_FALSE(m.send(InputEventMouseButton(MouseButton::RIGHT, true, Vector2(10, 10))));
  EXPECT_FALSE(m.send(InputEventMouseButton(MouseButton::WHEEL_UP, false, Vector2(10, 10))));
  EXPECT_FALSE(m.send(engine::InputEventKey(engine::Key::W, true)));

  // Switched off: nothing moves, nothing is consumed, gestures are forgotten.
  m.controller->input_enabled = false;
  const Vector2 at = m.camera->get_position();
  // The middle button and finger 0 are both still down from above, so this motion and the drag
  // after it would pan if the switch were ignored.
  EXPECT_FALSE(m.send(motion));
  EXPECT_FALSE(m.drag(0, Vector2(50, 50), Vector2(30, 30)));
  EXPECT_FALSE(m.wheel(MouseButton::WHEEL_UP, Vector2(0, 0)));
  EXPECT_EQ(m.camera->get_position(), at);
  EXPECT_EQ(m.controller->get_touch_count(), 0u);
  EXPECT_FALSE(m.controller->is_mouse_panning());
}

}  // namespace
}  // namespace vellicor

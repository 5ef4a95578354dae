/*
 * Checks how input events are matched to named actions, and how the held state of keys and buttons
 * follows the events dispatched. Bindings live in InputMap and held state, sensors and vibration
 * in Input; both are reached through get() and shared by every test in the process. The fixture
 * therefore puts both back to their defaults around each test that uses it. Events are asked
 * directly whether they match an action, while Input answers only for what went through
 * parse_input_event.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"

using namespace vellicor::engine;

namespace {
struct InputFixture : ::testing::Test {
  void SetUp() override {
    InputMap::get().reset_to_defaults();
    Input::get().reset();
  }
  // Resetting afterwards as well keeps added actions and held keys from leaking into tests that do
  // not use this fixture.
  void TearDown() override { SetUp(); }
};

InputEventKey key(Key k, bool pressed = true, bool echo = false) {
  return InputEventKey(k, pressed, echo);
}
}  // namespace

TEST_F(InputFixture, DefaultUiActions) {
  InputMap& map = InputMap::get();
  for (const char* a : {"ui_accept", "ui_cancel", "ui_left", "ui_right", "ui_up", "ui_down"})
    EXPECT_TRUE(map.has_action(a)) << a;
  EXPECT_FALSE(map.has_action("jump"));

  struct Case {
    InputEventKey event;
    const char* action;
    bool want;
  };
  // The last row asks for an action that was never added: the answer is a plain false.
  const Case cases[] = {
      {key(Key::ENTER), "ui_accept", true},
      {key(Key::KP_ENTER), "ui_accept", true},  // distinct key, same action
      {key(Key::SPACE), "ui_accept", true},
      {key(Key::ESCAPE), "ui_cancel", true},
      {key(Key::LEFT), "ui_left", true},
      {key(Key::RIGHT), "ui_left", false},
      {key(Key::A), "ui_accept", false},
      {key(Key::ENTER), "no_such_action", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.event.is_action_pressed(c.action), c.want) << c.event.as_text() << " " << c.action;
  EXPECT_NE(Key::ENTER, Key::KP_ENTER);
  EXPECT_EQ(key_name(Key::KP_ENTER), "Kp Enter");
}

TEST_F(InputFixture, PressedEchoAndReleased) {
  const InputEventKey echo = key(Key::ENTER, true, true);
  EXPECT_FALSE(echo.is_action_pressed("ui_accept"));
  // The second argument lets echoes count as presses; without it a key held down triggers its
  // action once.
  EXPECT_TRUE(echo.is_action_pressed("ui_accept", true));
  const InputEventKey up = key(Key::ENTER, false);
  EXPECT_FALSE(up.is_action_pressed("ui_accept"));
  EXPECT_TRUE(up.is_action_released("ui_accept"));
  // is_action ignores the state of the key, so it holds for the release as well as the press.
  EXPECT_TRUE(up.is_action("ui_accept"));
}

TEST_F(InputFixture, ActionsAddedAtRunTime) {
  InputMap& map = InputMap::get();
  map.add_action("combat_debug_advance_turn");
  EXPECT_TRUE(map.has_action("combat_debug_advance_turn"));
  EXPECT_TRUE(map.action_get_events("combat_debug_advance_turn").empty());
  map.action_add_event("combat_debug_advance_turn", key(Key::N));
  map.action_add_event("combat_debug_advance_turn", key(Key::N));  // once is enough
  InputEventMouseButton right(MouseButton::RIGHT, true, Vector2(1, 1));
  map.action_add_event("combat_debug_advance_turn", right);
  map.add_action("combat_debug_advance_turn");  // keeps its events
  // Two bindings are left from three adds: N, whose second add changed nothing, and the right
  // button.
  ASSERT_EQ(map.action_get_events("combat_debug_advance_turn").size(), 2u);

  EXPECT_TRUE(key(Key::N).is_action_pressed("combat_debug_advance_turn"));
  // The binding was made at (1, 1) and matches at (50, 60), so position plays no part in matching.
  EXPECT_TRUE(InputEventMouseButton(MouseButton::RIGHT, true, Vector2(50, 60))
                  .is_action_pressed("combat_debug_advance_turn"));
  EXPECT_FALSE(InputEventMouseButton(MouseButton::LEFT, true, Vector2())
                   .is_action_pressed("combat_debug_advance_turn"));

  // A binding with modifiers wants exactly those; one without takes any.
  InputEventKey ctrl_s = key(Key::S);
  ctrl_s.ctrl_pressed = true;
  map.add_action("save");
  map.action_add_event("save", ctrl_s);
  EXPECT_TRUE(ctrl_s.is_action_pressed("save"));
  EXPECT_FALSE(key(Key::S).is_action_pressed("save"));
  InputEventKey shifted_n = key(Key::N);
  shifted_n.shift_pressed = true;
  EXPECT_TRUE(shifted_n.is_action_pressed("combat_debug_advance_turn"));

  // Held state through Input follows dispatched events.
  Input& input = Input::get();
  input.parse_input_event(key(Key::N));
  EXPECT_TRUE(input.is_key_pressed(Key::N));
  EXPECT_TRUE(input.is_action_pressed("combat_debug_advance_turn"));
  input.parse_input_event(key(Key::N, false));
  EXPECT_FALSE(input.is_action_pressed("combat_debug_advance_turn"));
  // Mouse events also carry the pointer, so the position read back is that of the event.
  input.parse_input_event(right);
  EXPECT_TRUE(input.is_mouse_button_pressed(MouseButton::RIGHT));
  EXPECT_EQ(input.get_mouse_position(), Vector2(1, 1));
  // Lets go of everything without a release event having been dispatched.
  input.release_all();
  EXPECT_FALSE(input.is_mouse_button_pressed(MouseButton::RIGHT));
}

TEST_F(InputFixture, SensorsAndVibrationThroughTheTestSeam) {
  Input& input = Input::get();
  EXPECT_EQ(input.get_accelerometer(), Vector3());
  EXPECT_EQ(input.get_gyroscope(), Vector3());
  input.set_sensor_readings(Vector3(0, -9.8, 0), Vector3(0, -9.8, 0), Vector3(0.1, 0, 0));
  EXPECT_EQ(input.get_accelerometer(), Vector3(0, -9.8, 0));
  EXPECT_EQ(input.get_gravity(), Vector3(0, -9.8, 0));
  EXPECT_EQ(input.get_gyroscope(), Vector3(0.1, 0, 0));

  input.vibrate_handheld(40);
  input.vibrate_handheld(120, 0.5);
  // ASSERT, since the lines below index into the log.
  ASSERT_EQ(input.get_vibration_log().size(), 2u);
  EXPECT_EQ(input.get_vibration_log()[0].duration_ms, 40);
  EXPECT_EQ(input.get_vibration_log()[1].amplitude, 0.5);

  // A platform source takes over from the fixed readings.
  struct Source : SensorSource {
    int vibrated = 0;
    Vector3 accelerometer() override { return Vector3(1, 2, 3); }
    Vector3 gravity() override { return Vector3(); }
    Vector3 gyroscope() override { return Vector3(); }
    void vibrate(int ms, double) override { vibrated += ms; }
  } source;
  // Input is given the address of a local object, so reset() must run before this test ends. The
  // checks in between are EXPECTs, which never return early and so cannot skip it.
  input.set_sensor_source(&source);
  EXPECT_EQ(input.get_accelerometer(), Vector3(1, 2, 3));
  input.vibrate_handheld(10);
  // The sum is 10, so the calls of 40 and 120 made before the source was set are not passed on to
  // it.
  EXPECT_EQ(source.vibrated, 10);
  input.reset();
  // Back to zero rather than (0, -9.8, 0): reset() drops the fixed readings along with the source.
  EXPECT_EQ(input.get_accelerometer(), Vector3());
  EXPECT_TRUE(input.get_vibration_log().empty());
}

TEST(InputEvent, KindsAndClones) {
  InputEventMouseButton wheel(MouseButton::WHEEL_UP, true, Vector2(3, 4));
  wheel.factor = 2.0;
  EXPECT_TRUE(wheel.is_wheel());
  auto copy = wheel.clone();
  // The kind must be certain before the static_cast below, which checks nothing itself.
  ASSERT_EQ(copy->kind(), InputEvent::Kind::MOUSE_BUTTON);
  // factor was set after construction, so this shows that the clone carries more than the
  // constructor's arguments.
  EXPECT_EQ(static_cast<InputEventMouseButton&>(*copy).factor, 2.0);

  InputEventScreenTouch touch(1, true, Vector2(5, 6));
  EXPECT_TRUE(touch.is_pressed());
  EXPECT_EQ(touch.as_text(), "touch 1 pressed at (5.0, 6.0)");
  InputEventMagnifyGesture magnify;
  magnify.factor = 1.25;
  EXPECT_EQ(magnify.kind(), InputEvent::Kind::MAGNIFY_GESTURE);
  InputEventPanGesture pan;
  pan.delta = Vector2(0.5, -1);
  // Positions are written with one decimal and the movement with two.
  EXPECT_EQ(pan.as_text(), "pan at (0.0, 0.0) by (0.50, -1.00)");
  EXPECT_EQ(InputEventText("é").as_text(), "text \"é\"");
  InputEventAction action;
  action.action = "ui_cancel";
  action.pressed = true;
  // An action event matches by its own name, with no key or button involved.
  EXPECT_TRUE(action.is_action_pressed("ui_cancel"));
  EXPECT_FALSE(action.is_action_pressed("ui_accept"));
}

/*
 * Feeds hand-built input events to read_pointer() and checks the single pointer form it returns.
 * Small builders make mouse and finger events, a table pairs each one with the fields expected
 * back, and one loop compares them field by field. Shorter tests then cover flags that do not fit
 * their phase, modifier keys, and event kinds that must give an empty result. The cases share no
 * state, so their order does not matter.
 */
#include "engine/input/pointer_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vellicor::engine;
using Phase = PointerEvent::Phase;

namespace {

// Button masks state what is held after the event: a left press carries LEFT_BIT, the matching
// release carries 0, and a right release with left still down carries LEFT_BIT.
constexpr int LEFT_BIT = mouse_button_mask(MouseButton::LEFT);
constexpr int RIGHT_BIT = mouse_button_mask(MouseButton::RIGHT);

// The tweak runs last, so it can set fields the constructor does not take, such as double_click or
// factor, and could also replace the mask. Left out, it is an empty std::function, which would
// throw if called, hence the test before the call.
std::unique_ptr<InputEvent> button(MouseButton b, bool down, Vector2 at, int mask,
                                   std::function<void(InputEventMouseButton&)> tweak = {}) {
  auto e = std::make_unique<InputEventMouseButton>(b, down, at);
  e->button_mask = mask;
  if (tweak) tweak(*e);
  return e;
}

// The global position is shifted so that reading the wrong field shows up: the hover case at (30,
// 40) would come back as (530, 540).
std::unique_ptr<InputEvent> motion(Vector2 at, Vector2 relative, int mask) {
  auto e = std::make_unique<InputEventMouseMotion>();
  e->position = at;
  e->global_position = at + Vector2(500, 500);  // the event's own position wins
  e->relative = relative;
  e->button_mask = mask;
  return e;
}

std::unique_ptr<InputEvent> touch(int finger, bool down, Vector2 at,
                                  std::function<void(InputEventScreenTouch&)> tweak = {}) {
  auto e = std::make_unique<InputEventScreenTouch>(finger, down, at);
  if (tweak) tweak(*e);
  return e;
}

// A drag is given no button mask here. The LEFT_BIT that the table expects for it has to come from
// read_pointer() itself.
std::unique_ptr<InputEvent> drag(int finger, Vector2 at, Vector2 relative) {
  auto e = std::make_unique<InputEventScreenDrag>();
  e->index = finger;
  e->position = at;
  e->relative = relative;
  return e;
}

// Every field, so a case states all of what the reader must give.
struct Want {
  // A field that a case leaves out is still compared, against the default given here. A left press
  // that came back with a nonzero relative, for example, would fail although its case does not
  // mention relative.
  Phase phase = Phase::MOVE;
  Vector2 position{};
  Vector2 relative{};
  MouseButton button = MouseButton::NONE;
  int mask = 0;
  // Expected true on moves with a nonzero mask, whichever button is down. A press also has its bit
  // in the mask but is not held.
  bool held = false;
  bool touch = false;
  // Mouse events expect 0 here, the same as the first finger, so the index has meaning only
  // together with the touch flag.
  int finger = 0;
  bool canceled = false;
  bool double_press = false;
  // 1.0 is the expected factor for events without one of their own, and also for a wheel event
  // whose factor was not set.
  double wheel_factor = 1.0;
  // Primary means the left button or a finger, whatever its index. Right and wheel buttons expect
  // false for both primary fields.
  bool primary_press = false;
  bool primary_release = false;
};

}  // namespace

TEST(PointerEvent, ReadsEveryMouseAndTouchKindAsOnePointer) {
  // The unique_ptr makes a Case movable but not copyable, so the cases are built in place in an
  // array and the loop takes them by reference.
  struct Case {
    const char* name;
    std::unique_ptr<InputEvent> event;
    Want want;
  };
  Case cases[] = {
      {"left press",
       button(MouseButton::LEFT, true, {10, 20}, LEFT_BIT),
       {.phase = Phase::PRESS,
        .position = {10, 20},
        .button = MouseButton::LEFT,
        .mask = LEFT_BIT,
        .primary_press = true}},
      {"left release",
       button(MouseButton::LEFT, false, {11, 21}, 0),
       {.phase = Phase::RELEASE,
        .position = {11, 21},
        .button = MouseButton::LEFT,
        .mask = 0,
        .primary_release = true}},
      {"right press is not primary",
       button(MouseButton::RIGHT, true, {5, 6}, RIGHT_BIT),
       {.phase = Phase::PRESS,
        .position = {5, 6},
        .button = MouseButton::RIGHT,
        .mask = RIGHT_BIT}},
      {"right release while left held",
       button(MouseButton::RIGHT, false, {5, 6}, LEFT_BIT),
       {.phase = Phase::RELEASE,
        .position = {5, 6},
        .button = MouseButton::RIGHT,
        .mask = LEFT_BIT}},
      {"double click",
       button(MouseButton::LEFT, true, {1, 2}, LEFT_BIT,
              [](InputEventMouseButton& e) { e.double_click = true; }),
       {.phase = Phase::PRESS,
        .position = {1, 2},
        .button = MouseButton::LEFT,
        .mask = LEFT_BIT,
        .double_press = true,
        .primary_press = true}},
      {"hover move",
       motion({30, 40}, {3, -4}, 0),
       {.phase = Phase::MOVE,
        .position = {30, 40},
        .relative = {3, -4},
        .button = MouseButton::NONE,
        .mask = 0}},
      {"mouse drag is held",
       motion({30, 40}, {-1, 2}, LEFT_BIT),
       {.phase = Phase::MOVE,
        .position = {30, 40},
        .relative = {-1, 2},
        .button = MouseButton::NONE,
        .mask = LEFT_BIT,
        .held = true}},
      {"right-button drag is held too",
       motion({0, 0}, {1, 0}, RIGHT_BIT),
       {.phase = Phase::MOVE,
        .position = {0, 0},
        .relative = {1, 0},
        .button = MouseButton::NONE,
        .mask = RIGHT_BIT,
        .held = true}},
      {"wheel notch",
       button(MouseButton::WHEEL_UP, true, {7, 8}, 0,
              [](InputEventMouseButton& e) { e.factor = 3.0; }),
       {.phase = Phase::WHEEL,
        .position = {7, 8},
        .button = MouseButton::WHEEL_UP,
        .mask = 0,
        .wheel_factor = 3.0}},
      {"wheel while dragging keeps the mask",
       button(MouseButton::WHEEL_LEFT, true, {7, 8}, LEFT_BIT),
       {.phase = Phase::WHEEL,
        .position = {7, 8},
        .button = MouseButton::WHEEL_LEFT,
        .mask = LEFT_BIT}},
      {"a wheel notch's release is no primary release",
       button(MouseButton::WHEEL_DOWN, false, {7, 8}, 0),
       {.phase = Phase::RELEASE, .position = {7, 8}, .button = MouseButton::WHEEL_DOWN, .mask = 0}},
      {"finger down reads as left",
       touch(0, true, {50, 60}),
       {.phase = Phase::PRESS,
        .position = {50, 60},
        .button = MouseButton::LEFT,
        .mask = LEFT_BIT,
        .touch = true,
        .primary_press = true}},
      {"second finger keeps its index",
       touch(1, true, {70, 80}),
       {.phase = Phase::PRESS,
        .position = {70, 80},
        .button = MouseButton::LEFT,
        .mask = LEFT_BIT,
        .touch = true,
        .finger = 1,
        .primary_press = true}},
      {"finger up",
       touch(1, false, {71, 81}),
       {.phase = Phase::RELEASE,
        .position = {71, 81},
        .button = MouseButton::LEFT,
        .mask = 0,
        .touch = true,
        .finger = 1,
        .primary_release = true}},
      {"canceled release",
       touch(0, false, {1, 1}, [](InputEventScreenTouch& e) { e.canceled = true; }),
       {.phase = Phase::RELEASE,
        .position = {1, 1},
        .button = MouseButton::LEFT,
        .mask = 0,
        .touch = true,
        .canceled = true,
        .primary_release = true}},
      {"double tap",
       touch(0, true, {2, 2}, [](InputEventScreenTouch& e) { e.double_tap = true; }),
       {.phase = Phase::PRESS,
        .position = {2, 2},
        .button = MouseButton::LEFT,
        .mask = LEFT_BIT,
        .touch = true,
        .double_press = true,
        .primary_press = true}},
      {"finger drag is a held left move",
       drag(2, {90, 91}, {-5, 6}),
       {.phase = Phase::MOVE,
        .position = {90, 91},
        .relative = {-5, 6},
        .button = MouseButton::NONE,
        .mask = LEFT_BIT,
        .held = true,
        .touch = true,
        .finger = 2}},
  };
  for (const Case& c : cases) {
    // All cases fail on the same source lines, so the name is what tells them apart in the output.
    SCOPED_TRACE(c.name);
    const std::optional<PointerEvent> got = read_pointer(*c.event);
    // Stops the test before an empty optional is dereferenced below. This leaves the whole test,
    // so later cases do not run, while the EXPECT checks let one run show every wrong field.
    ASSERT_TRUE(got.has_value());
    const Want& w = c.want;
    EXPECT_EQ(got->phase, w.phase);
    EXPECT_EQ(got->position, w.position);
    EXPECT_EQ(got->relative, w.relative);
    EXPECT_EQ(got->button, w.button);
    EXPECT_EQ(got->button_mask, w.mask);
    EXPECT_EQ(got->held, w.held);
    EXPECT_EQ(got->touch, w.touch);
    EXPECT_EQ(got->finger, w.finger);
    EXPECT_EQ(got->canceled, w.canceled);
    EXPECT_EQ(got->double_press, w.double_press);
    // Exact comparison works because the factors used, 1.0 and 3.0, have exact double values and
    // are expected to pass through unchanged.
    EXPECT_EQ(got->wheel_factor, w.wheel_factor);
    EXPECT_EQ(got->is_primary_press(), w.primary_press);
    // A canceled finger release still counts as a primary release, so code that acts on this must
    // look at canceled too if it has to tell a finished tap from an aborted one.
    EXPECT_EQ(got->is_primary_release(), w.primary_release);
  }
}

TEST(PointerEvent, FlagsThatMeanNothingOnTheirPhaseStayOff) {
  // A canceled flag left on a press, or a double-click flag on a release, is
  // platform noise: a screen must not see a canceled press or a double release.
  auto press = touch(0, true, {0, 0}, [](InputEventScreenTouch& e) { e.canceled = true; });
  EXPECT_FALSE(read_pointer(*press)->canceled);
  auto up = button(MouseButton::LEFT, false, {0, 0}, 0,
                   [](InputEventMouseButton& e) { e.double_click = true; });
  EXPECT_FALSE(read_pointer(*up)->double_press);
  auto wheel = button(MouseButton::WHEEL_UP, true, {0, 0}, 0,
                      [](InputEventMouseButton& e) { e.double_click = true; });
  // The button event says pressed, but a wheel button turns it into phase WHEEL, and a double
  // press belongs to phase PRESS alone.
  EXPECT_FALSE(read_pointer(*wheel)->double_press);
}

// The two mouse events set opposite pairs, shift with meta and ctrl with alt. Together they show
// each flag both on and off, so a mix-up between the pairs cannot pass.
TEST(PointerEvent, ModifiersComeFromTheMouseOnly) {
  auto shifted = std::make_unique<InputEventMouseButton>(MouseButton::LEFT, true, Vector2(1, 1));
  shifted->shift_pressed = true;
  shifted->meta_pressed = true;
  const PointerEvent p = *read_pointer(*shifted);
  EXPECT_TRUE(p.shift);
  EXPECT_FALSE(p.ctrl);
  EXPECT_FALSE(p.alt);
  EXPECT_TRUE(p.meta);

  InputEventMouseMotion moving;
  moving.ctrl_pressed = true;
  moving.alt_pressed = true;
  const PointerEvent m = *read_pointer(moving);
  EXPECT_FALSE(m.shift);
  EXPECT_TRUE(m.ctrl);
  EXPECT_TRUE(m.alt);
  EXPECT_FALSE(m.meta);

  // The event is a temporary that ends with this statement; the pointer value is copied out of the
  // optional and used afterwards.
  const PointerEvent finger = *read_pointer(InputEventScreenTouch(0, true, {1, 1}));
  EXPECT_FALSE(finger.shift || finger.ctrl || finger.alt || finger.meta);
}

// The events carry real values, such as a pressed key or a pan delta, so an empty result comes
// from their kind and not from blank fields.
TEST(PointerEvent, KeysTextActionsAndGesturesAreNoPointer) {
  InputEventAction action;
  action.action = "ui_accept";
  action.pressed = true;
  InputEventPanGesture pan;
  pan.delta = {4, 4};
  InputEventMagnifyGesture magnify;
  magnify.factor = 1.5;
  const InputEventKey key(Key::ENTER, true);
  const InputEventText text("a");
  const InputEvent* others[] = {&key, &text, &action, &pan, &magnify};
  for (const InputEvent* e : others) EXPECT_FALSE(read_pointer(*e).has_value()) << e->as_text();
}

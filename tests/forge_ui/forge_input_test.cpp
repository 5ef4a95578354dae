// The held strike on its own: what pointer events ask of the screen, the
// power sweep, the billet hit test and the gauge's place.
#include "forge_ui/forge_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_event.h"
#include "forge_ui/forge_layout.h"

namespace vellicor {
namespace {

using engine::Vector2;
using Kind = ForgeInput::PointerCommand::Kind;
constexpr int MOUSE = ForgeInput::MOUSE_POINTER_ID;

// Every builder here uses the point (40, 50), which the table test checks on the commands it gets
// back. The holds start at (1, 2), so a reader returning the hold's origin instead of the event's
// own position would fail.
std::unique_ptr<engine::InputEvent> mouse(engine::MouseButton b, bool down) {
  return std::make_unique<engine::InputEventMouseButton>(b, down, Vector2(40, 50));
}
// A canceled touch is built as a lift with the flag set, so a reader has to look at the flag
// before it treats the event as a release.
std::unique_ptr<engine::InputEvent> touch(int finger, bool down, bool canceled = false) {
  auto t = std::make_unique<engine::InputEventScreenTouch>(finger, down, Vector2(40, 50));
  t->canceled = canceled;
  return t;
}
std::unique_ptr<engine::InputEvent> drag(int finger) {
  auto d = std::make_unique<engine::InputEventScreenDrag>();
  d->index = finger;
  d->position = Vector2(40, 50);
  return d;
}

// The two readers differ on purpose. The screen reader turns a lift from any pointer into RELEASE
// and names that pointer, even with no hold, while the window reader answers only for the pointer
// that owns the hold. With finger 3 holding, a lift of finger 4 is RELEASE for the screen and NONE
// for the window.
TEST(ForgeInput, PointerEventsReadAsWhatTheyAskOfTheScreen) {
  ForgeInput idle;
  ForgeInput by_mouse;
  by_mouse.start(MOUSE, Vector2(1, 2));
  ForgeInput by_finger;
  by_finger.start(3, Vector2(1, 2));
  using engine::MouseButton;
  const struct {
    const char* what;
    // A reference, so the three holds must outlive the table.
    const ForgeInput& hold;
    std::unique_ptr<engine::InputEvent> event;
    Kind screen;
    Kind window;
    int pointer;
  } cases[] = {
      {"left press", idle, mouse(MouseButton::LEFT, true), Kind::BEGIN, Kind::NONE, MOUSE},
      {"right press", idle, mouse(MouseButton::RIGHT, true), Kind::NONE, Kind::NONE, MOUSE},
      {"left release, no hold", idle, mouse(MouseButton::LEFT, false), Kind::RELEASE, Kind::NONE,
       MOUSE},
      {"left release, mouse holds", by_mouse, mouse(MouseButton::LEFT, false), Kind::RELEASE,
       Kind::RELEASE, MOUSE},
      {"left release, finger holds", by_finger, mouse(MouseButton::LEFT, false), Kind::RELEASE,
       Kind::NONE, MOUSE},
      {"finger press", idle, touch(3, true), Kind::BEGIN, Kind::NONE, 3},
      {"owner lifts", by_finger, touch(3, false), Kind::RELEASE, Kind::RELEASE, 3},
      {"owner taken back", by_finger, touch(3, false, true), Kind::CANCEL, Kind::CANCEL, 3},
      {"another finger lifts", by_finger, touch(4, false), Kind::RELEASE, Kind::NONE, 4},
      {"owner drags", by_finger, drag(3), Kind::SWALLOW, Kind::SWALLOW, 3},
      {"another finger drags", by_finger, drag(4), Kind::NONE, Kind::NONE, 4},
      {"a drag, no hold", idle, drag(3), Kind::NONE, Kind::NONE, 3},
      {"a key", by_mouse, std::make_unique<engine::InputEventKey>(engine::Key::SPACE, true, false),
       Kind::NONE, Kind::NONE, 0},
  };
  // By reference, because a row owns its event through a unique_ptr and can't be copied.
  for (const auto& c : cases) {
    const auto screen = c.hold.read_screen_event(*c.event);
    const auto window = c.hold.read_window_event(*c.event);
    EXPECT_EQ(screen.kind, c.screen) << c.what;
    EXPECT_EQ(window.kind, c.window) << c.what;
    // Pointer and position are compared only when there is a command, so the pointer listed in a
    // NONE row is never checked.
    if (screen.kind != Kind::NONE) {
      EXPECT_EQ(screen.pointer, c.pointer) << c.what;
      EXPECT_EQ(screen.position, Vector2(40, 50)) << c.what;
    }
  }
}

TEST(ForgeInput, ThePowerSweepsATriangleAndSetPowerCarriesItOnUpward) {
  ForgeInput hold;
  hold.start(7, Vector2(100, 200));
  EXPECT_TRUE(hold.active());
  EXPECT_EQ(hold.owner(), 7);
  EXPECT_EQ(hold.power(), ForgeInput::HOLD_MIN_POWER);
  hold.sweep(0.28, 1.0);
  // The phase runs 0.72 a second at speed 1, so 0.28 s gives 0.2016. The rising half doubles that
  // to 0.4032 of the range from 0.08 to 1: 0.08 + 0.92 * 0.4032 = 0.450944.
  EXPECT_NEAR(hold.power(), 0.450944, 1e-6);
  EXPECT_NEAR(hold.elapsed(), 0.28, 1e-12);
  // Half a cycle takes 0.5 / 0.72 = 0.694444 s; the 0.28 s already swept is taken off.
  hold.sweep(0.694444 - 0.28, 1.0);  // the top of the sweep
  EXPECT_NEAR(hold.power(), 1.0, 1e-4);
  hold.sweep(0.694444, 1.0);  // and back down
  EXPECT_NEAR(hold.power(), ForgeInput::HOLD_MIN_POWER, 1e-4);
  hold.set_power(0.54);
  // The triangle passes 0.54, the middle of its range, at phase 0.25 going up and 0.75 coming
  // down; setting the power picks the rising one.
  EXPECT_NEAR(hold.phase(), 0.25, 1e-9);
  hold.sweep(0.1, 2.0);  // twice as fast, still rising
  EXPECT_GT(hold.power(), 0.54);
  hold.stop();
  EXPECT_FALSE(hold.active());
  EXPECT_EQ(hold.owner(), ForgeInput::NO_POINTER_ID);
  EXPECT_EQ(hold.origin(), Vector2());
  EXPECT_EQ(hold.elapsed(), 0.0);
}

TEST(ForgeInput, APressHitsTheOutlineOrWithinFourteenPixels) {
  const std::vector<Vector2> square = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
  EXPECT_TRUE(ForgeInput::hits_outline(square, Vector2(150, 150)));
  // 13 px outside the right edge is within reach, 15 px is not.
  EXPECT_TRUE(ForgeInput::hits_outline(square, Vector2(213, 150)));
  EXPECT_FALSE(ForgeInput::hits_outline(square, Vector2(215, 150)));
  // Two points enclose nothing, so even a press on the line between them misses.
  EXPECT_FALSE(ForgeInput::hits_outline({{0, 0}, {10, 10}}, Vector2(5, 5)));
  // The tolerance is in blade units: 14 px / 100 px a unit = 0.14. At 400 the quotient would be
  // 0.035, and the floor of 0.08 holds instead.
  EXPECT_EQ(ForgeInput::aim_tolerance(100.0), 0.14);
  EXPECT_EQ(ForgeInput::aim_tolerance(400.0), 0.08);
}

TEST(ForgeInput, TheGaugeStandsAboveThePressInsideTheAnvilClearOfTheControls) {
  ForgeLayout layout;
  layout.lay_out(Vector2(1280, 720));
  ForgeInput hold;
  hold.reset_gauge(layout.anvil);
  EXPECT_TRUE(layout.anvil.encloses(hold.gauge()));
  // Open anvil, the top edge, toward the column's corner, toward the mode button, and the top left
  // corner.
  const Vector2 presses[] = {{640, 400}, {640, 100}, {1100, 600}, {60, 660}, {30, 90}};
  for (Vector2 p : presses) {
    hold.place_gauge(p, layout);
    const engine::Rect2 g = hold.gauge();
    EXPECT_NEAR(g.size.x, 129.6, 1e-4) << p.x << "," << p.y;
    EXPECT_TRUE(layout.anvil.encloses(g)) << p.x << "," << p.y;
    EXPECT_FALSE(g.intersects(layout.reserved)) << p.x << "," << p.y;
    EXPECT_FALSE(g.intersects(layout.mode_button)) << p.x << "," << p.y;
  }
  hold.place_gauge(Vector2(640, 400), layout);
  // The gauge's centre stands 112 px above the press. For the press at y = 100 that would be -12,
  // off the window, hence the flip below.
  EXPECT_NEAR(hold.gauge().get_center().y, 400 - 112, 1e-4);
  hold.place_gauge(Vector2(640, 100), layout);  // no room above: below
  EXPECT_GT(hold.gauge().get_center().y, 100);
}

}  // namespace
}  // namespace vellicor

// The map's input part alone: what each pointer event asks of the map.
#include "map_ui/act_map_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_event.h"

namespace vellicor {
namespace {

using engine::MouseButton;
using engine::Vector2;
using Kind = ActMapInput::Command::Kind;

// This and the other pointer helpers all use the position (40, 50), so the test can compare every
// command that carries a position with one value.
std::unique_ptr<engine::InputEvent> button(MouseButton b, bool down) {
  return std::make_unique<engine::InputEventMouseButton>(b, down, Vector2(40, 50));
}
// The mask tells which buttons are held during the motion; 0 means none.
std::unique_ptr<engine::InputEvent> motion(int held_mask) {
  auto m = std::make_unique<engine::InputEventMouseMotion>();
  m->position = Vector2(40, 50);
  m->button_mask = held_mask;
  return m;
}
// Finger 2 rather than 0, so a tap has to be accepted from a finger that is not the first.
std::unique_ptr<engine::InputEvent> touch(bool down) {
  return std::make_unique<engine::InputEventScreenTouch>(2, down, Vector2(40, 50));
}
std::unique_ptr<engine::InputEvent> finger_drag() {
  auto d = std::make_unique<engine::InputEventScreenDrag>();
  d->index = 2;
  d->position = Vector2(40, 50);
  return d;
}

TEST(ActMapInput, PressesChooseMouseMotionHoversAndTheRestIsLeft) {
  const struct {
    const char* what;
    std::unique_ptr<engine::InputEvent> event;
    Kind kind;
  } cases[] = {
      {"left press", button(MouseButton::LEFT, true), Kind::CHOOSE},
      {"left release", button(MouseButton::LEFT, false), Kind::NONE},
      {"right press", button(MouseButton::RIGHT, true), Kind::NONE},
      {"middle press", button(MouseButton::MIDDLE, true), Kind::NONE},
      {"wheel", button(MouseButton::WHEEL_UP, true), Kind::NONE},
      {"tap", touch(true), Kind::CHOOSE},
      {"finger lifts", touch(false), Kind::NONE},
      {"mouse motion", motion(0), Kind::HOVER},
      {"mouse motion, left held (a camera drag)",
       motion(engine::mouse_button_mask(MouseButton::LEFT)), Kind::HOVER},
      {"finger drag (the camera's)", finger_drag(), Kind::NONE},
      {"a key", std::make_unique<engine::InputEventKey>(engine::Key::ESCAPE, true), Kind::NONE},
  };
  // Taken by reference because each case owns its event through a unique_ptr, which cannot be
  // copied.
  for (const auto& c : cases) {
    const ActMapInput::Command command = ActMapInput::read(*c.event);
    EXPECT_EQ(command.kind, c.kind) << c.what;
    // The position is compared only for commands that ask for something; for NONE nothing is
    // required of it.
    if (c.kind != Kind::NONE) {
      EXPECT_EQ(command.screen_position, Vector2(40, 50)) << c.what;
    }
  }
}

}  // namespace
}  // namespace vellicor

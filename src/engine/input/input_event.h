// Input events: what the platform turns its device events into and what the
// scene tree dispatches. Tests build them by hand and feed them.
//
// Positions are viewport pixels, x to the right and y down. Touch indices are
// small (0 for the first finger down, 1 for the next, ...).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace vellicor::engine {

enum class MouseButton : int {
  NONE = 0,
  LEFT = 1,
  RIGHT = 2,
  MIDDLE = 3,
  WHEEL_UP = 4,
  WHEEL_DOWN = 5,
  WHEEL_LEFT = 6,
  WHEEL_RIGHT = 7,
  XBUTTON1 = 8,
  XBUTTON2 = 9,
};
// Bits of a button mask: 1 << (button - 1).
constexpr int mouse_button_mask(MouseButton b) {
  return 1 << (static_cast<int>(b) - 1);
}

// Key codes: printable keys are their upper-case ASCII code; the rest start
// at SPECIAL. Keypad keys are distinct from their main-keyboard twins.
enum class Key : int64_t {
  NONE = 0,
  SPACE = ' ',
  APOSTROPHE = '\'',
  PLUS = '+',
  COMMA = ',',
  MINUS = '-',
  PERIOD = '.',
  SLASH = '/',
  KEY_0 = '0',
  KEY_1,
  KEY_2,
  KEY_3,
  KEY_4,
  KEY_5,
  KEY_6,
  KEY_7,
  KEY_8,
  KEY_9,
  SEMICOLON = ';',
  EQUAL = '=',
  A = 'A',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  BRACKETLEFT = '[',
  BACKSLASH = '\\',
  BRACKETRIGHT = ']',
  QUOTELEFT = '`',
  SPECIAL = 0x400000,
  ESCAPE,
  TAB,
  BACKTAB,
  BACKSPACE,
  ENTER,
  KP_ENTER,
  INSERT,
  DELETE,
  PAUSE,
  HOME,
  END,
  LEFT,
  UP,
  RIGHT,
  DOWN,
  PAGEUP,
  PAGEDOWN,
  SHIFT,
  CTRL,
  META,
  ALT,
  CAPSLOCK,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  KP_MULTIPLY,
  KP_DIVIDE,
  KP_SUBTRACT,
  KP_PERIOD,
  KP_ADD,
  KP_0,
  KP_1,
  KP_2,
  KP_3,
  KP_4,
  KP_5,
  KP_6,
  KP_7,
  KP_8,
  KP_9,
};
// "A", "Enter", "Kp Enter", "Escape", ...: for messages and tests.
std::string key_name(Key key);

class InputEvent {
 public:
  enum class Kind {
    KEY,
    MOUSE_BUTTON,
    MOUSE_MOTION,
    SCREEN_TOUCH,
    SCREEN_DRAG,
    PAN_GESTURE,
    MAGNIFY_GESTURE,
    TEXT,
    ACTION,
  };
  virtual ~InputEvent() = default;
  virtual Kind kind() const = 0;
  virtual std::unique_ptr<InputEvent> clone() const = 0;
  virtual bool is_pressed() const { return false; }
  virtual bool is_echo() const { return false; }
  // One line for logs and test messages.
  virtual std::string as_text() const = 0;

  // Does this event trigger `action` of the input map (see InputMap)?
  bool is_action(const std::string& action) const;
  bool is_action_pressed(const std::string& action, bool allow_echo = false) const;
  bool is_action_released(const std::string& action) const;

  // Does this event stand for the same key or button as `other` (a binding)?
  // Presses and releases alike match; modifiers count only where the binding
  // names some.
  virtual bool matches(const InputEvent& other) const {
    (void)other;
    return false;
  }

  int device = 0;
};

class InputEventWithModifiers : public InputEvent {
 public:
  bool shift_pressed = false;
  bool ctrl_pressed = false;
  bool alt_pressed = false;
  bool meta_pressed = false;
  // Ctrl on most systems, Meta (Command) on Apple ones.
  bool is_command_or_control_pressed() const { return ctrl_pressed || meta_pressed; }

 protected:
  bool modifiers_match(const InputEventWithModifiers& binding) const;
  std::string modifiers_text() const;
};

class InputEventKey : public InputEventWithModifiers {
 public:
  InputEventKey() = default;
  InputEventKey(Key k, bool down, bool repeat = false) : keycode(k), pressed(down), echo(repeat) {}
  Kind kind() const override { return Kind::KEY; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventKey>(*this);
  }
  bool is_pressed() const override { return pressed; }
  bool is_echo() const override { return echo; }
  std::string as_text() const override;
  bool matches(const InputEvent& other) const override;

  Key keycode = Key::NONE;
  uint32_t unicode = 0;  // the character typed, 0 for none
  bool pressed = false;
  bool echo = false;
};

class InputEventMouse : public InputEventWithModifiers {
 public:
  Vector2 position;
  Vector2 global_position;
  int button_mask = 0;
};

class InputEventMouseButton : public InputEventMouse {
 public:
  InputEventMouseButton() = default;
  InputEventMouseButton(MouseButton b, bool down, Vector2 at) : button_index(b), pressed(down) {
    position = at;
    global_position = at;
  }
  Kind kind() const override { return Kind::MOUSE_BUTTON; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventMouseButton>(*this);
  }
  bool is_pressed() const override { return pressed; }
  std::string as_text() const override;
  bool matches(const InputEvent& other) const override;
  bool is_wheel() const {
    return button_index >= MouseButton::WHEEL_UP && button_index <= MouseButton::WHEEL_RIGHT;
  }

  MouseButton button_index = MouseButton::NONE;
  bool pressed = false;
  bool double_click = false;
  double factor = 1.0;  // wheel amount
};

class InputEventMouseMotion : public InputEventMouse {
 public:
  Kind kind() const override { return Kind::MOUSE_MOTION; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventMouseMotion>(*this);
  }
  std::string as_text() const override;

  Vector2 relative;
  Vector2 velocity;
  double pressure = 0.0;
};

class InputEventScreenTouch : public InputEvent {
 public:
  InputEventScreenTouch() = default;
  InputEventScreenTouch(int finger, bool down, Vector2 at)
      : index(finger), position(at), pressed(down) {}
  Kind kind() const override { return Kind::SCREEN_TOUCH; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventScreenTouch>(*this);
  }
  bool is_pressed() const override { return pressed; }
  std::string as_text() const override;

  int index = 0;
  Vector2 position;
  bool pressed = false;
  // A release that did not come from the finger (the window lost focus).
  bool canceled = false;
  bool double_tap = false;
};

class InputEventScreenDrag : public InputEvent {
 public:
  Kind kind() const override { return Kind::SCREEN_DRAG; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventScreenDrag>(*this);
  }
  std::string as_text() const override;

  int index = 0;
  Vector2 position;
  Vector2 relative;
  Vector2 velocity;
  double pressure = 0.0;
};

// Trackpad gestures (the desktop SDL build never makes these; tests do).
class InputEventPanGesture : public InputEventWithModifiers {
 public:
  Kind kind() const override { return Kind::PAN_GESTURE; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventPanGesture>(*this);
  }
  std::string as_text() const override;

  Vector2 position;
  Vector2 delta;
};

class InputEventMagnifyGesture : public InputEventWithModifiers {
 public:
  Kind kind() const override { return Kind::MAGNIFY_GESTURE; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventMagnifyGesture>(*this);
  }
  std::string as_text() const override;

  Vector2 position;
  double factor = 1.0;  // above 1 zooms in
};

// Typed characters (UTF-8), apart from the key presses that made them.
class InputEventText : public InputEvent {
 public:
  InputEventText() = default;
  explicit InputEventText(std::string t) : text(std::move(t)) {}
  Kind kind() const override { return Kind::TEXT; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventText>(*this);
  }
  std::string as_text() const override { return "text \"" + text + "\""; }

  std::string text;
};

// A named action fired by code rather than a device.
class InputEventAction : public InputEvent {
 public:
  Kind kind() const override { return Kind::ACTION; }
  std::unique_ptr<InputEvent> clone() const override {
    return std::make_unique<InputEventAction>(*this);
  }
  bool is_pressed() const override { return pressed; }
  std::string as_text() const override { return "action " + action; }

  std::string action;
  bool pressed = false;
};

}  // namespace vellicor::engine

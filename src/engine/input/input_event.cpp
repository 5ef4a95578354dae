/*
 * Turns events into readable text and decides whether they trigger named actions. An action query
 * goes from the event to InputMap, which calls back into the event's matches() with each binding
 * in turn. In that call the event is always the object and the binding the argument, and the
 * modifier rule depends on this direction. Events that already carry an action name skip the map
 * and compare names.
 */
#include "engine/input/input_event.h"

#include "engine/core/text.h"
#include "engine/input/input_map.h"

namespace vellicor::engine {

std::string key_name(Key key) {
  const auto code = static_cast<int64_t>(key);
  // Codes 33 to 126 are their own character, so Key::A (65) gives "A". Space (32) is left out
  // because it would print as a blank, and gets its name from the switch.
  if (code > 32 && code < 127) return std::string(1, static_cast<char>(code));
  switch (key) {
    case Key::NONE:
      return "None";
    case Key::SPACE:
      return "Space";
    case Key::ESCAPE:
      return "Escape";
    case Key::TAB:
      return "Tab";
    case Key::BACKTAB:
      return "Backtab";
    case Key::BACKSPACE:
      return "Backspace";
    case Key::ENTER:
      return "Enter";
    case Key::KP_ENTER:
      return "Kp Enter";
    case Key::INSERT:
      return "Insert";
    case Key::DELETE:
      return "Delete";
    case Key::PAUSE:
      return "Pause";
    case Key::HOME:
      return "Home";
    case Key::END:
      return "End";
    case Key::LEFT:
      return "Left";
    case Key::UP:
      return "Up";
    case Key::RIGHT:
      return "Right";
    case Key::DOWN:
      return "Down";
    case Key::PAGEUP:
      return "PageUp";
    case Key::PAGEDOWN:
      return "PageDown";
    case Key::SHIFT:
      return "Shift";
    case Key::CTRL:
      return "Ctrl";
    case Key::META:
      return "Meta";
    case Key::ALT:
      return "Alt";
    case Key::CAPSLOCK:
      return "CapsLock";
    case Key::KP_MULTIPLY:
      return "Kp Multiply";
    case Key::KP_DIVIDE:
      return "Kp Divide";
    case Key::KP_SUBTRACT:
      return "Kp Subtract";
    case Key::KP_PERIOD:
      return "Kp Period";
    case Key::KP_ADD:
      return "Kp Add";
    default:
      break;
  }
  // Relies on the F keys and the keypad digits being consecutive in the enum: F5 lies 4 after F1,
  // so 4 + 1 gives "F5".
  if (key >= Key::F1 && key <= Key::F12) return "F" + std::to_string(code - int64_t(Key::F1) + 1);
  if (key >= Key::KP_0 && key <= Key::KP_9)
    return "Kp " + std::to_string(code - int64_t(Key::KP_0));
  // A code without a name still gives distinct text, such as "Key 200" for code 200.
  return "Key " + std::to_string(code);
}

bool InputEvent::is_action(const std::string& action) const {
  return InputMap::get().event_is_action(*this, action);
}

// A named action ignores allow_echo and needs no entry in InputMap. For other events a repeat from
// a held key is refused by default, so holding the key fires the action once.
bool InputEvent::is_action_pressed(const std::string& action, bool allow_echo) const {
  if (const auto* a = dynamic_cast<const InputEventAction*>(this))
    return a->action == action && a->pressed;
  return is_pressed() && (allow_echo || !is_echo()) && is_action(action);
}

bool InputEvent::is_action_released(const std::string& action) const {
  if (const auto* a = dynamic_cast<const InputEventAction*>(this))
    return a->action == action && !a->pressed;
  // is_pressed() is false by default, so an event with no pressed state, such as mouse motion,
  // would look like a release without this test.
  if (kind() != Kind::KEY && kind() != Kind::MOUSE_BUTTON) return false;
  return !is_pressed() && is_action(action);
}

bool InputEventWithModifiers::modifiers_match(const InputEventWithModifiers& binding) const {
  // A binding without modifiers matches whatever is held; one with some
  // wants exactly those.
  bool any =
      binding.shift_pressed || binding.ctrl_pressed || binding.alt_pressed || binding.meta_pressed;
  // A Shift+Tab event therefore matches both a plain Tab binding and a Shift+Tab one, while a
  // plain Tab event matches only the plain binding.
  if (!any) return true;
  return shift_pressed == binding.shift_pressed && ctrl_pressed == binding.ctrl_pressed &&
         alt_pressed == binding.alt_pressed && meta_pressed == binding.meta_pressed;
}

// The order is fixed whatever was pressed first, and each part brings its own plus sign, so Shift
// and Ctrl held with A read "Ctrl+Shift+A".
std::string InputEventWithModifiers::modifiers_text() const {
  std::string s;
  if (ctrl_pressed) s += "Ctrl+";
  if (alt_pressed) s += "Alt+";
  if (meta_pressed) s += "Meta+";
  if (shift_pressed) s += "Shift+";
  return s;
}

std::string InputEventKey::as_text() const {
  return "key " + modifiers_text() + key_name(keycode) + (pressed ? " pressed" : " released") +
         (echo ? " echo" : "");
}

// Key::NONE matches nothing, not even another NONE, so two keys without a code are not taken for
// the same key. Pressed and echo are not compared; callers check those themselves.
bool InputEventKey::matches(const InputEvent& other) const {
  const auto* k = dynamic_cast<const InputEventKey*>(&other);
  return k && k->keycode == keycode && keycode != Key::NONE && modifiers_match(*k);
}

std::string InputEventMouseButton::as_text() const {
  return format("mouse button %d %s at (%.1f, %.1f)", static_cast<int>(button_index),
                pressed ? "pressed" : "released", position.x, position.y);
}

// Position and click count play no part, so a binding holds anywhere in the viewport.
bool InputEventMouseButton::matches(const InputEvent& other) const {
  const auto* b = dynamic_cast<const InputEventMouseButton*>(&other);
  return b && b->button_index == button_index && modifiers_match(*b);
}

std::string InputEventMouseMotion::as_text() const {
  return format("mouse motion at (%.1f, %.1f) by (%.1f, %.1f)", position.x, position.y, relative.x,
                relative.y);
}

std::string InputEventScreenTouch::as_text() const {
  return format("touch %d %s at (%.1f, %.1f)%s", index, pressed ? "pressed" : "released",
                position.x, position.y, canceled ? " canceled" : "");
}

std::string InputEventScreenDrag::as_text() const {
  return format("drag %d at (%.1f, %.1f) by (%.1f, %.1f)", index, position.x, position.y,
                relative.x, relative.y);
}

std::string InputEventPanGesture::as_text() const {
  return format("pan at (%.1f, %.1f) by (%.2f, %.2f)", position.x, position.y, delta.x, delta.y);
}

std::string InputEventMagnifyGesture::as_text() const {
  return format("magnify at (%.1f, %.1f) by %.3f", position.x, position.y, factor);
}

}  // namespace vellicor::engine

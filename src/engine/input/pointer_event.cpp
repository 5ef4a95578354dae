/*
 * Sorts an event by its class and copies it into a single PointerEvent, so that callers handle
 * mouse and finger through the same fields. The mouse readers share one helper for position, mask
 * and modifiers, while the touch readers fill in a left button that the device never reported.
 * Fields that a reader leaves alone keep the defaults of PointerEvent.
 */
#include "engine/input/pointer_event.h"

namespace vellicor::engine {

namespace {

PointerEvent from_mouse(const InputEventMouse& mouse) {
  PointerEvent out;
  out.position = mouse.position;
  out.button_mask = mouse.button_mask;
  out.shift = mouse.shift_pressed;
  out.ctrl = mouse.ctrl_pressed;
  out.alt = mouse.alt_pressed;
  out.meta = mouse.meta_pressed;
  return out;
}

PointerEvent read_button(const InputEventMouseButton& e) {
  PointerEvent out = from_mouse(e);
  out.button = e.button_index;
  // The pressed test matters: without it the release that follows a notch would count as a second
  // notch.
  if (e.is_wheel() && e.pressed) {
    out.phase = PointerEvent::Phase::WHEEL;
    out.wheel_factor = e.factor;
  } else {
    out.phase = e.pressed ? PointerEvent::Phase::PRESS : PointerEvent::Phase::RELEASE;
    // A release never carries the flag, so a double click is reported once, on its press.
    out.double_press = e.pressed && e.double_click;
  }
  return out;
}

PointerEvent read_motion(const InputEventMouseMotion& e) {
  PointerEvent out = from_mouse(e);
  out.phase = PointerEvent::Phase::MOVE;
  out.relative = e.relative;
  // A mouse move is a drag exactly when the event's own mask has a bit set; no state is kept
  // between events.
  out.held = e.button_mask != 0;
  return out;
}

PointerEvent read_touch(const InputEventScreenTouch& e) {
  PointerEvent out;
  out.phase = e.pressed ? PointerEvent::Phase::PRESS : PointerEvent::Phase::RELEASE;
  out.position = e.position;
  out.button = MouseButton::LEFT;
  // Like a mouse event, the mask tells what is held after the event.
  out.button_mask = e.pressed ? mouse_button_mask(MouseButton::LEFT) : 0;
  out.touch = true;
  out.finger = e.index;
  out.canceled = !e.pressed && e.canceled;
  out.double_press = e.pressed && e.double_tap;
  return out;
}

PointerEvent read_drag(const InputEventScreenDrag& e) {
  PointerEvent out;
  out.phase = PointerEvent::Phase::MOVE;
  out.position = e.position;
  out.relative = e.relative;
  // A drag event has no mask of its own, and a finger that drags is down, so LEFT's bit (1 << 0 =
  // 1) is set here.
  out.button_mask = mouse_button_mask(MouseButton::LEFT);
  out.held = true;
  out.touch = true;
  out.finger = e.index;
  return out;
}

}  // namespace

std::optional<PointerEvent> read_pointer(const InputEvent& event) {
  // None of these four classes derives from another, so at most one cast succeeds and their order
  // does not matter.
  if (const auto* e = dynamic_cast<const InputEventMouseButton*>(&event)) return read_button(*e);
  if (const auto* e = dynamic_cast<const InputEventMouseMotion*>(&event)) return read_motion(*e);
  if (const auto* e = dynamic_cast<const InputEventScreenTouch*>(&event)) return read_touch(*e);
  if (const auto* e = dynamic_cast<const InputEventScreenDrag*>(&event)) return read_drag(*e);
  return std::nullopt;
}

}  // namespace vellicor::engine

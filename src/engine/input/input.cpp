/*
 * Folds each event given to parse_input_event into a set of held keys, a button mask and a pointer
 * position, which the polling calls then read. Sensor reads go to the source while one is set and
 * to the stored readings otherwise. Action queries take their bindings from InputMap and test them
 * against the held state.
 */
#include "engine/input/input.h"

#include "engine/input/input_map.h"

namespace vellicor::engine {

Input& Input::get() {
  static Input input;
  return input;
}

Vector3 Input::get_accelerometer() const {
  return source_ ? source_->accelerometer() : accelerometer_;
}
Vector3 Input::get_gravity() const {
  return source_ ? source_->gravity() : gravity_;
}
Vector3 Input::get_gyroscope() const {
  return source_ ? source_->gyroscope() : gyroscope_;
}
// Fixed readings include no magnetometer value, so without a source this is zero even after
// set_sensor_readings.
Vector3 Input::get_magnetometer() const {
  return source_ ? source_->magnetometer() : Vector3{};
}

// The log records the request whether or not a source is there to carry it out.
void Input::vibrate_handheld(int duration_ms, double amplitude) {
  vibrations_.push_back({duration_ms, amplitude});
  if (source_) source_->vibrate(duration_ms, amplitude);
}

bool Input::is_action_pressed(const std::string& action) const {
  for (const InputEvent* e : InputMap::get().action_get_events(action)) {
    if (const auto* k = dynamic_cast<const InputEventKey*>(e); k && is_key_pressed(k->keycode))
      return true;
    if (const auto* b = dynamic_cast<const InputEventMouseButton*>(e);
        b && is_mouse_button_pressed(b->button_index))
      return true;
  }
  return false;
}

void Input::parse_input_event(const InputEvent& event) {
  if (const auto* k = dynamic_cast<const InputEventKey*>(&event)) {
    if (k->pressed)
      keys_.insert(k->keycode);
    else
      keys_.erase(k->keycode);
  } else if (const auto* b = dynamic_cast<const InputEventMouseButton*>(&event)) {
    // A wheel notch is not something held, so it stays out of the mask, though it still moves the
    // pointer position below.
    if (!b->is_wheel()) {
      if (b->pressed)
        mouse_mask_ |= mouse_button_mask(b->button_index);
      else
        mouse_mask_ &= ~mouse_button_mask(b->button_index);
    }
    mouse_position_ = b->position;
  } else if (const auto* m = dynamic_cast<const InputEventMouseMotion*>(&event)) {
    mouse_position_ = m->position;
  }
}

// The pointer position is kept, as it is not a held state.
void Input::release_all() {
  keys_.clear();
  mouse_mask_ = 0;
}

void Input::set_sensor_readings(Vector3 accelerometer, Vector3 gravity, Vector3 gyroscope) {
  accelerometer_ = accelerometer;
  gravity_ = gravity;
  gyroscope_ = gyroscope;
}

void Input::reset() {
  // The source is only let go, not deleted, since Input does not own it.
  source_ = nullptr;
  accelerometer_ = gravity_ = gyroscope_ = Vector3{};
  keys_.clear();
  mouse_mask_ = 0;
  mouse_position_ = Vector2{};
  vibrations_.clear();
}

}  // namespace vellicor::engine

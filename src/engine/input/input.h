// Input: device state the game asks for outside of events: held keys and
// buttons, the pointer, motion sensors of handheld devices and vibration.
//
// Sensor readings are zero where the device has none. The platform feeds
// readings through a SensorSource; tests set readings directly and read back
// the vibrations asked for.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace vellicor::engine {

// Where readings come from (the SDL platform, where sensors exist).
class SensorSource {
 public:
  virtual ~SensorSource() = default;
  virtual Vector3 accelerometer() = 0;
  virtual Vector3 gravity() = 0;
  virtual Vector3 gyroscope() = 0;
  virtual Vector3 magnetometer() { return {}; }
  virtual void vibrate(int duration_ms, double amplitude) {
    (void)duration_ms;
    (void)amplitude;
  }
};

class Input {
 public:
  static Input& get();

  // m/s², including gravity.
  Vector3 get_accelerometer() const;
  Vector3 get_gravity() const;
  // rad/s around each axis.
  Vector3 get_gyroscope() const;
  Vector3 get_magnetometer() const;
  // Asks a handheld device to vibrate; nothing happens where none can.
  void vibrate_handheld(int duration_ms = 500, double amplitude = -1.0);

  bool is_key_pressed(Key key) const { return keys_.count(key) > 0; }
  bool is_mouse_button_pressed(MouseButton b) const {
    return (mouse_mask_ & mouse_button_mask(b)) != 0;
  }
  Vector2 get_mouse_position() const { return mouse_position_; }
  // Is any binding of `action` held (keys and mouse buttons)?
  bool is_action_pressed(const std::string& action) const;

  // The tree calls this for every event it dispatches, keeping the state above.
  void parse_input_event(const InputEvent& event);
  // Forgets held keys and buttons (the window lost focus).
  void release_all();

  void set_sensor_source(SensorSource* source) { source_ = source; }

  // --- test seam ---------------------------------------------------------------
  // Fixed readings, used when no sensor source is set.
  void set_sensor_readings(Vector3 accelerometer, Vector3 gravity, Vector3 gyroscope);
  struct Vibration {
    int duration_ms;
    double amplitude;
  };
  const std::vector<Vibration>& get_vibration_log() const { return vibrations_; }
  // Back to no readings, nothing held, empty logs.
  void reset();

 private:
  SensorSource* source_ = nullptr;
  Vector3 accelerometer_;
  Vector3 gravity_;
  Vector3 gyroscope_;
  std::set<Key> keys_;
  int mouse_mask_ = 0;
  Vector2 mouse_position_;
  std::vector<Vibration> vibrations_;
};

}  // namespace vellicor::engine

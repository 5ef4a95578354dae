// SDL's motion sensors and rumble behind Input's SensorSource: the device's
// accelerometer and gyroscope (or, where the device has none, those of the
// first game controller that has them), and vibration through every game
// controller that rumbles or else every haptic device (a phone's vibrator).
// Where there are none, readings are zero and vibration does nothing.
//
// SDL has no gravity sensor of its own: gravity is the accelerometer
// through a low-pass filter (GRAVITY_TIME_CONSTANT), which keeps the slow
// tilt and drops shakes. Axes are SDL's: with the device in its natural
// orientation, x to the right, y up, z out of the screen; m/s² and rad/s.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/input.h"

namespace vellicor::engine {

class SdlSensors : public SensorSource {
 public:
  static constexpr double GRAVITY_TIME_CONSTANT = 0.25;  // seconds

  // Starts the sensor, game controller and haptic subsystems that start
  // here and opens what they find. Never null.
  static std::unique_ptr<SdlSensors> open();
  ~SdlSensors() override;
  SdlSensors(const SdlSensors&) = delete;
  SdlSensors& operator=(const SdlSensors&) = delete;

  Vector3 accelerometer() override { return accel_; }
  Vector3 gravity() override { return gravity_; }
  Vector3 gyroscope() override { return gyro_; }
  // `amplitude` 0..1; negative means full strength. Nothing for ms <= 0.
  void vibrate(int duration_ms, double amplitude) override;

  // Reads the sensors (once a frame, after events were polled) and opens
  // devices plugged in since the last look.
  void update();

  bool has_accelerometer() const { return accel_sensor_ || accel_controller_; }
  bool has_gyroscope() const { return gyro_sensor_ || gyro_controller_; }
  int rumble_device_count() const;

  // One step of the gravity filter: `gravity` moved toward `accel` over dt.
  static Vector3 filter_gravity(Vector3 gravity, Vector3 accel, double dt);

 private:
  SdlSensors() = default;
  void rescan();
  void close_devices();

  uint32_t started_ = 0;  // subsystems this object started
  SDL_Sensor* accel_sensor_ = nullptr;
  SDL_Sensor* gyro_sensor_ = nullptr;
  SDL_GameController* accel_controller_ = nullptr;
  SDL_GameController* gyro_controller_ = nullptr;
  std::vector<SDL_GameController*> controllers_;
  std::vector<SDL_Haptic*> haptics_;
  int seen_sensors_ = -1, seen_joysticks_ = -1, seen_haptics_ = -1;
  Vector3 accel_, gravity_, gyro_;
  bool have_gravity_ = false;
  uint64_t last_ticks_ = 0;
};

}  // namespace vellicor::engine

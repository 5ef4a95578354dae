/*
 * Reads acceleration and rotation through SDL, estimates gravity from the acceleration and drives
 * rumble. Opening starts the SDL subsystems that are not yet running and looks for devices. Each
 * update rescans first, then reads the chosen sources, where a standalone sensor comes before a
 * controller's.
 */
#include "engine/platform/sdl_sensors.h"

#include <algorithm>
#include <cmath>

namespace vellicor::engine {

// A subsystem that fails to start is left out of `started_` and counts as having no devices, so an
// object comes back either way.
std::unique_ptr<SdlSensors> SdlSensors::open() {
  std::unique_ptr<SdlSensors> s(new SdlSensors());
  for (uint32_t sys :
       {uint32_t(SDL_INIT_SENSOR), uint32_t(SDL_INIT_GAMECONTROLLER), uint32_t(SDL_INIT_HAPTIC)}) {
    // One that already runs is not recorded, so the destructor stops only what was started here.
    if (SDL_WasInit(sys) == sys) continue;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // see stop_signals.h
    if (SDL_InitSubSystem(sys) == 0) s->started_ |= sys;
  }
  s->rescan();
  s->last_ticks_ = SDL_GetTicks64();
  return s;
}

SdlSensors::~SdlSensors() {
  // The handles belong to the subsystems, so they are closed before those stop.
  close_devices();
  if (started_) SDL_QuitSubSystem(started_);
}

void SdlSensors::close_devices() {
  if (accel_sensor_) SDL_SensorClose(accel_sensor_);
  if (gyro_sensor_) SDL_SensorClose(gyro_sensor_);
  accel_sensor_ = gyro_sensor_ = nullptr;
  // These two only point at entries of `controllers_`, so they are cleared here and closed once,
  // in the loop below.
  accel_controller_ = gyro_controller_ = nullptr;
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  controllers_.clear();
  for (SDL_Haptic* h : haptics_) SDL_HapticClose(h);
  haptics_.clear();
}

void SdlSensors::rescan() {
  const bool sensors = SDL_WasInit(SDL_INIT_SENSOR) != 0;
  const bool pads = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
  const bool haptic = SDL_WasInit(SDL_INIT_HAPTIC) != 0;
  const int ns = sensors ? SDL_NumSensors() : 0;
  const int nj = pads ? SDL_NumJoysticks() : 0;
  const int nh = haptic ? SDL_NumHaptics() : 0;
  // Unchanged counts keep the open handles, which makes the call in each update cheap.
  if (ns == seen_sensors_ && nj == seen_joysticks_ && nh == seen_haptics_) return;
  seen_sensors_ = ns, seen_joysticks_ = nj, seen_haptics_ = nh;
  close_devices();
  for (int i = 0; i < ns; ++i) {
    SDL_SensorType t = SDL_SensorGetDeviceType(i);
    if (t == SDL_SENSOR_ACCEL && !accel_sensor_) accel_sensor_ = SDL_SensorOpen(i);
    if (t == SDL_SENSOR_GYRO && !gyro_sensor_) gyro_sensor_ = SDL_SensorOpen(i);
  }
  for (int i = 0; i < nj; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    controllers_.push_back(c);
    // Takes the first controller whose sensor can be switched on. The gyroscope is chosen on its
    // own, so it may come from another controller.
    if (!accel_sensor_ && !accel_controller_ && SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
      accel_controller_ = c;
    if (!gyro_sensor_ && !gyro_controller_ && SDL_GameControllerHasSensor(c, SDL_SENSOR_GYRO) &&
        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
      gyro_controller_ = c;
  }
  // Haptic devices only matter where no controller rumbles.
  bool any_rumble = false;
  for (SDL_GameController* c : controllers_)
    any_rumble |= SDL_GameControllerHasRumble(c) == SDL_TRUE;
  if (!any_rumble)
    for (int i = 0; i < nh; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      if (!h) continue;
      if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
        haptics_.push_back(h);
      else
        SDL_HapticClose(h);
    }
  // Without a source the last reading would stay frozen; clearing the flag lets the next sample
  // start the estimate afresh.
  if (!has_accelerometer()) {
    accel_ = gravity_ = Vector3();
    have_gravity_ = false;
  }
  if (!has_gyroscope()) gyro_ = Vector3();
}

// Moves gravity toward the new reading by a share that depends on elapsed time, not on the frame
// rate: a `dt` equal to the time constant closes about 63% of the gap. A zero, negative or NaN
// `dt` changes nothing.
Vector3 SdlSensors::filter_gravity(Vector3 gravity, Vector3 accel, double dt) {
  if (!(dt > 0)) return gravity;
  const double k = 1.0 - std::exp(-dt / GRAVITY_TIME_CONSTANT);
  return gravity + (accel - gravity) * k;
}

void SdlSensors::update() {
  rescan();
  const uint64_t now = SDL_GetTicks64();
  const double dt = double(now - last_ticks_) / 1000.0;
  last_ticks_ = now;
  float v[3] = {0, 0, 0};
  // A missing source or failed read returns false and leaves the previous value in `out`.
  auto read = [&](SDL_Sensor* s, SDL_GameController* c, SDL_SensorType type, Vector3& out) {
    bool ok = s ? SDL_SensorGetData(s, v, 3) == 0
                : (c && SDL_GameControllerGetSensorData(c, type, v, 3) == 0);
    if (ok) out = Vector3(v[0], v[1], v[2]);
    return ok;
  };
  if (read(accel_sensor_, accel_controller_, SDL_SENSOR_ACCEL, accel_)) {
    // The first sample is taken whole, so the estimate does not have to climb from zero.
    gravity_ = have_gravity_ ? filter_gravity(gravity_, accel_, dt) : accel_;
    have_gravity_ = true;
  }
  read(gyro_sensor_, gyro_controller_, SDL_SENSOR_GYRO, gyro_);
}

int SdlSensors::rumble_device_count() const {
  int n = int(haptics_.size());
  for (SDL_GameController* c : controllers_) n += SDL_GameControllerHasRumble(c) == SDL_TRUE;
  return n;
}

void SdlSensors::vibrate(int duration_ms, double amplitude) {
  if (duration_ms <= 0) return;
  // A negative or non-finite amplitude means full strength and values above 1 are cut to 1; 0.5
  // becomes 32768 on the 16-bit scale.
  const double a = amplitude < 0 || !std::isfinite(amplitude) ? 1.0 : std::min(amplitude, 1.0);
  const auto strength = uint16_t(std::lround(a * 0xFFFF));
  for (SDL_GameController* c : controllers_)
    if (SDL_GameControllerHasRumble(c) == SDL_TRUE)
      SDL_GameControllerRumble(c, strength, strength, uint32_t(duration_ms));
  for (SDL_Haptic* h : haptics_) SDL_HapticRumblePlay(h, float(a), uint32_t(duration_ms));
}

}  // namespace vellicor::engine

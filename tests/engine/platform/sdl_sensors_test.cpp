// SDL sensors with no devices (as on CI): zero readings through Input and
// vibration that does nothing; the gravity filter on its own.
#include "engine/platform/sdl_sensors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vellicor::engine;

TEST(SdlSensors, NoDevicesReadZeroAndVibrationIsANoOp) {
  std::unique_ptr<SdlSensors> s = SdlSensors::open();
  ASSERT_TRUE(s);
  s->update();
  Input& in = Input::get();
  in.reset();
  in.set_sensor_source(s.get());
  if (!s->has_accelerometer()) {
    EXPECT_EQ(in.get_accelerometer(), Vector3());
    EXPECT_EQ(in.get_gravity(), Vector3());
  }
  if (!s->has_gyroscope()) {
    EXPECT_EQ(in.get_gyroscope(), Vector3());
  }
  in.vibrate_handheld(20);
  in.vibrate_handheld(0);
  s->vibrate(-5, 2.0);
  ASSERT_EQ(in.get_vibration_log().size(), 2u);
  EXPECT_EQ(in.get_vibration_log()[0].duration_ms, 20);
  in.reset();
}

TEST(SdlSensors, GravityFollowsTheSlowPartOfAcceleration) {
  const Vector3 down(0, -9.81, 0);
  // One time constant closes 1 − 1/e of the gap.
  Vector3 g = SdlSensors::filter_gravity(Vector3(), down, SdlSensors::GRAVITY_TIME_CONSTANT);
  EXPECT_NEAR(g.y, -9.81 * (1 - std::exp(-1.0)), 1e-9);
  EXPECT_EQ(SdlSensors::filter_gravity(down, Vector3(5, 5, 5), 0.0), down);
  // A short shake hardly moves it; a steady tilt is followed.
  Vector3 shaken = down;
  for (int i = 0; i < 3; ++i) shaken = SdlSensors::filter_gravity(shaken, Vector3(20, 0, 0), 0.005);
  EXPECT_LT(shaken.x, 1.2);
  Vector3 tilted = down;
  const Vector3 tilt(6.93, -6.93, 0);
  for (int i = 0; i < 120; ++i) tilted = SdlSensors::filter_gravity(tilted, tilt, 1.0 / 60);
  EXPECT_NEAR(tilted.x, 6.93, 0.01);
}

#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <limits>

namespace vellicor::engine {
namespace {

constexpr double HZ = 60.0;
constexpr double PERIOD = 1.0 / HZ;
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(FramePacer, WithoutVsyncSleepsOutThePeriod) {
  FramePacer p(HZ, false);
  EXPECT_NEAR(p.sleep_for(0.004), PERIOD - 0.004, 1e-12);
  EXPECT_EQ(p.sleep_for(0.030), 0.0);  // a slow frame is not made slower
  EXPECT_EQ(p.sleep_for(-INF), PERIOD);
}

TEST(FramePacer, AWaitingSwapIsTrustedThroughStrayQuickFrames) {
  FramePacer p(HZ, true);
  for (int i = 0; i < 600; ++i) {
    // Every tenth frame returns early, as after a frame that missed its slot.
    const double elapsed = i % 10 == 9 ? 0.001 : PERIOD;
    ASSERT_EQ(p.sleep_for(elapsed), 0.0) << "frame " << i;
  }
  EXPECT_TRUE(p.trusts_vsync());
}

TEST(FramePacer, ASwapThatNeverWaitsIsPacedBySleeping) {
  FramePacer p(HZ, true);
  int frame = 0;
  for (; frame < FramePacer::FAST_FRAMES_TO_DISTRUST - 1; ++frame)
    ASSERT_EQ(p.sleep_for(0.002), 0.0) << "frame " << frame;
  EXPECT_NEAR(p.sleep_for(0.002), PERIOD - 0.002, 1e-12);
  EXPECT_FALSE(p.trusts_vsync());
  // From then on the loop keeps to the display's rate even when a frame is
  // only a little quick.
  EXPECT_NEAR(p.sleep_for(0.012), PERIOD - 0.012, 1e-12);
}

TEST(FramePacer, ABadRefreshRateFallsBackTo60Hz) {
  for (double hz : {0.0, -30.0, INF}) EXPECT_NEAR(FramePacer(hz, false).period(), PERIOD, 1e-12);
}

}  // namespace
}  // namespace vellicor::engine

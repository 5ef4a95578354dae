// The monotonic clock's pin: tests read clock-driven values back exactly.
#include "engine/core/clock.h"

#include <gtest/gtest.h>

using namespace vellicor::engine;

TEST(Clock, APinnedClockMovesOnlyWhenAdvanced) {
  unpin_ticks();
  const uint64_t before = ticks_usec();
  EXPECT_FALSE(is_ticks_pinned());
  pin_ticks_usec(5'000'250);
  EXPECT_TRUE(is_ticks_pinned());
  EXPECT_EQ(ticks_usec(), 5'000'250u);
  EXPECT_EQ(ticks_msec(), 5'000u);
  EXPECT_EQ(ticks_msec(), 5'000u);
  advance_pinned_ticks_usec(16'667);
  EXPECT_EQ(ticks_usec(), 5'016'917u);
  unpin_ticks();
  EXPECT_GE(ticks_usec(), before);
  // Advancing an unpinned clock changes nothing.
  advance_pinned_ticks_usec(1'000'000'000);
  EXPECT_LT(ticks_usec(), before + 600'000'000u);
}

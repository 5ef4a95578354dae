/*
 * Works out the sleep after each frame and gives up on vsync for good once enough fast frames come
 * in a row.
 */
#include "engine/platform/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace vellicor::engine {

FramePacer::FramePacer(double refresh_hz, bool vsync)
    : period_(1.0 / (std::isfinite(refresh_hz) && refresh_hz > 0 ? refresh_hz : 60.0)),
      vsync_(vsync) {}

double FramePacer::sleep_for(double elapsed) {
  if (!std::isfinite(elapsed)) elapsed = 0;
  if (vsync_) {
    // At 60 Hz the period is 16.7 ms, so frames under 8.3 ms count and a slower one restarts the
    // run.
    fast_run_ = elapsed < 0.5 * period_ ? fast_run_ + 1 : 0;
    if (fast_run_ < FAST_FRAMES_TO_DISTRUST) return 0;
    vsync_ = false;
  }
  return std::max(0.0, period_ - elapsed);
}

}  // namespace vellicor::engine

#include "engine/platform/headless_platform.h"

#include <chrono>
#include <thread>

#include "engine/core/clock.h"

namespace vellicor::engine {

bool HeadlessPlatform::poll_events(SceneTree& tree) {
  (void)tree;
  return true;
}

double HeadlessPlatform::next_frame_delta() {
  if (paced_) {
    const uint64_t now = ticks_usec();
    if (next_frame_usec_ == 0) next_frame_usec_ = now;
    if (next_frame_usec_ > now)
      std::this_thread::sleep_for(std::chrono::microseconds(next_frame_usec_ - now));
    next_frame_usec_ += static_cast<uint64_t>(FRAME_DELTA * 1e6);
  }
  return FRAME_DELTA;
}

}  // namespace vellicor::engine

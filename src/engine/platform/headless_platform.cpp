/*
 * Gives the main loop a fixed frame step, either moving the pinned clock by that step or sleeping
 * until the frame's due time on the steady clock.
 */
#include "engine/platform/headless_platform.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/clock.h"

namespace vellicor::engine {

namespace {
uint64_t steady_usec() {
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}
}  // namespace

HeadlessPlatform::HeadlessPlatform(bool paced) : paced_(paced) {
  if (!paced_ && !is_ticks_pinned()) pin_ticks_usec(0);
}

bool HeadlessPlatform::poll_events(SceneTree& tree) {
  (void)tree;
  return true;
}

double HeadlessPlatform::next_frame_delta() {
  if (!paced_) advance_pinned_ticks_usec(uint64_t(std::llround(FRAME_DELTA * 1e6)));
  if (paced_) {
    const uint64_t now = steady_usec();
    // After a long stall, start again from now rather than race to catch up.
    constexpr uint64_t MOST_BEHIND_USEC = 250'000;
    // Zero means no frame has been paced yet, so the first one is due at once.
    if (next_frame_usec_ == 0 || now > next_frame_usec_ + MOST_BEHIND_USEC) next_frame_usec_ = now;
    if (next_frame_usec_ > now)
      std::this_thread::sleep_for(std::chrono::microseconds(next_frame_usec_ - now));
    // Counts on from the due time, not from now, so a slightly late frame shortens the next wait
    // and the rate holds.
    next_frame_usec_ += static_cast<uint64_t>(FRAME_DELTA * 1e6);
  }
  return FRAME_DELTA;
}

}  // namespace vellicor::engine

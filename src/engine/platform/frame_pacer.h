// How long the window loop waits after a frame so it runs at the display's
// rate. With vsync the swap itself waits; without it the loop sleeps out the
// rest of the period. Some drivers accept a swap interval and then return
// from every swap at once (offscreen and virtual displays do), which would
// let an idle screen draw as fast as the machine can; the pacer watches the
// frame times and, after a run of frames well under the period, stops
// trusting the swap and sleeps instead.
#pragma once

namespace vellicor::engine {

class FramePacer {
 public:
  // Frames under half the period, this many in a row, mean the swap does
  // not wait (half a second at 60 Hz: a stray quick frame after a slow one
  // never trips it).
  static constexpr int FAST_FRAMES_TO_DISTRUST = 30;

  FramePacer(double refresh_hz, bool vsync);

  // Seconds to sleep, given the seconds since the previous frame began.
  double sleep_for(double elapsed);

  // Whether the swap is taken to wait for the display.
  bool trusts_vsync() const { return vsync_; }
  double period() const { return period_; }

 private:
  double period_;
  bool vsync_;
  int fast_run_ = 0;
};

}  // namespace vellicor::engine

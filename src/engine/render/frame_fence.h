// FrameFence: keeps the GL driver from running ahead of the frames it has
// been given. A software rasteriser queues every frame it is handed, with
// its vertex data and the copies a shader's screen read makes, so a loop
// that never waits grows without bound and a context deleted behind a long
// queue stalls until the queue drains. One fence a frame: end_frame() marks
// the frame just sent and waits for the one before it, so at most
// `frames_in_flight` frames stand unfinished and the CPU still prepares the
// next frame while the last one is drawn.
#pragma once

#include <cstdint>
#include <deque>

namespace vellicor::engine {

class FrameFence {
 public:
  explicit FrameFence(int frames_in_flight = 1);
  ~FrameFence();
  FrameFence(const FrameFence&) = delete;
  FrameFence& operator=(const FrameFence&) = delete;

  // After a frame's last command: fences it, then waits until no more than
  // `frames_in_flight` frames are unfinished. Needs the live GL context.
  void end_frame();
  // Waits for every fenced frame.
  void finish();
  // Fenced frames not yet known to be done (fences of an ended context are
  // dropped, never waited on).
  int pending() const { return int(fences_.size()); }
  int frames_in_flight() const { return frames_in_flight_; }

 private:
  struct Fence {
    void* sync = nullptr;
    uint64_t generation = 0;
  };
  void drop_stale();
  void wait_oldest();

  int frames_in_flight_;
  std::deque<Fence> fences_;
};

}  // namespace vellicor::engine

// The headless platform: no window, no devices; every frame advances the
// tree by exactly 1/60 s, so runs repeat. Unpaced by default (as fast as the
// frames run); paced, it sleeps so frames keep to wall-clock time. Unpaced,
// it pins the monotonic clock (unless a test already did) and moves it on by
// one frame's time per frame, so clock-driven cues draw the same every run.
#pragma once

#include <cstdint>

#include "engine/platform/platform.h"

namespace vellicor::engine {

class HeadlessPlatform : public Platform {
 public:
  static constexpr double FRAME_DELTA = 1.0 / 60.0;
  explicit HeadlessPlatform(bool paced = false);
  bool is_headless() const override { return true; }
  bool poll_events(SceneTree& tree) override;
  double next_frame_delta() override;

 private:
  bool paced_;
  uint64_t next_frame_usec_ = 0;
};

}  // namespace vellicor::engine

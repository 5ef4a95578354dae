// Platform: what the main loop needs from the machine: events in, frame
// time, and the end of a frame. The headless platform has no window and a
// fixed 1/60 s step; the window platform (SDL window with GL) implements the
// same interface.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace vellicor::engine {

class SceneTree;

struct PlatformOptions {
  std::string title = "Vellicor";
  Vector2i window_size{1152, 648};
  bool headless = false;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool is_headless() const = 0;
  // Turns pending device events into tree input (push_input, focus and size
  // notices). False when the user asked to close the window.
  virtual bool poll_events(SceneTree& tree) = 0;
  // Waits as the platform paces frames and returns the seconds the next
  // frame advances by.
  virtual double next_frame_delta() = 0;
  // After the tree's frame: shows what was drawn.
  virtual void end_frame(SceneTree& tree) { (void)tree; }
  // Lets go of the tree (its render and cursor hooks); the platform touches
  // it no more until the next poll_events. The main loop calls it on
  // leaving, so a tree that dies before its platform is never reached.
  virtual void detach(SceneTree& tree) { (void)tree; }
};

// Runs frames until the tree asks to quit, the platform is closed, a stop
// signal arrives (see stop_signals.h) or `max_frames` frames have run (0: no
// limit), then detaches the platform from the tree. Returns the tree's exit
// code, or 128 + the signal's number when a signal stopped the loop.
int run_main_loop(Platform& platform, SceneTree& tree, long max_frames = 0);

}  // namespace vellicor::engine

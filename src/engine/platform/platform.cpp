/*
 * Drives the frames in a fixed order, events, tree step, end of frame, until something stops the
 * loop.
 */
#include "engine/platform/platform.h"

#include "engine/platform/stop_signals.h"
#include "engine/scene/scene_tree.h"

namespace vellicor::engine {

int run_main_loop(Platform& platform, SceneTree& tree, long max_frames) {
  for (long frame = 0; max_frames <= 0 || frame < max_frames; ++frame) {
    if (stop_signal_received() != 0) break;
    if (!platform.poll_events(tree)) break;
    tree.step(platform.next_frame_delta());
    platform.end_frame(tree);
    if (tree.is_quit_requested()) break;
  }
  platform.detach(tree);
  // Asked again after the loop, so a signal that came during the last frame still overrides the
  // tree's exit code.
  if (const int signal_number = stop_signal_received(); signal_number != 0) {
    return exit_status_for_signal(signal_number);
  }
  return tree.get_exit_code();
}

}  // namespace vellicor::engine

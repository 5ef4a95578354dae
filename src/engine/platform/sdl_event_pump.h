// Turns SDL events into ours. The translation is separate from the polling
// so tests can hand it SDL_Event records built by hand (no SDL_Init needed).
//
// - Mouse events SDL makes from touches (`which == SDL_TOUCH_MOUSEID`) are
//   dropped, so one finger never taps twice; so are touch events SDL makes
//   from the mouse.
// - SDL finger ids become small indices: the lowest index not held by a
//   finger that is down (0, 1, ...). Touch positions arrive normalised and
//   are scaled to the window size.
// - Losing window focus cancels every finger that is down (a release with
//   `canceled`), releases held keys in Input, and notifies the tree.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace vellicor::engine {

class SceneTree;

// One thing that happened, in our terms.
struct PlatformEvent {
  enum class Kind { INPUT, QUIT, FOCUS_OUT, FOCUS_IN, RESIZED };
  Kind kind = Kind::INPUT;
  std::shared_ptr<const InputEvent> input;  // for INPUT
  Vector2i size;                            // for RESIZED
};

Key key_from_sdl(SDL_Keycode code);

class SdlEventTranslator {
 public:
  // Touch coordinates are fractions of this size.
  void set_window_size(Vector2i size) { window_size_ = size; }
  Vector2i get_window_size() const { return window_size_; }
  std::vector<PlatformEvent> translate(const SDL_Event& event);
  // How many fingers are down.
  int active_touch_count() const;

 private:
  int touch_index(SDL_FingerID id, bool allocate);
  void release_touch(SDL_FingerID id);
  void cancel_touches(std::vector<PlatformEvent>& out);

  Vector2i window_size_{1152, 648};
  Vector2 mouse_position_;
  int mouse_mask_ = 0;
  struct Finger {
    SDL_FingerID id;
    int index;
    Vector2 position;
  };
  std::vector<Finger> fingers_;
};

// Polls SDL (the video subsystem must be up) and feeds the tree. Returns
// false when the user asked to quit.
class SdlEventPump {
 public:
  bool pump(SceneTree& tree);
  // Delivers translated events to the tree (also used by tests).
  static bool deliver(SceneTree& tree, const std::vector<PlatformEvent>& events);
  SdlEventTranslator& translator() { return translator_; }

 private:
  SdlEventTranslator translator_;
};

}  // namespace vellicor::engine

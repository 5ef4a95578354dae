// One pointer out of the four device kinds that move it: mouse buttons, mouse
// motion, finger touches and finger drags. A screen that wants press, drag
// and release reads this instead of telling mouse from touch itself.
//
// Positions are viewport pixels, x to the right and y down, as in the events.
// A finger always reads as the left button, so a tap is a left click and a
// finger drag is a move with the left button held. Wheel notches come as a
// WHEEL (the press) followed by a RELEASE of the same wheel button, as the
// platform sends them.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/input/input_event.h"

namespace vellicor::engine {

// Mouse buttons, mouse motion, touches and finger drags read as one pointer.
struct PointerEvent {
  enum class Phase { PRESS, MOVE, RELEASE, WHEEL };
  Phase phase = Phase::MOVE;
  Vector2 position;                        // the event's own position
  Vector2 relative;                        // MOVE: motion since the last event
  MouseButton button = MouseButton::NONE;  // PRESS/RELEASE: the button (LEFT for a finger);
                                           // WHEEL: WHEEL_UP/DOWN/LEFT/RIGHT; MOVE: NONE
  int button_mask = 0;                     // buttons held (a finger drag: LEFT's bit)
  bool held = false;                       // MOVE: a button or a finger is down
  bool touch = false;                      // made by a finger
  int finger = 0;                          // finger index (0 for the mouse)
  bool canceled = false;                   // a release the finger did not make
  bool double_press = false;               // double click or double tap
  double wheel_factor = 1.0;
  bool shift = false, ctrl = false, alt = false, meta = false;  // mouse only

  // PRESS with LEFT (mouse left or any finger).
  bool is_primary_press() const { return phase == Phase::PRESS && button == MouseButton::LEFT; }
  // RELEASE with LEFT.
  bool is_primary_release() const { return phase == Phase::RELEASE && button == MouseButton::LEFT; }
};

// The pointer an event stands for; nullopt for keys, text, actions, gestures.
std::optional<PointerEvent> read_pointer(const InputEvent& event);

}  // namespace vellicor::engine

// ActMapInput: what a pointer event over the act map asks of it. A left
// press or a tap chooses at its position; mouse motion, button held or not,
// hovers there; a finger's drag is the camera's, and everything else is
// left for the handlers behind. Positions are viewport pixels, as in the
// event; the screen takes them into its own coordinates and decides.
#pragma once

#include "engine/core/math.h"

namespace vellicor::engine {
class InputEvent;
}  // namespace vellicor::engine

namespace vellicor {

class ActMapInput {
 public:
  struct Command {
    enum class Kind {
      NONE,    // not the map's: leave it
      HOVER,   // show the status of the drawn node here
      CHOOSE,  // choose the offered node here
    };
    Kind kind = Kind::NONE;
    engine::Vector2 screen_position;
  };

  static Command read(const engine::InputEvent& event);
};

}  // namespace vellicor

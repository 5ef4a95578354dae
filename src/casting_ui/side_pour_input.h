// SidePourInput: what a pointer event asks of the side pour. Mouse and
// touch read alike through the engine's pointer (fingers are not told apart:
// any finger's release ends the pull; buttons other than the left and the
// wheel pass);
// a press is routed by the crafting step and the layout's hit targets:
// in "result" to the result plaque, with the cauldron empty to the cauldron
// (or the prep plaque's "Ready Metal"), with it filled to the chain handle.
// It changes nothing itself: MoltenSidePourScene does what it is asked.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace vellicor {

namespace engine {
class InputEvent;
}
class SidePourLayout;

struct SidePourCommand {
  enum class Kind {
    IGNORED,      // not the screen's event: it passes on
    TAKEN,        // taken, and nothing to do
    PRIMARY,      // the result step's press: the primary action at `at`
    FILL,         // fill the cauldron
    FILL_PROMPT,  // a press off the cauldron while it is empty
    GRAB_CHAIN,   // begin the pull at `at`
    PULL_PROMPT,  // a press off the chain handle while the cauldron is filled
    DRAG,         // move the chain to `at`
    RELEASE,      // end the pull
  };
  Kind kind = Kind::IGNORED;
  engine::Vector2 at;
};

class SidePourInput {
 public:
  // The screen as a press finds it.
  struct Situation {
    std::string step;
    bool cauldron_filled = false;
    bool chain_held = false;
  };
  SidePourCommand read(const engine::InputEvent& event, const Situation& now,
                       const SidePourLayout& layout) const;
  SidePourCommand press(engine::Vector2 at, const Situation& now,
                        const SidePourLayout& layout) const;
};

}  // namespace vellicor

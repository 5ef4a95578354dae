// The mold editor's input part: what a pointer event or a toolbar press asks
// of the editor. Mouse and touch read alike through the engine's pointer (a
// finger is the left button; the other buttons and the wheel pass); a press
// or a release is always the editor's, a move only while it drags. The
// toolbar's eight buttons are flat hit areas over the drawn slots and
// plaques, each standing for one command; the part also shows the tool and
// the toggles on them. It holds no state and changes nothing of the editor:
// ProceduralMoldEditor does what it is asked.
//
// Units: editor-local pixels.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace vellicor::engine {
class Button;
class InputEvent;
class Node;
}  // namespace vellicor::engine

namespace vellicor {

struct MoldEditorCommand {
  enum class Kind {
    NONE,           // not the editor's: it passes on
    PRESS,          // the pointer went down at `at`
    DRAG,           // the pointer moved to `at` while the editor drags
    RELEASE,        // the pointer went up at `at`
    SET_TOOL,       // choose `tool`
    TOGGLE_SNAP,    //
    TOGGLE_SMOOTH,  //
    PRIMARY,        // the finish plaque's action
    SECONDARY,      // the reset slot's action
  };
  Kind kind = Kind::NONE;
  engine::Vector2 at;
  std::string tool;
};

class MoldEditorInput {
 public:
  // A toolbar button and what its press asks.
  struct ToolbarButton {
    const char* name;
    MoldEditorCommand::Kind kind;
    const char* tool = "";
  };
  static const ToolbarButton TOOLBAR[8];

  // What the toolbar shows: the pressed tool and toggles, the action tooltips.
  struct ToolbarLook {
    std::string tool;
    bool snap = false;
    bool smooth = false;
    std::string primary_label;
    std::string secondary_label;
  };

  // An event over the editor, which drags or not.
  MoldEditorCommand read(const engine::InputEvent& event, bool dragging) const;
  static MoldEditorCommand command_of(const ToolbarButton& button);

  // A flat, textless button that takes no focus and shrinks to any slot.
  static void make_hit_area(engine::Button& button);
  static engine::Button* toolbar_button(engine::Node* toolbar, const char* name);
  static void show(engine::Node* toolbar, const ToolbarLook& look);
};

}  // namespace vellicor

// The mold editor's input part: the pointer's press, drag and release on
// the board (move, add and delete anchors with the tools; the pour tool
// hands them to the pour part, which holds the cauldron's chain handle), the
// toolbar's flat hit areas wired to the editor's actions and kept showing
// the tool and toggles, and the name field.
//
// Units: editor-local pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vellicor::engine {
class Button;
class InputEvent;
class LineEdit;
}  // namespace vellicor::engine

namespace vellicor {

class ProceduralMoldEditor;

class MoldEditorInput {
 public:
  explicit MoldEditorInput(ProceduralMoldEditor& editor) : editor_(editor) {}

  // Finds the name field and the toolbar's buttons under the editor (at its
  // `name_edit_path` and `toolbar_path`) and wires them.
  void connect();
  // The pressed look of the tool and toggle buttons, the action tooltips.
  void refresh_toolbar();
  engine::Button* toolbar_button(const char* name) const;
  engine::LineEdit* name_edit() const { return name_edit_.get(); }
  // Shows `name` in the field unless it already does.
  void show_name(const std::string& name);

  // The anchor within the hit radius of a point, the nearest (ties go to the
  // lower index); -1 for none.
  int pick_handle(engine::Vector2 p) const;
  void press_at(engine::Vector2 p);
  void drag_to(engine::Vector2 p);
  void release_at(engine::Vector2 p);
  // A mouse or touch event on the editor; true when it was taken.
  bool handle(const engine::InputEvent& event);

 private:
  void on_name_text_changed(const std::string& text);

  ProceduralMoldEditor& editor_;
  engine::NodeRef<engine::LineEdit> name_edit_;
  // The editor's own button group: every wired button, pressed or not, reaches its handler.
  std::vector<engine::NodeRef<engine::Button>> wired_buttons_;
};

}  // namespace vellicor

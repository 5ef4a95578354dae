// The mold editor scene: the editor filling the window, a toolbar of eight
// flat buttons over the drawn tool strip and finish plaque, the name tag with
// its name field, and the smith picture.
#include <memory>

#include "casting_ui/procedural_mold_editor.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"

namespace vellicor {

std::unique_ptr<engine::Node> build_procedural_mold_editor_scene() {
  auto editor = std::make_unique<ProceduralMoldEditor>();
  editor->set_name("ProceduralMoldEditor");
  editor->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);

  auto* toolbar = editor->add_child(std::make_unique<engine::Control>("Toolbar"));
  toolbar->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  // The tool, snap and smooth buttons show whether they are on.
  for (const char* name :
       {"PourButton", "MoveButton", "AddButton", "DeleteButton", "SnapButton", "SmoothButton"}) {
    toolbar->add_child(std::make_unique<engine::Button>(name))->set_toggle_mode(true);
  }
  toolbar->add_child(std::make_unique<engine::Button>("ResetButton"));
  toolbar->add_child(std::make_unique<engine::Button>("FinishButton"));

  auto* tag = editor->add_child(std::make_unique<engine::Control>("NameTag"));
  tag->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  // The field is ink on the drawn name plaque, without a box of its own.
  auto* edit = tag->add_child(std::make_unique<engine::LineEdit>("NameEdit"));
  auto empty = std::make_shared<engine::StyleBoxEmpty>();
  edit->add_theme_stylebox_override("normal", empty);
  edit->add_theme_stylebox_override("focus", empty);
  edit->add_theme_color_override("font_color", engine::Color(0.105, 0.075, 0.055, 1.0));
  edit->add_theme_color_override("caret_color", engine::Color(0.105, 0.075, 0.055, 1.0));
  return editor;
}

}  // namespace vellicor

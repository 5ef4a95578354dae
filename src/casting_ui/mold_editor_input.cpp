// The mold editor's pointer and toolbar, read into commands.
#include "casting_ui/mold_editor_input.h"

#include <memory>
#include <optional>

#include "casting_ui/mold_editor_steps.h"
#include "engine/input/pointer_event.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"

namespace vellicor {

using Kind = MoldEditorCommand::Kind;

// The names are the node names that show looks up too, so a renamed button must change in both
// places. Only the SET_TOOL rows carry a tool.
const MoldEditorInput::ToolbarButton MoldEditorInput::TOOLBAR[8] = {
    {"PourButton", Kind::SET_TOOL, MOLD_TOOL_POUR},
    {"MoveButton", Kind::SET_TOOL, MOLD_TOOL_MOVE},
    {"AddButton", Kind::SET_TOOL, MOLD_TOOL_ADD},
    {"DeleteButton", Kind::SET_TOOL, MOLD_TOOL_DELETE},
    {"SnapButton", Kind::TOGGLE_SNAP},
    {"SmoothButton", Kind::TOGGLE_SMOOTH},
    {"ResetButton", Kind::SECONDARY},
    {"FinishButton", Kind::PRIMARY},
};

// Input that means nothing here returns a default command. A release is passed on whether or not a
// drag is running, so the caller must cope with one that ends nothing.
MoldEditorCommand MoldEditorInput::read(const engine::InputEvent& event, bool dragging) const {
  using Phase = engine::PointerEvent::Phase;
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer) return {};
  switch (pointer->phase) {
    case Phase::PRESS:
    case Phase::RELEASE:
      if (pointer->button != engine::MouseButton::LEFT) return {};
      return {pointer->phase == Phase::PRESS ? Kind::PRESS : Kind::RELEASE, pointer->position, ""};
    case Phase::MOVE:
      // Without a drag, plain hovering yields no command.
      if (!dragging) return {};
      return {Kind::DRAG, pointer->position, ""};
    case Phase::WHEEL:
      return {};
  }
  return {};
}

// A toolbar button has no pointer place, so the position is a default vector.
MoldEditorCommand MoldEditorInput::command_of(const ToolbarButton& button) {
  return {button.kind, engine::Vector2(), button.tool};
}

void MoldEditorInput::make_hit_area(engine::Button& b) {
  b.set_flat(true);
  b.set_text("");
  b.set_focus_mode(engine::Control::FOCUS_NONE);
  // Without margins or a text line the button shrinks to any slot, so the
  // small portrait slots keep hit areas of their own size.
  auto empty = std::make_shared<engine::StyleBoxEmpty>();
  for (const char* style : {"normal", "hover", "pressed", "disabled", "focus", "hover_pressed"}) {
    b.add_theme_stylebox_override(style, empty);
  }
  b.add_theme_font_size_override("font_size", 1.0);
}

// Null when there is no toolbar, and callers check the result before using it, so a toolbar
// lacking a button is tolerated.
engine::Button* MoldEditorInput::toolbar_button(engine::Node* toolbar, const char* name) {
  return toolbar ? toolbar->get_node_as<engine::Button>(name) : nullptr;
}

// Brings the buttons in line with the editor's state. The four tool buttons compare against one
// tool, so at most one is down, and none if the tool matches no button.
void MoldEditorInput::show(engine::Node* toolbar, const ToolbarLook& look) {
  if (!toolbar) return;
  // Pressed without a signal, so that showing the state is not taken for a click.
  const auto set = [toolbar](const char* name, bool pressed) {
    if (auto* b = toolbar_button(toolbar, name)) b->set_pressed_no_signal(pressed);
  };
  set("MoveButton", look.tool == MOLD_TOOL_MOVE);
  set("AddButton", look.tool == MOLD_TOOL_ADD);
  set("DeleteButton", look.tool == MOLD_TOOL_DELETE);
  set("PourButton", look.tool == MOLD_TOOL_POUR);
  set("SnapButton", look.snap);
  set("SmoothButton", look.smooth);
  // make_hit_area blanks the button text, so the changing label goes into the tooltip.
  if (auto* b = toolbar_button(toolbar, "ResetButton")) b->set_tooltip_text(look.secondary_label);
  if (auto* b = toolbar_button(toolbar, "FinishButton")) b->set_tooltip_text(look.primary_label);
}

}  // namespace vellicor

// The mold editor's pointer, toolbar and name field.
#include "casting_ui/procedural_mold_editor_input.h"

#include <memory>
#include <optional>

#include "casting_ui/procedural_mold_editor.h"
#include "engine/core/text.h"
#include "engine/input/pointer_event.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"

namespace vellicor {

using engine::Vector2;
using Editor = ProceduralMoldEditor;

namespace {

// Strips a button down to its clickable rectangle: no face, no text and no keyboard focus, so
// pressing it cannot take focus away from another control.
void make_hit_area(engine::Button& b) {
  b.set_flat(true);
  b.set_text("");
  b.set_focus_mode(engine::Control::FOCUS_NONE);
  // Without margins or a text line the button shrinks to any slot, so the
  // small portrait slots keep hit areas of their own size.
  auto empty = std::make_shared<engine::StyleBoxEmpty>();
  // One shared empty box covers all six states. A state left out of the list would fall back to
  // the theme's own box.
  for (const char* style : {"normal", "hover", "pressed", "disabled", "focus", "hover_pressed"}) {
    b.add_theme_stylebox_override(style, empty);
  }
  b.add_theme_font_size_override("font_size", 1.0);
}

}  // namespace

// --- the toolbar and the name field ---------------------------------------------------

engine::Button* MoldEditorInput::toolbar_button(const char* name) const {
  // The path is looked up on each call and may find nothing, so callers must check for null.
  engine::Node* toolbar = editor_.get_node_or_null(editor_.toolbar_path);
  return toolbar ? toolbar->get_node_as<engine::Button>(name) : nullptr;
}

void MoldEditorInput::connect() {
  if (auto* edit = editor_.get_node_as<engine::LineEdit>(editor_.name_edit_path)) {
    name_edit_.reset(edit);
    // The text is set before the handler is connected, so this first fill cannot run
    // on_name_text_changed and unfinish the session.
    edit->set_text(editor_.get_mold_profile().display_name);
    edit->text_changed.connect(&editor_,
                               [this](const std::string& text) { on_name_text_changed(text); });
  }
  wired_buttons_.clear();
  engine::Node* toolbar = editor_.get_node_or_null(editor_.toolbar_path);
  if (!toolbar) return;
  // A plain control would stop presses; the toolbar covers the whole editor,
  // so only its buttons may take them.
  if (auto* c = dynamic_cast<engine::Control*>(toolbar)) {
    c->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  }
  // A null action marks a tool button, whose tool is read from the tools array at the same index.
  // The four tool rows must therefore stay first and in the same order as that array: row 2,
  // AddButton, takes tools[2], MOLD_TOOL_ADD. New action rows belong after them.
  const struct {
    const char* name;
    void (Editor::*action)();
  } wiring[] = {
      {"PourButton", nullptr},
      {"MoveButton", nullptr},
      {"AddButton", nullptr},
      {"DeleteButton", nullptr},
      {"SnapButton", &Editor::toggle_snap},
      {"SmoothButton", &Editor::toggle_smooth},
      {"ResetButton", &Editor::press_secondary_action},
      {"FinishButton", &Editor::press_primary_action},
  };
  const char* tools[] = {MOLD_TOOL_POUR, MOLD_TOOL_MOVE, MOLD_TOOL_ADD, MOLD_TOOL_DELETE};
  for (size_t i = 0; i < std::size(wiring); ++i) {
    auto* b = toolbar->get_node_as<engine::Button>(wiring[i].name);
    if (!b) continue;
    Editor& editor = editor_;
    if (wiring[i].action) {
      // The handler outlives this function, so it keeps its own copy of the member pointer rather
      // than a reference into the local table.
      const auto action = wiring[i].action;
      b->pressed.connect(&editor_, [&editor, action] { (editor.*action)(); });
    } else {
      const std::string tool = tools[i];
      b->pressed.connect(&editor_, [&editor, tool] { editor.set_tool(tool); });
    }
    make_hit_area(*b);
    wired_buttons_.emplace_back(b);
  }
  refresh_toolbar();
}

void MoldEditorInput::refresh_toolbar() {
  // Sets the pressed look without a signal; otherwise showing the snap state could itself run
  // toggle_snap.
  const auto set = [this](const char* name, bool pressed) {
    if (auto* b = toolbar_button(name)) b->set_pressed_no_signal(pressed);
  };
  const std::string& tool = editor_.get_tool();
  set("MoveButton", tool == MOLD_TOOL_MOVE);
  set("AddButton", tool == MOLD_TOOL_ADD);
  set("DeleteButton", tool == MOLD_TOOL_DELETE);
  set("PourButton", tool == MOLD_TOOL_POUR);
  set("SnapButton", editor_.get_mold_profile().snap_enabled);
  set("SmoothButton", editor_.smooth_enabled);
  if (auto* b = toolbar_button("ResetButton")) {
    b->set_tooltip_text(editor_.get_secondary_action_label());
  }
  if (auto* b = toolbar_button("FinishButton")) {
    b->set_tooltip_text(editor_.get_primary_action_label());
  }
}

void MoldEditorInput::show_name(const std::string& name) {
  if (engine::LineEdit* edit = name_edit_.get()) {
    if (edit->get_text() != name) edit->set_text(name);
  }
}

// Stores the trimmed name, or UNNAMED_MOLD when nothing is left: "  Oak " becomes "Oak", and three
// spaces become UNNAMED_MOLD. The field itself keeps what was typed.
void MoldEditorInput::on_name_text_changed(const std::string& text) {
  const std::string name = engine::strip(text);
  editor_.get_mold_profile().display_name = name.empty() ? std::string(Editor::UNNAMED_MOLD) : name;
  editor_.session_.unfinish();
  editor_.queue_redraw();
}

// --- the pointer on the board ---------------------------------------------------------

int MoldEditorInput::pick_handle(Vector2 p) const {
  // Returns the index of the handle nearest to p, or -1 if none is close enough. Distances are
  // measured on screen, so the reach of a handle doesn't change with the board's scale.
  if (!editor_.mold_profile) return -1;
  const MoldEditorLayout l = editor_.get_layout();
  int best = -1;
  double best_distance = 0.0;
  const std::vector<Vector2>& points = editor_.mold_profile->half_profile_points;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = (l.world_to_screen(points[i]) - p).length();
    // The first point is taken at any distance, and the strict comparison lets the lower index win
    // a tie. With a radius of 10 and distances 14, 6 and 6, the result is index 1.
    if (best < 0 || d < best_distance) {
      best = int(i);
      best_distance = d;
    }
  }
  return best >= 0 && best_distance <= editor_.handle_hit_radius ? best : -1;
}

void MoldEditorInput::press_at(Vector2 p) {
  if (!is_finite(p)) return;
  MoldEditorSession& session = editor_.session_;
  if (session.tool == MOLD_TOOL_POUR) {
    // This path leaves session.dragging alone, yet handle and drag_to pass moves on only while it
    // is set.
    editor_.pour_.press(p);
    return;
  }
  BladeMoldProfile& profile = editor_.get_mold_profile();
  const int picked = pick_handle(p);
  if (session.tool == MOLD_TOOL_DELETE) {
    if (picked >= 0 && profile.remove_point(picked)) {
      // Removing a point shifts the later ones down by one, so an old index could now name a
      // different point.
      session.selected_index = -1;
      editor_.pour_.rebuild();
      session.unfinish();
      session.message = "Point removed.";
    } else {
      session.message = "Base and tip stay locked.";
    }
    editor_.queue_redraw();
    return;
  }
  // Adding needs a free spot. A press on an existing handle falls through and selects it for
  // dragging, as with the move tool.
  if (session.tool == MOLD_TOOL_ADD && picked < 0) {
    editor_.add_point_at_world(editor_.screen_to_world(p));
    return;
  }
  if (picked >= 0) {
    session.selected_index = picked;
    session.dragging = true;
    // Indices start at 0 but the message counts from 1, so index 0 reads "Point 1".
    session.message = engine::format("Point %d selected.", int64_t(picked + 1));
  } else {
    session.selected_index = -1;
    session.dragging = false;
  }
  editor_.queue_redraw();
}

void MoldEditorInput::drag_to(Vector2 p) {
  MoldEditorSession& session = editor_.session_;
  if (!session.dragging || !is_finite(p)) return;
  if (session.tool == MOLD_TOOL_POUR) {
    editor_.pour_.drag(p);
    return;
  }
  if (session.tool == MOLD_TOOL_DELETE || session.selected_index < 0) return;
  // When move_point refuses, the shape, finished state and message stay as they were, and the drag
  // goes on with the next move.
  if (editor_.get_mold_profile().move_point(session.selected_index, editor_.screen_to_world(p))) {
    editor_.pour_.rebuild();
    session.unfinish();
    session.message = engine::format("Point %d moved.", int64_t(session.selected_index + 1));
    editor_.queue_redraw();
  }
}

void MoldEditorInput::release_at(Vector2) {
  MoldEditorSession& session = editor_.session_;
  // The pour is released while session.dragging still has its value; the flag is then cleared for
  // every tool.
  if (session.tool == MOLD_TOOL_POUR) editor_.pour_.release();
  session.dragging = false;
}

// Returns true when the event was used here. A left press or release counts as used even if it hit
// no handle.
bool MoldEditorInput::handle(const engine::InputEvent& event) {
  using Phase = engine::PointerEvent::Phase;
  const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
  if (!pointer) return false;
  switch (pointer->phase) {
    case Phase::PRESS:
    case Phase::RELEASE:
      // A finger reads as the left button; the other buttons and the wheel do nothing here.
      if (pointer->button != engine::MouseButton::LEFT) return false;
      if (pointer->phase == Phase::PRESS) {
        press_at(pointer->position);
      } else {
        release_at(pointer->position);
      }
      return true;
    case Phase::MOVE:
      // Plain hovering is left unhandled; moves count only during a drag.
      if (!editor_.session_.dragging) return false;
      drag_to(pointer->position);
      return true;
    case Phase::WHEEL:
      return false;
  }
  return false;
}

}  // namespace vellicor

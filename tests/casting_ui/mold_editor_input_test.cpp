// The mold editor's input part alone: what pointer events and toolbar
// presses ask of the editor, and what the toolbar shows.
#include "casting_ui/mold_editor_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_event.h"
#include "engine/ui/button.h"

namespace vellicor {
namespace {

using engine::Vector2;
using Kind = MoldEditorCommand::Kind;

// The events built below carry this one position, so a command that asks for something can be
// checked to have taken its point from the event.
const Vector2 AT(40, 50);

std::unique_ptr<engine::InputEvent> mouse(engine::MouseButton b, bool down) {
  return std::make_unique<engine::InputEventMouseButton>(b, down, AT);
}
// The touch and the finger drag share index 2, so they read as one finger, and not the first one.
std::unique_ptr<engine::InputEvent> touch(bool down) {
  return std::make_unique<engine::InputEventScreenTouch>(2, down, AT);
}
std::unique_ptr<engine::InputEvent> motion() {
  auto m = std::make_unique<engine::InputEventMouseMotion>();
  m->position = AT;
  return m;
}
std::unique_ptr<engine::InputEvent> finger_drag() {
  auto d = std::make_unique<engine::InputEventScreenDrag>();
  d->index = 2;
  d->position = AT;
  return d;
}

TEST(MoldEditorInput, PointerEventsReadAsWhatTheyAskOfTheEditor) {
  using engine::MouseButton;
  // The rows own their events through move-only pointers, so they are built in place and read by
  // reference; copying a row would not compile.
  const struct {
    const char* what;
    std::unique_ptr<engine::InputEvent> event;
    bool dragging;
    // Presses and releases read the same whether or not a drag is on, but a move becomes a DRAG
    // only during one. The wheel arrives as a button press too, so the button has to be looked at,
    // not just the press.
    Kind kind;
  } cases[] = {
      {"left press", mouse(MouseButton::LEFT, true), false, Kind::PRESS},
      {"left release", mouse(MouseButton::LEFT, false), false, Kind::RELEASE},
      {"right press", mouse(MouseButton::RIGHT, true), false, Kind::NONE},
      {"right release while dragging", mouse(MouseButton::RIGHT, false), true, Kind::NONE},
      {"wheel", mouse(MouseButton::WHEEL_UP, true), true, Kind::NONE},
      {"finger down", touch(true), false, Kind::PRESS},
      {"finger up", touch(false), true, Kind::RELEASE},
      {"mouse move", motion(), false, Kind::NONE},
      {"mouse move while dragging", motion(), true, Kind::DRAG},
      {"finger drag", finger_drag(), false, Kind::NONE},
      {"finger drag while dragging", finger_drag(), true, Kind::DRAG},
  };
  // The reader is const and is told about the drag by the caller, so one instance serves the whole
  // table and no case can affect the next.
  const MoldEditorInput input;
  for (const auto& c : cases) {
    const MoldEditorCommand command = input.read(*c.event, c.dragging);
    EXPECT_EQ(command.kind, c.kind) << c.what;
    // A command of kind NONE makes no promise about its position, so the point is checked only for
    // the others.
    if (command.kind != Kind::NONE) {
      EXPECT_EQ(command.at, AT) << c.what;
    }
  }
  // Keys are not the editor's pointer.
  engine::InputEventKey key;
  EXPECT_EQ(input.read(key, true).kind, Kind::NONE);
}

TEST(MoldEditorInput, EachToolbarButtonStandsForOneCommandAndShowsTheTool) {
  engine::Control toolbar("Toolbar");
  // Builds the toolbar from the same table that show and toolbar_button look names up for. Toggle
  // mode is set before show runs, because the pressed state is what is read back afterwards.
  for (const MoldEditorInput::ToolbarButton& b : MoldEditorInput::TOOLBAR) {
    toolbar.add_child(std::make_unique<engine::Button>(b.name))->set_toggle_mode(true);
  }
  const struct {
    const char* button;
    Kind kind;
    const char* tool;
  } wiring[] = {{"PourButton", Kind::SET_TOOL, "pour"}, {"MoveButton", Kind::SET_TOOL, "move"},
                {"AddButton", Kind::SET_TOOL, "add"},   {"DeleteButton", Kind::SET_TOOL, "delete"},
                {"SnapButton", Kind::TOGGLE_SNAP, ""},  {"SmoothButton", Kind::TOGGLE_SMOOTH, ""},
                {"ResetButton", Kind::SECONDARY, ""},   {"FinishButton", Kind::PRIMARY, ""}};
  // The two tables are matched by index, so their order counts and a length mismatch must stop the
  // loop. A button added to TOOLBAR needs a row here.
  ASSERT_EQ(std::size(wiring), std::size(MoldEditorInput::TOOLBAR));
  for (size_t i = 0; i < std::size(wiring); ++i) {
    const MoldEditorCommand c = MoldEditorInput::command_of(MoldEditorInput::TOOLBAR[i]);
    EXPECT_STREQ(MoldEditorInput::TOOLBAR[i].name, wiring[i].button);
    EXPECT_EQ(c.kind, wiring[i].kind) << wiring[i].button;
    EXPECT_EQ(c.tool, wiring[i].tool) << wiring[i].button;
  }

  // The two flags are snap and then smooth. The first label goes to the finish button's tooltip
  // and the second to the reset button's, so swapping them would compile and show the wrong
  // action.
  MoldEditorInput::show(&toolbar, {"delete", true, false, "Cool Blade", "Retry Pour"});
  const auto button = [&](const char* name) {
    return MoldEditorInput::toolbar_button(&toolbar, name);
  };
  EXPECT_TRUE(button("DeleteButton")->is_pressed());
  EXPECT_FALSE(button("MoveButton")->is_pressed());
  EXPECT_TRUE(button("SnapButton")->is_pressed());
  EXPECT_FALSE(button("SmoothButton")->is_pressed());
  EXPECT_EQ(button("FinishButton")->get_tooltip_text(), "Cool Blade");
  EXPECT_EQ(button("ResetButton")->get_tooltip_text(), "Retry Pour");
  EXPECT_EQ(button("NoSuchButton"), nullptr);
  // No toolbar: nothing to show.
  MoldEditorInput::show(nullptr, {});
  EXPECT_EQ(MoldEditorInput::toolbar_button(nullptr, "MoveButton"), nullptr);

  // A hit area is flat and textless and takes no focus.
  engine::Button& pour = *button("PourButton");
  pour.set_text("Pour");
  // The text is set just before this so that its clearing can be seen.
  MoldEditorInput::make_hit_area(pour);
  EXPECT_TRUE(pour.is_flat());
  EXPECT_EQ(pour.get_text(), "");
  EXPECT_EQ(pour.get_focus_mode(), engine::Control::FOCUS_NONE);
}

}  // namespace
}  // namespace vellicor

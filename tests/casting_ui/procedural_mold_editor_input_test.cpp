// The mold editor's input part by its own calls: the tools' press, drag and
// release on anchors, the pour tool's hand-off, and the events it takes.
#include "casting_ui/procedural_mold_editor_input.h"

#include "mold_editor_test_support.h"

namespace vellicor::mold_test {
namespace {

TEST_F(MoldEditorTest, TheInputPartMovesAddsAndDeletesAnchors) {
  open();
  MoldEditorInput& input = editor->input();
  EXPECT_EQ(input.pick_handle(handle(2)), 2);
  EXPECT_EQ(input.pick_handle(handle(2) + Vector2(editor->handle_hit_radius + 1, 0)), -1);

  const Vector2 before = editor->get_mold_profile().half_profile_points[2];
  input.press_at(handle(2));
  EXPECT_EQ(editor->get_selected_index(), 2);
  EXPECT_TRUE(editor->is_dragging());
  input.drag_to(handle(2) + Vector2(0, 40));
  EXPECT_NE(editor->get_mold_profile().half_profile_points[2], before);
  EXPECT_EQ(editor->get_message(), "Point 3 moved.");
  input.release_at(handle(2));
  EXPECT_FALSE(editor->is_dragging());

  editor->set_tool("add");
  const size_t count = editor->get_mold_profile().half_profile_points.size();
  input.press_at(editor->mold_world_to_screen(Vector2(1.0, 2.2)));
  EXPECT_EQ(editor->get_mold_profile().half_profile_points.size(), count + 1);
  editor->set_tool("delete");
  input.press_at(handle(0));
  EXPECT_EQ(editor->get_message(), "Base and tip stay locked.");
  input.press_at(handle(3));
  EXPECT_EQ(editor->get_message(), "Point removed.");
  EXPECT_EQ(editor->get_mold_profile().half_profile_points.size(), count);
}

TEST_F(MoldEditorTest, TheInputPartTakesLeftPressesAndDragsOnlyWhileDragging) {
  open();
  MoldEditorInput& input = editor->input();
  EXPECT_FALSE(
      input.handle(engine::InputEventMouseButton(engine::MouseButton::RIGHT, true, handle(2))));
  engine::InputEventMouseMotion m;
  m.position = handle(2);
  EXPECT_FALSE(input.handle(m));
  EXPECT_TRUE(
      input.handle(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, handle(2))));
  EXPECT_TRUE(input.handle(m));
  engine::InputEventScreenTouch up;
  up.position = handle(2);
  up.pressed = false;
  EXPECT_TRUE(input.handle(up));
  EXPECT_FALSE(editor->is_dragging());
  // With the pour tool a press goes to the pour: the Blade slot fills the cauldron.
  editor->set_tool("pour");
  input.press_at(editor->get_pour_prep_hotspot().get_center());
  EXPECT_TRUE(editor->is_cauldron_filled());
}

TEST_F(MoldEditorTest, TheInputPartShowsTheToolOnTheToolbarAndTheNameInItsField) {
  open();
  MoldEditorInput& input = editor->input();
  editor->set_tool("delete");
  EXPECT_TRUE(input.toolbar_button("DeleteButton")->is_pressed());
  EXPECT_FALSE(input.toolbar_button("MoveButton")->is_pressed());
  input.show_name("Saber");
  EXPECT_EQ(input.name_edit()->get_text(), "Saber");
  EXPECT_EQ(input.toolbar_button("NoSuchButton"), nullptr);
}

}  // namespace
}  // namespace vellicor::mold_test

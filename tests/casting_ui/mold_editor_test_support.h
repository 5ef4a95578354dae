// A mold editor scene in a scene tree of a known window size, with helpers
// that feed synthetic pointer events through the tree.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casting_ui/mold_editor_view.h"
#include "casting_ui/procedural_mold_editor.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"

namespace vellicor::mold_test {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

// Each component is checked on its own, so one failing call reports all the values that are off.
// The tolerance absorbs rounding in scaled layouts, and the caller's text tells which rectangle
// failed.
inline void expect_rect(const Rect2& got, const Rect2& want, const std::string& what,
                        double tolerance = 0.01) {
  EXPECT_NEAR(got.position.x, want.position.x, tolerance) << what;
  EXPECT_NEAR(got.position.y, want.position.y, tolerance) << what;
  EXPECT_NEAR(got.size.x, want.size.x, tolerance) << what;
  EXPECT_NEAR(got.size.y, want.size.y, tolerance) << what;
}

class MoldEditorTest : public ::testing::Test {
 protected:
  // The input object is reached through a static get() and does not belong to the tree, so it is
  // reset before each test.
  void SetUp() override { engine::Input::get().reset(); }

  ProceduralMoldEditor* open(engine::Vector2i size = {1280, 720}) {
    tree.get_root()->set_size(size);
    auto scene = build_procedural_mold_editor_scene();
    // The raw pointer is taken before the move. From then on the tree owns the scene, and the
    // pointer holds only while that scene stays current.
    editor = dynamic_cast<ProceduralMoldEditor*>(scene.get());
    tree.set_current_scene(std::move(scene));
    // A step of zero seconds lets the tree process the new scene without moving any timer on.
    tree.step(0.0);
    return editor;
  }

  Dictionary state() const { return editor->get_editor_state(); }
  engine::Button* button(const char* name) const {
    return editor->get_node_as<engine::Button>(std::string("Toolbar/") + name);
  }
  engine::LineEdit* name_edit() const {
    return editor->get_node_as<engine::LineEdit>("NameTag/NameEdit");
  }
  // at() throws for an index past the last point, and a negative index becomes a huge one and
  // throws too.
  Vector2 handle(int index) const {
    return editor->mold_world_to_screen(
        editor->get_mold_profile().half_profile_points.at(size_t(index)));
  }

  void press(Vector2 at) {
    tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, true, at));
  }
  void release(Vector2 at) {
    tree.dispatch_input(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
  }
  void motion(Vector2 at) {
    engine::InputEventMouseMotion m;
    m.position = at;
    m.global_position = at;
    // The mask says the left button is held, so the motion reads as a drag and not as hovering.
    m.button_mask = engine::mouse_button_mask(engine::MouseButton::LEFT);
    tree.dispatch_input(m);
  }
  void tap(Vector2 at) {
    press(at);
    release(at);
  }
  void click(engine::Button* b) { tap(b->get_global_rect().get_center()); }
  // Empties the name field and types the text into it, as the keyboard would.
  void type_name(const std::string& text) {
    name_edit()->set_text("");
    name_edit()->grab_focus();
    engine::InputEventText e;
    e.text = text;
    tree.dispatch_input(e);
  }

  // Fills the cauldron from the Blade slot and pulls the chain down by `pull` pixels.
  void pull_chain(double pull) {
    // The button is still down when this returns, so the caller must release it to end the pull.
    // The handle is read after the filling tap, so the press lands where the handle is then.
    editor->set_tool("pour");
    if (!editor->steps().valve().filled()) tap(editor->get_pour_prep_hotspot().get_center());
    const Vector2 at = editor->get_chain_handle_rect().get_center();
    press(at);
    motion(at + Vector2(0, pull));
  }

  engine::SceneTree tree;
  ProceduralMoldEditor* editor = nullptr;
};

}  // namespace vellicor::mold_test

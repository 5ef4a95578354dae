// A scene tree with a known window size and helpers that feed synthetic
// events, shared by the UI tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"

namespace vellicor::engine::ui_test {

// A control that records what reaches it and accepts it when asked to.
class Probe : public Control {
 public:
  explicit Probe(std::string name, Rect2 rect = Rect2(), bool accept = false)
      : Control(std::move(name)), accept_(accept) {
    set_position(rect.position);
    set_size(rect.size);
  }
  // Every event adds to events, but only mouse events and screen touches add to positions, so an
  // index into one list need not match the other. Recording comes before the accept, so an
  // accepted event is logged too.
  void _gui_input(const InputEvent& event) override {
    events.push_back(event.as_text());
    if (const auto* m = dynamic_cast<const InputEventMouse*>(&event))
      positions.push_back(m->position);
    if (const auto* t = dynamic_cast<const InputEventScreenTouch*>(&event))
      positions.push_back(t->position);
    if (accept_) accept_event();
  }
  std::vector<std::string> events;
  std::vector<Vector2> positions;

 private:
  bool accept_;
};

// Counts the events that reach `_unhandled_input`.
class UnhandledCounter : public Node {
 public:
  UnhandledCounter() : Node("Unhandled") {}
  void _unhandled_input(const InputEvent& event) override { seen.push_back(event.as_text()); }
  std::vector<std::string> seen;
};

// Each test gets its own tree with an 800 by 600 window, and the helpers send events through
// dispatch_input, so they take the tree's own route to the controls.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    tree.get_root()->set_size(Vector2i(800, 600));
    scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
    // The counter is a child of the root, beside the scene rather than in it.
    unhandled = tree.get_root()->create_child<UnhandledCounter>();
  }

  template <typename T>
  T* add(std::unique_ptr<T> node, Node* parent = nullptr) {
    // The tree takes ownership. The returned pointer is borrowed and must not be used once the
    // node is freed. Without a parent the node goes under the scene.
    return (parent ? parent : scene)->add_child(std::move(node));
  }

  void click(Vector2 at, MouseButton b = MouseButton::LEFT) {
    press(at, b);
    release(at, b);
  }
  void press(Vector2 at, MouseButton b = MouseButton::LEFT) {
    tree.dispatch_input(InputEventMouseButton(b, true, at));
  }
  void release(Vector2 at, MouseButton b = MouseButton::LEFT) {
    tree.dispatch_input(InputEventMouseButton(b, false, at));
  }
  void move(Vector2 at) {
    InputEventMouseMotion m;
    // Both positions are set to the same window point.
    m.position = m.global_position = at;
    tree.dispatch_input(m);
  }
  void touch(int finger, bool down, Vector2 at) {
    tree.dispatch_input(InputEventScreenTouch(finger, down, at));
  }
  void drag(int finger, Vector2 at) {
    InputEventScreenDrag d;
    d.index = finger;
    d.position = at;
    tree.dispatch_input(d);
  }
  // Sends the press alone; a test that needs the release must call it again with down false.
  void key(Key k, bool down = true) { tree.dispatch_input(InputEventKey(k, down)); }
  // The whole string travels as one text event, not one for each character.
  void type(const std::string& text) { tree.dispatch_input(InputEventText(text)); }

  SceneTree tree;
  // Both pointers refer to nodes the tree owns.
  Node* scene = nullptr;
  UnhandledCounter* unhandled = nullptr;
};

}  // namespace vellicor::engine::ui_test

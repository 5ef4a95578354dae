// A headless tree for the parchment widgets: synthetic pointer events go
// through the tree's real dispatch, and a catcher that stands before the
// widgets in tree order (so it hears the unhandled input after them) tells
// whether an event was left to later receivers.
#pragma once

#include <memory>

#include "engine/canvas/node_2d.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"

namespace vellicor::test {

class InputCatcher : public engine::Node {
 public:
  InputCatcher() : Node("Catcher") {}
  int heard = 0;
  void _unhandled_input(const engine::InputEvent& event) override {
    (void)event;
    ++heard;
  }
};

struct ParchmentTree {
  ParchmentTree() {
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    catcher = tree.get_root()->create_child<InputCatcher>();
    world = tree.get_root()->create_child<engine::Node2D>("World");
  }
  template <typename T>
  T* add(std::unique_ptr<T> widget) {
    T* w = world->add_child(std::move(widget));
    tree.step(1.0 / 60);
    return w;
  }
  // Each returns whether the event went on past the widgets.
  bool press(engine::Vector2 at, engine::MouseButton b = engine::MouseButton::LEFT) {
    return send(engine::InputEventMouseButton(b, true, at));
  }
  bool release(engine::Vector2 at) {
    return send(engine::InputEventMouseButton(engine::MouseButton::LEFT, false, at));
  }
  bool touch(engine::Vector2 at, bool down, int finger = 0) {
    return send(engine::InputEventScreenTouch(finger, down, at));
  }
  bool move(engine::Vector2 at) {
    engine::InputEventMouseMotion m;
    m.position = at;
    m.global_position = at;
    return send(m);
  }
  bool send(const engine::InputEvent& e) {
    const int before = catcher->heard;
    tree.dispatch_input(e);
    return catcher->heard > before;
  }

  engine::SceneTree tree;
  InputCatcher* catcher = nullptr;
  engine::Node2D* world = nullptr;
};

}  // namespace vellicor::test

// Area2D: a region of the canvas that notices the pointer. Its shapes are
// its CollisionPolygon2D children. While `input_pickable`, the pointer (the
// mouse or any finger) entering and leaving it emits mouse_entered and
// mouse_exited (once while any pointer is over it), and pointer events over
// it reach input_event / `_input_event`.
//
// Picking runs after `_unhandled_input` and only for events still
// unhandled; an event handled earlier (a control under the pointer, say)
// counts as the pointer being over nothing. Of overlapping areas only the
// topmost by draw order gets an event: canvas layer, then z index, then
// tree order. Areas of sub-viewports are not picked.
#pragma once

#include <string>

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {

class InputEvent;
class SceneTree;

class Area2D : public Node2D {
 public:
  Area2D();
  explicit Area2D(std::string name);
  std::string get_class_name() const override { return "Area2D"; }

  bool is_pickable() const { return input_pickable_; }
  void set_pickable(bool on) { input_pickable_ = on; }

  // The index among the shape children of the first that holds the point
  // (viewport pixels), or -1.
  int shape_at_screen_point(Vector2 screen_point) const;
  // Whether a pointer is over it now.
  bool is_pointer_over() const { return pointers_over_ > 0; }

  // Events arrive as dispatched (positions in viewport pixels).
  virtual void _input_event(Viewport* viewport, const InputEvent& event, int shape_idx) {
    (void)viewport;
    (void)event;
    (void)shape_idx;
  }
  virtual void _mouse_enter() {}
  virtual void _mouse_exit() {}

  void _notification(int what) override;

  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<Viewport*, const InputEvent&, int> input_event;

 private:
  friend class AreaPicker;
  int pointers_over_ = 0;
  bool input_pickable_ = true;
};

// The topmost pickable area of `tree`'s root viewport under `screen_point`
// (null when none); `shape_idx` gets the shape's index.
Area2D* pick_area(const SceneTree& tree, Vector2 screen_point, int* shape_idx = nullptr);

}  // namespace vellicor::engine

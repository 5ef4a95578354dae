// Viewport: the root node of a scene tree, standing for the window. Its size
// is the window in pixels (no content scaling: screens scale themselves from
// their design sizes). It also carries the "handled" mark of the input event
// being dispatched.
//
// Drawing code extends this (image read-back, canvas transform); the tree
// takes a custom root through its constructor.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vellicor::engine {

class Image;

class Viewport : public Node {
 public:
  Viewport();
  std::string get_class_name() const override { return "Viewport"; }

  Vector2i get_size() const { return size_; }
  // Changes the size and, when it differs, emits size_changed and sends
  // NOTIFICATION_WM_SIZE_CHANGED to the whole tree.
  void set_size(Vector2i size);
  Rect2 get_visible_rect() const { return Rect2(0, 0, size_.x, size_.y); }
  // The last rendered frame (straight alpha, top row first); empty when
  // nothing renders this viewport. Defined by the canvas renderer
  // (engine_canvas), which callers then link.
  Image get_image() const;

  // Stops the event being dispatched from reaching further receivers.
  // Harmless when no dispatch runs (a test calling a handler directly).
  void set_input_as_handled();
  bool is_input_handled() const { return input_handled_; }

  // Where the pointer was last seen, in viewport pixels.
  Vector2 get_mouse_position() const { return mouse_position_; }
  void set_mouse_position(Vector2 p) { mouse_position_ = p; }

  Signal<> size_changed;

 private:
  friend class SceneTree;
  Vector2i size_;
  Vector2 mouse_position_;
  bool input_handled_ = false;
  int dispatch_depth_ = 0;
};

}  // namespace vellicor::engine

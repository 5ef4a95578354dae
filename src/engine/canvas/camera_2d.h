// Camera2D: which part of the canvas a viewport shows. The camera's global
// position (plus `offset`) lands on the viewport's centre; zoom above 1
// magnifies, so the visible rect is the viewport size divided by zoom. One
// camera per viewport is current: the first enabled one to enter, or the
// last one made current.
#pragma once

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {

class Camera2D : public Node2D {
 public:
  Camera2D();
  explicit Camera2D(std::string name);
  ~Camera2D() override;
  std::string get_class_name() const override { return "Camera2D"; }

  Vector2 get_zoom() const { return zoom_; }
  // Components at or below zero are refused (kept as they were).
  void set_zoom(Vector2 zoom);
  Vector2 get_offset() const { return offset_; }
  void set_offset(Vector2 offset) { offset_ = offset; }
  bool is_enabled() const { return enabled_; }
  void set_enabled(bool enabled);

  void make_current();
  bool is_current() const;

  // The canvas point shown at the viewport's centre.
  Vector2 get_screen_center_position() const;
  // Canvas to viewport pixels while this camera is current.
  Transform2D get_camera_transform() const;
  // The canvas rect the viewport shows through this camera.
  Rect2 get_visible_rect() const;

  void _notification(int what) override;

 private:
  Vector2 zoom_{1, 1};
  Vector2 offset_;
  bool enabled_ = true;
};

// The current camera of `viewport` (null: none, the canvas maps 1:1).
Camera2D* get_current_camera(const Viewport* viewport);
// The default canvas's transform to `viewport` pixels (identity without a camera).
Transform2D viewport_canvas_transform(const Viewport* viewport);

}  // namespace vellicor::engine

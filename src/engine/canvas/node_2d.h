// Node2D: a canvas item with a position, rotation (radians, clockwise on
// screen) and scale, relative to its canvas item parent.
#pragma once

#include "engine/canvas/canvas_item.h"

namespace vellicor::engine {

class Node2D : public CanvasItem {
 public:
  Node2D();
  explicit Node2D(std::string name);
  std::string get_class_name() const override { return "Node2D"; }

  Vector2 get_position() const { return position_; }
  void set_position(Vector2 p) { position_ = p; }
  double get_rotation() const { return rotation_; }
  void set_rotation(double radians) { rotation_ = radians; }
  double get_rotation_degrees() const;
  void set_rotation_degrees(double degrees);
  Vector2 get_scale() const { return scale_; }
  void set_scale(Vector2 s) { scale_ = s; }
  void translate(Vector2 offset) { position_ += offset; }
  void rotate(double radians) { rotation_ += radians; }

  Transform2D get_transform() const override;
  void set_transform(const Transform2D& t);

  Vector2 get_global_position() const;
  void set_global_position(Vector2 p);
  double get_global_rotation() const;
  void set_global_rotation(double radians);
  Vector2 get_global_scale() const;
  void set_global_transform(const Transform2D& t);

  // Between canvas coordinates and this node's local units.
  Vector2 to_local(Vector2 global_point) const;
  Vector2 to_global(Vector2 local_point) const;
  // Turns the node so its +x axis points at `global_point`.
  void look_at(Vector2 global_point);
  double get_angle_to(Vector2 global_point) const;

 private:
  Vector2 position_;
  double rotation_ = 0.0;
  Vector2 scale_{1, 1};
};

}  // namespace vellicor::engine

/*
 * Keeps position, rotation and scale as separate local values and builds the transform from them
 * on request. Global values are not stored: the getters derive them from get_global_transform(),
 * and the setters convert through the canvas item parent's global transform, then write the local
 * values. Without such a parent, global and local are the same.
 */
#include "engine/canvas/node_2d.h"

#include <cmath>

namespace vellicor::engine {

Node2D::Node2D() : CanvasItem("Node2D") {}
Node2D::Node2D(std::string name) : CanvasItem(std::move(name)) {}

double Node2D::get_rotation_degrees() const {
  return rotation_ * 180.0 / M_PI;
}
void Node2D::set_rotation_degrees(double degrees) {
  rotation_ = degrees * M_PI / 180.0;
}

Transform2D Node2D::get_transform() const {
  return Transform2D::from_parts(rotation_, scale_, position_);
}

// Only three parts are kept, so a skew in `t` is lost and get_transform() may not give `t` back.
void Node2D::set_transform(const Transform2D& t) {
  position_ = t.origin;
  rotation_ = t.get_rotation();
  scale_ = t.get_scale();
}

Vector2 Node2D::get_global_position() const {
  return get_global_transform().origin;
}

void Node2D::set_global_position(Vector2 p) {
  CanvasItem* parent = get_parent_item();
  position_ = parent ? parent->get_global_transform().affine_inverse().xform(p) : p;
}

double Node2D::get_global_rotation() const {
  return get_global_transform().get_rotation();
}

void Node2D::set_global_rotation(double radians) {
  CanvasItem* parent = get_parent_item();
  // Under a parent turned by 0.5, asking for 2.0 stores 1.5.
  rotation_ = parent ? radians - parent->get_global_transform().get_rotation() : radians;
}

Vector2 Node2D::get_global_scale() const {
  return get_global_transform().get_scale();
}

void Node2D::set_global_transform(const Transform2D& t) {
  CanvasItem* parent = get_parent_item();
  set_transform(parent ? parent->get_global_transform().affine_inverse() * t : t);
}

Vector2 Node2D::to_local(Vector2 global_point) const {
  return get_global_transform().affine_inverse().xform(global_point);
}

Vector2 Node2D::to_global(Vector2 local_point) const {
  return get_global_transform().xform(local_point);
}

double Node2D::get_angle_to(Vector2 global_point) const {
  // Going through local space undoes the node's own rotation, so 0 means its +x axis already faces
  // the point.
  Vector2 local = to_local(global_point);
  return std::atan2(double(local.y), double(local.x));
}

void Node2D::look_at(Vector2 global_point) {
  Vector2 from = get_global_position();
  set_global_rotation(std::atan2(double(global_point.y - from.y), double(global_point.x - from.x)));
}

}  // namespace vellicor::engine

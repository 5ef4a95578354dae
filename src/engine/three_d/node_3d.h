// Node3D: a node placed in 3D by a position, Euler rotation (radians, Y-X-Z
// order, see transform_3d.h) and scale, relative to its Node3D parent. A
// parent that is no Node3D starts a fresh chain, like the canvas does for
// 2D. Hidden nodes hide their 3D subtree. 3D nodes draw only inside a
// viewport that has a Camera3D (see renderer_3d.h).
#pragma once

#include <string>

#include "engine/scene/node.h"
#include "engine/three_d/transform_3d.h"

namespace vellicor::engine {

class Node3D : public Node {
 public:
  Node3D();
  explicit Node3D(std::string name);
  ~Node3D() override;
  std::string get_class_name() const override { return "Node3D"; }

  Vector3 get_position() const { return position_; }
  void set_position(Vector3 p) { position_ = p; }
  Vector3 get_rotation() const { return rotation_; }
  void set_rotation(Vector3 euler_radians) { rotation_ = euler_radians; }
  Vector3 get_rotation_degrees() const;
  void set_rotation_degrees(Vector3 degrees);
  Vector3 get_scale() const { return scale_; }
  void set_scale(Vector3 s) { scale_ = s; }

  // Local to parent.
  Transform3D get_transform() const;
  // Takes position, rotation and scale apart from `t` (shear is lost).
  void set_transform(const Transform3D& t);
  // Local to world (the chain of Node3D parents).
  Transform3D get_global_transform() const;
  void set_global_transform(const Transform3D& t);
  Vector3 get_global_position() const { return get_global_transform().origin; }
  void set_global_position(Vector3 p);
  // The node's −z toward `target` (world), its y as close to `up` as it
  // can be; the scale stays. A target at the node's own place is refused
  // with a warning.
  void look_at(Vector3 target, Vector3 up = Vector3(0, 1, 0));
  // Moves to `position` (world), then looks at `target`.
  void look_at_from_position(Vector3 position, Vector3 target, Vector3 up = Vector3(0, 1, 0));

  bool is_visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  void show() { visible_ = true; }
  void hide() { visible_ = false; }
  // Visible, and every Node3D above it up to the chain's start.
  bool is_visible_in_tree() const;

  // The Node3D parent, or null where the chain starts.
  Node3D* get_parent_node_3d() const;
  // Live Node3D objects in the process (the renderer skips viewports fast
  // while there are none).
  static int live_count();

 private:
  Vector3 position_;
  Vector3 rotation_;
  Vector3 scale_{1, 1, 1};
  bool visible_ = true;
};

}  // namespace vellicor::engine

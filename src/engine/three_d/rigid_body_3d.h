// Bodies as plain data: nothing simulates them. A RigidBody3D records how a
// physics engine would treat it (frozen, kinematic, gravity scale, layers)
// and moves only when a script sets its transform; CollisionShape3D holds
// its shape, such as the convex hull points of a die.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/three_d/node_3d.h"

namespace vellicor::engine {

class Shape3D {
 public:
  virtual ~Shape3D() = default;
  virtual std::string get_class_name() const = 0;
};

class ConvexPolygonShape3D : public Shape3D {
 public:
  std::string get_class_name() const override { return "ConvexPolygonShape3D"; }
  const std::vector<Vector3>& get_points() const { return points_; }
  void set_points(std::vector<Vector3> points) { points_ = std::move(points); }

 private:
  std::vector<Vector3> points_;
};

class RigidBody3D : public Node3D {
 public:
  enum class FreezeMode { STATIC, KINEMATIC };

  RigidBody3D();
  explicit RigidBody3D(std::string name);
  std::string get_class_name() const override { return "RigidBody3D"; }

  bool is_freeze_enabled() const { return freeze_; }
  void set_freeze_enabled(bool on) { freeze_ = on; }
  FreezeMode get_freeze_mode() const { return freeze_mode_; }
  void set_freeze_mode(FreezeMode m) { freeze_mode_ = m; }
  double get_gravity_scale() const { return gravity_scale_; }
  void set_gravity_scale(double g) { gravity_scale_ = g; }
  uint32_t get_collision_layer() const { return collision_layer_; }
  void set_collision_layer(uint32_t bits) { collision_layer_ = bits; }
  uint32_t get_collision_mask() const { return collision_mask_; }
  void set_collision_mask(uint32_t bits) { collision_mask_ = bits; }

 private:
  bool freeze_ = false;
  FreezeMode freeze_mode_ = FreezeMode::STATIC;
  double gravity_scale_ = 1.0;
  uint32_t collision_layer_ = 1;
  uint32_t collision_mask_ = 1;
};

class CollisionShape3D : public Node3D {
 public:
  CollisionShape3D();
  explicit CollisionShape3D(std::string name);
  std::string get_class_name() const override { return "CollisionShape3D"; }

  const std::shared_ptr<Shape3D>& get_shape() const { return shape_; }
  void set_shape(std::shared_ptr<Shape3D> shape) { shape_ = std::move(shape); }
  bool is_disabled() const { return disabled_; }
  void set_disabled(bool on) { disabled_ = on; }

 private:
  std::shared_ptr<Shape3D> shape_;
  bool disabled_ = false;
};

}  // namespace vellicor::engine

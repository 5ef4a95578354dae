// The 3D side of the dice roll overlay: an offscreen viewport
// ("Dice3DViewport") with a transparent background that renders every
// frame, holding "Dice3DWorld" with an orthographic "DiceCamera", the
// "DiceKeyLight", the translucent "ParchmentTablePlane" and one frozen
// kinematic body per die ("Die_%d_%s", each with its "PolyhedralMesh" and
// "ConvexCollisionShape").
//
// The viewport is the table plus VIEWPORT_PADDING on every side, and the
// camera's view is exactly that tall, so one world unit is one pixel of its
// image: drawn into the table rectangle grown by the padding, a die's world
// point lands on its table point (see combat_dice_motion.h for the spaces).
//
// Shapes are built once per side count and materials once per colour key
// for the viewport's life; a roll only replaces the bodies.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat_ui/combat_dice_roll.h"
#include "engine/canvas/sub_viewport.h"

namespace vellicor::engine {
class ArrayMesh;
class Camera3D;
class ConvexPolygonShape3D;
class DirectionalLight3D;
class MeshInstance3D;
class Node3D;
class RigidBody3D;
class StandardMaterial3D;
}  // namespace vellicor::engine

namespace vellicor {

class CombatDiceViewport : public engine::SubViewport {
 public:
  static constexpr double CAMERA_DISTANCE = 720.0;
  static constexpr double TABLE_PLANE_DEPTH = -34.0;

  CombatDiceViewport();
  std::string get_class_name() const override { return "CombatDiceViewport"; }

  // Sizes the viewport, the camera's view and the table plane for a table
  // of `table_size` pixels.
  void configure(engine::Vector2 table_size);
  engine::Vector2 get_table_size() const { return table_size_; }

  // Releases the current bodies at once and makes one per die.
  void rebuild_dice(const std::vector<combat_dice::Die>& dice);
  // Places body `index` at a table point with its Euler rotation.
  // The dice's size on the table, times their world sizes (1: as built).
  void set_die_scale(double scale);
  void place_die(int index, engine::Vector3 table_point, engine::Vector3 rotation_euler);
  int get_die_count() const { return int(bodies_.size()); }
  // Null when there is no such body.
  engine::RigidBody3D* get_die_body(int index) const;

  engine::Camera3D* get_camera() const { return camera_; }
  // How many shapes and materials were ever built (the caches' misses).
  int get_shape_build_count() const { return shape_builds_; }
  int get_material_build_count() const { return material_builds_; }

 private:
  struct Shape {
    std::shared_ptr<engine::ArrayMesh> mesh;
    std::shared_ptr<engine::ConvexPolygonShape3D> hull;
  };
  const Shape& shape_for(int sides);
  const std::shared_ptr<engine::StandardMaterial3D>& material_for(const combat_dice::Die& die);

  // Children this viewport made and owns for its whole life.
  engine::Node3D* world_ = nullptr;
  engine::Camera3D* camera_ = nullptr;
  engine::DirectionalLight3D* light_ = nullptr;
  engine::MeshInstance3D* plane_ = nullptr;
  std::vector<engine::NodeRef<engine::RigidBody3D>> bodies_;
  std::vector<double> body_scales_;
  double die_scale_ = 1.0;
  engine::Vector2 table_size_{260, 82};
  std::map<int, Shape> shapes_;
  std::map<std::string, std::shared_ptr<engine::StandardMaterial3D>> materials_;
  int shape_builds_ = 0;
  int material_builds_ = 0;
};

}  // namespace vellicor

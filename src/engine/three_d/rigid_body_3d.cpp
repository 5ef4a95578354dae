/*
 * Constructs the two node types; each default constructor passes its class name on as the node's
 * name.
 */
#include "engine/three_d/rigid_body_3d.h"

namespace vellicor::engine {

RigidBody3D::RigidBody3D() : RigidBody3D("RigidBody3D") {}
RigidBody3D::RigidBody3D(std::string name) : Node3D(std::move(name)) {}

CollisionShape3D::CollisionShape3D() : CollisionShape3D("CollisionShape3D") {}
CollisionShape3D::CollisionShape3D(std::string name) : Node3D(std::move(name)) {}

}  // namespace vellicor::engine

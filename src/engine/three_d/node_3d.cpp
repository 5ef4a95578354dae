/*
 * Keeps a node's placement as position, Euler rotation and scale, and computes transforms from
 * them on demand, so no stored matrix goes stale when a parent moves. Global getters climb the
 * chain of Node3D parents. Global setters go the other way, through the inverse of the parent's
 * global transform.
 */
#include "engine/three_d/node_3d.h"

#include <atomic>

#include "engine/core/log.h"
#include "engine/three_d/renderer_3d.h"

namespace vellicor::engine {

namespace {
std::atomic<int> g_live{0};
}

Node3D::Node3D() : Node3D("Node3D") {}

Node3D::Node3D(std::string name) : Node(std::move(name)) {
  ++g_live;
  // The canvas renderer learns of the 3D pass once 3D nodes exist.
  install_3d_scene_pass();
}

Node3D::~Node3D() {
  --g_live;
}

int Node3D::live_count() {
  return g_live.load();
}

Vector3 Node3D::get_rotation_degrees() const {
  return Vector3(rad_to_deg(rotation_.x), rad_to_deg(rotation_.y), rad_to_deg(rotation_.z));
}

void Node3D::set_rotation_degrees(Vector3 d) {
  rotation_ = Vector3(deg_to_rad(d.x), deg_to_rad(d.y), deg_to_rad(d.z));
}

Transform3D Node3D::get_transform() const {
  return Transform3D::from_parts(position_, rotation_, scale_);
}

void Node3D::set_transform(const Transform3D& t) {
  position_ = t.origin;
  scale_ = t.basis.get_scale();
  // A mirrored basis keeps its mirror in the scale's x.
  if (t.basis.determinant() < 0) scale_.x = -scale_.x;
  // Dividing the scale out leaves a rotation for get_euler: a scale of (2, 1, 1) multiplies by
  // (0.5, 1, 1). A zero scale is divided as 1 to avoid infinities.
  Basis rot = t.basis * Basis::from_scale(Vector3(1 / (scale_.x != 0 ? scale_.x : 1),
                                                  1 / (scale_.y != 0 ? scale_.y : 1),
                                                  1 / (scale_.z != 0 ? scale_.z : 1)));
  rotation_ = rot.get_euler();
}

Node3D* Node3D::get_parent_node_3d() const {
  return dynamic_cast<Node3D*>(get_parent());
}

Transform3D Node3D::get_global_transform() const {
  Transform3D t = get_transform();
  // Each parent multiplies from the left, so the node's own transform applies first and the
  // topmost parent's last.
  for (Node3D* p = get_parent_node_3d(); p; p = p->get_parent_node_3d()) t = p->get_transform() * t;
  return t;
}

void Node3D::set_global_transform(const Transform3D& t) {
  Node3D* p = get_parent_node_3d();
  set_transform(p ? p->get_global_transform().affine_inverse() * t : t);
}

void Node3D::set_global_position(Vector3 pos) {
  Node3D* p = get_parent_node_3d();
  position_ = p ? p->get_global_transform().affine_inverse().xform(pos) : pos;
}

void Node3D::look_at(Vector3 target, Vector3 up) {
  Transform3D g = get_global_transform();
  Vector3 forward = target - g.origin;
  if (forward.length() < 1e-9) {
    log_warn("Node3D.look_at: " + get_name() + " cannot look at its own position");
    return;
  }
  Vector3 s = get_scale();
  // Built in world space at the node's present origin, then brought into the parent's space below.
  Transform3D want(Basis::looking_at(forward, up) * Basis::from_scale(s), g.origin);
  Node3D* p = get_parent_node_3d();
  Transform3D local = p ? p->get_global_transform().affine_inverse() * want : want;
  position_ = local.origin;
  // The parent's inverse may have put scale into the basis, which would spoil the angles. The
  // node's own scale was saved in s.
  Basis rot = local.basis.orthonormalized();
  rotation_ = rot.get_euler();
  scale_ = s;
}

void Node3D::look_at_from_position(Vector3 position, Vector3 target, Vector3 up) {
  // The move comes first because look_at measures its direction from the node's current place. It
  // stands even if look_at then refuses the target.
  set_global_position(position);
  look_at(target, up);
}

bool Node3D::is_visible_in_tree() const {
  for (const Node3D* n = this; n; n = n->get_parent_node_3d())
    if (!n->visible_) return false;
  return true;
}

}  // namespace vellicor::engine

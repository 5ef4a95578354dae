/*
 * Holds the settings of a view and turns them into a view transform and a projection matrix. The
 * single-value setters keep the old value on non-finite input and clamp the rest, near and far
 * each limited by the other. The current flag lives on the cameras, so finding the current one
 * means walking the viewport's 3D nodes.
 */
#include "engine/three_d/camera_3d.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_item.h"
#include "engine/scene/viewport.h"
#include "engine/three_d/renderer_3d.h"

namespace vellicor::engine {

Camera3D::Camera3D() : Camera3D("Camera3D") {}

Camera3D::Camera3D(std::string name) : Node3D(std::move(name)) {}

void Camera3D::set_fov(double degrees) {
  if (std::isfinite(degrees)) fov_ = std::clamp(degrees, 1.0, 179.0);
}

void Camera3D::set_size(double size) {
  if (std::isfinite(size)) size_ = std::max(0.001, size);
}

void Camera3D::set_near(double z_near) {
  if (!std::isfinite(z_near)) return;
  near_ = std::clamp(z_near, 1e-4, far_ * 0.999);
}

void Camera3D::set_far(double z_far) {
  if (!std::isfinite(z_far)) return;
  far_ = std::max(z_far, near_ * 1.001);
}

void Camera3D::set_orthogonal(double size, double z_near, double z_far) {
  projection_ = ProjectionType::ORTHOGONAL;
  set_size(size);
  // Written directly because set_far would clamp against the old near: with near at 10, asking for
  // 0.1 to 5 would leave far at 10.01.
  far_ = std::max(z_far, 1e-3);
  set_near(z_near);
}

void Camera3D::set_perspective(double fov_degrees, double z_near, double z_far) {
  projection_ = ProjectionType::PERSPECTIVE;
  set_fov(fov_degrees);
  far_ = std::max(z_far, 1e-3);
  set_near(z_near);
}

void Camera3D::set_current(bool on) {
  if (on) {
    // Without a viewport no other camera is touched; only this flag is set.
    if (Viewport* vp = find_viewport(this))
      for_each_node_3d(*vp, [&](Node3D& n) {
        if (auto* c = dynamic_cast<Camera3D*>(&n); c && c != this) c->current_ = false;
      });
  }
  current_ = on;
}

Transform3D Camera3D::get_view_transform() const {
  Transform3D g = get_global_transform();
  // Scale is removed first, so a scaled camera or parent doesn't resize the view.
  g.basis = g.basis.orthonormalized();
  return g.affine_inverse();
}

Projection Camera3D::get_projection_matrix(double aspect) const {
  aspect = aspect > 0 && std::isfinite(aspect) ? aspect : 1.0;
  if (projection_ == ProjectionType::ORTHOGONAL)
    return Projection::orthographic(size_, aspect, near_, far_);
  return Projection::perspective(fov_, aspect, near_, far_);
}

Camera3D* Camera3D::find_current(Viewport& viewport) {
  Camera3D* first = nullptr;
  Camera3D* current = nullptr;
  for_each_node_3d(viewport, [&](Node3D& n) {
    auto* c = dynamic_cast<Camera3D*>(&n);
    if (!c) return;
    if (!first) first = c;
    if (c->current_ && !current) current = c;
  });
  return current ? current : first;
}

}  // namespace vellicor::engine

/*
 * Limits the light's energy and derives its direction from the node's global transform.
 */
#include "engine/three_d/directional_light_3d.h"

#include <cmath>

namespace vellicor::engine {

DirectionalLight3D::DirectionalLight3D() : DirectionalLight3D("DirectionalLight3D") {}

DirectionalLight3D::DirectionalLight3D(std::string name) : Node3D(std::move(name)) {}

void DirectionalLight3D::set_energy(double energy) {
  energy_ = std::isfinite(energy) ? std::max(0.0, energy) : 0.0;
}

Vector3 DirectionalLight3D::get_direction() const {
  Vector3 d = get_global_transform().basis.xform(Vector3(0, 0, -1));
  // A basis scaled to zero leaves no direction to normalise, so the unrotated one stands in.
  return d.length() > 0 ? d.normalized() : Vector3(0, 0, -1);
}

}  // namespace vellicor::engine

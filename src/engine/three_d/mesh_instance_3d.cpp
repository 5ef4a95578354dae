/*
 * Picks the material for each surface of a mesh. Per-surface overrides sit in a list that grows on
 * demand and is independent of the mesh, so it may be shorter or longer than the mesh's surface
 * count.
 */
#include "engine/three_d/mesh_instance_3d.h"

#include <string>

#include "engine/core/log.h"

namespace vellicor::engine {

MeshInstance3D::MeshInstance3D() : MeshInstance3D("MeshInstance3D") {}

MeshInstance3D::MeshInstance3D(std::string name) : Node3D(std::move(name)) {}

int MeshInstance3D::get_surface_override_material_count() const {
  return mesh_ ? mesh_->get_surface_count() : 0;
}

std::shared_ptr<Material3D> MeshInstance3D::get_surface_override_material(int surface) const {
  if (surface < 0 || size_t(surface) >= surface_overrides_.size()) return nullptr;
  return surface_overrides_[size_t(surface)];
}

void MeshInstance3D::set_surface_override_material(int surface, std::shared_ptr<Material3D> m) {
  if (surface < 0) {
    log_warn("MeshInstance3D.set_surface_override_material: no surface " + std::to_string(surface));
    return;
  }
  // Setting surface 2 on an empty list makes three slots; the null ones at 0 and 1 count as no
  // override.
  if (size_t(surface) >= surface_overrides_.size()) surface_overrides_.resize(size_t(surface) + 1);
  surface_overrides_[size_t(surface)] = std::move(m);
}

std::shared_ptr<Material3D> MeshInstance3D::get_active_material(int surface) const {
  if (!mesh_ || surface < 0 || surface >= mesh_->get_surface_count()) return nullptr;
  if (material_override_) return material_override_;
  if (auto m = get_surface_override_material(surface)) return m;
  if (auto m = mesh_->surface_get_material(surface)) return m;
  return default_material();
}

const std::shared_ptr<StandardMaterial3D>& MeshInstance3D::default_material() {
  // Created on first use and shared by all instances, so a change to it shows on every surface
  // that falls back to it.
  static const std::shared_ptr<StandardMaterial3D> m = std::make_shared<StandardMaterial3D>();
  return m;
}

}  // namespace vellicor::engine

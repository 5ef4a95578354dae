// MeshInstance3D: shows a mesh at the node's transform. Each surface draws
// with its active material: the node-wide override when set, else the
// node's override for that surface, else the mesh surface's own material,
// else a plain white lit material.
#pragma once

#include <memory>
#include <vector>

#include "engine/three_d/material_3d.h"
#include "engine/three_d/mesh.h"
#include "engine/three_d/node_3d.h"

namespace vellicor::engine {

class MeshInstance3D : public Node3D {
 public:
  MeshInstance3D();
  explicit MeshInstance3D(std::string name);
  std::string get_class_name() const override { return "MeshInstance3D"; }

  const std::shared_ptr<Mesh>& get_mesh() const { return mesh_; }
  void set_mesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  // For every surface.
  const std::shared_ptr<Material3D>& get_material_override() const { return material_override_; }
  void set_material_override(std::shared_ptr<Material3D> m) { material_override_ = std::move(m); }
  // One slot per surface of the current mesh.
  int get_surface_override_material_count() const;
  std::shared_ptr<Material3D> get_surface_override_material(int surface) const;
  // Kept when the mesh changes; a negative surface is refused with a warning.
  void set_surface_override_material(int surface, std::shared_ptr<Material3D> m);
  // What `surface` draws with (null only when there is no such surface).
  std::shared_ptr<Material3D> get_active_material(int surface) const;

  // The material surfaces fall back to.
  static const std::shared_ptr<StandardMaterial3D>& default_material();

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material3D> material_override_;
  std::vector<std::shared_ptr<Material3D>> surface_overrides_;
};

}  // namespace vellicor::engine

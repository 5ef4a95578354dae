// Triangle meshes for MeshInstance3D: ArrayMesh (surfaces built from arrays
// of positions, normals, colours, UVs and indices, rebuilt as often as the
// caller likes) and QuadMesh (a quad in the x-y plane facing +z, centred on
// the origin; 1 × 1 by default).
//
// A surface's arrays are checked when added: optional arrays are empty or
// as long as the positions; indices (optional) come in threes and stay in
// range; without indices the positions are taken three at a time. Missing
// normals are made from the triangles (area-weighted, per vertex); missing
// colours read as white and missing UVs as (0, 0).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

class Material3D;

struct MeshArrays {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;
  std::vector<int32_t> indices;
};

struct Aabb {
  Vector3 position;
  Vector3 size;
  Vector3 get_center() const { return position + size * 0.5; }
};

// GPU copies that the 3D renderer keeps on the mesh it drew.
struct MeshGpuCache {
  virtual ~MeshGpuCache() = default;
};

class Mesh {
 public:
  virtual ~Mesh() = default;
  int get_surface_count() const { return int(surfaces_.size()); }
  // Empty arrays for an index out of range.
  const MeshArrays& surface_get_arrays(int surface) const;
  std::shared_ptr<Material3D> surface_get_material(int surface) const;
  void surface_set_material(int surface, std::shared_ptr<Material3D> material);
  // Triangles of the surface (index count / 3, or vertex count / 3).
  int surface_get_triangle_count(int surface) const;
  Aabb surface_get_aabb(int surface) const;
  Aabb get_aabb() const;
  // Bumped on every change of the geometry.
  uint64_t get_version() const { return version_; }

  // The renderer's cache (created and checked against the version by it).
  std::unique_ptr<MeshGpuCache>& gpu_cache() const { return gpu_; }

 protected:
  struct Surface {
    MeshArrays arrays;
    std::shared_ptr<Material3D> material;
    Aabb aabb;
  };
  // Checks and completes `arrays` (normals made when missing); false and a
  // warning for bad arrays.
  static bool prepare(MeshArrays& arrays, const char* who);
  void push_surface(MeshArrays arrays, std::shared_ptr<Material3D> material);
  void drop_surfaces();

 private:
  std::vector<Surface> surfaces_;
  uint64_t version_ = 1;
  mutable std::unique_ptr<MeshGpuCache> gpu_;
};

class ArrayMesh : public Mesh {
 public:
  // A triangle-list surface; false (and nothing added) for bad arrays.
  bool add_surface_from_arrays(MeshArrays arrays, std::shared_ptr<Material3D> material = nullptr);
  void clear_surfaces() { drop_surfaces(); }
};

class QuadMesh : public Mesh {
 public:
  explicit QuadMesh(Vector2 size = Vector2(1, 1));
  Vector2 get_size() const { return size_; }
  void set_size(Vector2 size);
  std::shared_ptr<Material3D> get_material() const { return surface_get_material(0); }
  void set_material(std::shared_ptr<Material3D> m) { surface_set_material(0, std::move(m)); }

 private:
  void build();
  Vector2 size_;
};

}  // namespace vellicor::engine

/*
 * Stores triangle surfaces and answers queries about them by index. Arrays from a caller go
 * through prepare, which checks them and fills in normals, and then push_surface, which stores
 * them with their bounding box. QuadMesh builds arrays it knows to be well formed and goes
 * straight to push_surface. Adding or dropping surfaces raises the version, which tells a renderer
 * that its GPU copies are out of date.
 */
#include "engine/three_d/mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace vellicor::engine {

namespace {
const MeshArrays EMPTY_ARRAYS;

Aabb bounds(const std::vector<Vector3>& v) {
  if (v.empty()) return Aabb();
  // Starting from the first point, not from zero, keeps the origin out of the box unless the
  // points reach it.
  Vector3 lo = v[0], hi = v[0];
  for (const Vector3& p : v) {
    lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  return Aabb{lo, hi - lo};
}
}  // namespace

const MeshArrays& Mesh::surface_get_arrays(int surface) const {
  // The result is a reference, so a bad index needs an object that outlives the call. References
  // to real surfaces last only until surfaces are added or dropped.
  if (surface < 0 || surface >= get_surface_count()) return EMPTY_ARRAYS;
  return surfaces_[size_t(surface)].arrays;
}

std::shared_ptr<Material3D> Mesh::surface_get_material(int surface) const {
  if (surface < 0 || surface >= get_surface_count()) return nullptr;
  return surfaces_[size_t(surface)].material;
}

void Mesh::surface_set_material(int surface, std::shared_ptr<Material3D> material) {
  if (surface < 0 || surface >= get_surface_count()) {
    log_warn("Mesh.surface_set_material: no surface " + std::to_string(surface));
    return;
  }
  // The version stays as it is, since the geometry hasn't changed.
  surfaces_[size_t(surface)].material = std::move(material);
}

int Mesh::surface_get_triangle_count(int surface) const {
  const MeshArrays& a = surface_get_arrays(surface);
  // A quad with 4 vertices and 6 indices counts 6 / 3 = 2 triangles. A bad index gets the empty
  // arrays and so counts 0.
  return int((a.indices.empty() ? a.vertices.size() : a.indices.size()) / 3);
}

Aabb Mesh::surface_get_aabb(int surface) const {
  if (surface < 0 || surface >= get_surface_count()) return Aabb();
  return surfaces_[size_t(surface)].aabb;
}

Aabb Mesh::get_aabb() const {
  std::vector<Vector3> corners;
  for (const Surface& s : surfaces_) {
    corners.push_back(s.aabb.position);
    corners.push_back(s.aabb.position + s.aabb.size);
  }
  return bounds(corners);
}

// All checks come before the first write, so refused arrays are left unchanged. The index check
// must also precede the normal loop, which uses indices unchecked.
bool Mesh::prepare(MeshArrays& a, const char* who) {
  auto refuse = [&](const std::string& why) {
    log_warn(std::string(who) + ": " + why);
    return false;
  };
  const size_t n = a.vertices.size();
  if (!a.normals.empty() && a.normals.size() != n)
    return refuse("normals and positions differ in count");
  if (!a.colors.empty() && a.colors.size() != n)
    return refuse("colours and positions differ in count");
  if (!a.uvs.empty() && a.uvs.size() != n) return refuse("UVs and positions differ in count");
  if (a.indices.empty()) {
    if (n % 3 != 0) return refuse("positions without indices must come in threes");
  } else {
    if (a.indices.size() % 3 != 0) return refuse("indices must come in threes");
    for (int32_t i : a.indices)
      if (i < 0 || size_t(i) >= n) return refuse("index " + std::to_string(i) + " out of range");
  }
  for (const Vector3& v : a.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return refuse("a position is not a finite number");
  if (a.normals.empty()) {
    a.normals.assign(n, Vector3());
    const size_t count = a.indices.empty() ? n : a.indices.size();
    for (size_t t = 0; t + 2 < count; t += 3) {
      size_t i0 = a.indices.empty() ? t : size_t(a.indices[t]);
      size_t i1 = a.indices.empty() ? t + 1 : size_t(a.indices[t + 1]);
      size_t i2 = a.indices.empty() ? t + 2 : size_t(a.indices[t + 2]);
      // Unnormalised: longer for larger triangles, so they weigh more.
      Vector3 fn = (a.vertices[i1] - a.vertices[i0]).cross(a.vertices[i2] - a.vertices[i0]);
      a.normals[i0] += fn;
      a.normals[i1] += fn;
      a.normals[i2] += fn;
    }
    // Vertices that no triangle uses, or whose triangles have no area or cancel out, have a zero
    // sum and get +z instead.
    for (Vector3& v : a.normals) v = v.length() > 0 ? v.normalized() : Vector3(0, 0, 1);
  }
  return true;
}

void Mesh::push_surface(MeshArrays arrays, std::shared_ptr<Material3D> material) {
  // Measured before the arrays are moved away on the next line.
  Aabb box = bounds(arrays.vertices);
  surfaces_.push_back({std::move(arrays), std::move(material), box});
  ++version_;
}

void Mesh::drop_surfaces() {
  surfaces_.clear();
  ++version_;
}

bool ArrayMesh::add_surface_from_arrays(MeshArrays arrays, std::shared_ptr<Material3D> material) {
  if (!prepare(arrays, "ArrayMesh.add_surface_from_arrays")) return false;
  push_surface(std::move(arrays), std::move(material));
  return true;
}

QuadMesh::QuadMesh(Vector2 size) : size_(size) {
  build();
}

void QuadMesh::set_size(Vector2 size) {
  size_ = size;
  build();
}

void QuadMesh::build() {
  // Dropping the surfaces would lose the material, so it is held across the rebuild. On the first
  // build there is no surface and this is null.
  std::shared_ptr<Material3D> keep = surface_get_material(0);
  drop_surfaces();
  const double hx = size_.x * 0.5, hy = size_.y * 0.5;
  MeshArrays a;
  // Counter-clockwise from the bottom left as seen from +z. A size of (2, 4) gives x from -1 to 1
  // and y from -2 to 2.
  a.vertices = {Vector3(-hx, -hy, 0), Vector3(hx, -hy, 0), Vector3(hx, hy, 0), Vector3(-hx, hy, 0)};
  a.normals.assign(4, Vector3(0, 0, 1));
  // UV (0, 0) at the top-left corner, as images are stored.
  a.uvs = {Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)};
  a.indices = {0, 1, 2, 0, 2, 3};
  push_surface(std::move(a), std::move(keep));
}

}  // namespace vellicor::engine

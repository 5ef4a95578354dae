/*
 * Builds the cauldron node from code alone: two helpers append triangles to a MeshArrays, and
 * make_drummel_cauldron turns five filled arrays into the surfaces of one mesh. The order in which
 * the surfaces are added must match the indices in DrummelCauldronModel. add_lathe writes no
 * normals while add_torus does, so the two must not fill the same arrays. Both offset their
 * indices by the vertices already present, which lets several shapes share one surface.
 */
#include "experiments/drummel_cauldron_model.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/three_d/material_3d.h"
#include "engine/three_d/mesh.h"

namespace vellicor {

namespace {

using engine::Color;
using engine::MeshArrays;
using engine::Vector2;
using engine::Vector3;

constexpr double TAU = 6.283185307179586;
constexpr int LATHE_SEGMENTS = 40;

// Turns a profile of (radius, height) points about the y axis; each ring
// shares its vertices so the normals come out smooth.
void add_lathe(MeshArrays& a, const std::vector<std::pair<double, double>>& profile,
               Vector3 centre = Vector3()) {
  // A profile needs at least two points: the second texture coordinate divides by rings - 1, and
  // triangles need a pair of rings.
  const int rings = int(profile.size());
  const int32_t base = int32_t(a.vertices.size());
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j <= LATHE_SEGMENTS; ++j) {
      double t = TAU * j / LATHE_SEGMENTS;
      auto [r, y] = profile[size_t(i)];
      a.vertices.push_back(centre + Vector3(std::cos(t) * r, y, std::sin(t) * r));
      a.uvs.push_back(Vector2(float(double(j) / LATHE_SEGMENTS), float(double(i) / (rings - 1))));
    }
  }
  const int32_t row = LATHE_SEGMENTS + 1;
  for (int i = 0; i + 1 < rings; ++i) {
    for (int j = 0; j < LATHE_SEGMENTS; ++j) {
      // p and q are the same column on neighbouring rings. With base 0, i = 1 and j = 2 they are
      // 43 and 84, giving triangles 43, 84, 44 and 44, 84, 85.
      int32_t p = base + i * row + j, q = p + row;
      for (int32_t k : {p, q, p + 1, p + 1, q, q + 1}) a.indices.push_back(k);
    }
  }
}

// A ring of tube radius `tube` around `centre`, lying in the plane of the
// unit vectors `u` and `v`.
void add_torus(MeshArrays& a, Vector3 centre, Vector3 u, Vector3 v, double radius, double tube,
               int segments = 24, int sides = 10) {
  const int32_t base = int32_t(a.vertices.size());
  Vector3 w = u.cross(v);
  for (int i = 0; i <= segments; ++i) {
    double s = TAU * i / segments;
    Vector3 dir = u * std::cos(s) + v * std::sin(s);
    for (int j = 0; j <= sides; ++j) {
      double t = TAU * j / sides;
      Vector3 out = dir * std::cos(t) + w * std::sin(t);
      a.vertices.push_back(centre + dir * radius + out * tube);
      a.normals.push_back(out);
      a.uvs.push_back(Vector2(float(double(i) / segments), float(double(j) / sides)));
    }
  }
  const int32_t row = sides + 1;
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < sides; ++j) {
      int32_t p = base + i * row + j, q = p + row;
      for (int32_t k : {p, q, p + 1, p + 1, q, q + 1}) a.indices.push_back(k);
    }
  }
}

std::shared_ptr<engine::StandardMaterial3D> material(Color albedo, double metallic,
                                                     double roughness) {
  auto m = std::make_shared<engine::StandardMaterial3D>();
  m->set_albedo(albedo);
  m->set_metallic(metallic);
  m->set_roughness(roughness);
  m->set_cull_mode(engine::StandardMaterial3D::Cull::DISABLED);
  return m;
}

}  // namespace

std::unique_ptr<engine::MeshInstance3D> make_drummel_cauldron() {
  using M = DrummelCauldronModel;
  const double R = M::RIM_RADIUS, H = M::RIM_HEIGHT;
  auto mesh = std::make_shared<engine::ArrayMesh>();
  auto iron = material(Color(0.2f, 0.19f, 0.18f), 0.55, 0.5);

  // Outside down to the base, then the inside wall back up to the floor.
  MeshArrays body;
  add_lathe(body, {{0.0, 0.05},
                   {0.3, 0.02},
                   {0.5, 0.1},
                   {0.62, 0.3},
                   {0.63, 0.5},
                   {R + 0.02, H - 0.04},
                   {R, H},
                   {R - 0.04, H - 0.03},
                   {0.58, 0.5},
                   {0.56, 0.3},
                   {0.45, 0.14},
                   {0.0, 0.1}});
  mesh->add_surface_from_arrays(std::move(body), iron);

  MeshArrays rim;
  add_torus(rim, Vector3(0, H, 0), Vector3(1, 0, 0), Vector3(0, 0, 1), R, 0.035, 48, 10);
  for (double side : {-1.0, 1.0}) {
    // The handle's centre line reaches in to 0.58 from the axis at height 0.66, where the wall
    // runs from about 0.54 to 0.60, so the ring is sunk into the iron.
    add_torus(rim, Vector3(side * (R + 0.12), H - 0.14, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), 0.1,
              0.022);
  }
  // Only tori here: they give their own normals, so every vertex has one.
  mesh->add_surface_from_arrays(std::move(rim), material(Color(0.26f, 0.24f, 0.22f), 0.6, 0.4));

  auto stew = material(Color(0.46f, 0.2f, 0.07f), 0.1, 0.35);
  MeshArrays stew_top;
  // The edge radius of 0.565 lies between the inner wall (about 0.55 at this height) and the outer
  // one (about 0.60), so no gap shows around the stew.
  add_lathe(stew_top, {{0.0, 0.64}, {0.3, 0.645}, {0.565, 0.64}});
  mesh->add_surface_from_arrays(std::move(stew_top), stew);

  MeshArrays bubbles;
  // Each entry is x, z and radius. The profile is a coarse dome whose shoulder, at 0.8 and 0.6 of
  // the radius, lies on the circle: radius 0.05 gives a top at 0.69 and a shoulder 0.04 out at
  // height 0.67.
  const double spots[][3] = {{0.18, 0.1, 0.06}, {-0.22, -0.14, 0.05}, {0.05, -0.3, 0.04}};
  for (const auto& s : spots) {
    add_lathe(bubbles, {{0.0, 0.64 + s[2]}, {s[2] * 0.8, 0.64 + s[2] * 0.6}, {s[2], 0.64}},
              Vector3(s[0], 0, s[1]));
  }
  mesh->add_surface_from_arrays(std::move(bubbles), material(Color(0.58f, 0.3f, 0.1f), 0.1, 0.3));

  MeshArrays legs;
  for (int k = 0; k < 3; ++k) {
    // The legs stand at 30, 150 and 270 degrees. Their tops end at 0.12, just under the pot's
    // inner floor at that distance, so they do not poke through it.
    double t = TAU * k / 3 + TAU / 12;
    add_lathe(legs, {{0.0, -0.16}, {0.05, -0.16}, {0.06, 0.12}, {0.0, 0.12}},
              Vector3(std::cos(t) * 0.36, 0, std::sin(t) * 0.36));
  }
  mesh->add_surface_from_arrays(std::move(legs), iron);

  auto node = std::make_unique<engine::MeshInstance3D>(DRUMMEL_CAULDRON_NODE);
  node->set_mesh(std::move(mesh));
  return node;
}

}  // namespace vellicor

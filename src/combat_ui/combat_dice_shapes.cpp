/*
 * Builds the convex solids of the dice around the origin, turns a solid into flat-shaded
 * triangles, and picks the colour and cache key of a die. solid_for_sides() chooses the builder
 * and its result goes to build_mesh_arrays(), which settles which way a face looks, so face lists
 * may wind either way as long as their corners run in order round the face. The dodecahedron is
 * derived from the icosahedron instead of being listed. The functions keep no state between calls.
 */
#include "combat_ui/combat_dice_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/text.h"

namespace vellicor::combat_dice {

using engine::Color;
using engine::Vector3;

namespace {

std::vector<Vector3> unit(std::vector<Vector3> v) {
  for (Vector3& p : v) p = p.normalized();
  return v;
}

Solid tetrahedron() {
  return {unit({{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}}),
          {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}}};
}

// Bit 0 of a corner's number picks the sign of x, bit 1 of y and bit 2 of z: corner 5 is (0.76,
// -0.76, 0.76). The corners reach about 1.32 from the centre, as they don't go through unit().
Solid cube() {
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i)
    v.emplace_back(i & 1 ? 0.76 : -0.76, i & 2 ? 0.76 : -0.76, i & 4 ? 0.76 : -0.76);
  return {v, {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}}};
}

Solid octahedron() {
  return {{{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}},
          {{0, 2, 4}, {0, 4, 3}, {0, 3, 5}, {0, 5, 2}, {1, 4, 2}, {1, 3, 4}, {1, 5, 3}, {1, 2, 5}}};
}

Solid bipyramid() {
  Solid s;
  s.vertices = {{0, 0, 1.05}, {0, 0, -1.05}};
  for (int k = 0; k < 5; ++k) {
    const double a = engine::TAU * k / 5.0 + 0.1 * engine::PI;
    s.vertices.emplace_back(std::cos(a), std::sin(a), 0.0);
  }
  for (int k = 0; k < 5; ++k) {
    // Corners 0 and 1 are the tips, 2 to 6 the ring. The modulo closes the ring: at k = 4 the
    // faces join corner 6 to corner 2.
    const int c = 2 + k, n = 2 + (k + 1) % 5;
    s.faces.push_back({0, c, n});
    s.faces.push_back({1, n, c});
  }
  return s;
}

Solid icosahedron() {
  const double p = (1.0 + std::sqrt(5.0)) / 2.0;
  return {unit({{-1, p, 0},
                {1, p, 0},
                {-1, -p, 0},
                {1, -p, 0},
                {0, -1, p},
                {0, 1, p},
                {0, -1, -p},
                {0, 1, -p},
                {p, 0, -1},
                {p, 0, 1},
                {-p, 0, -1},
                {-p, 0, 1}}),
          {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
           {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
           {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}}};
}

}  // namespace

Solid dodecahedron() {
  const Solid ico = icosahedron();
  Solid s;
  // One corner per icosahedron face, in the same order, so a face number there is also a corner
  // number here.
  for (const std::vector<int>& f : ico.faces) {
    Vector3 c;
    for (int i : f) c += ico.vertices[size_t(i)];
    s.vertices.push_back((c / double(f.size())).normalized());
  }
  for (size_t vi = 0; vi < ico.vertices.size(); ++vi) {
    const Vector3 v = ico.vertices[vi];
    // t and b span the plane across v, to measure angles round it. The cross product vanishes for
    // a v along the Y axis, so X stands by.
    Vector3 t = v.cross(Vector3(0, 1, 0));
    if (t.length() < 0.001) t = v.cross(Vector3(1, 0, 0));
    t = t.normalized();
    const Vector3 b = v.cross(t).normalized();
    std::vector<int> around;
    for (size_t fi = 0; fi < ico.faces.size(); ++fi) {
      const std::vector<int>& f = ico.faces[fi];
      if (std::find(f.begin(), f.end(), int(vi)) != f.end()) around.push_back(int(fi));
    }
    auto angle = [&](int fi) {
      const Vector3 c = s.vertices[size_t(fi)];
      return std::atan2(c.dot(b), c.dot(t));
    };
    // Sorted by angle, the five corners run round the rim; in the order found, the outline could
    // cross itself.
    std::stable_sort(around.begin(), around.end(),
                     [&](int a, int b2) { return angle(a) < angle(b2); });
    s.faces.push_back(around);
  }
  return s;
}

Solid solid_for_sides(int sides) {
  switch (sides) {
    case 4:
      return tetrahedron();
    case 6:
      return cube();
    case 8:
      return octahedron();
    case 10:
      return bipyramid();
    case 12:
      return dodecahedron();
    default:
      return icosahedron();
  }
}

engine::MeshArrays build_mesh_arrays(const Solid& solid) {
  engine::MeshArrays a;
  for (const std::vector<int>& face : solid.faces) {
    if (face.size() < 3) continue;
    std::vector<Vector3> p;
    Vector3 centroid;
    for (int i : face) {
      if (i < 0 || size_t(i) >= solid.vertices.size()) continue;
      p.push_back(solid.vertices[size_t(i)]);
      centroid += p.back();
    }
    if (p.size() < 3) continue;
    centroid = centroid / double(p.size());
    Vector3 n = (p[1] - p[0]).cross(p[2] - p[0]).normalized();
    // The solid surrounds the origin, so a normal against the centroid points inwards. Corners and
    // normal turn together to keep the winding in step.
    if (n.dot(centroid) < 0) {
      std::reverse(p.begin(), p.end());
      n = -n;
    }
    // A pentagon gives the triangles (0,1,2), (0,2,3) and (0,3,4), nine vertices. Corners are
    // repeated, not shared, so each face keeps its own flat normal.
    for (size_t k = 1; k + 1 < p.size(); ++k) {
      for (const Vector3& q : {p[0], p[k], p[k + 1]}) {
        a.vertices.push_back(q);
        a.normals.push_back(n);
        a.colors.push_back(Color(1, 1, 1, 1));
      }
    }
  }
  return a;
}

std::string color_key(const std::string& kind, int sides, int index) {
  return engine::format("%s_%d_%d", kind, sides, engine::posmod(index, 3));
}

Color die_color(const std::string& kind, int index) {
  static const std::array<Color, 3> DAMAGE = {Color(0.88, 0.45, 0.25), Color(0.77, 0.54, 0.27),
                                              Color(0.92, 0.61, 0.34)};
  static const std::array<Color, 3> OTHER = {Color(0.92, 0.78, 0.48), Color(0.84, 0.69, 0.39),
                                             Color(0.96, 0.85, 0.58)};
  // posmod() keeps a negative index in range: -1 takes entry 2, and 4 takes entry 1.
  const size_t k = size_t(engine::posmod(index, 3));
  return kind == "damage_roll" ? DAMAGE[k] : OTHER[k];
}

}  // namespace vellicor::combat_dice

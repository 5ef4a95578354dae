// The dice solids and their surfaces: triangle counts, outward flat normals
// with matching winding, the dodecahedron built as a dual, and the colours.
#include "combat_ui/combat_dice_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "combat_ui/combat_dice_roll.h"

using namespace vellicor;
using engine::Color;
using engine::Vector3;

namespace {

TEST(CombatDiceShapes, EveryDieHasItsTrianglesWithOutwardFlatNormals) {
  const std::pair<int, int> counts[] = {{4, 4}, {6, 12}, {8, 8}, {10, 10}, {12, 36}, {20, 20}};
  for (auto [sides, triangles] : counts) {
    SCOPED_TRACE(sides);
    const engine::MeshArrays a =
        combat_dice::build_mesh_arrays(combat_dice::solid_for_sides(sides));
    ASSERT_EQ(a.vertices.size(), size_t(triangles) * 3);
    ASSERT_EQ(a.normals.size(), a.vertices.size());
    ASSERT_EQ(a.colors.size(), a.vertices.size());
    for (size_t t = 0; t < a.vertices.size(); t += 3) {
      const Vector3 p0 = a.vertices[t], p1 = a.vertices[t + 1], p2 = a.vertices[t + 2];
      const Vector3 n = a.normals[t];
      const Vector3 centre = (p0 + p1 + p2) / 3.0;
      EXPECT_GT(n.dot(centre), 0.1) << "triangle " << t / 3 << " faces inward";
      EXPECT_NEAR(n.length(), 1.0, 1e-9);
      // Flat: one normal per triangle, and the winding agrees with it.
      EXPECT_EQ(a.normals[t + 1], n);
      EXPECT_EQ(a.normals[t + 2], n);
      EXPECT_GT((p1 - p0).cross(p2 - p0).dot(n), 0.0);
      EXPECT_EQ(a.colors[t], Color(1, 1, 1, 1));
    }
  }
}

TEST(CombatDiceShapes, FacesWoundEitherWayPointOutward) {
  combat_dice::Solid s = combat_dice::solid_for_sides(6);
  for (size_t f = 0; f < s.faces.size(); f += 2) std::reverse(s.faces[f].begin(), s.faces[f].end());
  const engine::MeshArrays a = combat_dice::build_mesh_arrays(s);
  ASSERT_EQ(a.vertices.size(), 36u);
  for (size_t t = 0; t < a.vertices.size(); t += 3)
    EXPECT_GT(a.normals[t].dot(a.vertices[t] + a.vertices[t + 1] + a.vertices[t + 2]), 0.0);
  // Faces of fewer than three corners are left out.
  s.faces.push_back({0, 1});
  EXPECT_EQ(combat_dice::build_mesh_arrays(s).vertices.size(), 36u);
}

TEST(CombatDiceShapes, TheDodecahedronCirclesEachIcosahedronVertex) {
  const combat_dice::Solid d = combat_dice::dodecahedron();
  ASSERT_EQ(d.vertices.size(), 20u);
  ASSERT_EQ(d.faces.size(), 12u);
  std::set<int> used;
  double edge = -1;
  for (const std::vector<int>& f : d.faces) {
    ASSERT_EQ(f.size(), 5u);
    Vector3 centre;
    for (int i : f) {
      EXPECT_NEAR(d.vertices[size_t(i)].length(), 1.0, 1e-12);
      centre += d.vertices[size_t(i)];
      used.insert(i);
    }
    // Corners in order round the face: every side is one edge long and the
    // turn from side to side keeps its sense, so the fan is convex.
    const Vector3 axis = centre.normalized();
    for (size_t k = 0; k < 5; ++k) {
      const Vector3 a = d.vertices[size_t(f[k])], b = d.vertices[size_t(f[(k + 1) % 5])],
                    c = d.vertices[size_t(f[(k + 2) % 5])];
      const double len = (b - a).length();
      if (edge < 0) edge = len;
      EXPECT_NEAR(len, edge, 1e-9);
      EXPECT_GT((b - a).cross(c - b).dot(axis), 0.0);
    }
  }
  EXPECT_EQ(used.size(), 20u);
}

TEST(CombatDiceShapes, ColourKeysAndColoursFollowKindAndIndex) {
  EXPECT_EQ(combat_dice::color_key("check", 6, 4), "check_6_1");
  EXPECT_EQ(combat_dice::color_key("damage_roll", 20, 3), "damage_roll_20_0");
  EXPECT_EQ(combat_dice::die_color("check", 4), Color(0.84, 0.69, 0.39));
  EXPECT_EQ(combat_dice::die_color("die", 2), Color(0.96, 0.85, 0.58));
  EXPECT_EQ(combat_dice::die_color("damage_roll", 0), Color(0.88, 0.45, 0.25));
  EXPECT_EQ(combat_dice::die_color("damage_roll", 5), Color(0.92, 0.61, 0.34));
}

}  // namespace

// The solids of the dice (4, 6, 8, 10, 12 and 20 sides) as vertex and face
// lists of unit size, the flat-faced triangle surface built from them, and
// the colours of the dice by kind and index. No nodes: the dice scene
// (combat_dice_viewport.h) caches what it builds from these.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/three_d/mesh.h"

namespace vellicor::combat_dice {

struct Solid {
  std::vector<engine::Vector3> vertices;
  // Vertex indices, three or more corners a face, in any winding.
  std::vector<std::vector<int>> faces;
};

// The solid of a supported side count; a d20 for any other.
Solid solid_for_sides(int sides);
// The dodecahedron as the icosahedron's dual: its corners are the
// icosahedron's face centres and each face circles one icosahedron vertex.
Solid dodecahedron();

// One triangle surface: each face turned so its normal points away from the
// centre, fanned from its first corner, flat normals, white vertex colours.
engine::MeshArrays build_mesh_arrays(const Solid& solid);

// "%s_%d_%d" from kind, side count and index mod 3 (such as check_6_1).
std::string color_key(const std::string& kind, int sides, int index);
// The die's base colour: the damage list for "damage_roll", else the check list.
engine::Color die_color(const std::string& kind, int index);

}  // namespace vellicor::combat_dice

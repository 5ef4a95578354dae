// The cauldron both 3D demos hang on their tip pivot: a lathed iron pot with
// a rolled rim, two handles and three short legs, and a stew surface inside.
// Its one mesh has five surfaces in a fixed order; the demos rely on the
// stew being surfaces 2 and 3.
//
// Model space: the pot stands on y = 0 with its axis on x = z = 0; the rim
// is at RIM_HEIGHT with radius RIM_RADIUS.
#pragma once

#include <memory>

#include "engine/three_d/mesh_instance_3d.h"
#include "experiments/cauldron_demo_hosts.h"

namespace vellicor {

struct DrummelCauldronModel {
  static constexpr int BODY_SURFACE = 0;
  static constexpr int RIM_AND_HANDLES_SURFACE = 1;
  static constexpr int STEW_TOP_SURFACE = 2;
  static constexpr int STEW_BUBBLES_SURFACE = 3;
  static constexpr int LEGS_SURFACE = 4;
  static constexpr double RIM_RADIUS = 0.56;
  static constexpr double RIM_HEIGHT = 0.8;
};

// A mesh node named DRUMMEL_CAULDRON_NODE with the pot's mesh, each surface
// carrying its own material (no node-wide material).
std::unique_ptr<engine::MeshInstance3D> make_drummel_cauldron();

}  // namespace vellicor

// How a die moves across the dice table: its trajectory, its velocities,
// its rolling and resting orientation, and the mappings between the spaces.
//
// Spaces (w × h is the table rectangle's size in pixels):
// - table space: (x, y, z) pixels, x right and y down from the table's
//   top-left corner; z is depth, 0 on the resting plane, negative away
//   from the camera;
// - world space (the 3D scene): x right and y up from the table's centre,
//   z toward the camera; table (x, y, z) is world (x − w/2, h/2 − y, z);
// - screen: table (x, y, z) is at the table's top-left corner + (x, y).
// Angles are radians (Euler x, y, z as Node3D composes them).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::combat_dice {

// Start, control A, control B and end in table space, for die `index` on a
// table of w × h.
std::vector<engine::Vector3> trajectory(int index, double w, double h);
// The cubic Bézier at progress p (held to 0..1) with a bounce into the depth
// that dies away; exactly the end at p = 1; (0, 0, 0) for fewer than four points.
engine::Vector3 sample_trajectory(const std::vector<engine::Vector3>& points, double p);
// Per second of a rolling phase that lasts `rolling_seconds`, from the
// start toward control A.
engine::Vector3 initial_velocity(const std::vector<engine::Vector3>& points,
                                 double rolling_seconds);
// Radians per unit of roll progress.
engine::Vector3 angular_velocity(int index, int sides);
// The rest pose: it varies with the value modulo the sides and the index.
engine::Vector3 final_orientation(int index, int sides, int64_t value);
// The final orientation turned on by the angular velocity as p goes 0 → 1.
engine::Vector3 rolling_orientation(engine::Vector3 final_orientation,
                                    engine::Vector3 angular_velocity, double p);

engine::Vector3 table_to_world(engine::Vector3 table_point, engine::Vector2 table_size);
// The die's world size: 18, 17, 16, then 15.
double world_die_size(int index);

}  // namespace vellicor::combat_dice

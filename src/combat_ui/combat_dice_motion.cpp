/*
 * Computes a die's motion from its index, sides, value and roll progress alone, so the same input
 * gives the same path and pose. trajectory() makes the four points that sample_trajectory() and
 * initial_velocity() read, and final_orientation() is the base that rolling_orientation() turns
 * from.
 */
#include "combat_ui/combat_dice_motion.h"

#include <algorithm>
#include <cmath>

namespace vellicor::combat_dice {

using engine::Vector3;

std::vector<Vector3> trajectory(int index, double w, double h) {
  const int i = std::max(0, index);
  const int m2 = i % 2, m3 = i % 3;
  // Start heights for indices 0 to 3 are 0.30, 0.42, 0.54 and 0.66 of the table; index 4 starts
  // over.
  const double lane = 0.3 + 0.12 * (i % 4);
  return {
      Vector3(w * (0.06 + 0.05 * m2), h * lane, -6.0 - 3.0 * m2),
      Vector3(w * (0.28 + 0.04 * m3), h * (lane - 0.1 + 0.06 * m2), -78.0 - 10.0 * m3),
      Vector3(w * (0.52 + 0.07 * m2), h * (0.58 - 0.07 * m3), -34.0 - 12.0 * m2),
      Vector3(w * (0.68 + 0.065 * m3), h * (0.42 + 0.09 * ((i + 1) % 4)), 0.0),
  };
}

Vector3 sample_trajectory(const std::vector<Vector3>& points, double p) {
  if (points.size() < 4) return Vector3();
  p = std::isfinite(p) ? engine::clampf(p, 0.0, 1.0) : 0.0;
  if (p >= 1.0) return points[3];
  const double q = 1.0 - p;
  Vector3 b = points[0] * (q * q * q) + points[1] * (3 * q * q * p) + points[2] * (3 * q * p * p) +
              points[3] * (p * p * p);
  // The factor q shrinks the bounce to nothing at the end, and the minus sign sends it away from
  // the camera.
  b.z -= std::fabs(std::sin(2.7 * engine::PI * p)) * 18.0 * q;
  return b;
}

Vector3 initial_velocity(const std::vector<Vector3>& points, double rolling_seconds) {
  if (points.size() < 2) return Vector3();
  if (!std::isfinite(rolling_seconds)) rolling_seconds = 0.0;
  // The floor avoids dividing by zero.
  return (points[1] - points[0]) / std::max(0.001, rolling_seconds);
}

Vector3 angular_velocity(int index, int sides) {
  const double s = std::max(4, sides);
  const double d = index % 2 == 0 ? -1.0 : 1.0;
  return Vector3(d * (8.0 + 0.08 * s), 6.0 + 1.4 * (index % 3), d * (10.0 + 0.8 * index));
}

Vector3 final_orientation(int index, int sides, int64_t value) {
  const int64_t s = std::max(4, sides);
  const int64_t v = std::max<int64_t>(1, value);
  // The fraction of the way through the faces: 20 on 20 sides gives 0.95, and 21 wraps to 0 like
  // 1.
  const double r = double(engine::posmod(v - 1, s)) / double(s);
  return Vector3(r * engine::TAU * 0.75 + 0.11 * index, r * engine::TAU * 0.42 + 0.08 * (index % 3),
                 -0.11 + 0.11 * (index % 3));
}

Vector3 rolling_orientation(Vector3 final_orientation, Vector3 angular_velocity, double p) {
  // No turn at p = 0; at p = 0.5 it is 0.5 * 1.42 = 0.71 of the angular velocity.
  return final_orientation + angular_velocity * (p * (1.0 + 0.42 * std::sin(engine::PI * p)));
}

Vector3 table_to_world(Vector3 t, engine::Vector2 table_size) {
  return Vector3(t.x - table_size.x / 2.0, table_size.y / 2.0 - t.y, t.z);
}

double world_die_size(int index) {
  return 18.0 - std::clamp(index, 0, 3);
}

}  // namespace vellicor::combat_dice

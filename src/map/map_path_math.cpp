/*
 * Follows a route segment by segment, taking each length off the distance still to go until one
 * segment covers the rest. The position and direction queries first measure the whole route, so
 * they walk it twice.
 */
#include "map/map_path_math.h"

#include <algorithm>

namespace vellicor {

using engine::Vector2;

double MapPathMath::total_length(const std::vector<Vector2>& points) {
  double total = 0.0;
  for (size_t i = 1; i < points.size(); ++i) total += points[i - 1].distance_to(points[i]);
  return total;
}

Vector2 MapPathMath::point_at_distance(const std::vector<Vector2>& points, double distance) {
  if (points.empty()) return Vector2();
  if (points.size() == 1) return points.front();
  double remaining = std::clamp(distance, 0.0, total_length(points));
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2 a = points[i - 1];
    const Vector2 b = points[i];
    const double length = a.distance_to(b);
    if (length >= remaining) {
      if (length <= 0.0) return a;
      // For (0, 0), (10, 0), (10, 10) and distance 15, the first segment leaves 5 and the second
      // gives (10, 5).
      return a.lerp(b, remaining / length);
    }
    remaining -= length;
  }
  // Rounding in the repeated subtraction can leave a sliver past the last segment.
  return points.back();
}

Vector2 MapPathMath::tangent_at_distance(const std::vector<Vector2>& points, double distance) {
  if (points.size() < 2) return Vector2(1, 0);
  double remaining = std::clamp(distance, 0.0, total_length(points));
  Vector2 last_direction(1, 0);
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2 a = points[i - 1];
    const Vector2 b = points[i];
    const double length = a.distance_to(b);
    if (length <= 0.0) continue;
    last_direction = (b - a) / length;
    // At a corner the incoming segment wins.
    if (length >= remaining) return last_direction;
    remaining -= length;
  }
  return last_direction;
}

}  // namespace vellicor

// MapPathMath: lengths, points and directions along a polyline of map
// points, for the dotted map path and the camera guide that follows it.
// Distances are measured from the first point in the points' own units;
// out-of-range distances are clamped to the polyline.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace vellicor {

class MapPathMath {
 public:
  // The sum of the segment lengths; 0 for fewer than two points.
  static double total_length(const std::vector<engine::Vector2>& points);
  // (0, 0) without points; a single point for one; else the point at the
  // clamped distance (a zero-length segment gives its start).
  static engine::Vector2 point_at_distance(const std::vector<engine::Vector2>& points,
                                           double distance);
  // The unit direction at the clamped distance, passing over zero-length
  // segments; (1, 0) for fewer than two points or a route of no length.
  static engine::Vector2 tangent_at_distance(const std::vector<engine::Vector2>& points,
                                             double distance);
};

}  // namespace vellicor

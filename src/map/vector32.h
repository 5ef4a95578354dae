// Vector operations of the terrain generators, each evaluated and stored in
// float32.
//
// The terrain's noise points carry seed offsets in the hundreds of thousands,
// where float32 steps are 1/256 to 1/32, so the generated map depends on the
// exact precision of every vector step. engine::Vector2 already stores its
// sums and differences in float32, but it scales and measures in double; the
// helpers here round the scale factor to float32 first and multiply, add and
// take roots in float32, so scaling, dot products, lengths and distances are
// float32 operations end to end.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace vellicor::map32 {

using engine::Vector2;

// v × s with s rounded to float32 first (2.1 and 0.1 are not float32 values).
inline Vector2 scale(Vector2 v, double s) {
  const float f = static_cast<float>(s);
  return Vector2(v.x * f, v.y * f);
}
inline Vector2 divide(Vector2 v, double s) {
  const float f = static_cast<float>(s);
  return Vector2(v.x / f, v.y / f);
}
inline double dot(Vector2 a, Vector2 b) {
  const float xx = a.x * b.x;
  const float yy = a.y * b.y;
  return static_cast<float>(xx + yy);
}
inline double length_squared(Vector2 v) {
  return dot(v, v);
}
inline double length(Vector2 v) {
  const float xx = v.x * v.x;
  const float yy = v.y * v.y;
  return std::sqrt(static_cast<float>(xx + yy));
}
inline double distance(Vector2 a, Vector2 b) {
  return length(b - a);
}
inline double distance_squared(Vector2 a, Vector2 b) {
  return length_squared(b - a);
}

}  // namespace vellicor::map32

/*
 * Tests whether a screen point falls inside a polygon. has_screen_point() takes the point through
 * the inverse of the node's global transform with canvas, then polygon_has_point() counts edge
 * crossings in local units.
 */
#include "engine/canvas/collision_polygon_2d.h"

namespace vellicor::engine {

bool polygon_has_point(const std::vector<Vector2>& polygon, Vector2 p) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = polygon[i], b = polygon[j];
    // Exactly one end must lie below the point's y, so level edges are skipped and the division
    // never meets zero. For a square from (0, 0) to (4, 4) and point (1, 2), only the right edge
    // at x = 4 toggles, giving inside.
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (double(p.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

CollisionPolygon2D::CollisionPolygon2D() : Node2D("CollisionPolygon2D") {}
CollisionPolygon2D::CollisionPolygon2D(std::string name) : Node2D(std::move(name)) {}

bool CollisionPolygon2D::has_screen_point(Vector2 screen_point) const {
  if (disabled_ || polygon_.size() < 3) return false;
  Transform2D t = get_global_transform_with_canvas();
  // A collapsed transform (zero scale) covers no area.
  if (t.determinant() == 0.0) return false;
  return polygon_has_point(polygon_, t.affine_inverse().xform(screen_point));
}

}  // namespace vellicor::engine

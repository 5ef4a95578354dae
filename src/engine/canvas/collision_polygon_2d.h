// CollisionPolygon2D: the shape of its parent Area2D for pointer picking, a
// polygon (concave allowed; the points may change at any time) in the
// node's local units. Fewer than three points, or `disabled`, pick nothing.
#pragma once

#include <vector>

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {

// Even-odd rule, so concave outlines work; points on the edge may fall
// either way.
bool polygon_has_point(const std::vector<Vector2>& polygon, Vector2 point);

class CollisionPolygon2D : public Node2D {
 public:
  CollisionPolygon2D();
  explicit CollisionPolygon2D(std::string name);
  std::string get_class_name() const override { return "CollisionPolygon2D"; }

  const std::vector<Vector2>& get_polygon() const { return polygon_; }
  void set_polygon(std::vector<Vector2> points) { polygon_ = std::move(points); }
  bool is_disabled() const { return disabled_; }
  void set_disabled(bool d) { disabled_ = d; }

  // A point in viewport pixels inside the polygon (as drawn on screen).
  bool has_screen_point(Vector2 screen_point) const;

 private:
  std::vector<Vector2> polygon_;
  bool disabled_ = false;
};

}  // namespace vellicor::engine

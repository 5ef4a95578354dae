/*
 * Geometry shared by the unit marks: default bounds derived from the ink bounds, and a hit test
 * that brings a screen point into an item's own space.
 */
#include "combat_ui/combat_unit_mark.h"

#include <cmath>

#include "engine/canvas/canvas_item.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;

Rect2 fallback_health_bar_rect(Rect2 ink_bounds) {
  return Rect2(-27.0, ink_bounds.position.y - 17.0, 54.0, 7.0);
}

Rect2 fallback_target_hit_bounds(Rect2 ink_bounds) {
  // Ink from (-20, -60) to (20, 0) grows to (-38, -78) and (38, 18), the bar to (-35, -85) and
  // (35, -62); merged they span (-38, -85) to (38, 18).
  return ink_bounds.grow(18.0).merge(fallback_health_bar_rect(ink_bounds).grow(8.0));
}

bool item_contains_screen_point(const engine::CanvasItem& item, Rect2 bounds,
                                Vector2 screen_position) {
  const engine::Transform2D t = item.get_global_transform_with_canvas();
  const double det = t.determinant();
  // affine_inverse of a singular transform is the identity, which would
  // catch taps near the screen's top-left corner.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12 || !t.origin.is_finite()) return false;
  const Vector2 p = t.affine_inverse().xform(screen_position);
  if (!p.is_finite()) return false;
  return p.x >= bounds.position.x && p.y >= bounds.position.y &&
         p.x < bounds.position.x + bounds.size.x && p.y < bounds.position.y + bounds.size.y;
}

}  // namespace vellicor

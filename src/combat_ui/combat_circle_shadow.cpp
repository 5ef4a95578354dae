/*
 * Draws one ellipse four times at different sizes and strengths, and repaints only when a setter
 * asks for it.
 */
#include "combat_ui/combat_circle_shadow.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vellicor {

using engine::Color;
using engine::Vector2;

CombatCircleShadow::CombatCircleShadow() : CombatCircleShadow("CircleShadow") {}

CombatCircleShadow::CombatCircleShadow(std::string name) : engine::Node2D(std::move(name)) {
  // Nothing here changes by itself from frame to frame, so both kinds of per-frame processing are
  // off.
  set_process(false);
  set_physics_process(false);
}

void CombatCircleShadow::set_radius(Vector2 radius) {
  radius_ = radius;
  queue_redraw();
}

void CombatCircleShadow::set_shadow_color(Color color) {
  shadow_color_ = color;
  queue_redraw();
}

void CombatCircleShadow::configure(Vector2 radius, Color shadow_color) {
  radius_ = radius;
  shadow_color_ = shadow_color;
  queue_redraw();
}

void CombatCircleShadow::_draw() {
  // Also refuses NaN, which compares false.
  if (!(radius_.x > 0.0f && radius_.y > 0.0f && shadow_color_.a > 0.0f)) return;
  std::vector<Vector2> points(ELLIPSE_POINTS);
  for (int i = 0; i < 4; ++i) {
    const double rx = radius_.x * RING_SCALES[i];
    const double ry = radius_.y * RING_SCALES[i];
    for (int k = 0; k < ELLIPSE_POINTS; ++k) {
      // 36 points, 10 degrees apart; the first is not repeated at the end.
      const double a = 2.0 * std::numbers::pi * k / ELLIPSE_POINTS;
      points[k] = Vector2(std::cos(a) * rx, std::sin(a) * ry);
    }
    Color c = shadow_color_;
    // Scales the colour's own alpha: 0.22 gives about 0.04 for the outermost ring and 0.13 for the
    // innermost.
    c.a = float(c.a * RING_ALPHAS[i]);
    draw_colored_polygon(points, c);
  }
}

}  // namespace vellicor

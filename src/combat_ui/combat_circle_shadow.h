// The soft ground shadow under a unit: four stacked translucent ellipses
// about the node's origin, largest first, so the middle is darkest. The same
// ellipses in a warm colour make the glow of the unit whose turn it is.
#pragma once

#include <string>

#include "engine/canvas/node_2d.h"

namespace vellicor {

class CombatCircleShadow : public engine::Node2D {
 public:
  static constexpr double RING_SCALES[4] = {1.55, 1.25, 1.0, 0.72};
  static constexpr double RING_ALPHAS[4] = {0.18, 0.3, 0.46, 0.58};
  static constexpr int ELLIPSE_POINTS = 36;

  CombatCircleShadow();
  explicit CombatCircleShadow(std::string name);
  std::string get_class_name() const override { return "CombatCircleShadow"; }

  // The radii (x, y) of the base ellipse; each setter redraws.
  engine::Vector2 get_radius() const { return radius_; }
  void set_radius(engine::Vector2 radius);
  engine::Color get_shadow_color() const { return shadow_color_; }
  void set_shadow_color(engine::Color color);
  void configure(engine::Vector2 radius, engine::Color shadow_color);

  void _draw() override;

 private:
  engine::Vector2 radius_{26, 7};
  engine::Color shadow_color_{0.13, 0.08, 0.04, 0.22};
};

}  // namespace vellicor

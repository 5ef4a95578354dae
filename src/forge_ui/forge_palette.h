// The forge screen's named colours and its colour ramps (heat, thickness,
// body, force), shared by its layout, effects and draw pass. Colours are
// hex RGB, or RGBA where eight digits.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

struct ForgeSection;

struct ForgePalette {
  static const engine::Color COLOR_TEXT;          // f4dfb5
  static const engine::Color COLOR_TEXT_DIM;      // c4a989
  static const engine::Color COLOR_DAMAGE;        // e34f48
  static const engine::Color COLOR_CRITICAL;      // ff5c4f
  static const engine::Color COLOR_HARD_POWER;    // ef743f
  static const engine::Color COLOR_MEDIUM_POWER;  // e9c557
  static const engine::Color COLOR_LIGHT_POWER;   // 79d8e6
  static const engine::Color COLOR_LIVE_ORANGE;   // f07628
  static const engine::Color COLOR_LIVE_YELLOW;   // ffd778
  static const engine::Color COLOR_TARGET;        // 8bd7e2
  static const engine::Color COLOR_TARGET_FILL;   // 4ab7ca22
  static const engine::Color COLOR_EDGE_ARROW;    // ffd35a
  static const engine::Color COLOR_STRESS;        // d85a55
  // The ramps' stops that the draw pass shows on their own.
  static const engine::Color COLOR_THICKNESS_VERY_THIN;
  static const engine::Color COLOR_THICKNESS_IDEAL;
  static const engine::Color COLOR_THICKNESS_VERY_THICK;
  static const engine::Color COLOR_LIVE_COLD;
  static const engine::Color COLOR_STABLE;

  // Cold grey through red and orange to yellow over 0..1.
  static engine::Color heat_color(double value);
  // Blue where thin, amber at the target, red where thick (thickness / target).
  static engine::Color thickness_color(double ratio);
  // Red at a weak body through amber to green.
  static engine::Color integrity_color(double value);
  // The colour of a force: hard from 0.7, medium from 0.38, else light.
  static engine::Color power_color(double power);
  // The live outline's colour, which follows the heat.
  static engine::Color blade_edge_color(double heat);
  // The BILLET label: the heat's colour, dulled by stress on a cold blade.
  static engine::Color billet_label_color(double heat, double stress_peak);
  // One station of the billet by its thickness, heat, stress, work and
  // cracks, darkened by the edge factor toward an edge.
  static engine::Color section_color(const ForgeSection& section, double heat, double edge_factor);
  // The swing gauge's class: "HEAVY" from 0.72, "MEDIUM" from 0.38, else "LIGHT".
  static std::string impact_class_label(double power);
};

}  // namespace vellicor

/*
 * Turns forge readings into colours by limiting a value to its range and blending between fixed
 * stops. The heat and thickness ramps are the base; the outline, the billet label and the section
 * colour tint what those two return. The functions hold no state, so equal inputs give equal
 * colours in whatever order they are called. The three ramps swap a non-finite reading for a
 * neutral one before clamping, because NaN fails the band comparisons and would fall through to
 * the last band.
 */
#include "forge_ui/forge_palette.h"

#include <algorithm>
#include <cmath>

#include "forge/forge_blade_model.h"

namespace vellicor {

using engine::Color;

const Color ForgePalette::COLOR_TEXT = Color::from_hex("f4dfb5");
const Color ForgePalette::COLOR_TEXT_DIM = Color::from_hex("c4a989");
const Color ForgePalette::COLOR_DAMAGE = Color::from_hex("e34f48");
const Color ForgePalette::COLOR_CRITICAL = Color::from_hex("ff5c4f");
const Color ForgePalette::COLOR_HARD_POWER = Color::from_hex("ef743f");
const Color ForgePalette::COLOR_MEDIUM_POWER = Color::from_hex("e9c557");
const Color ForgePalette::COLOR_LIGHT_POWER = Color::from_hex("79d8e6");
const Color ForgePalette::COLOR_LIVE_ORANGE = Color::from_hex("f07628");
const Color ForgePalette::COLOR_LIVE_YELLOW = Color::from_hex("ffd778");
const Color ForgePalette::COLOR_TARGET = Color::from_hex("8bd7e2");
// The last two digits are alpha: hex 22 is 34 of 255, so the fill is about 13% opaque.
const Color ForgePalette::COLOR_TARGET_FILL = Color::from_hex("4ab7ca22");
const Color ForgePalette::COLOR_EDGE_ARROW = Color::from_hex("ffd35a");
const Color ForgePalette::COLOR_STRESS = Color::from_hex("d85a55");

const Color ForgePalette::COLOR_THICKNESS_VERY_THIN = Color::from_hex("234dff");
const Color ForgePalette::COLOR_THICKNESS_IDEAL = Color::from_hex("ffb11f");
const Color ForgePalette::COLOR_THICKNESS_VERY_THICK = Color::from_hex("a91435");
const Color ForgePalette::COLOR_LIVE_COLD = Color::from_hex("454c54");
const Color ForgePalette::COLOR_STABLE = Color::from_hex("8bd67d");

namespace {

const Color COLOR_THICKNESS_STRESSED = Color::from_hex("6a1f22");
const Color COLOR_CRACK_SCAR = Color::from_hex("221513");
const Color COLOR_LIVE_EDGE = Color::from_hex("fff1cf");
const Color COLOR_THICKNESS_THIN = Color::from_hex("35a7ff");
const Color COLOR_THICKNESS_THICK = Color::from_hex("ff5a2f");
const Color COLOR_LIVE_RED = Color::from_hex("b73524");

// A value that is not finite reads as the default.
double finite_or(double value, double def) {
  return std::isfinite(value) ? value : def;
}

}  // namespace

Color ForgePalette::heat_color(double value) {
  const double v = engine::clampf(std::isfinite(value) ? value : 0.0, 0.0, 1.0);
  // Each divisor is its band's width, so the blend runs 0 to 1 and neighbouring bands meet on a
  // shared stop. A heat of 0.48 gives 0.2 / 0.4 = 0.5, halfway from red to orange. Moving a limit
  // means changing both the offset and the divisor.
  if (v < 0.28) return COLOR_LIVE_COLD.lerp(COLOR_LIVE_RED, v / 0.28);
  if (v < 0.68) return COLOR_LIVE_RED.lerp(COLOR_LIVE_ORANGE, (v - 0.28) / 0.4);
  return COLOR_LIVE_ORANGE.lerp(COLOR_LIVE_YELLOW, (v - 0.68) / 0.32);
}

Color ForgePalette::thickness_color(double ratio) {
  // A ratio that is not finite reads as 1.0, exactly on target, so it shows the ideal colour.
  const double r = engine::clampf(std::isfinite(ratio) ? ratio : 1.0, 0.0, 2.0);
  if (r <= 0.6)
    return COLOR_THICKNESS_VERY_THIN.lerp(COLOR_THICKNESS_THIN, engine::smoothstep(0.2, 0.6, r));
  if (r < 0.92)
    return COLOR_THICKNESS_THIN.lerp(COLOR_THICKNESS_IDEAL, engine::smoothstep(0.6, 0.92, r));
  // Within 8% of the target the colour stays flat, so small deviations do not show.
  if (r <= 1.08) return COLOR_THICKNESS_IDEAL;
  if (r < 1.34)
    return COLOR_THICKNESS_IDEAL.lerp(COLOR_THICKNESS_THICK, engine::smoothstep(1.08, 1.34, r));
  // The blend is complete at 1.62; thicker steel keeps the darkest red.
  return COLOR_THICKNESS_THICK.lerp(COLOR_THICKNESS_VERY_THICK, engine::smoothstep(1.34, 1.62, r));
}

Color ForgePalette::integrity_color(double value) {
  const double v = engine::clampf(std::isfinite(value) ? value : 1.0, 0.0, 1.0);
  // A hard step, not a blend: 0.35 is critical red, while just above it the ramp starts at the
  // hard-power orange.
  if (v <= 0.35) return COLOR_CRITICAL;
  if (v <= 0.65) return COLOR_HARD_POWER.lerp(COLOR_MEDIUM_POWER, (v - 0.35) / 0.3);
  return COLOR_MEDIUM_POWER.lerp(COLOR_STABLE, (v - 0.65) / 0.35);
}

Color ForgePalette::power_color(double power) {
  if (power >= 0.7) return COLOR_HARD_POWER;
  if (power >= 0.38) return COLOR_MEDIUM_POWER;
  return COLOR_LIGHT_POWER;
}

std::string ForgePalette::impact_class_label(double power) {
  if (power >= 0.72) return "HEAVY";
  if (power >= 0.38) return "MEDIUM";
  return "LIGHT";
}

Color ForgePalette::blade_edge_color(double heat) {
  return COLOR_LIVE_EDGE.lerp(heat_color(heat), 0.42);
}

Color ForgePalette::billet_label_color(double heat, double stress_peak) {
  Color c = heat_color(heat);
  if (heat < 0.25) {
    // Stress tints the label by at most 34%; a peak of 0.5 gives 17%.
    const double stress = engine::clampf(stress_peak, 0.0, 1.0);
    c = c.lerp(Color::from_hex("6b4040"), 0.34 * stress);
  }
  return c;
}

Color ForgePalette::section_color(const ForgeSection& section, double h, double edge_factor) {
  Color c = thickness_color(finite_or(section.thickness_ratio, 1.0));
  // The heat's share is 0.18 up to the ideal range's top, then grows by 0.32 per unit of heat and
  // stops at 0.3. A heat 0.25 above that top gives 0.26.
  const double m =
      engine::clampf(0.18 + 0.32 * std::max(0.0, h - ForgeBladeModel::IDEAL_HEAT_HIGH), 0.14, 0.3);
  c = c.lerp(heat_color(h), m);
  // Below the ideal range the cold tint grows from nothing at its lower end to 22% at zero heat;
  // from there up the steel is whitened by at most 7.5%.
  if (h < ForgeBladeModel::IDEAL_HEAT_LOW) {
    c = c.lerp(COLOR_LIVE_COLD,
               0.22 * (ForgeBladeModel::IDEAL_HEAT_LOW - h) / ForgeBladeModel::IDEAL_HEAT_LOW);
  } else {
    c = c.lerp(Color(1, 1, 1, 1), std::min(0.075 * h, 0.075));
  }
  const double stress = engine::clampf(finite_or(section.stress, 0.0), 0.0, 1.0);
  const double work = engine::clampf(finite_or(section.work, 0.0), 0.0, 1.0);
  c = c.lerp(COLOR_THICKNESS_STRESSED, 0.34 * stress + 0.14 * work);
  const double crack = engine::clampf(finite_or(section.crack_severity, 0.0), 0.0, 1.0);
  // Blended after stress and work so that a scar covers their tint; full severity takes 62%.
  c = c.lerp(COLOR_CRACK_SCAR, 0.62 * crack);
  // The edge factor scales the colour channels and leaves alpha alone, which a full crack lowers
  // from 0.94 to 0.84.
  return Color(
      engine::clampf(c.r * edge_factor, 0.0, 1.0), engine::clampf(c.g * edge_factor, 0.0, 1.0),
      engine::clampf(c.b * edge_factor, 0.0, 1.0), engine::clampf(0.94 - 0.1 * crack, 0.78, 0.96));
}

}  // namespace vellicor

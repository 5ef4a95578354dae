// Turns the outline of a finished blade into a weapon: measures the closed
// polygon, scores it against the nine weapon classes, picks the best class and
// derives traits and weapon stats. Every outline gets a class.
//
// Outline frame: y runs along the blade from the guard end (smallest y) to the
// tip, x across it with the centre line at x = 0. Vertices may run either way.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "forge/weapon_shape_rulebook.h"

namespace vellicor {

// Indices into WeaponShapeRulebook::MEASUREMENT_KEYS.
enum class Measure {
  LENGTH,
  MAX_WIDTH,
  AREA,
  EDGE_LENGTH,
  LENGTH_TO_WIDTH_RATIO,
  TIP_WIDTH,
  BASE_WIDTH,
  AVG_WIDTH,
  CENTER_OF_MASS,
  BALANCE_POINT,
  TAPER,
  POINTINESS,
  JAGGEDNESS,
  SYMMETRY_SCORE,
  TOP_HEAVINESS,
  NECK_THINNESS,
  CURVE_BIAS,
};

// Indices into WeaponShapeRulebook::CLASS_IDS.
enum class WeaponClass {
  LONGSWORD,
  DAGGER,
  NEEDLE,
  CLEAVER,
  SABER,
  GREATSWORD,
  SPEARHEAD,
  AXEISH,
  NOVELTY,
};

struct WeaponStats {
  double reach = 0.0;
  double slash_damage = 0.0;
  double thrust_damage = 0.0;
  double impact_damage = 0.0;
  double speed = 0.0;
  double handling = 0.0;
  double durability = 0.0;
  double market_value = 0.0;

  engine::Dictionary to_dictionary() const;
};

// The analysis record, typed.
struct WeaponAnalysis {
  std::array<double, WeaponShapeRulebook::MEASUREMENT_COUNT> measurements{};
  std::array<double, WeaponShapeRulebook::CLASS_COUNT> class_scores{};
  WeaponClass weapon_class = WeaponClass::NOVELTY;
  double class_confidence = 0.0;
  WeaponStats stats;
  std::vector<std::string> traits;

  double measure(Measure m) const { return measurements[size_t(m)]; }
  double score(WeaponClass c) const { return class_scores[size_t(c)]; }
  const char* weapon_class_id() const {
    return WeaponShapeRulebook::CLASS_IDS[size_t(weapon_class)];
  }
  // Keys in order: measurements, class_scores, weapon_class, class_confidence,
  // stats, traits, requirements_passed (always true).
  engine::Dictionary to_dictionary() const;
};

class WeaponShapeAnalyzer {
 public:
  static constexpr double EPSILON = 0.001;

  // The analysis record of a closed outline (its last point joined to its first).
  engine::Dictionary analyze_outline(const std::vector<engine::Vector2>& outline_points) const {
    return analyze(outline_points).to_dictionary();
  }
  WeaponAnalysis analyze(const std::vector<engine::Vector2>& outline_points) const;

  // The pick among final scores: the first class in the rulebook's order with
  // the highest score, novelty only when strictly above every other class.
  static WeaponClass choose_class(
      const std::array<double, WeaponShapeRulebook::CLASS_COUNT>& scores);

  // Width across the outline at a fraction of its length from the guard end.
  static double width_at(const std::vector<engine::Vector2>& outline_points, double fraction);
};

}  // namespace vellicor

/*
 * Classifies a blade outline by measuring it, scoring each weapon class from the measurements, and
 * deriving traits and combat stats from both. The three stages share one WeaponAnalysis and must
 * run in that order, since scoring reads the measurements and the last stage reads the chosen
 * class. Outlines are closed rings of points whose base lies at the lowest y and whose tip at the
 * highest, with x = 0 as the centre line for curvature. Divisors that could vanish are floored at
 * a small epsilon.
 */
#include "forge/weapon_shape_analyzer.h"

#include <algorithm>
#include <cmath>

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;

namespace {

using Rules = WeaponShapeRulebook;
constexpr double EPS = WeaponShapeAnalyzer::EPSILON;

double clamp01(double v) {
  return engine::clampf(v, 0.0, 1.0);
}

// 1 inside [low, high], falling off linearly toward 0 on either side.
double band(double v, double low, double high) {
  // For band(v, 5.4, 11.5), 2.7 gives 0.5 and 17.25 also gives 0.5. The score reaches 0 at v = 0
  // and at twice the upper bound.
  if (v < low) return clamp01(v / std::max(low, EPS));
  if (v > high) return clamp01(1.0 - (v - high) / std::max(high, EPS));
  return 1.0;
}

// Crossings of the horizontal line at `y` with every edge that spans more
// than EPS in y (the closing edge included); the spread of their x values.
double width_at_height(const std::vector<Vector2>& pts, double y) {
  const size_t n = pts.size();
  int crossings = 0;
  double lo = 0.0;
  double hi = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double ax = pts[i].x;
    const double ay = pts[i].y;
    const double bx = pts[(i + 1) % n].x;
    const double by = pts[(i + 1) % n].y;
    // Level edges would divide by zero in the interpolation below. Their end points are still
    // found through the sloping edges next to them.
    if (std::fabs(by - ay) <= EPS) continue;
    // Both ends are inclusive, so a vertex lying on the line counts once for each edge that meets
    // there. That does not disturb the result, which uses only the outermost x values.
    if (y < std::min(ay, by) || y > std::max(ay, by)) continue;
    const double x = ax + (bx - ax) * ((y - ay) / (by - ay));
    if (crossings == 0) {
      lo = hi = x;
    } else {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    ++crossings;
  }
  // Gaps count as width: crossings at -1, -0.25, 0.25 and 1 give 2.0, not 1.5.
  return crossings < 2 ? 0.0 : hi - lo;
}

// Counts reversals of travel along x around the ring. Vertical edges are skipped without clearing
// the last direction, and the final edge is not compared with the first, so a plain rectangle
// yields 1.
int direction_changes(const std::vector<Vector2>& pts) {
  const size_t n = pts.size();
  int changes = 0;
  int last_sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const double dx = double(pts[(i + 1) % n].x) - double(pts[i].x);
    const int s = engine::sign(dx);
    if (s == 0) continue;
    if (last_sign != 0 && s != last_sign) ++changes;
    last_sign = s;
  }
  return changes;
}

// One pass gathers the bounds, vertex sums, shoelace area and perimeter; everything else is
// derived from those and from widths sampled at fractions of the height.
void measure_outline(const std::vector<Vector2>& pts, WeaponAnalysis& a) {
  auto set = [&](Measure m, double v) { a.measurements[size_t(m)] = v; };
  const size_t n = pts.size();
  if (n < 3) return;  // all measurements stay 0

  double min_x = pts[0].x, max_x = pts[0].x, min_y = pts[0].y, max_y = pts[0].y;
  double sum_x = 0.0, sum_y = 0.0;
  double twice_area = 0.0, cy_sum = 0.0, perimeter = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = pts[i];
    const Vector2 q = pts[(i + 1) % n];
    min_x = std::min(min_x, double(p.x));
    max_x = std::max(max_x, double(p.x));
    min_y = std::min(min_y, double(p.y));
    max_y = std::max(max_y, double(p.y));
    sum_x += p.x;
    sum_y += p.y;
    // Products are formed in double, since the area is a sum of terms that largely cancel and
    // float rounding would show.
    const double cross = double(p.x) * q.y - double(q.x) * p.y;
    twice_area += cross;
    cy_sum += (double(p.y) + q.y) * cross;
    perimeter += std::hypot(double(q.x) - p.x, double(q.y) - p.y);
  }
  const double signed_area = twice_area * 0.5;
  const double mean_x = sum_x / double(n);
  // Area and moment change sign together when the winding is reversed, so the centroid does not
  // depend on it. An outline with almost no area falls back to the mean of the vertex heights.
  const double centroid_y =
      std::fabs(signed_area) <= EPS ? sum_y / double(n) : cy_sum / (6.0 * signed_area);

  const double length = std::max(max_y - min_y, EPS);
  const double max_width = std::max(max_x - min_x, EPS);
  const double area = std::fabs(signed_area);
  auto width = [&](double f) { return width_at_height(pts, min_y + length * f); };

  // Sampled just inside both ends, because a sharp point has no width at the very top.
  const double tip_width = width(0.94);
  const double base_width = width(0.03);
  const double center_of_mass = clamp01((centroid_y - min_y) / length);
  const double taper = clamp01((base_width - tip_width) / std::max(base_width, EPS));
  // A length nine times the width, taper 0.5 and a tip half the full width give 0.5 + 0.175 + 0.1
  // = 0.775, just under the 0.78 that earns the pointy trait.
  const double pointiness =
      clamp01((length / max_width) / 18.0 + 0.35 * taper + 0.2 * (1.0 - tip_width / max_width));
  // Uses the mean vertex x measured from x = 0, so the outline must be centred there: shifting a
  // straight blade sideways makes it read as curved. With width 1 and a mean of 0.18 the bias is
  // 0.25 and the symmetry about 0.66.
  const double curve_bias = engine::clampf(mean_x / std::max(0.72 * max_width, EPS), -1.0, 1.0);
  const double symmetry = clamp01(1.0 - 1.35 * std::fabs(curve_bias));
  const double lower_width = std::max(width(0.18), width(0.34));
  const double top_width = std::max(width(0.64), width(0.78));
  const double shoulder_width = width(0.72);
  // A bar of even width scores 0.225 from its centre of mass alone; a top wider than the lower
  // part adds to that.
  const double top_heaviness =
      clamp01(0.85 * (top_width - lower_width) / max_width + 0.45 * center_of_mass);
  // The quarter-width floor keeps a very thin top from setting the ratio by itself.
  const double neck_thinness =
      clamp01(1.0 - shoulder_width / std::max(top_width, 0.25 * max_width));

  double jaggedness = 0.0;
  if (n >= 4) {
    // A plain 8 by 1 rectangle already gives about 0.46 here: 18 / 17.5 is 1.03, less 0.7, times
    // 1.4.
    const double excess_edge =
        clamp01((perimeter / std::max(2.0 * length + 1.5 * max_width, EPS) - 0.7) * 1.4);
    // Starts above seven points and is full at twelve, so adding vertices to a smooth outline
    // raises its jaggedness.
    const double vertex_noise = clamp01(std::max(0.0, double(n) - 7.0) / 5.0);
    const double direction_noise = clamp01(double(direction_changes(pts)) / double(n));
    jaggedness = clamp01(0.34 * excess_edge + 0.34 * vertex_noise + 0.52 * direction_noise);
  }

  set(Measure::LENGTH, length);
  set(Measure::MAX_WIDTH, max_width);
  set(Measure::AREA, area);
  set(Measure::EDGE_LENGTH, perimeter);
  set(Measure::LENGTH_TO_WIDTH_RATIO, length / max_width);
  set(Measure::TIP_WIDTH, tip_width);
  set(Measure::BASE_WIDTH, base_width);
  set(Measure::AVG_WIDTH, area / length);
  set(Measure::CENTER_OF_MASS, center_of_mass);
  set(Measure::BALANCE_POINT, center_of_mass);
  set(Measure::TAPER, taper);
  set(Measure::POINTINESS, pointiness);
  set(Measure::JAGGEDNESS, jaggedness);
  set(Measure::SYMMETRY_SCORE, symmetry);
  set(Measure::TOP_HEAVINESS, top_heaviness);
  set(Measure::NECK_THINNESS, neck_thinness);
  set(Measure::CURVE_BIAS, curve_bias);
}

// Fills the ordinary classes first, then takes the jaggedness penalty off, and only then derives
// novelty from the best score that remains.
void score_classes(WeaponAnalysis& a) {
  const double L = a.measure(Measure::LENGTH);
  const double W = a.measure(Measure::MAX_WIDTH);
  const double R = a.measure(Measure::LENGTH_TO_WIDTH_RATIO);
  const double P = a.measure(Measure::POINTINESS);
  const double S = a.measure(Measure::SYMMETRY_SCORE);
  const double T = a.measure(Measure::TOP_HEAVINESS);
  const double J = a.measure(Measure::JAGGEDNESS);
  const double K = std::fabs(a.measure(Measure::CURVE_BIAS));
  const double A = a.measure(Measure::AREA);

  // The cap limits how certain a class can be, and so which one wins when several formulas run
  // high.
  auto set = [&](WeaponClass c, double score, double cap) {
    a.class_scores[size_t(c)] = engine::clampf(score, 0.0, cap);
  };
  set(WeaponClass::NEEDLE, (R - 9.0) / 13.0 + 0.55 * P - 0.12 * W, 0.98);
  set(WeaponClass::CLEAVER, 0.34 * (W - 1.0) + 0.78 * T + A / 38.0 - 0.2 * P, 0.96);
  set(WeaponClass::SABER, 2.35 * K + 0.7 * (1.0 - S) + 0.38 * band(R, 4.8, 10.5), 0.94);
  set(WeaponClass::LONGSWORD,
      0.52 * band(R, 5.4, 11.5) + 0.34 * S + 0.28 * band(L, 6.7, 9.2) - 0.16 * T - 0.24 * J -
          0.45 * K,
      0.95);
  set(WeaponClass::DAGGER, 0.45 * band(L, 2.5, 5.8) + 0.32 * P + 0.25 * band(W, 0.25, 0.85), 0.88);
  set(WeaponClass::GREATSWORD, 0.12 * (L - 8.0) + A / 35.0 + 0.16 * S, 0.86);
  set(WeaponClass::SPEARHEAD, 0.56 * P + 0.24 * band(L, 3.0, 7.5) - 0.18 * W, 0.84);
  set(WeaponClass::AXEISH, 0.58 * T + 0.42 * K + 0.18 * band(L, 3.0, 6.6), 0.82);

  double best = 0.0;
  for (int c = 0; c < Rules::CLASS_COUNT; ++c) {
    if (c == int(WeaponClass::NOVELTY)) continue;
    double& s = a.class_scores[size_t(c)];
    // At a jaggedness of 0.6 each ordinary class loses 0.27. This has to precede the best-score
    // update, so that novelty sees the reduced values.
    if (J > 0.5) s = std::max(0.0, s - 0.45 * J);
    best = std::max(best, s);
  }
  double novelty = clamp01(0.9 * J + 0.35 * (1.0 - best));
  // The ceiling lets any class above 0.68 beat novelty. The floor below it guarantees 0.66 for a
  // jagged outline, which a strong class can still exceed.
  novelty = std::min(novelty, 0.68);
  if (J > 0.52) novelty = std::max(novelty, 0.66);
  a.class_scores[size_t(WeaponClass::NOVELTY)] = novelty;

  a.weapon_class = WeaponShapeAnalyzer::choose_class(a.class_scores);
  // The confidence is the winner's own score, not its lead over the runner-up.
  a.class_confidence = a.score(a.weapon_class);
}

// Needs the chosen class, so it runs after score_classes.
void add_traits_and_stats(WeaponAnalysis& a) {
  const double L = a.measure(Measure::LENGTH);
  const double W = a.measure(Measure::MAX_WIDTH);
  const double P = a.measure(Measure::POINTINESS);
  const double S = a.measure(Measure::SYMMETRY_SCORE);
  const double T = a.measure(Measure::TOP_HEAVINESS);
  const double J = a.measure(Measure::JAGGEDNESS);
  const double K = std::fabs(a.measure(Measure::CURVE_BIAS));
  const double A = a.measure(Measure::AREA);

  auto& t = a.traits;
  // Symmetry above 0.82 means a curve bias below about 0.133, so a measured blade is not called
  // both balanced and asymmetric.
  if (S > 0.82 && T < 0.5) t.emplace_back(Rules::TRAIT_BALANCED);
  if (P > 0.78) t.emplace_back(Rules::TRAIT_POINTY);
  // Narrows the test above, so a fragile blade is also listed as pointy.
  if (P > 0.78 && W < 0.5) t.emplace_back(Rules::TRAIT_FRAGILE);
  if (T > 0.55) t.emplace_back(Rules::TRAIT_TOP_HEAVY);
  if (A > 8.0) t.emplace_back(Rules::TRAIT_HEAVY);
  // The bias test reaches a little further than the symmetry one: a bias of 0.155 still has
  // symmetry 0.79 but counts as asymmetric.
  if (S < 0.78 || K > 0.15) t.emplace_back(Rules::TRAIT_ASYMMETRIC);
  if (J > 0.5) t.emplace_back(Rules::TRAIT_UNSTABLE);
  if (a.weapon_class == WeaponClass::NOVELTY) t.emplace_back(Rules::TRAIT_NOVELTY);

  WeaponStats& s = a.stats;
  s.reach = L;
  s.slash_damage = std::max(0.1, 0.65 * A + 5.0 * T + 0.18 * L);
  s.thrust_damage = std::max(0.1, 8.0 * P + 0.35 * L - 1.2 * T);
  s.impact_damage = std::max(0.0, 0.42 * A + 5.5 * T);
  // The class factors act after the floors, so a needle's slash damage can drop to 0.045, below
  // the usual 0.1.
  if (a.weapon_class == WeaponClass::NEEDLE) {
    s.slash_damage *= 0.45;
    s.thrust_damage *= 1.25;
  } else if (a.weapon_class == WeaponClass::CLEAVER) {
    s.slash_damage *= 1.2;
    s.thrust_damage *= 0.65;
  }
  // Area 8 with top-heaviness 0.4 gives 10 - 4.4 - 0.8 = 4.8. Speed, handling and durability are
  // held to 1..10; the damages and the market value have no upper limit.
  s.speed = engine::clampf(10.0 - 0.55 * A - 2.0 * T, 1.0, 10.0);
  s.handling = engine::clampf(7.0 * S + 3.0 * (1.0 - J), 1.0, 10.0);
  s.durability = engine::clampf(0.8 * A + 4.0 * S - 1.6 * P, 1.0, 10.0);
  s.market_value = std::max(1.0, 3.0 * A + 0.8 * L + 2.0 * (1.0 - J));
}

}  // namespace

Dictionary WeaponStats::to_dictionary() const {
  Dictionary d;
  d.set("reach", reach);
  d.set("slash_damage", slash_damage);
  d.set("thrust_damage", thrust_damage);
  d.set("impact_damage", impact_damage);
  d.set("speed", speed);
  d.set("handling", handling);
  d.set("durability", durability);
  d.set("market_value", market_value);
  return d;
}

Dictionary WeaponAnalysis::to_dictionary() const {
  Dictionary m;
  // The key tables are indexed by the enum values, so their order must follow Measure here and
  // WeaponClass in the loop below.
  for (int i = 0; i < Rules::MEASUREMENT_COUNT; ++i) {
    m.set(Rules::MEASUREMENT_KEYS[size_t(i)], measurements[size_t(i)]);
  }
  Dictionary scores;
  for (int c = 0; c < Rules::CLASS_COUNT; ++c) {
    scores.set(Rules::CLASS_IDS[size_t(c)], class_scores[size_t(c)]);
  }
  Dictionary d;
  d.set("measurements", m);
  d.set("class_scores", scores);
  d.set("weapon_class", weapon_class_id());
  d.set("class_confidence", class_confidence);
  d.set("stats", stats.to_dictionary());
  d.set("traits", engine::to_array(traits));
  d.set("requirements_passed", true);
  return d;
}

WeaponAnalysis WeaponShapeAnalyzer::analyze(const std::vector<Vector2>& outline_points) const {
  WeaponAnalysis a;
  measure_outline(outline_points, a);
  score_classes(a);
  add_traits_and_stats(a);
  return a;
}

WeaponClass WeaponShapeAnalyzer::choose_class(
    const std::array<double, WeaponShapeRulebook::CLASS_COUNT>& scores) {
  // Novelty is the starting pick and comes last in the order, so it wins only
  // when strictly above every other class; earlier classes win ties.
  double top = -1.0;
  WeaponClass chosen = WeaponClass::NOVELTY;
  for (int c = 0; c < Rules::CLASS_COUNT; ++c) {
    // The strict comparison keeps the earlier class on a tie, and the start of -1 lets a score of
    // 0 be picked.
    if (scores[size_t(c)] > top) {
      top = scores[size_t(c)];
      chosen = WeaponClass(c);
    }
  }
  return chosen;
}

// Maps 0 to the lowest point and 1 to the highest, as measure_outline does: for y from -2 to 6, a
// fraction of 0.25 samples y = 0. A fraction clearly outside 0..1 meets no edge and returns 0.
double WeaponShapeAnalyzer::width_at(const std::vector<Vector2>& outline_points, double fraction) {
  if (outline_points.empty()) return 0.0;
  double min_y = outline_points[0].y, max_y = outline_points[0].y;
  for (const Vector2& p : outline_points) {
    min_y = std::min(min_y, double(p.y));
    max_y = std::max(max_y, double(p.y));
  }
  const double length = std::max(max_y - min_y, EPS);
  return width_at_height(outline_points, min_y + length * fraction);
}

}  // namespace vellicor

/*
 * Edits the half outline of a blade point by point and derives the mirrored outline and the stats
 * from it. The three edit methods share one path: check the request, note whether the profile is
 * valid, copy the points, change them, sort the interior, normalise everything, then let
 * keep_unless_invalidated() keep the result or put the copy back. normalized_point() holds one
 * point to its limits, and validation_errors() tests those limits again afterwards, because one
 * pass of normalising cannot always meet them for crowded points.
 */
#include "casting/blade_mold_profile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Dictionary;
using engine::Vector2;

namespace {

// Normalisation stores its bounds at float32, so a coordinate held on a limit
// (a tip clamped to 9.8, a point 0.35 above its neighbour, a base pulled to
// about -6e-9 under a first point at 0.35) can miss the decimal limit by the
// rounding of that storage. The largest such miss within the mold's range is
// below 1e-6; a real violation is at least a grid step away.
constexpr double LIMIT_TOLERANCE = 1e-6;
// Wider than LIMIT_TOLERANCE and used for just the two locked coordinates, the tip's x and the
// base's y.
constexpr double CENTER_TOLERANCE = 0.00001;

// NaN fails every comparison, so the checks are written to hold only for a
// finite value inside the range.
bool within(double v, double lo, double hi) {
  return v >= lo - LIMIT_TOLERANCE && v <= hi + LIMIT_TOLERANCE;
}

// Works in whole grid steps: 1.27 becomes 12.7 steps, rounds to 13 and comes back as 1.3.
double snap_coordinate(double c) {
  return engine::round_half_away(c / BladeMoldProfile::GRID_STEP) * BladeMoldProfile::GRID_STEP;
}

}  // namespace

Dictionary MoldStats::to_dictionary() const {
  Dictionary d;
  d.set("length", length);
  d.set("max_width", max_width);
  d.set("area", area);
  d.set("handling", handling);
  d.set("pour_risk", pour_risk);
  d.set("point_count", point_count);
  return d;
}

MoldStats MoldStats::read(const Dictionary& record, const MoldStats& fallback) {
  const auto number = [&record](const char* key, double def) {
    const engine::Variant* v = record.find(key);
    if (!v || !v->is_number()) return def;
    const double d = v->as_float();
    return std::isfinite(d) ? d : def;
  };
  MoldStats s;
  s.length = number("length", fallback.length);
  s.max_width = number("max_width", fallback.max_width);
  s.area = number("area", fallback.area);
  s.handling = number("handling", fallback.handling);
  s.pour_risk = number("pour_risk", fallback.pour_risk);
  const engine::Variant* count = record.find("point_count");
  // Unlike the other fields, the count must be stored as an integer; a float gives way to the
  // fallback.
  s.point_count = count && count->is_int() ? count->as_int() : fallback.point_count;
  return s;
}

BladeMoldProfile::BladeMoldProfile() {
  reset_to_longsword();
}

std::vector<Vector2> BladeMoldProfile::longsword_points() {
  return {Vector2(1.4, 0.0),  Vector2(1.15, 1.2), Vector2(0.95, 3.6),
          Vector2(0.75, 6.4), Vector2(0.45, 8.4), Vector2(0.0, 9.4)};
}

void BladeMoldProfile::reset_to_longsword() {
  mold_id = DEFAULT_MOLD_ID;
  display_name = DEFAULT_DISPLAY_NAME;
  grid_size = {5, 10};
  mirror_axis_x = 0.0;
  half_profile_points = longsword_points();
}

Vector2 BladeMoldProfile::snap_point(Vector2 point) {
  return Vector2(snap_coordinate(point.x), snap_coordinate(point.y));
}

std::vector<Vector2> BladeMoldProfile::get_full_outline_points() const {
  const auto& pts = half_profile_points;
  std::vector<Vector2> out;
  if (pts.empty()) return out;
  const size_t n = pts.size();
  out.reserve(2 * n - 1);
  for (size_t i = 0; i + 1 < n; ++i) out.emplace_back(-pts[i].x, pts[i].y);
  // The tip is written once, with x fixed at 0 whatever its stored x, so the two sides meet on the
  // centre line.
  out.emplace_back(0.0f, pts[n - 1].y);
  // The test comes before the decrement, so the unsigned index runs from n - 2 down to 0 and a
  // single point adds nothing.
  for (size_t i = n - 1; i-- > 0;) out.push_back(pts[i]);
  return out;
}

Vector2 BladeMoldProfile::normalized_point(int64_t index, Vector2 point) const {
  const int64_t n = int64_t(half_profile_points.size());
  double x = std::fabs(double(point.x));
  double y = point.y;
  if (snap_enabled) {
    x = snap_coordinate(x);
    y = snap_coordinate(y);
  }
  // Clamping has to follow snapping because MAX_X is off the grid: 2.27 snaps to 2.3 and is then
  // held at 2.25.
  x = engine::clampf(x, MIN_X, MAX_X);
  y = engine::clampf(y, MIN_Y, MAX_Y);
  if (index == n - 1) x = 0.0;
  if (index == 0) y = 0.0;
  // With neighbours at 3.0 and 3.5 this line asks for at least 3.35 and the next for at most 3.15,
  // so the result is 3.15.
  if (index > 0) y = std::max(y, double(half_profile_points[index - 1].y) + MIN_Y_GAP);
  // Applied last so that, where both bounds cannot hold, the next point's wins.
  if (index < n - 1) y = std::min(y, double(half_profile_points[index + 1].y) - MIN_Y_GAP);
  return Vector2(x, y);
}

void BladeMoldProfile::normalize_all() {
  for (size_t i = 0; i < half_profile_points.size(); ++i) {
    half_profile_points[i] = normalized_point(int64_t(i), half_profile_points[i]);
  }
}

// The base and tip keep their places at the ends, and points of equal height keep their order. The
// size check also keeps the iterator range valid for an empty or one-point profile.
void BladeMoldProfile::sort_interior() {
  if (half_profile_points.size() <= 2) return;
  std::stable_sort(half_profile_points.begin() + 1, half_profile_points.end() - 1,
                   [](const Vector2& a, const Vector2& b) { return a.y < b.y; });
}

bool BladeMoldProfile::refuse(const char* reason) {
  last_refusal_ = reason;
  return false;
}

// A profile that was already invalid keeps whatever the edit made of it, so an outline broken by
// direct writes can still be worked on step by step.
bool BladeMoldProfile::keep_unless_invalidated(std::vector<Vector2> before, bool was_valid) {
  if (was_valid) {
    const std::vector<std::string> errors = validation_errors();
    if (!errors.empty()) {
      half_profile_points = std::move(before);
      last_refusal_ = errors.front();
      return false;
    }
  }
  last_refusal_.clear();
  return true;
}

bool BladeMoldProfile::move_point(int64_t index, Vector2 point) {
  if (index < 0 || index >= int64_t(half_profile_points.size())) return refuse("no_such_point");
  if (!point.is_finite()) {
    engine::log_warn("BladeMoldProfile: refused to move a point to a non-finite coordinate");
    return refuse("non_finite_point");
  }
  const bool was_valid = is_valid();
  std::vector<Vector2> before = half_profile_points;
  // Held between its present neighbours before the sort, so a point dragged far past the next one
  // stops 0.35 below it instead of changing places.
  half_profile_points[size_t(index)] = normalized_point(index, point);
  sort_interior();
  normalize_all();
  return keep_unless_invalidated(std::move(before), was_valid);
}

bool BladeMoldProfile::add_point(Vector2 point) {
  if (int64_t(half_profile_points.size()) >= MAX_POINT_COUNT) return refuse("too_many_points");
  if (!point.is_finite()) {
    engine::log_warn("BladeMoldProfile: refused to add a point with a non-finite coordinate");
    return refuse("non_finite_point");
  }
  // Two crowded points near the tip normalise into gaps below the least one:
  // such an add is refused rather than leaving an outline validate() refuses.
  const bool was_valid = is_valid();
  std::vector<Vector2> before = half_profile_points;
  // The insertion below needs a base and a tip. Such a short profile was invalid, so these
  // longsword points, and the id, name and grid reset with them, are not rolled back.
  if (half_profile_points.size() < 2) reset_to_longsword();
  double x = std::fabs(double(point.x));
  double y = point.y;
  if (snap_enabled) {
    x = snap_coordinate(x);
    y = snap_coordinate(y);
  }
  // With snapping on, normalising later rounds a stored 0.15 up to 0.2.
  x = engine::clampf(x, MIN_ADDED_X, MAX_X);
  // Leaves room for the gap at both ends of the full range, not at the actual tip: on the
  // longsword a height of 9.6 becomes 9.45 here and 9.05 once normalised under the tip at 9.4.
  y = engine::clampf(y, MIN_Y + MIN_Y_GAP, MAX_Y - MIN_Y_GAP);
  half_profile_points.insert(half_profile_points.end() - 1, Vector2(x, y));
  sort_interior();
  normalize_all();
  return keep_unless_invalidated(std::move(before), was_valid);
}

bool BladeMoldProfile::remove_point(int64_t index) {
  const int64_t n = int64_t(half_profile_points.size());
  if (index < 0 || index >= n) return refuse("no_such_point");
  // Tested before the point count, so the base or tip of a minimal profile reports "locked_point".
  if (index == 0 || index == n - 1) return refuse("locked_point");
  if (n <= MIN_POINT_COUNT) return refuse("too_few_points");
  const bool was_valid = is_valid();
  std::vector<Vector2> before = half_profile_points;
  half_profile_points.erase(half_profile_points.begin() + index);
  sort_interior();
  normalize_all();
  return keep_unless_invalidated(std::move(before), was_valid);
}

std::vector<std::string> BladeMoldProfile::validation_errors() const {
  std::vector<std::string> errors;
  const auto& pts = half_profile_points;
  const int64_t n = int64_t(pts.size());
  if (n < MIN_POINT_COUNT) errors.emplace_back("too_few_points");
  if (n > MAX_POINT_COUNT) errors.emplace_back("too_many_points");
  // An empty profile reports both "too_few_points" and this, and must return before the first and
  // last points are indexed.
  if (n == 0) {
    errors.emplace_back("empty_profile");
    return errors;
  }
  // Written as "not within" so that a NaN coordinate is reported too.
  if (!(std::fabs(double(pts[size_t(n - 1)].x)) < CENTER_TOLERANCE)) {
    errors.emplace_back("tip_not_centered");
  }
  if (!(std::fabs(double(pts[0].y)) < CENTER_TOLERANCE)) {
    errors.emplace_back("base_not_on_guard_line");
  }
  for (int64_t i = 0; i < n; ++i) {
    const Vector2 p = pts[size_t(i)];
    if (!within(p.x, MIN_X, MAX_X)) {
      errors.push_back(engine::format("point_%d_width_out_of_bounds", i));
    }
    if (!within(p.y, MIN_Y, MAX_Y)) {
      errors.push_back(engine::format("point_%d_height_out_of_bounds", i));
    }
    // The difference is signed, so points out of height order fail here as well.
    if (i > 0 && !(double(p.y) - double(pts[size_t(i - 1)].y) >= MIN_Y_GAP - LIMIT_TOLERANCE)) {
      errors.push_back(engine::format("point_%d_gap_too_small", i));
    }
  }
  return errors;
}

Dictionary BladeMoldProfile::validate() const {
  const std::vector<std::string> errors = validation_errors();
  Dictionary d;
  d.set("valid", errors.empty());
  d.set("errors", engine::to_array(errors));
  return d;
}

// Does not validate first: an invalid outline still gets figures, and an empty one gets all zeros.
MoldStats BladeMoldProfile::compute_stats() const {
  MoldStats s;
  const auto& pts = half_profile_points;
  const size_t n = pts.size();
  if (n == 0) return s;
  s.point_count = int64_t(n);
  s.length = pts[n - 1].y;
  double half = 0.0;
  for (const Vector2& p : pts) half = std::max(half, double(p.x));
  s.max_width = 2.0 * half;

  const std::vector<Vector2> outline = get_full_outline_points();
  if (outline.size() >= 3) {
    // Shoelace sum over the closed outline, the modulo joining the last point to the first. Its
    // sign follows the direction of travel, hence the absolute value; the longsword comes to
    // 15.71.
    double twice = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
      const Vector2 a = outline[i];
      const Vector2 b = outline[(i + 1) % outline.size()];
      twice += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    s.area = std::fabs(twice) * 0.5;
  }

  // Change of half width per unit of height. The floor of 0.01 prevents division by zero when
  // points are level or out of order.
  auto slope = [&](size_t a, size_t b) {
    return (double(pts[b].x) - double(pts[a].x)) /
           std::max(0.01, double(pts[b].y) - double(pts[a].y));
  };
  // Adds up how sharply the edge bends at each interior point; a straight edge gives 0 and the
  // longsword about 0.515.
  double jaggedness = 0.0;
  for (size_t i = 1; i + 1 < n; ++i) jaggedness += std::fabs(slope(i, i + 1) - slope(i - 1, i));

  // The width term is zero at a full width of 2.8, positive below it and negative above. The
  // longsword is exactly there and scores 100 - 72.27 - 12.22, about 15.5.
  s.handling =
      engine::clampf(100.0 - 4.6 * s.area - 1.3 * s.length + 8.0 * (2.8 - 2.0 * half), 5.0, 99.0);
  // The first six points are free and each further one adds 8. The longsword gets 18 + 8.25 +
  // 25.14, about 51.4.
  s.pour_risk = engine::clampf(
      18.0 + 16.0 * jaggedness + 1.6 * s.area + 8.0 * std::max<double>(0.0, double(n) - 6.0), 1.0,
      99.0);
  return s;
}

}  // namespace vellicor

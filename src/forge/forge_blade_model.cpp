// Data, outlines, measures, configuring and the state record of the forge blade.
#include "forge/forge_blade_model.h"

#include <algorithm>
#include <cmath>

#include "casting/blade_mold_profile.h"

namespace vellicor {

using engine::Array;
using engine::clampf;
using engine::Dictionary;
using engine::lerp;
using engine::Vector2;

namespace {

constexpr int N = ForgeBladeModel::STATION_COUNT;
constexpr double EPS = ForgeBladeModel::EPSILON;

// Place of a station along the blade, 0 at the base and 1 at the tip. With 33 stations, station 8
// lies at 0.25.
double station_fraction(int i) {
  return double(i) / double(N - 1);
}

// Area between the two edges. The lower edge has the larger coordinate, so width is lower minus
// upper. Widths of 4 and 6 over a gap of 2 give 10. Stations that run backwards add nothing, and
// fewer than two give 0.
double trapezoid_area(const std::vector<float>& x, const std::vector<float>& upper,
                      const std::vector<float>& lower) {
  const size_t n = std::min({x.size(), upper.size(), lower.size()});
  double area = 0.0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const double w0 = double(lower[i]) - upper[i];
    const double w1 = double(lower[i + 1]) - upper[i + 1];
    area += (w0 + w1) / 2.0 * std::max(0.0, double(x[i + 1]) - x[i]);
  }
  return area;
}

// Runs along the upper edge from base to tip and back along the lower one, giving a ring of 2n
// points whose last point joins the first. contains_point depends on this order.
std::vector<Vector2> outline_of(const std::vector<float>& x, const std::vector<float>& upper,
                                const std::vector<float>& lower) {
  const size_t n = std::min({x.size(), upper.size(), lower.size()});
  std::vector<Vector2> out;
  out.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) out.emplace_back(x[i], upper[i]);
  // The test comes before the decrement, so the unsigned index stops after 0 instead of wrapping
  // round.
  for (size_t i = n; i-- > 0;) out.emplace_back(x[i], lower[i]);
  return out;
}

// The profile's |half width| at a height, linear between neighbouring points.
double profile_half_width_at(const std::vector<Vector2>& pts, double h) {
  // The points must be ordered by rising y. Heights before the first or past the last take the
  // width of that end point.
  if (pts.empty()) return 0.0;
  if (h <= pts[0].y) return std::fabs(double(pts[0].x));
  for (size_t k = 1; k < pts.size(); ++k) {
    if (double(pts[k].y) >= h) {
      const double y0 = pts[k - 1].y;
      const double y1 = pts[k].y;
      // Two points at the same height would divide by zero, so the later one wins. Between half
      // widths 3 at height 0 and 1 at height 10, height 5 gives 2.
      const double t = y1 - y0 > 0.0 ? (h - y0) / (y1 - y0) : 1.0;
      return lerp(std::fabs(double(pts[k - 1].x)), std::fabs(double(pts[k].x)), t);
    }
  }
  return std::fabs(double(pts.back().x));
}

}  // namespace

Dictionary ForgeCrack::to_dictionary() const {
  Dictionary d;
  d.set("station", station);
  d.set("side", upper ? "upper" : "lower");
  d.set("position", position);
  d.set("severity", severity);
  d.set("angle", angle);
  return d;
}

// ---- configure ----------------------------------------------------------

void ForgeBladeModel::configure(const BladeMoldProfile* profile, const Dictionary& source,
                                int64_t seed) {
  // Turns the record into a typed source first, so both overloads share one path and the same
  // limits.
  configure(profile, ForgeSource::from_record(source), seed);
}

void ForgeBladeModel::configure(const BladeMoldProfile* profile, const ForgeSource& source,
                                int64_t seed) {
  // Seeding comes before build_billet draws its edge noise, so the same seed, profile and source
  // give the same billet.
  rng_.set_seed(uint64_t(seed));
  finished_ = false;
  broken_ = false;
  // Both references must be cleared before enforce_geometry runs below. Values left from an
  // earlier blade would set the limits for this one.
  initial_length_ = 0.0;
  initial_max_half_width_ = 0.0;
  finish_reason_.clear();
  edge_strikes_ = source.edge_strike_enabled;
  symmetry_enabled_ = source.symmetry_enabled;
  face_malleability_multiplier_ = clampf(source.face_malleability_multiplier, 0.5, 3.0);
  edge_malleability_multiplier_ = clampf(source.edge_malleability_multiplier, 0.5, 3.0);

  strike_count_ = 0;
  break_integrity_threshold_ = clampf(source.break_integrity_threshold, 0.02, 0.3);
  structural_integrity_ = 1.0;
  last_hit_station_ = -100;
  repeat_hit_count_ = 0;
  last_strike_.reset();
  // Cleared together with last_strike_, or get_state would go on reporting a blow from the
  // previous blade.
  last_strike_record_.reset();
  cracks_.clear();
  material_loss_fraction_ = 0.0;

  // The target comes first: it sizes the station arrays, and the billet takes its length and width
  // from it.
  build_target(profile);
  build_billet(source);
  heat_ = clampf(source.heat, 0.0, 1.0);
  apply_source_defects(source);
  // The references are still 0 here, so the bounds come from the target.
  enforce_geometry();
  // Measured after the limits have been applied, so the references describe the blade as forging
  // starts. From here on enforce_geometry works from them instead of the target.
  initial_length_ = current_length();
  initial_max_half_width_ = max_half_width();
  material_area_ = planform_area();
  material_volume_ = material_volume();
  initial_material_volume_ = material_volume_;
  // Comes last because the ceiling reads stress, initial thickness and warp, and warp is divided
  // by the half width stored just above.
  structural_integrity_ = physical_integrity_ceiling();
}

// Sizes the live arrays as well as the target ones and fills them with zeros, then lays the
// profile out on evenly spaced stations. build_billet writes by index and relies on that size.
void ForgeBladeModel::build_target(const BladeMoldProfile* profile) {
  for (auto* a :
       {&target_x_, &target_upper_, &target_lower_, &station_x_, &upper_, &lower_, &station_stress_,
        &station_work_, &target_thickness_, &initial_thickness_, &thickness_}) {
    a->assign(N, 0.0f);
  }
  std::vector<Vector2> half;
  if (profile != nullptr) half = profile->get_half_profile_points();
  // A profile with a non-finite point is as unusable as a missing one.
  const bool finite =
      std::all_of(half.begin(), half.end(), [](Vector2 p) { return p.is_finite(); });
  // Fewer than two points cannot describe an outline, so the longsword shape stands in. The id and
  // name below still come from the given profile when it has them.
  if (half.size() < 2 || !finite) half = BladeMoldProfile::longsword_points();
  profile_id_ = profile != nullptr && !profile->mold_id.empty() ? profile->mold_id
                                                                : BladeMoldProfile::DEFAULT_MOLD_ID;
  profile_name_ = profile != nullptr && !profile->display_name.empty()
                      ? profile->display_name
                      : BladeMoldProfile::DEFAULT_DISPLAY_NAME;

  const double length = std::max(1.0, double(half.back().y));
  for (int i = 0; i < N; ++i) {
    const double f = station_fraction(i);
    const double x = length * f;
    // A profile that narrows to a point would have zero width at its tip; the floor keeps the
    // target within the least half width the live blade must hold.
    const double hw = std::max(MIN_HALF_WIDTH, profile_half_width_at(half, x));
    target_x_[i] = float(x);
    target_upper_[i] = float(-hw);
    target_lower_[i] = float(hw);
    // The exponent keeps the blade thick a little longer than a straight taper would: halfway
    // along, the thickness has gone about 44% of the way from base to tip.
    target_thickness_[i] =
        float(lerp(TARGET_BASE_THICKNESS, TARGET_TIP_THICKNESS, std::pow(f, 1.18)));
  }
  target_area_ = trapezoid_area(target_x_, target_upper_, target_lower_);
}

// Lays out the starting bar: shorter and narrower than the target, with its size set by casting
// quality and fill. It needs target_area_ and the target stations to be ready.
void ForgeBladeModel::build_billet(const ForgeSource& source) {
  const double q = clampf(source.quality, 0.0, 1.0);
  const double fill = clampf(source.fill_fraction, 0.55, 1.05);
  // Better quality starts closer to the final length: 0.84 of it at quality 0, 0.89 at 0.5 and
  // 0.94 at 1.
  const double billet_length = target_length() * lerp(0.84, 0.94, q);
  const double width_scale = clampf(1.0 + (fill - 1.0) * 0.16, 0.92, 1.02);
  const double target_average_width = target_area_ / std::max(target_length(), EPS);
  // A quarter of the target's average width on each side makes the bar about half as wide as the
  // target. An average width of 8 gives a half width of 2 before scaling.
  const double stock_half_width = target_average_width * 0.25 * width_scale;
  // Underfilling thins the bar and poor quality thickens it slightly. A fill of 0.8 at quality 0.5
  // gives 1 - 0.048 + 0.025 = 0.977.
  const double thickness_scale = clampf(1.0 + (fill - 1.0) * 0.24 + (1.0 - q) * 0.05, 0.84, 1.18);

  for (int i = 0; i < N; ++i) {
    const double f = station_fraction(i);
    double end_factor = 1.0;
    // Narrows the first and last 7% of the bar, to 0.92 at the base and 0.9 at the tip. At f =
    // 0.035 the factor is 0.96.
    if (f < 0.07) {
      end_factor = lerp(0.92, 1.0, f / 0.07);
    } else if (f > 0.93) {
      end_factor = lerp(1.0, 0.9, (f - 0.93) / 0.07);
    }
    const double half = stock_half_width * end_factor * (0.99 + 0.02 * std::sin(engine::PI * f));
    // One draw per station, added to both edges alike, so it bends the centre line without
    // changing the width. The range grows from 0.0054 at the base to 0.0234 at the tip. Another
    // draw in this loop would change the billet that a seed gives.
    const double noise = rng_.randf_range(-0.018, 0.018) * (0.3 + f);
    station_x_[i] = float(billet_length * f);
    upper_[i] = float(noise - half);
    lower_[i] = float(noise + half);
    station_stress_[i] = 0.0f;
    station_work_[i] = 0.0f;
    const float t = float(clampf(INITIAL_BILLET_THICKNESS * thickness_scale * lerp(1.03, 0.94, f),
                                 MIN_THICKNESS, MAX_THICKNESS));
    thickness_[i] = t;
    // Kept as the baseline for thinning, which physical_integrity_ceiling and the
    // remaining-thickness ratios measure against.
    initial_thickness_[i] = t;
  }
}

// Turns casting faults into a wavy centre line and starting stress. It adds to the edges and
// overwrites the stress, so it must run after build_billet.
void ForgeBladeModel::apply_source_defects(const ForgeSource& source) {
  // Seven defects already reach the cap, as 7 * 0.035 = 0.245 is cut to 0.24. A negative count
  // counts as none.
  const double strength = clampf(0.035 * double(source.defect_count), 0.0, 0.24);
  const double spill = clampf(0.04 * source.spilled_volume, 0.0, 0.18);
  if (strength <= 0.0 && spill <= 0.0) return;
  for (int i = 0; i < N; ++i) {
    const double f = station_fraction(i);
    const double warp = std::sin(engine::TAU * 1.3 * f + 0.7) * (strength + spill) * 0.22;
    upper_[i] = float(double(upper_[i]) + warp);
    lower_[i] = float(double(lower_[i]) + warp);
    // Spilled metal bends the blade but adds no stress. Four defects give a strength of 0.14, so
    // stress runs from 0.07 at the base to 0.21 at the tip.
    station_stress_[i] = float(clampf(strength * (0.5 + f), 0.0, 0.45));
  }
}

// ---- outlines and records -----------------------------------------------

std::vector<Vector2> ForgeBladeModel::get_polygon() const {
  return outline_of(station_x_, upper_, lower_);
}

std::vector<Vector2> ForgeBladeModel::get_target_polygon() const {
  return outline_of(target_x_, target_upper_, target_lower_);
}

Array ForgeBladeModel::polygon_array() const {
  return engine::to_array(get_polygon());
}

// Returns copies placed on the present edges and leaves the stored cracks alone, so readers see
// right positions even if sync_crack_positions has not run since the last reshaping. Without a
// configured blade the stored positions are returned as they are.
std::vector<ForgeCrack> ForgeBladeModel::current_cracks() const {
  std::vector<ForgeCrack> out = cracks_;
  if (!is_configured()) return out;
  for (ForgeCrack& c : out) {
    c.station = std::clamp<int64_t>(c.station, 0, N - 1);
    const size_t s = size_t(c.station);
    c.position = Vector2(station_x_[s], c.upper ? upper_[s] : lower_[s]);
  }
  return out;
}

Array ForgeBladeModel::get_cracks() const {
  Array out;
  for (const ForgeCrack& c : current_cracks()) out.push_back(c.to_dictionary());
  return out;
}

// Writes the positions into the stored cracks. It belongs after a change of shape, as in
// set_symmetry_enabled.
void ForgeBladeModel::sync_crack_positions() {
  if (!is_configured()) return;
  for (ForgeCrack& c : cracks_) {
    c.station = std::clamp<int64_t>(c.station, 0, N - 1);
    const size_t s = size_t(c.station);
    c.position = Vector2(station_x_[s], c.upper ? upper_[s] : lower_[s]);
  }
}

// A crack's pull fades in a straight line and is gone three stations away: severity 0.6 counts as
// 0.4 one station off and 0.2 two off. The strongest crack counts, not the sum, so a cluster does
// not add up.
double ForgeBladeModel::crack_severity_at_station(int station) const {
  double best = 0.0;
  for (const ForgeCrack& c : cracks_) {
    const double weight = std::max(0.0, 1.0 - std::fabs(double(c.station - station)) / 3.0);
    best = std::max(best, clampf(c.severity * weight, 0.0, 1.0));
  }
  return best;
}

ForgeSection ForgeBladeModel::section_at(double fraction) const {
  ForgeSection out;
  // Clamping passes NaN through in many forms, so a non-finite fraction is turned into the base
  // before it can reach an index.
  out.fraction = clampf(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
  double tt = 0, it = 0;
  if (is_configured()) {
    const double s = out.fraction * double(N - 1);
    const int left = std::clamp(int(std::floor(s)), 0, N - 1);
    // At fraction 1 both neighbours are the last station and blend is 0, so no read goes past the
    // end.
    const int right = std::clamp(left + 1, 0, N - 1);
    const double blend = s - left;
    auto mix = [&](const std::vector<float>& a) {
      return lerp(double(a[size_t(left)]), double(a[size_t(right)]), blend);
    };
    // Names the nearer station. With 33 stations, fraction 0.3 falls at 9.6, so the values mix
    // stations 9 and 10 by 0.6 and the index is 10.
    out.index = blend < 0.5 ? left : right;
    out.x = mix(station_x_);
    out.upper = mix(upper_);
    out.lower = mix(lower_);
    out.thickness = mix(thickness_);
    tt = mix(target_thickness_);
    it = mix(initial_thickness_);
  }
  out.target_thickness = tt;
  out.initial_thickness = it;
  // On an unconfigured blade tt and it are still 0; the EPS floor keeps both ratios from dividing
  // by zero.
  out.thickness_ratio = out.thickness / std::max(tt, EPS);
  out.remaining_thickness_ratio = out.thickness / std::max(it, EPS);
  return out;
}

Dictionary ForgeBladeModel::sample_section(double fraction) const {
  const ForgeSection s = section_at(fraction);
  Dictionary d;
  d.set("fraction", s.fraction);
  d.set("x", s.x);
  d.set("upper", s.upper);
  d.set("lower", s.lower);
  d.set("center", (s.upper + s.lower) / 2.0);
  d.set("width", s.lower - s.upper);
  d.set("thickness", s.thickness);
  d.set("target_thickness", s.target_thickness);
  d.set("initial_thickness", s.initial_thickness);
  d.set("thickness_ratio", s.thickness_ratio);
  d.set("remaining_thickness_ratio", s.remaining_thickness_ratio);
  return d;
}

namespace {

// The station record's keys, in order. A preview asks for 33 records every
// frame, so each record starts as a copy of one laid-out record and only has
// its values set; that halves the cost of building it key by key.
enum StationKey {
  K_INDEX,
  K_FRACTION,
  K_X,
  K_UPPER,
  K_LOWER,
  K_CENTER,
  K_WIDTH,
  K_TARGET_X,
  K_TARGET_UPPER,
  K_TARGET_LOWER,
  K_TARGET_WIDTH,
  K_THICKNESS,
  K_TARGET_THICKNESS,
  K_INITIAL_THICKNESS,
  K_THICKNESS_RATIO,
  K_REMAINING_THICKNESS_RATIO,
  K_STRESS,
  K_WORK,
  K_CRACK_SEVERITY,
  // Must stay last, since it sizes the key table and bounds the layout loop.
  STATION_KEY_COUNT
};

// The strings must follow the order of StationKey, because values are written by that index;
// swapping two would file values under the wrong names. The table is built on the first call and
// lives until the program ends, so the pointer stays valid.
const engine::Variant* station_keys() {
  static const engine::Variant keys[STATION_KEY_COUNT] = {"index",
                                                          "fraction",
                                                          "x",
                                                          "upper",
                                                          "lower",
                                                          "center",
                                                          "width",
                                                          "target_x",
                                                          "target_upper",
                                                          "target_lower",
                                                          "target_width",
                                                          "thickness",
                                                          "target_thickness",
                                                          "initial_thickness",
                                                          "thickness_ratio",
                                                          "remaining_thickness_ratio",
                                                          "stress",
                                                          "work",
                                                          "crack_severity"};
  return keys;
}

// Sets every key once in enum order with a placeholder 0.0. station_record then replaces each
// value, so a key added to the enum needs a set there too.
const Dictionary& station_record_layout() {
  static const Dictionary layout = [] {
    Dictionary d;
    for (int k = 0; k < STATION_KEY_COUNT; ++k) d.set(station_keys()[k], 0.0);
    return d;
  }();
  return layout;
}

}  // namespace

// The shape comes from the arguments so that a preview can pass its own, while stress, work and
// cracks come from the live blade. There is no range check: the blade must be configured and i
// must lie in 0 to N - 1.
ForgeSection ForgeBladeModel::station_section(int i, float x, float upper, float lower,
                                              float thickness) const {
  const size_t k = size_t(i);
  ForgeSection s;
  s.index = i;
  s.fraction = station_fraction(i);
  s.x = double(x);
  s.upper = double(upper);
  s.lower = double(lower);
  s.thickness = double(thickness);
  s.target_thickness = std::max(EPS, double(target_thickness_[k]));
  s.initial_thickness = std::max(EPS, double(initial_thickness_[k]));
  s.thickness_ratio = thickness / s.target_thickness;
  // Stays with the live blade when a preview reshapes a copy.
  s.remaining_thickness_ratio = thickness_[k] / s.initial_thickness;
  s.stress = double(station_stress_[k]);
  s.work = double(station_work_[k]);
  s.crack_severity = crack_severity_at_station(i);
  return s;
}

Dictionary ForgeBladeModel::station_record(int i, float x, float upper, float lower,
                                           float thickness) const {
  const size_t k = size_t(i);
  const ForgeSection s = station_section(i, x, upper, lower, thickness);
  const engine::Variant* key = station_keys();
  Dictionary d = station_record_layout();
  d.set(key[K_INDEX], s.index);
  d.set(key[K_FRACTION], s.fraction);
  d.set(key[K_X], s.x);
  d.set(key[K_UPPER], s.upper);
  d.set(key[K_LOWER], s.lower);
  d.set(key[K_CENTER], (s.upper + s.lower) / 2.0);
  d.set(key[K_WIDTH], s.lower - s.upper);
  d.set(key[K_TARGET_X], double(target_x_[k]));
  d.set(key[K_TARGET_UPPER], double(target_upper_[k]));
  d.set(key[K_TARGET_LOWER], double(target_lower_[k]));
  // Kept above zero so a reader may divide by it.
  d.set(key[K_TARGET_WIDTH], std::max(EPS, double(target_lower_[k]) - target_upper_[k]));
  d.set(key[K_THICKNESS], s.thickness);
  d.set(key[K_TARGET_THICKNESS], s.target_thickness);
  d.set(key[K_INITIAL_THICKNESS], s.initial_thickness);
  d.set(key[K_THICKNESS_RATIO], s.thickness_ratio);
  d.set(key[K_REMAINING_THICKNESS_RATIO], s.remaining_thickness_ratio);
  d.set(key[K_STRESS], s.stress);
  d.set(key[K_WORK], s.work);
  d.set(key[K_CRACK_SEVERITY], s.crack_severity);
  return d;
}

Array ForgeBladeModel::get_section_samples() const {
  Array out;
  if (!is_configured()) return out;
  out.reserve(N);
  for (int i = 0; i < N; ++i) {
    out.push_back(station_record(i, station_x_[size_t(i)], upper_[size_t(i)], lower_[size_t(i)],
                                 thickness_[size_t(i)]));
  }
  return out;
}

// The typed counterpart of get_section_samples, without building dictionaries. Both return an
// empty list until the blade is configured.
std::vector<ForgeSection> ForgeBladeModel::sections() const {
  std::vector<ForgeSection> out;
  if (!is_configured()) return out;
  out.reserve(N);
  for (int i = 0; i < N; ++i) {
    out.push_back(station_section(i, station_x_[size_t(i)], upper_[size_t(i)], lower_[size_t(i)],
                                  thickness_[size_t(i)]));
  }
  return out;
}

// Counts how often a ray running from the point towards larger x crosses the outline; an odd count
// means inside. A point outside still passes if it lies within tolerance of an edge.
bool ForgeBladeModel::contains_point(Vector2 point, double tolerance) const {
  const std::vector<Vector2> poly = get_polygon();
  const size_t n = poly.size();
  if (n == 0 || !point.is_finite()) return false;
  const double px = point.x;
  const double py = point.y;
  bool inside = false;
  for (size_t j = 0; j < n; ++j) {
    const Vector2 a = poly[j];
    const Vector2 b = poly[(j + 1) % n];
    // Comparing the ends this way counts a shared corner once and skips level edges, so the
    // division below never meets a zero height.
    if ((double(a.y) > py) != (double(b.y) > py)) {
      // For an edge from (0, 0) to (4, 4) and a point at y 2, the crossing is at x 2, so a point
      // at x 1 flips the flag.
      const double cross_x = a.x + (py - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (px < cross_x) inside = !inside;
    }
  }
  if (inside) return true;
  // A zero, negative or NaN tolerance leaves the crossing test as the sole answer.
  if (!(tolerance > 0.0)) return false;
  for (size_t j = 0; j < n; ++j) {
    const Vector2 a = poly[j];
    const Vector2 b = poly[(j + 1) % n];
    const double ex = double(b.x) - a.x;
    const double ey = double(b.y) - a.y;
    const double len2 = ex * ex + ey * ey;
    double cx = a.x;
    double cy = a.y;
    // Edges of almost no length would make the projection divide by nearly zero, so the distance
    // to their first end is used instead.
    if (len2 > EPS) {
      // The limit of 0 to 1 keeps the nearest point on the edge itself rather than on the line
      // extended past its ends.
      const double t = clampf(((px - a.x) * ex + (py - a.y) * ey) / len2, 0.0, 1.0);
      cx += ex * t;
      cy += ey * t;
    }
    if (std::hypot(px - cx, py - cy) <= tolerance) return true;
  }
  return false;
}

// ---- measures -----------------------------------------------------------

double ForgeBladeModel::current_length() const {
  return station_x_.empty() ? 0.0 : double(station_x_.back()) - station_x_.front();
}

double ForgeBladeModel::target_length() const {
  return target_x_.empty() ? 0.0 : double(target_x_.back()) - target_x_.front();
}

double ForgeBladeModel::planform_area() const {
  return trapezoid_area(station_x_, upper_, lower_);
}

// Measures the present arrays rather than reading material_volume_. Cross-sections of 2 and 1 over
// a gap of 2 give 3. Missing or unequal arrays give 0, at which the volume fits stop.
double ForgeBladeModel::material_volume() const {
  const size_t n = station_x_.size();
  if (n < 2 || thickness_.size() != n || upper_.size() != n || lower_.size() != n) return 0.0;
  double v = 0.0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const double a = (double(lower_[i]) - upper_[i]) * thickness_[i];
    const double b = (double(lower_[i + 1]) - upper_[i + 1]) * thickness_[i + 1];
    v += (a + b) / 2.0 * std::max(0.0, double(station_x_[i + 1]) - station_x_[i]);
  }
  return v;
}

// Starts from the least half width, so the result is never zero, even with no stations.
double ForgeBladeModel::max_half_width() const {
  double h = MIN_HALF_WIDTH;
  for (size_t i = 0; i < upper_.size() && i < lower_.size(); ++i) {
    h = std::max(h, (double(lower_[i]) - upper_[i]) / 2.0);
  }
  return h;
}

double ForgeBladeModel::target_max_half_width() const {
  double h = MIN_HALF_WIDTH;
  for (size_t i = 0; i < target_upper_.size(); ++i) {
    h = std::max(h, (double(target_lower_[i]) - target_upper_[i]) / 2.0);
  }
  return h;
}

double ForgeBladeModel::warp() const {
  if (!is_configured()) return 0.0;
  auto center = [&](int i) { return (double(upper_[size_t(i)]) + lower_[size_t(i)]) / 2.0; };
  const double c0 = center(0);
  const double c1 = center(N - 1);
  double sum = 0.0;
  for (int i = 0; i < N; ++i) {
    const double dev = center(i) - lerp(c0, c1, station_fraction(i));
    sum += dev * dev;
  }
  return std::sqrt(sum / N) / std::max(initial_max_half_width_, MIN_HALF_WIDTH);
}

double ForgeBladeModel::edge_roughness() const {
  if (!is_configured()) return 0.0;
  double sum = 0.0;
  for (size_t i = 1; i + 1 < size_t(N); ++i) {
    // Measures how far an edge point lies from the midpoint of its neighbours, so a straight taper
    // adds nothing. Points at 1.0, 1.4 and 1.2 add 0.3. The loop leaves out the end stations,
    // which lack a second neighbour.
    sum += std::fabs(double(upper_[i]) - (double(upper_[i - 1]) + upper_[i + 1]) / 2.0);
    sum += std::fabs(double(lower_[i]) - (double(lower_[i - 1]) + lower_[i + 1]) / 2.0);
  }
  return clampf(sum / 31.0 / std::max(initial_max_half_width_, MIN_HALF_WIDTH), 0.0, 1.0);
}

// Checks the shape without repairing it. Array sizes come first because the loop indexes all four
// arrays.
bool ForgeBladeModel::geometry_valid() const {
  if (station_x_.size() != size_t(N) || upper_.size() != size_t(N) || lower_.size() != size_t(N) ||
      thickness_.size() != size_t(N)) {
    return false;
  }
  for (size_t i = 0; i < size_t(N); ++i) {
    const double x = station_x_[i], u = upper_[i], l = lower_[i], t = thickness_[i];
    if (!std::isfinite(x) || !std::isfinite(u) || !std::isfinite(l) || !std::isfinite(t)) {
      return false;
    }
    // enforce_geometry leaves a full width of at least 2 * MIN_HALF_WIDTH; asking for 1.8 times
    // leaves room for float rounding.
    if (!(l - u >= 1.8 * MIN_HALF_WIDTH) || !(t >= MIN_THICKNESS - EPS)) return false;
    if (i > 0 && !(station_x_[i] > station_x_[i - 1])) return false;
  }
  return planform_area() > EPS;
}

double ForgeBladeModel::stress_peak() const {
  double peak = 0.0;
  for (float s : station_stress_) peak = std::max(peak, double(s));
  return peak;
}

double ForgeBladeModel::average_stress() const {
  if (station_stress_.empty()) return 0.0;
  double sum = 0.0;
  for (float s : station_stress_) sum += s;
  return sum / double(station_stress_.size());
}

// ---- state record -------------------------------------------------------

double ForgeBladeModel::average_thickness_ratio() const {
  if (thickness_.empty()) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < thickness_.size(); ++i)
    sum += thickness_[i] / std::max(EPS, double(target_thickness_[i]));
  // A mean of the station ratios, not a ratio of means. Thickness 0.5 against targets of 1 and
  // 0.25 gives (0.5 + 2) / 2 = 1.25, so thin target stations weigh heavily.
  return sum / double(thickness_.size());
}

// Collects the whole state for readers. Length, planform area, stress, warp and roughness are
// worked out on each call, while material area, volume and integrity are the stored values, so
// code that reshapes the blade must refresh those.
Dictionary ForgeBladeModel::get_state() const {
  double avg_t = 0.0, min_t = 0.0, avg_remaining = 0.0;
  const double avg_ratio = average_thickness_ratio();
  if (!thickness_.empty()) {
    // Starts from a real thickness; starting from 0 would make the minimum 0 for good.
    min_t = thickness_[0];
    for (size_t i = 0; i < thickness_.size(); ++i) {
      avg_t += thickness_[i];
      min_t = std::min(min_t, double(thickness_[i]));
      avg_remaining += thickness_[i] / std::max(EPS, double(initial_thickness_[i]));
    }
    const double n = double(thickness_.size());
    avg_t /= n;
    avg_remaining /= n;
  }
  Dictionary d;
  d.set("profile_id", profile_id_);
  d.set("profile_name", profile_name_);
  d.set("blade_orientation", get_blade_orientation());
  d.set("orientation_label", orientation_label());
  d.set("orientation_index", edge_strikes_ ? 1 : 0);
  d.set("edge_strike_enabled", edge_strikes_);
  d.set("face_malleability_multiplier", face_malleability_multiplier_);
  d.set("edge_malleability_multiplier", edge_malleability_multiplier_);
  d.set("symmetry_enabled", symmetry_enabled_);
  d.set("impact_mode", edge_strikes_ ? IMPACT_MODE_EDGE : IMPACT_MODE_FACE);
  d.set("heat", heat_);
  d.set("heat_state", heat_state_name(heat_));
  d.set("ideal_heat_low", IDEAL_HEAT_LOW);
  d.set("ideal_heat_high", IDEAL_HEAT_HIGH);
  d.set("strike_count", strike_count_);
  d.set("current_length", current_length());
  d.set("target_length", target_length());
  d.set("current_area", planform_area());
  d.set("target_area", target_area_);
  d.set("material_area", material_area_);
  d.set("material_volume", material_volume_);
  d.set("initial_material_volume", initial_material_volume_);
  d.set("material_loss", material_loss_fraction_);
  d.set("stress", stress_peak());
  d.set("average_stress", average_stress());
  d.set("structural_integrity", structural_integrity_);
  d.set("integrity_state", integrity_state_name());
  d.set("break_integrity_threshold", break_integrity_threshold_);
  d.set("must_finish", false);
  d.set("finish_reason", finish_reason_);
  d.set("broken", broken_);
  d.set("can_continue", !finished_);
  d.set("crack_count", int64_t(cracks_.size()));
  d.set("warp", warp());
  d.set("edge_roughness", edge_roughness());
  d.set("average_thickness", avg_t);
  d.set("minimum_thickness", min_t);
  d.set("average_thickness_ratio", avg_ratio);
  d.set("average_remaining_thickness_ratio", avg_remaining);
  d.set("geometry_valid", geometry_valid());
  d.set("sweet_spot_count", 0);
  d.set("finished", finished_);
  // The blow is turned into a dictionary on the first request and then reused. Whoever stores a
  // new last_strike_ must reset the record, or the older blow is reported again.
  if (last_strike_ && !last_strike_record_) last_strike_record_ = last_strike_->to_dictionary();
  // Before the first blow this is an empty dictionary, so the key is present either way.
  d.set("last_strike", last_strike_record_.value_or(Dictionary()));
  return d;
}

}  // namespace vellicor

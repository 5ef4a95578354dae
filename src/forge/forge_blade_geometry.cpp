// Geometry upkeep, the volume fit and the integrity ceiling of the forge blade.
#include <algorithm>
#include <cmath>

#include "forge/forge_blade_model.h"

namespace vellicor {

using engine::clampf;

namespace {
constexpr int N = ForgeBladeModel::STATION_COUNT;
constexpr double EPS = ForgeBladeModel::EPSILON;
}  // namespace

// Pulls the stations, edges and thicknesses back into their limits in place. Stations go first,
// from base to tip, since each one is limited by the neighbour already placed before it. Without a
// full set of stations it changes nothing.
void ForgeBladeModel::enforce_geometry() {
  if (station_x_.size() != size_t(N)) return;
  station_x_[0] = 0.0f;
  const double min_length = MIN_STATION_GAP * (N - 1);
  // While configure builds the billet its own length is not known yet; the
  // target stands in for it.
  const double reference_length =
      initial_length_ > EPS ? initial_length_ : std::max(0.92 * target_length(), min_length);
  // The floor at min_length keeps lo from passing hi in the loop below: there is always room for N
  // - 1 least gaps.
  const double max_length = std::max(1.72 * reference_length, min_length);
  for (int i = 1; i < N; ++i) {
    const double lo = double(station_x_[size_t(i - 1)]) + MIN_STATION_GAP;
    // Holds back one least gap for each station still to come. With a gap of 1, a max_length of 40
    // and three stations left, this one may reach 37 at most.
    const double hi = max_length - (N - 1 - i) * MIN_STATION_GAP;
    station_x_[size_t(i)] = float(clampf(station_x_[size_t(i)], lo, hi));
  }
  const double reference_half = initial_max_half_width_ > EPS
                                    ? initial_max_half_width_
                                    : std::max(0.32 * target_max_half_width(), MIN_HALF_WIDTH);
  // With a reference half width of 10, M is 34 and the centre line may wander 24.48 to either
  // side, provided the least half width is small enough not to matter.
  const double M = std::max(3.4 * reference_half, 2.0 * MIN_HALF_WIDTH);
  for (size_t i = 0; i < size_t(N); ++i) {
    const double c = clampf((double(upper_[i]) + lower_[i]) / 2.0, -0.72 * M, 0.72 * M);
    // Crossed edges (a negative width) come back at the least half width.
    const double h = clampf((double(lower_[i]) - upper_[i]) / 2.0, MIN_HALF_WIDTH, M);
    upper_[i] = float(c - h);
    lower_[i] = float(c + h);
    thickness_[i] = float(clampf(thickness_[i], MIN_THICKNESS, MAX_THICKNESS));
  }
  if (symmetry_enabled_) enforce_planform_symmetry();
}

// Moves the centre line to 0 and keeps the width at each station, so a blade already within its
// width limits keeps its planform area and volume.
void ForgeBladeModel::enforce_planform_symmetry() {
  if (upper_.size() != size_t(N) || lower_.size() != size_t(N)) return;
  for (size_t i = 0; i < size_t(N); ++i) {
    const double h = std::max(MIN_HALF_WIDTH, (double(lower_[i]) - upper_[i]) / 2.0);
    upper_[i] = float(-h);
    lower_[i] = float(h);
  }
}

// The fits never move stations along the blade and the enforcement acts on
// each station by itself, so enforcing once per pass (rather than after every
// station's scaling) gives the same blade to the last bits.
void ForgeBladeModel::fit_material_volume(double desired_volume, int center_station,
                                          double correction_radius, bool preserve_planform_width) {
  if (!is_configured()) return;
  // A zero or negative request becomes EPS, so the tolerance and the error stay meaningful.
  const double aim = std::max(desired_volume, EPS);
  const double tolerance = std::max(EPS, aim * MATERIAL_AREA_RELATIVE_TOLERANCE);
  double kappa[N];
  const double r = std::max(correction_radius, 0.35);
  for (int i = 0; i < N; ++i) {
    const double d = std::abs(i - center_station) / r;
    // Bell-shaped weight: 1 at the centre station and about 0.23 one radius away, so the
    // correction fades out along the blade. The floor on r keeps the division above finite for a
    // zero radius.
    kappa[i] = std::exp(-(d * d) * 1.45);
  }
  for (int pass = 0; pass < MATERIAL_AREA_FIT_PASSES; ++pass) {
    const double volume = material_volume();
    if (volume <= EPS) return;
    const double error = aim - volume;
    if (std::fabs(error) <= tolerance) break;
    double weighted = 0.0;
    for (size_t i = 0; i + 1 < size_t(N); ++i) {
      const double a = kappa[i] * (double(lower_[i]) - upper_[i]) * thickness_[i];
      const double b = kappa[i + 1] * (double(lower_[i + 1]) - upper_[i + 1]) * thickness_[i + 1];
      // Sums the volume gained per unit of alpha, the same trapezoid rule as material_volume but
      // weighted by kappa. That makes error / weighted the step that closes the gap if no limit
      // bites.
      weighted += (a + b) / 2.0 * std::max(0.0, double(station_x_[i + 1]) - station_x_[i]);
    }
    if (weighted <= EPS) return;
    // With an aim of 90, a volume of 100 and a weighted sum of 50, alpha is -0.2: the centre
    // station scales by 0.8, one a radius away by about 0.95.
    const double alpha = clampf(error / weighted, -0.32, 0.48);
    // Thickness may run into its limits, so the last two passes scale the width even when the
    // caller asked to preserve it.
    const bool thickness_pass = preserve_planform_width && pass < MATERIAL_AREA_FIT_PASSES - 2;
    for (size_t i = 0; i < size_t(N); ++i) {
      const double scale = std::max(0.4, 1.0 + alpha * kappa[i]);
      if (thickness_pass) {
        thickness_[i] = float(clampf(thickness_[i] * scale, MIN_THICKNESS, MAX_THICKNESS));
      } else {
        const double c = (double(upper_[i]) + lower_[i]) / 2.0;
        const double w = double(lower_[i]) - upper_[i];
        upper_[i] = float(c - scale * w / 2.0);
        lower_[i] = float(c + scale * w / 2.0);
      }
    }
    enforce_geometry();
  }
  // Spreads what the local passes could not place over the whole blade. If they already met the
  // tolerance, this returns at once.
  fit_global_material_volume(aim);
}

void ForgeBladeModel::fit_global_material_volume(double desired_volume) {
  if (!is_configured()) return;
  const double aim = std::max(desired_volume, EPS);
  const double tolerance = std::max(EPS, aim * MATERIAL_AREA_RELATIVE_TOLERANCE);
  for (int pass = 0; pass < MATERIAL_AREA_FIT_PASSES; ++pass) {
    const double volume = material_volume();
    if (volume <= EPS || std::fabs(aim - volume) <= tolerance) return;
    // Limits one pass to a moderate step. Doubling the volume takes three passes: 1.32, 1.32
    // again, then about 1.15.
    const double k = clampf(aim / volume, 0.72, 1.32);
    bool changed = false;
    for (float& t : thickness_) {
      const double scaled = clampf(t * k, MIN_THICKNESS, MAX_THICKNESS);
      if (std::fabs(scaled - t) > EPS) changed = true;
      t = float(scaled);
    }
    enforce_geometry();
    // When no thickness moved, they all sit at their limits or the step is negligible, and further
    // passes would gain nothing.
    if (!changed) return;
  }
}

double ForgeBladeModel::physical_integrity_ceiling() const {
  if (!is_configured()) return 1.0;
  double thinness = 0.0;
  for (size_t i = 0; i < size_t(N); ++i) {
    const double ratio = thickness_[i] / std::max(double(initial_thickness_[i]), EPS);
    // The worst station alone counts. One left at 0.22 of its initial thickness gives (0.42 -
    // 0.22) * 0.42 = 0.084.
    thinness = std::max(thinness, std::max(0.0, 0.42 - ratio) * 0.42);
  }
  double crack_sum = 0.0;
  for (const ForgeCrack& c : cracks_) crack_sum += c.severity;
  // Cracks stop adding once their severities sum to 3, and warp once it reaches 1.5. A stress peak
  // of 0.5 with an average of 0.2 costs 0.12, leaving 0.88 if nothing else is wrong.
  const double damage = stress_peak() * 0.2 + average_stress() * 0.1 + thinness +
                        std::min(0.36, crack_sum * 0.12) + material_loss_fraction_ * 1.6 +
                        std::min(0.12, warp() * 0.08);
  return clampf(1.0 - damage, 0.0, 1.0);
}

std::string ForgeBladeModel::integrity_state_for(double v, double break_threshold, bool broken) {
  if (broken) return "broken";
  // A high break threshold widens this band. At 0.3 everything up to 0.6 is critical, so "failing"
  // is never returned. The tests must run from low to high.
  if (v <= std::max(0.18, 2.0 * break_threshold)) return "critical";
  if (v <= 0.45) return "failing";
  if (v <= 0.65) return "strained";
  if (v <= 0.82) return "worn";
  return "sound";
}

}  // namespace vellicor

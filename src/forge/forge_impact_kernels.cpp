/*
 * Turns one hammer blow into metal flow, writing through the caller's station pointers and
 * returning the totals in an ImpactFlow. Both kernels weight the stations by a bell curve around
 * the struck one: the face kernel thins the blade and widens it, the edge kernel narrows it and
 * thickens it, and both draw it out lengthways. The lengthways shifts are gathered first and added
 * to x after the loop, so the spacings used are those from before the blow. The strike later runs
 * its geometry rules and volume fit over the outcome, so these shapes and totals are not yet
 * final.
 */
#include "forge/forge_impact_kernels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math.h"
#include "forge/forge_blade_model.h"

namespace vellicor::forge_detail {

namespace {

using M = ForgeBladeModel;
using engine::clampf;
using engine::lerp;

constexpr int MAX_STATIONS = ForgeBladeModel::STATION_COUNT;

double fraction_of(int i, int count) {
  return count > 1 ? double(i) / double(count - 1) : 0.0;
}

}  // namespace

// Rises from 0 at a to 1 at b with level ends, so boosts fade in without a step. Between 0.68 and
// 1.0, a value of 0.84 gives 0.5. The bounds must differ, since their distance is the divisor.
double smoothstep01(double a, double b, double v) {
  const double q = clampf((v - a) / (b - a), 0.0, 1.0);
  return q * q * (3.0 - 2.0 * q);
}

// Gives the length of blade a station stands for: half the span between its neighbours, or the
// single gap at either end. The floor keeps crowded stations from losing their lengthways flow.
double local_station_spacing(const float* x, int count, int index) {
  if (count < 2) return M::MIN_STATION_GAP;
  if (index <= 0) return std::max(M::MIN_STATION_GAP, double(x[1]) - x[0]);
  if (index >= count - 1) {
    return std::max(M::MIN_STATION_GAP, double(x[count - 1]) - x[count - 2]);
  }
  return std::max(M::MIN_STATION_GAP, (double(x[index + 1]) - x[index - 1]) / 2.0);
}

ImpactFlow apply_face_impact(const ImpactStations& st, const ImpactParams& p) {
  ImpactFlow flow;
  const int n = std::min(st.count, MAX_STATIONS);
  const int s = p.station;
  const double P = p.power;
  const double m = p.multiplier;
  // The radius counts stations. At full power, plasticity 1.5 and multiplier 1 it is 4.6 * 1.1 =
  // 5.06.
  const double R = lerp(M::IMPACT_RADIUS_MIN, M::IMPACT_RADIUS_MAX, std::pow(P, 0.72)) *
                   lerp(0.92, 1.1, clampf(p.plasticity / 1.5, 0.0, 1.0)) * std::sqrt(m);
  const double A = (0.004 + std::pow(P, 1.35) * M::IMPACT_THICKNESS_REDUCTION) * p.plasticity * m;
  flow.footprint_radius = R;
  flow.width_before = double(st.lower[s]) - st.upper[s];
  flow.thickness_before = st.thickness[s];

  std::array<double, MAX_STATIONS> spacing{};
  std::array<double, MAX_STATIONS> offset{};
  for (int i = 0; i < n; ++i) spacing[size_t(i)] = local_station_spacing(st.x, n, i);

  const double b = p.contact_bias;
  // The part of the displaced metal that widens the blade; the rest lengthens it. A centred
  // full-power blow gives 0.48 - 0.035 = 0.445, and an off-centre one spreads more sideways.
  const double lateral_share = clampf(0.48 + std::fabs(b) * 0.16 - P * 0.035, 0.4, 0.68);
  // Without symmetry the struck side takes more of the widening: a bias of 0.5 leaves 0.33 for the
  // upper edge and 0.67 for the lower.
  const double upper_share =
      p.symmetry ? M::SYMMETRIC_FACE_SHARE : clampf(0.5 - b * 0.34, 0.12, 0.88);
  const double lower_share = 1.0 - upper_share;
  double lateral = 0.0;
  double longitudinal = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = std::abs(i - s) / std::max(R, 0.2);
    const double K = std::exp(-(d * d) * 1.65);
    if (K < 0.004) continue;
    const double t = st.thickness[i];
    // The cut never goes past MIN_THICKNESS, and a station already there is skipped, so it gives
    // no flow.
    const double r = std::min(std::max(0.0, t - M::MIN_THICKNESS), A * K);
    if (r <= M::EPSILON) continue;
    const double t_new = std::max(M::MIN_THICKNESS, t - r);
    st.thickness[i] = float(t_new);
    // The relative growth that would make up for the thinning. From 1.0 to 0.9 it is about 0.111,
    // so a width of 2 with a lateral share of 0.445 grows by about 0.099.
    const double g = clampf(t / t_new - 1.0, 0.0, 0.58);
    const double w = double(st.lower[i]) - st.upper[i];
    const double dw = w * g * lateral_share;
    double u = double(st.upper[i]) - dw * upper_share;
    double l = double(st.lower[i]) + dw * lower_share;
    if (!p.symmetry) {
      // Shear toward the struck side.
      u += b * dw * 0.11;
      l += b * dw * 0.11;
    }
    st.upper[i] = float(u);
    st.lower[i] = float(l);
    lateral += dw;

    const double f = fraction_of(i, n);
    const double G = spacing[size_t(i)] * g * (1.0 - lateral_share);
    const double tau = lerp(0.76, 0.88, f);
    // Metal leaving station i pushes the stations beyond it toward the tip and, with the smaller
    // share, those before it toward the base, fading with distance. Station 0 is left out of both
    // loops, which pins the base to the guard line.
    for (int j = i + 1; j < n; ++j) {
      offset[size_t(j)] += G * tau * std::exp(-double(j - i) / std::max(R * 2.6, 0.4));
    }
    for (int j = 1; j < i; ++j) {
      offset[size_t(j)] -= G * (1.0 - tau) * std::exp(-double(i - j) / std::max(R * 2.2, 0.4));
    }
    longitudinal += G;
    flow.tip_flow += G * smoothstep01(M::EDGE_TIP_START_FRACTION, 1.0, f);
  }
  for (int j = 1; j < n; ++j) st.x[j] = float(double(st.x[j]) + offset[size_t(j)]);
  flow.lateral_spread = lateral;
  flow.longitudinal_spread = longitudinal;
  flow.spread_amount = lateral + longitudinal;
  return flow;
}

ImpactFlow apply_edge_impact(const ImpactStations& st, const ImpactParams& p) {
  ImpactFlow flow;
  const int n = std::min(st.count, MAX_STATIONS);
  const int s = p.station;
  const double P = p.power;
  const double m = p.multiplier;
  const double R = lerp(M::EDGE_IMPACT_RADIUS_MIN, M::EDGE_IMPACT_RADIUS_MAX, std::pow(P, 0.72)) *
                   lerp(0.9, 1.08, clampf(p.plasticity / 1.5, 0.0, 1.0)) * std::sqrt(m);
  // Sets the share of the width a blow presses in at its centre, before the tip boost and the cap
  // below.
  const double gamma = (0.006 + std::pow(P, 1.28) * M::EDGE_WIDTH_COMPRESSION) * p.plasticity * m;
  flow.footprint_radius = R;
  flow.width_before = double(st.lower[s]) - st.upper[s];
  flow.thickness_before = st.thickness[s];

  std::array<double, MAX_STATIONS> spacing{};
  std::array<double, MAX_STATIONS> offset{};
  for (int i = 0; i < n; ++i) spacing[size_t(i)] = local_station_spacing(st.x, n, i);

  double pressed = 0.0;
  double longitudinal = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = std::abs(i - s) / std::max(R, 0.2);
    const double K = std::exp(-(d * d) * 1.72);
    if (K < 0.004) continue;
    const double f = fraction_of(i, n);
    const double phi = smoothstep01(M::EDGE_TIP_START_FRACTION, 1.0, f);
    const double cf = clampf(gamma * K * lerp(1.0, M::EDGE_TIP_COMPRESSION_BOOST, phi), 0.0,
                             lerp(0.36, 0.48, phi));
    const double w = double(st.lower[i]) - st.upper[i];
    // Stops at twice MIN_HALF_WIDTH; a station already that narrow yields zero and is skipped,
    // thickness and all.
    const double dw = std::min(std::max(0.0, w - 2.0 * M::MIN_HALF_WIDTH), w * cf);
    if (dw <= M::EPSILON) continue;
    const double w_new = std::max(2.0 * M::MIN_HALF_WIDTH, w - dw);
    // The share of the section drawn out lengthways. At full power, away from the tip, a
    // compression of 0.2 gives 0.068; a section 1 wide and 0.5 thick then becomes 0.8 wide and 0.5
    // * 0.932 / 0.8 = 0.5825 thick.
    const double a = clampf(cf * (0.18 + P * 0.16) * lerp(1.0, M::EDGE_TIP_DRAW_BOOST, phi), 0.0,
                            lerp(0.12, 0.2, phi));
    // The section keeps the share 1 - a of its area; the rest flows lengthways.
    st.thickness[i] = float(clampf(w * st.thickness[i] * (1.0 - a) / std::max(w_new, M::EPSILON),
                                   M::MIN_THICKNESS, M::MAX_THICKNESS));
    double upper_move;
    double lower_move;
    if (p.symmetry) {
      upper_move = dw * M::SYMMETRIC_EDGE_SHARE;
      lower_move = dw * M::SYMMETRIC_EDGE_SHARE;
    } else {
      // With symmetry off the upper edge takes the blow and the lower one rests: the lower moves
      // by 10 percent of the narrowing along the body, rising to 30 percent at the tip.
      const double supported =
          lerp(M::EDGE_SUPPORTED_SIDE_MOVEMENT, M::EDGE_TIP_SUPPORTED_SIDE_MOVEMENT, phi);
      upper_move = dw * (1.0 - supported);
      lower_move = dw * supported;
    }
    st.upper[i] = float(double(st.upper[i]) + upper_move);
    st.lower[i] = float(double(st.lower[i]) - lower_move);
    if (i == s) {
      flow.exposed_inward = upper_move;
      flow.supported_inward = lower_move;
    }
    pressed += dw;

    const double G = spacing[size_t(i)] * a;
    const double tau = lerp(0.76, 0.94, f);
    // Unlike the face kernel, this also shifts station i itself, except the base. The phi term
    // carries metal near the tip further out.
    for (int j = std::max(1, i); j < n; ++j) {
      offset[size_t(j)] +=
          G * tau * std::exp(-double(j - i) / std::max(R * 2.5, 0.4)) * (1.0 + phi * 0.42);
    }
    for (int j = 1; j < i; ++j) {
      offset[size_t(j)] -= G * (1.0 - tau) * std::exp(-double(i - j) / std::max(R * 2.1, 0.4));
    }
    longitudinal += G;
    flow.tip_flow += G * phi;
  }
  for (int j = 1; j < n; ++j) st.x[j] = float(double(st.x[j]) + offset[size_t(j)]);
  // Negative because the blade got narrower, while spread_amount adds the size of the narrowing as
  // a positive number.
  flow.lateral_spread = -pressed;
  flow.longitudinal_spread = longitudinal;
  flow.spread_amount = pressed + longitudinal;
  return flow;
}

}  // namespace vellicor::forge_detail

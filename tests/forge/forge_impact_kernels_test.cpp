// The face and edge kernels on their own, over a table of stations, powers,
// plasticities, multipliers and both symmetry settings.
#include "forge/forge_impact_kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "forge_test_support.h"

namespace vellicor {
namespace {

using namespace forge_test;
using forge_detail::ImpactFlow;
using forge_detail::ImpactParams;
using forge_detail::ImpactStations;

constexpr int N = ForgeBladeModel::STATION_COUNT;

struct Blade {
  std::array<float, N> x, upper, lower, thickness;
  // The view holds raw pointers into this Blade, so the kernels write straight into its arrays and
  // the Blade must outlive the view. Copying a Blade copies the values, which keeps the reference
  // blade untouched.
  ImpactStations view() { return {x.data(), upper.data(), lower.data(), thickness.data(), N}; }
};

// A worked blade with uneven spacing, off-centre sections and thin spots.
Blade worked_blade() {
  ForgeBladeModel m = configured({{"symmetry_enabled", false}});
  // Four blows off to one side give unequal halves, so a kernel that assumed a centred section
  // would be found out.
  for (double f : {0.2, 0.45, 0.7, 0.9}) m.apply_strike(point_on_blade(m, f, -0.6), 0.9);
  Blade b;
  const engine::Array samples = m.get_section_samples();
  for (int i = 0; i < N; ++i) {
    const engine::Dictionary s = samples[i].as_dict();
    b.x[i] = float(s.get_float("x"));
    b.upper[i] = float(s.get_float("upper"));
    b.lower[i] = float(s.get_float("lower"));
    b.thickness[i] = float(s.get_float("thickness"));
  }
  b.thickness[20] = 0.12f;  // nearly at the floor
  return b;
}

TEST(ForgeImpactKernels, BoundsSharesAndLocality) {
  const Blade start = worked_blade();
  for (bool edge : {false, true}) {
    for (bool symmetry : {true, false}) {
      // Includes the base at 0, station 32 at the far end and the thinned station 20, where
      // neighbours are missing on one side or the thickness limit is close.
      for (int s : {0, 5, 16, 20, 31, 32}) {
        for (double power : {0.05, 0.5, 1.0}) {
          for (double plasticity : {0.18, 1.0, 1.52}) {
            for (double multiplier : {0.5, 3.0}) {
              SCOPED_TRACE(std::to_string(edge) + " sym " + std::to_string(symmetry) + " s " +
                           std::to_string(s) + " P " + std::to_string(power) + " p " +
                           std::to_string(plasticity) + " m " + std::to_string(multiplier));
              Blade b = start;
              ImpactParams params;
              params.station = s;
              params.power = power;
              params.plasticity = plasticity;
              params.contact_bias = -0.7;
              params.multiplier = multiplier;
              params.symmetry = symmetry;
              const ImpactFlow flow = edge ? forge_detail::apply_edge_impact(b.view(), params)
                                           : forge_detail::apply_face_impact(b.view(), params);
              // Exact even when station 0 itself is struck: lengthening may move other stations
              // but never the base.
              EXPECT_EQ(b.x[0], start.x[0]);
              EXPECT_EQ(flow.width_before, double(start.lower[s]) - start.upper[s]);
              const double R = flow.footprint_radius;
              for (int i = 0; i < N; ++i) {
                const double w0 = double(start.lower[i]) - start.upper[i];
                const double w1 = double(b.lower[i]) - b.upper[i];
                // Both values are positive when an edge moves inward. The upper edge has the
                // smaller coordinate, so its subtraction runs the other way round from the lower
                // one.
                const double up_in = double(b.upper[i]) - start.upper[i];
                const double low_in = double(start.lower[i]) - b.lower[i];
                const double d = std::abs(i - s) / std::max(R, 0.2);
                // Rebuilds the kernel's falloff from the radius it reports. With a radius of 2, a
                // face blow weighs exp(-1.65), about 0.19, two stations away and about 0.0014 four
                // stations away.
                const double K = std::exp(-(d * d) * (edge ? 1.72 : 1.65));
                // Below this weight the section must be left bit for bit as it was. The x values
                // are not compared, since lengthening can shift stations outside the footprint.
                if (K < 0.004) {
                  EXPECT_EQ(b.upper[i], start.upper[i]) << i;
                  EXPECT_EQ(b.lower[i], start.lower[i]) << i;
                  EXPECT_EQ(b.thickness[i], start.thickness[i]) << i;
                  continue;
                }
                EXPECT_GE(b.thickness[i], ForgeBladeModel::MIN_THICKNESS) << i;
                EXPECT_LE(b.thickness[i], ForgeBladeModel::MAX_THICKNESS) << i;
                if (edge) {
                  EXPECT_LE(w1, w0 + 1e-6) << i;
                  // An edge blow stops narrowing at 0.05. A section already at 0.04 uses 0.04 as
                  // its floor, and with the check above it keeps that width.
                  EXPECT_GE(w1, std::min(w0, 0.05) - 1e-6) << i;
                  if (symmetry) {
                    // Under symmetry the off-centre bias of -0.7 must have no effect on how the
                    // movement is shared.
                    EXPECT_NEAR(up_in, low_in, 1e-6) << i;
                  } else if (i < 21) {
                    // Shares 0.9 and 0.1, to the float32 rounding of the edges.
                    EXPECT_NEAR(up_in, 9.0 * low_in, 4e-6) << i;
                  }
                } else {
                  EXPECT_GE(w1, w0 - 1e-6) << i;
                  EXPECT_LE(b.thickness[i], start.thickness[i]) << i;
                  if (symmetry) {
                    EXPECT_NEAR(-up_in, -low_in, 1e-6) << i;
                  }
                }
              }
              if (edge) {
                EXPECT_LE(flow.lateral_spread, 0.0);
              } else {
                EXPECT_GE(flow.lateral_spread, 0.0);
              }
              // The lateral part is negative for edge blows, so its magnitude is added: -0.03
              // across and 0.05 along make 0.08.
              EXPECT_NEAR(flow.spread_amount,
                          std::fabs(flow.lateral_spread) + flow.longitudinal_spread, 1e-12);
            }
          }
        }
      }
    }
  }
}

// An off-centre face blow with symmetry off moves the struck edge more.
TEST(ForgeImpactKernels, FaceBlowFavoursTheStruckEdge) {
  // Mirrored biases, so favouring the struck edge has to work for the upper side (negative) as
  // well as the lower.
  for (double bias : {-0.82, 0.82}) {
    Blade b = worked_blade();
    const Blade start = b;
    ImpactParams params;
    params.station = 10;
    params.power = 0.7;
    params.contact_bias = bias;
    params.multiplier = 2.05;
    params.symmetry = false;
    forge_detail::apply_face_impact(b.view(), params);
    // Measured outward this time, the reverse of the inward values in the test above, because a
    // face blow widens the section.
    const double up_out = double(start.upper[10]) - b.upper[10];
    const double low_out = double(b.lower[10]) - start.lower[10];
    if (bias < 0) {
      EXPECT_GT(up_out, 1.18 * low_out);
    } else {
      EXPECT_GT(low_out, 1.18 * up_out);
    }
  }
}

TEST(ForgeImpactKernels, LocalStationSpacing) {
  const float x[] = {0.0f, 0.01f, 1.0f, 1.5f};
  // The gap beside station 0 is 0.01, so the minimum of 0.035 applies. Station 1 averages its gaps
  // of 0.01 and 0.99 to 0.5, and the last station uses its single gap of 0.5. A lone station has
  // no gap and gets the minimum.
  EXPECT_DOUBLE_EQ(forge_detail::local_station_spacing(x, 4, 0), 0.035);
  EXPECT_NEAR(forge_detail::local_station_spacing(x, 4, 1), 0.5, 1e-7);
  EXPECT_NEAR(forge_detail::local_station_spacing(x, 4, 3), 0.5, 1e-7);
  EXPECT_DOUBLE_EQ(forge_detail::local_station_spacing(x, 1, 0), 0.035);
}

}  // namespace
}  // namespace vellicor

#include "engine/core/rng.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace vellicor::engine;

// Weighted picks and `randf() < p` tests across the game assume the reals are
// uniform: every tenth of the range gets a tenth of the draws, within a loose
// chi-squared bound (9 degrees of freedom; 40 is far past p = 0.0001).
TEST(Rng, RealsAreUniformOverTheirRange) {
  constexpr int N = 200000;
  struct Case {
    const char* name;
    double from, to;
    bool unit;
  };
  const Case cases[] = {
      {"randf", 0.0, 1.0, true},
      {"randf_range(0, 1)", 0.0, 1.0, false},
      {"randf_range(-5, 3)", -5.0, 3.0, false},
  };
  for (const Case& c : cases) {
    Rng rng(20260624);
    std::array<int, 10> bins{};
    double sum = 0.0;
    for (int i = 0; i < N; ++i) {
      const double x = c.unit ? rng.randf() : rng.randf_range(c.from, c.to);
      ASSERT_GE(x, c.from) << c.name;
      if (c.unit)
        ASSERT_LT(x, c.to) << c.name;
      else
        ASSERT_LE(x, c.to) << c.name;
      const double t = (x - c.from) / (c.to - c.from);
      ++bins[size_t(std::min(9, int(t * 10)))];
      sum += t;
    }
    double chi2 = 0.0;
    for (int b : bins) chi2 += (b - N / 10.0) * (b - N / 10.0) / (N / 10.0);
    EXPECT_LT(chi2, 40.0) << c.name;
    EXPECT_NEAR(sum / N, 0.5, 0.005) << c.name;
  }
  Rng rng(1);
  EXPECT_EQ(rng.randf_range(2.5, 2.5), 2.5);
}

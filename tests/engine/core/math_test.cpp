/*
 * Checks the scalar helpers, vectors, rectangles, colours and 2D transform against small values
 * that can be worked out by hand. Each test builds its own inputs and shares no state, so order
 * does not matter. Exact equality is used where rounding is itself part of the contract or cannot
 * occur, and a tolerance where exponentials, rotation or several float steps add error.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vellicor::engine;

TEST(Math, ScalarHelpers) {
  EXPECT_EQ(round_half_away(2.5), 3.0);
  EXPECT_EQ(round_half_away(-2.5), -3.0);
  EXPECT_EQ(fposmod(-1.0, 3.0), 2.0);
  EXPECT_EQ(fposmod(4.0, 3.0), 1.0);
  // The built-in % would give -1 here; posmod takes the sign of the positive divisor, so -1 + 3 =
  // 2.
  EXPECT_EQ(posmod(-7, 3), 2);
  // Equal ends leave a range of zero to divide by, and the answer is then 0 rather than infinity.
  EXPECT_EQ(inverse_lerp(2.0, 2.0, 5.0), 0.0);
  EXPECT_DOUBLE_EQ(inverse_lerp(2.0, 4.0, 3.0), 0.5);
  EXPECT_EQ(smoothstep(0.0, 1.0, -1.0), 0.0);
  EXPECT_EQ(smoothstep(0.0, 1.0, 0.5), 0.5);
  EXPECT_EQ(clamp(5, 0, 3), 3);
  // With a rate of ln 2 over one unit of time the distance to the target halves, so 10 heading for
  // 0 gives 5.
  EXPECT_NEAR(exp_decay(10.0, 0.0, std::log(2.0), 1.0), 5.0, 1e-12);
}

TEST(Math, FiniteGuards) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) EXPECT_EQ(finite_or(bad, 3.0), 3.0) << bad;
  EXPECT_EQ(finite_or(-2.5, 3.0), -2.5);
  EXPECT_EQ(finite_or(0.0, 3.0), 0.0);

  EXPECT_TRUE(is_finite(Vector2(-1e30, 4)));
  EXPECT_FALSE(is_finite(Vector2(nan, 0)));
  EXPECT_FALSE(is_finite(Vector2(0, -inf)));
  EXPECT_TRUE(is_finite(Rect2(0, 0, 10, 10)));
  EXPECT_FALSE(is_finite(Rect2(0, 0, inf, 10)));
  EXPECT_FALSE(is_finite(Rect2(Vector2(nan, 0), Vector2(1, 1))));
}

TEST(Math, WrappingIntegerArithmetic) {
  const int64_t max = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(wrap_add(max, 1), std::numeric_limits<int64_t>::min());
  // Doubling 2^63 - 1 gives 2^64 - 2, which wraps to -2 in 64 bits.
  EXPECT_EQ(wrap_mul(max, 2), -2);
  EXPECT_EQ(wrap_mul(-3, 5), -15);
}

TEST(Math, Vector2StoresFloat32) {
  Vector2 v(0.1, 0.2);
  EXPECT_EQ(v.x, 0.1f);
  Vector2 scaled = v * 3.0;
  // The product is formed in double from the already rounded 0.1f and narrowed once at the end.
  EXPECT_EQ(scaled.x, float(double(0.1f) * 3.0));
  EXPECT_FLOAT_EQ(Vector2(3, 4).length(), 5.0f);
  EXPECT_EQ(Vector2().normalized(), Vector2());
}

TEST(Math, RectsAreHalfOpen) {
  Rect2 r(0, 0, 10, 5);
  EXPECT_TRUE(r.has_point(Vector2(0, 0)));
  EXPECT_FALSE(r.has_point(Vector2(10, 2)));
  EXPECT_FALSE(r.has_point(Vector2(2, 5)));
  EXPECT_EQ(r.end(), Vector2(10, 5));
  EXPECT_EQ(r.get_center(), Vector2(5, 2.5));
  // Growing by 1 moves the start back by 1 and adds 2 to each size, one for either side.
  EXPECT_EQ(r.grow(1), Rect2(-1, -1, 12, 7));
  EXPECT_EQ(r.merge(Rect2(20, 20, 1, 1)), Rect2(0, 0, 21, 21));
  EXPECT_EQ(r.intersection(Rect2(5, 1, 10, 10)), Rect2(5, 1, 5, 4));
  EXPECT_EQ(r.intersection(Rect2(50, 50, 1, 1)), Rect2());
  Rect2i ri(0, 0, 3, 3);
  EXPECT_TRUE(ri.has_point({2, 2}));
  EXPECT_FALSE(ri.has_point({3, 0}));
}

TEST(Math, WholePixelsWithinAnArea) {
  // This is far outside the range of int, so bounds have to be clipped before they are converted.
  const double far = 1e30;
  const Rect2i area(0, 0, 100, 50);
  struct Case {
    Rect2 r;
    int grow;
    Rect2i want;
  } cases[] = {
      {Rect2(2.5, 3.2, 4.0, 1.0), 0, Rect2i(2, 3, 5, 2)},  // partial pixels count whole
      {Rect2(2.5, 3.2, 4.0, 1.0), 1, Rect2i(1, 2, 7, 4)},  // grown past them
      {Rect2(-10, -10, 20, 20), 0, Rect2i(0, 0, 10, 10)},  // clipped to the area
      {Rect2(-far, -far, 2 * far, 2 * far), 0, area},      // far off: no overflow
      {Rect2(100, 10, 5, 5), 0, Rect2i()},                 // outside: empty
  };
  for (const Case& c : cases) EXPECT_EQ(whole_pixels_within(c.r, area, c.grow), c.want);
}

TEST(Math, ColorsFromHexAndBlends) {
  EXPECT_EQ(Color::from_hex("ff0000"), Color(1.0, 0.0, 0.0, 1.0));
  EXPECT_EQ(Color::from_hex("#00ff0080").a, float(128 / 255.0));
  EXPECT_EQ(Color::from_hex("zz", Color(0.5, 0.5, 0.5)), Color(0.5, 0.5, 0.5));
  EXPECT_EQ(Color::from_hex("336699").to_hex(false), "336699");
  Color c(0.2, 0.4, 0.6, 1.0);
  EXPECT_TRUE(c.lightened(1.0).is_equal_approx(Color(1.0, 1.0, 1.0, 1.0)));
  EXPECT_TRUE(c.darkened(0.5).is_equal_approx(Color(0.1, 0.2, 0.3, 1.0)));
  EXPECT_TRUE(
      Color(0, 0, 0, 0).lerp(Color(1, 1, 1, 1), 0.5).is_equal_approx(Color(0.5, 0.5, 0.5, 0.5)));
}

TEST(Math, TransformRoundTrips) {
  Transform2D t = Transform2D::from_parts(0.7, Vector2(2, 3), Vector2(10, -4));
  Vector2 p(1.5, -2.25);
  // The scale is uneven (2, 3), so undoing it takes the full affine inverse; turning back by the
  // angle would not be enough.
  Vector2 back = t.affine_inverse().xform(t.xform(p));
  EXPECT_NEAR(back.x, p.x, 1e-5);
  EXPECT_NEAR(back.y, p.y, 1e-5);
  EXPECT_NEAR(t.get_rotation(), 0.7, 1e-6);
  EXPECT_NEAR(t.get_scale().y, 3.0, 1e-5);
}

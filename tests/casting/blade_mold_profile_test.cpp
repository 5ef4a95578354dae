/*
 * Checks how a blade outline is edited, validated and measured. Only the right half is stored,
 * from the base at index 0 on the guard line up to the tip at the last index on the centre line.
 * Edits return whether they were accepted, leave the points alone when refused and keep the reason
 * for get_last_refusal(). An accepted add or move can also shift points other than the one edited.
 * Writing half_profile_points directly skips those rules, which is how the tests build outlines
 * that validation must report.
 */
#include "casting/blade_mold_profile.h"

#include <gtest/gtest.h>

#include "engine/core/text.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vellicor {
namespace {

using engine::Vector2;

std::vector<std::string> errors_of(const BladeMoldProfile& p) {
  return p.validation_errors();
}

// The size check is an ASSERT because the loop indexes both lists. It leaves only this helper, so
// the calling test carries on.
void expect_points(const BladeMoldProfile& p, const std::vector<Vector2>& expected) {
  ASSERT_EQ(p.half_profile_points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(p.half_profile_points[i].x, expected[i].x, 1e-6) << "point " << i;
    EXPECT_NEAR(p.half_profile_points[i].y, expected[i].y, 1e-6) << "point " << i;
  }
}

TEST(BladeMoldProfile, NewProfileIsTheValidLongswordWithItsStats) {
  BladeMoldProfile p;
  EXPECT_EQ(p.mold_id, "longsword_basic");
  EXPECT_EQ(p.display_name, "Longsword");
  EXPECT_EQ(p.grid_size, engine::Vector2i(5, 10));
  EXPECT_TRUE(p.snap_enabled);
  expect_points(p, {{1.4, 0.0}, {1.15, 1.2}, {0.95, 3.6}, {0.75, 6.4}, {0.45, 8.4}, {0.0, 9.4}});
  EXPECT_TRUE(p.validate().get_bool("valid"));

  // Area is twice the trapezoids of the half outline: 1.53 + 2.52 + 2.38 + 1.2 + 0.225 = 7.855,
  // doubled to 15.71.
  const engine::Dictionary stats = p.get_stats();
  EXPECT_NEAR(stats.get_float("length"), 9.4, 1e-6);
  EXPECT_NEAR(stats.get_float("max_width"), 2.8, 1e-6);
  EXPECT_NEAR(stats.get_float("area"), 15.71, 1e-5);
  EXPECT_NEAR(stats.get_float("handling"), 15.514, 1e-3);
  EXPECT_NEAR(stats.get_float("pour_risk"), 51.384, 1e-3);
  EXPECT_EQ(stats.get_int("point_count"), 6);
  EXPECT_EQ(engine::format_fixed(stats.get_float("handling"), 2), "15.51");
  EXPECT_EQ(engine::format_fixed(stats.get_float("pour_risk"), 2), "51.38");
}

// Points run from the left base up to the tip and down the right side. The tip lies on the axis
// and appears once, so 6 half points give 2 x 6 - 1 = 11.
TEST(BladeMoldProfile, FullOutlineMirrorsTheHalfOutline) {
  BladeMoldProfile p;
  const std::vector<Vector2> expected = {{-1.4, 0},    {-1.15, 1.2}, {-0.95, 3.6}, {-0.75, 6.4},
                                         {-0.45, 8.4}, {0, 9.4},     {0.45, 8.4},  {0.75, 6.4},
                                         {0.95, 3.6},  {1.15, 1.2},  {1.4, 0}};
  EXPECT_EQ(p.get_full_outline_points(), expected);

  // A lone point is treated as the tip: its width of 0.7 becomes 0 and its height stays.
  p.half_profile_points = {{0.7f, 3.0f}};
  EXPECT_EQ(p.get_full_outline_points(), std::vector<Vector2>{Vector2(0, 3.0)});
  p.half_profile_points.clear();
  EXPECT_TRUE(p.get_full_outline_points().empty());
}

TEST(BladeMoldProfile, ReturnedPointsAreCopies) {
  BladeMoldProfile p;
  std::vector<Vector2> half = p.get_half_profile_points();
  half[2] = Vector2(2.0, 5.0);
  std::vector<Vector2> full = p.get_full_outline_points();
  full.clear();
  EXPECT_EQ(p.half_profile_points, BladeMoldProfile::longsword_points());

  BladeMoldProfile copy = p;
  copy.move_point(2, Vector2(2.0, 3.6));
  EXPECT_EQ(p.half_profile_points, BladeMoldProfile::longsword_points());
}

// The step is 0.1 and halves round away from zero, judged on the float32 value: 1.15f is stored as
// about 1.14999998 and lands on 1.1, while 0.75f is exact and goes to 0.8. Rounding the decimal
// 1.15 instead would give 1.2.
TEST(BladeMoldProfile, SnappingFollowsTheStoredFloat) {
  struct Case {
    float in;
    float out;
  };
  // Decimal halves stored just below go down, exact ones and those stored just above go up.
  const Case cases[] = {{1.15f, 1.1f}, {0.95f, 0.9f}, {0.45f, 0.4f}, {0.35f, 0.3f},
                        {0.75f, 0.8f}, {8.75f, 8.8f}, {0.15f, 0.2f}, {-0.25f, -0.3f}};
  for (const Case& c : cases) {
    EXPECT_EQ(BladeMoldProfile::snap_point(Vector2(c.in, 0.0f)).x, c.out) << c.in;
  }
}

// The x of -0.5 becomes 0.5, and height 5.0 places the point between 3.6 and 6.4. Points that were
// not edited snap too, such as 1.15 to 1.1, and the area is then 2 x 7.19 = 14.38.
TEST(BladeMoldProfile, AddingAMirroredPointSnapsTheLongswordAndInsertsByHeight) {
  BladeMoldProfile p;
  ASSERT_TRUE(p.add_point(Vector2(-0.5, 5.0)));
  expect_points(p,
                {{1.4, 0}, {1.1, 1.2}, {0.9, 3.6}, {0.5, 5.0}, {0.8, 6.4}, {0.4, 8.4}, {0, 9.4}});
  EXPECT_TRUE(errors_of(p).empty());
  const MoldStats s = p.compute_stats();
  EXPECT_NEAR(s.area, 14.38, 1e-5);
  EXPECT_NEAR(s.handling, 21.632, 1e-3);
  EXPECT_NEAR(s.pour_risk, 72.741, 1e-3);
}

// An added point stays at least 0.15 from the centre line. With snapping on, 0.15f is stored just
// above the half and goes up to 0.2, so the limit still holds.
TEST(BladeMoldProfile, PointNearTheCentreLineKeepsTheLeastWidth) {
  for (bool snap : {true, false}) {
    BladeMoldProfile p;
    p.snap_enabled = snap;
    ASSERT_TRUE(p.add_point(Vector2(0.0, 5.0)));
    EXPECT_FLOAT_EQ(p.half_profile_points[3].x, snap ? 0.2f : 0.15f);
  }
}

TEST(BladeMoldProfile, AnAddThatWouldCrowdTheOutlineIsRefusedWithItsReason) {
  // A second copy of a point once went in and left gaps validate() refused.
  struct Case {
    Vector2 point;
    const char* reason;
  };
  for (const Case c :
       {Case{{1.0, 0.6}, "point_1_gap_too_small"}, Case{{1.0, 12.0}, "point_6_gap_too_small"}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    BladeMoldProfile p;
    ASSERT_TRUE(p.add_point(c.point));
    EXPECT_TRUE(errors_of(p).empty());
    EXPECT_EQ(p.get_last_refusal(), "");
    // The first add fits, as 0.6 is more than the least gap of 0.35 from both 0 and 1.2. The saved
    // outline shows that the refused repeat leaves no shifted points behind.
    const std::vector<Vector2> before = p.half_profile_points;
    EXPECT_FALSE(p.add_point(c.point));
    EXPECT_EQ(p.get_last_refusal(), c.reason);
    EXPECT_EQ(p.half_profile_points, before);
    EXPECT_TRUE(errors_of(p).empty());
  }
  BladeMoldProfile first;
  ASSERT_TRUE(first.add_point(Vector2(1.0, 0.6)));
  EXPECT_FLOAT_EQ(first.half_profile_points[1].y, 0.6f);
}

TEST(BladeMoldProfile, AnOutlineAlreadyCrowdedStillTakesEdits) {
  // Written directly, not by edits: 8 points with point 1 too close to the base.
  BladeMoldProfile p;
  p.half_profile_points = {{1.4, 0},   {1.0, 0.25}, {1.0, 0.6}, {1.1, 1.2},
                           {0.9, 3.6}, {0.8, 6.4},  {0.4, 8.4}, {0, 9.4}};
  EXPECT_EQ(errors_of(p), std::vector<std::string>{"point_1_gap_too_small"});

  // Any accepted edit renormalises: the base now yields to the point above it.
  ASSERT_TRUE(p.move_point(5, p.half_profile_points[5]));
  // The base is set 0.35 under point 1: 0.25 - 0.35 = -0.1. That cures the gap but takes the base
  // off the guard line, and the edit is accepted although the outline is still invalid.
  EXPECT_NEAR(p.half_profile_points[0].x, 1.4, 1e-6);
  EXPECT_NEAR(p.half_profile_points[0].y, -0.1, 1e-6);
  EXPECT_EQ(errors_of(p),
            (std::vector<std::string>{"base_not_on_guard_line", "point_0_height_out_of_bounds"}));
}

// Either leftover is replaced by the six longsword points before the new one goes in, hence 7 for
// both counts.
TEST(BladeMoldProfile, AddingToATooShortProfileRestoresTheLongswordFirst) {
  for (size_t count : {0u, 1u}) {
    BladeMoldProfile p;
    p.half_profile_points.resize(count, Vector2(0.5, 2.0));
    ASSERT_TRUE(p.add_point(Vector2(1.0, 5.0)));
    EXPECT_EQ(p.half_profile_points.size(), 7u);
  }
}

TEST(BladeMoldProfile, EditRefusalsChangeNothing) {
  BladeMoldProfile p;
  // Nine points is the most: 6 plus these 3. The next add, at 4.0, would keep 0.4 from 3.6 and 1.0
  // from 5.0, so only the count refuses it.
  EXPECT_TRUE(p.add_point(Vector2(1.0, 2.0)));
  EXPECT_TRUE(p.add_point(Vector2(1.0, 5.0)));
  EXPECT_TRUE(p.add_point(Vector2(1.0, 7.4)));
  std::vector<Vector2> before = p.half_profile_points;
  EXPECT_FALSE(p.add_point(Vector2(1.0, 4.0)));  // at 9 points
  EXPECT_EQ(p.get_last_refusal(), "too_many_points");
  EXPECT_EQ(p.half_profile_points, before);

  BladeMoldProfile q;
  EXPECT_TRUE(q.remove_point(1));
  EXPECT_TRUE(q.remove_point(1));
  before = q.half_profile_points;
  struct Refusal {
    const char* what;
    std::string refusal;
  };
  const int64_t last = int64_t(q.half_profile_points.size()) - 1;
  // The reason is copied out at once because the next refusal replaces it. The braced list below
  // is evaluated left to right.
  auto refused = [&q](bool accepted) {
    return accepted ? std::string("accepted") : q.get_last_refusal();
  };
  // Two removals have brought the outline to its least size of four. Removing the base, the tip or
  // index -1 still reports the lock or the bad index, so those take precedence over the count.
  const Refusal refusals[] = {
      {"too_few_points", refused(q.remove_point(1))},
      {"locked_point", refused(q.remove_point(0))},
      {"locked_point", refused(q.remove_point(last))},
      {"no_such_point", refused(q.remove_point(-1))},
      {"no_such_point", refused(q.move_point(-1, Vector2(1, 1)))},
      {"no_such_point", refused(q.move_point(last + 1, Vector2(1, 1)))},
  };
  for (const Refusal& r : refusals) EXPECT_EQ(r.refusal, r.what);
  EXPECT_EQ(q.half_profile_points, before);

  BladeMoldProfile fresh;
  EXPECT_FALSE(fresh.remove_point(0));
  EXPECT_FALSE(fresh.remove_point(5));
}

TEST(BladeMoldProfile, NonFiniteEditsAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Vector2 bad[] = {{nan, 2.0f}, {1.0f, nan}, {inf, 2.0f}, {1.0f, -inf}};
  // NaN and infinity are refused outright, not held to the bounds as a finite height of 12.0 is.
  for (const Vector2& point : bad) {
    BladeMoldProfile p;
    EXPECT_FALSE(p.move_point(2, point));
    EXPECT_FALSE(p.add_point(point));
    EXPECT_EQ(p.get_last_refusal(), "non_finite_point");
    EXPECT_EQ(p.half_profile_points, BladeMoldProfile::longsword_points());
  }
}

TEST(BladeMoldProfile, MovesAreHeldInsideTheBoundsAndNeighbours) {
  struct Case {
    const char* what;
    int64_t index;
    Vector2 to;
    Vector2 lands;
  };
  // The highest tip is 9.8 and the greatest half width 2.25. A tip pushed under its neighbour goes
  // to 8.4 + 0.35 = 8.75 and snaps to 8.8. Point 2 stops at 6.4 - 0.35 = 6.05. Point 1 stays off
  // the grid at 0.35, since 0.3 would be too close to the base.
  const Case cases[] = {
      {"tip above the top", 5, {1.0, 12.0}, {0.0, 9.8}},
      {"tip below its neighbour", 5, {0.3, 2.0}, {0.0, 8.8}},
      {"base off to the side and up", 0, {3.0, 2.0}, {2.25, 0.0}},
      {"point 1 below the guard", 1, {0.3, -3.0}, {0.3, 0.35}},
      {"point 2 past point 3", 2, {0.5, 7.0}, {0.5, 6.05}},
  };
  for (const Case& c : cases) {
    BladeMoldProfile p;
    ASSERT_TRUE(p.move_point(c.index, c.to)) << c.what;
    EXPECT_NEAR(p.half_profile_points[size_t(c.index)].x, c.lands.x, 1e-6) << c.what;
    EXPECT_NEAR(p.half_profile_points[size_t(c.index)].y, c.lands.y, 1e-6) << c.what;
    EXPECT_TRUE(errors_of(p).empty()) << c.what;
  }

  // Off-grid heights held by a neighbour stay where they are through later edits.
  BladeMoldProfile p;
  ASSERT_TRUE(p.move_point(2, Vector2(0.5, 7.0)));
  ASSERT_TRUE(p.move_point(4, Vector2(0.4, 8.4)));
  EXPECT_NEAR(p.half_profile_points[2].y, 6.05, 1e-6);
}

TEST(BladeMoldProfile, ValidationReportsInOrder) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    std::vector<std::string> errors;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Whole lists are compared, so order counts: number of points, tip, base, then point by point
  // width, height and gap to the point below. A NaN height spoils two gaps, its own and the next
  // point's. Validation accepts an inner width of 0, though add_point keeps 0.15.
  const Case cases[] = {
      {"empty", {}, {"too_few_points", "empty_profile"}},
      {"short and off-centre",
       {{1.0, 0.5}, {0.5, 3.0}, {0.2, 4.0}},
       {"too_few_points", "tip_not_centered", "base_not_on_guard_line"}},
      {"too many",
       {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {0, 9}},
       {"too_many_points"}},
      {"bounds and gaps per point",
       {{2.5, 0}, {-0.1, 0.2}, {1.0, 3.0}, {0, 9.9}},
       {"point_0_width_out_of_bounds", "point_1_width_out_of_bounds", "point_1_gap_too_small",
        "point_3_height_out_of_bounds"}},
      {"not a number is out of bounds",
       {{1.4, 0}, {nan, 2.0}, {0.5, nan}, {0, 9.4}},
       {"point_1_width_out_of_bounds", "point_2_height_out_of_bounds", "point_2_gap_too_small",
        "point_3_gap_too_small"}},
      {"nan tip and base",
       {{1.4, nan}, {1.0, 2.0}, {0.5, 4.0}, {nan, 9.4}},
       {"tip_not_centered", "base_not_on_guard_line", "point_0_height_out_of_bounds",
        "point_1_gap_too_small", "point_3_width_out_of_bounds"}},
      // Limits stored at float32 are on the limit.
      {"on the limits", {{2.25, -6e-9}, {0.0, 0.35}, {1.0, 0.7}, {0.0, 9.8}}, {}},
  };
  for (const Case& c : cases) {
    BladeMoldProfile p;
    p.half_profile_points = c.points;
    EXPECT_EQ(errors_of(p), c.errors) << c.what;
    const engine::Dictionary v = p.validate();
    EXPECT_EQ(v.get_bool("valid"), c.errors.empty()) << c.what;
    EXPECT_EQ(v.get_array("errors").size(), int64_t(c.errors.size())) << c.what;
  }
}

TEST(BladeMoldProfile, LimitsReachedByNormalisationValidate) {
  BladeMoldProfile p;
  p.snap_enabled = false;
  // A first point exactly 0.35 up pulls the base a float32 rounding below the guard line.
  ASSERT_TRUE(p.move_point(1, Vector2(1.0, 0.0)));
  // The tip must rise to 9.8 before point 4 moves: under a tip at 9.4, point 4 could reach only
  // 9.05, not 9.45.
  ASSERT_TRUE(p.move_point(5, Vector2(0.0, 20.0)));
  ASSERT_TRUE(p.move_point(4, Vector2(0.3, 9.8)));
  EXPECT_FLOAT_EQ(p.half_profile_points[1].y, 0.35f);
  // Validation has to tolerate this tiny miss, or an outline made by accepted edits would be
  // reported as off the guard line.
  EXPECT_LT(p.half_profile_points[0].y, 0.0f);
  EXPECT_GT(p.half_profile_points[0].y, -1e-8f);
  EXPECT_FLOAT_EQ(p.half_profile_points[4].y, 9.45f);
  EXPECT_TRUE(errors_of(p).empty()) << engine::Variant(p.validate()).to_string();
}

TEST(BladeMoldProfile, EmptyProfileStatsAreZero) {
  BladeMoldProfile p;
  p.half_profile_points.clear();
  const engine::Dictionary s = p.get_stats();
  // The fallback of -1 makes a missing key fail instead of passing as zero.
  for (const char* key : {"length", "max_width", "area", "handling", "pour_risk"}) {
    EXPECT_EQ(s.get_float(key, -1.0), 0.0) << key;
  }
  EXPECT_EQ(s.get_int("point_count", -1), 0);
}

// A stats record handed on by a signal reads back as the stats it was made
// from; what it lacks or carries as no finite number comes from the fallback.
TEST(BladeMoldProfile, StatsReadBackFromTheirRecord) {
  const MoldStats own = BladeMoldProfile().compute_stats();
  const MoldStats fallback{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(MoldStats::read(own.to_dictionary(), fallback).to_dictionary(), own.to_dictionary());
  EXPECT_EQ(MoldStats::read({}, fallback).to_dictionary(), fallback.to_dictionary());

  engine::Dictionary junk;
  // Text and NaN give way to the fallback, and so does the absent handling. An integer is accepted
  // for area, but 7.5 is no whole count, so point_count stays 6.
  junk.set("length", "long");
  junk.set("max_width", std::numeric_limits<double>::quiet_NaN());
  junk.set("area", int64_t(12));
  junk.set("point_count", 7.5);
  const MoldStats read = MoldStats::read(junk, fallback);
  EXPECT_EQ(read.length, 1.0);
  EXPECT_EQ(read.max_width, 2.0);
  EXPECT_EQ(read.area, 12.0);
  EXPECT_EQ(read.handling, 4.0);
  EXPECT_EQ(read.point_count, 6);
}

TEST(BladeMoldProfile, ResetRestoresTheLongswordAndKeepsSnapping) {
  BladeMoldProfile p;
  // Snapping is on by default, so it is turned off here to show that the reset leaves it alone
  // while restoring the other fields.
  p.snap_enabled = false;
  p.mold_id = "x";
  p.display_name = "X";
  p.grid_size = {1, 1};
  p.mirror_axis_x = 3.0;
  p.add_point(Vector2(1.0, 4.0));
  p.reset_to_longsword();
  EXPECT_FALSE(p.snap_enabled);
  EXPECT_EQ(p.mold_id, "longsword_basic");
  EXPECT_EQ(p.display_name, "Longsword");
  EXPECT_EQ(p.grid_size, engine::Vector2i(5, 10));
  EXPECT_EQ(p.mirror_axis_x, 0.0);
  EXPECT_EQ(p.half_profile_points, BladeMoldProfile::longsword_points());
}

}  // namespace
}  // namespace vellicor

/*
 * Checks polygon triangulation on simple outlines of known area, on degenerate ones that must give
 * no triangles, and on random ones that may cross themselves. The result is a flat list of indices
 * into the input points, three to a triangle. Covered area is compared for the simple outlines;
 * the random ones are held to valid indices and an upper bound.
 */
#include "engine/render/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/rng.h"

using namespace vellicor::engine;

namespace {

double covered_area(const std::vector<Vector2>& pts, const std::vector<int>& tris) {
  double sum = 0.0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    std::vector<Vector2> t = {pts[tris[i]], pts[tris[i + 1]], pts[tris[i + 2]]};
    // polygon_area2 is twice the signed area, so a triangle's winding drops out here. Overlapping
    // triangles are counted twice and push the sum up.
    sum += std::fabs(polygon_area2(t)) * 0.5;
  }
  return sum;
}

}  // namespace

TEST(Triangulate, SimpleOutlinesAreCoveredExactly) {
  struct Case {
    const char* name;
    std::vector<Vector2> pts;
  };
  const Case cases[] = {
      {"square cw", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"square ccw", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
      {"L shape", {{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}}},
      {"star",
       {{50, 0},
        {61, 35},
        {98, 35},
        {68, 57},
        {79, 91},
        {50, 70},
        {21, 91},
        {32, 57},
        {2, 35},
        {39, 35}}},
      {"comb",
       {{0, 0},
        {10, 0},
        {10, 10},
        {8, 10},
        {8, 2},
        {6, 2},
        {6, 10},
        {4, 10},
        {4, 2},
        {2, 2},
        {2, 10},
        {0, 10}}},
      {"collinear runs", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}},
      {"repeated points", {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 0}}},
      {"self-touching",
       {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}, {-10, 0}, {-10, -10}, {0, -10}}},
      {"tiny", {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.001f}}},
  };
  for (const Case& c : cases) {
    std::vector<int> tris = triangulate_polygon(c.pts);
    ASSERT_FALSE(tris.empty()) << c.name;
    ASSERT_EQ(tris.size() % 3, 0u) << c.name;
    // Has to come before covered_area, which indexes pts with these values; a failed ASSERT leaves
    // the test.
    for (int i : tris) ASSERT_TRUE(i >= 0 && size_t(i) < c.pts.size()) << c.name;
    double area = std::fabs(polygon_area2(c.pts)) * 0.5;
    // The tolerance scales with the outline: the tiny square covers 1e-6 and may be off by 1e-10,
    // where a fixed 1e-4 would accept no cover at all.
    EXPECT_NEAR(covered_area(c.pts, tris), area, area * 1e-4) << c.name;
  }
}

// One NaN or infinite coordinate voids the whole outline; the other cases enclose no area.
TEST(Triangulate, DegenerateInputGivesNothing) {
  const std::vector<std::vector<Vector2>> cases = {
      {},
      {{1, 1}},
      {{0, 0}, {5, 5}},
      {{0, 0}, {5, 5}, {10, 10}, {2, 2}},
      {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
      {{0, 0}, {NAN, 1}, {2, 2}},
      {{0, 0}, {INFINITY, 0}, {0, 5}},
  };
  for (const auto& pts : cases) EXPECT_TRUE(triangulate_polygon(pts).empty());
}

TEST(Triangulate, RandomAndSelfCrossingOutlinesNeverCrash) {
  Rng rng;
  rng.set_seed(1234);
  for (int round = 0; round < 400; ++round) {
    int n = int(rng.randi_range(3, 40));
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) {
      // Coarse grid: many repeats, collinear runs and crossings.
      pts.push_back(Vector2(double(rng.randi_range(0, 6)), double(rng.randi_range(0, 6))));
    }
    std::vector<int> tris = triangulate_polygon(pts);
    ASSERT_EQ(tris.size() % 3, 0u);
    for (int i : tris) ASSERT_TRUE(i >= 0 && i < n);
    // Never more triangles than an outline of n points can need.
    EXPECT_LE(tris.size(), size_t(3 * (n - 2)));
  }
  // A bow tie crosses itself: some cover, no crash.
  std::vector<Vector2> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  // The two halves cancel to a signed area of 0, so there is no area to compare: 4 points allow 2
  // triangles, 6 indices.
  EXPECT_LE(triangulate_polygon(bow).size(), 6u);
}

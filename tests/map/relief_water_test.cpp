// Relief icons and water features on the height field: limits, thresholds,
// spacing and order, river tracing and thinning, the lake passes, and the
// merge sort behind the near-equal orderings.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "map/index_merge_sort.h"
#include "map/parchment_terrain_heightmap.h"
#include "map/terrain_noise.h"
#include "map/vector32.h"

namespace vellicor {
namespace {

using engine::Vector2;
using engine::Vector2i;

const Heightmap& default_field() {
  static const Heightmap field =
      generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  return field;
}

std::vector<ReliefIcon> default_icons(int64_t max_icons = 0, double density = 1.0) {
  return generate_relief_icons(default_field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                               DEFAULT_TERRAIN_SEED, max_icons, density);
}

TEST(ReliefIcons, LimitsAndDensity) {
  EXPECT_EQ(relief_icon_limit(DEFAULT_TERRAIN_MASK_SIZE, 0, 1.0), 35);
  EXPECT_EQ(default_icons().size(), 35u);
  // Densities beyond 0.2..4 act as the nearest bound, in the limit and in
  // the spacing alike.
  EXPECT_EQ(relief_icon_limit(DEFAULT_TERRAIN_MASK_SIZE, 0, 0.1),
            relief_icon_limit(DEFAULT_TERRAIN_MASK_SIZE, 0, 0.2));
  EXPECT_EQ(relief_icon_limit(DEFAULT_TERRAIN_MASK_SIZE, 0, 9.0),
            relief_icon_limit(DEFAULT_TERRAIN_MASK_SIZE, 0, 4.0));
  EXPECT_EQ(relief_icons_to_array(default_icons(0, 0.1)),
            relief_icons_to_array(default_icons(0, 0.2)));
  EXPECT_EQ(relief_icons_to_array(default_icons(0, 9.0)),
            relief_icons_to_array(default_icons(0, 4.0)));
  // A cap wins over any density.
  for (double density : {0.2, 1.0, 4.0}) EXPECT_LE(default_icons(5, density).size(), 5u);
}

TEST(ReliefIcons, HeightThresholdsAndSizes) {
  const Vector2 uv(0.5, 0.5);
  const int64_t seed = DEFAULT_TERRAIN_SEED;
  EXPECT_EQ(relief_type_for_sample(0.86, uv, 3, 4, seed), "mount_snow");
  const std::string at_mount = relief_type_for_sample(0.7, uv, 3, 4, seed);
  EXPECT_TRUE(at_mount == "mount" || at_mount == "vulcan") << at_mount;
  EXPECT_EQ(relief_type_for_sample(0.5, uv, 3, 4, seed), "hill");
  EXPECT_TRUE(is_biome_relief(relief_type_for_sample(0.22, uv, 3, 4, seed)));
  EXPECT_TRUE(is_biome_relief(""));
  EXPECT_FALSE(is_biome_relief("vulcan"));

  // A volcano takes about 8 % of the mountain samples, by the cell hash alone.
  int volcanoes = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x)
      volcanoes += relief_type_for_sample(0.75, uv, x, y, seed) == "vulcan";
  EXPECT_NEAR(volcanoes / 6144.0, 0.08, 0.015);

  // The game's image scales sizes by 6/7.
  const Vector2i image = DEFAULT_TERRAIN_MASK_SIZE;
  EXPECT_DOUBLE_EQ(relief_size_for_height("hill", 0.5, image), 18.0);
  EXPECT_NEAR(relief_size_for_height("dune", 0.5, image), 29.14, 0.01);
  EXPECT_NEAR(relief_size_for_height("mount", 0.7, image), 32.57, 0.01);
  EXPECT_NEAR(relief_size_for_height("mount", 0.84, image), 47.57, 0.01);
}

TEST(ReliefIcons, NothingBelowTheBiomeBandAndSnowOnlyOnHighSamples) {
  const Vector2i grid(12, 8);
  EXPECT_TRUE(generate_relief_icons(Heightmap(96, 0.21f), grid, {200, 120}, 7).empty());
  EXPECT_TRUE(generate_relief_icons({}, grid, {200, 120}, 7).empty());
  const std::vector<ReliefIcon> high =
      generate_relief_icons(Heightmap(96, 0.9f), grid, {200, 120}, 7);
  ASSERT_FALSE(high.empty());
  for (const ReliefIcon& icon : high) EXPECT_EQ(icon.type, "mount_snow");
  for (const ReliefIcon& icon : default_icons()) EXPECT_NE(icon.type, "mount_snow");
}

TEST(ReliefIcons, SpacingKeptAndOrderedByBottomEdge) {
  for (double density : {0.5, 1.0, 3.0}) {
    const std::vector<ReliefIcon> icons = default_icons(0, density);
    ASSERT_FALSE(icons.empty());
    for (size_t i = 0; i < icons.size(); ++i) {
      const ReliefIcon& a = icons[i];
      EXPECT_EQ(a.position, a.center - Vector2(a.size / 2.0, a.size / 2.0));
      for (size_t j = i + 1; j < icons.size(); ++j) {
        const ReliefIcon& b = icons[j];
        EXPECT_GE(map32::distance(a.center, b.center), std::max(a.spacing, b.spacing));
      }
      if (i == 0) continue;
      const ReliefIcon& prev = icons[i - 1];
      const double prev_bottom = prev.position.y + prev.size;
      const double bottom = a.position.y + a.size;
      if (terrain_approx_equal(prev_bottom, bottom)) {
        EXPECT_LE(prev.position.x, a.position.x);
      } else {
        EXPECT_LT(prev_bottom, bottom);
      }
    }
  }
}

TEST(ReliefIcons, ScoresRankMountainsThenBiomesThenHills) {
  EXPECT_DOUBLE_EQ(relief_candidate_score("mount", 0.7, 0.0), 0.7);
  EXPECT_DOUBLE_EQ(relief_candidate_score("dune", 0.22, 0.0), 0.6064);
  EXPECT_DOUBLE_EQ(relief_candidate_score("grass", 0.5, 1.0), 0.82);
  EXPECT_DOUBLE_EQ(relief_candidate_score("hill", 0.7, 1.0), 0.68);
  EXPECT_DOUBLE_EQ(relief_candidate_score("", 0.0, 0.0), 0.58);
}

TEST(WaterFeatures, TargetsAndTheDefaultLakes) {
  EXPECT_EQ(water_lake_target(DEFAULT_TERRAIN_MASK_SIZE), 4);
  EXPECT_EQ(water_lake_target({8, 8}), 2);
  EXPECT_EQ(water_lake_target({2000, 2000}), 5);

  const std::vector<WaterFeature> water = generate_water_features(
      default_field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, DEFAULT_TERRAIN_SEED);
  std::vector<Vector2> lakes;
  bool fallback_seen = false;
  for (size_t i = 0; i < water.size(); ++i) {
    const WaterFeature& f = water[i];
    if (f.is_river()) continue;
    ASSERT_TRUE(f.is_lake());
    for (const Vector2& other : lakes) EXPECT_GE(map32::distance(f.center, other), 76.8);
    lakes.push_back(f.center);
    const bool with_river = i + 1 < water.size() && water[i + 1].is_river();
    if (!with_river) fallback_seen = true;
    // Lakes of the second pass stand after every lake with a river.
    EXPECT_FALSE(fallback_seen && with_river);
    if (!with_river) continue;
    const WaterFeature& river = water[i + 1];
    EXPECT_GE(river.points.size(), 4u);
    EXPECT_EQ(river.position, river.points.front());
    EXPECT_EQ(river.size, Vector2());
  }
  EXPECT_LE(lakes.size(), 4u);
  EXPECT_GE(lakes.size(), 1u);
}

TEST(WaterFeatures, RiverThinning) {
  auto points = [](int n) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) out.push_back(Vector2(i, 0));
    return out;
  };
  auto xs = [](const std::vector<Vector2>& pts) {
    std::vector<int> out;
    for (const Vector2& p : pts) out.push_back(int(p.x));
    return out;
  };
  EXPECT_EQ(xs(simplify_river_points(points(4))), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(xs(simplify_river_points(points(8))), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(xs(simplify_river_points(points(9))), (std::vector<int>{0, 2, 4, 6, 8}));
  EXPECT_EQ(xs(simplify_river_points(points(10))), (std::vector<int>{0, 2, 4, 6, 8, 9}));
}

TEST(WaterFeatures, RiversStayInsideAndNeverRevisit) {
  const Vector2i grid = DEFAULT_HEIGHTMAP_SIZE;
  const Vector2i image = DEFAULT_TERRAIN_MASK_SIZE;
  int traced = 0;
  for (const WaterFeature& lake :
       head_lake_candidates(default_field(), grid, image, DEFAULT_TERRAIN_SEED)) {
    if (++traced > 60) break;
    const std::vector<Vector2> raw = trace_river_from_lake(default_field(), grid, image, lake.cell,
                                                           DEFAULT_TERRAIN_SEED + traced);
    ASSERT_FALSE(raw.empty());
    EXPECT_LE(raw.size(), 28u);  // 27 steps, and at most one edge point more
    std::vector<Vector2i> cells;
    for (const Vector2& p : raw) {
      // Each point is a cell's image position jittered by at most 2 pixels.
      const Vector2i cell(int(std::lround(p.x / 767.0 * 95.0)),
                          int(std::lround(p.y / 383.0 * 63.0)));
      EXPECT_GE(cell.x, 1);
      EXPECT_LE(cell.x, 94);
      EXPECT_GE(cell.y, 1);
      EXPECT_LE(cell.y, 62);
      EXPECT_EQ(std::count(cells.begin(), cells.end(), cell), 0);
      cells.push_back(cell);
    }
    // Only the last point may stand in the second column or row from an edge.
    for (size_t i = 1; i + 1 < cells.size(); ++i) {
      EXPECT_GE(cells[i].x, 2);
      EXPECT_LE(cells[i].x, 93);
      EXPECT_GE(cells[i].y, 2);
      EXPECT_LE(cells[i].y, 61);
    }
  }
  EXPECT_GT(traced, 20);
}

TEST(WaterFeatures, ShortRiversLeaveTheirLakesToTheSecondPass) {
  // On a flat 6 × 6 field the one candidate cell (3, 3) runs straight into
  // the second row from the edge: two points, so its lake has no river.
  const Heightmap flat(36, 0.5f);
  const std::vector<WaterFeature> candidates = head_lake_candidates(flat, {6, 6}, {200, 200}, 11);
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].cell, Vector2i(3, 3));
  EXPECT_LT(trace_river_from_lake(flat, {6, 6}, {200, 200}, {3, 3}, 11).size(), 4u);
  const std::vector<WaterFeature> water = generate_water_features(flat, {6, 6}, {200, 200}, 11);
  ASSERT_EQ(water.size(), 1u);
  EXPECT_TRUE(water[0].is_lake());
  // Fewer than 5 rows or columns leave no candidate at all.
  EXPECT_TRUE(generate_water_features(Heightmap(16, 0.5f), {4, 4}, {200, 200}, 11).empty());
}

TEST(WaterFeatures, AGridFarLargerThanItsArrayReadsOnlyTheArray) {
  // The missing samples read 0 and carry neither icons nor lakes; a grid of
  // 2^30 rows over the default field's 64 must neither scan them all nor
  // allocate per cell.
  const Vector2i tall(96, 1 << 30);
  const std::vector<ReliefIcon> icons =
      generate_relief_icons(default_field(), tall, DEFAULT_TERRAIN_MASK_SIZE, DEFAULT_TERRAIN_SEED);
  EXPECT_FALSE(icons.empty());
  for (const ReliefIcon& icon : icons) EXPECT_LT(icon.cell_index, 96 * 64);
  const std::vector<WaterFeature> water = generate_water_features(
      default_field(), tall, DEFAULT_TERRAIN_MASK_SIZE, DEFAULT_TERRAIN_SEED);
  for (const WaterFeature& f : water)
    if (f.is_lake()) {
      EXPECT_LT(f.cell.y, 64);
    }
  EXPECT_TRUE(generate_relief_icons({}, {1 << 30, 1 << 30}, {200, 120}, 7).empty());
  EXPECT_TRUE(generate_water_features({}, {1 << 30, 1 << 30}, {200, 120}, 7).empty());
}

TEST(IndexMergeSort, StableAndDefinedForNearEqualOrders) {
  // Under a strict order it agrees with a stable sort.
  const std::vector<int> keys = {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
  std::vector<size_t> expected(keys.size());
  std::iota(expected.begin(), expected.end(), 0);
  std::stable_sort(expected.begin(), expected.end(),
                   [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  EXPECT_EQ(
      merge_sorted_indices(keys.size(), [&](size_t a, size_t b) { return keys[a] < keys[b]; }),
      expected);

  // Scores 0.000008 apart chain into near-equal pairs whose ends are not
  // near-equal: no strict weak order. The merge asks only about the pairs it
  // merges, so the result is a fixed permutation: (2, 1) merge by cell,
  // then 2 beats 0 by score and 1 ties 0 and wins by cell.
  const double scores[] = {0.0, 0.000008, 0.000016};
  const int cells[] = {2, 1, 0};
  const std::vector<size_t> order = merge_sorted_indices(3, [&](size_t a, size_t b) {
    if (terrain_approx_equal(scores[a], scores[b])) return cells[a] < cells[b];
    return scores[a] > scores[b];
  });
  EXPECT_EQ(order, (std::vector<size_t>{2, 1, 0}));
}

}  // namespace
}  // namespace vellicor

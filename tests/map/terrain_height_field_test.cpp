#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "map/parchment_terrain_heightmap.h"
#include "map/terrain_noise.h"

namespace vellicor {
namespace {

using engine::Vector2;
using engine::Vector2i;

const Heightmap& default_field() {
  static const Heightmap field =
      generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  return field;
}

TEST(TerrainHeightField, DefaultFieldStaysWithinItsBand) {
  const Heightmap& field = default_field();
  ASSERT_EQ(field.size(), 96u * 64u);
  const auto [lo, hi] = std::minmax_element(field.begin(), field.end());
  EXPECT_GE(*lo, 0.17f);
  EXPECT_LE(*hi, 0.84f);
  EXPECT_LT(*hi, SNOW_HEIGHT);
}

TEST(TerrainHeightField, SizeIsRaisedToTwoAndRowMajor) {
  const Heightmap tiny = generate_terrain_heightmap({1, 0}, DEFAULT_TERRAIN_SEED);
  ASSERT_EQ(tiny.size(), 4u);
  // The corners of the unit square are the same points whatever the grid.
  const Heightmap& field = default_field();
  EXPECT_EQ(tiny[0], field[0]);
  EXPECT_EQ(tiny[3], field.back());
  // Row-major: sample (x, y) is at y × w + x and stands for uv (x / 95, y / 63).
  EXPECT_EQ(
      field[static_cast<size_t>(heightmap_index(7, 3, 96))],
      static_cast<float>(terrain_height_at(Vector2(7.0 / 95.0, 3.0 / 63.0), DEFAULT_TERRAIN_SEED)));
}

TEST(TerrainHeightField, SameSeedSameFieldOtherSeedOtherField) {
  EXPECT_EQ(generate_terrain_heightmap({24, 16}, 7), generate_terrain_heightmap({24, 16}, 7));
  EXPECT_NE(generate_terrain_heightmap({24, 16}, 7), generate_terrain_heightmap({24, 16}, 8));
}

TEST(TerrainHeightField, DryMountainsHoldTheirBandInsideTheEllipses) {
  // Points well inside 0.78 of either ellipse and away from the frame.
  const Vector2 points[] = {{0.8, 0.21},  {0.7, 0.2},  {0.85, 0.3},
                            {0.79, 0.75}, {0.65, 0.7}, {0.9, 0.8}};
  for (const Vector2& uv : points) {
    const double h = terrain_height_at(uv, DEFAULT_TERRAIN_SEED);
    EXPECT_GE(h, 0.66) << uv.x << "," << uv.y;
    EXPECT_LE(h, 0.84) << uv.x << "," << uv.y;
  }
}

TEST(TerrainHeightField, NoiseStaysInRangeAlsoForNegativePoints) {
  for (int i = -200; i <= 200; ++i) {
    const Vector2 p(i * 13.37, -i * 7.91 + 0.5);
    const double v = terrain_value_noise(p, 20260618 + i);
    const double f = terrain_fbm(p, 20260618 - i);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
    EXPECT_GE(f, 0.0);
    EXPECT_LE(f, 0.9375);
  }
  // At a whole point the value noise is the corner hash itself.
  EXPECT_EQ(terrain_value_noise(Vector2(-3.0, 5.0), 11), terrain_hash_grid(-3, 5, 11));

  // Points and keys past 2^63, or not finite, are held at the range's ends
  // (0 for a value that is not a number) instead of converting undefinedly.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int64_t top = std::numeric_limits<int64_t>::max();
  const int64_t bottom = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(terrain_floor_to_int(1e30), top);
  EXPECT_EQ(terrain_floor_to_int(-1e30), bottom);
  EXPECT_EQ(terrain_floor_to_int(std::nan("")), 0);
  EXPECT_EQ(terrain_floor_to_int(-2.5), -3);
  EXPECT_EQ(terrain_value_noise(Vector2(1e30f, -inf), 7), terrain_hash_grid(top, bottom, 7));
  EXPECT_EQ(terrain_value_noise(Vector2(nan, 3.0f), 7), terrain_hash_grid(0, 3, 7));
  for (const Vector2 p : {Vector2(3e38f, 3e38f), Vector2(-inf, inf), Vector2(nan, nan)}) {
    const double f = terrain_fbm(p, 20260618);
    EXPECT_GE(f, 0.0);
    EXPECT_LE(f, 0.9375);
  }
  EXPECT_EQ(terrain_hash_seed(5, 1e300, -1e300), terrain_hash_grid(top, bottom, 5));
}

TEST(TerrainHeightField, BilinearSampling) {
  // 3 × 2 grid: 0 1 2 / 3 4 5.
  const Heightmap field = {0.f, 1.f, 2.f, 3.f, 4.f, 5.f};
  const Vector2i grid(3, 2);
  EXPECT_DOUBLE_EQ(sample_heightmap(field, grid, Vector2(1.0, 1.0)), 5.0);
  EXPECT_DOUBLE_EQ(sample_heightmap(field, grid, Vector2(2.0, -1.0)), 2.0);  // nearest edge
  EXPECT_DOUBLE_EQ(sample_heightmap(field, grid, Vector2(0.25, 0.5)), 2.0);  // mean of 0, 1, 3, 4
  EXPECT_DOUBLE_EQ(heightmap_value(field, 9, -4, grid), 2.0);                // clamped cell
  // A uv that is not a number reads as 0.
  EXPECT_DOUBLE_EQ(sample_heightmap(field, grid, Vector2(std::nan(""), 1.0)), 3.0);
  // A grid larger than the array reads 0 past its end.
  EXPECT_DOUBLE_EQ(heightmap_value(field, 3, 1, Vector2i(4, 2)), 0.0);
}

TEST(TerrainHeightField, FrameLowersOnlyTheBorder) {
  // On the border e = 0, so the height is 0.86 of the unframed one; the
  // unframed height equals the framed one from 0.025 inward.
  const double inner = terrain_height_at(Vector2(0.5, 0.03), DEFAULT_TERRAIN_SEED);
  EXPECT_GE(inner, 0.17);
  const Heightmap& field = default_field();
  for (int x = 0; x < 96; ++x) {
    EXPECT_LE(field[static_cast<size_t>(x)], 0.84f * 0.86f + 1e-6f);
  }
}

TEST(TerrainHeightField, HeightmapObjectAnswersLikeAMissingSymbolLibrary) {
  ParchmentTerrainHeightmap heightmap(std::make_shared<MissingReliefSymbols>());
  EXPECT_EQ(heightmap.get_relief_source_symbol_id("hill", 2), "relief-dune-1");
}

}  // namespace
}  // namespace vellicor

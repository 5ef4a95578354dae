// The terrain mask's passes and raster rules on small fixtures, and the
// default mask compared with a hash recorded from this code's own output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/paths.h"

#include "map/parchment_terrain_heightmap.h"
#include "map/terrain_mask_raster.h"

namespace vellicor {
namespace {

using engine::Color;
using engine::Image;
using engine::Vector2;
using engine::Vector2i;

// Starts fully transparent black, so a nonzero byte in a later check can only come from the
// painter under test.
Image blank(int w, int h) {
  return Image::create(w, h, Color(0, 0, 0, 0));
}

// Pixels are four bytes each, row by row, and y is widened to size_t before the multiplication. In
// an image 20 wide, channel 3 of pixel (2, 1) is byte (1 × 20 + 2) × 4 + 3 = 91. There is no range
// check here, so x, y and channel must lie inside the image.
uint8_t at(const Image& image, int x, int y, int channel) {
  return image.get_data()[(size_t(y) * image.get_width() + x) * 4 + channel];
}

// FNV-1a over 64 bits: each byte is XORed in before the multiplication, which wraps modulo 2^64 as
// unsigned arithmetic does. The result depends on the order of the bytes as well as their values,
// and it allows no tolerance: one byte off by one already fails the comparison.
uint64_t fnv(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ULL;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ULL;
  return h;
}

// Both sides are cast before they are multiplied, so the count is formed in size_t; the grid's
// sides must not be negative.
Heightmap flat(Vector2i grid, float height) {
  return Heightmap(size_t(grid.x) * size_t(grid.y), height);
}

// The symbol library that has no symbols is passed in, so the mask does not depend on a symbol
// file being installed and its bytes can be compared exactly.
TEST(TerrainMaskImage, DefaultMaskMatchesItsRecordedHash) {
  const ParchmentTerrainHeightmap terrain(std::make_shared<MissingReliefSymbols>());
  const Heightmap field = terrain.generate_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  const Image mask = terrain.generate_mask_image(
      field, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, 10, DEFAULT_TERRAIN_SEED, 1.0);
  // The hash sees only the byte sequence, not width and height, so the size has to be checked on
  // its own.
  ASSERT_EQ(mask.get_size(), Vector2i(768, 384));
  EXPECT_EQ(fnv(mask.get_data()), 11012889430978950811ULL);
}

// With the relief symbol file the icons are rasterised SVG, which may differ
// in detail from one rasteriser build to another: at most 0.3% of the pixels
// may differ by more than 16 (of 255) in any channel.
TEST(TerrainMaskImage, DefaultMaskWithSymbolsMatchesItsGolden) {
  const std::string symbols = engine::data_path(VantrelReliefSymbolLibrary::SYMBOL_FILE);
  // Without the file there are no symbols to compare, so the test is skipped instead of failing.
  if (!std::filesystem::exists(symbols)) GTEST_SKIP() << "no relief symbol file at " << symbols;
  const ParchmentTerrainHeightmap terrain;
  const Heightmap field = terrain.generate_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  const Image mask = terrain.generate_mask_image(
      field, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, 10, DEFAULT_TERRAIN_SEED, 1.0);
  const std::string golden =
      std::string(VELLICOR_SOURCE_DIR) + "/tests/map/golden/terrain_mask_symbols.png";
  const char* update = std::getenv("VELLICOR_UPDATE_GOLDENS");
  // Only the first character is looked at, so "1" and "10" both rewrite the golden. The comparison
  // below still runs, then against the file just written.
  if (update && *update == '1') {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    ASSERT_TRUE(mask.save_png(golden).ok);
  }
  const engine::ImageResult stored = engine::load_image_file(golden);
  ASSERT_TRUE(stored.ok) << stored.error;
  // The loop uses one index for both buffers, so it must not be reached with images of different
  // sizes.
  ASSERT_EQ(stored.image.get_size(), mask.get_size());
  int differing = 0;
  for (size_t i = 0; i < mask.get_data().size(); i += 4) {
    for (int c = 0; c < 4; ++c) {
      if (std::abs(int(mask.get_data()[i + c]) - int(stored.image.get_data()[i + c])) > 16) {
        ++differing;
        // Leaves after the first channel that is too far off, so a pixel counts once even if all
        // four differ.
        break;
      }
    }
  }
  // The limit is 0.003 × 294912 = 884.7, cut to 884 pixels.
  EXPECT_LE(differing, int(0.003 * 768 * 384)) << differing << " pixels differ";
}

TEST(TerrainMaskImage, SizesAndCountsAreRaisedToTheirMinima) {
  const MissingReliefSymbols none;
  const Heightmap field = flat(Vector2i(2, 2), 0.6f);
  // Width 3 is raised to 8 while height 100 is kept: each side has its minimum applied on its own.
  EXPECT_EQ(generate_terrain_mask_image(field, Vector2i(2, 2), Vector2i(3, 100), 10, 0, 1.0, none)
                .get_size(),
            Vector2i(8, 100));
  const Image grid_one =
      generate_terrain_mask_image(field, Vector2i(1, 1), Vector2i(40, 30), 3, 7, 1.0, none);
  const Image grid_two =
      generate_terrain_mask_image(field, Vector2i(2, 2), Vector2i(40, 30), 3, 7, 1.0, none);
  // A grid of (1, 1) must be read as (2, 2), so the same four samples give the same bytes.
  EXPECT_EQ(grid_one.get_data(), grid_two.get_data());
  // A horizontal ramp: contour_count 0 draws the one contour of count 1.
  const Vector2i grid(5, 2);
  const Heightmap ramp = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  Image zero = blank(41, 11);
  // Five samples over 41 pixels stand 10 pixels apart, so the sample of height 0.5 lies at x = 20.
  // Coming from 0.3 the crossing is at (0.5 - 0.3) / 0.2 = 1, the far end of its cell, which is
  // that same pixel.
  paint_contours(zero, ramp, grid, 0);
  Image one = blank(41, 11);
  paint_contours(one, ramp, grid, 1);
  EXPECT_EQ(zero.get_data(), one.get_data());
  EXPECT_EQ(at(one, 20, 5, 0), mask_raster::channel_byte(0.1));  // the 0.5 line, at fraction 1
}

TEST(TerrainMaskImage, EveryThirdOfTenContoursIsDarker) {
  // Heights 0 … 1 along x, one grid step per 1/110: contour k sits at x = 10 k.
  const Vector2i grid(111, 2);
  Heightmap ramp(222);
  // With ten contours the thresholds are k / 11, or 10 k / 110. The added 0.5 puts each one
  // halfway between samples 10 k - 1 and 10 k, so no sample equals a threshold. Both rows hold the
  // same heights, which makes the contours vertical.
  for (int x = 0; x < 111; ++x) ramp[size_t(x)] = ramp[size_t(111 + x)] = float((x + 0.5) / 110.0);
  Image image = blank(111, 5);
  paint_contours(image, ramp, grid, 10);
  for (int k = 1; k <= 10; ++k) {
    const double intensity = k % 3 == 0 ? 0.18 : 0.1;
    EXPECT_EQ(at(image, 10 * k, 2, 0), mask_raster::channel_byte(intensity)) << k;
  }
  // Halfway between the left edge and the first contour nothing may be painted, so the lines stay
  // apart.
  EXPECT_EQ(at(image, 5, 2, 0), 0);
}

TEST(TerrainMaskImage, ThresholdRules) {
  EXPECT_FALSE(contour_crosses_threshold(0.5, 0.5, 0.5));
  EXPECT_TRUE(contour_crosses_threshold(0.4, 0.5, 0.5));
  EXPECT_TRUE(contour_crosses_threshold(0.5, 0.4, 0.5));
  EXPECT_FALSE(contour_crosses_threshold(0.2, 0.4, 0.5));
  EXPECT_DOUBLE_EQ(contour_interpolation_fraction(0.4, 0.5, 0.5), 1.0);
  // Heights this close give the middle, 0.5, where (threshold - from) / (to - from) would give 0.
  // The fixed answer avoids dividing by a difference that is almost nothing.
  EXPECT_DOUBLE_EQ(contour_interpolation_fraction(0.5, 0.5000001, 0.5), 0.5);
  EXPECT_DOUBLE_EQ(contour_interpolation_fraction(0.0, 1.0, 0.25), 0.25);
}

TEST(TerrainMaskImage, SaddleDrawsTopRightAndBottomLeft) {
  const Heightmap saddle = {1.0f, 0.0f, 0.0f, 1.0f};  // tl, tr, bl, br
  Image image = blank(21, 21);
  // All four cell edges are crossed at their middles: (10, 0), (20, 10), (10, 20) and (0, 10).
  // Joining top to right passes (15, 5) and left to bottom passes (5, 15). The other pairing would
  // pass (5, 5) and (15, 15), which must stay empty.
  paint_contour_segments(image, saddle, Vector2i(2, 2), 0.5, 0.1);
  EXPECT_GT(at(image, 15, 5, 0), 0);
  EXPECT_GT(at(image, 5, 15, 0), 0);
  EXPECT_EQ(at(image, 5, 5, 0), 0);
  EXPECT_EQ(at(image, 15, 15, 0), 0);
}

TEST(TerrainMaskImage, HeightWashFadesToNothingOnTheOuterRows) {
  const Vector2i grid(4, 4);
  // A level field leaves the fade towards the frame as the only reason for the wash to vary.
  const Heightmap field = flat(grid, 0.9f);
  Image image = blank(50, 40);
  paint_height_wash(image, field, grid);
  for (int x = 0; x < 50; ++x) {
    EXPECT_EQ(at(image, x, 0, 1), 0);
    EXPECT_EQ(at(image, x, 39, 1), 0);
  }
  for (int y = 0; y < 40; ++y) {
    EXPECT_EQ(at(image, 0, y, 1), 0);
    EXPECT_EQ(at(image, 49, y, 1), 0);
  }
  EXPECT_EQ(at(image, 25, 20, 1), mask_raster::channel_byte(0.7));
}

TEST(TerrainMaskImage, CrustAndFracturesKeepToTheirHeights) {
  struct Case {
    float height;
    bool salt;
    bool fracture;
  };
  // The two bands overlap: at 0.25 and 0.3 both are present, at 0.2 only the salt and at 0.33 only
  // the fractures. The exact limits lie somewhere between the listed heights.
  const Case cases[] = {{0.2f, true, false},  {0.25f, true, true},   {0.3f, true, true},
                        {0.33f, false, true}, {0.46f, false, false}, {0.6f, false, false}};
  const Vector2i grid(3, 3);
  for (const Case& c : cases) {
    const Heightmap field = flat(grid, c.height);
    const Vector2 uv(0.37, 0.61);
    EXPECT_EQ(salt_flat_strength(field, grid, uv, 5) > 0.0, c.salt) << c.height;
    EXPECT_EQ(dry_fracture_strength(field, grid, uv, 5) > 0.0, c.fracture) << c.height;
  }
}

TEST(TerrainMaskImage, AlphaIsWaterOnly) {
  const ParchmentTerrainHeightmap terrain(std::make_shared<MissingReliefSymbols>());
  const Vector2i grid(48, 32);
  const Vector2i size(256, 128);
  const Heightmap field = terrain.generate_heightmap(grid, 11);
  const Image mask = terrain.generate_mask_image(field, grid, size, 10, 11, 1.0);
  Image water = blank(size.x, size.y);
  // The features are generated again from the same field, grid, size and seed as the mask; with
  // any of these changed the two alphas would no longer describe the same water.
  const auto features = terrain.generate_water_features(field, grid, size, 11);
  ASSERT_FALSE(features.empty());
  paint_water_features(water, features);
  bool any = false;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      ASSERT_EQ(at(mask, x, y, 3), at(water, x, y, 3)) << x << "," << y;
      // Two images without any water would also agree at every pixel, so at least one covered
      // pixel is required.
      any = any || at(mask, x, y, 3) > 0;
    }
  }
  EXPECT_TRUE(any);
}

TEST(TerrainMaskImage, WaterRecordsAtTheirLimits) {
  // A lake of size (0, 0) is still a pool of radii 2 and 1.5 with its rings.
  WaterFeature lake;
  lake.type = WATER_LAKE;
  lake.center = Vector2(10, 10);
  Image pool = blank(20, 20);
  paint_water_features(pool, {lake});
  EXPECT_GT(at(pool, 10, 10, 3), 150);
  EXPECT_GT(at(pool, 12, 10, 0), 0);  // the shore line
  // Both points lie 4 pixels from the centre, beyond either radius, so the minimum size must not
  // grow the pool that far.
  EXPECT_EQ(at(pool, 14, 10, 3), 0);
  EXPECT_EQ(at(pool, 10, 14, 3), 0);
  // A river of one point, and a record of another type, paint nothing.
  WaterFeature river;
  river.type = WATER_RIVER;
  river.points = {Vector2(5, 5)};
  WaterFeature spring;
  spring.type = "spring";
  spring.center = Vector2(5, 5);
  // The spring has a centre and a real size, so its type is the only thing left to keep it from
  // being painted.
  spring.size = Vector2(8, 8);
  Image none = blank(20, 20);
  paint_water_features(none, {river, spring});
  EXPECT_EQ(none.get_data(), blank(20, 20).get_data());
}

TEST(TerrainMaskImage, StrayInputDrawsWithinBounds) {
  const MissingReliefSymbols none;
  // A grid far larger than its array walks only the samples it has.
  const Heightmap field = flat(Vector2i(4, 4), 0.6f);
  // The claimed grid has 2^60 samples, too many for a 32-bit int and far too many to walk, while
  // the array holds 16. The contour count is just as large, so the work has to be bounded by the
  // data.
  const Image big_grid = generate_terrain_mask_image(field, Vector2i(1 << 30, 1 << 30),
                                                     Vector2i(16, 16), 1 << 30, 3, 1.0, none);
  EXPECT_EQ(big_grid.get_size(), Vector2i(16, 16));
  Image image = blank(8, 8);
  // The line and the stamp are only required to return, with ends far outside the image and with
  // coordinates that are not numbers. The disk covers the whole image, so its centre can be
  // checked.
  mask_raster::line(image, Vector2(-1e30, 4), Vector2(1e30, 4), 0, 1.0, 2.0);
  mask_raster::stamp(image, Vector2(std::nanf(""), 3), 0, 1.0, std::nan(""));
  mask_raster::disk(image, Vector2(4, 4), 1e30, 1e30, 1, 0.5);
  EXPECT_GT(at(image, 4, 4, 1), 0);
}

}  // namespace
}  // namespace vellicor

// The hex terrain grid: hex maths, the height rule, relief and water claims,
// the tile set over map bounds and its impassable ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "engine/core/log.h"
#include "map/parchment_hex_terrain_grid.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

const Heightmap& default_field() {
  static const Heightmap field =
      generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  return field;
}

std::vector<HexTile> default_tiles() {
  return ParchmentHexTerrainGrid().generate_tiles_for_bounds(
      default_field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, Rect2(0, 0, 1600, 520),
      DEFAULT_TERRAIN_SEED, 120.0);
}

const HexTile* tile_at(const std::vector<HexTile>& tiles, int q, int r) {
  for (const HexTile& t : tiles)
    if (t.q == q && t.r == r) return &t;
  return nullptr;
}

TEST(HexMaths, NeighboursDistanceAndPixels) {
  const auto n = neighbor_axials({0, 0});
  const Vector2i expected[] = {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(n[size_t(i)], expected[i]);
    EXPECT_EQ(hex_distance({0, 0}, n[size_t(i)]), 1);
  }
  EXPECT_EQ(hex_distance({0, 0}, {2, -1}), 2);
  EXPECT_EQ(hex_distance({1, 2}, {-1, -1}), 5);
  EXPECT_NEAR(axial_to_pixel({1, 0}, 10).x, 17.3205, 1e-4);
  EXPECT_EQ(axial_to_pixel({1, 0}, 10).y, 0.0f);
  EXPECT_NEAR(axial_to_pixel({0, 1}, 10).x, 8.6603, 1e-4);
  EXPECT_EQ(axial_to_pixel({0, 1}, 10).y, 15.0f);
  EXPECT_NEAR(axial_to_pixel({1, 0}, 3).x, 6.9282, 1e-4);  // a radius of 3 acts as 4
  EXPECT_EQ(hex_tile_key(3, -2), "3,-2");
}

TEST(HexTerrain, HeightRuleCases) {
  struct Case {
    double height;
    double dry;
    const char* terrain;
  };
  const Case cases[] = {
      {0.7, 0.5, "mountains"},  {0.69, 0.5, "hills"},      {0.52, 0.1, "hills"},
      {0.21, 0.9, "salt_flat"}, {0.29, 0.35, "salt_flat"}, {0.29, 0.40, "wasteland"},
      {0.25, 0.40, "badlands"}, {0.25, 0.42, "wasteland"}, {0.4, 0.69, "scrub"},
      {0.4, 0.68, "wasteland"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(terrain_for_height_and_dryness(c.height, c.dry), c.terrain)
        << c.height << " / " << c.dry;
  // The noise is only read below the hill band.
  EXPECT_EQ(base_terrain_type(0.7, Vector2(0.3, 0.3), 5), "mountains");
  EXPECT_EQ(base_terrain_type(0.52, Vector2(0.3, 0.3), 5), "hills");
}

TEST(HexTerrain, MovementCostsAndReliefKinds) {
  const std::map<std::string, int64_t> costs = {
      {"wasteland", 1}, {"salt_flat", 2},    {"badlands", 1}, {"scrub", 2},     {"dunes", 2},
      {"deadwood", 2},  {"cactus_scrub", 2}, {"hills", 3},    {"mountains", 4}, {"swamp", 3},
      {"woodland", 2},  {"lake", 5},         {"river", 3},    {"anything", 1}};
  for (const auto& [terrain, cost] : costs) EXPECT_EQ(movement_cost_for_terrain(terrain), cost);
  EXPECT_EQ(ParchmentHexTerrainGrid::get_impassable_movement_cost(), 9999);
  EXPECT_EQ(terrain_for_relief_type("grass"), "scrub");
  EXPECT_EQ(terrain_for_relief_type("no_such_type"), "scrub");
  EXPECT_EQ(terrain_for_relief_type("palm"), "woodland");
  EXPECT_EQ(terrain_for_relief_type("vulcan"), "mountains");
}

TEST(HexTerrain, ReliefClaimScores) {
  // A mountain at the very edge of its reach (0 + 0.16) beats a dune at 0.85
  // of its radius (0.15 + 0), though the dune comes first in the list.
  ReliefClaimArea dune;
  dune.center = Vector2(8.5, 0);
  dune.radius = 10;
  dune.priority = relief_priority("dune");
  ReliefClaimArea mount;
  mount.center = Vector2(10, 0);
  mount.radius = 10;
  mount.priority = relief_priority("mount");
  EXPECT_DOUBLE_EQ(mount.priority, 0.16);
  EXPECT_DOUBLE_EQ(dune.priority, 0.0);
  EXPECT_EQ(nearest_icon_region(Vector2(0, 0), {dune, mount}), 1);
  // Equal scores go to the earlier icon; beyond every radius nothing claims.
  EXPECT_EQ(nearest_icon_region(Vector2(0, 0), {mount, mount}), 0);
  EXPECT_EQ(nearest_icon_region(Vector2(-0.5, 0), {mount}), -1);
}

TEST(HexTerrain, WaterClaimsOverRelief) {
  // Image-space grid over a flat field, with one grass icon and one lake.
  const Heightmap flat(64, 0.4f);
  ReliefIcon grass;
  grass.type = "grass";
  grass.center = Vector2(100, 100);
  grass.size = 20;  // reach max(33, 21) = 33
  WaterFeature lake;
  lake.type = "lake";
  lake.center = Vector2(110, 100);
  lake.size = Vector2(40, 20);  // rx = 27, ry = 17 at radius 10
  const std::vector<HexTile> tiles =
      ParchmentHexTerrainGrid().generate_tiles(flat, {8, 8}, {200, 200}, 3, 10.0, {grass}, {lake});
  auto nearest = [&](Vector2 p) {
    const HexTile* best = nullptr;
    for (const HexTile& t : tiles)
      if (!best || (t.center - p).length() < (best->center - p).length()) best = &t;
    return best;
  };
  const HexTile* wet = nearest(Vector2(110, 100));
  EXPECT_EQ(wet->terrain_type, "lake");
  EXPECT_EQ(wet->movement_cost, 5);
  EXPECT_EQ(wet->region_id, -1);
  EXPECT_EQ(wet->region_source_type, "lake");
  EXPECT_EQ(wet->region_source_index, 0);
  const HexTile* dry = nearest(Vector2(75, 100));
  EXPECT_EQ(dry->terrain_type, "scrub");
  EXPECT_EQ(dry->movement_cost, 2);
  EXPECT_EQ(dry->region_id, 1);
  EXPECT_EQ(dry->region_source_type, "grass");
  EXPECT_EQ(dry->region_source_index, 0);
  for (const HexTile& t : tiles) EXPECT_FALSE(t.has_sample_center);

  // A river holds what lies within max(0.45 R, 6) of its polyline.
  WaterFeature river;
  river.type = "river";
  river.points = {Vector2(0, 0), Vector2(100, 0)};
  EXPECT_EQ(water_feature_at(Vector2(50, 6), {river}, 10), 0);
  EXPECT_EQ(water_feature_at(Vector2(50, 6.5), {river}, 10), -1);
  EXPECT_EQ(water_feature_at(Vector2(50, 8.5), {river}, 20), 0);
  river.points.resize(1);
  EXPECT_EQ(water_feature_at(Vector2(0, 0), {river}, 10), -1);
}

TEST(HexTerrain, DefaultBoundsGiveThirtySixTilesAndARing) {
  const std::vector<HexTile> tiles = default_tiles();
  ASSERT_EQ(tiles.size(), 36u);
  const int first_q[] = {0, -1, -1, -2};
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 9; ++k) {
      const HexTile& t = tiles[size_t(r * 9 + k)];  // sorted by r, then q
      EXPECT_EQ(t.r, r);
      EXPECT_EQ(t.q, first_q[r] + k);
      const bool inner = (r == 1 || r == 2) && k >= 1 && k <= 7;
      EXPECT_EQ(t.impassable, !inner) << t.q << "," << t.r;
      EXPECT_EQ(t.edge_mountain, !inner);
      const engine::Dictionary record = t.to_dictionary();
      EXPECT_TRUE(record.has("impassable"));
      EXPECT_EQ(record.has("edge_mountain"), !inner);
      EXPECT_TRUE(record.has("sample_center"));
      if (inner) {
        EXPECT_LT(t.movement_cost, 9999);
        continue;
      }
      EXPECT_EQ(t.terrain_type, "mountains");
      EXPECT_EQ(t.movement_cost, 9999);
      EXPECT_EQ(t.region_source_type, "edge_mountain");
      EXPECT_EQ(t.region_source_index, -1);
      EXPECT_GE(t.height, 0.94);
    }
  }
  // Sample points lie in the mask image, at the nearest point of the bounds.
  EXPECT_EQ(tile_at(tiles, 0, 0)->sample_center, Vector2(0, 0));
  EXPECT_EQ(tile_at(tiles, -2, 3)->sample_center, Vector2(0, 383));
}

TEST(HexTerrain, DegenerateInputs) {
  // An empty heightmap reads 0: no icons, no water, salt flats inside the ring.
  const std::vector<HexTile> empty = ParchmentHexTerrainGrid().generate_tiles_for_bounds(
      {}, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, Rect2(0, 0, 1600, 520), 1, 120.0);
  ASSERT_EQ(empty.size(), 36u);
  for (const HexTile& t : empty) {
    if (t.impassable) continue;
    EXPECT_EQ(t.terrain_type, "salt_flat");
    EXPECT_EQ(t.movement_cost, 2);
    EXPECT_EQ(t.region_id, 0);
    EXPECT_EQ(t.region_source_type, "");
  }
  // One candidate tile is an edge tile.
  const std::vector<HexTile> one = ParchmentHexTerrainGrid().generate_tiles_for_bounds(
      Heightmap(4, 0.3f), {2, 2}, {8, 8}, Rect2(0, 0, 1, 1), 1, 100.0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].terrain_type, "mountains");
  EXPECT_EQ(one[0].movement_cost, 9999);
  EXPECT_TRUE(one[0].impassable);
  EXPECT_GE(one[0].height, 0.94);
  // Bounds without area fall back to the image rectangle, in image pixels.
  const std::vector<HexTile> image_tiles = ParchmentHexTerrainGrid().generate_tiles_for_bounds(
      default_field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, Rect2(0, 0, 0, 520),
      DEFAULT_TERRAIN_SEED, 40.0);
  const std::vector<HexTile> over_image = ParchmentHexTerrainGrid().generate_tiles(
      default_field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, DEFAULT_TERRAIN_SEED,
      40.0);
  ASSERT_EQ(image_tiles.size(), over_image.size());
  for (size_t i = 0; i < image_tiles.size(); ++i) {
    EXPECT_EQ(image_tiles[i].center, over_image[i].center);
    // Claims are tested at the centre itself, pulled onto the image.
    const Vector2 c = image_tiles[i].center;
    EXPECT_NEAR(image_tiles[i].sample_center.x, std::clamp(double(c.x), 0.0, 767.0), 1e-3);
    EXPECT_NEAR(image_tiles[i].sample_center.y, std::clamp(double(c.y), 0.0, 383.0), 1e-3);
    EXPECT_EQ(image_tiles[i].terrain_type, over_image[i].terrain_type);
  }
}

struct CapturedLog : engine::LogSink {
  std::vector<std::string> errors;
  CapturedLog() { engine::set_log_sink(this); }
  ~CapturedLog() override { engine::set_log_sink(nullptr); }
  void write(bool is_error_stream, std::string_view line) override {
    if (is_error_stream) errors.emplace_back(line);
  }
};

TEST(HexTerrain, BoundsBeyondTheTileLimitAreRefusedWhole) {
  // Each of these once looped for ages or converted reals past 2^63 to
  // integers; now each gives no tiles and one error line.
  const float huge = std::numeric_limits<float>::max();
  struct Case {
    const char* what;
    Rect2 bounds;
    double radius;
  };
  const Case cases[] = {
      {"far wider than the radius", Rect2(0, 0, 1e9, 1e9), 4.0},
      {"past the tile limit", Rect2(0, 0, 6800, 6800), 4.0},
      {"coordinates past 32 bits", Rect2(1e30, 0, 1600, 520), 120.0},
      {"far negative", Rect2(-3e38, -3e38, 100, 100), 120.0},
      {"an end past the float range", Rect2(huge, huge, huge, huge), 120.0},
      {"centres past the float range", Rect2(0, 0, 1600, 520), 1e38},
  };
  const Heightmap flat(16, 0.4f);
  for (const Case& c : cases) {
    CapturedLog log;
    const std::vector<HexTile> tiles = ParchmentHexTerrainGrid().generate_tiles_for_bounds(
        flat, {4, 4}, {64, 64}, c.bounds, 1, c.radius, {}, {});
    EXPECT_TRUE(tiles.empty()) << c.what;
    ASSERT_EQ(log.errors.size(), 1u) << c.what;
    EXPECT_NE(log.errors[0].find("no tiles generated"), std::string::npos) << log.errors[0];
  }
  // Large grids within the limit are laid whole: about 190,000 tiles here.
  CapturedLog log;
  const std::vector<HexTile> wide = ParchmentHexTerrainGrid().generate_tiles_for_bounds(
      flat, {4, 4}, {64, 64}, Rect2(0, 0, 4000, 2000), 1, 4.0, {}, {});
  EXPECT_TRUE(log.errors.empty());
  EXPECT_GT(wide.size(), 180000u);
}

}  // namespace
}  // namespace vellicor

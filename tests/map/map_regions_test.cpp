// Map regions: region counts, the seed lattice, the flood, summaries,
// generated names and name overrides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/text.h"
#include "map/parchment_map_regions.h"
#include "map/region_names.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

// A block of plain tiles: q in 0..columns−1 for each row r in 0..rows−1.
std::vector<HexTile> block(int columns, int rows, double radius = 10.0) {
  // Tiles go in row by row, so tile (q, r) sits at index r × columns + q. Tests that pick tiles by
  // number depend on this order: in block(10, 10), tiles[55] is (5, 5).
  std::vector<HexTile> tiles;
  for (int r = 0; r < rows; ++r) {
    for (int q = 0; q < columns; ++q) {
      HexTile t;
      t.q = q;
      t.r = r;
      // The centre comes from the axial position and the radius. A test that recomputes a centre
      // from a seed tile must pass the same radius, 10 unless it asked for another.
      t.center = axial_to_pixel({q, r}, radius);
      t.terrain_type = "wasteland";
      t.movement_cost = 1;
      t.height = 0.3;
      tiles.push_back(t);
    }
  }
  return tiles;
}

// Builds the heightmap afresh on each call, from constants alone, so two tests that call it work
// on equal tiles. Bounds and seed must match those the tests then hand to generate_regions.
std::vector<HexTile> default_tiles() {
  const Heightmap field = generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  return ParchmentHexTerrainGrid().generate_tiles_for_bounds(
      field, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, Rect2(0, 0, 1600, 520),
      DEFAULT_TERRAIN_SEED, 120.0);
}

// An asked count of 0 means the count is worked out from the number of tiles and kept within 4 and
// 24. A positive count is taken as asked but cut to the number of tiles, as 50 regions over 20
// tiles shows. No tiles give no regions.
TEST(MapRegions, RegionCounts) {
  struct Case {
    std::vector<HexTile> tiles;
    int64_t asked;
    size_t regions;
  };
  const Case cases[] = {
      {default_tiles(), 0, 4},  // round(36 / 34) = 1, raised to 4
      {block(30, 30), 0, 24},   // round(900 / 34) = 26, cut to 24
      {block(5, 4), 50, 20},    // one tile each
      {block(5, 4), 3, 3},     {{}, 0, 0},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that no regions or name overrides carry over from the case
    // before.
    ParchmentMapRegions regions;
    const std::vector<HexTile> annotated =
        regions.generate_regions(c.tiles, Rect2(0, 0, 1600, 520), DEFAULT_TERRAIN_SEED, c.asked);
    EXPECT_EQ(regions.regions().size(), c.regions) << c.tiles.size() << " tiles";
    ASSERT_EQ(annotated.size(), c.tiles.size());
    // Adding up the tile lists shows that the regions account for the whole map. With 20 regions
    // over 20 tiles and none of them empty, the total can only be met by one tile each.
    size_t tiles_in_regions = 0;
    for (const MapRegion& r : regions.regions()) {
      EXPECT_FALSE(r.tile_coords.empty());
      tiles_in_regions += r.tile_coords.size();
    }
    EXPECT_EQ(tiles_in_regions, c.tiles.size());
  }
}

TEST(MapRegions, SeedsFollowTheLattice) {
  // Bounds twice as wide as high with 14 regions: 6 columns, 3 rows, and the
  // third row holds two seeds, in its first two columns.
  const Rect2 bounds(0, 0, 1200, 600);
  // The index ranges overshoot the bounds on purpose, because rows of axial coordinates are
  // shifted sideways against each other. The has_point test then trims the surplus, and growing
  // the bounds by 1 keeps centres that fall on the border or a rounding error past it.
  std::vector<HexTile> tiles;
  for (int r = 0; r <= 50; ++r) {
    for (int q = -30; q <= 90; ++q) {
      HexTile t;
      t.q = q;
      t.r = r;
      t.center = axial_to_pixel({q, r}, 8.0);
      t.terrain_type = "wasteland";
      if (bounds.grow(1).has_point(t.center)) tiles.push_back(t);
    }
  }
  ParchmentMapRegions regions;
  regions.generate_regions(tiles, bounds, 77, 14);
  ASSERT_EQ(regions.regions().size(), 14u);
  for (int id = 1; id <= 14; ++id) {
    const int k = id - 1;
    // Cells are 1200 / 6 = 200 wide and 600 / 3 = 200 high, and regions are numbered along the
    // rows. The division k / 6 must stay an integer division to give the row. Region 9 has k = 8,
    // so column 2, row 1 and target (500, 300); region 14 has k = 13 and target (300, 500).
    const Vector2 target((k % 6 + 0.5) * 200.0, (k / 6 + 0.5) * 200.0);
    const MapRegion* r = regions.find_region(id);
    const Vector2 seed_center = axial_to_pixel(r->seed_tile, 8.0);
    // The score adds at most 18 to the distance, and tiles are 14 apart.
    EXPECT_LT((seed_center - target).length(), 40.0) << "region " << id;
    // A seed tile keeps its own region.
    EXPECT_EQ(regions.get_region_at_tile(r->seed_tile).get_int("id"), id);
  }
}

TEST(MapRegions, WaterTilesAreAvoidedAsSeeds) {
  // The bounds passed below run from (40, 30) to (160, 150), so their middle is (100, 90). A
  // single region aims its seed there, which is exactly where the lake of radius 40 is laid, so
  // the seed has to move out to dry ground.
  std::vector<HexTile> tiles = block(12, 12);
  for (HexTile& t : tiles)
    if ((t.center - Vector2(100, 90)).length() < 40) t.terrain_type = "lake";
  ParchmentMapRegions regions;
  regions.generate_regions(tiles, Rect2(40, 30, 120, 120), 5, 1);
  ASSERT_EQ(regions.regions().size(), 1u);
  const Vector2i seed = regions.regions()[0].seed_tile;
  for (const HexTile& t : tiles)
    if (t.axial() == seed) {
      EXPECT_EQ(t.terrain_type, "wasteland");
    }
}

TEST(MapRegions, SummariesOfOneRegion) {
  // 99 tiles of cost 1 and one impassable tile of cost 9999.
  std::vector<HexTile> tiles = block(10, 10);
  // Index 55 is the one tile with a cost far from the rest. It has to show up in the range and
  // pull the mean, yet must not change which terrain dominates.
  tiles[55].terrain_type = "mountains";
  tiles[55].movement_cost = 9999;
  tiles[56].terrain_type = "lake";
  tiles[57].terrain_type = "river";
  tiles[58].terrain_type = "lake";
  ParchmentMapRegions regions;
  // An empty Rect2 makes the generator take its bounds from the tile centres, and the asked count
  // of 1 puts all 100 tiles into one region.
  const std::vector<HexTile> annotated = regions.generate_regions(tiles, Rect2(), 9, 1);
  ASSERT_EQ(regions.regions().size(), 1u);
  const MapRegion& r = regions.regions()[0];
  // The mean over all tiles, the impassable one included: (99 × 1 + 9999) / 100 = 100.98, rounded
  // to 101.
  EXPECT_EQ(r.movement_cost, 101);
  EXPECT_EQ(r.movement_cost_range, Vector2i(1, 9999));
  EXPECT_EQ(r.dominant_terrain, "wasteland");
  // Two lake tiles and one river tile were set above; a kind is listed once however many tiles
  // have it.
  EXPECT_EQ(r.water_features, (std::vector<std::string>{"lake", "river"}));
  EXPECT_EQ(r.tile_coords.size(), 100u);
  EXPECT_TRUE(r.neighbor_region_ids.empty());
  // Bounds of the tile centres (none given), centre their mean.
  EXPECT_EQ(r.bounds.position, tiles[0].center);
  // Tile (9, 9), the last of the block, has the rightmost centre. The near corner above is
  // compared exactly, while this far corner is allowed a small rounding error.
  EXPECT_NEAR(r.bounds.end().x, axial_to_pixel({9, 9}, 10).x, 1e-3);
  // The returned tiles carry copies of the region's id, key and name, so these have to agree with
  // the region record itself.
  for (const HexTile& t : annotated) {
    EXPECT_EQ(t.region_id, 1);
    EXPECT_EQ(t.region_key, r.key);
    EXPECT_EQ(t.region_name, r.name);
  }
}

TEST(MapRegions, NeighboursAndDominantTerrainOnTheDefaultMap) {
  ParchmentMapRegions regions;
  regions.generate_regions(default_tiles(), Rect2(0, 0, 1600, 520), DEFAULT_TERRAIN_SEED);
  ASSERT_EQ(regions.regions().size(), 4u);
  for (const MapRegion& r : regions.regions()) {
    // The key is built from the map seed and the axial position of the seed tile. The same map
    // therefore yields the same keys again, which is what lets a name override find its region
    // after a new generation.
    EXPECT_EQ(r.key, engine::format("region:%d:%d:%d", DEFAULT_TERRAIN_SEED, r.seed_tile.x,
                                    r.seed_tile.y));
    EXPECT_EQ(r.name, r.generated_name);
    EXPECT_EQ(r.generated_name,
              generated_region_name(r.key, DEFAULT_TERRAIN_SEED, r.seed_tile, r.dominant_terrain));
    // Being neighbours is mutual: if region A lists B, then B must list A, and no region lists
    // itself. The null check is an assertion because the pointer is followed two lines later.
    for (int64_t other : r.neighbor_region_ids) {
      const MapRegion* o = regions.find_region(other);
      ASSERT_NE(o, nullptr);
      EXPECT_NE(other, r.id);
      EXPECT_NE(std::find(o->neighbor_region_ids.begin(), o->neighbor_region_ids.end(), r.id),
                o->neighbor_region_ids.end());
    }
    EXPECT_TRUE(std::is_sorted(r.neighbor_region_ids.begin(), r.neighbor_region_ids.end()));
  }
}

TEST(MapRegions, EveryTileGetsARegionEvenFromBadRecords) {
  // A tile cut off from every seed goes to the nearest seed; one whose centre
  // is not a number is near none and goes to the first.
  std::vector<HexTile> tiles = block(4, 2);
  // The block covers q 0 to 3 and r 0 to 1, so a tile at (40, 40) touches none of it and the flood
  // cannot arrive there by steps between neighbours.
  HexTile lost;
  lost.q = 40;
  lost.r = 40;
  lost.center = Vector2(std::nan(""), std::nan(""));
  tiles.push_back(lost);
  // The copy keeps r = 40 and gets a new q and a real centre, so that it is as isolated as the
  // first but has a measurable distance to the seeds.
  HexTile far = lost;
  far.q = -40;
  far.center = axial_to_pixel({-40, 40}, 10);
  tiles.push_back(far);
  ParchmentMapRegions regions;
  // The eight block tiles take indices 0 to 7, the tile without a usable centre is 8 and the
  // distant one is 9.
  const std::vector<HexTile> annotated = regions.generate_regions(tiles, Rect2(), 4, 2);
  ASSERT_EQ(regions.regions().size(), 2u);
  EXPECT_EQ(annotated[8].region_id, 1);
  // Works out the expected region independently of the generator. Squared distances are enough to
  // compare, and the strict comparison leaves a tie with the region that comes first.
  int64_t nearest = 1;
  double best = 1e300;
  for (const MapRegion& r : regions.regions()) {
    const double d = (axial_to_pixel(r.seed_tile, 10) - far.center).length_squared();
    if (d < best) best = d, nearest = r.id;
  }
  EXPECT_EQ(annotated[9].region_id, nearest);

  // The record form reads missing keys as defaults.
  engine::Array records;
  records.push_back(Dictionary{});
  // The first record falls back to q 0 and r 0. This one sets q to 1, so the two remain separate
  // tiles; with no count asked, the minimum of 4 regions is cut to these 2 tiles.
  records.push_back(Dictionary{{"q", 1}, {"terrain_type", "lake"}});
  const Dictionary result = regions.generate_regions(records, Rect2(), 4, Dictionary{});
  EXPECT_EQ(result.get_array("tiles").size(), 2);
  EXPECT_EQ(result.get_dict("regions").size(), 2);

  // Costs at the ends of the integer range neither overflow the mean nor
  // leave the region's (least, greatest).
  engine::Array costly;
  // The sum is 2 × (2^63 − 1) − 2^63 = 2^63 − 2, so the mean is about 2^63 / 3. Added up in int64
  // the second cost would already overflow. The tolerance of 1e6 allows for doubles of this size
  // being hundreds apart.
  for (int64_t cost : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
                       std::numeric_limits<int64_t>::min()}) {
    // The array's size before the push serves as q, which places the three tiles at q 0, 1 and 2
    // in one row.
    costly.push_back(Dictionary{{"q", costly.size()}, {"movement_cost", cost}});
  }
  const Dictionary one =
      regions.generate_regions(costly, Rect2(), 4, Dictionary{{"target_region_count", 1}});
  const Dictionary region = one.get_dict("regions").get_dict(int64_t(1));
  EXPECT_NEAR(double(region.get_int("movement_cost")), 9223372036854775807.0 / 3.0, 1e6);
}

TEST(MapRegions, TilesAtTheIntegerEnds) {
  // A tile at an int32 end has no neighbour past it (no wrap to the other
  // end); one outside int32 is skipped rather than aliased onto a tile.
  constexpr int64_t LOW = std::numeric_limits<int32_t>::min();
  constexpr int64_t HIGH = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, int64_t>> axials;
    int64_t kept;
  };
  // The values past int32 are chosen to be misleading when cut to 32 bits: 4294967297 is 2^32 + 1
  // and −4294967295 is −2^32 + 1, so both would become 1 and look like a neighbour of tile 0.
  const Case cases[] = {
      {"low q alone", {{LOW, 0}}, 1},
      {"high q alone", {{HIGH, 0}}, 1},
      {"low and high r alone", {{0, LOW}, {5, HIGH}}, 2},
      {"both q ends side by side", {{HIGH, 0}, {LOW, 0}}, 2},
      {"both r ends side by side", {{0, HIGH}, {0, LOW}}, 2},
      {"q past int32 beside q 0", {{0, 0}, {4294967297, 0}}, 1},
      {"r past int32 beside r 0", {{0, 0}, {0, -4294967295}}, 1},
      {"the int64 ends",
       {{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Array records;
    for (const auto& [q, r] : c.axials) {
      records.push_back(Dictionary{{"q", q}, {"r", r}, {"terrain_type", "plains"}});
    }
    ParchmentMapRegions regions;
    // As many regions are asked for as there are records, so each kept tile forms its own region.
    // A false adjacency between two tiles would then appear as a neighbour id.
    const Dictionary result = regions.generate_regions(
        records, Rect2(), 4, Dictionary{{"target_region_count", int64_t(c.axials.size())}});
    EXPECT_EQ(result.get_array("tiles").size(), c.kept);
    for (const MapRegion& region : regions.regions()) {
      EXPECT_TRUE(region.neighbor_region_ids.empty()) << region.key;
    }
  }
}

TEST(MapRegions, GeneratedNames) {
  EXPECT_EQ(std::string("region:20260618:3:-2").size(), 20u);
  // Fixed names pin the hash together with the word lists and their order. Changing any of these
  // renames regions whose keys stay the same.
  EXPECT_EQ(generated_region_name("region:20260618:3:-2", 20260618, {3, -2}, "mountains"),
            "Iron Crown");
  EXPECT_EQ(generated_region_name("region:20260618:0:0", 20260618, {0, 0}, "wasteland"),
            "Bone Reach");
  // Kinds outside the lists share the wasteland words.
  EXPECT_EQ(generated_region_name("region:20260618:0:0", 20260618, {0, 0}, "salt_flat"),
            "Bone Reach");
  // Negative and growing inputs must still give a valid index from 0 to 4. In C++ the remainder of
  // a negative number is not positive, so a plain % on a signed hash would not do.
  for (int i = 0; i < 200; ++i) {
    const int64_t index = region_hash_index(i, -i, 31 * i, 5);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 4);
  }
  // A list of length zero answers 0 instead of dividing by zero.
  EXPECT_EQ(region_hash_index(1, 2, 3, 0), 0);
}

TEST(MapRegions, NameOverridesAndLookups) {
  ParchmentMapRegions regions;
  regions.generate_regions(block(12, 6), Rect2(), 20260618, 4);
  ASSERT_EQ(regions.regions().size(), 4u);
  // A copy, not a reference: the region list is changed and generated again below, while the key
  // and the generated name are still needed for comparison.
  const MapRegion third = regions.regions()[2];

  // Blanks at both ends are trimmed, tab and newline included; the space inside the name stays.
  regions.set_region_name_override(third.key, "  \tOld Quarter \n");
  Dictionary record = regions.get_region(engine::Variant(int64_t(3)));
  EXPECT_EQ(record.get_string("name"), "Old Quarter");
  EXPECT_EQ(record.get_string("generated_name"), third.generated_name);
  EXPECT_EQ(regions.get_region(engine::Variant(third.key)), record);
  // The override reaches the tile records straight away, without another call to generate_regions.
  for (const engine::Variant& tile : regions.get_tiles()) {
    const Dictionary t = tile.as_dict();
    if (t.get_int("region_id") == 3) {
      EXPECT_EQ(t.get_string("region_name"), "Old Quarter");
    }
  }
  // Overrides outlive a new generation of the same map.
  regions.generate_regions(block(12, 6), Rect2(), 20260618, 4);
  EXPECT_EQ(regions.regions()[2].name, "Old Quarter");
  // Blanks only remove the override.
  regions.set_region_name_override(third.key, "   ");
  EXPECT_EQ(regions.regions()[2].name, third.generated_name);
  // Replacing all overrides drops empty values.
  Dictionary all;
  // This replaces the whole set. The blank value for the first region counts as no override, so
  // that region shows its generated name.
  all.set(third.key, "Gate");
  all.set(regions.regions()[0].key, " ");
  regions.set_region_name_overrides(all);
  EXPECT_EQ(regions.regions()[2].name, "Gate");
  EXPECT_EQ(regions.regions()[0].name, regions.regions()[0].generated_name);

  EXPECT_TRUE(regions.get_region(engine::Variant(int64_t(99))).empty());
  EXPECT_TRUE(regions.get_region(engine::Variant("region:0:0:0")).empty());
  EXPECT_TRUE(regions.get_region_at_tile({40, 40}).empty());
  // A point far off the map takes the region of the nearest tile, here the corner tile (0, 0). The
  // lookup by tile above is strict and gives an empty record instead. With no tiles at all, the
  // lookup by position is empty too.
  EXPECT_EQ(regions.get_region_at_world_position(Vector2(-5000, -5000)).get_int("id"),
            regions.get_region_at_tile({0, 0}).get_int("id"));
  ParchmentMapRegions none;
  EXPECT_TRUE(none.get_region_at_world_position(Vector2()).empty());
}

}  // namespace
}  // namespace vellicor

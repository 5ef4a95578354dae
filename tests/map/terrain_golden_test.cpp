// The generated map at the game's defaults, compared bit for bit with hashes
// recorded from this code's own output. The same values must come out of the
// optimised, debug and sanitizer builds: a change here means the terrain the
// player sees has changed (or a build flag changes float results).
#include <gtest/gtest.h>

#include <limits>

#include "map/parchment_map_regions.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

// FNV-1a over the exact bytes of every value.
class Fnv {
 public:
  // Each byte is xored in before the multiply, so the order of bytes matters. The unsigned product
  // wraps at 64 bits by definition. The state carries over between calls, so one hasher can take a
  // whole list.
  void bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ULL;
  }
  // Hashing the stored bits is stricter than ==: 0.0 and -0.0 compare equal but hash differently.
  void f32(float v) { bytes(&v, sizeof v); }
  void f64(double v) { bytes(&v, sizeof v); }
  void i64(int64_t v) { bytes(&v, sizeof v); }
  void vec(Vector2 v) { f32(v.x), f32(v.y); }
  void text(const std::string& s) {
    // The length goes in first so that neighbouring strings keep their boundary: "ab" then "c"
    // does not hash like "a" then "bc".
    i64(int64_t(s.size()));
    bytes(s.data(), s.size());
  }
  uint64_t value() const { return value_; }

 private:
  // The FNV-1a starting value, which is also the hash of an empty list.
  uint64_t value_ = 14695981039346656037ULL;
};

// Holds the result of each generation stage, so one run serves all the hashes.
struct DefaultMap {
  Heightmap field;
  std::vector<ReliefIcon> icons;
  std::vector<WaterFeature> water;
  std::vector<HexTile> tiles;
  std::vector<MapRegion> regions;
};

const DefaultMap& default_map() {
  // The lambda runs on the first call only; later calls return the same map.
  static const DefaultMap map = [] {
    DefaultMap m;
    m.field = generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
    m.icons = generate_relief_icons(m.field, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                                    DEFAULT_TERRAIN_SEED);
    m.water = generate_water_features(m.field, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                                      DEFAULT_TERRAIN_SEED);
    const Rect2 bounds(0, 0, 1600, 520);
    // Icons and water are not passed in here, so the tile hash does not depend on them. The
    // extreme seed test does pass them.
    m.tiles = ParchmentHexTerrainGrid().generate_tiles_for_bounds(m.field, DEFAULT_HEIGHTMAP_SIZE,
                                                                  DEFAULT_TERRAIN_MASK_SIZE, bounds,
                                                                  DEFAULT_TERRAIN_SEED, 120.0);
    ParchmentMapRegions regions;
    // The returned tiles replace the input ones, so the tile hash covers the result of the region
    // pass. The region list is read from the same object, and only after this call.
    m.tiles = regions.generate_regions(m.tiles, bounds, DEFAULT_TERRAIN_SEED);
    m.regions = regions.regions();
    return m;
  }();
  return map;
}

uint64_t hash_field(const Heightmap& field) {
  Fnv h;
  for (float v : field) h.f32(v);
  return h.value();
}

// The order of the fields and of the icons is part of the result: reordering either changes the
// hash even when the values stay the same.
uint64_t hash_icons(const std::vector<ReliefIcon>& icons) {
  Fnv h;
  for (const ReliefIcon& i : icons) {
    h.text(i.type);
    h.i64(i.variant);
    h.vec(i.position);
    h.vec(i.center);
    h.f64(i.size);
    h.f64(i.spacing);
    h.f64(i.height);
    h.f64(i.tie);
    h.i64(i.cell_index);
  }
  return h.value();
}

uint64_t hash_water(const std::vector<WaterFeature>& water) {
  Fnv h;
  for (const WaterFeature& f : water) {
    h.text(f.type);
    h.vec(f.center);
    h.vec(f.size);
    h.vec(f.position);
    h.i64(f.cell.x), h.i64(f.cell.y);
    h.f64(f.score);
    for (Vector2 p : f.points) h.vec(p);
  }
  return h.value();
}

uint64_t hash_tiles(const std::vector<HexTile>& tiles) {
  Fnv h;
  for (const HexTile& t : tiles) {
    h.i64(t.q), h.i64(t.r);
    h.vec(t.center);
    h.vec(t.sample_center);
    h.text(t.terrain_type);
    h.i64(t.movement_cost);
    h.i64(t.region_id);
    h.text(t.region_source_type);
    h.i64(t.region_source_index);
    h.f64(t.height);
    // The flags widen to eight bytes like the other integers.
    h.i64(t.impassable), h.i64(t.edge_mountain);
    h.text(t.region_key);
    h.text(t.region_name);
  }
  return h.value();
}

uint64_t hash_regions(const std::vector<MapRegion>& regions) {
  Fnv h;
  for (const MapRegion& r : regions) {
    h.text(r.key);
    h.vec(r.center);
    h.vec(r.bounds.position), h.vec(r.bounds.size);
    // Coordinates are hashed in list order, so the same tiles listed differently give another
    // hash.
    for (auto c : r.tile_coords) h.i64(c.x), h.i64(c.y);
    for (int64_t n : r.neighbor_region_ids) h.i64(n);
    h.text(r.dominant_terrain);
    h.i64(r.movement_cost);
    h.text(r.name);
  }
  return h.value();
}

TEST(TerrainGolden, DefaultMapMatchesItsRecordedHashes) {
  const DefaultMap& m = default_map();
  // 96 * 64 samples. The sizes are checked before the hashes because a wrong count says more than
  // a wrong hash.
  ASSERT_EQ(m.field.size(), 6144u);
  EXPECT_EQ(m.icons.size(), 35u);
  EXPECT_EQ(m.tiles.size(), 36u);
  EXPECT_EQ(m.regions.size(), 4u);
  // Recorded from this generator's output; identical in every preset.
  EXPECT_EQ(hash_field(m.field), 0xf608d62ca3ba10fdULL);
  // The field feeds every later stage, so a change there tends to break the other hashes too. A
  // mismatch here while the field still matches points to the icon stage.
  EXPECT_EQ(hash_icons(m.icons), 0x8fd8ce57f6a9be76ULL);
  EXPECT_EQ(hash_water(m.water), 0x0e5b2c2de9abfe40ULL);
  EXPECT_EQ(hash_tiles(m.tiles), 0xc5be219f4a825f8cULL);
  EXPECT_EQ(hash_regions(m.regions), 0xc1dee2cf159961cfULL);
}

TEST(TerrainGolden, ExtremeSeedsRunTheWholeMap) {
  // Seed offsets wrap like the grid hash does, so the seeds at the ends of the
  // integer range give a map as any other seed does (no signed overflow).
  for (int64_t seed : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    const Heightmap field = generate_terrain_heightmap({24, 16}, seed);
    // Both bounds are inclusive and must hold for all 384 samples of the smaller grid.
    for (float v : field) {
      EXPECT_GE(v, 0.17f);
      EXPECT_LE(v, 0.98f);
    }
    const std::vector<ReliefIcon> icons =
        generate_relief_icons(field, {24, 16}, DEFAULT_TERRAIN_MASK_SIZE, seed);
    const std::vector<WaterFeature> water =
        generate_water_features(field, {24, 16}, DEFAULT_TERRAIN_MASK_SIZE, seed);
    const Rect2 bounds(0, 0, 1600, 520);
    const std::vector<HexTile> tiles = ParchmentHexTerrainGrid().generate_tiles_for_bounds(
        field, {24, 16}, DEFAULT_TERRAIN_MASK_SIZE, bounds, seed, 120.0, icons, water);
    ParchmentMapRegions regions;
    // The same bounds and the same 120.0 give 36 tiles and four regions, as for the default map,
    // although the field is only 24 by 16. This call must come before regions() is read.
    EXPECT_EQ(regions.generate_regions(tiles, bounds, seed).size(), 36u);
    EXPECT_EQ(regions.regions().size(), 4u);
  }
}

}  // namespace
}  // namespace vellicor

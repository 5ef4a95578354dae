/*
 * Covers a rectangle with pointy-top hexes and decides the terrain of each one. The public
 * generators all lead to build, differing in whether they pass a world rectangle and whether icons
 * and water come as structs or records. For each tile build starts from height and dryness, lets a
 * relief icon override that, and then lets water override both. Tile centres are in the
 * rectangle's units while claims are tested in mask pixels, so world-space tiles carry a second,
 * converted point. Once the tiles are complete, the outer ring is turned into impassable mountains
 * and the list is sorted.
 */
#include "map/parchment_hex_terrain_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "map/terrain_noise.h"
#include "map/vector32.h"

namespace vellicor {

using engine::clampf;
using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

// A relief icon as the claims read it; the size may be missing in a record.
struct ParchmentHexTerrainGrid::IconInput {
  std::string type;
  Vector2 center;
  // When false, build uses the claim radius as the size.
  bool has_size = false;
  double size = 0.0;
};

namespace {

using IconInput = ParchmentHexTerrainGrid::IconInput;

// Puts q in the high and r in the low 32 bits, unique for any int32 pair. The step through uint32
// keeps the sign bits of a negative r from spilling into q: (1, -1) packs to 2^32 + (2^32 - 1).
int64_t pack_axial(int64_t q, int64_t r) {
  return static_cast<int64_t>((static_cast<uint64_t>(q) << 32) ^
                              static_cast<uint32_t>(static_cast<int32_t>(r)));
}

std::vector<IconInput> icon_inputs(const std::vector<ReliefIcon>& icons) {
  std::vector<IconInput> out;
  out.reserve(icons.size());
  for (const ReliefIcon& icon : icons) out.push_back({icon.type, icon.center, true, icon.size});
  return out;
}

// No record is skipped, because region ids and source indices are positions in this list.
std::vector<IconInput> icon_inputs(const engine::Array& records) {
  std::vector<IconInput> out;
  out.reserve(static_cast<size_t>(records.size()));
  for (const engine::Variant& item : records) {
    const Dictionary record = item.as_dict();
    IconInput icon;
    icon.type = record.get_string("type");
    icon.center = record.get_vector2("center");
    if (const engine::Variant* size = record.find("size"); size && size->is_number()) {
      icon.has_size = true;
      icon.size = size->as_float();
    }
    out.push_back(std::move(icon));
  }
  return out;
}

// Junk entries keep their place here as well, so a tile's source index still points into the
// caller's array.
std::vector<WaterFeature> water_inputs(const engine::Array& records) {
  std::vector<WaterFeature> out;
  out.reserve(static_cast<size_t>(records.size()));
  for (const engine::Variant& item : records) {
    out.push_back(WaterFeature::from_dictionary(item.as_dict()));
  }
  return out;
}

double distance_to_polyline(Vector2 p, const std::vector<Vector2>& points) {
  // Infinity fails any reach test, so a river with fewer than two points claims no tile.
  if (points.size() < 2) return std::numeric_limits<double>::infinity();
  double best = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    best = std::min(best, terrain_distance_to_segment(p, points[i], points[i + 1]));
  }
  return best;
}

// A tile is on the edge when at least one of its six neighbours is not in the list. Its terrain,
// cost and source are overwritten, but region_id keeps the claim made earlier.
void mark_edge_mountain_tiles(std::vector<HexTile>& tiles) {
  std::unordered_set<int64_t> present;
  present.reserve(tiles.size() * 2);
  // The set must be complete before the first test, since a neighbour may come later in the list.
  for (const HexTile& tile : tiles) present.insert(pack_axial(tile.q, tile.r));
  for (HexTile& tile : tiles) {
    bool edge = false;
    for (const Vector2i& n : neighbor_axials(tile.axial())) {
      if (!present.count(pack_axial(n.x, n.y))) {
        edge = true;
        break;
      }
    }
    tile.impassable = edge;
    if (!edge) continue;
    tile.terrain_type = TERRAIN_MOUNTAINS;
    tile.movement_cost = IMPASSABLE_MOVEMENT_COST;
    tile.edge_mountain = true;
    tile.region_source_type = "edge_mountain";
    tile.region_source_index = -1;
    // Raises low ground to 0.94 and leaves higher peaks alone.
    tile.height = std::max(tile.height, 0.94);
  }
}

// Rows r_first..r_last of the candidate enumeration, checked before any loop
// runs: every axial coordinate (and its neighbours) must fit int32, every
// centre must fit float32, and the count must stay within MAX_HEX_GRID_TILES.
struct CandidateRows {
  int64_t first = 0;
  int64_t last = -1;
};

bool candidate_rows(double left, double top, double right, double bottom, double radius,
                    CandidateRows& rows) {
  // Rows of pointy-top hexes lie 1.5 radii apart, and columns within a row the square root of 3
  // radii.
  const double row_step = 1.5 * radius;
  const double column_step = SQRT_3 * radius;
  // One spare row is added at each end. For y from 0 to 2000 and radius 80 this gives rows -2 to
  // 19; the centre test in build then keeps 0 to 17.
  const double r_first = std::floor((top - radius) / row_step) - 1.0;
  const double r_last = std::ceil((bottom + radius) / row_step) + 1.0;
  // Larger r shifts a row's q range left; the extremes come from the end rows.
  const double q_low = std::floor((left - radius) / column_step - r_last / 2.0) - 1.0;
  const double q_high = std::ceil((right + radius) / column_step - r_first / 2.0) + 1.0;
  // Per row: ceil(a) - floor(b) + 3 columns, fewer than (a - b) + 5.
  const double per_row = (right - left + 2.0 * radius) / column_step + 5.0;
  // Worked out in doubles, so an enormous rectangle gives a huge or infinite count that the checks
  // below refuse, where integers would overflow.
  const double count = (r_last - r_first + 1.0) * per_row;
  constexpr double AXIAL_LIMIT = 2147483646.0;  // neighbours stay inside int32 too
  // The sum of the largest |q| and |r| is at least |q + r / 2|, so multiplied by the column step
  // it bounds every centre's x, and y as well, since 1.5 is less than the square root of 3.
  const double extent = std::max(std::fabs(q_low), std::fabs(q_high)) +
                        std::max(std::fabs(r_first), std::fabs(r_last));
  // Comparisons with a value that is not a number are false, so such bounds are refused too.
  const bool fits = std::isfinite(count) && std::fabs(r_first) <= AXIAL_LIMIT &&
                    std::fabs(r_last) <= AXIAL_LIMIT && std::fabs(q_low) <= AXIAL_LIMIT &&
                    std::fabs(q_high) <= AXIAL_LIMIT &&
                    radius * SQRT_3 * extent < double(std::numeric_limits<float>::max()) &&
                    count <= double(MAX_HEX_GRID_TILES);
  if (!fits) return false;
  // Converted only after the range check, because casting an out-of-range double to an integer is
  // undefined.
  rows.first = static_cast<int64_t>(r_first);
  rows.last = static_cast<int64_t>(r_last);
  return true;
}

}  // namespace

// sample_center, edge_mountain and the region texts are written only when set, so a reader must
// take a missing edge_mountain as false.
Dictionary HexTile::to_dictionary() const {
  Dictionary d;
  d.set("q", q);
  d.set("r", r);
  d.set("center", center);
  if (has_sample_center) d.set("sample_center", sample_center);
  d.set("terrain_type", terrain_type);
  d.set("movement_cost", movement_cost);
  d.set("region_id", region_id);
  d.set("region_source_type", region_source_type);
  d.set("region_source_index", region_source_index);
  d.set("height", height);
  d.set("impassable", impassable);
  if (edge_mountain) d.set("edge_mountain", true);
  if (has_region) {
    d.set("region_key", region_key);
    d.set("region_name", region_name);
  }
  return d;
}

std::string hex_tile_key(int64_t q, int64_t r) {
  return engine::format("%d,%d", q, r);
}

engine::Array hex_tiles_to_array(const std::vector<HexTile>& tiles) {
  engine::Array out;
  out.reserve(static_cast<int64_t>(tiles.size()));
  for (const HexTile& tile : tiles) out.push_back(tile.to_dictionary());
  return out;
}

// Names not listed cost 1, like open wasteland. Edge mountains have this value replaced later by
// the impassable cost.
int64_t movement_cost_for_terrain(std::string_view t) {
  if (t == TERRAIN_WASTELAND || t == TERRAIN_BADLANDS) return 1;
  if (t == TERRAIN_SALT_FLAT || t == TERRAIN_SCRUB || t == TERRAIN_DUNES || t == TERRAIN_DEADWOOD ||
      t == TERRAIN_CACTUS_SCRUB || t == TERRAIN_WOODLAND) {
    return 2;
  }
  if (t == TERRAIN_HILLS || t == TERRAIN_SWAMP || t == TERRAIN_RIVER) return 3;
  if (t == TERRAIN_MOUNTAINS) return 4;
  if (t == TERRAIN_LAKE) return 5;
  return 1;
}

// Added to a closeness score between 0 and 1, so large relief wins near-even contests. A mountain
// at 0.6 of its radius scores 0.4 + 0.16 = 0.56 and beats a tree at half its radius with 0.5.
double relief_priority(std::string_view t) {
  if (t == RELIEF_MOUNT || t == RELIEF_MOUNT_SNOW || t == RELIEF_VULCAN) return 0.16;
  if (t == RELIEF_HILL) return 0.08;
  if (t == RELIEF_SWAMP) return 0.06;
  return 0.0;
}

// An unrecognised icon type still claims its tiles, as scrub.
std::string terrain_for_relief_type(std::string_view t) {
  if (t == RELIEF_MOUNT || t == RELIEF_MOUNT_SNOW || t == RELIEF_VULCAN) return TERRAIN_MOUNTAINS;
  if (t == RELIEF_HILL) return TERRAIN_HILLS;
  if (t == RELIEF_DUNE) return TERRAIN_DUNES;
  if (t == RELIEF_DEAD_TREE) return TERRAIN_DEADWOOD;
  if (t == RELIEF_CACTUS) return TERRAIN_CACTUS_SCRUB;
  if (t == RELIEF_SWAMP) return TERRAIN_SWAMP;
  if (t == RELIEF_DECIDUOUS || t == RELIEF_CONIFER || t == RELIEF_CONIFER_SNOW ||
      t == RELIEF_ACACIA || t == RELIEF_PALM) {
    return TERRAIN_WOODLAND;
  }
  return TERRAIN_SCRUB;
}

// The order of the tests matters, as the low ranges overlap. At height 0.25, dryness 0.3 gives
// salt flat, 0.4 badlands, 0.5 wasteland and 0.7 scrub.
std::string terrain_for_height_and_dryness(double height, double dry) {
  if (height >= 0.7) return TERRAIN_MOUNTAINS;
  if (height >= 0.52) return TERRAIN_HILLS;
  if (height < 0.22 || (height < 0.3 && dry < 0.36)) return TERRAIN_SALT_FLAT;
  if (height < 0.28 && dry < 0.42) return TERRAIN_BADLANDS;
  if (dry > 0.68) return TERRAIN_SCRUB;
  return TERRAIN_WASTELAND;
}

std::string base_terrain_type(double height, Vector2 uv, int64_t seed) {
  // From this height up dryness has no effect, so the noise is skipped. The limit must match the
  // hills threshold in terrain_for_height_and_dryness.
  if (height >= 0.52) return terrain_for_height_and_dryness(height, 0.0);
  const double s = static_cast<double>(seed);
  const double dry = terrain_value_noise(map32::scale(uv, 4.0) + Vector2(s * 0.011, -3.0),
                                         engine::wrap_add(seed, 401));
  return terrain_for_height_and_dryness(height, dry);
}

// Picks the highest score, not simply the nearest centre: closeness runs from 1 at the centre to 0
// at the claim's rim, plus the type's priority. Returns a list index, or -1 when no claim reaches
// the point.
int64_t nearest_icon_region(Vector2 p, const std::vector<ReliefClaimArea>& areas) {
  int64_t best = -1;
  double best_score = -std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < areas.size(); ++i) {
    const ReliefClaimArea& area = areas[i];
    const double d = map32::distance(p, area.center);
    // Written as a negation so that a distance that is not a number is skipped as well.
    if (!(d <= area.radius)) continue;
    const double score = (1.0 - d / area.radius) + area.priority;
    // On a tie the earlier icon keeps the tile.
    if (score > best_score) {
      best_score = score;
      best = static_cast<int64_t>(i);
    }
  }
  return best;
}

// The first feature in the list that reaches the point wins, even if a later one is closer.
int64_t water_feature_at(Vector2 p, const std::vector<WaterFeature>& features, double radius) {
  for (size_t j = 0; j < features.size(); ++j) {
    const WaterFeature& f = features[j];
    if (f.is_lake()) {
      // The lake's ellipse is widened by 0.7 hex radii, since only tile centres are tested and a
      // small lake could fall between them. A lake 100 wide at radius 20 reaches 50 + 14 = 64 to
      // each side.
      const double rx = std::max(f.size.x / 2.0 + 0.7 * radius, 0.75 * radius);
      const double ry = std::max(f.size.y / 2.0 + 0.7 * radius, 0.75 * radius);
      const Vector2 l((double(p.x) - f.center.x) / rx, (double(p.y) - f.center.y) / ry);
      if (map32::length(l) <= 1.0) return static_cast<int64_t>(j);
    } else if (f.is_river()) {
      // A river claims centres within 0.45 hex radii of its line, but at least 6 pixels, so it
      // stays connected more easily on small hexes.
      if (distance_to_polyline(p, f.points) <= std::max(0.45 * radius, 6.0)) {
        return static_cast<int64_t>(j);
      }
    }
  }
  return -1;
}

// Neighbours go round the hex in order, so consecutive entries touch each other. The sums are
// int32, so coordinates must stay one step inside that range; candidate_rows ensures this for
// built tiles.
std::array<Vector2i, 6> neighbor_axials(Vector2i a) {
  return {Vector2i(a.x + 1, a.y), Vector2i(a.x + 1, a.y - 1), Vector2i(a.x, a.y - 1),
          Vector2i(a.x - 1, a.y), Vector2i(a.x - 1, a.y + 1), Vector2i(a.x, a.y + 1)};
}

std::array<WideAxial, 6> neighbor_axials_wide(int64_t q, int64_t r) {
  // Callers hold tiles inside int32, so these sums stay far from the int64 ends.
  return {WideAxial{q + 1, r}, WideAxial{q + 1, r - 1}, WideAxial{q, r - 1},
          WideAxial{q - 1, r}, WideAxial{q - 1, r + 1}, WideAxial{q, r + 1}};
}

bool axial_fits_int32(int64_t q, int64_t r) {
  constexpr int64_t LOW = std::numeric_limits<int32_t>::min();
  constexpr int64_t HIGH = std::numeric_limits<int32_t>::max();
  return q >= LOW && q <= HIGH && r >= LOW && r <= HIGH;
}

// The largest of the three cube differences is the step count: an offset of (2, -1) gives max(2,
// 1, 1) = 2. Widening before subtracting avoids int32 overflow.
int64_t hex_distance(Vector2i first, Vector2i second) {
  const int64_t dq = int64_t(first.x) - second.x;
  const int64_t dr = int64_t(first.y) - second.y;
  const int64_t ds = -dq - dr;
  return std::max({std::llabs(dq), std::llabs(dr), std::llabs(ds)});
}

// A radius that is not a number acts as the smallest one.
double effective_hex_radius(double hex_radius) {
  return std::isfinite(hex_radius) ? std::max(hex_radius, 4.0) : 4.0;
}

// Each row is shifted half a column from the one before, hence the division by 2.0, which must not
// be an integer one. At radius 10, axial (1, 2) lies at about (34.64, 30).
Vector2 axial_to_pixel(Vector2i axial, double hex_radius) {
  const double radius = effective_hex_radius(hex_radius);
  return Vector2(radius * SQRT_3 * (axial.x + axial.y / 2.0), radius * 1.5 * axial.y);
}

// A null world_bounds means tiles in image pixels. Empty icon or water lists mean they are
// generated from the heightmap, so a caller cannot ask for none by passing an empty list.
std::vector<HexTile> ParchmentHexTerrainGrid::build(const Heightmap& heightmap, Vector2i grid_size,
                                                    Vector2i image_size, const Rect2* world_bounds,
                                                    int64_t seed, double hex_radius,
                                                    const std::vector<IconInput>& given_icons,
                                                    std::vector<WaterFeature> water,
                                                    double density) const {
  const Vector2i grid = clamped_heightmap_size(grid_size);
  const Vector2i image(std::max(image_size.x, 8), std::max(image_size.y, 8));
  const double radius = effective_hex_radius(hex_radius);
  // The far edge maps to the last pixel, index size - 1, not one past it.
  const double image_w = image.x - 1;
  const double image_h = image.y - 1;

  // Map space when bounds with an area are given; otherwise the image itself.
  const bool map_space = world_bounds != nullptr;
  Rect2 bounds(0.0, 0.0, image_w, image_h);
  // Unusable bounds fall back to the image rectangle, but map_space stays true, so the tiles still
  // get a sample centre.
  if (map_space && world_bounds->size.x > 0.0f && world_bounds->size.y > 0.0f &&
      world_bounds->position.is_finite() && world_bounds->size.is_finite()) {
    bounds = *world_bounds;
  }
  const double left = bounds.position.x;
  const double top = bounds.position.y;
  const double right = bounds.end().x;
  const double bottom = bounds.end().y;
  // At least 1, because both are divisors below.
  const double width = std::max(double(bounds.size.x), 1.0);
  const double height = std::max(double(bounds.size.y), 1.0);
  CandidateRows rows;
  if (!candidate_rows(left, top, right, bottom, radius, rows)) {
    engine::log_error(engine::format(
        "ParchmentHexTerrainGrid: bounds (%s, %s, %s, %s) at hex radius %s need more than %d "
        "tiles or coordinates past 32 bits; no tiles generated",
        double(bounds.position.x), double(bounds.position.y), double(bounds.size.x),
        double(bounds.size.y), radius, MAX_HEX_GRID_TILES));
    return {};
  }

  std::vector<IconInput> generated;
  const std::vector<IconInput>* icons = &given_icons;
  // The density matters only in this branch; given icons are used as they are.
  if (given_icons.empty()) {
    generated = icon_inputs(
        heightmap_generator_.generate_relief_icons(heightmap, grid, image, seed, 0, density));
    icons = &generated;
  }
  if (water.empty()) {
    water = heightmap_generator_.generate_water_features(heightmap, grid, image, seed);
  }

  // The hex radius in mask pixels, where the claims are tested.
  const double claim_radius =
      map_space ? std::max(radius * (image_w / width + image_h / height) / 2.0, 4.0) : radius;

  std::vector<ReliefClaimArea> areas;
  areas.reserve(icons->size());
  for (size_t i = 0; i < icons->size(); ++i) {
    const IconInput& icon = (*icons)[i];
    ReliefClaimArea area;
    // Relief regions count from 1, leaving 0 for unclaimed tiles and negative ids for water.
    area.region_id = static_cast<int64_t>(i) + 1;
    area.source_index = static_cast<int64_t>(i);
    area.source_type = icon.type;
    area.terrain_type = terrain_for_relief_type(icon.type);
    area.center = icon.center;
    const double size = icon.has_size ? icon.size : claim_radius;
    // A size of 40 with a claim radius of 30 gives max(66, 63) = 66. The floor of 2.1 hex radii
    // exceeds the 1.73 between neighbouring centres, so even a tiny icon can claim a group of
    // tiles.
    area.radius = std::max(size * 1.65, claim_radius * 2.1);
    area.priority = relief_priority(icon.type);
    areas.push_back(std::move(area));
  }

  std::vector<HexTile> tiles;
  const double column_step = SQRT_3 * radius;
  for (int64_t r = rows.first; r <= rows.last; ++r) {
    const double half_r = static_cast<double>(r) / 2.0;
    // Each row's q range slides left by half its r to undo the shift in axial_to_pixel. At radius
    // 80, left edge 0 and r = 10 it starts at -7, while the tile at x = 0 has q = -5.
    const auto q_first =
        static_cast<int64_t>(std::floor((left - radius) / column_step - half_r)) - 1;
    const auto q_last =
        static_cast<int64_t>(std::ceil((right + radius) / column_step - half_r)) + 1;
    for (int64_t q = q_first; q <= q_last; ++q) {
      const Vector2i axial(static_cast<int32_t>(q), static_cast<int32_t>(r));
      const Vector2 c = axial_to_pixel(axial, radius);
      // The q and r ranges are deliberately generous; this test decides. Centres may lie up to one
      // radius outside the rectangle, so that its borders are covered.
      if (c.x < left - radius || c.x > right + radius || c.y < top - radius ||
          c.y > bottom + radius) {
        continue;
      }
      HexTile tile;
      tile.q = axial.x;
      tile.r = axial.y;
      tile.center = c;
      // Tiles centred outside the rectangle take the height at its edge.
      const Vector2 uv(clampf((double(c.x) - left) / width, 0.0, 1.0),
                       clampf((double(c.y) - top) / height, 0.0, 1.0));
      Vector2 claim_point = c;
      if (map_space) {
        // Icons and water are placed in mask pixels, so the centre is converted before the claims
        // are tested.
        claim_point = Vector2(double(uv.x) * image_w, double(uv.y) * image_h);
        tile.has_sample_center = true;
        tile.sample_center = claim_point;
      }
      tile.height = sample_heightmap(heightmap, grid, uv);
      tile.terrain_type = base_terrain_type(tile.height, uv, seed);
      tile.region_id = 0;
      tile.region_source_index = -1;
      if (const int64_t a = nearest_icon_region(claim_point, areas); a >= 0) {
        const ReliefClaimArea& area = areas[static_cast<size_t>(a)];
        tile.terrain_type = area.terrain_type;
        tile.region_id = area.region_id;
        tile.region_source_type = area.source_type;
        tile.region_source_index = area.source_index;
      }
      // Tested after relief so that water wins where both reach the tile.
      if (const int64_t j = water_feature_at(claim_point, water, claim_radius); j >= 0) {
        const WaterFeature& feature = water[static_cast<size_t>(j)];
        tile.terrain_type = feature.type;
        // Feature 0 becomes -1 and feature 1 becomes -2, clear of the relief ids and of 0.
        tile.region_id = -(j + 1);
        tile.region_source_type = feature.type;
        tile.region_source_index = j;
      }
      // Has to follow both claims, as the cost depends on the final terrain.
      tile.movement_cost = movement_cost_for_terrain(tile.terrain_type);
      tiles.push_back(std::move(tile));
    }
  }
  // Needs the full list, and must come after the costs are set or the impassable cost would be
  // overwritten.
  mark_edge_mountain_tiles(tiles);
  std::sort(tiles.begin(), tiles.end(),
            [](const HexTile& a, const HexTile& b) { return a.r != b.r ? a.r < b.r : a.q < b.q; });
  return tiles;
}

std::vector<HexTile> ParchmentHexTerrainGrid::generate_tiles_for_bounds(
    const Heightmap& heightmap, Vector2i grid_size, Vector2i image_size, Rect2 world_bounds,
    int64_t seed, double hex_radius, const std::vector<ReliefIcon>& relief_icons,
    const std::vector<WaterFeature>& water, double density) const {
  return build(heightmap, grid_size, image_size, &world_bounds, seed, hex_radius,
               icon_inputs(relief_icons), water, density);
}

std::vector<HexTile> ParchmentHexTerrainGrid::generate_tiles(
    const Heightmap& heightmap, Vector2i grid_size, Vector2i image_size, int64_t seed,
    double hex_radius, const std::vector<ReliefIcon>& relief_icons,
    const std::vector<WaterFeature>& water, double density) const {
  return build(heightmap, grid_size, image_size, nullptr, seed, hex_radius,
               icon_inputs(relief_icons), water, density);
}

engine::Array ParchmentHexTerrainGrid::generate_tile_records_for_bounds(
    const Heightmap& heightmap, Vector2i grid_size, Vector2i image_size, Rect2 world_bounds,
    int64_t seed, double hex_radius, const engine::Array& relief_icons,
    const engine::Array& water_features, double density) const {
  return hex_tiles_to_array(build(heightmap, grid_size, image_size, &world_bounds, seed, hex_radius,
                                  icon_inputs(relief_icons), water_inputs(water_features),
                                  density));
}

engine::Array ParchmentHexTerrainGrid::generate_tile_records(
    const Heightmap& heightmap, Vector2i grid_size, Vector2i image_size, int64_t seed,
    double hex_radius, const engine::Array& relief_icons, const engine::Array& water_features,
    double density) const {
  return hex_tiles_to_array(build(heightmap, grid_size, image_size, nullptr, seed, hex_radius,
                                  icon_inputs(relief_icons), water_inputs(water_features),
                                  density));
}

}  // namespace vellicor

/*
 * Divides a set of hex tiles into named regions and answers lookups about the result. Both
 * generate_regions forms reduce their tiles to TileInput plus a record per tile and hand them to
 * generate, which picks seed tiles on a lattice, floods outward from them by least cost, then
 * totals terrain, costs, bounds and neighbours for each region. A region's id is its index in
 * regions_ plus one, and the tile records, centres and region ids are parallel lists in input
 * order; nearly every lookup relies on both facts. Each generation replaces that state, while name
 * overrides outlive it and are laid over the generated names at the end.
 */
#include "map/parchment_map_regions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <set>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "map/region_names.h"
#include "map/terrain_noise.h"
#include "map/vector32.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;
using engine::Vector2i;

namespace {

// Marks a tile the flood has not claimed yet; real ids count up from 1.
constexpr int64_t NO_REGION = 999999;

// Packs both coordinates into one map key, q in the high half and r in the low. Going through
// uint32 keeps a negative r from spilling sign bits into q's half: (1, -1) becomes 0x1FFFFFFFF.
// Higher bits are dropped, so callers check that wider values fit int32 first.
int64_t pack_axial(int64_t q, int64_t r) {
  return static_cast<int64_t>((static_cast<uint64_t>(q) << 32) ^
                              static_cast<uint32_t>(static_cast<int32_t>(r)));
}

// Blanks and control characters off both ends.
std::string strip_name(std::string_view s) {
  // The cast to unsigned matters: with a signed char, bytes of 0x80 and above would compare as
  // negative, count as blanks, and accented letters in UTF-8 names would be cut off the ends.
  auto blank = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  };
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// A tile chosen to start a region. The id is its position in the seed list plus one, and becomes
// the region's id.
struct RegionSeed {
  int64_t id = 0;
  std::string key;
  size_t tile = 0;
  Vector2i axial;
  Vector2 center;
  std::string terrain_type;
  double height = 0.0;
};

// One pending step of the flood: the tile may join the region at this total cost. The order number
// settles equal costs.
struct FrontierEntry {
  double cost;
  uint64_t order;
  size_t tile;
  int64_t region;
};
// std::priority_queue puts its greatest element on top, so the comparison is reversed to bring out
// the lowest cost, then the lowest order number.
struct FrontierLater {
  bool operator()(const FrontierEntry& a, const FrontierEntry& b) const {
    return a.cost != b.cost ? a.cost > b.cost : a.order > b.order;
  }
};

}  // namespace

Dictionary MapRegion::to_dictionary() const {
  Dictionary counts;
  for (const auto& [kind, count] : terrain_counts) counts.set(kind, count);
  Array coords;
  coords.reserve(static_cast<int64_t>(tile_coords.size()));
  for (const Vector2i& c : tile_coords) coords.push_back(c);
  Dictionary d;
  d.set("id", id);
  d.set("key", key);
  d.set("seed_tile", seed_tile);
  d.set("center", center);
  d.set("bounds", bounds);
  d.set("tile_coords", coords);
  d.set("terrain_counts", counts);
  d.set("water_features", engine::to_array(water_features));
  d.set("neighbor_region_ids", engine::to_array(neighbor_region_ids));
  d.set("dominant_terrain", dominant_terrain);
  d.set("movement_cost", movement_cost);
  d.set("movement_cost_range", movement_cost_range);
  d.set("generated_name", generated_name);
  d.set("name", name);
  return d;
}

// Swamp counts as water here, so it is penalised as a seed, adds to the cost of a border with dry
// land and is listed in a region's water_features.
bool ParchmentMapRegions::is_water_terrain(std::string_view t) {
  return t == TERRAIN_LAKE || t == TERRAIN_RIVER || t == TERRAIN_SWAMP;
}

// The record form. An absent or zero target_region_count lets generate work out the count from the
// number of tiles.
Dictionary ParchmentMapRegions::generate_regions(const Array& tiles, Rect2 world_bounds,
                                                 int64_t seed, const Dictionary& options) {
  std::vector<TileInput> inputs;
  std::vector<Dictionary> records;
  inputs.reserve(static_cast<size_t>(tiles.size()));
  records.reserve(static_cast<size_t>(tiles.size()));
  // Refused records are left out of the returned tiles as well, so the result can be shorter than
  // the input.
  int64_t refused = 0;
  for (const Variant& item : tiles) {
    Dictionary record = item.as_dict();
    TileInput in;
    in.q = record.get_int("q");
    in.r = record.get_int("r");
    // Every tile the grid makes fits int32; one past it would alias another
    // tile in the lookups, so it is not a tile of this map.
    if (!axial_fits_int32(in.q, in.r)) {
      ++refused;
      continue;
    }
    in.center = record.get_vector2("center");
    in.terrain_type = record.get_string("terrain_type");
    in.height = record.get_float("height");
    in.movement_cost = record.get_int("movement_cost", 1);
    // Inputs and records are pushed as a pair, after the range check, because generate matches
    // them by index.
    inputs.push_back(std::move(in));
    records.push_back(std::move(record));
  }
  if (refused > 0) {
    engine::log_warn(engine::format(
        "map regions: skipped %d tile record(s) whose q or r does not fit 32 bits", refused));
  }
  generate(std::move(inputs), std::move(records), world_bounds, seed,
           options.get_int("target_region_count", 0));
  Dictionary result;
  result.set("tiles", get_tiles());
  result.set("regions", get_regions());
  return result;
}

// The typed form. HexTile coordinates are already int32, so no tile is refused and the result has
// the same length and order as the input.
std::vector<HexTile> ParchmentMapRegions::generate_regions(const std::vector<HexTile>& tiles,
                                                           Rect2 world_bounds, int64_t seed,
                                                           int64_t target_region_count) {
  std::vector<TileInput> inputs;
  std::vector<Dictionary> records;
  inputs.reserve(tiles.size());
  records.reserve(tiles.size());
  for (const HexTile& tile : tiles) {
    inputs.push_back(
        {tile.q, tile.r, tile.center, tile.terrain_type, tile.height, tile.movement_cost});
    records.push_back(tile.to_dictionary());
  }
  generate(std::move(inputs), std::move(records), world_bounds, seed, target_region_count);
  std::vector<HexTile> annotated = tiles;
  for (size_t i = 0; i < annotated.size(); ++i) {
    // generate gives every tile an id from 1 up to the region count, so the index is in range. The
    // names already include any overrides.
    const MapRegion& region = regions_[static_cast<size_t>(tile_region_ids_[i] - 1)];
    annotated[i].region_id = region.id;
    annotated[i].has_region = true;
    annotated[i].region_key = region.key;
    annotated[i].region_name = region.name;
  }
  return annotated;
}

// Does the whole division. It expects tiles and records of equal length, matched by index, with
// coordinates that fit int32.
void ParchmentMapRegions::generate(std::vector<TileInput> tiles, std::vector<Dictionary> records,
                                   Rect2 world_bounds, int64_t seed, int64_t target_region_count) {
  // name_overrides_ is left alone on purpose: region keys are built from the map seed and the seed
  // tile's coordinates, so a name comes back whenever the same key is generated again.
  regions_.clear();
  region_by_key_.clear();
  tile_records_.clear();
  tile_centers_.clear();
  tile_region_ids_.clear();
  tile_by_axial_.clear();
  seed_ = seed;

  const size_t n = tiles.size();
  Rect2 bounds = world_bounds;
  // Written as a negated test so that a NaN size also fails it. Unusable bounds are replaced by
  // the box around the tile centres, or by a unit square when there are no tiles.
  if (!(world_bounds.size.x > 0.0f && world_bounds.size.y > 0.0f &&
        world_bounds.position.is_finite() && world_bounds.size.is_finite())) {
    if (n == 0) {
      bounds = Rect2(0.0, 0.0, 1.0, 1.0);
    } else {
      bounds = Rect2(tiles[0].center, Vector2());
      for (const TileInput& t : tiles) bounds = bounds.expand(t.center);
    }
  }
  bounds_ = bounds;
  if (n == 0) return;

  // If two tiles share a coordinate, the later one is the one lookups find.
  for (size_t i = 0; i < n; ++i) tile_by_axial_[pack_axial(tiles[i].q, tiles[i].r)] = i;
  // Gives a tile's index, or -1. The range check must come before packing: r = 2147483648 would
  // otherwise pack to the same key as r = -2147483648 and find a tile at the far end of the range.
  auto find_tile = [&](int64_t q, int64_t r) -> int64_t {
    if (!axial_fits_int32(q, r)) return -1;
    auto it = tile_by_axial_.find(pack_axial(q, r));
    return it == tile_by_axial_.end() ? -1 : static_cast<int64_t>(it->second);
  };

  // Target count.
  const auto count = static_cast<int64_t>(n);
  int64_t target = 0;
  if (target_region_count > 0) {
    // A requested count is held between one and the number of tiles, since each region needs a
    // seed tile of its own.
    target = std::clamp<int64_t>(target_region_count, 1, std::max<int64_t>(count, 1));
  } else {
    // The default is held between 4 and 24. On a map of fewer than four tiles the target stays 4,
    // but seeding simply runs out of free tiles.
    target = std::clamp<int64_t>(
        static_cast<int64_t>(engine::round_half_away(double(count) / DEFAULT_REGION_TILE_TARGET)),
        4, 24);
  }

  // Seeds on a lattice of target points, row by row from the top.
  std::vector<RegionSeed> seeds;
  std::vector<bool> is_seed(n, false);
  // Turns a tile into the next seed and flags it so that no later lattice point can take it again.
  // The key holds the map seed, q and r, which is what name overrides are matched by.
  auto place_seed = [&](size_t tile) {
    RegionSeed s;
    s.id = static_cast<int64_t>(seeds.size()) + 1;
    s.key = engine::format("region:%d:%d:%d", seed, tiles[tile].q, tiles[tile].r);
    s.tile = tile;
    s.axial = Vector2i(static_cast<int32_t>(tiles[tile].q), static_cast<int32_t>(tiles[tile].r));
    s.center = tiles[tile].center;
    s.terrain_type = tiles[tile].terrain_type;
    s.height = tiles[tile].height;
    is_seed[tile] = true;
    seeds.push_back(std::move(s));
  };
  // Centres that are not numbers (bad records) must not reach the lattice maths.
  const double bw = std::isfinite(bounds.size.x) ? double(bounds.size.x) : 0.0;
  const double bh = std::isfinite(bounds.size.y) ? double(bounds.size.y) : 0.0;
  // The floor of 1 avoids dividing by a zero height, and the clamp keeps a very long or narrow map
  // from collapsing the lattice into a single line.
  const double aspect = engine::clampf(bw / std::max(bh, 1.0), 0.45, 2.8);
  // Columns follow the map's shape. For a target of 12 on a map twice as wide as high, the square
  // root of 24 rounds up to 5 columns, and 12 / 5 rounds up to 3 rows. That makes 15 points, so
  // the loops also stop once 12 seeds are placed.
  const int64_t columns =
      std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::sqrt(double(target) * aspect))));
  const int64_t rows =
      std::max<int64_t>(1, static_cast<int64_t>(std::ceil(double(target) / double(columns))));
  for (int64_t row = 0; row < rows && static_cast<int64_t>(seeds.size()) < target; ++row) {
    for (int64_t column = 0; column < columns && static_cast<int64_t>(seeds.size()) < target;
         ++column) {
      // The middle of the lattice cell, so seeds aim away from the map's edges.
      const Vector2 point = bounds.position + Vector2((double(column) + 0.5) * bw / double(columns),
                                                      (double(row) + 0.5) * bh / double(rows));
      // A different salt for each lattice point gives the tiles fresh noise every time; the
      // wrapping add keeps extreme seeds from overflowing.
      const int64_t salt = engine::wrap_add(seed, 97 * row + 211 * column);
      int64_t best = -1;
      double best_score = std::numeric_limits<double>::infinity();
      for (size_t i = 0; i < n; ++i) {
        if (is_seed[i]) continue;
        // The lowest score wins: distance to the point, 180 more for water so that dry land is
        // preferred unless it is much farther off, and some noise to break up the regular lattice.
        // Water can still be chosen where nothing better is free.
        const double score = map32::distance(tiles[i].center, point) +
                             (is_water_terrain(tiles[i].terrain_type) ? 180.0 : 0.0) +
                             18.0 * terrain_hash_grid(tiles[i].q, tiles[i].r, salt);
        if (score < best_score) {
          best_score = score;
          best = static_cast<int64_t>(i);
        }
      }
      // Nothing is found when every tile is already a seed or no score is a finite number.
      if (best >= 0) place_seed(static_cast<size_t>(best));
    }
  }
  // The steps below need at least one seed, and n is above zero here, so tile 0 exists.
  if (seeds.empty()) place_seed(0);

  // Least-cost flood from every seed at once; among equal costs the entry
  // appended first is taken first.
  std::vector<double> best_cost(n, std::numeric_limits<double>::infinity());
  std::vector<int64_t> region_of(n, NO_REGION);
  std::priority_queue<FrontierEntry, std::vector<FrontierEntry>, FrontierLater> frontier;
  uint64_t appended = 0;
  for (const RegionSeed& s : seeds) {
    best_cost[s.tile] = 0.0;
    region_of[s.tile] = s.id;
    frontier.push({0.0, appended++, s.tile, s.id});
  }
  while (!frontier.empty()) {
    const FrontierEntry entry = frontier.top();
    frontier.pop();
    // Skips entries left behind when a cheaper route to the tile was found after they were queued.
    if (!terrain_approx_equal(entry.cost, best_cost[entry.tile])) continue;
    const RegionSeed& s = seeds[static_cast<size_t>(entry.region - 1)];
    const TileInput& a = tiles[entry.tile];
    const bool a_water = is_water_terrain(a.terrain_type);
    for (const WideAxial& axial : neighbor_axials_wide(a.q, a.r)) {
      const int64_t found = find_tile(axial.q, axial.r);
      if (found < 0) continue;
      const auto nb = static_cast<size_t>(found);
      const TileInput& b = tiles[nb];
      // Steps cost least through terrain like the current tile and the region's seed, so borders
      // tend to fall on terrain changes, shorelines and slopes. Going from dunes to a lake in a
      // dunes region with a height difference of 0.1 costs 1 + 0.32 + 0.18 + 0.55 + 0.18 = 2.23,
      // against 1 for level ground of the same kind. Every step costs at least 1, so a seed tile,
      // at cost 0, keeps its own region. Movement cost plays no part.
      const double step = 1.0 + (a.terrain_type != b.terrain_type ? 0.32 : 0.0) +
                          (b.terrain_type != s.terrain_type ? 0.18 : 0.0) +
                          (a_water != is_water_terrain(b.terrain_type) ? 0.55 : 0.0) +
                          1.8 * std::fabs(a.height - b.height);
      const double next = entry.cost + step;
      // A new route must be better by more than 0.0001, so rounding differences do not shift a
      // border. On a tie the lower region id takes the tile. Each change lowers either the cost or
      // the id, which lets the flood come to an end.
      if (next < best_cost[nb] - 0.0001 ||
          (terrain_approx_equal(next, best_cost[nb]) && entry.region < region_of[nb])) {
        best_cost[nb] = next;
        region_of[nb] = entry.region;
        frontier.push({next, appended++, nb, entry.region});
      }
    }
  }
  // Parts of the tile set no seed reaches go to the nearest seed. A centre
  // that is not a number is near none of them and goes to the first seed.
  for (size_t i = 0; i < n; ++i) {
    if (region_of[i] != NO_REGION) continue;
    region_of[i] = seeds.front().id;
    double best = std::numeric_limits<double>::infinity();
    for (const RegionSeed& s : seeds) {
      const double d = map32::distance_squared(tiles[i].center, s.center);
      // The strict comparison keeps the earlier seed when two are equally near.
      if (d < best) {
        best = d;
        region_of[i] = s.id;
      }
    }
  }

  // Regions and annotated tiles.
  regions_.resize(seeds.size());
  for (size_t k = 0; k < seeds.size(); ++k) {
    regions_[k].id = seeds[k].id;
    regions_[k].key = seeds[k].key;
    regions_[k].seed_tile = seeds[k].axial;
    region_by_key_[seeds[k].key] = seeds[k].id;
  }
  // Running sums for one region, turned into its centre, mean cost and cost range in the finishing
  // loop.
  struct Totals {
    Vector2 center_sum;
    double cost_total = 0.0;  // exact for any total of real maps; no overflow from records
    int64_t least = 0;
    int64_t greatest = 0;
  };
  std::vector<Totals> totals(seeds.size());
  std::unordered_map<int64_t, int64_t> region_at_axial;
  tile_records_ = std::move(records);
  tile_centers_.resize(n);
  tile_region_ids_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const int64_t id = region_of[i];
    MapRegion& region = regions_[static_cast<size_t>(id - 1)];
    Totals& sum = totals[static_cast<size_t>(id - 1)];
    const TileInput& t = tiles[i];
    tile_records_[i].set("region_id", id);
    tile_records_[i].set("region_key", region.key);
    // Only a placeholder; apply_name_overrides fills in the name once the regions have theirs.
    tile_records_[i].set("region_name", "");
    tile_centers_[i] = t.center;
    tile_region_ids_[i] = id;
    region_at_axial[pack_axial(t.q, t.r)] = id;

    const bool first = region.tile_coords.empty();
    region.tile_coords.push_back(Vector2i(int32_t(t.q), int32_t(t.r)));
    sum.center_sum += t.center;
    // The box spans tile centres, not hex outlines, so a region of one tile has bounds of zero
    // size.
    region.bounds = first ? Rect2(t.center, Vector2()) : region.bounds.expand(t.center);
    auto counted = std::find_if(region.terrain_counts.begin(), region.terrain_counts.end(),
                                [&](const auto& e) { return e.first == t.terrain_type; });
    if (counted == region.terrain_counts.end()) {
      region.terrain_counts.emplace_back(t.terrain_type, 1);
    } else {
      ++counted->second;
    }
    if (is_water_terrain(t.terrain_type) &&
        std::find(region.water_features.begin(), region.water_features.end(), t.terrain_type) ==
            region.water_features.end()) {
      region.water_features.push_back(t.terrain_type);
    }
    sum.cost_total += static_cast<double>(t.movement_cost);
    sum.least = first ? t.movement_cost : std::min(sum.least, t.movement_cost);
    sum.greatest = first ? t.movement_cost : std::max(sum.greatest, t.movement_cost);
  }

  // Neighbouring regions.
  std::vector<std::set<int64_t>> noted(seeds.size());
  for (size_t i = 0; i < n; ++i) {
    const int64_t own = tile_region_ids_[i];
    for (const WideAxial& axial : neighbor_axials_wide(tiles[i].q, tiles[i].r)) {
      if (!axial_fits_int32(axial.q, axial.r)) continue;
      auto it = region_at_axial.find(pack_axial(axial.q, axial.r));
      // A gap in the map or its outer edge counts as the tile's own region and so adds no
      // neighbour.
      const int64_t other = it == region_at_axial.end() ? own : it->second;
      if (other == own) continue;
      // Noted on both sides so that neighbour lists stay mutual even where two tiles share a
      // coordinate and the lookup finds just one of them. The sets drop repeats and leave the ids
      // in ascending order.
      noted[static_cast<size_t>(own - 1)].insert(other);
      noted[static_cast<size_t>(other - 1)].insert(own);
    }
  }

  // Finishing.
  for (size_t k = 0; k < regions_.size(); ++k) {
    MapRegion& region = regions_[k];
    const Totals& sum = totals[k];
    const auto tile_count = static_cast<int64_t>(region.tile_coords.size());
    const double divisor = static_cast<double>(std::max<int64_t>(tile_count, 1));
    region.center = map32::divide(sum.center_sum, divisor);
    region.neighbor_region_ids.assign(noted[k].begin(), noted[k].end());

    // Sorting by name makes ties independent of tile order: with three hills and three dunes, the
    // strict comparison below keeps dunes, the first in the alphabet.
    std::vector<std::pair<std::string, int64_t>> by_name = region.terrain_counts;
    std::sort(by_name.begin(), by_name.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    region.dominant_terrain = TERRAIN_WASTELAND;
    int64_t most = 0;
    for (const auto& [kind, c] : by_name) {
      if (c > most) {
        most = c;
        region.dominant_terrain = kind;
      }
    }

    // Kept within (least, greatest) before it becomes an integer again, so
    // costs of any size from records convert safely.
    const double mean = engine::round_half_away(sum.cost_total / divisor);
    if (mean >= double(sum.greatest)) {
      region.movement_cost = sum.greatest;
    } else if (mean <= double(sum.least)) {
      region.movement_cost = sum.least;
    } else {
      region.movement_cost = static_cast<int64_t>(mean);
    }
    region.movement_cost_range =
        Vector2i(static_cast<int32_t>(sum.least), static_cast<int32_t>(sum.greatest));
    // The name depends on the dominant terrain, so this has to follow the count above.
    region.generated_name =
        generated_region_name(region.key, seed, region.seed_tile, region.dominant_terrain);
    region.name = region.generated_name;
  }
  // Must come last: it needs every generated name, and it writes the final names into the tile
  // records.
  apply_name_overrides();
}

// Rebuilds every name from the generated one, so removing an override restores the original. Tile
// records carry a copy of the name and are rewritten too. With no regions yet it does nothing, and
// the stored overrides wait for the next generation.
void ParchmentMapRegions::apply_name_overrides() {
  for (MapRegion& region : regions_) {
    auto it = name_overrides_.find(region.key);
    region.name = it == name_overrides_.end() ? region.generated_name : it->second;
  }
  for (size_t i = 0; i < tile_records_.size(); ++i) {
    tile_records_[i].set("region_name",
                         regions_[static_cast<size_t>(tile_region_ids_[i] - 1)].name);
  }
}

// A name that is blank after stripping removes the override. The key need not belong to a current
// region; the name is kept and applies if that key is generated later.
void ParchmentMapRegions::set_region_name_override(const std::string& region_key,
                                                   const std::string& name) {
  std::string stripped = strip_name(name);
  if (stripped.empty()) {
    name_overrides_.erase(region_key);
  } else {
    name_overrides_[region_key] = std::move(stripped);
  }
  apply_name_overrides();
}

// Replaces the whole set instead of merging: overrides absent from the dictionary are dropped, and
// blank names are skipped.
void ParchmentMapRegions::set_region_name_overrides(const Dictionary& overrides) {
  name_overrides_.clear();
  for (const auto& [key, value] : overrides) {
    std::string stripped = strip_name(value.stringify());
    if (!stripped.empty()) name_overrides_[key.stringify()] = std::move(stripped);
  }
  apply_name_overrides();
}

// Ids start at 1 and have no gaps, so the lookup is a plain index; anything outside the range
// gives null. The pointer refers into regions_ and must not be kept across another generation.
const MapRegion* ParchmentMapRegions::find_region(int64_t id) const {
  if (id < 1 || id > static_cast<int64_t>(regions_.size())) return nullptr;
  return &regions_[static_cast<size_t>(id - 1)];
}

// The dictionary is keyed by the integer region id, not by the region key.
Dictionary ParchmentMapRegions::get_regions() const {
  Dictionary out;
  for (const MapRegion& region : regions_) out.set(region.id, region.to_dictionary());
  return out;
}

Dictionary ParchmentMapRegions::get_region(const Variant& region_ref) const {
  // Only an integer is taken as an id. Anything else is looked up by its text as a region key, so
  // the string "3" does not find region 3. An unknown reference gives an empty dictionary.
  if (region_ref.is_int()) {
    const MapRegion* region = find_region(region_ref.as_int());
    return region ? region->to_dictionary() : Dictionary();
  }
  auto it = region_by_key_.find(region_ref.stringify());
  if (it == region_by_key_.end()) return {};
  // region_by_key_ is filled together with regions_, so an id found in it always has a region.
  return find_region(it->second)->to_dictionary();
}

Array ParchmentMapRegions::get_tiles() const {
  Array out;
  out.reserve(static_cast<int64_t>(tile_records_.size()));
  for (const Dictionary& record : tile_records_) out.push_back(record);
  return out;
}

// Exact lookup by axial coordinate; a coordinate without a tile gives an empty dictionary.
Dictionary ParchmentMapRegions::get_region_at_tile(Vector2i tile_coord) const {
  auto it = tile_by_axial_.find(pack_axial(tile_coord.x, tile_coord.y));
  if (it == tile_by_axial_.end()) return {};
  const MapRegion* region = find_region(tile_region_ids_[it->second]);
  return region ? region->to_dictionary() : Dictionary();
}

// Scans all tile centres for the nearest one, so the time grows with the map. There is no distance
// limit: a position far outside the map still gets the region of the closest tile. Squared
// distances are enough, since only their order matters.
Dictionary ParchmentMapRegions::get_region_at_world_position(Vector2 world_position) const {
  int64_t best = -1;
  double best_distance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < tile_centers_.size(); ++i) {
    const double d = map32::distance_squared(tile_centers_[i], world_position);
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<int64_t>(i);
    }
  }
  // Reached with no tiles, or when no distance came out as a finite number.
  if (best < 0) return {};
  const MapRegion* region = find_region(tile_region_ids_[static_cast<size_t>(best)]);
  return region ? region->to_dictionary() : Dictionary();
}

}  // namespace vellicor

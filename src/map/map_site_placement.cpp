/*
 * Places nodes greedily: each one takes the best-scoring tile still free, and earlier choices are
 * not revisited. Records are first read into plain structs, then one pass over the nodes collects
 * the start count, the range of start indices and the highest layer, which the bands and lanes
 * depend on. Only then does the placing loop run, choosing a tile, stamping it onto a copy of the
 * node and recording the claim that later nodes must respect. The static methods at the end wrap
 * the same scoring functions for single records.
 */
#include "map/map_site_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include "map/terrain_noise.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Holding values to the int32 range lets later code subtract and add coordinates in int64 without
// overflow.
int64_t read_int32(const Dictionary& d, const char* k, int64_t def) {
  return std::clamp<int64_t>(d.get_int(k, def), std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max());
}

// The text under `k`, or none when it is absent or no text.
std::optional<std::string> read_text(const Dictionary& d, const char* k) {
  const Variant* v = d.find(k);
  const std::string* s = v ? v->string_ptr() : nullptr;
  return s ? std::optional<std::string>(*s) : std::nullopt;
}

// Members are initialized in declaration order, and two of them depend on that: choice_index falls
// back to the slot already read, and is_start compares the type already read. Keep type and slot
// ahead of them.
struct NodeIn {
  std::string type;
  int64_t slot = 0;
  int64_t choice_index = 0;
  int64_t layer = 0;
  Vector2 position;
  bool is_start = false;

  explicit NodeIn(const Dictionary& d)
      : type(d.get_string("type")),
        slot(read_int32(d, "slot", 0)),
        choice_index(read_int32(d, "choice_index", slot)),
        layer(read_int32(d, "layer", 0)),
        position(d.get_vector2("position")),
        is_start(type == MapSitePlacement::NODE_START) {}
};

// The region key and name are optional so that stamp can tell a missing text from an empty one.
struct TileIn {
  int64_t q = 0;
  int64_t r = 0;
  Vector2 center;
  std::string terrain;
  int64_t cost = 1;
  double height = 0.0;
  bool impassable = false;
  int64_t region_id = -1;
  std::optional<std::string> region_key;
  std::optional<std::string> region_name;
  std::string source_type;
  int64_t source_index = -1;

  explicit TileIn(const Dictionary& d)
      : q(read_int32(d, "q", 0)),
        r(read_int32(d, "r", 0)),
        center(d.get_vector2("center")),
        terrain(d.get_string("terrain_type")),
        cost(read_int32(d, "movement_cost", 1)),
        height(d.get_float("height", 0.0)),
        impassable(d.get_bool("impassable", false)),
        region_id(read_int32(d, "region_id", -1)),
        region_key(read_text(d, "region_key")),
        region_name(read_text(d, "region_name")),
        source_type(d.get_string("region_source_type")),
        source_index(read_int32(d, "region_source_index", -1)) {}
};

// A null record leaves found false, which denies a town its closeness bonus. A record without a
// vector centre is still found, but has_center stays false and the tile's own centre stands in.
struct RegionIn {
  bool found = false;
  bool has_center = false;
  Vector2 center;
  std::string key, name, generated_name;

  RegionIn() = default;
  explicit RegionIn(const Dictionary* d) {
    if (!d) return;
    found = true;
    if (const Variant* c = d->find("center"); c && c->type() == Variant::Type::VECTOR2) {
      has_center = true;
      center = c->as_vector2();
    }
    key = d->get_string("key");
    name = d->get_string("name");
    generated_name = d->get_string("generated_name");
  }
};

// An unknown id and an entry that is not a record both give a region with found false.
RegionIn find_region(const Dictionary& regions, int64_t region_id) {
  const Variant* v = regions.find(Variant(region_id));
  return RegionIn(v ? v->dict_ptr() : nullptr);
}

bool in_list(std::string_view s, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Cheap ground scores higher: cost 1 gives 3.65, while a lake of cost 5 gives 4 - 1.75 - 5 =
// -2.75.
double fallback_score(const TileIn& t) {
  return 4.0 - 0.35 * double(t.cost) - (t.terrain == "lake" ? 5.0 : 0.0);
}

// Scores are comparable only within one site kind, since the kinds use different scales. An
// unknown kind gets the fallback score.
double site_score(std::string_view site, const TileIn& t, const RegionIn& region) {
  const double c = double(t.cost);
  const bool water = MapSitePlacement::is_water_terrain(t.terrain);
  const bool hard = MapSitePlacement::is_hard_terrain(t.terrain);
  if (site == MapSitePlacement::SITE_TOWN) {
    double s = 8.0 - 1.4 * c;
    if (water) s -= 8.0;
    if (t.terrain == "mountains") s -= 7.0;
    if (region.found) {
      const Vector2 centre = region.has_center ? region.center : t.center;
      const double d = double((t.center - centre).length());
      // The bonus falls from 4 at the region centre to 0 at 192 units; at 96 units it is 2. A
      // found region without a centre gives distance 0 and so the full 4.
      s += std::max(0.0, 4.0 - d / 48.0);
    }
    if (c <= 2) s += 3.0;
    return s;
  }
  if (site == MapSitePlacement::SITE_CAMP) {
    double s = 7.0 - 1.25 * c;
    if (water) s -= 4.0;
    if (c <= 2) s += 3.0;
    return s;
  }
  if (site == MapSitePlacement::SITE_CROSSING) {
    double s = fallback_score(t);
    // A river tile of cost 3 gets 2.95 + 12 = 14.95. A lake loses 5 here on top of the 5 taken in
    // fallback_score, so at cost 5 it ends at -7.75.
    if (t.terrain == "river" || t.source_type == "river")
      s += 12.0;
    else if (t.terrain == "lake")
      s -= 5.0;
    return s;
  }
  if (site == MapSitePlacement::SITE_LANDMARK) {
    double s = fallback_score(t);
    // The two bonuses add up: hills of cost 3 that come from a hill icon score 2.95 + 12 + 4 =
    // 18.95.
    if (MapSitePlacement::is_relief_source_type(t.source_type)) s += 12.0;
    if (hard || in_list(t.terrain, {"dunes", "deadwood", "cactus_scrub", "woodland"})) s += 4.0;
    return s;
  }
  if (site == MapSitePlacement::SITE_THREAT) {
    // Cost counts in favour here, unlike for the other kinds. Mountains of cost 4 at height 0.8
    // score 7.2 + 4 + 8 = 19.2.
    double s = 1.8 * c + 5.0 * t.height;
    if (t.terrain == "mountains")
      s += 8.0;
    else if (hard)
      s += 3.0;
    if (water) s -= 4.0;
    return s;
  }
  return fallback_score(t);
}

// Types other than start, rest and boss alternate by slot parity. A negative odd slot gives
// remainder -1, which is not 0, so it is a landmark too.
std::string site_for(const NodeIn& n) {
  if (n.type == MapSitePlacement::NODE_START) return MapSitePlacement::SITE_TOWN;
  if (n.type == MapSitePlacement::NODE_REST) return MapSitePlacement::SITE_CAMP;
  if (n.type == MapSitePlacement::NODE_BOSS) return MapSitePlacement::SITE_THREAT;
  return n.slot % 2 == 0 ? MapSitePlacement::SITE_CROSSING : MapSitePlacement::SITE_LANDMARK;
}

// Half the sum of the three cube coordinate differences: for an offset of (2, -1) that is (2 + 1 +
// 1) / 2 = 2 steps.
int64_t hex_distance(const TileIn& a, const TileIn& b) {
  const int64_t dq = a.q - b.q, dr = a.r - b.r;
  return (std::llabs(dq) + std::llabs(dr) + std::llabs(dq + dr)) / 2;
}

// True for a single tile centre or no usable ones. One row of tiles has width but no height, so it
// is not caught here and the layer functions test the height themselves.
bool zero_bounds(Rect2 b) {
  return b.size.x == 0 && b.size.y == 0;
}

bool is_start_edge_tile(const TileIn& t) {
  return !t.impassable && t.cost <= 2 && !MapSitePlacement::is_water_terrain(t.terrain) &&
         !MapSitePlacement::is_hard_terrain(t.terrain);
}

// With the top at 0 and a height of 2000 the band is 560 deep, so centres from y = 1440 down
// qualify; the 0.001 absorbs rounding at the limit. Without an area, position is not tested and
// suitable ground is enough.
bool is_start_edge_band_tile(const TileIn& t, Rect2 bounds) {
  if (!is_start_edge_tile(t)) return false;
  if (zero_bounds(bounds)) return true;
  const double height = bounds.size.y;
  const double bottom = double(bounds.position.y) + height;
  const double band = std::max(height * MapSitePlacement::START_EDGE_BOTTOM_BAND_RATIO, 1.0);
  return double(t.center.y) >= bottom - band - 0.001;
}

double normalized_start_index(const NodeIn& n, double lowest, double highest) {
  // Equal ends would divide by zero below; 0.5 puts the start in the middle lane.
  if (lowest == highest) return 0.5;
  return std::clamp((double(n.choice_index) - lowest) / (highest - lowest), 0.0, 1.0);
}

// Adds up to 32 points to a start's score: 18 for nearness to the bottom, 10 for its lane and 4
// for the middle. It applies only with enough starts and to tiles in the edge band, and needs a
// real rectangle.
double start_edge_affinity(const NodeIn& n, const TileIn& t, Rect2 bounds, int64_t start_count,
                           double lowest, double highest) {
  if (!n.is_start || start_count < MapSitePlacement::START_EDGE_MIN_COUNT) return 0.0;
  if (!is_start_edge_band_tile(t, bounds) || zero_bounds(bounds)) return 0.0;
  const double x = t.center.x, y = t.center.y;
  const double w = std::max(double(bounds.size.x), 1.0);
  const double h = std::max(double(bounds.size.y), 1.0);
  const double bottom = double(bounds.position.y) + bounds.size.y;
  const double cx = double(bounds.position.x) + w / 2;
  const double norm = normalized_start_index(n, lowest, highest);
  const double bottom_score =
      1.0 - std::clamp(std::max(0.0, bottom - y) /
                           std::max(h * MapSitePlacement::START_EDGE_BOTTOM_BAND_RATIO, 1.0),
                       0.0, 1.0);
  // Starts fan out left to right by choice index. For a width of 1120 from x = 0 the spread is
  // 649.6, capped to 520, so indices 0, 1 and 2 aim at x = 300, 560 and 820. The lane score fades
  // to 0 at 280 units from the target.
  const double spread = std::min(w * MapSitePlacement::START_EDGE_SPREAD_RATIO,
                                 MapSitePlacement::START_EDGE_MAX_SPREAD);
  const double lane_target = cx + (norm - 0.5) * spread;
  const double lane_score =
      1.0 - std::clamp(std::fabs(x - lane_target) /
                           std::max(w * MapSitePlacement::START_EDGE_LANE_WIDTH_RATIO,
                                    MapSitePlacement::START_EDGE_MIN_LANE_WIDTH),
                       0.0, 1.0);
  const double centre_score =
      1.0 - std::clamp(std::fabs(x - cx) / std::max(w * 0.45, 1.0), 0.0, 1.0);
  return 18.0 * bottom_score + 10.0 * lane_score + 4.0 * centre_score;
}

// Layer 0 aims at the bottom and the highest layer at the top; y grows downward, so north is the
// smaller value. On 0 to 2000, layer 3 of 4 gives 500. A highest layer of 0 gives the bottom.
double target_y(int64_t layer, int64_t highest, Rect2 bounds) {
  const double top = bounds.position.y;
  const double bottom = top + bounds.size.y;
  const double t = highest > 0 ? std::clamp(double(layer) / double(highest), 0.0, 1.0) : 0.0;
  return bottom + (top - bottom) * t;
}

// The band reaches halfway to the neighbouring layers' targets. On 0 to 2000, layer 2 of 4 aims at
// 1000 and covers 750 to 1250. Both ends are inclusive, so a tile exactly on a boundary fits two
// layers. Starts, a single layer and a flat rectangle accept any y.
bool in_layer_band(const NodeIn& n, double y, int64_t highest, Rect2 bounds) {
  if (n.is_start || highest == 0 || bounds.size.y == 0) return true;
  const int64_t l = std::clamp<int64_t>(n.layer, 0, highest);
  const double top = bounds.position.y;
  const double bottom = top + bounds.size.y;
  const double here = target_y(l, highest, bounds);
  // The first and last layers have no neighbour on the outer side, so they run to the rectangle's
  // edge, widened by 0.001 against rounding.
  const double south = l == 0 ? bottom + 0.001 : (target_y(l - 1, highest, bounds) + here) / 2;
  const double north = l == highest ? top - 0.001 : (target_y(l + 1, highest, bounds) + here) / 2;
  return north <= y && y <= south;
}

// Peaks on the layer's target and reaches 0 half a layer step away. With steps of 500, a tile 125
// units off target gets 3 * (1 - 125 / 250) = 1.5.
double layer_affinity(const NodeIn& n, double y, int64_t highest, Rect2 bounds) {
  if (n.is_start || highest == 0 || bounds.size.y == 0) return 0.0;
  const int64_t l = std::clamp<int64_t>(n.layer, 0, highest);
  const double span = std::max(double(bounds.size.y) / double(highest), 1.0);
  const double off = std::fabs(y - target_y(l, highest, bounds));
  return MapSitePlacement::NORTHBOUND_LAYER_CENTER_SCORE *
         (1.0 - std::clamp(off / std::max(span / 2, 1.0), 0.0, 1.0));
}

// A mild pull toward the node's incoming x, costing at most 1 point: 320 units off costs 0.1. A
// position of exactly (0, 0) counts as none given.
double route_affinity(const NodeIn& n, Vector2 center) {
  if (n.position.x == 0 && n.position.y == 0) return 0.0;
  return -std::min(std::fabs(double(n.position.x) - center.x) / 3200.0, 1.0);
}

// Spans the tile centres, not the hex outlines, and includes impassable tiles, so the bands follow
// the full terrain.
Rect2 tile_bounds(const std::vector<TileIn>& tiles) {
  if (tiles.empty()) return Rect2();
  double x0 = INF, y0 = INF, x1 = -INF, y1 = -INF;
  for (const TileIn& t : tiles) {
    x0 = std::min(x0, double(t.center.x));
    y0 = std::min(y0, double(t.center.y));
    x1 = std::max(x1, double(t.center.x));
    y1 = std::max(y1, double(t.center.y));
  }
  // A coordinate that is not a number never wins a min or max. If an axis has no usable value its
  // ends stay inverted, and the zero rectangle is returned.
  if (!(x1 >= x0) || !(y1 >= y0)) return Rect2();
  return Rect2(x0, y0, x1 - x0, y1 - y0);
}

// One call's state: the context and the claims.
struct Placement {
  // Keeps references, so the tile list and region table must outlive the placement. The list must
  // also not be reordered, as start_tiles holds indices into it.
  Placement(const std::vector<TileIn>& t, const Dictionary& r, int64_t s)
      : tiles(t), regions(r), seed(s), bounds(tile_bounds(t)) {}

  const std::vector<TileIn>& tiles;
  const Dictionary& regions;
  int64_t seed;
  Rect2 bounds;
  // assign_sites fills the counts and index range from all nodes before the first choose call;
  // filling them while placing would shift the bands from node to node.
  int64_t start_count = 0;
  double lowest_start = INF;
  double highest_start = -INF;
  int64_t highest_layer = 0;
  std::set<std::pair<int64_t, int64_t>> claimed;
  std::vector<size_t> start_tiles;

  bool is_claimed(const TileIn& t) const { return claimed.count({t.q, t.r}) > 0; }
  // Starts may not share a tile or touch one another. Other node types are exempt and may sit
  // beside a start.
  bool too_close_to_start(const NodeIn& n, const TileIn& t) const {
    if (!n.is_start) return false;
    for (size_t s : start_tiles)
      if (hex_distance(tiles[s], t) <= 1) return true;
    return false;
  }
  double bare_score(const std::string& site, const TileIn& t) const {
    return site_score(site, t, find_region(regions, t.region_id));
  }

  // The tile index (or -1) and its score.
  std::pair<int64_t, double> choose(const NodeIn& n, const std::string& site) const {
    // Each restriction is switched on only after a scan finds a free tile in the band, so a full
    // band widens the search instead of blocking it.
    bool edge_restricted = false;
    if (n.is_start && start_count >= MapSitePlacement::START_EDGE_MIN_COUNT)
      for (const TileIn& t : tiles)
        if (!is_claimed(t) && !too_close_to_start(n, t) && is_start_edge_band_tile(t, bounds)) {
          edge_restricted = true;
          break;
        }
    bool band_restricted = false;
    if (!n.is_start)
      for (const TileIn& t : tiles)
        if (!is_claimed(t) && in_layer_band(n, t.center.y, highest_layer, bounds)) {
          band_restricted = true;
          break;
        }
    int64_t best = -1;
    double best_score = -INF;
    for (size_t i = 0; i < tiles.size(); ++i) {
      const TileIn& t = tiles[i];
      if (t.impassable || is_claimed(t) || too_close_to_start(n, t)) continue;
      if (edge_restricted && !is_start_edge_band_tile(t, bounds)) continue;
      if (band_restricted && !in_layer_band(n, t.center.y, highest_layer, bounds)) continue;
      // The site kind and the steering terms are weighed together, so a good site can beat a
      // slightly better placed tile. The hash only separates near-equal scores.
      const double score =
          bare_score(site, t) +
          start_edge_affinity(n, t, bounds, start_count, lowest_start, highest_start) +
          layer_affinity(n, t.center.y, highest_layer, bounds) + route_affinity(n, t.center) +
          0.001 * terrain_hash_grid2(t.q, t.r, seed);
      // Strictly greater, so on an exact tie the earlier tile in the list stays.
      if (score > best_score) {
        best_score = score;
        best = int64_t(i);
      }
    }
    if (best >= 0) return {best, best_score};
    // When the scored search yields nothing, take the first passable free tile in list order,
    // ignoring the bands. Its score is that of the site kind alone, without steering.
    for (size_t i = 0; i < tiles.size(); ++i)
      if (!tiles[i].impassable && !is_claimed(tiles[i]) && !too_close_to_start(n, tiles[i]))
        return {int64_t(i), bare_score(site, tiles[i])};
    // Last resort: the spacing between starts is given up too.
    for (size_t i = 0; i < tiles.size(); ++i)
      if (!tiles[i].impassable && !is_claimed(tiles[i]))
        return {int64_t(i), bare_score(site, tiles[i])};
    return {-1, -INF};
  }
};

// Without a tile, only the score and site kind are written, and a position already in the node is
// left as it was.
void stamp(Dictionary& node, const std::string& site, const TileIn* tile, double score,
           const Dictionary& regions) {
  namespace k = map_site_key;
  node[k::SITE_SCORE] = score;
  if (!tile) {
    node[k::SITE_TYPE] = site;
    return;
  }
  const RegionIn region = find_region(regions, tile->region_id);
  node[k::TILE_Q] = tile->q;
  node[k::TILE_R] = tile->r;
  // This replaces the node's incoming position. The score is unaffected, because route_affinity
  // used the value read into NodeIn beforehand.
  node[k::POSITION] = tile->center;
  node[k::TERRAIN_TYPE] = tile->terrain;
  node[k::MOVEMENT_COST] = tile->cost;
  node[k::HEIGHT] = tile->height;
  node[k::REGION_ID] = tile->region_id;
  // A text on the tile wins even when empty; the region's key is used only when the tile has none.
  // The name goes one step further and takes the generated name if the result is empty.
  node[k::REGION_KEY] = tile->region_key ? *tile->region_key : region.key;
  std::string name = tile->region_name ? *tile->region_name : region.name;
  if (name.empty()) name = region.generated_name;
  node[k::REGION_NAME] = name;
  node[k::REGION_SOURCE_TYPE] = tile->source_type;
  node[k::REGION_SOURCE_INDEX] = tile->source_index;
  node[k::SITE_TYPE] = site;
}

// Returns a copy, so stamping never alters the caller's node. Anything that is not a record
// becomes an empty one and reads as defaults.
Dictionary as_dict(const Variant& v) {
  const Dictionary* d = v.dict_ptr();
  return d ? *d : Dictionary();
}

}  // namespace

// Swamp counts as water, so it is barred from the start edge band and loses points for towns,
// camps and threats.
bool MapSitePlacement::is_water_terrain(std::string_view terrain) {
  return in_list(terrain, {"lake", "river", "swamp"});
}

bool MapSitePlacement::is_hard_terrain(std::string_view terrain) {
  return in_list(terrain, {"mountains", "hills", "badlands"});
}

bool MapSitePlacement::is_relief_source_type(std::string_view source_type) {
  return in_list(source_type,
                 {"mount", "mount_snow", "vulcan", "hill", "dune", "dead_tree", "cactus", "swamp",
                  "deciduous", "conifer", "conifer_snow", "acacia", "palm"});
}

engine::Array MapSitePlacement::assign_sites(const engine::Array& nodes, const engine::Array& tiles,
                                             const Dictionary& regions, int64_t seed) const {
  engine::Array out;
  out.reserve(nodes.size());
  // Here the nodes come back without even a site kind or score.
  if (tiles.empty()) {
    for (int64_t i = 0; i < nodes.size(); ++i) out.push_back(nodes[i]);
    return out;
  }
  std::vector<TileIn> tile_list;
  tile_list.reserve(size_t(tiles.size()));
  for (int64_t i = 0; i < tiles.size(); ++i) tile_list.emplace_back(as_dict(tiles[i]));
  std::vector<NodeIn> node_list;
  node_list.reserve(size_t(nodes.size()));
  for (int64_t i = 0; i < nodes.size(); ++i) node_list.emplace_back(as_dict(nodes[i]));

  Placement p(tile_list, regions, seed);
  for (const NodeIn& n : node_list) {
    p.highest_layer = std::max(p.highest_layer, n.layer);
    if (!n.is_start) continue;
    ++p.start_count;
    p.lowest_start = std::min(p.lowest_start, double(n.choice_index));
    p.highest_start = std::max(p.highest_start, double(n.choice_index));
  }

  // Input order decides who gets a contested tile, so reordering the nodes changes the map.
  for (size_t i = 0; i < node_list.size(); ++i) {
    const NodeIn& n = node_list[i];
    const std::string site = site_for(n);
    const auto [tile, score] = p.choose(n, site);
    // A node that is not a record comes back as one with the site keys only.
    Dictionary copy = as_dict(nodes[int64_t(i)]);
    stamp(copy, site, tile >= 0 ? &tile_list[size_t(tile)] : nullptr, score, regions);
    out.push_back(std::move(copy));
    // An unplaced node comes back with a score of minus infinity and claims nothing.
    if (tile < 0) continue;
    // Claims go by coordinates, not list index, so a second tile record with the same q and r is
    // taken as well.
    p.claimed.insert({tile_list[size_t(tile)].q, tile_list[size_t(tile)].r});
    if (n.is_start) p.start_tiles.push_back(size_t(tile));
  }
  return out;
}

std::string MapSitePlacement::desired_site_for_node(const Dictionary& node) {
  return site_for(NodeIn(node));
}

double MapSitePlacement::score_tile_for_site(std::string_view site, const Dictionary& tile,
                                             const Dictionary& region) {
  return site_score(site, TileIn(tile), RegionIn(region.empty() ? nullptr : &region));
}

double MapSitePlacement::start_edge_affinity(const Dictionary& node, const Dictionary& tile,
                                             Rect2 tile_bounds, int64_t start_count,
                                             double lowest_start_index,
                                             double highest_start_index) {
  // The namespace is spelled out because the bare name would find this member function itself.
  return vellicor::start_edge_affinity(NodeIn(node), TileIn(tile), tile_bounds, start_count,
                                       lowest_start_index, highest_start_index);
}

double MapSitePlacement::northbound_target_y_for_layer(int64_t layer, int64_t highest_layer,
                                                       Rect2 tile_bounds) {
  return target_y(layer, highest_layer, tile_bounds);
}

bool MapSitePlacement::is_tile_in_northbound_layer_band(const Dictionary& node, Vector2 center,
                                                        int64_t highest_layer, Rect2 tile_bounds) {
  return in_layer_band(NodeIn(node), center.y, highest_layer, tile_bounds);
}

double MapSitePlacement::northbound_layer_affinity(const Dictionary& node, Vector2 center,
                                                   int64_t highest_layer, Rect2 tile_bounds) {
  return layer_affinity(NodeIn(node), center.y, highest_layer, tile_bounds);
}

double MapSitePlacement::route_position_affinity(const Dictionary& node, Vector2 center) {
  return route_affinity(NodeIn(node), center);
}

double MapSitePlacement::stable_tie_break(int64_t seed, int64_t q, int64_t r) {
  // The raw hash; choose scales it by 0.001 before adding it.
  return terrain_hash_grid2(q, r, seed);
}

}  // namespace vellicor

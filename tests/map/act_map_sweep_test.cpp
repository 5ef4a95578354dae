// A thousand acts on the map scene's own terrain: every node gets a tile of
// its own with a finite score, every layer stands on rows of its own north
// of the one before, no two links of one route lie on top of each other, and
// the boss can be reached from every start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "map/act_map_generator.h"
#include "map/map_scene_terrain.h"
#include "map/map_site_placement.h"

namespace vellicor {
namespace {

using engine::Vector2;

const MapSceneTerrain& scene_terrain() {
  static const MapSceneTerrain terrain = build_map_scene_terrain();
  return terrain;
}

bool reaches(const ActMapGenerator& g, int64_t from, int64_t goal) {
  std::vector<int64_t> open = {from};
  std::set<int64_t> seen;
  while (!open.empty()) {
    const int64_t id = open.back();
    open.pop_back();
    if (id == goal) return true;
    if (!seen.insert(id).second) continue;
    for (int64_t next : g.get_connected_node_ids(id)) open.push_back(next);
  }
  return false;
}

ActMapGenerator placed_act(const MapSceneTerrain& terrain, int64_t seed) {
  ActMapGeneratorSettings s;
  s.random_seed = seed;
  ActMapGenerator g(s);
  g.generate();
  g.apply_node_site_assignments(
      MapSitePlacement().assign_sites(g.get_nodes(), terrain.tiles, terrain.regions, seed));
  g.shape_routes_for_readability();
  return g;
}

// The first layer, counted from the start row, that shares a tile row with
// an earlier one or reaches as far south as it; 0 when each layer stands
// wholly north of the one before.
int64_t first_layer_not_north(const ActMapGenerator& g) {
  std::map<int64_t, std::set<int64_t>> rows;  // layer -> tile rows (r grows southward)
  for (const engine::Variant& v : g.get_nodes())
    rows[v.as_dict().get_int("layer")].insert(v.as_dict().get_int("tile_r"));
  for (int64_t layer = 1; layer < int64_t(rows.size()); ++layer)
    if (*rows[layer].rbegin() >= *rows[layer - 1].begin()) return layer;
  return 0;
}

// Two links drawn over each other: on one line and sharing more than a
// point of it.
bool overlap(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const Vector2 ab = b - a;
  const double length = ab.length();
  if (length <= 0) return false;
  auto off_line = [&](Vector2 p) { return std::fabs(ab.cross(p - a)) / length; };
  if (off_line(c) > 0.5 || off_line(d) > 0.5) return false;
  const double s0 = ab.dot(c - a) / length;
  const double s1 = ab.dot(d - a) / length;
  return std::min(length, std::max(s0, s1)) - std::max(0.0, std::min(s0, s1)) > 1.0;
}

// Walks every route from `node` on, `route` holding the nodes so far; true
// when one of them travels a link over another link of the same route.
bool route_overlaps(const ActMapGenerator& g, std::vector<int64_t>& route) {
  const int64_t node = route.back();
  for (int64_t next : g.get_connected_node_ids(node)) {
    const Vector2 a = g.get_node_position(node);
    const Vector2 b = g.get_node_position(next);
    for (size_t i = 0; i + 1 < route.size(); ++i)
      if (overlap(g.get_node_position(route[i]), g.get_node_position(route[i + 1]), a, b))
        return true;
    route.push_back(next);
    const bool found = route_overlaps(g, route);
    route.pop_back();
    if (found) return true;
  }
  return false;
}

bool some_route_overlaps(const ActMapGenerator& g) {
  for (int64_t start : g.get_start_node_ids()) {
    std::vector<int64_t> route = {start};
    if (route_overlaps(g, route)) return true;
  }
  return false;
}

TEST(MapSceneTerrain, HasATileForTheLargestAct) {
  const MapSceneTerrain& t = scene_terrain();
  // 3 starts, 4 encounter layers of up to 4, a rest layer of up to 3, the boss.
  EXPECT_GE(t.passable_tile_count, 3 + 4 * 4 + 3 + 1);
  EXPECT_EQ(t.regions.size(), 14);
  // The overlay's own default radius gives fewer, deeper rows: layers share them.
  MapSceneTerrainSettings overlay_default;
  overlay_default.hex_radius = 120;
  EXPECT_NE(first_layer_not_north(
                placed_act(build_map_scene_terrain(overlay_default), MAP_SCENE_MAP_SEED)),
            0);
}

TEST(ActMapSweep, EveryNodeSitsOnItsOwnTileInLayersGoingNorthAndEveryStartReachesTheBoss) {
  const MapSceneTerrain& terrain = scene_terrain();
  int64_t largest_acts = 0;
  for (int64_t seed = -1; seed < 1000; ++seed) {
    const int64_t map_seed = seed < 0 ? MAP_SCENE_MAP_SEED : seed;
    const ActMapGenerator g = placed_act(terrain, map_seed);

    std::set<std::pair<int64_t, int64_t>> tiles;
    const engine::Array nodes = g.get_nodes();
    largest_acts += nodes.size() == 3 + 4 * 4 + 3 + 1;
    for (int64_t i = 0; i < nodes.size(); ++i) {
      const engine::Dictionary n = nodes[i].as_dict();
      ASSERT_TRUE(n.has("tile_q")) << "seed " << map_seed << " node " << n.get_int("id");
      ASSERT_TRUE(std::isfinite(n.get_float("site_score", NAN))) << "seed " << map_seed;
      ASSERT_TRUE(tiles.insert({n.get_int("tile_q"), n.get_int("tile_r")}).second)
          << "seed " << map_seed << ": a tile given twice";
    }
    ASSERT_EQ(first_layer_not_north(g), 0) << "seed " << map_seed;
    ASSERT_FALSE(some_route_overlaps(g)) << "seed " << map_seed;
    const int64_t boss = g.get_node_ids_for_layer(g.get_layer_count() - 1).front();
    for (int64_t start : g.get_start_node_ids())
      ASSERT_TRUE(reaches(g, start, boss)) << "seed " << map_seed << " start " << start;
  }
  EXPECT_GT(largest_acts, 0) << "the sweep holds acts of the largest size";
}

}  // namespace
}  // namespace vellicor

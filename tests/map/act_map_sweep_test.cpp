// A thousand acts on the map scene's own terrain: every node gets a tile of
// its own with a finite score, and the boss can be reached from every start.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "map/act_map_generator.h"
#include "map/map_scene_terrain.h"
#include "map/map_site_placement.h"

namespace vellicor {
namespace {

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

TEST(MapSceneTerrain, HasATileForTheLargestAct) {
  const MapSceneTerrain& t = scene_terrain();
  // 3 starts, 4 encounter layers of up to 4, a rest layer of up to 3, the boss.
  EXPECT_GE(t.passable_tile_count, 3 + 4 * 4 + 3 + 1);
  EXPECT_EQ(t.regions.size(), 14);
  // The overlay's own default radius would leave the boss without a site.
  MapSceneTerrainSettings overlay_default;
  overlay_default.hex_radius = 120;
  EXPECT_LT(build_map_scene_terrain(overlay_default).passable_tile_count, 23);
}

TEST(ActMapSweep, EveryNodeSitsOnItsOwnTileAndEveryStartReachesTheBoss) {
  const MapSceneTerrain& terrain = scene_terrain();
  const MapSitePlacement placement;
  for (int64_t seed = 0; seed < 1000; ++seed) {
    ActMapGeneratorSettings s;
    s.random_seed = seed;
    ActMapGenerator g(s);
    g.generate();
    g.apply_node_site_assignments(
        placement.assign_sites(g.get_nodes(), terrain.tiles, terrain.regions, seed));
    g.shape_routes_for_readability();

    std::set<std::pair<int64_t, int64_t>> tiles;
    const engine::Array nodes = g.get_nodes();
    for (int64_t i = 0; i < nodes.size(); ++i) {
      const engine::Dictionary n = nodes[i].as_dict();
      ASSERT_TRUE(n.has("tile_q")) << "seed " << seed << " node " << n.get_int("id");
      ASSERT_TRUE(std::isfinite(n.get_float("site_score", NAN))) << "seed " << seed;
      ASSERT_TRUE(tiles.insert({n.get_int("tile_q"), n.get_int("tile_r")}).second)
          << "seed " << seed << ": a tile given twice";
    }
    const int64_t boss = g.get_node_ids_for_layer(g.get_layer_count() - 1).front();
    for (int64_t start : g.get_start_node_ids())
      ASSERT_TRUE(reaches(g, start, boss)) << "seed " << seed << " start " << start;
  }
}

}  // namespace
}  // namespace vellicor

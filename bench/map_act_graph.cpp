// One act on prebuilt tiles of the map scene's terrain: generate the graph,
// place its nodes on sites and shape the routes (target: under 1 ms); and an
// act asked for far past the caps, held to them (target: under a second).
#include <benchmark/benchmark.h>

#include "map/act_map_generator.h"
#include "map/map_scene_terrain.h"
#include "map/map_site_placement.h"

namespace {

void BM_ActGraphGeneratePlaceShape(benchmark::State& state) {
  const vellicor::MapSceneTerrain terrain = vellicor::build_map_scene_terrain();
  const vellicor::MapSitePlacement placement;
  int64_t seed = vellicor::MAP_SCENE_MAP_SEED;
  for (auto _ : state) {
    vellicor::ActMapGeneratorSettings s;
    s.random_seed = seed++;
    vellicor::ActMapGenerator g(s);
    g.generate();
    g.apply_node_site_assignments(
        placement.assign_sites(g.get_nodes(), terrain.tiles, terrain.regions, s.random_seed));
    g.shape_routes_for_readability();
    benchmark::DoNotOptimize(g.edges().data());
  }
  state.counters["tiles"] = double(terrain.tiles.size());
}
BENCHMARK(BM_ActGraphGeneratePlaceShape)->Unit(benchmark::kMicrosecond);

void BM_ActGraphHeldToItsCaps(benchmark::State& state) {
  vellicor::ActMapGeneratorSettings s;
  s.choice_count = s.min_middle_nodes = s.max_middle_nodes = s.layer_count = 1024;
  for (auto _ : state) {
    vellicor::ActMapGenerator g(s);
    g.generate();
    g.shape_routes_for_readability();
    benchmark::DoNotOptimize(g.edges().data());
    state.counters["nodes"] = double(g.get_nodes().size());
  }
}
BENCHMARK(BM_ActGraphHeldToItsCaps)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

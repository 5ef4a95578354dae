// The generated map at the game's defaults (96 × 64 field, 768 × 384 mask,
// seed 20260618, bounds (0, 0, 1600, 520), hex radius 120, density 1): the
// field, the icons and water on it, the tiles and regions over it, and the
// whole chain as the overlay builds it.
#include <benchmark/benchmark.h>

#include "map/parchment_map_regions.h"

namespace {

using namespace vellicor;
using engine::Rect2;

// Times the map chain stage by stage, then end to end. Data runs from the heightmap to icons and
// water, then to hex tiles, then to regions made from those tiles, with the same seed at every
// step. The two middle benches read one shared field, while the first and last generate a new one
// each iteration. Stage times do not add up to the whole: icons and water are counted both in
// their own bench and inside the tile bench.
const Rect2 BOUNDS(0, 0, 1600, 520);
constexpr double HEX_RADIUS = 120.0;

// Built on the first call and then kept for the life of the process; callers get a reference to
// the same field and must not expect a fresh one.
const Heightmap& field() {
  static const Heightmap f =
      generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  return f;
}

void BM_Heightmap(benchmark::State& state) {
  for (auto _ : state) {
    Heightmap f = generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
    benchmark::DoNotOptimize(f.data());
  }
}
BENCHMARK(BM_Heightmap)->Unit(benchmark::kMillisecond);

void BM_IconsAndWater(benchmark::State& state) {
  for (auto _ : state) {
    auto icons = generate_relief_icons(field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                                       DEFAULT_TERRAIN_SEED);
    auto water = generate_water_features(field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                                         DEFAULT_TERRAIN_SEED);
    benchmark::DoNotOptimize(icons.data());
    benchmark::DoNotOptimize(water.data());
  }
}
BENCHMARK(BM_IconsAndWater)->Unit(benchmark::kMillisecond);

// The tiles generate their own icons and water, as the overlay's call does.
void BM_TilesAndRegions(benchmark::State& state) {
  const ParchmentHexTerrainGrid grid;
  for (auto _ : state) {
    auto tiles =
        grid.generate_tiles_for_bounds(field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                                       BOUNDS, DEFAULT_TERRAIN_SEED, HEX_RADIUS);
    // A new object each iteration, so no run starts from regions left by the one before; the grid
    // is const and can be shared.
    ParchmentMapRegions regions;
    auto annotated = regions.generate_regions(tiles, BOUNDS, DEFAULT_TERRAIN_SEED);
    benchmark::DoNotOptimize(annotated.data());
  }
}
BENCHMARK(BM_TilesAndRegions)->Unit(benchmark::kMillisecond);

void BM_WholeMap(benchmark::State& state) {
  const ParchmentHexTerrainGrid grid;
  for (auto _ : state) {
    Heightmap f = generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
    auto icons = generate_relief_icons(f, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                                       DEFAULT_TERRAIN_SEED);
    auto water = generate_water_features(f, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE,
                                         DEFAULT_TERRAIN_SEED);
    // Passing icons and water in selects the longer call, which takes the ones made above, so this
    // chain asks for each only once.
    auto tiles =
        grid.generate_tiles_for_bounds(f, DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, BOUNDS,
                                       DEFAULT_TERRAIN_SEED, HEX_RADIUS, icons, water);
    ParchmentMapRegions regions;
    auto annotated = regions.generate_regions(tiles, BOUNDS, DEFAULT_TERRAIN_SEED);
    benchmark::DoNotOptimize(annotated.data());
  }
}
BENCHMARK(BM_WholeMap)->Unit(benchmark::kMillisecond);

}  // namespace

// The default terrain mask (96 × 64 field, 768 × 384, 10 contours, seed
// 20260618, density 1) with painted icons only, and with the relief symbol
// file, first-time rasterising included (a fresh library each run, since the
// library caches its masks). The map builds it once, on its first frame:
// aim under 200 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "map/parchment_terrain_heightmap.h"

namespace {

using namespace vellicor;

const Heightmap& field() {
  static const Heightmap f =
      generate_terrain_heightmap(DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_SEED);
  return f;
}

void run_mask(benchmark::State& state, bool symbols) {
  for (auto _ : state) {
    const ParchmentTerrainHeightmap terrain =
        symbols ? ParchmentTerrainHeightmap()
                : ParchmentTerrainHeightmap(std::make_shared<MissingReliefSymbols>());
    engine::Image mask = terrain.generate_mask_image(
        field(), DEFAULT_HEIGHTMAP_SIZE, DEFAULT_TERRAIN_MASK_SIZE, 10, DEFAULT_TERRAIN_SEED, 1.0);
    benchmark::DoNotOptimize(mask.data().data());
  }
}

void BM_TerrainMaskPaintedIcons(benchmark::State& state) {
  run_mask(state, false);
}
BENCHMARK(BM_TerrainMaskPaintedIcons)->Unit(benchmark::kMillisecond);

void BM_TerrainMaskWithSymbolFile(benchmark::State& state) {
  run_mask(state, true);
}
BENCHMARK(BM_TerrainMaskWithSymbolFile)->Unit(benchmark::kMillisecond);

}  // namespace

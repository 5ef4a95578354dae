// Dungeon generation: one layout at the default seed and options, and a
// sweep over 10,000 seeds on one reused generator.
#include <benchmark/benchmark.h>

#include "dungeon/post_apoc_dungeon_generator.h"

namespace {

using vellicor::DungeonLayout;
using vellicor::PostApocDungeonGenerator;

// Times layout generation three ways: with a generator built inside each iteration, with one
// generator kept across iterations, and with one kept generator fed seeds 0 to 9999. The first two
// differ only in where the generator is constructed, so comparing them shows what reuse changes.
// DoNotOptimize on the cell data keeps the compiler from dropping a layout nobody reads.
void BM_GenerateDefaultSeedFresh(benchmark::State& state) {
  for (auto _ : state) {
    PostApocDungeonGenerator generator;
    DungeonLayout layout = generator.generate();
    benchmark::DoNotOptimize(layout.cell_types.data());
  }
}
BENCHMARK(BM_GenerateDefaultSeedFresh)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_GenerateDefaultSeedReused(benchmark::State& state) {
  PostApocDungeonGenerator generator;
  for (auto _ : state) {
    DungeonLayout layout = generator.generate();
    benchmark::DoNotOptimize(layout.cell_types.data());
  }
}
BENCHMARK(BM_GenerateDefaultSeedReused)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_GenerateTenThousandSeeds(benchmark::State& state) {
  PostApocDungeonGenerator generator;
  int64_t fallbacks = 0;
  for (auto _ : state) {
    for (int64_t seed = 0; seed < 10000; ++seed) {
      DungeonLayout layout = generator.generate(seed);
      fallbacks += layout.used_fallback;
      benchmark::DoNotOptimize(layout.cell_types.data());
    }
  }
  // kIsRate divides the total by the measured time: one sweep taking 2 s shows as 5,000 layouts
  // per second.
  state.counters["layouts_per_s"] =
      benchmark::Counter(double(state.iterations()) * 10000.0, benchmark::Counter::kIsRate);
  state.counters["fallbacks_per_sweep"] = double(fallbacks) / double(state.iterations());
}
BENCHMARK(BM_GenerateTenThousandSeeds)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

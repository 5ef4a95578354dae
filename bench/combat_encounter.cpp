// The encounter model's two queries the combat screen asks on every tap: an
// action preview, and the tiles a Stride can reach, on the default grid.
#include <benchmark/benchmark.h>

#include "combat/combat_demo_roster.h"

namespace {

using vellicor::CombatDemoRoster;

void BM_StrikePreview(benchmark::State& state) {
  const auto encounter = CombatDemoRoster::build_default_encounter();
  encounter->set_combatant_tile("hero_noodle", {13, 2});  // beside Blob A
  for (auto _ : state) {
    auto preview = encounter->preview_action("hero_noodle", "strike", "blob_a");
    benchmark::DoNotOptimize(preview);
  }
}
BENCHMARK(BM_StrikePreview)->Unit(benchmark::kMicrosecond);

void BM_TripPreview(benchmark::State& state) {
  const auto encounter = CombatDemoRoster::build_default_encounter();
  encounter->set_combatant_tile("hero_noodle", {13, 2});
  for (auto _ : state) {
    auto preview = encounter->preview_action("hero_noodle", "trip", "blob_a");
    benchmark::DoNotOptimize(preview);
  }
}
BENCHMARK(BM_TripPreview)->Unit(benchmark::kMicrosecond);

void BM_ReachableStrideTiles(benchmark::State& state) {
  const auto encounter = CombatDemoRoster::build_default_encounter();
  for (auto _ : state) {
    auto tiles = encounter->get_reachable_tiles("hero_noodle", "stride");
    benchmark::DoNotOptimize(tiles);
  }
}
BENCHMARK(BM_ReachableStrideTiles)->Unit(benchmark::kMicrosecond);

}  // namespace

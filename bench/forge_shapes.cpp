// Mold editing and weapon classification: the costs the mold editor pays per
// edit and the forge pays once per finished blade.
#include <benchmark/benchmark.h>

#include "casting/blade_mold_profile.h"
#include "forge/weapon_shape_analyzer.h"

namespace {

using vellicor::BladeMoldProfile;
using vellicor::engine::Vector2;

BladeMoldProfile nine_point_profile() {
  BladeMoldProfile p;
  p.add_point(Vector2(1.3, 2.4));
  p.add_point(Vector2(1.0, 5.0));
  p.add_point(Vector2(0.6, 7.4));
  return p;
}

void BM_AnalyzeNinePointMoldOutline(benchmark::State& state) {
  const std::vector<Vector2> outline = nine_point_profile().get_full_outline_points();
  const vellicor::WeaponShapeAnalyzer analyzer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(analyzer.analyze_outline(outline));
  }
  state.counters["points"] = double(outline.size());
}
BENCHMARK(BM_AnalyzeNinePointMoldOutline);

// One editor step: move a point, then read validity and stats as the editor does.
void BM_EditValidateStats(benchmark::State& state) {
  BladeMoldProfile p;
  int i = 0;
  for (auto _ : state) {
    p.move_point(2, Vector2(0.8 + 0.1 * (i & 3), 3.6));
    benchmark::DoNotOptimize(p.validate());
    benchmark::DoNotOptimize(p.get_stats());
    ++i;
  }
}
BENCHMARK(BM_EditValidateStats);

}  // namespace

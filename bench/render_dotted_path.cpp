// The dotted route and the designer's generator, on the CPU: one endless
// frame of the dotted path with the planner on (the update and the dash
// sampling of its draw; aim: at most 1 ms), 10,000 planner points, and
// one rocky spiral at the defaults.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_tree.h"
#include "map/rocky_spiral_generator.h"
#include "map_ui/dotted_map_path.h"
#include "map_ui/map_path_planner.h"

using namespace vellicor;

namespace {

void BM_EndlessFrameWithPlanner(benchmark::State& state) {
  engine::SceneTree tree;
  auto owned = std::make_unique<DottedMapPath>();
  owned->infinite_path = true;
  owned->use_pathfinder = true;
  DottedMapPath* path = owned.get();
  tree.set_current_scene(std::move(owned));
  // Past the warm-up: a full trail behind the lead.
  for (int i = 0; i < 900; ++i) path->_process(1.0 / 60.0);
  for (auto _ : state) {
    path->_process(1.0 / 60.0);
    path->redraw_now();
    benchmark::DoNotOptimize(path->get_draw_list().size());
  }
}
BENCHMARK(BM_EndlessFrameWithPlanner)->Unit(benchmark::kMicrosecond);

void BM_PlannerTenThousandPoints(benchmark::State& state) {
  for (auto _ : state) {
    MapPathPlanner planner;
    planner.setup({{0, 0}, {280, 0}});
    engine::Vector2 sum;
    for (int i = 0; i < 10000; ++i) sum += planner.next_point();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlannerTenThousandPoints)->Unit(benchmark::kMillisecond);

// The layout alone (pockets and stamp records), without rasterising stamps.
void BM_RockySpiralAtTheDefaults(benchmark::State& state) {
  const engine::Rect2 canvas(-1200, -2300, 2400, 2700);
  for (auto _ : state) {
    const ManualMapLayout layout = RockySpiralGenerator::generate({}, canvas, 20260619);
    benchmark::DoNotOptimize(layout.symbols.size());
  }
}
BENCHMARK(BM_RockySpiralAtTheDefaults)->Unit(benchmark::kMicrosecond);

}  // namespace

// The pour's per-frame costs on its own flow model: one fluid step of the
// default mold's cell field, and the whole scripted valve pour a casting
// screen drives (6 s at 60 steps a second, then 1.4 s of settling).
#include <benchmark/benchmark.h>

#include "../tests/casting/scripted_pour.h"
#include "casting/molten_pour_state.h"

namespace {

using vellicor::BladeMoldProfile;
using vellicor::MoltenPourState;
using vellicor::no_mold_server_factory;
using vellicor::engine::Vector2;

// A busy field: heavy aimed deposits along the blade. A frame's fluid step
// moves metal for only the first few frames after them, so each field
// serves three timed steps (see active_cells).
void pour_busy_field(MoltenPourState& state, const BladeMoldProfile& profile) {
  // Set-up keeps the metal's heat, which every pour lowers: start hot again,
  // or later fields are cold and nothing flows.
  state.configure_material(vellicor::engine::Dictionary({{"heat", 1.0}}));
  state.setup(profile);
  state.begin_pour();
  for (int k = 0; k < 24; ++k) {
    state.pour_at_world(Vector2(0.0, 0.4 + 0.35 * k), 0.25);
    state.end_pour();  // each deposit stands alone, without a path between them
    state.begin_pour();
  }
  state.end_pour();
}

constexpr int STEPS_PER_FIELD = 3;

void BM_OwnFluidStep(benchmark::State& bench) {
  const BladeMoldProfile profile;
  MoltenPourState state(no_mold_server_factory());
  int64_t moving = 0;
  int step = 0;
  for (auto _ : bench) {
    if (step++ % STEPS_PER_FIELD == 0) {
      bench.PauseTiming();
      pour_busy_field(state, profile);
      bench.ResumeTiming();
    }
    state.simulate_fluid_step(1.0 / 60.0);
    moving += state.active_flow_cell_count;
  }
  bench.counters["mold_cells"] = 770;
  bench.counters["active_cells"] = double(moving) / double(bench.iterations());
}
BENCHMARK(BM_OwnFluidStep)->Unit(benchmark::kMicrosecond);

void BM_ScriptedPourOwnModel(benchmark::State& bench) {
  const BladeMoldProfile profile;
  for (auto _ : bench) {
    MoltenPourState state(no_mold_server_factory());
    state.setup(profile);
    vellicor::testing::run_scripted_pour(state);
    benchmark::DoNotOptimize(state.get_volumetric_state());
  }
}
BENCHMARK(BM_ScriptedPourOwnModel)->Unit(benchmark::kMillisecond);

}  // namespace

// The liquid back end's costs: one server step over a full 770-cell mold at
// a frame's time (one pass), the longest step (14 passes), and the scripted
// valve pour on the server.
#include <benchmark/benchmark.h>

#include "../tests/casting/scripted_pour.h"
#include "casting/molten_liquid_mold_server.h"
#include "casting/molten_pour_state.h"

namespace {

using vellicor::BladeMoldProfile;
using vellicor::MoltenLiquidMoldServer;
using vellicor::MoltenPourState;

std::vector<uint8_t> longsword_mask() {
  const BladeMoldProfile profile;
  MoltenPourState state(vellicor::no_mold_server_factory());
  state.setup(profile);
  std::vector<uint8_t> mask;
  for (int i = 0; i < state.cell_count(); ++i) mask.push_back(state.is_mold_cell(i) ? 1 : 0);
  return mask;
}

// Every mold cell live, in uneven amounts, so most cells pass metal on.
int64_t fill_every_mold_cell(MoltenLiquidMoldServer& server, const std::vector<uint8_t>& mask) {
  server.configure_mold(25, 56, mask);
  int64_t cells = 0;
  for (int row = 0; row < 56; ++row) {
    for (int column = 0; column < 25; ++column) {
      if (!mask[size_t(row * 25 + column)]) continue;
      server.add_molten(column, row, 0.06 + 0.9 * double((row * 7 + column * 3) % 10) / 10.0, 1.0);
      ++cells;
    }
  }
  return cells;
}

constexpr double POUR_FLUIDITY = 0.692;  // iron at full heat

void run_steps(benchmark::State& bench, double seconds, int steps_per_field) {
  const std::vector<uint8_t> mask = longsword_mask();
  MoltenLiquidMoldServer server;
  int64_t cells = 0;
  int64_t passes = 0;
  int step = 0;
  for (auto _ : bench) {
    if (step++ % steps_per_field == 0) {
      bench.PauseTiming();
      cells = fill_every_mold_cell(server, mask);
      bench.ResumeTiming();
    }
    server.simulate_molten_step(seconds, POUR_FLUIDITY);
    passes += server.last_pass_count();
  }
  bench.counters["live_cells"] = double(cells);
  bench.counters["passes"] = double(passes) / double(bench.iterations());
}

void BM_MoltenStepFrame(benchmark::State& bench) {
  run_steps(bench, 1.0 / 60.0, 60);
}
BENCHMARK(BM_MoltenStepFrame)->Unit(benchmark::kMicrosecond);

void BM_MoltenStepLongest(benchmark::State& bench) {
  run_steps(bench, 1.0, 4);
}
BENCHMARK(BM_MoltenStepLongest)->Unit(benchmark::kMicrosecond);

void BM_ScriptedPourOnServer(benchmark::State& bench) {
  const BladeMoldProfile profile;
  for (auto _ : bench) {
    MoltenPourState state;
    state.setup(profile);
    vellicor::testing::run_scripted_pour(state);
    benchmark::DoNotOptimize(state.get_volumetric_state());
  }
}
BENCHMARK(BM_ScriptedPourOnServer)->Unit(benchmark::kMillisecond);

}  // namespace

// The battle frame as a machine without a graphics card pays it: one drawn
// frame of scenes/combat/combat_ui_state at 1280×720 with the software
// rasteriser on one thread (aim 16 ms), idle and while a critical Strike
// plays (the same effects as bench_render_combat_frame's). The rasteriser's
// thread count is read when the driver starts, so each row is timed in a
// child that sets it first; this program itself never opens the driver (a
// child forked from a process whose driver threads run would hang).
#include <chrono>
#include <cstdlib>
#include <string>

#include "child_figures.h"
#include "combat_frame_loop.h"

namespace {

using Clock = std::chrono::steady_clock;

// A replay's own work counts here: the player's frame pays it too.
double one_thread_frame_ms(bool critical) {
  setenv("LP_NUM_THREADS", "1", 1);
  std::string error;
  if (!vellicor::engine::GlContext::ensure(&error) || !vellicor::engine::Renderer::get()) return -1;
  vellicor::bench::OffscreenFrame f;
  if (!vellicor::bench::open_battle(f)) return -1;
  vellicor::bench::CriticalStrikeLoop strike(f.tree.get_current_scene());
  if (!strike.ready()) return -1;
  f.settle(30);
  const int frames = 64;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    if (critical && strike.replay_due()) strike.replay();
    strike.frame(f);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

// The mean of a few children: one child's figure moves with the machine's load.
void BM_CombatFrameOneRasteriserThread(benchmark::State& state, bool critical) {
  double sum = 0;
  int runs = 0;
  for (auto _ : state) {
    double ms = -1;
    const bool reported = vellicor::bench::figures_from_child(
        [critical] { return one_thread_frame_ms(critical); }, ms);
    if (!reported || ms <= 0) {
      state.SkipWithError("the battle could not be drawn (no offscreen GL?)");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    sum += ms;
    ++runs;
  }
  state.counters["frame_ms"] = sum / runs;
}
BENCHMARK_CAPTURE(BM_CombatFrameOneRasteriserThread, idle, false)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CombatFrameOneRasteriserThread, critical_strike, true)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Frames of the battle scene (scenes/combat/combat_ui_state) at 1280×720
// on the offscreen GL context (target: at most 4 ms of CPU each): one idle,
// and one while a critical Strike plays (impact frame, flash, shake, hit
// stop and three floating texts). Each covers the tree's step, the redraws
// it asks for and the canvas. The whole drawn frame on one rasteriser
// thread is bench_render_combat_frame_one_thread's.
#include "combat_frame_loop.h"

namespace {

using vellicor::bench::CriticalStrikeLoop;
using vellicor::bench::OffscreenFrame;

void BM_CombatIdleFrame1280x720(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  OffscreenFrame f;
  if (!vellicor::bench::open_battle(f)) {
    state.SkipWithError("the battle scene is not registered");
    return;
  }
  f.settle(10);
  for (auto _ : state) f.frame();
  state.counters["draw_calls"] = f.draw_calls();
}
BENCHMARK(BM_CombatIdleFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_CombatCriticalStrikeFrame1280x720(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  OffscreenFrame f;
  if (!vellicor::bench::open_battle(f)) {
    state.SkipWithError("the battle scene is not registered");
    return;
  }
  CriticalStrikeLoop strike(f.tree.get_current_scene());
  if (!strike.ready()) {
    state.SkipWithError("the battle scene has no event bus");
    return;
  }
  for (int i = 0; i < 10; ++i) f.tree.step(1.0 / 60);
  for (auto _ : state) {
    if (strike.replay_due()) {
      state.PauseTiming();
      strike.replay();
      state.ResumeTiming();
    }
    strike.frame(f);
  }
  state.counters["draw_calls"] = f.draw_calls();
  state.counters["floating_texts"] =
      double(strike.root()->get_floating_combat_text_snapshots().size());
}
BENCHMARK(BM_CombatCriticalStrikeFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

// Memory over many battles in one process, as a long play pays it: twenty
// battles one after another, each a new battle scene (the scene changed to
// by path, as the map opens one) at the same window size, each played for a
// while with critical Strikes, their impact and floating texts. Reported
// after the 2nd and the 20th battle: the resident set, its high-water mark,
// and the heap's bytes in use and held. Aim: the 20th within 5 MiB of the
// 2nd, resident and high-water both.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "child_figures.h"
#include "combat_frame_loop.h"

namespace {

constexpr const char* BATTLE_SCENE = "scenes/combat/combat_ui_state";
constexpr int BATTLES = 20;
constexpr int FRAMES_A_BATTLE = 150;

struct Snapshot {
  double rss = -1;
  double peak = -1;
  double heap_in_use = -1;
  double heap_held = -1;
};

Snapshot snapshot() {
  const struct mallinfo2 m = mallinfo2();
  const double mib = 1024.0 * 1024.0;
  return {vellicor::bench::status_mib("VmRSS"), vellicor::bench::status_mib("VmHWM"),
          double(m.uordblks + m.hblkhd) / mib, double(m.arena + m.hblkhd) / mib};
}

struct Figures {
  Snapshot second;
  Snapshot last;
  int ok = 0;
};

// In the child: the battles, one after another in one tree.
Figures play_battles(int width, int height) {
  Figures figures;
  std::string error;
  if (!vellicor::engine::GlContext::ensure(&error) || !vellicor::engine::Renderer::get())
    return figures;
  vellicor::bench::OffscreenFrame f(vellicor::engine::Vector2i(width, height));
  f.register_game_scenes(false);
  if (!f.open(BATTLE_SCENE)) return figures;
  for (int battle = 1; battle <= BATTLES; ++battle) {
    if (battle > 1) {
      if (!f.tree.change_scene_to(BATTLE_SCENE)) return figures;
      f.frame();  // the change lands at the end of a frame
    }
    vellicor::bench::CriticalStrikeLoop strike(f.tree.get_current_scene());
    if (!strike.ready()) return figures;
    for (int i = 0; i < FRAMES_A_BATTLE; ++i) {
      if (i >= 30 && strike.replay_due()) strike.replay();
      strike.frame(f);
    }
    if (battle == 2) figures.second = snapshot();
  }
  figures.last = snapshot();
  figures.ok = 1;
  return figures;
}

void BM_TwentyBattlesMemory(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  Figures f;
  for (auto _ : state) {
    if (!vellicor::bench::figures_from_child([&] { return play_battles(width, height); }, f))
      f.ok = 0;
  }
  if (!f.ok) {
    state.SkipWithError("the battles could not be drawn (no offscreen GL context?)");
    return;
  }
  state.counters["rss_2nd_MiB"] = f.second.rss;
  state.counters["rss_20th_MiB"] = f.last.rss;
  state.counters["peak_2nd_MiB"] = f.second.peak;
  state.counters["peak_20th_MiB"] = f.last.peak;
  state.counters["heap_used_2nd_MiB"] = f.second.heap_in_use;
  state.counters["heap_used_20th_MiB"] = f.last.heap_in_use;
  state.counters["heap_held_2nd_MiB"] = f.second.heap_held;
  state.counters["heap_held_20th_MiB"] = f.last.heap_held;
}
BENCHMARK(BM_TwentyBattlesMemory)
    ->ArgNames({"width", "height"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

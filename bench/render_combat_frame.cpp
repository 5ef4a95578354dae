// Frames of the battle scene (scenes/combat/combat_ui_state) at 1280×720
// on the offscreen GL context (target: at most 4 ms of CPU each): one idle,
// and one while a critical Strike plays (impact frame, flash, shake, hit
// stop and three floating texts). Each covers the tree's step, the redraws
// it asks for and the canvas.
#include "combat_ui/combat_background.h"
#include "combat_ui/combat_event_bus.h"
#include "offscreen_frame.h"

using namespace vellicor::engine;

namespace {

void BM_CombatIdleFrame1280x720(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  vellicor::bench::OffscreenFrame f;
  vellicor::register_all_scenes(f.scenes);
  if (!f.open("scenes/combat/combat_ui_state")) {
    state.SkipWithError("the battle scene is not registered");
    return;
  }
  f.settle(10);
  for (auto _ : state) f.frame();
  state.counters["draw_calls"] = f.draw_calls();
}
BENCHMARK(BM_CombatIdleFrame1280x720)->Unit(benchmark::kMillisecond);

// The critical Strike is played again every eight frames (well inside its
// 0.18 s impact frame and the texts' 0.84 s), the texts of the one before
// taken away first, so every timed frame shows the same effects.
void BM_CombatCriticalStrikeFrame1280x720(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  vellicor::bench::OffscreenFrame f;
  vellicor::register_all_scenes(f.scenes);
  if (!f.open("scenes/combat/combat_ui_state")) {
    state.SkipWithError("the battle scene is not registered");
    return;
  }
  auto* root = dynamic_cast<vellicor::CombatBackground*>(f.tree.get_current_scene());
  vellicor::CombatEventBus* bus = root ? root->get_combat_event_bus() : nullptr;
  if (!bus) {
    state.SkipWithError("the battle scene has no event bus");
    return;
  }
  for (int i = 0; i < 10; ++i) f.tree.step(1.0 / 60);
  const Dictionary crit{{"hit", true}, {"critical", true}, {"damage", 14}};
  const Dictionary status{
      {"type", "status_feedback"},
      {"steps",
       Array{Dictionary{{"type", "floating_text"}, {"target_id", "blob_b"}, {"text", "Prone"}}}}};
  int64_t frame = 0;
  for (auto _ : state) {
    if (frame++ % 8 == 0) {
      state.PauseTiming();
      for (int i = root->get_child_count() - 1; i >= 0; --i) {
        Node* child = root->get_child(i);
        if (child->get_meta("combat_floating_text", false).as_bool()) root->remove_child(child);
      }
      // An attacker without a mark: every step plays at once.
      root->play_attack_event("bench_attacker", "blob_a", crit);
      bus->play_event(status);
      state.ResumeTiming();
    }
    f.frame();
  }
  state.counters["draw_calls"] = f.draw_calls();
  state.counters["floating_texts"] = double(root->get_floating_combat_text_snapshots().size());
}
BENCHMARK(BM_CombatCriticalStrikeFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

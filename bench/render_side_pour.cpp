// The side-pour screen at 1280x720 on the offscreen GL context, mid-pour:
// the cauldron filled and the chain held at the ideal opening, so the stream,
// the sprue glow, the gauge and the strip are all drawn. The step of the tree
// (the screen's metering and its whole draw pass) is timed with the GPU wait
// outside the timing; aim: at most 4 ms. The full frame with the GPU wait is
// reported apart.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "casting_ui/molten_side_pour_scene.h"
#include "offscreen_frame.h"

using vellicor::MoltenSidePourScene;
using vellicor::engine::Vector2;

namespace {

struct MidPour {
  vellicor::bench::OffscreenFrame frame;
  MoltenSidePourScene* screen = nullptr;

  MidPour() {
    frame.register_game_scenes(false);
    screen = dynamic_cast<MoltenSidePourScene*>(frame.open(vellicor::MOLTEN_SIDE_POUR_SCENE));
    frame.settle(1);
    hold_chain();
    frame.settle(3);
  }
  // A cauldron lasts a few seconds at this opening: a fresh one before it runs dry.
  void hold_chain() {
    screen->set_mold_profile(nullptr);
    screen->prepare_cauldron();
    const Vector2 handle = screen->get_chain_handle_rect().get_center();
    screen->begin_chain_pull_at_screen(handle);
    screen->drag_chain_pull_at_screen(handle +
                                      Vector2(0, 0.52 * screen->layout().chain_pull_travel()));
  }
  void keep_pouring() {
    if (screen->get_crafting_step() != MoltenSidePourScene::STEP_POUR ||
        screen->get_cauldron_volume() < 0.5) {
      hold_chain();
    }
  }
};

void BM_SidePourMidPourStep(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  MidPour scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.keep_pouring();
    state.ResumeTiming();
    scene.screen->queue_redraw();
    scene.frame.tree.step(1.0 / 60);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = scene.frame.draw_calls();
}
BENCHMARK(BM_SidePourMidPourStep)->Unit(benchmark::kMillisecond);

void BM_SidePourMidPourFrame(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  MidPour scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.keep_pouring();
    state.ResumeTiming();
    scene.screen->queue_redraw();
    scene.frame.frame();
  }
}
BENCHMARK(BM_SidePourMidPourFrame)->Unit(benchmark::kMillisecond);

}  // namespace

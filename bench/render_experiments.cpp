// The drawn prototypes on the offscreen GL context at 1280x720: a steady
// frame of the pull-chain cauldron demo, a frame of the analog clock with a
// redraw forced each time, and a steady frame of the 3D chain pour demo
// tipped and pouring (liquid mesh rebuilt, the 3D pass, the lava and
// parchment shaders) (target: 4 ms of CPU or less each).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "experiments/cauldron_3d_chain_pour_demo.h"
#include "experiments/ugly_analog_clock.h"
#include "scenes/all_scenes.h"

using namespace vellicor::engine;

namespace {

template <typename EachFrame>
void run_scene(benchmark::State& state, const char* path, EachFrame each_frame) {
  std::string error;
  if (!GlContext::ensure(&error) || !Renderer::get()) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  SceneRegistry scenes;
  vellicor::register_all_scenes(scenes);
  SceneTree tree;
  tree.set_scene_registry(&scenes);
  tree.get_root()->set_size(Vector2i(1280, 720));
  vellicor::add_root_nodes(tree);
  CanvasRenderer renderer(CanvasRenderer::Output::OFFSCREEN);
  renderer.attach(tree);
  tree.set_current_scene(scenes.instantiate(path));
  for (int i = 0; i < 3; ++i) tree.step(1.0 / 60);
  glFinish();
  for (auto _ : state) {
    each_frame(tree);
    tree.step(1.0 / 60);
    glFinish();
  }
  state.counters["draw_calls"] = renderer.last_stats().draw_calls;
  renderer.detach(tree);
}

void BM_PullChainCauldronDemoFrame1280x720(benchmark::State& state) {
  run_scene(state, "scenes/experiments/pull_chain_cauldron_demo", [](SceneTree&) {});
}
BENCHMARK(BM_PullChainCauldronDemoFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_AnalogClockRedrawFrame1280x720(benchmark::State& state) {
  run_scene(state, "scenes/experiments/analog_clock_demo", [](SceneTree& tree) {
    if (auto* clock = dynamic_cast<vellicor::UglyAnalogClock*>(tree.get_current_scene()))
      clock->queue_redraw();
  });
}
BENCHMARK(BM_AnalogClockRedrawFrame1280x720)->Unit(benchmark::kMillisecond);

void BM_Cauldron3DChainPourDemoFrame1280x720(benchmark::State& state) {
  bool tipped = false;
  run_scene(state, "scenes/experiments/cauldron_3d_chain_pour_demo", [&tipped](SceneTree& tree) {
    if (tipped) return;
    tipped = true;
    if (auto* demo = dynamic_cast<vellicor::Cauldron3DChainPourDemo*>(tree.get_current_scene()))
      demo->set_pull_ratio(0.64);
  });
}
BENCHMARK(BM_Cauldron3DChainPourDemoFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

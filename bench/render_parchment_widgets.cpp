// One frame of the parchment widget sheet at 1280x720 on the offscreen GL
// context, the node status box rendering its text off screen in that frame
// (target: at most 4 ms of CPU).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "scenes/all_scenes.h"

using namespace vellicor::engine;

namespace {

void BM_ParchmentWidgetsFrame1280x720(benchmark::State& state) {
  std::string error;
  if (!GlContext::ensure(&error) || !Renderer::get()) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  SceneRegistry scenes;
  vellicor::register_ui_scenes(scenes);
  SceneTree tree;
  tree.get_root()->set_size(Vector2i(1280, 720));
  CanvasRenderer renderer(CanvasRenderer::Output::OFFSCREEN);
  renderer.attach(tree);
  tree.set_current_scene(scenes.instantiate("scenes/dev/parchment_widgets"));
  for (int i = 0; i < 3; ++i) tree.step(1.0 / 60);
  glFinish();
  for (auto _ : state) {
    tree.step(1.0 / 60);
    glFinish();
  }
  state.counters["draw_calls"] = renderer.last_stats().draw_calls;
  renderer.detach(tree);
}
BENCHMARK(BM_ParchmentWidgetsFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

// One idle frame of the battle scene (scenes/combat/combat_ui_state) at
// 1280×720 on the offscreen GL context, nothing playing (target: at most
// 4 ms of CPU): the tree's step, the redraws it asks for and the canvas.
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

void BM_CombatIdleFrame1280x720(benchmark::State& state) {
  std::string error;
  if (!GlContext::ensure(&error) || !Renderer::get()) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  SceneRegistry scenes;
  vellicor::register_all_scenes(scenes);
  SceneTree tree;
  tree.get_root()->set_size(Vector2i(1280, 720));
  CanvasRenderer renderer(CanvasRenderer::Output::OFFSCREEN);
  renderer.attach(tree);
  if (!tree.set_current_scene(scenes.instantiate("scenes/combat/combat_ui_state"))) {
    state.SkipWithError("the battle scene is not registered");
    return;
  }
  // Past the start-up: shaders compiled, textures loaded, first layouts drawn.
  for (int i = 0; i < 10; ++i) tree.step(1.0 / 60);
  glFinish();
  for (auto _ : state) {
    tree.step(1.0 / 60);
    glFinish();  // the frame is done, not just queued
  }
  state.counters["draw_calls"] = renderer.last_stats().draw_calls;
  renderer.detach(tree);
}
BENCHMARK(BM_CombatIdleFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

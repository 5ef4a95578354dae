// The tavern hub on the offscreen GL context: one frame at 1280x720 with a
// passer-by behind the window and the customer on the way (target: 4 ms of
// CPU or less).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "scenes/all_scenes.h"
#include "tavern/tavern_customer_passerby_controller.h"

using namespace vellicor::engine;

namespace {

void BM_TavernHubFrame1280x720(benchmark::State& state) {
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
  tree.set_current_scene(scenes.instantiate("scenes/tavern/tavern_hub"));
  // 2 s in: the first passer-by is behind the window, the customer walks up.
  for (int i = 0; i < 120; ++i) tree.step(1.0 / 60);
  auto* passers = dynamic_cast<vellicor::TavernCustomerPasserbyController*>(
      tree.get_current_scene()->find_child("CustomerPasserby"));
  glFinish();
  for (auto _ : state) {
    // Keep someone behind the window for every measured frame.
    if (passers && passers->get_active_customer_count() == 0) passers->spawn_customer();
    tree.step(1.0 / 60);
    glFinish();
  }
  state.counters["draw_calls"] = renderer.last_stats().draw_calls;
  renderer.detach(tree);
}
BENCHMARK(BM_TavernHubFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

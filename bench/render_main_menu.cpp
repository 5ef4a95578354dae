// The start screen on the offscreen GL context: one frame at 1280x720 while
// the sign swings and the layers drift (target: 4 ms of CPU or less), and
// start-up from an empty tree to the first drawn frame, warm and cold (aim:
// under 300 ms).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <string>

#include "engine/canvas/canvas_renderer.h"
#include "engine/core/project_settings.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "game_assets/game_fonts.h"
#include "scenes/all_scenes.h"

using namespace vellicor::engine;

namespace {

bool gl_or_skip(benchmark::State& state) {
  std::string error;
  if (!GlContext::ensure(&error) || !Renderer::get()) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return false;
  }
  return true;
}

void BM_MainMenuFrame1280x720(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  SceneRegistry scenes;
  vellicor::register_all_scenes(scenes);
  SceneTree tree;
  tree.set_scene_registry(&scenes);
  tree.get_root()->set_size(Vector2i(1280, 720));
  CanvasRenderer renderer(CanvasRenderer::Output::OFFSCREEN);
  renderer.attach(tree);
  tree.set_current_scene(scenes.instantiate("scenes/menu/main_menu"));
  for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);
  glFinish();
  for (auto _ : state) {
    tree.step(1.0 / 60);
    glFinish();
  }
  state.counters["draw_calls"] = renderer.last_stats().draw_calls;
  renderer.detach(tree);
}
BENCHMARK(BM_MainMenuFrame1280x720)->Unit(benchmark::kMillisecond);

// Wall time from nothing (GL context included, on the first run) to the
// start screen's first frame on screen, along the program's own start: the
// faces, the scenes, the root nodes, then the main scene of the settings.
// Cold, the loader's cache is emptied first, so every picture, sound and
// shader is read and decoded again as at launch; warm, they are kept.
void start_up_to_first_frame(benchmark::State& state, bool cold) {
  for (auto _ : state) {
    if (cold) ResourceLoader::clear_cache();
    auto start = std::chrono::steady_clock::now();
    if (!gl_or_skip(state)) return;
    vellicor::register_game_fonts();
    SceneRegistry scenes;
    vellicor::register_all_scenes(scenes);
    SceneTree tree;
    tree.set_scene_registry(&scenes);
    tree.get_root()->set_size(Vector2i(1280, 720));
    vellicor::add_root_nodes(tree);
    CanvasRenderer renderer(CanvasRenderer::Output::OFFSCREEN);
    renderer.attach(tree);
    const std::string& main_scene = project_settings().main_scene;
    tree.set_current_scene(scenes.instantiate(main_scene), main_scene);
    tree.step(1.0 / 60);
    glFinish();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    renderer.detach(tree);
  }
}
void BM_StartUpToFirstFrame(benchmark::State& state) {
  start_up_to_first_frame(state, false);
}
void BM_ColdStartUpToFirstFrame(benchmark::State& state) {
  start_up_to_first_frame(state, true);
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

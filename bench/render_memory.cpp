// Memory of the dev scenes drawn offscreen at 1280×720: the resident set
// after 1,000 and after 8,000 drawn frames, and its high-water mark. Each
// scene runs in a child process of its own (the GL context is made there,
// after the fork), so one scene's caches and the allocator's leftovers do not
// count against the next. Aim: every dev scene under 150 MB at 8,000 frames,
// with no climb between 1,000 and 8,000.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <cstdio>
#include <string>
#include <vector>

#include "child_figures.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/core/text.h"
#include "engine/render/gl_context.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "game_assets/game_fonts.h"
#include "scenes/all_scenes.h"

using namespace vellicor;
using namespace vellicor::engine;

namespace {

constexpr int EARLY_FRAMES = 1000;
constexpr int LATE_FRAMES = 8000;

struct Figures {
  double rss_early = -1.0;
  double rss_late = -1.0;
  double high_water = -1.0;
  int ok = 0;
};

// In the child: draws the scene and measures.
Figures measure(const std::string& path) {
  Figures f;
  std::string error;
  if (GlContext::ensure(&error)) {
    register_game_fonts();
    SceneRegistry scenes;
    register_all_scenes(scenes);
    SceneTree tree;
    tree.set_scene_registry(&scenes);
    add_root_nodes(tree);
    tree.get_root()->set_size(Vector2i(1280, 720));
    CanvasRenderer renderer(CanvasRenderer::Output::OFFSCREEN);
    renderer.attach(tree);
    tree.set_current_scene(scenes.instantiate(path));
    for (int frame = 1; frame <= LATE_FRAMES; ++frame) {
      tree.step(1.0 / 60);
      glFinish();  // every frame drawn: the figures are the screen's, not the driver's queue
      if (frame == EARLY_FRAMES) f.rss_early = bench::status_mib("VmRSS");
    }
    glFinish();
    f.rss_late = bench::status_mib("VmRSS");
    f.high_water = bench::status_mib("VmHWM");
    f.ok = 1;
    renderer.detach(tree);
  }
  return f;
}

void BM_DevSceneMemory(benchmark::State& state, const std::string& path) {
  Figures f;
  for (auto _ : state) {
    if (!vellicor::bench::figures_from_child([&path] { return measure(path); }, f)) f.ok = 0;
  }
  if (!f.ok) {
    state.SkipWithError("the scene could not be drawn (no offscreen GL context?)");
    return;
  }
  state.counters["rss_1000_MiB"] = f.rss_early;
  state.counters["rss_8000_MiB"] = f.rss_late;
  state.counters["peak_MiB"] = f.high_water;
}

// One benchmark per dev scene, registered before the runner starts.
const bool registered = [] {
  SceneRegistry scenes;
  register_all_scenes(scenes);
  for (const std::string& path : scenes.paths()) {
    if (!begins_with(path, "scenes/dev/")) continue;
    benchmark::RegisterBenchmark(("BM_DevSceneMemory/" + path.substr(11)).c_str(),
                                 [path](benchmark::State& s) { BM_DevSceneMemory(s, path); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace

// The start screen on the offscreen GL context: one frame at 1280x720 while
// the sign swings and the layers drift (target: 4 ms of CPU or less), and
// start-up from an empty tree to the first drawn frame, warm and cold (aim:
// under 300 ms).
#include <chrono>
#include <string>

#include "engine/core/project_settings.h"
#include "engine/render/resource_loader.h"
#include "game_assets/game_fonts.h"
#include "offscreen_frame.h"

using namespace vellicor::engine;

namespace {

using vellicor::bench::gl_or_skip;
using vellicor::bench::OffscreenFrame;

void BM_MainMenuFrame1280x720(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  OffscreenFrame f;
  f.register_game_scenes(false);
  f.open("scenes/menu/main_menu");
  f.settle(30);
  for (auto _ : state) f.frame();
  state.counters["draw_calls"] = f.draw_calls();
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
    OffscreenFrame f;
    f.register_game_scenes(true);
    const std::string& main_scene = project_settings().main_scene;
    f.open(f.scenes.instantiate(main_scene), main_scene);
    f.frame();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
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

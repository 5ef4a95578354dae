// One frame of the parchment widget sheet at 1280x720 on the offscreen GL
// context, the node status box rendering its text off screen in that frame
// (target: at most 4 ms of CPU).
#include "dev_galleries/dev_galleries_scenes.h"
#include "offscreen_frame.h"

using namespace vellicor::engine;

namespace {

void BM_ParchmentWidgetsFrame1280x720(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  vellicor::bench::OffscreenFrame f;
  vellicor::register_dev_galleries_scenes(f.scenes);
  f.open("scenes/dev/parchment_widgets");
  f.settle(3);
  for (auto _ : state) f.frame();
  state.counters["draw_calls"] = f.draw_calls();
}
BENCHMARK(BM_ParchmentWidgetsFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

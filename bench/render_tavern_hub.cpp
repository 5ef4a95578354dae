// The tavern hub on the offscreen GL context: one frame at 1280x720 with a
// passer-by behind the window and the customer on the way (target: 4 ms of
// CPU or less).
#include "offscreen_frame.h"
#include "tavern/tavern_customer_passerby_controller.h"

using namespace vellicor::engine;

namespace {

void BM_TavernHubFrame1280x720(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  vellicor::bench::OffscreenFrame f;
  f.register_game_scenes(true);
  Node* scene = f.open("scenes/tavern/tavern_hub");
  // 2 s in: the first passer-by is behind the window, the customer walks up.
  f.settle(120);
  auto* passers = dynamic_cast<vellicor::TavernCustomerPasserbyController*>(
      scene->find_child("CustomerPasserby"));
  for (auto _ : state) {
    // Keep someone behind the window for every measured frame.
    if (passers && passers->get_active_customer_count() == 0) passers->spawn_customer();
    f.frame();
  }
  state.counters["draw_calls"] = f.draw_calls();
}
BENCHMARK(BM_TavernHubFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

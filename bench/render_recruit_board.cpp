// The recruit notice on the offscreen GL context: one frame at 1280x720
// while the crown display counts after a hire (target: 4 ms of CPU or less).
#include "guild_ui/crown_bank_display.h"
#include "guild_ui/recruit_board_panel.h"
#include "offscreen_frame.h"

using namespace vellicor::engine;

namespace {

void BM_RecruitBoardFrame1280x720(benchmark::State& state) {
  if (!vellicor::bench::gl_or_skip(state)) return;
  vellicor::bench::OffscreenFrame f;
  f.register_game_scenes(true);
  Node* scene = f.open("scenes/dev/recruit_board");
  f.settle(3);
  auto* panel = dynamic_cast<vellicor::RecruitBoardPanel*>(scene->find_child("RecruitBoardPanel"));
  auto* display = dynamic_cast<vellicor::CrownBankDisplay*>(scene->find_child("CrownBankDisplay"));
  int frame = 0;
  for (auto _ : state) {
    // A change every half second keeps the count and the toast running.
    if (frame++ % 30 == 0 && display) display->apply_delta(frame % 60 ? -7 : 7);
    if (panel && frame % 45 == 0) panel->next_page();
    f.frame();
  }
  state.counters["draw_calls"] = f.draw_calls();
}
BENCHMARK(BM_RecruitBoardFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

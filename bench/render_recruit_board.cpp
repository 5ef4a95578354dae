// The recruit notice on the offscreen GL context: one frame at 1280x720
// while the crown display counts after a hire (target: 4 ms of CPU or less).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "guild_ui/crown_bank_display.h"
#include "guild_ui/recruit_board_panel.h"
#include "scenes/all_scenes.h"

using namespace vellicor::engine;

namespace {

void BM_RecruitBoardFrame1280x720(benchmark::State& state) {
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
  tree.set_current_scene(scenes.instantiate("scenes/dev/recruit_board"));
  for (int i = 0; i < 3; ++i) tree.step(1.0 / 60);
  auto* panel = dynamic_cast<vellicor::RecruitBoardPanel*>(
      tree.get_current_scene()->find_child("RecruitBoardPanel"));
  auto* display = dynamic_cast<vellicor::CrownBankDisplay*>(
      tree.get_current_scene()->find_child("CrownBankDisplay"));
  glFinish();
  int frame = 0;
  for (auto _ : state) {
    // A change every half second keeps the count and the toast running.
    if (frame++ % 30 == 0 && display) display->apply_delta(frame % 60 ? -7 : 7);
    if (panel && frame % 45 == 0) panel->next_page();
    tree.step(1.0 / 60);
    glFinish();
  }
  state.counters["draw_calls"] = renderer.last_stats().draw_calls;
  renderer.detach(tree);
}
BENCHMARK(BM_RecruitBoardFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

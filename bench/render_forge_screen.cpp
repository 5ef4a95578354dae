// The forge screen on the offscreen GL context: one frame at 1280x720 during
// a held strike, with 42 sparks and a strike afterimage live. The first
// bench times tree.step alone, with glFinish outside the timing (target:
// 4 ms of CPU or less); the second the whole frame, glFinish included. The
// third times one blow through the screen, without drawing: the release of
// a hold on a spread blade, with all it refits, posts and rebuilds.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "forge_ui/procedural_sword_forge.h"
#include "offscreen_frame.h"

using namespace vellicor;
using namespace vellicor::engine;

namespace {

Vector2 blade_point(const ProceduralSwordForge& forge, double fraction) {
  const std::vector<Vector2> poly = forge.get_live_polygon();
  const size_t i = size_t(fraction * double(poly.size() / 2 - 1) + 0.5);
  return (poly[i] + poly[poly.size() - 1 - i]) * 0.5;
}

// Back to a fresh blade struck once (afterimage and sparks running) and
// held again, with the spark list full.
void set_up_held_strike(ProceduralSwordForge& forge) {
  forge.configure_forge(nullptr, {{"forge_heat", 0.8}}, 8201);
  forge.aim_at_blade_point(blade_point(forge, 0.5));
  forge.set_swing_power(0.6);
  forge.strike_at_current_power();
  forge.set_edge_strike_enabled(true);
  forge.begin_strike_hold_at_blade_point(blade_point(forge, 0.58));
  forge.set_swing_power(0.7);
  while (forge.get_sparks().size() < size_t(ForgeStrikeEffects::MAX_SPARKS))
    forge.spawn_sparks_for_test(Vector2(600, 380), 1.0, {{"heat_after", 1.0}});
}

struct ForgeFrame {
  SceneTree tree;
  CanvasRenderer renderer{CanvasRenderer::Output::OFFSCREEN};
  ProceduralSwordForge* forge = nullptr;

  ForgeFrame() {
    tree.get_root()->set_size(Vector2i(1280, 720));
    renderer.attach(tree);
    auto scene = build_procedural_sword_forge_scene();
    forge = dynamic_cast<ProceduralSwordForge*>(scene.get());
    tree.set_current_scene(std::move(scene));
    for (int i = 0; i < 3; ++i) tree.step(1.0 / 60);
    glFinish();
  }
  ~ForgeFrame() { renderer.detach(tree); }
};

using vellicor::bench::gl_or_skip;

void BM_ForgeHeldStrikeStep1280x720(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  ForgeFrame f;
  for (auto _ : state) {
    state.PauseTiming();
    set_up_held_strike(*f.forge);
    state.ResumeTiming();
    f.tree.step(1.0 / 60);
    state.PauseTiming();
    glFinish();  // keep the GPU queue from growing between iterations
    state.ResumeTiming();
  }
  state.counters["sparks"] = double(f.forge->get_sparks().size());
  state.counters["draw_calls"] = f.renderer.last_stats().draw_calls;
}
BENCHMARK(BM_ForgeHeldStrikeStep1280x720)->Unit(benchmark::kMillisecond);

void BM_ForgeHeldStrikeFrame1280x720(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  ForgeFrame f;
  for (auto _ : state) {
    state.PauseTiming();
    set_up_held_strike(*f.forge);
    state.ResumeTiming();
    f.tree.step(1.0 / 60);
    glFinish();  // the frame is done, not just queued
  }
  state.counters["vertices"] = f.renderer.last_stats().vertices;
}
BENCHMARK(BM_ForgeHeldStrikeFrame1280x720)->Unit(benchmark::kMillisecond);

// A blade spread by six heavy blows about its middle, then held at its
// middle: the release is the blow timed.
void set_up_spread_hold(ProceduralSwordForge& forge) {
  forge.configure_forge(nullptr, {{"forge_heat", 0.8}}, 8201);
  for (int i = 0; i < 6; ++i) {
    forge.aim_at_blade_point(blade_point(forge, 0.5 + 0.03 * (i % 3 - 1)));
    forge.set_swing_power(0.75);
    forge.strike_at_current_power();
  }
  forge.begin_strike_hold_at_blade_point(blade_point(forge, 0.5));
  forge.set_swing_power(0.72);
}

void BM_ForgeScreenStrike1280x720(benchmark::State& state) {
  SceneTree tree;
  tree.get_root()->set_size(Vector2i(1280, 720));
  auto scene = build_procedural_sword_forge_scene();
  auto* forge = dynamic_cast<ProceduralSwordForge*>(scene.get());
  tree.set_current_scene(std::move(scene));
  tree.step(1.0 / 60);
  for (auto _ : state) {
    state.PauseTiming();
    set_up_spread_hold(*forge);
    state.ResumeTiming();
    benchmark::DoNotOptimize(forge->release_strike_hold());
  }
}
BENCHMARK(BM_ForgeScreenStrike1280x720)->Unit(benchmark::kMicrosecond);

}  // namespace

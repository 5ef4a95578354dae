// The dungeon view at the default seed (240 x 96 cells, 3,836 of them drawn,
// 1,147 walls) at 1280x720 on the offscreen GL context: a frame that records
// the whole layout again, so it is drawn shape by shape (aim: at most 4 ms
// of CPU), and a frame in which only the camera moved, which draws the
// layout's bake (aim: at most 2 ms of CPU). Counters: what the last frame
// sent the driver.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "dungeon_ui/dungeon_ui_scenes.h"
#include "dungeon_ui/post_apoc_dungeon_view.h"
#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "offscreen_frame.h"

using namespace vellicor::engine;

namespace {

using vellicor::bench::gl_or_skip;

struct DungeonFrame {
  SceneRegistry scenes;
  SceneTree tree;
  CanvasRenderer renderer{CanvasRenderer::Output::OFFSCREEN};

  DungeonFrame() {
    vellicor::register_dungeon_ui_scenes(scenes);
    tree.get_root()->set_size(Vector2i(1280, 720));
    renderer.attach(tree);
    tree.set_current_scene(scenes.instantiate("scenes/dungeon/post_apoc_dungeon_view"));
    for (int i = 0; i < 3; ++i) frame();
  }
  ~DungeonFrame() { renderer.detach(tree); }
  void frame() {
    tree.step(1.0 / 60);
    glFinish();
  }
  vellicor::PostApocDungeonView* view() {
    return dynamic_cast<vellicor::PostApocDungeonView*>(tree.get_current_scene());
  }
};

// What the last frame sent the driver.
void report_stats(benchmark::State& state, const DungeonFrame& f) {
  state.counters["vertices"] = f.renderer.last_stats().vertices;
  state.counters["draw_calls"] = f.renderer.last_stats().draw_calls;
}

void BM_DungeonViewFullRedraw(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  DungeonFrame f;
  for (auto _ : state) {
    f.view()->queue_redraw();
    f.frame();
  }
  report_stats(state, f);
}
BENCHMARK(BM_DungeonViewFullRedraw)->Unit(benchmark::kMillisecond);

void BM_DungeonViewCameraMove(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  DungeonFrame f;
  Camera2D* camera = f.view()->get_node_as<Camera2D>("DungeonCamera");
  float dx = 7;
  for (auto _ : state) {
    camera->set_position(camera->get_position() + Vector2(dx, 0));
    dx = -dx;
    f.frame();
  }
  report_stats(state, f);
}
BENCHMARK(BM_DungeonViewCameraMove)->Unit(benchmark::kMillisecond);

// Zoomed in to one screen pixel a world pixel, the camera dragged steadily
// across the layout (24 pixels a frame): the bake is made again whenever
// the view leaves its margin.
void BM_DungeonViewPanZoomedIn(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  DungeonFrame f;
  Camera2D* camera = f.view()->get_node_as<Camera2D>("DungeonCamera");
  camera->set_zoom(Vector2(1, 1));
  const Vector2 start(700, 1536);
  camera->set_position(start);
  for (auto _ : state) {
    Vector2 at = camera->get_position() + Vector2(24, 0);
    if (at.x > 7000) at = start;
    camera->set_position(at);
    f.frame();
  }
  report_stats(state, f);
}
BENCHMARK(BM_DungeonViewPanZoomedIn)->Unit(benchmark::kMillisecond);

// A wheel step in or out every frame: the scale never holds still, so the
// layout is drawn shape by shape, at the fitted zoom (all of it on screen)
// or zoomed in (most of it off screen and left out).
void BM_DungeonViewZoomSteps(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  DungeonFrame f;
  if (state.range(0)) f.view()->get_node_as<Camera2D>("DungeonCamera")->set_zoom(Vector2(1.2, 1.2));
  double factor = vellicor::PostApocDungeonView::ZOOM_STEP;
  for (auto _ : state) {
    f.view()->zoom_about_screen_point(factor, Vector2(640, 360));
    factor = 1.0 / factor;
    f.frame();
  }
  report_stats(state, f);
}
BENCHMARK(BM_DungeonViewZoomSteps)
    ->ArgName("zoomed_in")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

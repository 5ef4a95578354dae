// The map canvas at 1280×720 on the offscreen GL context: steady frames of
// scenes/dev/map_canvas in shader mode (aim: at most 4 ms of CPU), panning
// frames of scenes/dev/map_canvas_chunks with the full chunk pixel budget
// spent every frame (aim: at most 4 ms of CPU), and, apart, the first frame,
// which builds the terrain mask and the tiles.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "map_ui/map_ui_scenes.h"
#include "offscreen_frame.h"
#include "parchment_widgets/parchment_background.h"

using namespace vellicor::engine;

namespace {

using vellicor::bench::gl_or_skip;

struct Canvas {
  SceneRegistry scenes;
  SceneTree tree;
  CanvasRenderer renderer{CanvasRenderer::Output::OFFSCREEN};

  explicit Canvas(const std::string& path) {
    vellicor::register_map_ui_scenes(scenes);
    tree.get_root()->set_size(Vector2i(1280, 720));
    renderer.attach(tree);
    tree.set_current_scene(scenes.instantiate(path));
  }
  ~Canvas() { renderer.detach(tree); }
  void frame() {
    tree.step(1.0 / 60);
    glFinish();
  }
  Camera2D* camera() { return tree.get_current_scene()->get_node_as<Camera2D>("Camera"); }
};

void BM_MapCanvasFirstFrame(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  for (auto _ : state) {
    Canvas canvas("scenes/dev/map_canvas");
    canvas.frame();
  }
}
BENCHMARK(BM_MapCanvasFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapCanvasSteadyFrame(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  Canvas canvas("scenes/dev/map_canvas");
  for (int i = 0; i < 3; ++i) canvas.frame();
  for (auto _ : state) canvas.frame();
}
BENCHMARK(BM_MapCanvasSteadyFrame)->Unit(benchmark::kMillisecond);

void BM_MapCanvasChunksPanning(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  Canvas canvas("scenes/dev/map_canvas_chunks");
  canvas.frame();
  Camera2D* camera = canvas.camera();
  // 97 units a frame to the right: new chunks keep coming into view, so
  // every frame spends the whole pixel budget.
  for (auto _ : state) {
    camera->set_position(camera->get_position() + Vector2(97, 0));
    canvas.frame();
  }
}
BENCHMARK(BM_MapCanvasChunksPanning)->Unit(benchmark::kMillisecond);

}  // namespace

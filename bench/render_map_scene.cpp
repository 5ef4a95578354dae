// The map scene at 1280×720 on the offscreen GL context, after the character
// selection has handed the map over: steady frames with the start nodes
// offered, and frames while the act is walked (fades, travel lines, reveals
// and camera pans every frame). Aim: at most 4 ms of CPU a frame. The first
// frame, which builds the terrain mask, the tiles and the act, is reported
// apart.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "offscreen_frame.h"
#include "parchment_widgets/parchment_character_selector.h"
#include "scenes/all_scenes.h"

using namespace vellicor::engine;

namespace {

constexpr const char* MAP_SCENE = "scenes/map/parchment_canvas";

using vellicor::bench::gl_or_skip;

struct MapScene {
  SceneRegistry scenes;
  SceneTree tree;
  CanvasRenderer renderer{CanvasRenderer::Output::OFFSCREEN};

  MapScene() {
    vellicor::register_all_scenes(scenes);
    tree.set_scene_registry(&scenes);
    tree.get_root()->set_size(Vector2i(1280, 720));
    renderer.attach(tree);
    tree.set_current_scene(scenes.instantiate(MAP_SCENE));
  }
  ~MapScene() { renderer.detach(tree); }
  void frame() {
    tree.step(1.0 / 60);
    glFinish();
  }
  template <typename T>
  T* node(const char* path) {
    return tree.get_current_scene()->get_node_as<T>(path);
  }
  void hand_over() {
    auto* selector = node<vellicor::ParchmentCharacterSelector>("CharacterSelector");
    auto* selection = node<vellicor::CharacterSelectionController>("CharacterSelectionController");
    selector->candidate_selected.emit(selector->get_focused_candidate_index());
    while (selection->is_selection_fading()) frame();
  }
};

void BM_MapSceneFirstFrame(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  for (auto _ : state) {
    MapScene scene;
    scene.frame();
  }
}
BENCHMARK(BM_MapSceneFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapSceneSteadyFrame(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  MapScene scene;
  scene.frame();
  scene.hand_over();
  for (int i = 0; i < 3; ++i) scene.frame();
  for (auto _ : state) scene.frame();
}
BENCHMARK(BM_MapSceneSteadyFrame)->Unit(benchmark::kMillisecond);

void BM_MapSceneWalkingFrame(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  MapScene scene;
  scene.frame();
  scene.hand_over();
  auto* view = scene.node<vellicor::ActMapView>("ActMapView");
  for (auto _ : state) {
    const std::vector<int64_t> offered = view->get_reachable_node_ids();
    if (!offered.empty()) {
      view->select_node(offered.front());
    } else if (!view->is_animating() && view->get_current_node_id() != -1) {
      state.PauseTiming();
      view->generate_map();  // the journey's end: walk a new act
      state.ResumeTiming();
    }
    scene.frame();
  }
}
BENCHMARK(BM_MapSceneWalkingFrame)->Unit(benchmark::kMillisecond);

}  // namespace

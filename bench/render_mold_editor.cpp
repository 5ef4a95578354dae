// The mold editor at 1280x720 on the offscreen GL context with a full pool:
// the default mold poured through the cauldron's chain valve until the metal
// fills it, on the liquid back end the pour state uses by default. The step
// of the tree (the editor's update and its whole draw pass) is timed with the
// GPU wait outside the timing; aim: at most 4 ms. The full frame with the
// GPU wait is reported apart.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "casting_ui/procedural_mold_editor.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "scenes/all_scenes.h"

using namespace vellicor::engine;
using vellicor::ProceduralMoldEditor;

namespace {

bool gl_or_skip(benchmark::State& state) {
  std::string error;
  if (!GlContext::ensure(&error) || !Renderer::get()) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return false;
  }
  return true;
}

struct PouredEditor {
  SceneRegistry scenes;
  SceneTree tree;
  CanvasRenderer renderer{CanvasRenderer::Output::OFFSCREEN};
  ProceduralMoldEditor* editor = nullptr;

  PouredEditor() {
    vellicor::register_all_scenes(scenes);
    tree.set_scene_registry(&scenes);
    tree.get_root()->set_size(Vector2i(1280, 720));
    renderer.attach(tree);
    tree.set_current_scene(scenes.instantiate(vellicor::PROCEDURAL_MOLD_EDITOR_SCENE));
    editor = dynamic_cast<ProceduralMoldEditor*>(tree.get_current_scene());
    tree.step(0.0);
    // Cauldron after cauldron through a valve a little over half open.
    for (int cauldron = 0; cauldron < 24 && editor->get_pour_state().fill_fraction() < 0.95;
         ++cauldron) {
      // Fresh hot metal from the furnace for every cauldron.
      editor->prepare_ladle_from_furnace({{"heat", 1.0}});
      const Vector2 handle = editor->get_chain_handle_rect().get_center();
      editor->begin_chain_pull_at_screen(handle);
      editor->drag_chain_pull_at_screen(handle + Vector2(0, 26));
      for (int i = 0; i < 600 && editor->steps().valve().held(); ++i) {
        editor->update_cauldron_pour(1.0 / 60);
      }
      // Let the metal run along the mold before the next cauldron.
      for (int i = 0; i < 90; ++i) editor->get_pour_state().simulate_fluid_step(1.0 / 60);
    }
    editor->set_tool("move");
    tree.step(1.0 / 60);
    glFinish();
  }
  ~PouredEditor() { renderer.detach(tree); }
};

void BM_MoldEditorFullPoolStep(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  PouredEditor scene;
  for (auto _ : state) {
    scene.editor->queue_redraw();
    scene.tree.step(1.0 / 60);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["fill"] = scene.editor->get_pour_state().fill_fraction();
  state.counters["blobs"] = double(
      scene.editor->get_pour_state().get_volumetric_state().get_array("render_blobs").size());
}
BENCHMARK(BM_MoldEditorFullPoolStep)->Unit(benchmark::kMillisecond);

void BM_MoldEditorFullPoolFrame(benchmark::State& state) {
  if (!gl_or_skip(state)) return;
  PouredEditor scene;
  for (auto _ : state) {
    scene.editor->queue_redraw();
    scene.tree.step(1.0 / 60);
    glFinish();
  }
}
BENCHMARK(BM_MoldEditorFullPoolFrame)->Unit(benchmark::kMillisecond);

}  // namespace

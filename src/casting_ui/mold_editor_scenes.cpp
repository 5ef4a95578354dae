// The mold editor scene, and two dev scenes that pour it: the cauldron
// filled and its chain held half open, so a screenshot shows the machine,
// the stream and the metal in the mold; and the same pour let go, so the
// stat panel shows the poured blade.
#include "casting_ui/mold_editor_scenes.h"

#include <memory>

#include "casting_ui/procedural_mold_editor.h"
#include "engine/scene/node.h"

namespace vellicor {

namespace {

constexpr const char* MOLD_EDITOR_POUR_DEV_SCENE = "scenes/dev/mold_editor_pour";
constexpr const char* MOLD_EDITOR_RESULT_DEV_SCENE = "scenes/dev/mold_editor_result";

// Drives the editor it sits in on its first frame (after the editor's own
// start-up), then keeps the chain held so the pour goes on.
class MoldEditorPourScript : public engine::Node {
 public:
  // `let_go`: the chain is released after the pour, which judges it.
  explicit MoldEditorPourScript(bool let_go)
      : engine::Node("MoldEditorPourScript"), let_go_(let_go) {}
  void _ready() override { set_process(true); }
  void _process(double) override {
    if (started_) return;
    started_ = true;
    auto* editor = dynamic_cast<ProceduralMoldEditor*>(get_parent());
    if (!editor) return;
    editor->prepare_ladle_from_furnace();
    const engine::Vector2 handle = editor->get_chain_handle_rect().get_center();
    editor->begin_chain_pull_at_screen(handle);
    editor->drag_chain_pull_at_screen(handle + engine::Vector2(0, 26) * editor->layout().scale());
    for (int i = 0; i < 45; ++i) editor->update_cauldron_pour(1.0 / 60);
    if (let_go_) editor->end_chain_pull();
  }

 private:
  bool let_go_ = false;
  bool started_ = false;
};

std::unique_ptr<engine::Node> build_mold_editor_pour_dev_scene(bool let_go) {
  auto scene = build_procedural_mold_editor_scene();
  scene->add_child(std::make_unique<MoldEditorPourScript>(let_go));
  return scene;
}

}  // namespace

void add_mold_editor_scenes(engine::SceneRegistry& registry) {
  registry.add(PROCEDURAL_MOLD_EDITOR_SCENE, build_procedural_mold_editor_scene);
  registry.add(MOLD_EDITOR_POUR_DEV_SCENE, [] { return build_mold_editor_pour_dev_scene(false); });
  registry.add(MOLD_EDITOR_RESULT_DEV_SCENE, [] { return build_mold_editor_pour_dev_scene(true); });
}

}  // namespace vellicor

// The mold editor scene, and a dev scene that pours it: the cauldron filled
// and its chain held half open, so a screenshot shows the machine, the
// stream and the metal in the mold.
#include "casting_ui/mold_editor_scenes.h"

#include <memory>

#include "casting_ui/procedural_mold_editor.h"
#include "engine/scene/node.h"

namespace vellicor {

namespace {

constexpr const char* MOLD_EDITOR_POUR_DEV_SCENE = "scenes/dev/mold_editor_pour";

// Drives the editor it sits in on its first frame (after the editor's own
// start-up), then keeps the chain held so the pour goes on.
class MoldEditorPourScript : public engine::Node {
 public:
  MoldEditorPourScript() : engine::Node("MoldEditorPourScript") {}
  void _ready() override { set_process(true); }
  void _process(double) override {
    if (started_) return;
    started_ = true;
    auto* editor = dynamic_cast<ProceduralMoldEditor*>(get_parent());
    if (!editor) return;
    editor->prepare_ladle_from_furnace();
    const engine::Vector2 handle = editor->get_chain_handle_rect().get_center();
    editor->begin_chain_pull_at_screen(handle);
    editor->drag_chain_pull_at_screen(handle + engine::Vector2(0, 26) * editor->get_layout().scale);
    for (int i = 0; i < 45; ++i) editor->update_cauldron_pour(1.0 / 60);
  }

 private:
  bool started_ = false;
};

std::unique_ptr<engine::Node> build_mold_editor_pour_dev_scene() {
  auto scene = build_procedural_mold_editor_scene();
  scene->add_child(std::make_unique<MoldEditorPourScript>());
  return scene;
}

}  // namespace

void register_mold_editor_scenes(engine::SceneRegistry& registry) {
  registry.add(PROCEDURAL_MOLD_EDITOR_SCENE, build_procedural_mold_editor_scene);
  registry.add(MOLD_EDITOR_POUR_DEV_SCENE, build_mold_editor_pour_dev_scene);
}

}  // namespace vellicor

// The mold editor scene.
#include "crafting_ui/procedural_mold_editor.h"
#include "scenes/all_scenes.h"

namespace vellicor {

void register_mold_editor_scenes(engine::SceneRegistry& registry) {
  registry.add(PROCEDURAL_MOLD_EDITOR_SCENE, build_procedural_mold_editor_scene);
}

}  // namespace vellicor

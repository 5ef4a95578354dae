// Forge scenes: the blacksmith's reactions on their own, for development.
#include "crafting_ui/blacksmith_reaction_dev_scene.h"
#include "scenes/all_scenes.h"

namespace vellicor {

void register_forge_scenes(engine::SceneRegistry& registry) {
  registry.add(BLACKSMITH_REACTION_DEV_SCENE, build_blacksmith_reaction_dev_scene);
}

}  // namespace vellicor

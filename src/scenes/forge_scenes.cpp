// Forge scenes: the hammering screen, and the blacksmith's reactions on
// their own for development.
#include "crafting_ui/blacksmith_reaction_dev_scene.h"
#include "crafting_ui/procedural_sword_forge.h"
#include "scenes/all_scenes.h"

namespace vellicor {

void register_forge_scenes(engine::SceneRegistry& registry) {
  registry.add(BLACKSMITH_REACTION_DEV_SCENE, build_blacksmith_reaction_dev_scene);
  registry.add(PROCEDURAL_SWORD_FORGE_SCENE, build_procedural_sword_forge_scene);
}

}  // namespace vellicor

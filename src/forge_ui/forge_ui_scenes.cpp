/*
 * Pairs the path constant of each forge scene with its builder in the caller's registry. Builders
 * are handed over as functions and not called here, so a new scene needs its own pair.
 */
#include "forge_ui/forge_ui_scenes.h"

#include "forge_ui/blacksmith_reaction_dev_scene.h"
#include "forge_ui/procedural_sword_forge.h"
#include "forge_ui/procedural_sword_forge_dev_scenes.h"

namespace vellicor {

void register_forge_ui_scenes(engine::SceneRegistry& registry) {
  registry.add(BLACKSMITH_REACTION_DEV_SCENE, build_blacksmith_reaction_dev_scene);
  registry.add(PROCEDURAL_SWORD_FORGE_SCENE, build_procedural_sword_forge_scene);
  registry.add(FORGE_HELD_DEV_SCENE, build_forge_held_dev_scene);
  registry.add(FORGE_FINISHED_DEV_SCENE, build_forge_finished_dev_scene);
  registry.add(FORGE_BROKEN_DEV_SCENE, build_forge_broken_dev_scene);
}

}  // namespace vellicor

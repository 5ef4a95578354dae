/*
 * Gathers the battle registrations: grid and dice scenes through their own functions, the impact
 * scene directly by path and builder.
 */
#include "scenes/all_scenes.h"
#include "scenes/combat_grid_scenes.h"
#include "scenes/combat_impact_scene.h"
#include "scenes/dice_roll_scene.h"

namespace vellicor {

void register_combat_scenes(engine::SceneRegistry& registry) {
  register_combat_grid_scenes(registry);
  register_dice_roll_scene(registry);
  registry.add(COMBAT_IMPACT_DEV_SCENE, build_combat_impact_scene);
}

}  // namespace vellicor

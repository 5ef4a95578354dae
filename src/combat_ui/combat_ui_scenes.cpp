/*
 * Binds the scene paths to the functions that build their node trees; the dice roll scene
 * registers through its own helper, and registering a builder here does not run it.
 */
#include "combat_ui/combat_ui_scenes.h"

#include "combat_ui/combat_board_dev_scene.h"
#include "combat_ui/combat_dice_roll_scene.h"
#include "combat_ui/combat_impact_scene.h"
#include "combat_ui/combat_ui_state_scene.h"

namespace vellicor {

void register_combat_ui_scenes(engine::SceneRegistry& registry) {
  registry.add(COMBAT_BOARD_DEV_SCENE, build_combat_board_dev_scene);
  registry.add(CREATURE_SHOWCASE_DEV_SCENE, build_creature_showcase_dev_scene);
  registry.add(COMBAT_UI_STATE_SCENE, build_combat_ui_state_scene);
  add_dice_roll_scene(registry);
  registry.add(COMBAT_IMPACT_DEV_SCENE, build_combat_impact_scene);
}

}  // namespace vellicor

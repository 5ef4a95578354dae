// The prototype scenes: the pull chain demos, the analog clock, the sword
// presentation, the blade outline, Beep's previews, the workshop mock-ups and
// the two 3D cauldron demos.
#include "experiments/experiment_scenes.h"
#include "experiments/beep_animation_preview.h"
#include "experiments/cauldron_3d_chain_pour_demo.h"
#include "experiments/cauldron_3d_tip_reference.h"
#include "experiments/pull_chain_cauldron_demo.h"
#include "experiments/sword_presentation.h"
#include "experiments/sword_template_outline_overlay.h"
#include "experiments/ugly_analog_clock.h"
#include "experiments/workshop_floor_scenes.h"
#include "scenes/all_scenes.h"

namespace vellicor {

void register_experiment_scenes(engine::SceneRegistry& registry) {
  registry.add(PULL_CHAIN_DEMO_SCENE, build_pull_chain_demo_scene);
  registry.add(PULL_CHAIN_CAULDRON_DEMO_SCENE, build_pull_chain_cauldron_demo_scene);
  registry.add(ANALOG_CLOCK_DEMO_SCENE, build_analog_clock_demo_scene);
  registry.add(SMUG_SWORD_PRESENTATION_SCENE, build_smug_sword_presentation_scene);
  registry.add(BLADE_OUTLINE_OVERLAY_SCENE, build_blade_outline_overlay_scene);
  registry.add(SPRITE_ATTACK_PREVIEW_SCENE, build_sprite_attack_preview_scene);
  registry.add(SPRITE_WALK_PREVIEW_SCENE, build_sprite_walk_preview_scene);
  registry.add(WORKSHOP_FLOOR_ZOOM_SCENE, build_workshop_floor_zoom_scene);
  registry.add(WORKSHOP_VOID_SCENE, build_workshop_void_scene);
  registry.add(CAULDRON_3D_CHAIN_POUR_DEMO_SCENE, build_cauldron_3d_chain_pour_demo_scene);
  registry.add(CAULDRON_3D_TIP_REFERENCE_SCENE, build_cauldron_3d_tip_reference_scene);
}

}  // namespace vellicor

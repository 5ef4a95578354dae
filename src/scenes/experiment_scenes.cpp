// The prototype scenes: the pull chain demos, the analog clock and the sword
// presentation.
#include "experiments/experiment_scenes.h"
#include "experiments/pull_chain_cauldron_demo.h"
#include "experiments/sword_presentation.h"
#include "experiments/ugly_analog_clock.h"
#include "scenes/all_scenes.h"

namespace vellicor {

void register_experiment_scenes(engine::SceneRegistry& registry) {
  registry.add(PULL_CHAIN_DEMO_SCENE, build_pull_chain_demo_scene);
  registry.add(PULL_CHAIN_CAULDRON_DEMO_SCENE, build_pull_chain_cauldron_demo_scene);
  registry.add(ANALOG_CLOCK_DEMO_SCENE, build_analog_clock_demo_scene);
  registry.add(SMUG_SWORD_PRESENTATION_SCENE, build_smug_sword_presentation_scene);
}

}  // namespace vellicor

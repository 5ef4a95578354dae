/*
 * Offers a registration function that leaves the registry as it is.
 */
#include "scenes/all_scenes.h"

namespace vellicor {

void register_ui_scenes(engine::SceneRegistry& registry) {
  (void)registry;
}

}  // namespace vellicor

#include "scenes/all_scenes.h"

namespace vellicor {

void register_combat_scenes(engine::SceneRegistry& registry) {
  (void)registry;
}

}  // namespace vellicor

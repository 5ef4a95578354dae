#include "scenes/all_scenes.h"
#include "scenes/combat_grid_scenes.h"

namespace vellicor {

void register_combat_scenes(engine::SceneRegistry& registry) {
  register_combat_grid_scenes(registry);
}

}  // namespace vellicor

// The tavern hub.
#include "scenes/all_scenes.h"
#include "tavern/tavern_hub_scene.h"

namespace vellicor {

void register_tavern_scenes(engine::SceneRegistry& registry) {
  registry.add(TAVERN_HUB_SCENE, build_tavern_hub_scene);
}

}  // namespace vellicor

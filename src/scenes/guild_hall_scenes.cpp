// The guild hall.
#include "guild_hall/guild_hall_scene.h"
#include "scenes/all_scenes.h"

namespace vellicor {

void register_guild_hall_scenes(engine::SceneRegistry& registry) {
  registry.add(GUILD_HALL_SCENE, build_guild_hall_scene);
}

}  // namespace vellicor

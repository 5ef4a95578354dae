// The guild's dev scenes: the recruit notice with its purse.
#include "guild_ui/recruit_board_scene.h"
#include "scenes/all_scenes.h"

namespace vellicor {

void register_guild_scenes(engine::SceneRegistry& registry) {
  registry.add(RECRUIT_BOARD_DEV_SCENE, build_recruit_board_dev_scene);
}

}  // namespace vellicor

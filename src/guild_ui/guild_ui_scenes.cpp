/*
 * Pairs the recruit board's scene path with its builder in the registry.
 */
#include "guild_ui/guild_ui_scenes.h"

#include "guild_ui/recruit_board_scene.h"

namespace vellicor {

void register_guild_ui_scenes(engine::SceneRegistry& registry) {
  registry.add(RECRUIT_BOARD_DEV_SCENE, build_recruit_board_dev_scene);
}

}  // namespace vellicor

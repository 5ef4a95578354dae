// The guild hall: its four-layer backdrop scaled to cover the window, and
// the sale booth with its weapon mount slots standing on the hall's floor.
#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"

namespace vellicor {

inline constexpr const char* GUILD_HALL_SCENE = "scenes/guild_hall/guild_hall";
inline constexpr const char* GUILD_HALL_LAYER_PICTURES[] = {
    "assets/generated/guild_hall/layers/far_hall.png",
    "assets/generated/guild_hall/layers/upper_architecture.png",
    "assets/generated/guild_hall/layers/floor_plane.png",
    "assets/generated/guild_hall/layers/foreground_lip.png",
};

std::unique_ptr<engine::Node> build_guild_hall_scene();

// Registers the guild hall under GUILD_HALL_SCENE.
void register_guild_hall_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

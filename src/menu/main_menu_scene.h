// The start screen and the ritual cavern backdrop as scene trees: the
// layers with their pictures, the title sign, the parchment fill behind
// everything (seen where a picture is missing) and the screen effects.
#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"

namespace vellicor {

inline constexpr const char* MAIN_MENU_SCENE = "scenes/menu/main_menu";
inline constexpr const char* RITUAL_BACKDROP_SCENE = "scenes/dev/ritual_backdrop";

// Layer pictures, in the order of the layer names (content).
inline constexpr const char* MAIN_MENU_LAYER_PICTURES[] = {
    "assets/generated/main_menu/layers/sky.png",
    "assets/generated/main_menu/layers/far_canyon.png",
    "assets/generated/main_menu/layers/mid_canyon.png",
    "assets/generated/main_menu/layers/near_rocks.png",
    "assets/generated/main_menu/layers/foreground_sand.png",
    "assets/generated/main_menu/layers/dust_vignette.png",
};
inline constexpr const char* RITUAL_LAYER_PICTURES[] = {
    "assets/generated/ritual_cavern/layers/far_cavern.png",
    "assets/generated/ritual_cavern/layers/rear_architecture.png",
    "assets/generated/ritual_cavern/layers/play_floor.png",
    "assets/generated/ritual_cavern/layers/ritual_shrine.png",
    "assets/generated/ritual_cavern/layers/foreground_frame.png",
};

std::unique_ptr<engine::Node> build_main_menu_scene();
std::unique_ptr<engine::Node> build_ritual_backdrop_scene();

// Registers the start screen (with its layer pictures to decode early) and
// the ritual backdrop.
void register_menu_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

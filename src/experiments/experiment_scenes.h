// The prototype scenes, each a standalone scene no screen opens: the pull
// chain alone, the chain tipping a flat cauldron, the analog clock on the
// world clock, the sword presentation, the blade outline on a table, Beep's
// attack and walk previews, and the two top-down workshop mock-ups.
#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "engine/scene/scene_registry.h"

namespace vellicor {

inline constexpr const char* PULL_CHAIN_DEMO_SCENE = "scenes/experiments/pull_chain_demo";
// The frames of the cauldron tipping forward, upright to fully tipped.
inline constexpr const char* CAULDRON_TIP_FORWARD_FRAME_PATTERN =
    "assets/generated/experiments/cauldron_tip_forward/frame_%02d.png";
inline constexpr int CAULDRON_TIP_FORWARD_FRAME_COUNT = 16;

std::unique_ptr<engine::Node> build_pull_chain_demo_scene();
std::unique_ptr<engine::Node> build_pull_chain_cauldron_demo_scene();
std::unique_ptr<engine::Node> build_analog_clock_demo_scene();
std::unique_ptr<engine::Node> build_smug_sword_presentation_scene();
std::unique_ptr<engine::Node> build_blade_outline_overlay_scene();
std::unique_ptr<engine::Node> build_sprite_attack_preview_scene();
std::unique_ptr<engine::Node> build_sprite_walk_preview_scene();
std::unique_ptr<engine::Node> build_workshop_floor_zoom_scene();
std::unique_ptr<engine::Node> build_workshop_void_scene();

// Registers every prototype scene above, and the two 3D cauldron demos,
// under scenes/experiments.
void register_experiments_scenes(engine::SceneRegistry& registry);

}  // namespace vellicor

// Small development scenes that put the forge screen in one state each, for
// looking at its drawing: a held edge strike with its gauge and preview, a
// finished blade and a broken one.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace vellicor {

inline constexpr const char* FORGE_HELD_DEV_SCENE = "scenes/dev/forge_held";
inline constexpr const char* FORGE_FINISHED_DEV_SCENE = "scenes/dev/forge_finished";
inline constexpr const char* FORGE_BROKEN_DEV_SCENE = "scenes/dev/forge_broken";

std::unique_ptr<engine::Node> build_forge_held_dev_scene();
std::unique_ptr<engine::Node> build_forge_finished_dev_scene();
std::unique_ptr<engine::Node> build_forge_broken_dev_scene();

}  // namespace vellicor

// A small development scene for the blacksmith's reactions: the presenter in
// the middle of the window, fed a scripted round of strikes and finishes so
// every reaction, its animation and its return to idle can be watched.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace vellicor {

inline constexpr const char* BLACKSMITH_REACTION_DEV_SCENE = "scenes/dev/blacksmith_reactions";

std::unique_ptr<engine::Node> build_blacksmith_reaction_dev_scene();

}  // namespace vellicor

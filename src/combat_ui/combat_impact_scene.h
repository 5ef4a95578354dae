// scenes/dev/combat_impact: a framed stand-in stage under a battle camera
// with two target dummies; on the first frame and on Space a critical hit
// for 12 runs through the event bus, the presentation director and the
// impact feedback layer.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace vellicor {

inline constexpr const char* COMBAT_IMPACT_DEV_SCENE = "scenes/dev/combat_impact";

std::unique_ptr<engine::Node> build_combat_impact_scene();

}  // namespace vellicor

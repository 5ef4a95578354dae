// The battle scene: the combat scene root with its named services, the
// default encounter's marks and the parchment under it. The act map's
// combat button changes the whole scene to it; it has no way back of its own.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace vellicor {

inline constexpr const char* COMBAT_UI_STATE_SCENE = "scenes/combat/combat_ui_state";

std::unique_ptr<engine::Node> build_combat_ui_state_scene();

}  // namespace vellicor

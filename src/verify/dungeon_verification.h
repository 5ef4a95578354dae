// The dungeon generator's headless verification suite: fixed seeds checked
// against the layout contract and the generator's guarantees, one case each.
#pragma once

#include <functional>
#include <string>

#include "dungeon/dungeon_layout.h"
#include "engine/core/task_registry.h"

namespace vellicor {

inline constexpr const char* DUNGEON_VERIFICATION_SUITE = "POST_APOC_DUNGEON_VERIFICATION";

// Test seam: called with the case's name on every layout a case generates,
// before the case looks at it, so a test can break one rule on purpose.
using DungeonLayoutTamper = std::function<void(const std::string& case_name, DungeonLayout&)>;

// Runs the eight cases in order, each on fresh generators.
engine::TaskReport run_dungeon_verification(const DungeonLayoutTamper& tamper = {});

}  // namespace vellicor

// The forge screen's two headless verification suites, run on the screen as
// its scene builds it: 8 cases on the held strike and 14 on the scene's
// contract (its nodes, the fixed planform view, the strike mode control, the
// edge press, the default malleability, the design outline, no hit
// guidance, the blacksmith's reactions and a neutral finish). They reach the
// screen only through its public operations, its per-frame update and key
// handler, its named nodes and the forge state record.
#pragma once

#include <string>

#include "engine/core/task_registry.h"

namespace vellicor {

inline constexpr const char* PROCEDURAL_SWORD_FORGE_HOLD_SUITE =
    "PROCEDURAL_SWORD_FORGE_HOLD_VERIFICATION";
inline constexpr const char* PROCEDURAL_SWORD_FORGE_SCENE_SUITE =
    "PROCEDURAL_SWORD_FORGE_SCENE_VERIFICATION";

// Each builds the scene at `scene_path` from the running tree's scene
// registry, waits its frames through `ctx` and finishes it with the report
// (status 0 when every case passed, else 1).
void run_procedural_sword_forge_hold_verification(engine::TaskContext& ctx,
                                                  const std::string& scene_path);
void run_procedural_sword_forge_scene_verification(engine::TaskContext& ctx,
                                                   const std::string& scene_path);

}  // namespace vellicor

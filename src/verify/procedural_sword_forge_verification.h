// The forge blade model's verification suite: 23 fixed cases, each pinning one
// physical behaviour of the model (flat and edge flow, symmetry, a pure
// preview, heat, force, locality, volume, breaking, a finish that keeps the
// live outline), run headless on models the caller's factory makes.
#pragma once

#include <ostream>

#include "engine/core/task_registry.h"
#include "forge/forge_blade_model.h"

namespace vellicor {

inline constexpr const char* PROCEDURAL_SWORD_FORGE_VERIFICATION_SUITE =
    "PROCEDURAL_SWORD_FORGE_VERIFICATION";

class ProceduralSwordForgeVerification {
 public:
  // The suite's own tolerance for "unchanged".
  static constexpr double EPSILON = 0.0001;
  static constexpr int CASE_COUNT = 23;

  // Runs every case in order, each on models of its own; never stops early.
  static engine::TaskReport run_all(const ForgeBladeModelFactory& factory = make_forge_blade_model);
};

// The headless run: one "[PASS] name" / "[FAIL] name | message" line per case
// and the verdict on `out`, the failures on `err`; returns the exit status.
int run_procedural_sword_forge_verification(const ForgeBladeModelFactory& factory,
                                            std::ostream& out, std::ostream& err);

}  // namespace vellicor

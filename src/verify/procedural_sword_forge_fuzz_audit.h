// The forge blade model's seeded fuzz audit: 32 seeds of 320 accepted strikes
// each, with random source records, heat, orientations, aims and powers, and
// the model's invariants checked after every blow (geometry, area, volume,
// loss, cracks on their edges, no judgment of the player, a frozen finish).
// The first failure ends the run.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "forge/forge_blade_model.h"

namespace vellicor {

inline constexpr const char* PROCEDURAL_SWORD_FORGE_FUZZ_AUDIT =
    "PROCEDURAL_SWORD_FORGE_FUZZ_AUDIT";

struct ForgeFuzzAuditResult {
  bool passed = true;
  // The first failure's text; empty when the audit passed.
  std::string failure;
  int64_t seeds = 0;
  int64_t strikes = 0;
  int64_t breaks = 0;
};

class ProceduralSwordForgeFuzzAudit {
 public:
  static constexpr int SEED_COUNT = 32;
  static constexpr int STRIKES_PER_SEED = 320;
  static constexpr double AREA_TOLERANCE = 0.006;
  static constexpr double VOLUME_TOLERANCE = 0.014;
  static constexpr double POSITION_TOLERANCE = 0.0002;

  static ForgeFuzzAuditResult run(const ForgeBladeModelFactory& factory = make_forge_blade_model);
  // True when the record holds a grade or a judgment of the player at its top level.
  static bool has_judgment_fields(const engine::Dictionary& record);
  // An error text, or "" when the finished blade refuses every change.
  static std::string verify_finished_model_is_frozen(ForgeBladeModel& model);
  static bool cracks_follow_edges(const ForgeBladeModel& model);
};

// The headless run: "...: PASS (32 seeds, 10240 strikes, N breaks)" on `out`,
// or the failure on `err` and "...: FAIL" on `out`; returns the exit status.
int run_procedural_sword_forge_fuzz_audit(const ForgeBladeModelFactory& factory, std::ostream& out,
                                          std::ostream& err);

}  // namespace vellicor

// The forge blade model's verification suite and fuzz audit as the
// "procedural_sword_forge" and "procedural_sword_forge_fuzz" tasks.
#include "app/tasks/all_tasks.h"
#include "crafting/procedural_sword_forge_fuzz_audit.h"
#include "crafting/procedural_sword_forge_verification.h"

namespace vellicor {

void register_forge_tasks(engine::TaskRegistry& registry) {
  registry.add(
      engine::TaskRegistry::Kind::VERIFY, "procedural_sword_forge",
      [](engine::TaskContext& ctx) {
        ctx.finish(
            run_procedural_sword_forge_verification(make_forge_blade_model, ctx.out(), ctx.err()));
      },
      "forge blade model: flat and edge flow, symmetry, preview, heat, volume, breaking, finish");
  registry.add(
      engine::TaskRegistry::Kind::VERIFY, "procedural_sword_forge_fuzz",
      [](engine::TaskContext& ctx) {
        ctx.finish(
            run_procedural_sword_forge_fuzz_audit(make_forge_blade_model, ctx.out(), ctx.err()));
      },
      "forge blade model: 32 seeds of 320 random strikes with invariants after every blow");
}

}  // namespace vellicor

// The forge blade model's verification suite and fuzz audit as the
// "procedural_sword_forge" and "procedural_sword_forge_fuzz" tasks, and the
// forge screen's two suites as "procedural_sword_forge_hold" and
// "procedural_sword_forge_scene".
#include "app/tasks/all_tasks.h"
#include "forge_ui/procedural_sword_forge.h"
#include "verify/procedural_sword_forge_fuzz_audit.h"
#include "verify/procedural_sword_forge_screen_suites.h"
#include "verify/procedural_sword_forge_verification.h"

namespace vellicor {

// Four separate tasks are registered, so each suite can be run and can fail by itself. The two
// blade model suites take a model factory and the output streams, while the two screen suites take
// the task context and a scene constant.
void register_forge_tasks(engine::TaskRegistry& registry) {
  registry.add(
      engine::TaskRegistry::Kind::VERIFY, "procedural_sword_forge",
      [](engine::TaskContext& ctx) {
        // The suite receives the factory function, not a finished model, and its return value is
        // handed to finish as the exit code.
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
  registry.add(
      engine::TaskRegistry::Kind::VERIFY, "procedural_sword_forge_hold",
      [](engine::TaskContext& ctx) {
        // Unlike the blade model tasks, nothing calls finish here. The suite is given the whole
        // context, so ending the task is left to it.
        run_procedural_sword_forge_hold_verification(ctx, PROCEDURAL_SWORD_FORGE_SCENE);
      },
      "forge screen: press, hold, release and cancel of the held strike, pointer ownership");
  registry.add(
      engine::TaskRegistry::Kind::VERIFY, "procedural_sword_forge_scene",
      [](engine::TaskContext& ctx) {
        run_procedural_sword_forge_scene_verification(ctx, PROCEDURAL_SWORD_FORGE_SCENE);
      },
      "forge screen: its nodes, fixed view, strike modes, edge press, outline and neutral finish");
}

}  // namespace vellicor

// The dungeon generator's verification suite as the "post_apoc_dungeon" task.
#include "app/tasks/all_tasks.h"
#include "verify/dungeon_verification.h"

namespace vellicor {

void register_dungeon_tasks(engine::TaskRegistry& registry) {
  registry.add(
      engine::TaskRegistry::Kind::VERIFY, "post_apoc_dungeon",
      [](engine::TaskContext& ctx) {
        // The suite runs to its end inside this callback, and the value print_suite_report returns
        // after writing the report becomes the task's exit code through finish.
        const engine::TaskReport report = run_dungeon_verification();
        ctx.finish(
            engine::print_suite_report(DUNGEON_VERIFICATION_SUITE, report, ctx.out(), ctx.err()));
      },
      "dungeon generator: layout contract, determinism, lock and key, 80-seed fuzz");
}

}  // namespace vellicor

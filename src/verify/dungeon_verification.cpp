/*
 * Each case generates layouts from fixed seeds, judges them and adds one named result to the
 * report, with a message only on failure. Layouts come through one runner, which lets the optional
 * hook alter them before they are judged. Some cases read the layout directly, others rely on the
 * validator's findings. A failed case does not stop the ones after it.
 */
#include "verify/dungeon_verification.h"

#include <set>

#include "dungeon/post_apoc_dungeon_generator.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::TaskReport;

namespace {

class CaseRunner {
 public:
  // Keeps a reference, so the hook must outlive the runner; here it is the suite's own parameter.
  explicit CaseRunner(const DungeonLayoutTamper& tamper) : tamper_(tamper) {}

  // A fresh generator per layout, all settings at their defaults.
  DungeonLayout generate(const std::string& case_name, int64_t seed) const {
    PostApocDungeonGenerator generator;
    DungeonLayout layout = generator.generate(seed);
    // An empty hook tests false and the layout stays as generated.
    if (tamper_) tamper_(case_name, layout);
    return layout;
  }

 private:
  const DungeonLayoutTamper& tamper_;
};

int distinct_types(const DungeonLayout& l) {
  std::set<std::string> types;
  for (const DungeonRoom& r : l.rooms) types.insert(r.type);
  return int(types.size());
}

// Compares each pair once. Rooms without area are skipped, so an empty rectangle cannot count as
// an overlap.
bool rooms_overlap(const DungeonLayout& l) {
  for (size_t i = 0; i < l.rooms.size(); ++i) {
    for (size_t j = i + 1; j < l.rooms.size(); ++j) {
      const engine::Rect2i a = l.rooms[i].floor_rect, b = l.rooms[j].floor_rect;
      if (a.size.x > 0 && a.size.y > 0 && b.size.x > 0 && b.size.y > 0 && a.intersects(b))
        return true;
    }
  }
  return false;
}

}  // namespace

TaskReport run_dungeon_verification(const DungeonLayoutTamper& tamper) {
  TaskReport report;
  const CaseRunner run(tamper);

  {
    const std::string name = "256px modules contain 8x8 logical cells";
    const DungeonLayout l = run.generate(name, 20260625);
    const bool ok = l.module_size_px == 256 && l.cell_size_px == 32 && l.cells_per_module == 8;
    report.add_result(
        name, ok,
        ok ? "" : "expected 256px modules, 32px logical cells, and eight cells per module");
  }
  {
    const std::string name = "same seed produces identical topology";
    const DungeonLayout a = run.generate(name, 41231);
    // The second layout comes from another new generator, so equality shows that the seed alone
    // decides the result. A hook runs on both layouts under the same name and can tell them apart
    // only by counting its calls.
    const DungeonLayout b = run.generate(name, 41231);
    const bool ok =
        a.rooms == b.rooms && a.connections == b.connections && a.cell_types == b.cell_types;
    report.add_result(name, ok,
                      ok ? "" : "expected deterministic graph, placement, and painted cells");
  }
  {
    const std::string name = "default dungeon has a route, branches, loop, and varied rooms";
    const DungeonLayout l = run.generate(name, 77891);
    const DungeonValidation v = validate_dungeon(l);
    // The validator's verdict alone is not enough here: the case also sets lower bounds on
    // branches, loops, room types and the length of the critical path.
    const bool ok = v.passed && l.branch_count >= 2 && l.loop_count >= 1 &&
                    distinct_types(l) >= 5 && l.critical_path_room_ids.size() >= 7;
    report.add_result(
        name, ok,
        ok ? ""
           : "expected meaningful critical path, optional branches, loop, and archetype diversity");
  }
  {
    const std::string name = "key is reachable before its locked door";
    const DungeonLayout l = run.generate(name, 91477);
    const DungeonValidation v = validate_dungeon(l);
    // All three findings are needed: the key lies on the near side of the lock, the lock really
    // closes off the boss, and opening it gives a way through.
    const bool ok = v.key_reachable_before_lock && v.boss_blocked_before_unlock &&
                    v.boss_reachable_after_unlock;
    report.add_result(name, ok,
                      ok ? "" : "expected accessible key branch and boss route after unlocking");
  }
  {
    const std::string name = "all room centers are reachable after unlock";
    const DungeonLayout l = run.generate(name, 117731);
    const bool ok = validate_dungeon(l).all_room_centers_reachable;
    report.add_result(
        name, ok,
        ok ? "" : "expected every generated room center to participate in the traversable dungeon");
  }
  {
    const std::string name = "room interiors do not overlap";
    const DungeonLayout l = run.generate(name, 31337);
    const bool ok = !rooms_overlap(l);
    report.add_result(name, ok, ok ? "" : "room rectangles overlap");
  }
  {
    const std::string name = "module metadata is 256px aligned";
    const DungeonLayout l = run.generate(name, 8675309);
    bool ok = true;
    for (const DungeonModule& m : l.modules) {
      const engine::Rect2i r = m.pixel_rect;
      // The remainder test also works left of or above the origin: -512 leaves 0, while -100
      // leaves -100 and fails.
      if (r.position.x % 256 != 0 || r.position.y % 256 != 0 || r.size.x != 256 || r.size.y != 256)
        ok = false;
    }
    report.add_result(name, ok, ok ? "" : "misaligned module");
  }
  {
    const std::string name = "80-seed fuzz generation remains valid";
    std::string message;
    for (int k = 0; k < 80; ++k) {
      // Steps through seeds 50000, 57919 and so on up to 675601; the first invalid layout ends the
      // loop, and an empty message afterwards means that all passed.
      const DungeonLayout l = run.generate(name, 50000 + 7919 * k);
      const DungeonValidation v = validate_dungeon(l);
      if (!v.passed) {
        message =
            engine::format("seed %d failed: %s", k, "[" + engine::join(v.failures, ", ") + "]");
        break;
      }
    }
    report.add_result(name, message.empty(), message);
  }
  return report;
}

}  // namespace vellicor

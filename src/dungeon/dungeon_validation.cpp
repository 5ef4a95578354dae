// Layout validation. Every walk starts at the entrance, so two walk trees
// (locked doorways closed, then open) answer all the walks the checks need;
// each answer equals what find_path returns for that goal.
#include <set>

#include "dungeon/dungeon_walk.h"
#include "dungeon/dungeon_work.h"
#include "dungeon/post_apoc_dungeon_generator.h"

namespace vellicor {

using engine::Vector2i;

// Computes each flag on its own with no early return, so a layout with several faults reports them
// together. The layout itself is not changed.
DungeonValidation validate_dungeon(const DungeonLayout& dungeon) {
  DungeonValidation v;
  WalkTree closed;
  WalkTree open;
  closed.build(dungeon, dungeon.entrance_cell, false);
  open.build(dungeon, dungeon.entrance_cell, true);

  const Vector2i key = dungeon.key_cell;
  // A key cell left at its default of (-1, -1) fails here without consulting the tree.
  v.key_reachable_before_lock = key.x >= 0 && key.y >= 0 && closed.reached(dungeon, key);
  // Without a locked connection this is false, even when the boss cannot be reached at all.
  v.boss_blocked_before_unlock =
      dungeon.locked_connection_index >= 0 && !closed.reached(dungeon, dungeon.boss_cell);
  v.boss_reachable_after_unlock = open.reached(dungeon, dungeon.boss_cell);

  v.all_room_centers_reachable = true;
  // Uses the open tree, since rooms behind the lock count as reachable once it is opened.
  for (const DungeonRoom& r : dungeon.rooms) {
    if (!open.reached(dungeon, r.center_cell)) {
      v.all_room_centers_reachable = false;
      break;
    }
  }

  const int64_t main_rooms = int64_t(dungeon.critical_path_room_ids.size());
  // The required walk grows with the path: 7 main rooms need a walk_length of at least 35 to the
  // boss, and 8 need 40.
  v.critical_path_long_enough =
      main_rooms >= 7 && open.walk_length(dungeon, dungeon.boss_cell) >= 5 * main_rooms;
  v.has_loop = dungeon.loop_count >= 1;
  v.has_branches = dungeon.branch_count >= 2;

  v.module_alignment_valid = true;
  for (const DungeonModule& m : dungeon.modules) {
    const engine::Rect2i r = m.pixel_rect;
    // Position is tested by remainder, so -256 and 512 are aligned and 128 is not.
    if (r.size.x != MODULE_SIZE_PX || r.size.y != MODULE_SIZE_PX ||
        r.position.x % MODULE_SIZE_PX != 0 || r.position.y % MODULE_SIZE_PX != 0) {
      v.module_alignment_valid = false;
      break;
    }
  }

  v.room_overlap_free = true;
  // Compares the bare floor rectangles, without the padding used in placement. The outer condition
  // ends the search once the inner loop has found a pair.
  for (size_t i = 0; i < dungeon.rooms.size() && v.room_overlap_free; ++i)
    for (size_t j = i + 1; j < dungeon.rooms.size(); ++j)
      if (rects_share_cell(dungeon.rooms[i].floor_rect, dungeon.rooms[j].floor_rect)) {
        v.room_overlap_free = false;
        break;
      }

  // One factor is widened first, so the product is taken in 64 bits and cannot overflow int.
  const int64_t cells = int64_t(dungeon.grid_size_cells.x) * dungeon.grid_size_cells.y;
  v.cell_arrays_valid =
      int64_t(dungeon.cell_types.size()) == cells && int64_t(dungeon.cell_room_ids.size()) == cells;
  v.archetype_variety = archetype_count(dungeon.rooms) >= 5;

  const std::pair<bool, const char*> checks[] = {
      {v.key_reachable_before_lock, "key is not reachable before opening the locked door"},
      {v.boss_blocked_before_unlock, "locked bulkhead can be bypassed before collecting the key"},
      {v.boss_reachable_after_unlock, "boss is not reachable after unlocking"},
      {v.all_room_centers_reachable, "one or more room centers are unreachable"},
      {v.critical_path_long_enough, "critical path is too short"},
      {v.has_loop, "dungeon has no loop"},
      {v.has_branches, "dungeon has too few branches"},
      {v.module_alignment_valid, "256px module metadata is misaligned"},
      {v.room_overlap_free, "room interiors overlap"},
      {v.cell_arrays_valid, "cell arrays do not match grid dimensions"},
      {v.archetype_variety, "room archetype variety is too low"},
  };
  // Messages are added in table order, so the same set of failed checks gives the same list. A new
  // flag must be added to the table to count towards passed.
  for (const auto& [ok, message] : checks)
    if (!ok) v.failures.push_back(message);
  v.passed = v.failures.empty();
  return v;
}

}  // namespace vellicor

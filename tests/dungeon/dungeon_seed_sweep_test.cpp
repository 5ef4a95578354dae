// Layout invariants over a sweep of seeds, checked with this file's own walks
// rather than the generator's validation.
#include <gtest/gtest.h>

#include <deque>
#include <iostream>

#include "dungeon/post_apoc_dungeon_generator.h"

using namespace vellicor;
using engine::Vector2i;

namespace {

// The asan preset defines VELLICOR_ASAN; its sweep is a tenth as long.
#if defined(VELLICOR_ASAN) || defined(__SANITIZE_ADDRESS__)
constexpr int SWEEP_SEEDS = 100;
#else
constexpr int SWEEP_SEEDS = 1000;
#endif

// A lookup separate from get_cell_type, so a mistake there cannot hide here. Cells outside the
// grid give 0, which lets callers probe neighbours at the edge without a check of their own.
int32_t code_at(const DungeonLayout& l, Vector2i c) {
  if (c.x < 0 || c.y < 0 || c.x >= l.grid_size_cells.x || c.y >= l.grid_size_cells.y) return 0;
  return l.cell_types[size_t(c.y * l.grid_size_cells.x + c.x)];
}

// Every cell reachable from `from`, stepping on codes other than void, wall
// and (unless allowed) the locked doorway.
std::vector<bool> reachable(const DungeonLayout& l, Vector2i from, bool through_locks) {
  const int w = l.grid_size_cells.x, h = l.grid_size_cells.y;
  std::vector<bool> seen(size_t(w * h), false);
  auto passable = [&](Vector2i c) {
    const int32_t code = code_at(l, c);
    return code != CELL_VOID && code != CELL_WALL && (through_locks || code != CELL_LOCKED_DOOR);
  };
  // A blocked start yields an all-false result, not an error.
  if (!passable(from)) return seen;
  std::deque<Vector2i> queue{from};
  seen[size_t(from.y * w + from.x)] = true;
  while (!queue.empty()) {
    const Vector2i c = queue.front();
    queue.pop_front();
    for (Vector2i d : {Vector2i{1, 0}, Vector2i{-1, 0}, Vector2i{0, 1}, Vector2i{0, -1}}) {
      const Vector2i n = c + d;
      // The passable test must come first: it rejects cells outside the grid, for which the index
      // into seen would be invalid.
      if (!passable(n) || seen[size_t(n.y * w + n.x)]) continue;
      // Marked when queued and not when taken, so a cell enters the queue at most once.
      seen[size_t(n.y * w + n.x)] = true;
      queue.push_back(n);
    }
  }
  return seen;
}

// ASSERT macros leave just this function, so the caller has to look for a fatal failure itself.
// The size checks come first because later lookups index both arrays.
void check_layout(const DungeonLayout& l) {
  const int w = l.grid_size_cells.x, h = l.grid_size_cells.y;
  ASSERT_EQ(l.cell_types.size(), size_t(w * h));
  ASSERT_EQ(l.cell_room_ids.size(), size_t(w * h));

  // Starts inverted, so the first cell that is not void sets all four bounds. Walls count towards
  // them, as the update comes before walls are skipped.
  int min_x = w, min_y = h, max_x = -1, max_y = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int32_t code = code_at(l, {x, y});
      const int32_t room = l.cell_room_ids[size_t(y * w + x)];
      ASSERT_GE(code, 0);
      ASSERT_LE(code, 10);
      if (code == CELL_VOID) {
        ASSERT_EQ(room, -1);
        continue;
      }
      min_x = std::min(min_x, x), max_x = std::max(max_x, x);
      min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      if (code == CELL_WALL || code == CELL_CORRIDOR) {
        ASSERT_EQ(room, -1) << x << "," << y;
        continue;
      }
      // Floors, doorways and hazards carry their room.
      ASSERT_GE(room, 1) << x << "," << y;
      // Room ids start at 1, so room n sits at index n - 1; both bounds must hold before that
      // lookup.
      ASSERT_LE(room, int(l.rooms.size()));
      // Doorways are exempt because a wide one can reach past the edge of its room's floor.
      if (code != CELL_DOOR && code != CELL_LOCKED_DOOR) {
        ASSERT_TRUE(l.rooms[size_t(room - 1)].floor_rect.has_point({x, y})) << x << "," << y;
      }
      // Open cells never touch the void, diagonals included.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          ASSERT_NE(code_at(l, {x + dx, y + dy}), CELL_VOID) << x << "," << y;
    }
  }
  EXPECT_EQ(min_x, 4);
  EXPECT_EQ(min_y, 4);
  EXPECT_EQ(w % 8, 0);
  EXPECT_EQ(h % 8, 0);
  EXPECT_GE(w - 1 - max_x, 4);
  EXPECT_GE(h - 1 - max_y, 4);
  // The needed width is max_x + 1 plus a margin of 4, rounded up to a multiple of 8, so at most 7
  // columns are surplus. With max_x = 50 that is 55, the grid is 56 wide and the surplus is 1.
  EXPECT_LT(w - (max_x + 5), 8);
  EXPECT_LT(h - (max_y + 5), 8);

  for (const DungeonConnection& c : l.connections) {
    ASSERT_FALSE(c.path.empty());
    EXPECT_EQ(c.path.front(), c.door_from);
    EXPECT_EQ(c.path.back(), c.door_to);
    for (size_t i = 1; i < c.path.size(); ++i) {
      const Vector2i d = c.path[i] - c.path[i - 1];
      ASSERT_EQ(std::abs(d.x) + std::abs(d.y), 1);
    }
  }

  ASSERT_GE(l.locked_connection_index, 0);
  const DungeonConnection& locked = l.connections[size_t(l.locked_connection_index)];
  ASSERT_TRUE(locked.locked);
  const auto& path_ids = l.critical_path_room_ids;
  const auto lock_it = std::find(path_ids.begin(), path_ids.end(), locked.to_id);
  ASSERT_NE(lock_it, path_ids.end());
  // The lock cannot lead to the first room of the path; this also makes the step back to the
  // previous room valid.
  ASSERT_NE(lock_it, path_ids.begin());
  const int before_lock = *(lock_it - 1);
  EXPECT_EQ(locked.from_id, before_lock);
  for (Vector2i d : locked.door_from_cells) {
    EXPECT_EQ(code_at(l, d), CELL_LOCKED_DOOR);
    EXPECT_EQ(l.cell_room_ids[size_t(d.y * w + d.x)], before_lock);
  }

  ASSERT_GE(l.key_room_id, 1);
  EXPECT_EQ(l.key_cell, l.rooms[size_t(l.key_room_id - 1)].center_cell);

  // The reachability checks hold just for validated layouts. The test counts the others and
  // expects none, so this return cannot hide a failure.
  if (!l.validation.passed) return;
  const std::vector<bool> closed = reachable(l, l.entrance_cell, false);
  const std::vector<bool> open = reachable(l, l.entrance_cell, true);
  auto at = [w](const std::vector<bool>& seen, Vector2i c) {
    return bool(seen[size_t(c.y * w + c.x)]);
  };
  // The order of play: the key can be fetched with the lock shut, and the boss can be reached only
  // through the lock.
  EXPECT_TRUE(at(closed, l.key_cell));
  EXPECT_FALSE(at(closed, l.boss_cell));
  EXPECT_TRUE(at(open, l.boss_cell));
}

}  // namespace

TEST(DungeonSeedSweep, LayoutInvariants) {
  PostApocDungeonGenerator generator;
  int fallbacks = 0, retried = 0, failed = 0;
  for (int64_t seed = 0; seed < SWEEP_SEEDS; ++seed) {
    const DungeonLayout l = generator.generate(seed);
    fallbacks += l.used_fallback;
    // Layouts from the fallback are counted apart, so the two numbers do not overlap.
    retried += l.generation_attempt > 0 && !l.used_fallback;
    failed += !l.validation.passed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    check_layout(l);
    // Stops at the first broken seed; the trace above names it in the message.
    if (HasFatalFailure()) return;
  }
  std::cout << "[sweep] " << SWEEP_SEEDS << " seeds: " << retried << " needed a later attempt, "
            << fallbacks << " used the fallback, " << failed << " did not validate\n";
  RecordProperty("fallbacks", fallbacks);
  RecordProperty("later_attempts", retried);
  EXPECT_EQ(failed, 0);
}

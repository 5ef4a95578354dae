#include "dungeon/dungeon_walk.h"

#include <algorithm>

namespace vellicor {

using engine::Vector2i;

void WalkTree::build(const DungeonLayout& dungeon, Vector2i start, bool allow_locked_doors,
                     std::optional<Vector2i> stop_at) {
  started_ = false;
  came_from_.clear();
  distance_.clear();
  if (!is_cell_walkable(dungeon, start, allow_locked_doors)) return;
  const Vector2i size = dungeon.grid_size_cells;
  // Cells past the end of cell_types read as void, so a record whose grid
  // size overstates its array never sizes the walk beyond the array.
  const size_t count = std::min(size_t(int64_t(size.x) * size.y), dungeon.cell_types.size());
  came_from_.assign(count, -1);
  distance_.assign(count, 0);
  started_ = true;

  const int64_t stop_index = stop_at ? cell_index(dungeon, *stop_at) : -2;
  const int32_t start_index = int32_t(cell_index(dungeon, start));
  came_from_[size_t(start_index)] = start_index;
  // A read index into a growing list rather than popping the front.
  std::vector<int32_t> queue;
  queue.reserve(count / 4 + 16);
  queue.push_back(start_index);
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t current = queue[head];
    if (current == stop_index) break;
    const Vector2i cell{current % size.x, current / size.x};
    for (Vector2i dir : CARDINAL_DIRECTIONS) {
      const Vector2i next = cell + dir;
      // Every cell outside the grid is void, so the walk never leaves it.
      if (!is_cell_walkable(dungeon, next, allow_locked_doors)) continue;
      const int32_t next_index = int32_t(cell_index(dungeon, next));
      if (came_from_[size_t(next_index)] >= 0) continue;
      came_from_[size_t(next_index)] = current;
      distance_[size_t(next_index)] = distance_[size_t(current)] + 1;
      queue.push_back(next_index);
    }
  }
}

bool WalkTree::reached(const DungeonLayout& dungeon, Vector2i cell) const {
  if (!started_) return false;
  const int64_t index = cell_index(dungeon, cell);
  return index >= 0 && index < int64_t(came_from_.size()) && came_from_[size_t(index)] >= 0;
}

int WalkTree::walk_length(const DungeonLayout& dungeon, Vector2i cell) const {
  if (!reached(dungeon, cell)) return 0;
  return distance_[size_t(cell_index(dungeon, cell))] + 1;
}

std::vector<Vector2i> WalkTree::path_to(const DungeonLayout& dungeon, Vector2i cell) const {
  std::vector<Vector2i> out;
  if (!reached(dungeon, cell)) return out;
  const int32_t width = dungeon.grid_size_cells.x;
  int32_t index = int32_t(cell_index(dungeon, cell));
  out.reserve(size_t(distance_[size_t(index)]) + 1);
  for (;;) {
    out.push_back({index % width, index / width});
    const int32_t prev = came_from_[size_t(index)];
    if (prev == index) break;
    index = prev;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace vellicor

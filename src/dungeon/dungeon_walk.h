// Private to src/dungeon: the breadth-first walk tree behind find_path and the
// validation. A walk tree from one start answers every goal at once: cells are
// reached in the same order whether or not the search stops at a goal, so the
// walk to any reached cell is the one find_path would return for it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dungeon/dungeon_layout.h"

namespace vellicor {

// Index of `cell` in the layout's row-major arrays; -1 outside the grid.
inline int64_t cell_index(const DungeonLayout& dungeon, engine::Vector2i cell) {
  const engine::Vector2i size = dungeon.grid_size_cells;
  if (cell.x < 0 || cell.y < 0 || cell.x >= size.x || cell.y >= size.y) return -1;
  return int64_t(cell.y) * size.x + cell.x;
}

class WalkTree {
 public:
  // Walks from `start`; stops once `stop_at` is taken when one is given.
  void build(const DungeonLayout& dungeon, engine::Vector2i start, bool allow_locked_doors,
             std::optional<engine::Vector2i> stop_at = std::nullopt);
  bool reached(const DungeonLayout& dungeon, engine::Vector2i cell) const;
  // Cells on the walk to `cell`, start and end included; 0 when not reached.
  int walk_length(const DungeonLayout& dungeon, engine::Vector2i cell) const;
  std::vector<engine::Vector2i> path_to(const DungeonLayout& dungeon, engine::Vector2i cell) const;

 private:
  std::vector<int32_t> came_from_;  // per cell: index reached from, -1 unreached
  std::vector<int32_t> distance_;   // steps from the start
  bool started_ = false;
};

}  // namespace vellicor

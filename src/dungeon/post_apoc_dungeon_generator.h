// The seeded dungeon generator: a main path from the entrance to the boss
// room, branches, loop links, A* corridors, a locked bulkhead with its access
// key, hazards and markers, validated, with a fixed fallback layout when every
// attempt fails. One generator can be reused; every attempt starts from its
// own reset, so a seed and settings give the same layout on any generator.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dungeon/dungeon_layout.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

struct DungeonWork;

// The generator's public settings; `generate`'s options record replaces them
// key by key, and they stay in force for later calls on the same generator.
struct DungeonSettings {
  engine::Vector2i main_path_room_range{8, 11};
  engine::Vector2i branch_count_range{3, 6};
  engine::Vector2i loop_count_range{1, 3};
  int corridor_width_cells = 2;
  int max_generation_attempts = 24;

  // The most rooms on the main path, branches and loop links a layout asks
  // for. At these a layout takes about 0.3 s and 100 MB; past them time and
  // memory grow faster than the room count (512 each: over a second, 300 MB).
  static constexpr int MAIN_PATH_ROOM_LIMIT = 256;
  static constexpr int BRANCH_LIMIT = 256;
  static constexpr int LOOP_LIMIT = 256;

  // Ranges are taken as given (either end may be the larger); the width is
  // clamped to 1..4 and the attempts to 1..64. Absent or mistyped keys are skipped.
  void apply(const engine::Dictionary& options);
  // Holds each end of the count ranges to its limit above, with one log
  // line per range held; set fields as well as options pass through it.
  void hold_count_ranges();
};

class PostApocDungeonGenerator {
 public:
  static constexpr int64_t DEFAULT_SEED = 20260625;
  static constexpr int MIN_MAIN_PATH_ROOMS = 8;
  static constexpr int MAX_MAIN_PATH_ROOMS = 11;
  static constexpr int MIN_BRANCHES = 3;
  static constexpr int MAX_BRANCHES = 6;
  static constexpr int MIN_LOOPS = 1;
  static constexpr int MAX_LOOPS = 3;
  static constexpr int CORRIDOR_WIDTH_CELLS = 2;
  static constexpr int GENERATION_ATTEMPTS = 24;
  static constexpr int ROOM_PADDING_CELLS = 3;
  static constexpr int ASTAR_NODE_LIMIT = 50000;
  static constexpr int NORMALIZE_MARGIN_CELLS = 4;
  static constexpr int64_t ATTEMPT_SEED_STRIDE = 104729;

  PostApocDungeonGenerator();
  ~PostApocDungeonGenerator();
  PostApocDungeonGenerator(const PostApocDungeonGenerator&) = delete;
  PostApocDungeonGenerator& operator=(const PostApocDungeonGenerator&) = delete;

  DungeonSettings settings;

  // Always returns a layout; its `validation` says whether it passed. Seeds
  // of attempt a are seed + a * 104729 (wrapping).
  DungeonLayout generate(int64_t seed = DEFAULT_SEED, const engine::Dictionary& options = {});
  engine::Dictionary generate_record(int64_t seed = DEFAULT_SEED,
                                     const engine::Dictionary& options = {});

  static int64_t attempt_seed(int64_t seed, int64_t attempt);

  // The layout queries read nothing but the layout handed to them.
  static int32_t get_cell_type(const DungeonLayout& dungeon, engine::Vector2i cell);
  static bool is_cell_walkable(const DungeonLayout& dungeon, engine::Vector2i cell,
                               bool allow_locked_doors = false);
  static std::optional<DungeonRoom> get_room_at_cell(const DungeonLayout& dungeon,
                                                     engine::Vector2i cell);
  static std::vector<engine::Vector2i> find_path(const DungeonLayout& dungeon,
                                                 engine::Vector2i start_cell,
                                                 engine::Vector2i goal_cell,
                                                 bool allow_locked_doors = false);
  static DungeonValidation validate_dungeon(const DungeonLayout& dungeon);
  // A record with missing keys reads them as -1, (-1, -1), 0 or empty.
  static engine::Dictionary validate_dungeon(const engine::Dictionary& dungeon);

 private:
  std::unique_ptr<DungeonWork> work_;
};

// Checks any layout: reachability of key and boss around the lock, every
// room centre, path length, loops, branches, module alignment, overlap, array
// sizes and room variety. Failure messages come in check order.
DungeonValidation validate_dungeon(const DungeonLayout& dungeon);

}  // namespace vellicor

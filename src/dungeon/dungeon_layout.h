// The dungeon layout record: rooms, connections, markers, module summaries and
// a row-major grid of cell codes, plus the four queries that read a layout
// (cell code, walkability, room at a cell, shortest walk).
//
// Cells are integer (x, y), x to the right and y downward; a cell (x, y) sits
// at index y * width + x of both cell arrays. Typed inside; to_dictionary and
// from_dictionary are the record form at module borders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

enum CellCode : int32_t {
  CELL_VOID = 0,
  CELL_FLOOR = 1,
  CELL_WALL = 2,
  CELL_CORRIDOR = 3,
  CELL_DOOR = 4,
  CELL_LOCKED_DOOR = 5,
  CELL_WATER = 6,
  CELL_RUBBLE = 7,
  CELL_RADIATION = 8,
  CELL_COVER = 9,
  CELL_MACHINERY = 10,
};

inline constexpr int SUBCELL_SIZE_PX = 32;
inline constexpr int CELLS_PER_MODULE = 8;
inline constexpr int MODULE_SIZE_PX = 256;

// Painted and passable: everything but void and wall, the locked doorway included.
inline bool is_open_cell_code(int32_t code) {
  return code != CELL_VOID && code != CELL_WALL;
}
// Walkable for a walker; the locked doorway only when locked doors are allowed.
inline bool is_walkable_code(int32_t code, bool allow_locked_doors) {
  if (code == CELL_LOCKED_DOOR) return allow_locked_doors;
  return code == CELL_FLOOR || code == CELL_CORRIDOR || code == CELL_DOOR ||
         (code >= CELL_WATER && code <= CELL_MACHINERY);
}

struct DungeonRoom {
  int id = 0;
  std::string type;
  std::string display_name;
  bool critical = false;
  int depth = 0;
  int branch_index = -1;
  int branch_order = -1;
  int anchor_main_index = 0;
  int threat_tier = 0;
  int encounter_budget = 0;
  std::vector<std::string> tags;
  engine::Rect2i floor_rect;
  engine::Vector2i center_cell;

  bool operator==(const DungeonRoom&) const = default;
  engine::Dictionary to_dictionary() const;
  static DungeonRoom from_dictionary(const engine::Dictionary& d);
};

struct DungeonConnection {
  int from_id = 0;
  int to_id = 0;
  bool locked = false;
  bool loop = false;
  bool critical = false;
  engine::Vector2i door_from;
  engine::Vector2i door_to;
  std::vector<engine::Vector2i> door_from_cells;
  std::vector<engine::Vector2i> door_to_cells;
  std::vector<engine::Vector2i> path;

  bool operator==(const DungeonConnection&) const = default;
  engine::Dictionary to_dictionary() const;
  static DungeonConnection from_dictionary(const engine::Dictionary& d);
};

struct DungeonMarker {
  std::string kind;
  engine::Vector2i cell;
  int room_id = -1;
  // Only the markers of the room-marker step carry a rotation.
  bool has_rotation = false;
  double rotation = 0.0;

  bool operator==(const DungeonMarker&) const = default;
  engine::Dictionary to_dictionary() const;
  static DungeonMarker from_dictionary(const engine::Dictionary& d);
};

struct DungeonModule {
  engine::Vector2i coord;
  engine::Rect2i pixel_rect;
  int connection_mask = 0;
  int dominant_room_id = -1;
  std::string dominant_type;
  std::vector<int32_t> hazard_types;

  bool operator==(const DungeonModule&) const = default;
  engine::Dictionary to_dictionary() const;
  static DungeonModule from_dictionary(const engine::Dictionary& d);
};

struct DungeonValidation {
  bool passed = false;
  std::vector<std::string> failures;
  bool key_reachable_before_lock = false;
  bool boss_blocked_before_unlock = false;
  bool boss_reachable_after_unlock = false;
  bool all_room_centers_reachable = false;
  bool critical_path_long_enough = false;
  bool has_loop = false;
  bool has_branches = false;
  bool module_alignment_valid = false;
  bool room_overlap_free = false;
  bool cell_arrays_valid = false;
  bool archetype_variety = false;

  bool operator==(const DungeonValidation&) const = default;
  engine::Dictionary to_dictionary() const;
  static DungeonValidation from_dictionary(const engine::Dictionary& d);
};

// Defaults are what a record with missing keys reads as.
struct DungeonLayout {
  int64_t seed = 0;
  int64_t generation_seed = 0;
  int generation_attempt = 0;
  bool used_fallback = false;
  int module_size_px = 0;
  int cell_size_px = 0;
  int cells_per_module = 0;
  engine::Vector2i grid_size_cells;
  engine::Vector2i grid_size_modules;
  engine::Vector2i pixel_size;
  std::vector<int32_t> cell_types;
  std::vector<int32_t> cell_room_ids;
  std::vector<DungeonRoom> rooms;
  std::vector<DungeonConnection> connections;
  std::vector<DungeonMarker> markers;
  std::vector<DungeonModule> modules;
  std::vector<int32_t> critical_path_room_ids;
  std::vector<int32_t> branch_room_ids;
  int branch_count = 0;
  int loop_count = 0;
  int entrance_room_id = -1;
  int boss_room_id = -1;
  int key_room_id = -1;
  engine::Vector2i entrance_cell{-1, -1};
  engine::Vector2i boss_cell{-1, -1};
  engine::Vector2i key_cell{-1, -1};
  int locked_connection_index = -1;
  double interest_score = 0.0;
  DungeonValidation validation;

  bool operator==(const DungeonLayout&) const = default;
  engine::Dictionary to_dictionary() const;
  static DungeonLayout from_dictionary(const engine::Dictionary& d);
};

// The code of `cell`; void outside the grid or outside `cell_types`.
int32_t get_cell_type(const DungeonLayout& dungeon, engine::Vector2i cell);
bool is_cell_walkable(const DungeonLayout& dungeon, engine::Vector2i cell,
                      bool allow_locked_doors = false);
// A copy of the room whose id the cell carries; none for corridors, walls and void.
std::optional<DungeonRoom> get_room_at_cell(const DungeonLayout& dungeon, engine::Vector2i cell);
// A shortest 4-connected walk, start and goal included; empty when either end
// is not walkable or no walk exists. Neighbours are tried right, down, left,
// up, so among equal walks the result is always the same one.
std::vector<engine::Vector2i> find_path(const DungeonLayout& dungeon, engine::Vector2i start_cell,
                                        engine::Vector2i goal_cell,
                                        bool allow_locked_doors = false);

// Right, down, left, up: the order every neighbour scan of the generator uses.
inline constexpr engine::Vector2i CARDINAL_DIRECTIONS[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

}  // namespace vellicor

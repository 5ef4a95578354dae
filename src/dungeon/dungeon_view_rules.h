// The dungeon view's drawing rules that are worth a name of their own: the
// seeded spatial hash behind every cell's stable variation, the per-cell
// variation and scratch, the floor texture a module shows and the region a
// cell takes of it, the floor tints, the wall masks, and where a wooden door
// stands at each end of a connection. Pure functions of the layout.
//
// Units: cells are integer (x, y), x right, y down; world pixels are 32 to a
// cell side with cell (0, 0) at the origin. Directions are unit cell steps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dungeon/dungeon_layout.h"
#include "engine/core/math.h"

namespace vellicor::dungeon_view {

inline constexpr int CELL_SIZE = SUBCELL_SIZE_PX;

inline constexpr int WALL_MASK_NORTH = 1;
inline constexpr int WALL_MASK_EAST = 2;
inline constexpr int WALL_MASK_SOUTH = 4;
inline constexpr int WALL_MASK_WEST = 8;

// 0 to 2147483647; signed 64-bit arithmetic with wrapping products.
int64_t cell_hash(int64_t seed, engine::Vector2i cell);
// From -15/255 to 16/255: lightens (above 0) or darkens a cell's floor.
double cell_variation(int64_t hash);
// One cell in eight carries a scratch line.
inline bool has_scratch(int64_t hash) {
  return (hash & 7) == 0;
}

// The floor texture (0 .. count - 1) of the module that holds `cell`; every
// cell of a module shares it. Count must be positive.
int floor_texture_index(int64_t seed, engine::Vector2i cell, int texture_count);
// The part of a floor texture of `texture_size` that `cell` shows: one eighth
// by one eighth, so a module shows its texture whole.
engine::Rect2 floor_source_region(engine::Vector2i cell, engine::Vector2 texture_size);

// Lighten and darken by amount (alpha kept); negative amounts change nothing.
engine::Color lighten(engine::Color c, double amount);
engine::Color darken(engine::Color c, double amount);
// The multiplier of a tiled floor over `base`, its room's colour.
engine::Color floor_tile_tint(engine::Color base, int64_t hash, double tint_strength);
// The fill of a flat floor.
engine::Color flat_floor_color(engine::Color base, int64_t hash);

// The walls beside a wall cell (north 1, east 2, south 4, west 8); outside
// the grid counts as no wall.
int wall_mask(const DungeonLayout& layout, engine::Vector2i cell);

// Where a door stands: its rectangle in world pixels and the direction it faces.
struct DoorPlacement {
  engine::Rect2 rect;
  engine::Vector2i direction;
};
enum class ConnectionEnd { FROM, TO };
// Across the hallway beyond a doorway whose corridor turns at once and then
// runs straight for two steps or more; none for other paths (and paths of
// fewer than 4 cells).
std::optional<DoorPlacement> dogleg_door_placement(const std::vector<engine::Vector2i>& path,
                                                   ConnectionEnd end);
// Across the door cells, pushed out of the room by a cell where the hallway
// beyond is clear, else by half a cell. Needs a path of 2 cells or more.
std::optional<DoorPlacement> doorway_door_placement(const DungeonLayout& layout,
                                                    const std::vector<engine::Vector2i>& door_cells,
                                                    const std::vector<engine::Vector2i>& path,
                                                    ConnectionEnd end);

// A wooden door as the drawing wants it.
struct DoorDrawing {
  engine::Rect2 rect;
  engine::Vector2i direction;
  bool locked = false;
  // The cell whose hash shades its planks: the door's anchor.
  engine::Vector2i hash_cell;
};
// The door at one end of a connection; none without door cells, when the
// anchor (smallest x and y of the door cells) is no door cell, and for a path
// of fewer than 2 cells, which gives the door no direction to face.
std::optional<DoorDrawing> connection_door(const DungeonLayout& layout,
                                           const DungeonConnection& connection, ConnectionEnd end,
                                           bool has_key);

}  // namespace vellicor::dungeon_view

/*
 * Works out how a layout is drawn, without drawing anything: floor texture, tint and source region
 * per cell, wall neighbour bits, and the rectangle and direction of each door. Floor looks come
 * from a hash of seed and cell, so a cell looks the same whenever it is asked for. Doors go
 * through connection_door, which finds the anchor door cell, tries dogleg_door_placement on the
 * connection's path and falls back to doorway_door_placement. The functions keep no state and only
 * read the layout.
 */
#include "dungeon/dungeon_view_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellicor::dungeon_view {

using engine::Color;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

namespace {

// Keeps the low 31 bits, so a hash is not negative and its remainder can serve as an index.
constexpr int64_t HASH_MASK = 2147483647;

// A layout record's cells may lie anywhere in int32, so sums, differences,
// module coordinates and pixel positions of them are taken in 64 bits or in
// floating point, never in int.

// Products wrap in 64 bits as two's complement.
int64_t wrapping_mul(int64_t a, int64_t b) {
  // Unsigned multiplication wraps by definition, while signed overflow would be undefined.
  return int64_t(uint64_t(a) * uint64_t(b));
}

// Rounds down for a positive d, where plain division rounds toward zero. With d = 8, -1 and -8
// give -1 and -9 gives -2; plain division would put -1 into module 0 beside cell 0.
int64_t floor_div(int64_t v, int64_t d) {
  return v >= 0 ? v / d : -((-v + d - 1) / d);
}

int64_t hash_of(int64_t seed, int64_t x, int64_t y) {
  int64_t v = seed;
  v = (v ^ wrapping_mul(x, 73856093)) & HASH_MASK;
  v = (v ^ wrapping_mul(y, 19349663)) & HASH_MASK;
  v = int64_t(uint64_t(wrapping_mul(v, 83492791)) + uint64_t(2971215073LL)) & HASH_MASK;
  return v;
}

bool is_door_code(int32_t code) {
  return code == CELL_DOOR || code == CELL_LOCKED_DOOR;
}

// The code at (x, y); void past the int32 cells as outside the grid.
int32_t cell_type_at(const DungeonLayout& layout, int64_t x, int64_t y) {
  constexpr int64_t LO = std::numeric_limits<int32_t>::min();
  constexpr int64_t HI = std::numeric_limits<int32_t>::max();
  if (x < LO || x > HI || y < LO || y > HI) return CELL_VOID;
  return get_cell_type(layout, Vector2i(int(x), int(y)));
}

// The step from one path cell to the next, each part held to int32: a step
// that large is no unit step whatever its exact size.
Vector2i step_between(Vector2i from, Vector2i to) {
  auto part = [](int64_t d) {
    return int(std::clamp<int64_t>(d, std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max()));
  };
  return Vector2i(part(int64_t(to.x) - from.x), part(int64_t(to.y) - from.y));
}

Rect2 cell_rect(Vector2i cell) {
  return Rect2(double(cell.x) * CELL_SIZE, double(cell.y) * CELL_SIZE, CELL_SIZE, CELL_SIZE);
}

}  // namespace

int64_t cell_hash(int64_t seed, Vector2i cell) {
  return hash_of(seed, cell.x, cell.y);
}

// The low five bits give -15 to 16, so the result runs from about -0.059 to 0.063, and is 0 when
// those bits are 15.
double cell_variation(int64_t hash) {
  return double((hash & 31) - 15) / 255.0;
}

// Hashes the module, not the cell, so the cells of one 8 by 8 module share a texture. Cells with x
// 8 to 15 have mx = 1 and pass 46 as x.
int floor_texture_index(int64_t seed, Vector2i cell, int texture_count) {
  if (texture_count <= 0) return 0;
  const int64_t mx = floor_div(cell.x, CELLS_PER_MODULE);
  const int64_t my = floor_div(cell.y, CELLS_PER_MODULE);
  return int(hash_of(seed, mx * 29 + 17, my * 29 + 43) % texture_count);
}

// Picks the cell's eighth of the texture along each axis, so a module shows one whole texture. The
// local coordinate stays within 0 to 7 for negative cells too: x = -3 gives -3 + 8 = 5.
Rect2 floor_source_region(Vector2i cell, Vector2 texture_size) {
  const int64_t lx = cell.x - floor_div(cell.x, CELLS_PER_MODULE) * CELLS_PER_MODULE;
  const int64_t ly = cell.y - floor_div(cell.y, CELLS_PER_MODULE) * CELLS_PER_MODULE;
  const Vector2 s = texture_size / double(CELLS_PER_MODULE);
  return Rect2(Vector2(lx * s.x, ly * s.y), s);
}

Color lighten(Color c, double amount) {
  return amount > 0 ? c.lightened(amount) : c;
}

Color darken(Color c, double amount) {
  return amount > 0 ? c.darkened(amount) : c;
}

Color floor_tile_tint(Color base, int64_t hash, double tint_strength) {
  const double v = cell_variation(hash);
  Color tint = Color(1, 1, 1, 1).lerp(base.lightened(0.58), tint_strength);
  tint = v > 0 ? lighten(tint, 0.32 * v) : darken(tint, 0.32 * -v);
  // True when bits 0, 1 and 3 are clear, which is one low-bit pattern in eight. Such tiles get a
  // further slight darkening on top of the variation.
  if ((hash & 11) == 0) tint = darken(tint, 0.025);
  return tint;
}

Color flat_floor_color(Color base, int64_t hash) {
  const double v = cell_variation(hash);
  return v > 0 ? lighten(base, v) : darken(base, -v);
}

// Looks at the four direct neighbours only; the cell itself is not tested. Neighbours outside the
// grid read as void and set no bit.
int wall_mask(const DungeonLayout& layout, Vector2i cell) {
  auto wall = [&](int64_t dx, int64_t dy) {
    return cell_type_at(layout, cell.x + dx, cell.y + dy) == CELL_WALL;
  };
  int mask = 0;
  if (wall(0, -1)) mask |= WALL_MASK_NORTH;
  if (wall(1, 0)) mask |= WALL_MASK_EAST;
  if (wall(0, 1)) mask |= WALL_MASK_SOUTH;
  if (wall(-1, 0)) mask |= WALL_MASK_WEST;
  return mask;
}

// Handles paths that turn right after their first step and then run straight for at least two
// steps. For (0,0), (1,0), (1,1), (1,2), (1,3) at the FROM end, h is (0, 1), the run ends at index
// 4 and the door sits at index 2, cell (1, 1), two cells wide. The TO end does the same from the
// back of the path.
std::optional<DoorPlacement> dogleg_door_placement(const std::vector<Vector2i>& path,
                                                   ConnectionEnd end) {
  const int n = int(path.size());
  if (n < 4) return std::nullopt;
  Vector2i h, base;
  if (end == ConnectionEnd::FROM) {
    const Vector2i d = step_between(path[0], path[1]);
    h = step_between(path[1], path[2]);
    // A path that goes straight on has no bend, so connection_door falls back to the doorway rule.
    if (h == d || h == Vector2i()) return std::nullopt;
    int k = 1;
    while (k + 1 < n && step_between(path[size_t(k)], path[size_t(k + 1)]) == h) ++k;
    if (k < 3) return std::nullopt;
    base = path[size_t(std::max(1, k - 2))];
  } else {
    const Vector2i d = step_between(path[size_t(n - 1)], path[size_t(n - 2)]);
    h = step_between(path[size_t(n - 2)], path[size_t(n - 3)]);
    if (h == d || h == Vector2i()) return std::nullopt;
    int k = n - 2;
    while (k - 1 >= 0 && step_between(path[size_t(k)], path[size_t(k - 1)]) == h) --k;
    if ((n - 2) - k < 2) return std::nullopt;
    base = path[size_t(std::min(n - 2, k + 2))];
  }
  // Across the hallway: the base cell and its neighbour across the run.
  const bool horizontal = h.y == 0;
  const Vector2 size =
      horizontal ? Vector2(CELL_SIZE, 2 * CELL_SIZE) : Vector2(2 * CELL_SIZE, CELL_SIZE);
  return DoorPlacement{Rect2(cell_rect(base).position, size), h};
}

// Covers the span of the door cells and pushes it outward along the path's step from that end. For
// cells (4,7) and (5,7) with direction (0, 1), the door is two cells wide and moves down from row
// 7.
std::optional<DoorPlacement> doorway_door_placement(const DungeonLayout& layout,
                                                    const std::vector<Vector2i>& door_cells,
                                                    const std::vector<Vector2i>& path,
                                                    ConnectionEnd end) {
  const size_t n = path.size();
  if (n < 2 || door_cells.empty()) return std::nullopt;
  const Vector2i direction = end == ConnectionEnd::FROM ? step_between(path[0], path[1])
                                                        : step_between(path[n - 1], path[n - 2]);
  Vector2i lo = door_cells.front(), hi = door_cells.front();
  for (Vector2i c : door_cells) {
    lo = Vector2i(std::min(lo.x, c.x), std::min(lo.y, c.y));
    hi = Vector2i(std::max(hi.x, c.x), std::max(hi.y, c.y));
  }
  // The hallway is clear when a corridor lies two cells out from every door
  // cell along the span, walked from the anchor.
  const int64_t ax = direction.x == 0 ? 1 : 0, ay = 1 - ax;  // along the door cells
  bool clear = true;
  // Stops at the first cell that is no door, which the edge of the grid guarantees, since void
  // lies beyond it.
  for (int64_t x = lo.x, y = lo.y; is_door_code(cell_type_at(layout, x, y)); x += ax, y += ay) {
    if (cell_type_at(layout, x + 2 * int64_t(direction.x), y + 2 * int64_t(direction.y)) !=
        CELL_CORRIDOR) {
      clear = false;
      break;
    }
  }
  // A full cell of push puts the door into the hallway; otherwise half a cell leaves it straddling
  // the doorway's edge.
  const double push = clear ? CELL_SIZE : CELL_SIZE * 0.5;
  Rect2 rect(Vector2(double(lo.x) * CELL_SIZE, double(lo.y) * CELL_SIZE),
             Vector2((double(hi.x) - lo.x + 1) * CELL_SIZE, (double(hi.y) - lo.y + 1) * CELL_SIZE));
  rect.position += Vector2(direction.x * push, direction.y * push);
  return DoorPlacement{rect, direction};
}

std::optional<DoorDrawing> connection_door(const DungeonLayout& layout,
                                           const DungeonConnection& connection, ConnectionEnd end,
                                           bool has_key) {
  const std::vector<Vector2i>& cells =
      end == ConnectionEnd::FROM ? connection.door_from_cells : connection.door_to_cells;
  if (cells.empty()) return std::nullopt;
  Vector2i anchor = cells.front();
  // The smallest x and y taken separately, the same corner as lo in doorway_door_placement. The
  // door code is read there, so the span must start on a door cell.
  for (Vector2i c : cells) anchor = Vector2i(std::min(anchor.x, c.x), std::min(anchor.y, c.y));
  const int32_t code = get_cell_type(layout, anchor);
  if (!is_door_code(code)) return std::nullopt;
  // A path this short has no step out of the room: the door would face nowhere.
  if (connection.path.size() < 2) return std::nullopt;
  std::optional<DoorPlacement> placement = dogleg_door_placement(connection.path, end);
  if (!placement) placement = doorway_door_placement(layout, cells, connection.path, end);
  if (!placement) return std::nullopt;
  // Locked comes from the cell code in the grid, not from connection.locked, and holding the key
  // makes the door draw as unlocked.
  return DoorDrawing{placement->rect, placement->direction, code == CELL_LOCKED_DOOR && !has_key,
                     anchor};
}

}  // namespace vellicor::dungeon_view

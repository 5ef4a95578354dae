// Room floors, doorways and A* corridors, the locked bulkhead's doorway.
//
// The open list is a binary heap keyed on (f, insertion sequence), which
// takes cells in the same order as a plain insertion-ordered list scanned for
// its lowest f: a cell whose f drops while listed keeps its sequence (the old
// heap entry goes stale and is skipped without counting as a take), and a
// cell put back after being taken gets a new sequence, as if appended.
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "dungeon/dungeon_work.h"

namespace vellicor {

using engine::Rect2i;
using engine::Vector2i;

namespace {

constexpr int SEARCH_MARGIN_CELLS = 28;
// Room floors grown by this much block corridors of other links.
constexpr int CORRIDOR_ROOM_CLEARANCE = 2;
// Beyond the search bounds a corridor's sides reach 2 cells and walls one more.
constexpr int GRID_MARGIN_CELLS = SEARCH_MARGIN_CELLS + 4;
// Below 1, so routes are drawn to join corridors already carved: ten reused cells cost 7.2, less
// than eight new ones. The distance estimate still counts 1 per cell, so it can exceed the real
// cost along a corridor.
constexpr double CORRIDOR_REUSE_COST = 0.72;

// A corridor of width w takes the first w entries, so the width must lie between 1 and 4. Width 3
// covers the route cell and one cell on either side; width 4 adds a second on the positive side.
constexpr Vector2i HORIZONTAL_SIDES[4] = {{0, 0}, {0, 1}, {0, -1}, {0, 2}};
constexpr Vector2i VERTICAL_SIDES[4] = {{0, 0}, {1, 0}, {-1, 0}, {2, 0}};

int manhattan(Vector2i a, Vector2i b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// The first floor is taken as it is, because merging it with the default rectangle could stretch
// the bounds towards the origin. No rooms give that default rectangle.
Rect2i rooms_bounds(const std::vector<DungeonRoom>& rooms) {
  Rect2i bounds;
  bool first = true;
  for (const DungeonRoom& r : rooms) {
    if (first) {
      bounds = r.floor_rect;
      first = false;
    } else {
      bounds = bounds.merge(r.floor_rect);
    }
  }
  return bounds;
}

}  // namespace

// Returns the first of four offsets running across the direction of travel. Callers index it by
// corridor width.
const Vector2i* side_offsets(Vector2i direction) {
  return direction.x != 0 ? HORIZONTAL_SIDES : VERTICAL_SIDES;
}

// Code 0 stands for unpainted and room -1 for no room. Negative sizes become 0, giving an empty
// window.
void CellGrid::reset(Rect2i area) {
  origin = area.position;
  width = std::max(0, area.size.x);
  height = std::max(0, area.size.y);
  code.assign(size_t(width) * size_t(height), 0);
  room.assign(size_t(width) * size_t(height), -1);
}

void CellGrid::set(Vector2i c, int32_t cell_code, int32_t room_id) {
  // The window is sized so that no step reaches past it.
  assert(contains(c));
  if (!contains(c)) return;
  const size_t i = size_t(index(c));
  // Codes are stored in one byte, so a cell code must fit in 0 to 255.
  code[i] = uint8_t(cell_code);
  room[i] = room_id;
}

// The smallest rectangle around all painted cells, walls included, in dungeon coordinates and not
// window indices. Painted columns 3 to 7 give a width of 5. With nothing painted it returns an
// empty rectangle, which callers detect by its width.
Rect2i CellGrid::bounds() const {
  int min_x = width, min_y = height, max_x = -1, max_y = -1;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = code.data() + size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x) {
      if (row[x] == 0) continue;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, y);
      max_y = y;
    }
  }
  if (max_x < 0) return {};
  return {origin.x + min_x, origin.y + min_y, max_x - min_x + 1, max_y - min_y + 1};
}

// Precomputes who owns each cell so that the search seldom has to scan the rooms. In both owner
// arrays 0 means nobody, which relies on room ids being positive.
void CorridorSearch::prepare(const CellGrid& grid, const std::vector<DungeonRoom>& rooms) {
  const size_t count = grid.code.size();
  // These arrays only grow and are not cleared. Old stamps do no harm, because search_id moves on
  // with each search and they no longer match it.
  if (g.size() < count) {
    g.resize(count);
    f.resize(count);
    came_from.resize(count);
    seq.resize(count);
    cost_stamp.resize(count, 0);
    open_stamp.resize(count, 0);
  }
  floor_owner.assign(count, 0);
  near_owner.assign(count, 0);
  for (const DungeonRoom& r : rooms) {
    const Rect2i near = r.floor_rect.grow(CORRIDOR_ROOM_CLEARANCE);
    for (int32_t y = near.position.y; y < near.end().y; ++y) {
      for (int32_t x = near.position.x; x < near.end().x; ++x) {
        const Vector2i c{x, y};
        if (!grid.contains(c)) continue;
        const size_t i = size_t(grid.index(c));
        if (r.floor_rect.has_point(c)) floor_owner[i] = r.id;
        // One room nearby stores its id; a second or later one turns the entry to -1, which sends
        // corridor_cell_blocked() to the full scan.
        near_owner[i] = near_owner[i] == 0 ? r.id : -1;
      }
    }
  }
}

// Starts the grid afresh, so it must come before any corridor, hazard or wall. The margin leaves
// room around the floors for the routes and walls added later.
void DungeonWork::paint_room_floors() {
  const Rect2i bounds = rooms_bounds(rooms);
  cells.reset(bounds.grow(GRID_MARGIN_CELLS));
  for (const DungeonRoom& r : rooms) {
    const Rect2i f = r.floor_rect;
    for (int32_t y = f.position.y; y < f.end().y; ++y)
      for (int32_t x = f.position.x; x < f.end().x; ++x) cells.set({x, y}, CELL_FLOOR, r.id);
  }
}

// Picks the door on the side facing the target along the longer axis, ties going to the horizontal
// one, and keeps it off the corners where the side has at least three cells. For a 10x8 floor at
// (0, 0) and a target of (20, 3), the door is (9, 3).
Vector2i door_toward(Rect2i rect, Vector2i target) {
  const Vector2i d = target - rect_center_cell(rect);
  const int first_col = rect.position.x, last_col = rect.end().x - 1;
  const int first_row = rect.position.y, last_row = rect.end().y - 1;
  if (std::abs(d.x) >= std::abs(d.y)) {
    const int x = d.x >= 0 ? last_col : first_col;
    // The inner max() keeps the upper bound from falling below the lower one on a short side,
    // which std::clamp does not allow.
    return {x, std::clamp(target.y, first_row + 1, std::max(first_row + 1, last_row - 1))};
  }
  const int y = d.y >= 0 ? last_row : first_row;
  return {std::clamp(target.x, first_col + 1, std::max(first_col + 1, last_col - 1)), y};
}

// The column edges are tested first, so a corner cell would count as lying on one of them.
Vector2i door_outward_cell(Rect2i rect, Vector2i door) {
  if (door.x == rect.position.x) return door + Vector2i{-1, 0};
  if (door.x == rect.end().x - 1) return door + Vector2i{1, 0};
  if (door.y == rect.position.y) return door + Vector2i{0, -1};
  return door + Vector2i{0, 1};
}

// The two linked rooms block their own floors, so a route runs outside them, but not the clearance
// around them, where it has to start and end. Other rooms block both floor and clearance. The cell
// must lie in the window.
bool DungeonWork::corridor_cell_blocked(Vector2i cell, int from_room_id, int to_room_id) const {
  const size_t i = size_t(cells.index(cell));
  const int32_t floor = search.floor_owner[i];
  if (floor == from_room_id || floor == to_room_id) return true;
  const int32_t near = search.near_owner[i];
  if (near == 0) return false;
  if (near > 0) return near != from_room_id && near != to_room_id;
  for (const DungeonRoom& r : rooms) {
    if (r.id == from_room_id || r.id == to_room_id) continue;
    if (r.floor_rect.grow(CORRIDOR_ROOM_CLEARANCE).has_point(cell)) return true;
  }
  return false;
}

// A* over four directions. Returns the cells from start to goal, both included, or an empty route
// when either end is outside the window, no way exists or the node limit is reached. Equal ends
// give a route of one cell.
std::vector<Vector2i> DungeonWork::find_corridor_route(Vector2i start, Vector2i goal,
                                                       int from_room_id, int to_room_id,
                                                       Rect2i bounds) {
  CorridorSearch& s = search;
  std::vector<Vector2i> route;
  if (!cells.contains(start) || !cells.contains(goal)) return route;
  const uint32_t id = ++s.search_id;
  // The id may not be 0, since 0 in open_stamp marks a cell that is not listed.
  if (id == 0) {
    // The stamps wrapped: forget every earlier search.
    std::fill(s.cost_stamp.begin(), s.cost_stamp.end(), 0);
    std::fill(s.open_stamp.begin(), s.open_stamp.end(), 0);
    s.search_id = 1;
  }
  const uint32_t sid = s.search_id;
  uint32_t next_seq = 0;
  s.heap.clear();
  const CorridorSearch::Later later;

  const int32_t start_i = cells.index(start);
  const int32_t goal_i = cells.index(goal);
  s.cost_stamp[size_t(start_i)] = sid;
  s.open_stamp[size_t(start_i)] = sid;
  s.g[size_t(start_i)] = 0.0;
  s.f[size_t(start_i)] = double(manhattan(start, goal));
  s.came_from[size_t(start_i)] = start_i;
  s.seq[size_t(start_i)] = next_seq++;
  s.heap.push_back({s.f[size_t(start_i)], s.seq[size_t(start_i)], start_i});

  int taken = 0;
  while (!s.heap.empty() && taken < PostApocDungeonGenerator::ASTAR_NODE_LIMIT) {
    std::pop_heap(s.heap.begin(), s.heap.end(), later);
    const CorridorSearch::Entry e = s.heap.back();
    s.heap.pop_back();
    const size_t ci = size_t(e.cell);
    // A cell improved while listed leaves its older entry in the heap. That entry's f no longer
    // matches, so it is dropped here.
    if (s.open_stamp[ci] != sid || s.seq[ci] != e.seq || s.f[ci] != e.f) continue;
    ++taken;
    s.open_stamp[ci] = 0;
    if (e.cell == goal_i) {
      // The start is recorded as its own predecessor, and the walk back stops there.
      for (int32_t at = goal_i;; at = s.came_from[size_t(at)]) {
        route.push_back(cells.cell_at(at));
        if (at == start_i) break;
      }
      std::reverse(route.begin(), route.end());
      return route;
    }
    const Vector2i cell = cells.cell_at(e.cell);
    const double g_here = s.g[ci];
    for (Vector2i dir : CARDINAL_DIRECTIONS) {
      const Vector2i next = cell + dir;
      if (!bounds.has_point(next) || corridor_cell_blocked(next, from_room_id, to_room_id))
        continue;
      const size_t ni = size_t(cells.index(next));
      const double step = cells.code[ni] == CELL_CORRIDOR ? CORRIDOR_REUSE_COST : 1.0;
      const double tentative = g_here + step;
      // Equal cost does not replace a known way, so the first one found stays. A strictly cheaper
      // way gets through even if the cell was already taken, and lists it again.
      if (s.cost_stamp[ni] == sid && !(tentative < s.g[ni])) continue;
      s.cost_stamp[ni] = sid;
      s.came_from[ni] = e.cell;
      s.g[ni] = tentative;
      s.f[ni] = tentative + double(manhattan(next, goal));
      if (s.open_stamp[ni] != sid) {
        s.open_stamp[ni] = sid;
        s.seq[ni] = next_seq++;
      }
      s.heap.push_back({s.f[ni], s.seq[ni], int32_t(ni)});
      std::push_heap(s.heap.begin(), s.heap.end(), later);
    }
  }
  return route;
}

// The doorway lies across the first or last step of the route, using the same offsets as
// carve_corridor(), so it is as wide as the corridor. With width 3, a door at (9, 4) and a first
// step of (1, 0), it covers (9, 4), (9, 5) and (9, 3).
std::vector<Vector2i> DungeonWork::door_span_cells(const std::vector<Vector2i>& route,
                                                   bool at_start) const {
  std::vector<Vector2i> out;
  if (route.empty()) return out;
  const Vector2i base = at_start ? route.front() : route.back();
  Vector2i dir{1, 0};
  if (route.size() >= 2)
    dir = at_start ? route[1] - route[0] : route.back() - route[route.size() - 2];
  const Vector2i* sides = side_offsets(dir);
  for (int k = 0; k < settings.corridor_width_cells; ++k) out.push_back(base + sides[k]);
  return out;
}

// Widens each route cell across the step that leaves it; the last cell has no such step and uses
// the one that reached it.
void DungeonWork::carve_corridor(const std::vector<Vector2i>& route) {
  const size_t n = route.size();
  for (size_t i = 0; i < n; ++i) {
    Vector2i dir{1, 0};
    if (i + 1 < n)
      dir = route[i + 1] - route[i];
    else if (n >= 2)
      dir = route[i] - route[i - 1];
    const Vector2i* sides = side_offsets(dir);
    for (int k = 0; k < settings.corridor_width_cells; ++k) {
      const Vector2i c = route[i] + sides[k];
      // Floors, doorways and earlier corridors are never overwritten.
      if (cells.get(c) == 0) cells.set(c, CELL_CORRIDOR, -1);
    }
  }
}

// Needs the room floors painted. Links are routed in list order, and corridors carved for earlier
// ones are cheaper for later ones, so reordering the connections changes the map.
bool DungeonWork::route_connections() {
  // Once is enough for all links: the owner arrays depend on the rooms alone, and carving does not
  // alter them.
  search.prepare(cells, rooms);
  const Rect2i bounds = rooms_bounds(rooms).grow(SEARCH_MARGIN_CELLS);
  for (DungeonConnection& c : connections) {
    const DungeonRoom& from = room(c.from_id);
    const DungeonRoom& to = room(c.to_id);
    const Vector2i door_from = door_toward(from.floor_rect, to.center_cell);
    const Vector2i door_to = door_toward(to.floor_rect, from.center_cell);
    const Vector2i outside_from = door_outward_cell(from.floor_rect, door_from);
    const Vector2i outside_to = door_outward_cell(to.floor_rect, door_to);
    std::vector<Vector2i> found =
        find_corridor_route(outside_from, outside_to, from.id, to.id, bounds);
    // Corridors, doors and markers of the links before this one stay in place, so after a false
    // result the work is incomplete.
    if (found.empty()) return false;

    std::vector<Vector2i> route;
    route.reserve(found.size() + 2);
    route.push_back(door_from);
    route.insert(route.end(), found.begin(), found.end());
    route.push_back(door_to);

    c.door_from = door_from;
    c.door_to = door_to;
    c.door_from_cells = door_span_cells(route, true);
    c.door_to_cells = door_span_cells(route, false);
    c.path = route;
    carve_corridor(route);
    // Only the doorway on the from side is locked; the far end gets a plain door. Unlike
    // carve_corridor(), set() replaces the floor beneath.
    for (Vector2i d : c.door_from_cells)
      cells.set(d, c.locked ? CELL_LOCKED_DOOR : CELL_DOOR, from.id);
    for (Vector2i d : c.door_to_cells) cells.set(d, CELL_DOOR, to.id);
    if (c.locked) markers.push_back({"locked_door", door_from, from.id, false, 0.0});
  }
  return true;
}

}  // namespace vellicor

// Hazards and markers, walls, normalisation, and the layout record with its
// module summaries and interest score.
#include <algorithm>
#include <cmath>
#include <set>

#include "dungeon/dungeon_work.h"
#include "dungeon/post_apoc_dungeon_theme.h"
#include "engine/core/grid_neighbours.h"

namespace vellicor {

using engine::Rect2i;
using engine::Vector2i;
using Theme = PostApocDungeonTheme;

namespace {

// A count of 0 marks an unused slot, which paint_environment() skips.
struct MarkerRow {
  std::string_view kind;
  int count;
};

// The fraction is the share of a room's unreserved interior cells that turn into the hazard. At
// 0.18, 50 such cells give 9.
struct Environment {
  std::string_view type;
  int hazard;  // 0 for none
  double fraction;
  MarkerRow markers[2];
};

const Environment ENVIRONMENTS[] = {
    {"flooded_maintenance", CELL_WATER, 0.18, {{"leaking_pipe", 2}, {}}},
    {"irradiated_laboratory", CELL_RADIATION, 0.12, {{"broken_terminal", 2}, {}}},
    {"collapsed_sector", CELL_RUBBLE, 0.16, {{"collapsed_beam", 2}, {}}},
    {"armory", CELL_COVER, 0.08, {{"loot_cache", 1}, {}}},
    {"generator_hall", CELL_MACHINERY, 0.1, {{"generator", 2}, {}}},
    {"scrap_depot", CELL_COVER, 0.1, {{"scrap_pile", 3}, {}}},
    {"ruined_shelter", 0, 0.0, {{"bunk", 3}, {"rest_point", 1}}},
    {"transit_platform", 0, 0.0, {{"rail_track", 3}, {}}},
    {"vault", 0, 0.0, {{"loot_cache", 2}, {}}},
    {"sealed_archive", 0, 0.0, {{"loot_cache", 2}, {}}},
    {"boss_arena", 0, 0.0, {{"boss_spawn", 1}, {}}},
};

// Null means the type has no row: the room then gets no hazard and no markers from the table,
// though it can still get enemy spawns.
const Environment* environment_of(std::string_view type) {
  for (const Environment& e : ENVIRONMENTS)
    if (e.type == type) return &e;
  return nullptr;
}

// Interior of a floor: shrunk by 2, or by 1 where 2 leaves nothing.
Rect2i interior_of(Rect2i rect) {
  // A 9x7 floor gives a 5x3 interior. A 4x6 floor would give 0x2, so it falls back to 2x4.
  Rect2i inner = rect.grow(-2);
  if (inner.size.x <= 0 || inner.size.y <= 0) inner = rect.grow(-1);
  return inner;
}

// Lists the unreserved interior cells row by row, then shuffles them from the back, so that a
// prefix of the list is a random pick without repeats. An empty interior gives an empty list. The
// shuffle draws one number fewer than there are cells, so a change in what is reserved also shifts
// every later draw from the generator.
template <typename Reserved>
std::vector<Vector2i> interior_candidates(Rect2i rect, const Reserved& reserved, engine::Rng& rng) {
  std::vector<Vector2i> out;
  const Rect2i inner = interior_of(rect);
  for (int32_t y = inner.position.y; y < inner.end().y; ++y)
    for (int32_t x = inner.position.x; x < inner.end().x; ++x)
      if (!reserved({x, y})) out.push_back({x, y});
  for (int64_t i = int64_t(out.size()) - 1; i >= 1; --i) {
    const int64_t j = rng.randi_range(0, i);
    std::swap(out[size_t(i)], out[size_t(j)]);
  }
  return out;
}

// Values below 1 count as 1, so the result is at least one whole module. With 8 cells to a module,
// 17 becomes 24, 16 stays 16 and 0 becomes 8.
constexpr int round_up_to_module(int value) {
  const int v = std::max(1, value);
  return (v + CELLS_PER_MODULE - 1) / CELLS_PER_MODULE * CELLS_PER_MODULE;
}

// One bit for each edge of the module: 1 for its lowest row, 2 for its highest column, 4 for its
// highest row, 8 for its lowest column. A single open cell on an edge sets the bit, and a corner
// cell sets two: an open (0, 0) alone gives 1 + 8 = 9. The neighbouring module is not consulted.
int module_connection_mask(Vector2i module_coord, Vector2i grid_size,
                           const std::vector<int32_t>& cell_types) {
  const Vector2i o = module_coord * CELLS_PER_MODULE;
  auto open_at = [&](Vector2i c) {
    if (c.x < 0 || c.y < 0 || c.x >= grid_size.x || c.y >= grid_size.y) return false;
    return is_open_cell_code(cell_types[size_t(c.y) * size_t(grid_size.x) + size_t(c.x)]);
  };
  int mask = 0;
  for (int k = 0; k < CELLS_PER_MODULE; ++k) {
    if (open_at(o + Vector2i{k, 0})) mask |= 1;
    // The 7 here and in the next line is the last index in a module of 8 cells and has to change
    // together with CELLS_PER_MODULE.
    if (open_at(o + Vector2i{7, k})) mask |= 2;
    if (open_at(o + Vector2i{k, 7})) mask |= 4;
    if (open_at(o + Vector2i{0, k})) mask |= 8;
  }
  return mask;
}

// Summarises each module that holds at least one non-void cell. Empty modules are left out, so a
// module's place in the list says nothing about its position: use coord. The grid size must be a
// multiple of CELLS_PER_MODULE, or the cells in the remainder are not looked at.
std::vector<DungeonModule> build_modules(Vector2i grid_size, const std::vector<int32_t>& cell_types,
                                         const std::vector<int32_t>& cell_room_ids,
                                         const std::vector<DungeonRoom>& rooms) {
  std::vector<DungeonModule> modules;
  const Vector2i count{grid_size.x / CELLS_PER_MODULE, grid_size.y / CELLS_PER_MODULE};
  std::vector<std::pair<int32_t, int>> room_counts;  // in the order first met
  for (int32_t my = 0; my < count.y; ++my) {
    for (int32_t mx = 0; mx < count.x; ++mx) {
      bool occupied = false;
      room_counts.clear();
      std::vector<int32_t> hazards;
      for (int32_t y = my * CELLS_PER_MODULE; y < (my + 1) * CELLS_PER_MODULE; ++y) {
        for (int32_t x = mx * CELLS_PER_MODULE; x < (mx + 1) * CELLS_PER_MODULE; ++x) {
          const size_t i = size_t(y) * size_t(grid_size.x) + size_t(x);
          const int32_t code = cell_types[i];
          if (code == CELL_VOID) continue;
          occupied = true;
          // Walls and corridors carry room id -1: they make the module occupied but have no vote
          // on its dominant room.
          const int32_t rid = cell_room_ids[i];
          if (rid >= 0) {
            auto it = std::find_if(room_counts.begin(), room_counts.end(),
                                   [rid](const auto& e) { return e.first == rid; });
            if (it == room_counts.end())
              room_counts.push_back({rid, 1});
            else
              it->second += 1;
          }
          // Cover is painted through the same table as the hazards but is not reported as one
          // here.
          const bool hazard = code == CELL_WATER || code == CELL_RUBBLE || code == CELL_RADIATION ||
                              code == CELL_MACHINERY;
          if (hazard && std::find(hazards.begin(), hazards.end(), code) == hazards.end())
            hazards.push_back(code);
        }
      }
      if (!occupied) continue;
      int dominant = -1, best = 0;
      for (const auto& [rid, n] : room_counts) {
        // The strict comparison lets the room met first in the row-by-row scan win a tie. With no
        // room cells at all, dominant stays -1 and the type stays "corridor".
        if (n > best) {
          best = n;
          dominant = rid;
        }
      }
      DungeonModule m;
      m.coord = {mx, my};
      m.pixel_rect = {mx * MODULE_SIZE_PX, my * MODULE_SIZE_PX, MODULE_SIZE_PX, MODULE_SIZE_PX};
      m.connection_mask = module_connection_mask(m.coord, grid_size, cell_types);
      m.dominant_room_id = dominant;
      m.dominant_type = "corridor";
      if (dominant >= 0) {
        for (const DungeonRoom& r : rooms) {
          if (r.id == dominant) {
            m.dominant_type = r.type;
            break;
          }
        }
      }
      m.hazard_types = std::move(hazards);
      modules.push_back(std::move(m));
    }
  }
  return modules;
}

}  // namespace

// The set drops repeats, so three vaults and one armory count as 2.
int archetype_count(const std::vector<DungeonRoom>& rooms) {
  std::set<std::string> types;
  for (const DungeonRoom& r : rooms) types.insert(r.type);
  return int(types.size());
}

// Variety counts once per type, while secret and hazardous rooms score once per room. Six types,
// two branches, one loop, a key room, one secret room and one flooded room give 30 + 8 + 7 + 8 + 6
// + 3 = 62.
double interest_score(const DungeonLayout& dungeon) {
  double score = 5.0 * archetype_count(dungeon.rooms);
  score += 4.0 * dungeon.branch_count;
  score += 7.0 * dungeon.loop_count;
  if (dungeon.key_room_id >= 0) score += 8.0;
  for (const DungeonRoom& r : dungeon.rooms) {
    if (r.type == Theme::ROOM_SECRET) score += 6.0;
    if (r.type == Theme::ROOM_FLOODED || r.type == Theme::ROOM_LAB ||
        r.type == Theme::ROOM_COLLAPSED)
      score += 3.0;
  }
  return score;
}

// Paints hazards, then places markers, room by room, and adds the key and the player spawn last.
// It reads the doors and paths stored by route_connections(), so it has to run after that for them
// to be reserved. The order of rooms and steps fixes the order of random draws, and with it the
// result for a seed.
void DungeonWork::paint_environment() {
  // Doorways and corridor centre lines stay clear of hazards; the set grows
  // by each room's centre as the rooms are visited.
  std::vector<uint8_t> reserved(cells.code.size(), 0);
  auto reserve = [&](Vector2i c) {
    if (cells.contains(c)) reserved[size_t(cells.index(c))] = 1;
  };
  for (const DungeonConnection& c : connections) {
    for (Vector2i v : c.door_from_cells) reserve(v);
    for (Vector2i v : c.door_to_cells) reserve(v);
    for (Vector2i v : c.path) reserve(v);
  }
  auto is_reserved = [&](Vector2i c) {
    return cells.contains(c) && reserved[size_t(cells.index(c))] != 0;
  };

  auto add_room_markers = [&](const DungeonRoom& r, std::string_view kind, int count) {
    // Built anew on each call so that markers placed by an earlier call for the same room are
    // seen, which keeps two markers of a room off one cell and all of these off its centre.
    std::vector<Vector2i> taken{r.center_cell};
    for (const DungeonMarker& m : markers)
      if (m.room_id == r.id) taken.push_back(m.cell);
    auto is_taken = [&](Vector2i c) {
      return std::find(taken.begin(), taken.end(), c) != taken.end();
    };
    std::vector<Vector2i> candidates = interior_candidates(r.floor_rect, is_taken, rng);
    int placed = 0;
    for (Vector2i c : candidates) {
      if (placed >= count) break;
      // Hazards already painted in the room are passed over, so fewer than count markers may be
      // placed in a crowded or small room.
      if (cells.get(c) != CELL_FLOOR) continue;
      const double rotation = rng.randf_range(-engine::PI, engine::PI);
      markers.push_back({std::string(kind), c, r.id, true, rotation});
      ++placed;
    }
  };

  for (const DungeonRoom& r : rooms) {
    reserve(r.center_cell);
    // The list is shuffled even for a room without a hazard. Moving this into the branch below
    // would change the random sequence for everything after it.
    std::vector<Vector2i> candidates = interior_candidates(r.floor_rect, is_reserved, rng);
    const Environment* env = environment_of(r.type);
    if (env && env->hazard != 0) {
      // Rounding can leave a small room without its hazard: 3 cells at 0.16 give 0.48, which
      // rounds to 0.
      const int count = int(engine::round_half_away(double(candidates.size()) * env->fraction));
      for (int i = 0; i < count && i < int(candidates.size()); ++i)
        cells.set(candidates[size_t(i)], env->hazard, r.id);
    }
    if (env) {
      for (const MarkerRow& row : env->markers)
        if (row.count > 0) add_room_markers(r, row.kind, row.count);
    }
    // The halving is whole-number division: tier 1 gives 1 spawn, tiers 2 and 3 give 2, tiers 4
    // and 5 give 3.
    if (r.type != Theme::ROOM_ENTRANCE && r.type != Theme::ROOM_BOSS &&
        r.type != Theme::ROOM_SHELTER)
      add_room_markers(r, "enemy_spawn", 1 + r.threat_tier / 2);
  }

  // The key lies on the room's centre, which the hazard and marker steps above keep free.
  if (key_room_id >= 0) {
    key_cell = room(key_room_id).center_cell;
    markers.push_back({"key", key_cell, key_room_id, false, 0.0});
  }
  const DungeonRoom& entrance = room(entrance_room_id);
  markers.push_back({"player_spawn", entrance.center_cell, entrance.id, false, 0.0});
}

// Turns each unpainted cell that touches an open cell, diagonals included, into a wall, so corners
// are closed too. Marks are collected first and written after the scan, so the scan reads no wall
// made by this call.
void DungeonWork::paint_walls() {
  const int32_t w = cells.width, h = cells.height;
  std::vector<uint8_t> wall(cells.code.size(), 0);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if (!is_open_cell_code(cells.code[size_t(y) * size_t(w) + size_t(x)])) continue;
      engine::for_each_eight_neighbour_offset([&](engine::Vector2i d) {
        const int32_t nx = x + d.x, ny = y + d.y;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        const size_t ni = size_t(ny) * size_t(w) + size_t(nx);
        // Just cells with code 0 qualify, so floors, doors, corridors and hazards are never
        // replaced by a wall.
        if (cells.code[ni] == 0) wall[ni] = 1;
      });
    }
  }
  for (size_t i = 0; i < wall.size(); ++i) {
    if (!wall[i]) continue;
    cells.code[i] = CELL_WALL;
    cells.room[i] = -1;
  }
}

// Shifts the dungeon so that its painted bounds start at (margin, margin). Bounds starting at
// (-12, 5) with a margin of 2 give an offset of (14, -3). The cell arrays stay as they are and
// their origin moves, while every stored coordinate must be moved by hand: a new field holding a
// cell needs a line here. Walls belong before this step, since they widen the bounds. A second
// call finds an offset of zero.
void DungeonWork::normalize_layout() {
  const Rect2i bounds = cells.bounds();
  if (bounds.size.x <= 0) return;
  const int margin = PostApocDungeonGenerator::NORMALIZE_MARGIN_CELLS;
  const Vector2i offset = Vector2i{margin, margin} - bounds.position;
  cells.origin = cells.origin + offset;
  for (DungeonRoom& r : rooms) {
    r.floor_rect.position = r.floor_rect.position + offset;
    r.center_cell = r.center_cell + offset;
  }
  for (DungeonConnection& c : connections) {
    c.door_from = c.door_from + offset;
    c.door_to = c.door_to + offset;
    for (Vector2i& v : c.door_from_cells) v = v + offset;
    for (Vector2i& v : c.door_to_cells) v = v + offset;
    for (Vector2i& v : c.path) v = v + offset;
  }
  for (DungeonMarker& m : markers) m.cell = m.cell + offset;
  // The key cell moves with its room wherever that room lies; only the
  // no-key sentinel (-1, -1) stays put.
  if (key_room_id >= 0) key_cell = key_cell + offset;
}

// Copies the finished work into a layout whose grid starts at (0, 0). It expects
// normalize_layout() to have run, since cells at negative coordinates are dropped in the copy.
DungeonLayout DungeonWork::assemble_result(int64_t seed, int attempt) const {
  Rect2i bounds = cells.bounds();
  // With nothing painted, these bounds still yield a grid of at least one module, filled with
  // void.
  if (bounds.size.x <= 0) bounds = {0, 0, 8, 8};
  const int margin = PostApocDungeonGenerator::NORMALIZE_MARGIN_CELLS;
  // The margin is added on the far side before rounding. With a margin of 2 and 8 cells to a
  // module, bounds ending at 45 give 47 and then 48.
  const Vector2i grid{round_up_to_module(bounds.end().x + margin),
                      round_up_to_module(bounds.end().y + margin)};

  DungeonLayout l;
  l.seed = seed;
  l.generation_seed = seed;
  l.generation_attempt = attempt;
  l.used_fallback = false;
  l.module_size_px = MODULE_SIZE_PX;
  l.cell_size_px = SUBCELL_SIZE_PX;
  l.cells_per_module = CELLS_PER_MODULE;
  l.grid_size_cells = grid;
  l.grid_size_modules = {grid.x / CELLS_PER_MODULE, grid.y / CELLS_PER_MODULE};
  l.pixel_size = grid * SUBCELL_SIZE_PX;
  const size_t count = size_t(grid.x) * size_t(grid.y);
  l.cell_types.assign(count, CELL_VOID);
  l.cell_room_ids.assign(count, -1);
  for (int32_t i = 0; i < int32_t(cells.code.size()); ++i) {
    if (cells.code[size_t(i)] == 0) continue;
    // The window and the output grid differ in origin and width, so each cell goes through its
    // coordinates instead of having its index copied.
    const Vector2i c = cells.cell_at(i);
    if (c.x < 0 || c.y < 0 || c.x >= grid.x || c.y >= grid.y) continue;
    const size_t out = size_t(c.y) * size_t(grid.x) + size_t(c.x);
    l.cell_types[out] = cells.code[size_t(i)];
    l.cell_room_ids[out] = cells.room[size_t(i)];
  }
  l.modules = build_modules(grid, l.cell_types, l.cell_room_ids, rooms);
  l.rooms = rooms;
  l.connections = connections;
  l.markers = markers;
  l.critical_path_room_ids = critical_path;
  l.branch_room_ids = branch_rooms;
  l.branch_count = branch_count;
  l.loop_count = loop_count;
  l.entrance_room_id = entrance_room_id;
  l.boss_room_id = boss_room_id;
  l.key_room_id = key_room_id;
  // Room ids start at 1 and -1 means unset, so the test keeps room() from being asked for a room
  // that was never made.
  l.entrance_cell = entrance_room_id > 0 ? room(entrance_room_id).center_cell : Vector2i{-1, -1};
  l.boss_cell = boss_room_id > 0 ? room(boss_room_id).center_cell : Vector2i{-1, -1};
  l.key_cell = key_cell;
  l.locked_connection_index = locked_connection_index;
  // This comes last because the score reads the rooms, counts and key room already copied into the
  // layout.
  l.interest_score = interest_score(l);
  return l;
}

}  // namespace vellicor

// Private to src/dungeon: the working state of one generation attempt and
// the steps that run on it, in the order the attempt loop calls them:
//   graph (dungeon_graph.cpp), placement and loops (dungeon_placement.cpp),
//   floors and corridors (dungeon_corridors.cpp), environment, walls,
//   normalisation and assembly (dungeon_assembly.cpp), fallback
//   (post_apoc_dungeon_generator.cpp).
// Every random draw of an attempt comes from `rng`, in step order.
#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "dungeon/dungeon_layout.h"
#include "dungeon/post_apoc_dungeon_generator.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"

namespace vellicor {

// The cell map and cell room map over a dense window of the working plane.
// Coordinates may be negative until normalisation. Code 0 means "the map
// holds nothing here": no step ever stores a void code.
struct CellGrid {
  engine::Vector2i origin;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> code;
  std::vector<int32_t> room;

  void reset(engine::Rect2i area);
  bool contains(engine::Vector2i c) const {
    return c.x >= origin.x && c.y >= origin.y && c.x < origin.x + width && c.y < origin.y + height;
  }
  int32_t index(engine::Vector2i c) const { return (c.y - origin.y) * width + (c.x - origin.x); }
  engine::Vector2i cell_at(int32_t i) const { return {origin.x + i % width, origin.y + i / width}; }
  uint8_t get(engine::Vector2i c) const { return contains(c) ? code[size_t(index(c))] : 0; }
  void set(engine::Vector2i c, int32_t cell_code, int32_t room_id);
  // Bounding rectangle of every held cell; empty size when none.
  engine::Rect2i bounds() const;
};

// Buffers of the corridor search, kept between searches and attempts.
struct CorridorSearch {
  struct Entry {
    double f;
    uint32_t seq;
    int32_t cell;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.f > b.f || (a.f == b.f && a.seq > b.seq);
    }
  };
  std::vector<double> g;
  std::vector<double> f;
  std::vector<int32_t> came_from;
  std::vector<uint32_t> seq;
  std::vector<uint32_t> cost_stamp;  // g and f hold a value for this search
  std::vector<uint32_t> open_stamp;  // the cell stands in this search's open list
  std::vector<Entry> heap;
  uint32_t search_id = 0;

  // Which rooms block a cell: the floor's owner and the owner of the floor
  // grown by 2 (-1 where two grown floors meet, which only the fallback allows).
  std::vector<int32_t> floor_owner;
  std::vector<int32_t> near_owner;

  void prepare(const CellGrid& grid, const std::vector<DungeonRoom>& rooms);
};

struct DungeonWork {
  DungeonSettings settings;
  engine::Rng rng;
  std::vector<DungeonRoom> rooms;  // room id i + 1 stands at index i
  std::vector<DungeonConnection> connections;
  std::vector<int32_t> critical_path;
  std::vector<int32_t> branch_rooms;
  CellGrid cells;
  std::vector<DungeonMarker> markers;
  int next_room_id = 1;
  int key_room_id = -1;
  engine::Vector2i key_cell{-1, -1};
  int locked_connection_index = -1;
  int locked_main_index = -1;
  int entrance_room_id = -1;
  int boss_room_id = -1;
  int branch_count = 0;
  int loop_count = 0;
  CorridorSearch search;

  void reset(int64_t seed);
  DungeonRoom& room(int id) { return rooms[size_t(id - 1)]; }
  const DungeonRoom& room(int id) const { return rooms[size_t(id - 1)]; }
  DungeonRoom& main_room(int index) { return room(critical_path[size_t(index)]); }

  // Graph.
  void build_graph();
  int add_room(std::string_view room_type, bool critical, int depth, int branch_index,
               int branch_order);
  void add_connection(int from_id, int to_id, bool locked, bool loop, bool critical);
  int connection_index(int first_id, int second_id) const;
  int choose_branch_anchor(int k, int b, int n, const std::vector<int>& anchor_uses);

  // Placement and loops.
  bool place_rooms();
  bool place_main_room(int room_id, int parent_id, int main_index);
  bool place_branch_room(int room_id, int parent_id, int direction_sign);
  bool room_rect_available(engine::Rect2i candidate, int ignored_room_id) const;
  void set_room_rect(int room_id, engine::Rect2i rect);
  void add_loop_connections();

  // Floors and corridors.
  void paint_room_floors();
  bool route_connections();
  std::vector<engine::Vector2i> find_corridor_route(engine::Vector2i start, engine::Vector2i goal,
                                                    int from_room_id, int to_room_id,
                                                    engine::Rect2i bounds);
  bool corridor_cell_blocked(engine::Vector2i cell, int from_room_id, int to_room_id) const;
  std::vector<engine::Vector2i> door_span_cells(const std::vector<engine::Vector2i>& route,
                                                bool at_start) const;
  void carve_corridor(const std::vector<engine::Vector2i>& route);

  // Environment, walls, normalisation, assembly.
  void paint_environment();
  void paint_walls();
  void normalize_layout();
  DungeonLayout assemble_result(int64_t seed, int attempt) const;

  DungeonLayout build_fallback(int64_t seed);
};

// Shared geometry of the steps.
// Two rectangles intersect when they share a cell; an empty one shares none.
// Ends are taken in 64 bits: a layout record may hold rectangles whose end
// lies past the int32 range.
inline bool rects_share_cell(engine::Rect2i a, engine::Rect2i b) {
  if (a.size.x <= 0 || a.size.y <= 0 || b.size.x <= 0 || b.size.y <= 0) return false;
  auto overlap = [](int64_t a0, int64_t a_size, int64_t b0, int64_t b_size) {
    return a0 < b0 + b_size && b0 < a0 + a_size;
  };
  return overlap(a.position.x, a.size.x, b.position.x, b.size.x) &&
         overlap(a.position.y, a.size.y, b.position.y, b.size.y);
}
inline engine::Vector2i rect_center_cell(engine::Rect2i r) {
  return {r.position.x + r.size.x / 2, r.position.y + r.size.y / 2};
}
engine::Vector2i door_toward(engine::Rect2i rect, engine::Vector2i target);
engine::Vector2i door_outward_cell(engine::Rect2i rect, engine::Vector2i door);
// Side offsets across the direction of travel, for widths 1 to 4.
const engine::Vector2i* side_offsets(engine::Vector2i direction);
int archetype_count(const std::vector<DungeonRoom>& rooms);
double interest_score(const DungeonLayout& dungeon);

}  // namespace vellicor

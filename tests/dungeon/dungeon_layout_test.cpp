/*
 * Checks the queries that run on a finished dungeon layout: cell lookup, walkability, room lookup,
 * path search and the dictionary record. Most of the tests build a tiny layout from rows of text,
 * so expected cells and paths can be read off the drawing. The last two run the real generator,
 * because they need a complete layout with a lock, a key and markers. Locked doorways matter
 * throughout: the same query gives different answers depending on whether passing through locks is
 * allowed.
 */
#include "dungeon/dungeon_layout.h"

#include <gtest/gtest.h>

#include "dungeon/post_apoc_dungeon_generator.h"

using namespace vellicor;
using engine::Vector2i;

namespace {

// A layout drawn as text: ' ' void, '#' wall, 'f' floor of room 1, 'g' floor
// of room 2, 'c' corridor, 'd' doorway of room 1, 'L' locked doorway of room 2.
DungeonLayout drawn(const std::vector<std::string>& rows) {
  // Cells are appended row by row, so cell (x, y) lands at index y * width + x. The width comes
  // from the first row, so the rows must be equally long. Only the grid, its codes and room ids,
  // and two rooms are filled in; the rest of the layout keeps its defaults.
  DungeonLayout l;
  l.grid_size_cells = {int32_t(rows[0].size()), int32_t(rows.size())};
  for (const std::string& row : rows) {
    for (char ch : row) {
      int32_t code = CELL_VOID, room = -1;
      switch (ch) {
        case '#':
          code = CELL_WALL;
          break;
        case 'f':
          code = CELL_FLOOR, room = 1;
          break;
        case 'g':
          code = CELL_FLOOR, room = 2;
          break;
        case 'c':
          code = CELL_CORRIDOR;
          break;
        case 'd':
          code = CELL_DOOR, room = 1;
          break;
        case 'L':
          code = CELL_LOCKED_DOOR, room = 2;
          break;
      }
      l.cell_types.push_back(code);
      l.cell_room_ids.push_back(room);
    }
  }
  DungeonRoom a;
  a.id = 1;
  a.type = "entrance";
  DungeonRoom b;
  b.id = 2;
  b.type = "boss_arena";
  l.rooms = {a, b};
  return l;
}

// Ten columns by five rows. The single way between the rooms is row 2: doorway (3, 2), corridor
// (4, 2), locked doorway (5, 2).
const std::vector<std::string> TWO_ROOMS = {
    "##########", "#fff#ggg##", "#ffdcLgg##", "#fff#ggg##", "##########",
};

}  // namespace

TEST(DungeonLayout, CellTypeOutsideTheGridIsVoid) {
  const DungeonLayout l = drawn(TWO_ROOMS);
  // Each axis needs its own check: (10, 0) would give flat index 10, which exists and holds the
  // wall at the start of row 1.
  const Vector2i outside[] = {{-1, 0}, {10, 0}, {0, 5}, {0, -1}};
  for (Vector2i c : outside) EXPECT_EQ(get_cell_type(l, c), CELL_VOID) << c.x << "," << c.y;
  EXPECT_EQ(get_cell_type(l, {5, 2}), CELL_LOCKED_DOOR);

  // An array shorter than the grid reads as void past its end.
  DungeonLayout cut = l;
  // Twelve entries keep row 0 and the cells (0, 1) and (1, 1). The path's start at index 11 is
  // still floor, but its goal at index 12 now reads as void.
  cut.cell_types.resize(12);
  EXPECT_EQ(get_cell_type(cut, {1, 2}), CELL_VOID);
  EXPECT_TRUE(find_path(cut, {1, 1}, {2, 1}).empty());
}

TEST(DungeonLayout, Walkability) {
  const DungeonLayout l = drawn(TWO_ROOMS);
  EXPECT_FALSE(is_cell_walkable(l, {5, 2}));
  EXPECT_TRUE(is_cell_walkable(l, {5, 2}, true));
  EXPECT_FALSE(is_cell_walkable(l, {0, 0}, true));   // wall
  EXPECT_FALSE(is_cell_walkable(l, {-3, 2}, true));  // outside
  // The literal numbers pin the codes themselves: with locks closed just 0, 2 and 5 block, and the
  // remaining codes up to 10 can be walked on.
  for (int32_t code = 0; code <= 10; ++code)
    EXPECT_EQ(is_walkable_code(code, false), code != 0 && code != 2 && code != 5) << code;
}

TEST(DungeonLayout, RoomAtCell) {
  const DungeonLayout l = drawn(TWO_ROOMS);
  ASSERT_TRUE(get_room_at_cell(l, {3, 2}).has_value());
  EXPECT_EQ(get_room_at_cell(l, {3, 2})->id, 1);  // doorway belongs to its room
  EXPECT_EQ(get_room_at_cell(l, {5, 2})->id, 2);
  EXPECT_FALSE(get_room_at_cell(l, {4, 2}).has_value());  // corridor
  EXPECT_FALSE(get_room_at_cell(l, {0, 0}).has_value());  // wall
  EXPECT_FALSE(get_room_at_cell(l, {20, 2}).has_value());
}

TEST(DungeonLayout, FindPathIsShortestWithFixedTieBreaks) {
  const DungeonLayout l = drawn(TWO_ROOMS);
  // A path includes both of its ends, so a walk to the same cell is one cell long and not empty.
  EXPECT_EQ(find_path(l, {2, 2}, {2, 2}), (std::vector<Vector2i>{{2, 2}}));
  EXPECT_TRUE(find_path(l, {0, 0}, {2, 2}).empty());
  EXPECT_TRUE(find_path(l, {2, 2}, {0, 0}).empty());
  EXPECT_TRUE(find_path(l, {1, 1}, {6, 2}).empty());  // behind the locked doorway
  // Right before down: from the top-left corner the walk runs along the top row.
  EXPECT_EQ(find_path(l, {1, 1}, {2, 2}), (std::vector<Vector2i>{{1, 1}, {2, 1}, {2, 2}}));
  const std::vector<Vector2i> through = find_path(l, {1, 1}, {7, 3}, true);
  // The rooms join only along row 2, which costs no detour here: one step down, six right, one
  // down make 8 steps and 9 cells.
  EXPECT_EQ(through.size(), 9u);
  EXPECT_EQ(through, find_path(l, {1, 1}, {7, 3}, true));
}

TEST(DungeonLayout, GeneratedPathsRespectTheLock) {
  PostApocDungeonGenerator generator;
  const DungeonLayout l = generator.generate();
  // The lock is only certain to separate entrance and boss in a layout that passed validation, so
  // the rest depends on this.
  ASSERT_TRUE(l.validation.passed);
  EXPECT_TRUE(find_path(l, l.entrance_cell, l.boss_cell).empty());
  const std::vector<Vector2i> open = find_path(l, l.entrance_cell, l.boss_cell, true);
  ASSERT_FALSE(open.empty());
  EXPECT_EQ(open.front(), l.entrance_cell);
  EXPECT_EQ(open.back(), l.boss_cell);
  for (size_t i = 1; i < open.size(); ++i) {
    const Vector2i d = open[i] - open[i - 1];
    EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1);
    EXPECT_TRUE(is_cell_walkable(l, open[i], true));
  }
}

TEST(DungeonLayout, RecordRoundTripsAndNamesEveryKey) {
  PostApocDungeonGenerator generator;
  const DungeonLayout l = generator.generate(31337);
  const engine::Dictionary record = l.to_dictionary();
  // Whole layouts are compared, so a field lost in either direction shows up once it differs from
  // its default.
  EXPECT_EQ(DungeonLayout::from_dictionary(record), l);

  // The order counts as well: the loop below compares keys by position.
  const char* keys[] = {"seed",
                        "generation_seed",
                        "generation_attempt",
                        "used_fallback",
                        "module_size_px",
                        "cell_size_px",
                        "cells_per_module",
                        "grid_size_cells",
                        "grid_size_modules",
                        "pixel_size",
                        "cell_types",
                        "cell_room_ids",
                        "rooms",
                        "connections",
                        "markers",
                        "modules",
                        "critical_path_room_ids",
                        "branch_room_ids",
                        "branch_count",
                        "loop_count",
                        "entrance_room_id",
                        "boss_room_id",
                        "key_room_id",
                        "entrance_cell",
                        "boss_cell",
                        "key_cell",
                        "locked_connection_index",
                        "interest_score",
                        "validation"};
  // Must stop the test on a mismatch, or the loop below could read past the end of the list.
  ASSERT_EQ(record.size(), int64_t(std::size(keys)));
  int i = 0;
  for (const auto& [key, value] : record) EXPECT_EQ(key.as_string(), keys[i++]);

  // Cell lists are float vectors; rotations only on room-step markers.
  const engine::Dictionary link = record.get_array("connections")[0].as_dict();
  EXPECT_EQ(link.get_array("path")[0].type(), engine::Variant::Type::VECTOR2);
  for (const engine::Variant& m : record.get_array("markers")) {
    const std::string kind = m.as_dict().get_string("kind");
    const bool plain = kind == "locked_door" || kind == "key" || kind == "player_spawn";
    EXPECT_EQ(m.as_dict().has("rotation"), !plain) << kind;
  }
}

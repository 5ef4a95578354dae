// The dungeon view's drawing rules: the spatial hash, the per-cell variation,
// scratch and tints, the floor texture of a module and a cell's part of it,
// wall masks at the grid's edge, and where doors stand by the dogleg and
// doorway rules.
#include "dungeon/dungeon_view_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace vellicor {
namespace {

using engine::Color;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;
namespace rules = dungeon_view;

constexpr int64_t SEED = 20260625;

// A grid of void with the cells given set to their codes.
DungeonLayout grid(Vector2i size, const std::vector<std::pair<Vector2i, int32_t>>& cells) {
  DungeonLayout d;
  d.seed = SEED;
  d.grid_size_cells = size;
  d.cell_types.assign(size_t(size.x * size.y), CELL_VOID);
  d.cell_room_ids.assign(size_t(size.x * size.y), -1);
  for (const auto& [c, code] : cells) d.cell_types[size_t(c.y * size.x + c.x)] = code;
  return d;
}

TEST(DungeonViewRules, CellHashAtTheDefaultSeed) {
  struct Case {
    Vector2i cell;
    int64_t hash;
  };
  for (Case c : {Case{{0, 0}, 1133183240}, Case{{1, 0}, 879354933}, Case{{5, 7}, 1693131584}})
    EXPECT_EQ(rules::cell_hash(SEED, c.cell), c.hash) << c.cell.x << "," << c.cell.y;
  // Large and negative inputs wrap and stay in range.
  for (Vector2i cell : {Vector2i(-1, -1), Vector2i(2147483647, -2147483647 - 1)}) {
    const int64_t h = rules::cell_hash(-9223372036854775807LL, cell);
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 2147483647);
  }
}

TEST(DungeonViewRules, VariationScratchAndTintsOfCellFiveSeven) {
  const int64_t h = rules::cell_hash(SEED, {5, 7});
  EXPECT_EQ(h & 31, 0);
  EXPECT_DOUBLE_EQ(rules::cell_variation(h), -15.0 / 255.0);
  EXPECT_TRUE(rules::has_scratch(h));
  EXPECT_FALSE(rules::has_scratch(rules::cell_hash(SEED, {1, 0})));
  const Color base(0.3, 0.4, 0.5);
  // Tiled: white toward the lightened base, darkened by the variation, then
  // by 0.025 more since (h AND 11) is 0.
  const Color tint = rules::floor_tile_tint(base, h, 0.22);
  const Color expected =
      Color(1, 1, 1).lerp(base.lightened(0.58), 0.22).darkened(0.32 * 15 / 255).darkened(0.025);
  EXPECT_TRUE(tint.is_equal_approx(expected));
  // Flat: the base darkened by the variation itself.
  EXPECT_TRUE(rules::flat_floor_color(base, h).is_equal_approx(base.darkened(15.0 / 255)));
  // A positive variation lightens; none leaves the colour as it is.
  const int64_t up = 31, none = 15;
  EXPECT_TRUE(rules::flat_floor_color(base, up).is_equal_approx(base.lightened(16.0 / 255)));
  EXPECT_EQ(rules::flat_floor_color(base, none), base);
}

TEST(DungeonViewRules, AModuleShowsOneFloorTextureWhole) {
  // Module (0, 0) at the default seed takes the first of four textures.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(rules::floor_texture_index(SEED, {x, y}, 4), 0);
  struct Case {
    Vector2i cell;
    Rect2 region;
  };
  for (Case c : {Case{{0, 0}, Rect2(0, 0, 32, 32)}, Case{{9, 10}, Rect2(32, 64, 32, 32)},
                 Case{{-1, -1}, Rect2(224, 224, 32, 32)}, Case{{15, 7}, Rect2(224, 224, 32, 32)}})
    EXPECT_EQ(rules::floor_source_region(c.cell, Vector2(256, 256)), c.region)
        << c.cell.x << "," << c.cell.y;
  // Negative cells belong to the module to their upper left.
  EXPECT_EQ(rules::floor_texture_index(SEED, {-1, -1}, 4),
            int(rules::cell_hash(SEED, {-29 + 17, -29 + 43}) % 4));
}

TEST(DungeonViewRules, CellsAtTheEndsOfInt32KeepTheirModuleAndPixels) {
  // A record may name any int32 cell: module x 29, cell x 32 and the module
  // of INT_MIN once overflowed int.
  constexpr int MAX = std::numeric_limits<int32_t>::max();
  constexpr int MIN = std::numeric_limits<int32_t>::min();
  struct Case {
    Vector2i cell;
    Rect2 region;  // of a 256 x 256 texture
  };
  const Case cases[] = {
      {{MAX, MAX}, Rect2(224, 224, 32, 32)},
      {{MIN, MIN}, Rect2(0, 0, 32, 32)},
      {{MIN + 1, 67108865}, Rect2(32, 32, 32, 32)},
      {{-67108865, MAX - 8}, Rect2(224, 224, 32, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y);
    EXPECT_EQ(rules::floor_source_region(c.cell, Vector2(256, 256)), c.region);
    const int index = rules::floor_texture_index(SEED, c.cell, 4);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 4);
    // Every cell of its module shares the texture.
    const Vector2i corner(c.cell.x - int(c.region.position.x / 32),
                          c.cell.y - int(c.region.position.y / 32));
    EXPECT_EQ(rules::floor_texture_index(SEED, corner, 4), index);
  }
  // A wall at the grid's far corner looks past int32 for its neighbours.
  const DungeonLayout d = grid({2, 2}, {{{1, 1}, CELL_WALL}});
  EXPECT_EQ(rules::wall_mask(d, {MAX, MAX}), 0);
  EXPECT_EQ(rules::wall_mask(d, {MIN, MIN}), 0);
  // Paths and doors far out stand where their cells do.
  using rules::ConnectionEnd;
  const std::vector<Vector2i> far_run = {{MAX - 1, MAX - 9},
                                         {MAX - 1, MAX - 8},
                                         {MAX - 2, MAX - 8},
                                         {MAX - 3, MAX - 8},
                                         {MAX - 4, MAX - 8}};
  const auto dogleg = rules::dogleg_door_placement(far_run, ConnectionEnd::FROM);
  ASSERT_TRUE(dogleg);
  EXPECT_EQ(dogleg->direction, Vector2i(-1, 0));
  EXPECT_EQ(dogleg->rect.position, Vector2(float(MAX - 2) * 32, float(MAX - 8) * 32));
  // Cells from one end of int32 to the other make no step at all.
  EXPECT_FALSE(
      rules::dogleg_door_placement({{MIN, 0}, {MAX, 0}, {MIN, 0}, {MAX, 0}}, ConnectionEnd::FROM));
  const auto doorway = rules::doorway_door_placement(d, {{MAX, MIN}}, {{MAX, MIN}, {MAX, MIN + 1}},
                                                     ConnectionEnd::FROM);
  ASSERT_TRUE(doorway);
  EXPECT_EQ(doorway->rect, Rect2(float(MAX) * 32, float(MIN) * 32 + 32, 32, 32));
  const auto across = rules::doorway_door_placement(d, {{MAX, 0}, {MIN, 0}}, {{MAX, 0}, {MIN, 0}},
                                                    ConnectionEnd::FROM);
  ASSERT_TRUE(across);
  EXPECT_EQ(across->rect.size, Vector2(float(MAX) * 32 - float(MIN) * 32 + 32, 32));
}

TEST(DungeonViewRules, WallMasksCountTheOutsideAsNoWall) {
  std::vector<std::pair<Vector2i, int32_t>> cells;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) cells.push_back({{x, y}, CELL_WALL});
  cells.push_back({{1, 1}, CELL_WALL});
  const DungeonLayout d = grid({3, 3}, cells);
  struct Case {
    Vector2i cell;
    int mask;
  };
  for (Case c : {Case{{1, 1}, 15}, Case{{0, 0}, 2 | 4}, Case{{2, 2}, 1 | 8},
                 Case{{1, 0}, 2 | 4 | 8}, Case{{0, 1}, 1 | 2 | 4}})
    EXPECT_EQ(rules::wall_mask(d, c.cell), c.mask) << c.cell.x << "," << c.cell.y;
  // A lone wall, and one beside floor, have no walls around.
  const DungeonLayout lone = grid({3, 1}, {{{0, 0}, CELL_FLOOR}, {{1, 0}, CELL_WALL}});
  EXPECT_EQ(rules::wall_mask(lone, {1, 0}), 0);
}

TEST(DungeonViewRules, DoglegDoorsStandInTheHallwayAfterTheTurn) {
  using rules::ConnectionEnd;
  const std::vector<Vector2i> turn_then_run = {{5, 5}, {5, 6}, {6, 6}, {7, 6}, {8, 6}, {9, 6}};
  std::vector<Vector2i> reversed(turn_then_run.rbegin(), turn_then_run.rend());
  struct Case {
    const char* what;
    std::vector<Vector2i> path;
    ConnectionEnd end;
    std::optional<Rect2> rect;
  };
  const std::vector<Case> cases = {
      // The run goes right from (5, 6) to (9, 6): the door stands two cells
      // back from its far end, across the hallway (32 wide, 64 tall).
      {"from end", turn_then_run, ConnectionEnd::FROM, Rect2(7 * 32, 6 * 32, 32, 64)},
      {"to end", reversed, ConnectionEnd::TO, Rect2(7 * 32, 6 * 32, 32, 64)},
      {"a vertical run is crossed by a wide door",
       {{2, 2}, {3, 2}, {3, 3}, {3, 4}, {3, 5}},
       ConnectionEnd::FROM,
       Rect2(3 * 32, 3 * 32, 64, 32)},
      {"a run of one step", {{5, 5}, {5, 6}, {6, 6}, {6, 7}}, ConnectionEnd::FROM, std::nullopt},
      {"straight out of the doorway",
       {{1, 1}, {1, 2}, {1, 3}, {1, 4}},
       ConnectionEnd::FROM,
       std::nullopt},
      {"fewer than four cells", {{5, 5}, {5, 6}, {6, 6}}, ConnectionEnd::FROM, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto placement = rules::dogleg_door_placement(c.path, c.end);
    ASSERT_EQ(placement.has_value(), c.rect.has_value()) << c.what;
    if (placement) {
      EXPECT_EQ(placement->rect, *c.rect) << c.what;
    }
  }
  EXPECT_EQ(rules::dogleg_door_placement(turn_then_run, ConnectionEnd::FROM)->direction,
            Vector2i(1, 0));
}

TEST(DungeonViewRules, DoorwayDoorsMoveOutByTheHallwayTheyFace) {
  using rules::ConnectionEnd;
  // Door cells (3, 2) and (4, 2) open downward into a corridor two wide.
  std::vector<std::pair<Vector2i, int32_t>> cells = {{{3, 2}, CELL_DOOR}, {{4, 2}, CELL_DOOR}};
  for (int y = 3; y < 6; ++y)
    for (int x = 3; x < 5; ++x) cells.push_back({{x, y}, CELL_CORRIDOR});
  const DungeonLayout clear = grid({8, 8}, cells);
  const std::vector<Vector2i> door_cells = {{4, 2}, {3, 2}};
  const std::vector<Vector2i> path = {{3, 2}, {3, 3}, {3, 4}, {3, 5}};
  auto placement = rules::doorway_door_placement(clear, door_cells, path, ConnectionEnd::FROM);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->rect, Rect2(96, 64 + 32, 64, 32));
  EXPECT_EQ(placement->direction, Vector2i(0, 1));
  // No corridor two cells beyond the second door cell: out by half a cell.
  cells.push_back({{4, 4}, CELL_RUBBLE});
  const DungeonLayout blocked = grid({8, 8}, cells);
  placement = rules::doorway_door_placement(blocked, door_cells, path, ConnectionEnd::FROM);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->rect, Rect2(96, 64 + 16, 64, 32));
  // The to end faces out of its room along the path's last step.
  const std::vector<Vector2i> back(path.rbegin(), path.rend());
  placement = rules::doorway_door_placement(clear, door_cells, back, ConnectionEnd::TO);
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->direction, Vector2i(0, 1));
}

TEST(DungeonViewRules, ConnectionDoorsNeedADoorAnchorAndAPath) {
  using rules::ConnectionEnd;
  const DungeonLayout d =
      grid({8, 8}, {{{3, 2}, CELL_LOCKED_DOOR}, {{3, 3}, CELL_CORRIDOR}, {{6, 6}, CELL_FLOOR}});
  DungeonConnection c;
  c.door_from_cells = {{3, 2}};
  c.path = {{3, 2}, {3, 3}};
  struct Case {
    const char* what;
    std::vector<Vector2i> door_cells;
    std::vector<Vector2i> path;
    bool has_key;
    bool drawn;
    bool locked;
  };
  const std::vector<Case> cases = {
      {"locked without the key", {{3, 2}}, c.path, false, true, true},
      {"unlocked with it", {{3, 2}}, c.path, true, true, false},
      {"no door cells", {}, c.path, false, false, false},
      {"an anchor that is no door", {{6, 6}}, c.path, false, false, false},
      {"a path of one cell", {{3, 2}}, {{3, 2}}, false, false, false},
      {"no path at all", {{3, 2}}, {}, false, false, false},
  };
  for (const Case& k : cases) {
    c.door_from_cells = k.door_cells;
    c.path = k.path;
    const auto door = rules::connection_door(d, c, ConnectionEnd::FROM, k.has_key);
    ASSERT_EQ(door.has_value(), k.drawn) << k.what;
    if (door) {
      EXPECT_EQ(door->locked, k.locked) << k.what;
      EXPECT_EQ(door->hash_cell, Vector2i(3, 2)) << k.what;
    }
  }
}

}  // namespace
}  // namespace vellicor

// The tactical grid view: layout, tile mapping, placements, highlights,
// drawing and bad input.
#include "combat_ui/combat_tactical_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "combat/combat_demo_roster.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::DrawCommand;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;

// Tests the tactical grid without a scene tree: each test sets a stage rectangle, which fixes tile
// size and board rectangle, and then checks the mapping between tiles and points, the placements,
// the highlights or the snapshot. Drawing is checked by calling redraw_now() and counting commands
// by kind or colour. Most expected numbers come from one layout, an 800 by 400 stage with 16 by 6
// tiles of 47. A position that can't be given is infinite on both axes, which is what the helper
// below looks for.
bool is_infinite(Vector2 p) {
  return std::isinf(p.x) && std::isinf(p.y);
}

// The caller must keep the returned pointer alive while it uses a reference to the grid; chained
// on a temporary, the grid lasts only to the end of that expression.
std::unique_ptr<CombatTacticalGrid> laid_out(Rect2 stage = Rect2(0, 0, 800, 400)) {
  auto g = std::make_unique<CombatTacticalGrid>();
  g->set_stage_rect(stage);
  return g;
}

int count_kind(const CombatTacticalGrid& g, DrawCommand::Kind kind) {
  int n = 0;
  for (const DrawCommand& c : g.get_draw_list().commands()) n += c.kind == kind;
  return n;
}

TEST(CombatTacticalGrid, LaysOutSquareTilesCentredInTheStage) {
  CombatTacticalGrid g;
  EXPECT_EQ(g.get_name(), "TacticalGrid");
  // Before any stage is set the tile size is already 1, so dividing by it is defined.
  EXPECT_EQ(g.get_tile_size(), 1.0);
  g.set_stage_rect(Rect2(0, 0, 800, 400));
  // Width is the tighter side: 16 tiles of 47 take 752 of 800, while 6 rows take just 282 of 400.
  // The leftovers are halved to centre the board, (800 - 752) / 2 = 24 and (400 - 282) / 2 = 59.
  EXPECT_EQ(g.get_tile_size(), 47.0);
  EXPECT_EQ(g.get_grid_rect(), Rect2(24, 59, 752, 282));
  // Half a tile in from the corner: 24 + 23.5 and 59 + 23.5.
  EXPECT_EQ(g.get_tile_center(Vector2i(0, 0)), Vector2(47.5, 82.5));
  EXPECT_EQ(g.get_tile_center(Vector2i(15, 5)), Vector2(752.5, 317.5));
  EXPECT_TRUE(is_infinite(g.get_tile_center(Vector2i(16, 0))));
  EXPECT_TRUE(is_infinite(g.get_tile_center(Vector2i(-1, 2))));
}

TEST(CombatTacticalGrid, TileAtPositionHalfOpenAndClamped) {
  auto gp = laid_out();
  CombatTacticalGrid& g = *gp;
  struct Case {
    Vector2 point;
    Vector2i tile;
  };
  const Case cases[] = {
      {{24, 59}, {0, 0}},           // the top-left corner belongs to the board
      {{775.9f, 340.9f}, {15, 5}},  // just inside the last column and row
      {{776, 100}, {-1, -1}},       // the exact right edge does not
      {{100, 341}, {-1, -1}},       // nor the exact bottom edge
      {{23.9f, 100}, {-1, -1}},    {{71, 106}, {1, 1}}, {{400, 58}, {-1, -1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(g.get_tile_at_position(c.point), c.tile) << c.point.x << "," << c.point.y;
}

TEST(CombatTacticalGrid, StageTooSmallOrNotFiniteGivesTheEmptyGrid) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Either side at 49 is enough to lose the board, even when the other side has plenty of room.
  const Rect2 stages[] = {Rect2(0, 0, 49, 400),  Rect2(10, 10, 800, 49),  Rect2(0, 0, 0, 0),
                          Rect2(0, 0, inf, 400), Rect2(nan, 0, 800, 400), Rect2(0, 0, 800, -400)};
  for (const Rect2& stage : stages) {
    auto gp = laid_out(stage);
    CombatTacticalGrid& g = *gp;
    EXPECT_EQ(g.get_grid_rect(), Rect2());
    EXPECT_EQ(g.get_tile_size(), 1.0);
    EXPECT_EQ(g.get_tile_at_position(Vector2(0, 0)), Vector2i(-1, -1));
    // A tile of the board still gets a finite centre here, computed from origin 0 and tile size 1,
    // although no point maps back to a tile. A finite centre is therefore no proof that a board is
    // laid out.
    EXPECT_EQ(g.get_tile_center(Vector2i(3, 2)), Vector2(3.5, 2.5));
    g.redraw_now();
    EXPECT_TRUE(g.get_draw_list().empty());
  }
  // Just above the limit the board comes back.
  EXPECT_EQ(laid_out(Rect2(0, 0, 50, 400))->get_tile_size(), 1.0);
  // The tile size doesn't fall below 1, so the board measures 16 by 6.
  EXPECT_EQ(laid_out(Rect2(0, 0, 50, 400))->get_grid_rect().size, Vector2(16, 6));
}

TEST(CombatTacticalGrid, ColumnsAndRowsAreReadWithinTheModelsLimits) {
  struct Case {
    int64_t columns, rows, board_columns, board_rows;
  };
  // Both counts are held between 1 and 1024. The 1 << 30 case would otherwise ask for an enormous
  // number of tiles to draw.
  const Case cases[] = {{0, -5, 1, 1}, {1 << 30, 3, 1024, 3}, {20, 1025, 20, 1024}};
  for (const Case& c : cases) {
    CombatTacticalGrid g;
    // Both fields are assigned before set_stage_rect() so that the layout is made with them.
    g.columns = c.columns;
    g.rows = c.rows;
    g.set_stage_rect(Rect2(0, 0, 800, 400));
    EXPECT_EQ(g.get_board_columns(), c.board_columns);
    EXPECT_EQ(g.get_board_rows(), c.board_rows);
    // With 1024 columns the minimum of 1 wins over fitting: the board is then 1024 wide on a stage
    // of 800.
    EXPECT_GE(g.get_tile_size(), 1.0);
    // The end of the rectangle is itself off the board, so the probe steps back by half a unit,
    // which stays inside the last tile even at tile size 1.
    EXPECT_EQ(g.get_tile_at_position(g.get_grid_rect().end() - Vector2(0.5, 0.5)),
              Vector2i(int32_t(c.board_columns - 1), int32_t(c.board_rows - 1)));
    // For 1024 by 3 that makes 1025 + 4 + 6144 = 7173 lines.
    g.redraw_now();
    // Lines: one per boundary, plus two scrub marks per tile.
    EXPECT_EQ(count_kind(g, DrawCommand::Kind::LINE),
              c.board_columns + 1 + c.board_rows + 1 + 2 * c.board_columns * c.board_rows);
  }
}

TEST(CombatTacticalGrid, StartingTilesByIndex) {
  auto gp = laid_out();
  CombatTacticalGrid& g = *gp;
  const Vector2i friendly[] = {{1, 2}, {4, 3}, {2, 1}, {5, 4}, {2, 0}, {5, 5}};
  // Enemies mirror the friendly columns and share their rows: column 15 - 1 = 14 for index 0, 15 -
  // 4 = 11 for index 1.
  const Vector2i enemy[] = {{14, 2}, {11, 3}, {13, 1}, {10, 4}, {13, 0}, {10, 5}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g.get_starting_tile(i, true), friendly[i]) << i;
    EXPECT_EQ(g.get_starting_tile(i, false), enemy[i]) << i;
  }
  // A low board uses the short row order, unclamped past its rows.
  g.rows = 3;
  // Row 3 is off a board whose rows run from 0 to 2, so a caller must check the tile before using
  // it.
  EXPECT_EQ(g.get_starting_tile(3, true), Vector2i(5, 3));
  // Narrow boards clamp the column.
  g.columns = 3;
  // Mirroring on three columns gives 2 - 1 = 1 for index 0, but 2 - 5 = -3 for index 3, which is
  // raised to 0.
  EXPECT_EQ(g.get_starting_tile(0, false), Vector2i(1, 1));
  EXPECT_EQ(g.get_starting_tile(3, false), Vector2i(0, 3));
}

TEST(CombatTacticalGrid, PlacementsFromStartingTilesKeepOffBoardOnesAtInfinity) {
  auto gp = laid_out();
  CombatTacticalGrid& g = *gp;
  g.set_combatant_placements({"a", "", "c"}, {"x"});
  EXPECT_EQ(g.get_combatant_position("a"), g.get_tile_center(Vector2i(1, 2)));
  // The empty id used up index 1.
  EXPECT_EQ(g.get_combatant_position("c"), g.get_tile_center(Vector2i(2, 1)));
  // Each team counts its indexes from 0, so the first enemy isn't shifted by the friendly list.
  EXPECT_EQ(g.get_combatant_position("x"), g.get_tile_center(Vector2i(14, 2)));
  // Four entries went in and three are kept: the second friendly one takes an index but gets no
  // placement.
  EXPECT_EQ(g.get_snapshot().get_dict("placements").size(), 3);
  EXPECT_EQ(g.get_snapshot().get_dict("placements").get_dict("x").get_string("team"), "enemy");
  g.rows = 2;
  g.set_stage_rect(Rect2(0, 0, 800, 400));
  g.set_combatant_placements({"a", "b"}, {});
  EXPECT_FALSE(is_infinite(g.get_combatant_position("a")));  // row 1
  EXPECT_TRUE(is_infinite(g.get_combatant_position("b")));   // row 2 of a 2-row board
  EXPECT_TRUE(g.get_snapshot().get_dict("placements").has("b"));
}

TEST(CombatTacticalGrid, PlacementTilesFromTheModelAndJunk) {
  auto gp = laid_out();
  CombatTacticalGrid& g = *gp;
  Dictionary placements = CombatDemoRoster::build_default_encounter()->get_tactical_placements();
  placements.set("off", Dictionary{{"team", "enemy"}, {"tile", Vector2i(16, 0)}});
  placements.set("not_a_record", "hero");
  // A Vector2 isn't accepted as a tile, even with whole numbers; the value must be a Vector2i.
  placements.set("real_tile", Dictionary{{"team", "enemy"}, {"tile", Vector2(2, 2)}});
  placements.set("no_tile", Dictionary{{"team", "enemy"}});
  placements.set("array", Array{1, 2});
  g.set_combatant_placement_tiles(placements);
  const Dictionary snap = g.get_snapshot().get_dict("placements");
  // Only the roster's eight remain. Unlike set_combatant_placements(), which keeps an off-board
  // combatant at infinity, this path drops the record.
  EXPECT_EQ(snap.size(), 8);
  EXPECT_EQ(g.get_combatant_position("hero_noodle"), g.get_tile_center(Vector2i(1, 2)));
  EXPECT_EQ(g.get_combatant_position("blob_d"), g.get_tile_center(Vector2i(10, 4)));
  for (const char* id : {"off", "not_a_record", "real_tile", "no_tile", "array", "nobody"})
    EXPECT_TRUE(is_infinite(g.get_combatant_position(id))) << id;
  // Centres stay as they were set until the placements are set again.
  g.set_stage_rect(Rect2(100, 100, 800, 400));
  // Still the centre of tile (1, 2) in the old layout, (94.5, 176.5), though the board itself has
  // moved by 100 on both axes. Whoever moves the stage must set the placements again.
  EXPECT_EQ(g.get_combatant_position("hero_noodle"), Vector2(47.5 + 47, 82.5 + 47 * 2));
}

TEST(CombatTacticalGrid, HighlightsKeepBoardTilesAndTheSelectedTileAsGiven) {
  auto gp = laid_out();
  CombatTacticalGrid& g = *gp;
  // Columns end at 15 and rows start at 0, so the two middle entries are filtered out; the
  // selected tile skips that filter.
  g.set_reachable_tiles({Vector2i(0, 0), Vector2i(16, 0), Vector2i(3, -1), Vector2i(15, 5)},
                        Vector2i(20, 3));
  Dictionary snap = g.get_snapshot();
  EXPECT_EQ(snap.get_array("reachable_tiles"), (Array{Vector2i(0, 0), Vector2i(15, 5)}));
  EXPECT_EQ(snap.get_vector2i("selected_tile"), Vector2i(20, 3));
  g.clear_movement_highlights();
  snap = g.get_snapshot();
  EXPECT_TRUE(snap.get_array("reachable_tiles").empty());
  EXPECT_EQ(snap.get_vector2i("selected_tile"), Vector2i(-1, -1));
}

// The fills and outlines of highlighted tiles, found by colour.
struct HighlightCounts {
  int reachable_fill = 0, selected_fill = 0, reachable_outline = 0, selected_outline = 0;
};
// Matching by colour works only while these four colours differ from each other and from those of
// other rectangles with the same filled flag.
HighlightCounts highlight_counts(const CombatTacticalGrid& g) {
  HighlightCounts n;
  for (const DrawCommand& c : g.get_draw_list().commands()) {
    if (c.kind != DrawCommand::Kind::RECT) continue;
    if (c.filled && c.color == g.reachable_tile_fill) ++n.reachable_fill;
    if (c.filled && c.color == g.selected_tile_fill) ++n.selected_fill;
    if (!c.filled && c.color == g.reachable_tile_outline) ++n.reachable_outline;
    if (!c.filled && c.color == g.selected_tile_outline) {
      ++n.selected_outline;
      EXPECT_EQ(c.width, 2.0f);
    }
  }
  return n;
}

TEST(CombatTacticalGrid, DrawsHighlightsAndOnlyTheOutlineOfAnOffBoardSelection) {
  auto gp = laid_out();
  CombatTacticalGrid& g = *gp;
  g.set_reachable_tiles({Vector2i(1, 1), Vector2i(2, 1)}, Vector2i(2, 1));
  g.redraw_now();
  HighlightCounts n = highlight_counts(g);
  // Tile (2, 1) is both reachable and selected and gets both fills, so the selection doesn't lower
  // the reachable count.
  EXPECT_EQ(n.reachable_fill, 2);
  EXPECT_EQ(n.selected_fill, 1);
  EXPECT_EQ(n.reachable_outline, 2);
  EXPECT_EQ(n.selected_outline, 1);
  // The selected outline of (2, 1): the tile shrunk by 4.
  for (const DrawCommand& c : g.get_draw_list().commands()) {
    if (!c.filled && c.color == g.selected_tile_outline) {
      // Shrinking by 4 on each side leaves 47 - 8 = 39.
      EXPECT_EQ(c.rect, Rect2(24 + 94 + 4, 59 + 47 + 4, 39, 39));
    }
  }

  g.set_reachable_tiles({}, Vector2i(17, 2));
  g.redraw_now();
  n = highlight_counts(g);
  EXPECT_EQ(n.selected_fill, 0);
  EXPECT_EQ(n.selected_outline, 1);
  // A negative column counts as no selection, so even the outline goes, unlike column 17 above,
  // which is merely past the right edge.
  g.set_reachable_tiles({}, Vector2i(-1, 2));
  g.redraw_now();
  n = highlight_counts(g);
  EXPECT_EQ(n.selected_fill + n.selected_outline, 0);

  g.hide();
  g.redraw_now();
  EXPECT_TRUE(g.get_draw_list().empty());
  // The fallback is true, so a missing "enabled" entry could not pass for a hidden grid.
  EXPECT_FALSE(g.get_snapshot().get_bool("enabled", true));
}

TEST(CombatTacticalGrid, SnapshotNamesTheBoardAndItsShader) {
  auto gp = laid_out();
  CombatTacticalGrid& g = *gp;
  Dictionary snap = g.get_snapshot();
  EXPECT_TRUE(snap.get_bool("enabled"));
  EXPECT_EQ(snap.get_int("columns"), 16);
  EXPECT_EQ(snap.get_int("rows"), 6);
  EXPECT_EQ(snap.get_rect2("rect"), Rect2(24, 59, 752, 282));
  EXPECT_EQ(snap.get_float("tile_size"), 47.0);
  EXPECT_EQ(snap.get_array("terrain_types"), Array{"scrub"});
  // Every tile is counted as scrub: 16 * 6 = 96.
  EXPECT_EQ(snap.get_dict("terrain_counts"), (Dictionary{{"scrub", 96}}));
  EXPECT_EQ(snap.get_color("selected_tile_fill"), engine::Color(1.0, 0.84, 0.36, 0.34));
  EXPECT_EQ(snap.get_string("shader_path", "?"), "");
  // A material without a shader must be handled too: the snapshot can't assume that a material
  // brings a shader with a path.
  g.set_material(std::make_shared<engine::ShaderMaterial>());
  EXPECT_EQ(g.get_snapshot().get_string("shader_path", "?"), "");
  g.set_material(std::make_shared<engine::ShaderMaterial>(
      engine::Shader::from_code("void fragment() {}", "shaders/parchment_ui_mark")));
  EXPECT_EQ(g.get_snapshot().get_string("shader_path"), "shaders/parchment_ui_mark");
}

}  // namespace
}  // namespace vellicor

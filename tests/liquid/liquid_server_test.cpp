/*
 * Runs a LiquidServer on small grids and checks where liquid goes and that none is gained or lost.
 * Each test makes its own server and sets the grid size before adding liquid by column and row.
 * Rows count downward, so the highest row is the floor. Tests then step the simulation by hand
 * with update_pass or by elapsed time with advance, and compare cell amounts and the total with
 * what was added.
 */
#include "liquid/liquid_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellicor::liquid {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(LiquidServer, LiquidFallsToTheFloorAndLevelsThere) {
  LiquidServer server;
  server.set_grid_size(3, 4);
  ASSERT_TRUE(server.add_liquid(1, 0, 0.9));
  // update_pass returns false once nothing moves, which ends the loop early; 40 only caps it.
  for (int pass = 0; pass < 40 && server.update_pass(); ++pass) {
  }
  // The column emptied into the floor row, which spread it to both sides.
  double floor_total = 0.0;
  for (LiquidCell* cell : server.cells()) {
    if (cell->row == 3) floor_total += cell->amount;
  }
  EXPECT_NEAR(floor_total, 0.9, 1e-12);
  ASSERT_NE(server.cell_at(0, 3), nullptr);
  ASSERT_NE(server.cell_at(2, 3), nullptr);
  // Leveling stops once a quarter of a difference is no longer a move.
  for (int column = 0; column < 3; ++column) {
    // 0.9 over three cells is 0.3 each. Neighbours less than 4 * min_flow apart would exchange
    // less than min_flow, so they may stay that uneven.
    EXPECT_NEAR(server.cell_at(column, 3)->amount, 0.3, 4 * server.settings.min_flow);
  }
  EXPECT_NEAR(server.total_amount(), 0.9, 1e-12);
  EXPECT_EQ(server.cell_at(1, 3)->id, server.position_id(1, 3));
  EXPECT_EQ(server.cell_by_id(server.position_id(1, 3)), server.cell_at(1, 3));
}

TEST(LiquidServer, ClosedBoxConservesLiquidOverAThousandPasses) {
  LiquidServer server;
  server.set_grid_size(6, 6);
  // Over-full cells make decompression work as well as falls and leveling.
  struct Drop {
    int column, row;
    double amount;
  };
  double added = 0.0;
  for (Drop d : {Drop{2, 0, 3.0}, Drop{0, 3, 0.7}, Drop{5, 5, 1.6}, Drop{3, 2, 0.013}}) {
    ASSERT_TRUE(server.add_liquid(d.column, d.row, d.amount));
    added += d.amount;
  }
  LiquidFlowCounters seen;
  double worst = 0.0;
  for (int pass = 0; pass < 1000; ++pass) {
    // Cleared before each pass so that seen adds up the moves of one pass at a time.
    server.reset_counters();
    server.update_pass();
    seen.fall += server.counters().fall;
    seen.decompression += server.counters().decompression;
    seen.left += server.counters().left;
    seen.right += server.counters().right;
    // Checked after every pass, so a drift that later cancels out still counts against the 5.313
    // added.
    worst = std::max(worst, std::fabs(server.total_amount() - added));
  }
  EXPECT_LE(worst, 1e-6);
  EXPECT_GT(seen.fall, 0);
  EXPECT_GT(seen.decompression, 0);
  EXPECT_GT(seen.left, 0);
  EXPECT_GT(seen.right, 0);
  // The small negative bound leaves room for rounding when a cell is drained.
  for (LiquidCell* cell : server.cells()) EXPECT_GE(cell->amount, -1e-12);
}

TEST(LiquidServer, CleaningUpADryCellHandsItsLiquidOn) {
  LiquidServer server;
  server.set_grid_size(4, 1);  // one row: nothing falls, equal cells do not level
  ASSERT_TRUE(server.add_liquid(0, 0, 0.001));
  ASSERT_TRUE(server.add_liquid(1, 0, 0.001));
  ASSERT_TRUE(server.add_liquid(3, 0, 0.002));  // dry and alone: it stays
  for (int pass = 0; pass < 5; ++pass) server.update_pass();
  EXPECT_EQ(server.cell_at(0, 0), nullptr);
  ASSERT_NE(server.cell_at(1, 0), nullptr);
  // Cell 0 gave its 0.001 to cell 1, which already held 0.001. Column 2 is empty, so cell 3 has no
  // neighbour to take its 0.002.
  EXPECT_DOUBLE_EQ(server.cell_at(1, 0)->amount, 0.002);
  ASSERT_NE(server.cell_at(3, 0), nullptr);
  EXPECT_EQ(server.cells().size(), 2u);
  EXPECT_DOUBLE_EQ(server.total_amount(), 0.004);
}

TEST(LiquidServer, RefusesBadInput) {
  LiquidServer server;
  server.set_grid_size(3, 3);
  // NaN compares false with everything, so a plain "amount <= 0" test would let it in.
  for (double amount : {0.0, -0.5, NaN, INF, -INF}) {
    EXPECT_FALSE(server.add_liquid(1, 1, amount)) << amount;
  }
  EXPECT_FALSE(server.add_liquid(3, 0, 0.5));
  EXPECT_FALSE(server.add_liquid(-1, 0, 0.5));
  EXPECT_TRUE(server.cells().empty());
  EXPECT_EQ(server.position_id(3, 0), -1);

  server.set_grid_size(-4, 7);
  EXPECT_EQ(server.grid_columns(), 0);
  // With no columns left, even cell (0, 0) lies outside the grid.
  EXPECT_FALSE(server.add_liquid(0, 0, 0.5));
  // A grid whose index would not fit is refused as a whole.
  server.set_grid_size(int64_t(1) << 40, int64_t(1) << 40);
  // 2^40 columns by 2^40 rows is 2^80 cells, far past the 2^63 - 1 an int64_t can hold.
  EXPECT_EQ(server.grid_columns(), 0);
  EXPECT_EQ(server.grid_rows(), 0);
}

TEST(LiquidServer, TimedSteppingRunsUntilSettledAndSurvivesAStall) {
  LiquidServer server;
  server.set_grid_size(2, 8);
  EXPECT_FALSE(server.is_running());
  server.add_liquid(0, 0, 0.5);
  EXPECT_TRUE(server.is_running());
  server.advance(0.01);  // less than one refresh interval: nothing yet
  EXPECT_NE(server.cell_at(0, 0), nullptr);
  EXPECT_DOUBLE_EQ(server.cell_at(0, 0)->amount, 0.5);
  // Neither infinity nor NaN may hang the server or spoil its clock: after the large step below,
  // the liquid must have settled with its total intact.
  server.advance(INF);
  server.advance(NaN);
  server.advance(1e300);  // bounded number of refreshes
  EXPECT_FALSE(server.is_running());
  EXPECT_NEAR(server.total_amount(), 0.5, 1e-12);
  server.clear_cells();
  EXPECT_TRUE(server.cells().empty());
  EXPECT_EQ(server.total_amount(), 0.0);
}

}  // namespace
}  // namespace vellicor::liquid

// The mold server over our liquid simulation, and the pour state running on it.
#include "casting/molten_liquid_mold_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "casting/molten_liquid_cell.h"
#include "casting/molten_pour_state.h"
#include "engine/core/text.h"
#include "scripted_pour.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Vector2;
using liquid::LiquidCell;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A mold drawn row by row, '#' open, '.' closed (row 0 first).
struct DrawnMold {
  MoltenLiquidMoldServer server;
  explicit DrawnMold(std::vector<std::string> rows) {
    std::vector<uint8_t> mask;
    for (const std::string& r : rows) {
      for (char c : r) mask.push_back(c == '#' ? 1 : 0);
    }
    server.configure_mold(int64_t(rows[0].size()), int64_t(rows.size()), mask);
  }
  double amount(int column, int row) const {
    const LiquidCell* cell = server.cell_at(column, row);
    return cell ? cell->amount : 0.0;
  }
};

// One pass at fluidity 1: a time short enough for a single pass.
void one_pass(MoltenLiquidMoldServer& server, double fluidity = 1.0) {
  server.simulate_molten_step(0.01, fluidity);
  ASSERT_EQ(server.last_pass_count(), 1);
}

TEST(MoltenLiquidMoldServer, OffersFillAnOpenPositionAndAverageTheirHeat) {
  DrawnMold m({"##", "##"});
  EXPECT_DOUBLE_EQ(m.server.add_molten(0, 0, 0.6, 1.0), 0.6);
  EXPECT_DOUBLE_EQ(m.server.add_molten(0, 0, 0.6, 0.5), 0.4);
  EXPECT_DOUBLE_EQ(m.server.heat_at(0, 0), 0.8);
  EXPECT_DOUBLE_EQ(m.server.add_molten(0, 0, 0.2, 1.0), 0.0);  // full
  EXPECT_DOUBLE_EQ(m.server.total_amount(), 1.0);
}

TEST(MoltenLiquidMoldServer, RefusesBadOffersAndClosedPositions) {
  DrawnMold m({"#.", "##"});
  struct Case {
    int column, row;
    double amount, heat;
  };
  for (Case c :
       {Case{0, 0, NaN, 1.0}, Case{0, 0, 0.0, 1.0}, Case{0, 0, -0.3, 1.0}, Case{0, 0, 0.3, NaN},
        Case{1, 0, 0.3, 1.0}, Case{2, 0, 0.3, 1.0}, Case{0, -1, 0.3, 1.0}, Case{0, 2, 0.3, 1.0}}) {
    EXPECT_EQ(m.server.add_molten(c.column, c.row, c.amount, c.heat), 0.0)
        << c.column << "," << c.row << " " << c.amount << " " << c.heat;
  }
  EXPECT_TRUE(m.server.cells().empty());
  // An infinite offer is capped by the room of the cell.
  EXPECT_EQ(m.server.add_molten(0, 1, INF, 2.0), 1.0);
  EXPECT_EQ(m.server.heat_at(0, 1), 1.0);

  // No grid, negative sizes, or a mask shorter than the grid close positions.
  MoltenLiquidMoldServer empty;
  EXPECT_EQ(empty.add_molten(0, 0, 0.5, 1.0), 0.0);
  empty.configure_mold(-3, 4, {1, 1, 1});
  EXPECT_EQ(empty.grid_columns(), 0);
  EXPECT_EQ(empty.add_molten(0, 0, 0.5, 1.0), 0.0);
  empty.configure_mold(2, 2, {1, 1});
  EXPECT_GT(empty.add_molten(1, 0, 0.5, 1.0), 0.0);
  EXPECT_EQ(empty.add_molten(0, 1, 0.5, 1.0), 0.0);
}

TEST(MoltenLiquidMoldServer, PassCountsOfAStep) {
  struct Case {
    double seconds, fluidity;
    int64_t passes;
  };
  for (Case c : {Case{0.025, 0.5, 1}, Case{0.025, 1.0, 2}, Case{1.0, 1.0, 14}, Case{1e-9, 0.0, 1},
                 Case{1e300, 1.0, 14}, Case{INF, 1.0, 14}, Case{0.2, NaN, 3}}) {
    EXPECT_EQ(MoltenLiquidMoldServer::passes_for(c.seconds, c.fluidity), c.passes)
        << c.seconds << " " << c.fluidity;
  }
  // A field that keeps moving runs them all; one that cannot move stops at once.
  DrawnMold m({"##########"});
  m.server.add_molten(0, 0, 1.0, 1.0);
  m.server.simulate_molten_step(0.025, 1.0);
  EXPECT_EQ(m.server.last_pass_count(), 2);
  DrawnMold still({"#.", ".."});
  still.server.add_molten(0, 0, 1.0, 1.0);
  still.server.simulate_molten_step(1.0, 1.0);
  EXPECT_EQ(still.server.last_pass_count(), 1);
  // A step with no time, or over an empty field, only clears the last records.
  m.server.simulate_molten_step(NaN, 1.0);
  EXPECT_EQ(m.server.last_pass_count(), 0);
  EXPECT_TRUE(m.server.get_last_flow_segments().empty());
}

// The layouts below keep the other rules of the simulation out of play: the
// liquid moves toward higher rows, so nothing levels sideways, and no cell
// is over-full, so nothing decompresses. Only the fall rule acts.
TEST(MoltenLiquidMoldServer, FallRuleMovesToASideNeighbourWithTheSourceHeat) {
  DrawnMold m({"#", "#"});
  m.server.add_molten(0, 0, 0.5, 0.9);
  one_pass(m.server);
  EXPECT_NEAR(m.amount(0, 1), 0.1584, 1e-12);  // 0.72 x 0.22
  EXPECT_NEAR(m.amount(0, 0), 0.5 - 0.1584, 1e-12);
  EXPECT_NEAR(m.server.heat_at(0, 1), 0.9 * 0.995, 1e-12);
  EXPECT_EQ(m.server.counters().fall, 1);
  EXPECT_DOUBLE_EQ(m.server.total_amount(), 0.5);

  // At fluidity 0 the most a cell moves in a pass is 0.035 x 0.22.
  DrawnMold slow({"#", "#"});
  slow.server.add_molten(0, 0, 0.5, 0.9);
  one_pass(slow.server, 0.0);
  EXPECT_NEAR(slow.amount(0, 1), 0.0077, 1e-12);
}

TEST(MoltenLiquidMoldServer, FallRuleWeighsSideOverCornerNeighbours) {
  DrawnMold m({"#.", "##"});  // below is a side neighbour, below-right a corner one
  m.server.add_molten(0, 0, 0.5, 1.0);
  one_pass(m.server);
  const double side = m.amount(0, 1);
  const double corner = m.amount(1, 1);
  EXPECT_NEAR(side + corner, 0.1584, 1e-12);
  EXPECT_NEAR(side / (side + corner), 1.0 / 1.55, 1e-12);
}

TEST(MoltenLiquidMoldServer, FallRuleKeepsItsReserve) {
  // 0.047 keeps 0.045 and never moves 0.002; a neighbour within 0.045 draws nothing.
  DrawnMold thin({"#", "#"});
  thin.server.add_molten(0, 0, 0.047, 1.0);
  one_pass(thin.server);
  EXPECT_EQ(thin.server.cell_at(0, 1), nullptr);
  EXPECT_DOUBLE_EQ(thin.amount(0, 0), 0.047);

  DrawnMold level({"#", "#"});
  level.server.add_molten(0, 0, 0.5, 1.0);
  level.server.add_molten(0, 1, 0.46, 1.0);
  one_pass(level.server);
  EXPECT_DOUBLE_EQ(level.amount(0, 0), 0.5);
  EXPECT_DOUBLE_EQ(level.amount(0, 1), 0.46);
  EXPECT_TRUE(level.server.get_last_flow_segments().empty());
}

TEST(MoltenLiquidMoldServer, ACellWithoutHeatTakesItsNeighboursMean) {
  DrawnMold m({"#", "#", "#"});
  m.server.add_molten(0, 0, 0.04, 0.8);
  m.server.add_molten(0, 1, 0.04, 0.0);
  m.server.add_molten(0, 2, 0.04, 0.4);
  one_pass(m.server);
  EXPECT_NEAR(m.server.heat_at(0, 1), 0.597, 1e-12);
  EXPECT_NEAR(m.server.heat_at(0, 0), 0.796, 1e-12);
  EXPECT_NEAR(m.server.heat_at(0, 2), 0.398, 1e-12);

  // Heat is set only where a heat is kept, and clamped.
  m.server.set_cell_heat(0, 0, 1.7);
  EXPECT_EQ(m.server.heat_at(0, 0), 1.0);
  DrawnMold bare({"##"});
  bare.server.set_cell_heat(1, 0, 0.5);
  EXPECT_FALSE(bare.server.has_heat(1, 0));
}

TEST(MoltenLiquidMoldServer, SnapshotsLeaveOutCellsAtTheRenderFloor) {
  DrawnMold m({"###", "###"});
  m.server.add_molten(0, 0, 0.004, 1.0);
  m.server.add_molten(2, 1, 0.0041, 0.7);
  EXPECT_EQ(m.server.cells().size(), 2u);
  const engine::Array snapshots = m.server.get_cell_snapshots();
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_EQ(snapshots[0].as_dict(),
            Dictionary({{"column", 2}, {"row", 1}, {"amount", 0.0041}, {"heat", 0.7}}));
  // A rise of 0.004 records no flow either.
  DrawnMold flow({"#", "#"});
  flow.server.add_molten(0, 0, 0.5, 1.0);
  one_pass(flow.server);
  const engine::Array segments = flow.server.get_last_flow_segments();
  ASSERT_EQ(segments.size(), 1u);
  const Dictionary s = segments[0].as_dict();
  EXPECT_EQ(s.get("from_cell"), engine::Variant(engine::Vector2i(0, 0)));
  EXPECT_EQ(s.get("to_cell"), engine::Variant(engine::Vector2i(0, 1)));
  EXPECT_NEAR(s.get_float("volume"), 0.1584, 1e-12);
  EXPECT_NEAR(s.get_float("intensity"), 3.6 * 0.1584, 1e-12);
  EXPECT_NEAR(flow.server.get_last_flow_volume(), 0.1584, 1e-12);
  EXPECT_EQ(flow.server.get_active_flow_cell_count(), 1);
}

TEST(MoltenLiquidMoldServer, CellsCarryTheDropletSpriteShowingTheirFill) {
  DrawnMold m({"##", "##"});
  m.server.add_molten(1, 1, 0.25, 1.0);
  const LiquidCell* cell = m.server.cell_at(1, 1);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(cell->sprite, nullptr);
  EXPECT_EQ(cell->sprite->name, MOLTEN_LIQUID_CELL_SPRITE_NAME);
  EXPECT_EQ(cell->scene_path, "scenes/crafting/molten_liquid_cell");
  EXPECT_NE(dynamic_cast<const MoltenLiquidCell*>(cell), nullptr);
  EXPECT_EQ(cell->position, Vector2(1, 1));
  EXPECT_DOUBLE_EQ(cell->sprite->opacity, 0.25);
  EXPECT_EQ(cell->sprite->position, Vector2());
  EXPECT_EQ(cell->sprite->scale, Vector2(0.25 / 16, 0.25 / 16));
  EXPECT_EQ(cell->parent(), m.server.container());
}

TEST(MoltenLiquidMoldServer, ConservesLiquidOverAThousandPassesInAClosedMask) {
  // The longsword mold's mask: a closed shape with open cells only inside.
  BladeMoldProfile profile;
  MoltenPourState state(no_mold_server_factory());
  state.setup(profile);
  std::vector<uint8_t> mask;
  for (int i = 0; i < state.cell_count(); ++i) mask.push_back(state.is_mold_cell(i) ? 1 : 0);
  MoltenLiquidMoldServer server;
  server.configure_mold(25, 56, mask);
  double added = 0.0;
  for (int row = 2; row < 54; row += 3) {
    for (int column = 6; column < 19; column += 2) {
      added += server.add_molten(column, row, 0.15 + 0.05 * (row % 7), 1.0);
    }
  }
  ASSERT_GT(added, 5.0);
  double worst = 0.0;
  int64_t passes = 0;
  while (passes < 1000) {
    server.simulate_molten_step(1.0, 1.0 - passes / 1400.0);
    passes += server.last_pass_count();
    worst = std::max(worst, std::fabs(server.total_amount() - added));
    if (server.last_pass_count() < 14) {
      // Settled: keep passing by hand so the run still counts 1,000.
      for (; passes < 1000; ++passes) {
        server.update_pass();
        worst = std::max(worst, std::fabs(server.total_amount() - added));
      }
    }
  }
  EXPECT_LE(worst, 1e-6);
  for (const LiquidCell* cell : server.cells()) {
    EXPECT_TRUE(server.is_open(cell->column, cell->row));
  }
  // The snapshots leave out thin cells, so their sum may fall short, never over.
  double reported = 0.0;
  for (const engine::Variant& s : server.get_cell_snapshots()) {
    reported += s.as_dict().get_float("amount");
  }
  EXPECT_LE(reported, added + 1e-9);
}

TEST(MoltenLiquidMoldServer, DisposeTwiceIsHarmlessAndAConfigureRevivesIt) {
  DrawnMold m({"##"});
  m.server.add_molten(0, 0, 0.5, 1.0);
  m.server.dispose();
  m.server.dispose();
  EXPECT_TRUE(m.server.is_disposed());
  EXPECT_TRUE(m.server.cells().empty());
  EXPECT_EQ(m.server.add_molten(1, 0, 0.5, 1.0), 0.0);
  m.server.simulate_molten_step(0.1, 1.0);
  EXPECT_TRUE(m.server.get_cell_snapshots().empty());
  m.server.configure_mold(2, 1, {1, 1});
  EXPECT_EQ(m.server.add_molten(1, 0, 0.5, 1.0), 0.5);
}

// ---------------------------------------------------------------------------
// The pour state on the server

TEST(MoltenPourOnServer, StateMovesItsCellsThroughTheServer) {
  BladeMoldProfile profile;
  MoltenPourState state;  // the default factory links the liquid simulation
  state.setup(profile);
  ASSERT_TRUE(state.has_mold_server());
  state.begin_pour();
  for (int k = 0; k < 30; ++k) state.pour_from_inlet(Vector2(0.0, 0.65), 1.0 / 60, 0.6);
  state.end_pour();
  for (int k = 0; k < 20; ++k) state.simulate_fluid_step(1.0 / 60);

  const Dictionary v = state.get_volumetric_state();
  EXPECT_EQ(v.get_string("model"), "liquid_simulator_addon_cell_field");
  const Dictionary backend = v.get_dict("backend");
  EXPECT_EQ(backend.get_string("server"), "vellicor::liquid::LiquidServer");
  EXPECT_EQ(backend.get_string("liquid"), "vellicor::liquid::LiquidCell");
  EXPECT_EQ(backend.get_string("adapter"), "scripts/crafting/molten_liquid_mold_server");
  EXPECT_EQ(backend.get_string("simulation"), "cellular_automaton_liquid");
  EXPECT_EQ(backend.get_string("source_url"), "src/liquid");
  EXPECT_EQ(backend.get_int("grid_columns"), 25);
  EXPECT_EQ(backend.get_int("grid_rows"), 56);
  EXPECT_GT(backend.get_int("active_cells"), 0);
  // The field shows what the server holds above its render floor.
  EXPECT_GT(v.get_int("filled_cell_count"), 9);
  EXPECT_LE(v.get_int("filled_cell_count"), backend.get_int("active_cells"));

  // Without the server (the seam removes it) the own model runs, silently,
  // and the summary still names the simulation.
  MoltenPourState own(no_mold_server_factory());
  own.setup(profile);
  const Dictionary own_v = own.get_volumetric_state();
  EXPECT_EQ(own_v.get_string("model"), v.get_string("model"));
  const Dictionary own_backend = own_v.get_dict("backend");
  EXPECT_EQ(own_backend.get_int("active_cells", -1), 0);
  for (const char* key : {"source_repo", "source_url", "license", "adapter", "simulation"}) {
    EXPECT_EQ(own_backend.get(key), backend.get(key)) << key;
  }

  // A reset keeps the one server and empties it; dispose drops it and the
  // next reset makes a new one.
  state.reset_pour();
  EXPECT_EQ(state.get_volumetric_state().get_dict("backend").get_int("active_cells"), 0);
  state.dispose();
  state.dispose();
  EXPECT_FALSE(state.has_mold_server());
  state.reset_pour();
  EXPECT_TRUE(state.has_mold_server());
}

TEST(MoltenPourOnServer, ScriptedPourJudgesTheSameOnBothBackEnds) {
  BladeMoldProfile profile;
  MoltenPourState own(no_mold_server_factory());
  MoltenPourState liquid;
  own.setup(profile);
  liquid.setup(profile);
  ASSERT_TRUE(liquid.has_mold_server());
  testing::run_scripted_pour(own);
  testing::run_scripted_pour(liquid);

  EXPECT_EQ(liquid.bucket_fills, own.bucket_fills);
  for (const char* key : {"poured_volume", "spilled_volume", "overfilled_volume", "cold_volume",
                          "splash_loss_volume", "heat", "fill_fraction", "coverage_fraction"}) {
    EXPECT_EQ(liquid.get_state().get(key), own.get_state().get(key)) << key;
  }
  EXPECT_EQ(liquid.get_score(), own.get_score());
  EXPECT_EQ(liquid.get_defects(), own.get_defects());
  EXPECT_EQ(liquid.get_weapon_result(profile.get_stats()),
            own.get_weapon_result(profile.get_stats()));
  // The cell fields differ: each back end moved its own metal.
  EXPECT_GT(liquid.get_volumetric_state().get_int("filled_cell_count"), 0);
  EXPECT_NE(liquid.get_volumetric_state().get_array("render_blobs"),
            own.get_volumetric_state().get_array("render_blobs"));
}

// The server's own results, pinned: the scripted pour's records on the server
// and a full longsword field stepped at the longest step (14 passes) until it
// settles. A change to the rules or their arithmetic shows here first.
TEST(MoltenPourOnServer, ServerRunsMatchTheirStoredHashes) {
  BladeMoldProfile profile;
  MoltenPourState state;
  state.setup(profile);
  ASSERT_TRUE(state.has_mold_server());
  testing::run_scripted_pour(state);
  const std::string records = engine::Variant(state.get_state()).to_string() + "\n" +
                              engine::Variant(state.get_volumetric_state()).to_string();
  EXPECT_EQ(engine::string_hash(records), 2455523217u);

  std::vector<uint8_t> mask;
  for (int i = 0; i < state.cell_count(); ++i) mask.push_back(state.is_mold_cell(i) ? 1 : 0);
  MoltenLiquidMoldServer server;
  server.configure_mold(25, 56, mask);
  for (int row = 0; row < 56; ++row) {
    for (int column = 0; column < 25; ++column) {
      if (!mask[size_t(row * 25 + column)]) continue;
      server.add_molten(column, row, 0.06 + 0.9 * double((row * 7 + column * 3) % 10) / 10.0,
                        0.5 + 0.05 * double(column % 10));
    }
  }
  std::string field;
  for (int step = 0; step < 6; ++step) {
    server.simulate_molten_step(1.0, 0.692);
    field += std::to_string(server.last_pass_count()) + " " +
             engine::Variant(server.get_last_flow_volume()).to_string() + " " +
             std::to_string(server.get_active_flow_cell_count()) + "\n" +
             engine::Variant(server.get_last_flow_segments()).to_string() + "\n";
  }
  field += engine::Variant(server.get_cell_snapshots()).to_string();
  EXPECT_EQ(server.last_pass_count(), 14);
  EXPECT_EQ(engine::string_hash(field), 4186655684u);
}

}  // namespace
}  // namespace vellicor

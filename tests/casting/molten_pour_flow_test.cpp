// Pour steps, deposits, flow and cooling of MoltenPourState on its own model.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "casting/molten_pour_state.h"
#include "casting/side_pour_speed_score.h"
#include "engine/core/text.h"
#include "scripted_pour.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Vector2;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The default longsword mold (length 9.4) on the state's own flow model.
struct LongswordPour {
  BladeMoldProfile profile;
  MoltenPourState state{no_mold_server_factory()};
  LongswordPour() { state.setup(profile); }
  double h() const { return state.bucket_height(); }
};

// The metal a valve lets through in `seconds` as the side pour's meter counts
// it: the pour state must take in the same volume for the same opening, or
// the two screens that pour would disagree on a cauldron's worth.
double metered(double valve, double seconds) {
  return SidePourSpeedScore::flow_rate(valve) * seconds;
}

double sum_fills(const MoltenPourState& s) {
  double total = 0.0;
  for (double f : s.bucket_fills) total += f;
  return total;
}

double field_total(const MoltenPourState& s) {
  double total = 0.0;
  for (int i = 0; i < s.cell_count(); ++i) total += s.cell_fill(i);
  return total;
}

TEST(MoltenPourValve, HalfOpenValveSharesAlongTheFlowFront) {
  LongswordPour p;
  const Vector2 inlet(0.0, 0.65);
  p.state.begin_pour();
  p.state.pour_from_inlet(inlet, 0.1, 0.52);
  const double requested = metered(0.52, 0.1);
  EXPECT_NEAR(requested, 0.1527, 5e-5);
  EXPECT_EQ(p.state.cold_volume, 0.0);
  EXPECT_EQ(p.state.splash_loss_volume, 0.0);
  EXPECT_NEAR(p.state.poured_volume, requested, 1e-12);
  // The inlet and the front (y ~ 0.7833) both lie in bucket 1; the run-on sample
  // (y ~ 1.2272) in bucket 2.
  EXPECT_NEAR(p.state.bucket_fills[1], 0.72 * requested, 1e-12);
  EXPECT_NEAR(p.state.bucket_fills[2], 0.28 * requested, 1e-12);
  EXPECT_EQ(p.state.last_result, "inside");
  EXPECT_EQ(p.state.last_path_sample_count, 1);
  // The cell field carries all of it: nothing left over, nothing lost.
  EXPECT_NEAR(field_total(p.state), requested, 1e-9);

  // Once bucket 1 holds 0.18 the front moves on: 24 % stay at the inlet, 48 %
  // reach bucket 2 and 28 % bucket 3.
  LongswordPour q;
  q.state.bucket_fills[1] = 0.18;
  q.state.begin_pour();
  q.state.pour_from_inlet(inlet, 0.1, 0.52);
  EXPECT_NEAR(q.state.bucket_fills[1] - 0.18, 0.24 * requested, 1e-12);
  EXPECT_NEAR(q.state.bucket_fills[2], 0.48 * requested, 1e-12);
  EXPECT_NEAR(q.state.bucket_fills[3], 0.28 * requested, 1e-12);
}

TEST(MoltenPourValve, SplashAndColdLossTable) {
  struct Case {
    double valve, chain, splash_fraction, cold_loss;
    const char* result;
  };
  const double slow_at_01 = (0.22 - 0.1) / 0.22 * 0.16 * 0.1;  // about 0.0087
  const Case cases[] = {
      {0.72, 0.0, 0.0, 0.0, "inside"},
      {1.0, 0.0, 0.46, 0.0, "splash"},
      {1.0, 1.4, 0.55, 0.0, "splash"},
      {1.0, 3.0, 0.55, 0.0, "splash"},
      {0.6, -1.05, 0.12, 0.0, "splash"},  // only the chain's size counts
      {0.6, 1.05, 0.12, 0.0, "splash"},
      {0.6, -0.7, 0.0, 0.0, "inside"},
      {0.1, 0.0, 0.0, slow_at_01, "inside"},
      {1.7, 0.0, 0.46, 0.0, "splash"},  // clamped to a fully open valve
  };
  for (const Case& c : cases) {
    LongswordPour p;
    p.state.begin_pour();
    p.state.pour_from_inlet(Vector2(0.0, 0.65), 0.1, c.valve, c.chain);
    const double volume = metered(std::min(c.valve, 1.0), 0.1);
    SCOPED_TRACE(::testing::Message() << "valve " << c.valve << " chain " << c.chain);
    EXPECT_NEAR(p.state.last_splash_loss, c.splash_fraction * volume, 1e-12);
    EXPECT_NEAR(p.state.spilled_volume, c.splash_fraction * volume, 1e-12);
    EXPECT_NEAR(p.state.poured_volume, volume, 1e-12);
    EXPECT_NEAR(p.state.cold_volume, c.cold_loss, 1e-12);
    EXPECT_NEAR(sum_fills(p.state), (1.0 - c.splash_fraction) * volume, 1e-12);
    EXPECT_EQ(p.state.last_result, c.result);
  }
}

TEST(MoltenPourValve, ClosedValveAndColdMetalBookOnlyColdLoss) {
  LongswordPour closed;
  closed.state.begin_pour();
  closed.state.pour_from_inlet(Vector2(0.0, 0.65), 0.1, 0.0);
  EXPECT_NEAR(closed.state.cold_volume, 0.016, 1e-12);
  EXPECT_EQ(closed.state.poured_volume, 0.0);
  EXPECT_EQ(sum_fills(closed.state), 0.0);
  EXPECT_EQ(closed.state.last_result, "cold");

  // At heat 0.2 or less nothing flows: the whole request is cold loss.
  LongswordPour cold;
  cold.state.configure_material({{"heat", 0.2}});
  cold.state.begin_pour();
  cold.state.pour_from_inlet(Vector2(0.0, 0.65), 0.1, 0.5);
  EXPECT_NEAR(cold.state.cold_volume, metered(0.5, 0.1), 1e-12);
  EXPECT_EQ(cold.state.poured_volume, 0.0);
  EXPECT_EQ(cold.state.last_result, "cold");
  cold.state.pour_at_world(Vector2(0.0, 2.0), 0.1);
  EXPECT_NEAR(cold.state.cold_volume, metered(0.5, 0.1) + 0.18, 1e-12);
  EXPECT_EQ(cold.state.last_result, "cold");
}

TEST(MoltenPourAimed, PathSamplesAndSplashOfAMovingStream) {
  LongswordPour p;
  p.state.begin_pour();
  p.state.pour_at_world(Vector2(0.0, 2.0), 0.02);
  EXPECT_EQ(p.state.last_path_sample_count, 1);
  EXPECT_EQ(p.state.last_path_length, 0.0);
  EXPECT_EQ(p.state.last_splash_loss, 0.0);  // the first step never splashes

  // A move of 1.0 within 0.02 s is 50 units a second: the 55 % cap. The
  // previous step's cooling lowered the flow multiplier a little.
  const double volume = 1.8 * 0.02 * p.state.compute_flow_multiplier();
  p.state.pour_at_world(Vector2(0.0, 3.0), 0.02);
  EXPECT_EQ(p.state.last_path_sample_count, 4);
  EXPECT_NEAR(p.state.last_path_length, 1.0, 1e-6);
  EXPECT_NEAR(p.state.last_splash_loss, 0.55 * volume, 1e-12);
  EXPECT_EQ(p.state.last_result, "splash");

  // A slow move of 1.0 over 0.1 s (10 units a second) keeps all its metal and
  // lands in four equal shares, the first on the previous aim again.
  LongswordPour slow;
  slow.state.begin_pour();
  slow.state.pour_at_world(Vector2(0.0, 2.0), 0.1);
  const double before_total = sum_fills(slow.state);
  const int first = slow.state.bucket_of_point(Vector2(0.0, 2.0));
  const double before_first = slow.state.bucket_fills[first];
  const double slow_volume = 0.18 * slow.state.compute_flow_multiplier();
  slow.state.pour_at_world(Vector2(0.0, 3.0), 0.1);
  EXPECT_EQ(slow.state.last_path_sample_count, 4);
  EXPECT_EQ(slow.state.last_splash_loss, 0.0);
  EXPECT_EQ(slow.state.last_result, "inside");
  EXPECT_NEAR(sum_fills(slow.state) - before_total, slow_volume, 1e-12);
  EXPECT_NEAR(slow.state.bucket_fills[first] - before_first, slow_volume / 4, 1e-12);
}

TEST(MoltenPourAimed, MetalOutsideTheMoldIsSpilledAndSpillOutranksOverfill) {
  // Never set up: every pour spills.
  MoltenPourState bare(no_mold_server_factory());
  bare.begin_pour();
  bare.pour_at_world(Vector2(0.0, 1.0), 0.1);
  EXPECT_NEAR(bare.spilled_volume, 0.18, 1e-12);
  EXPECT_EQ(bare.last_result, "spill");

  LongswordPour p;
  p.state.begin_pour();
  p.state.pour_at_world(Vector2(2.5, 4.0), 0.1);
  EXPECT_NEAR(p.state.spilled_volume, 0.18, 1e-12);
  EXPECT_NEAR(p.state.poured_volume, 0.18, 1e-12);
  EXPECT_EQ(sum_fills(p.state), 0.0);
  EXPECT_EQ(p.state.last_result, "spill");

  // A full bucket books the whole share as overfilled.
  LongswordPour full;
  const Vector2 inside(0.0, 4.0);
  const int b = full.state.bucket_of_point(inside);
  full.state.bucket_fills[b] = 1.0;
  full.state.begin_pour();
  full.state.pour_at_world(inside, 0.1);
  EXPECT_NEAR(full.state.overfilled_volume, 0.18, 1e-12);
  EXPECT_EQ(full.state.last_result, "overfill");
  // Moving slowly out of the mold: the resampled start overfills, the far end
  // spills, and the step reports the spill.
  full.state.pour_at_world(Vector2(1.5, 4.0), 0.1);
  EXPECT_GT(full.state.spilled_volume, 0.0);
  EXPECT_GT(full.state.overfilled_volume, 0.18);
  EXPECT_EQ(full.state.last_result, "spill");
}

TEST(MoltenPourAimed, StepsOutsideAnOpenPourOrWithoutTimeDoNothing) {
  LongswordPour p;
  const Dictionary before = p.state.get_state();
  p.state.pour_at_world(Vector2(0.0, 2.0), 0.1);
  p.state.pour_from_inlet(Vector2(0.0, 0.65), 0.1, 0.5);
  p.state.begin_pour();
  const Dictionary open = p.state.get_state();
  for (double dt : {0.0, -0.1, NaN}) {
    p.state.pour_at_world(Vector2(0.0, 2.0), dt);
    p.state.pour_from_inlet(Vector2(0.0, 0.65), dt, 0.5);
  }
  EXPECT_EQ(p.state.get_state(), open);
  p.state.end_pour();
  EXPECT_EQ(p.state.get_state().get_float("poured_volume"), before.get_float("poured_volume"));
}

TEST(MoltenPourFaults, NonFiniteInputsLeaveTheStateUntouched) {
  LongswordPour p;
  p.state.begin_pour();
  p.state.pour_from_inlet(Vector2(0.0, 0.65), 0.1, 0.5);
  const Dictionary state = p.state.get_state();
  const Dictionary field = p.state.get_volumetric_state();
  const float nanf = std::numeric_limits<float>::quiet_NaN();
  const float inff = std::numeric_limits<float>::infinity();
  for (Vector2 aim : {Vector2(nanf, 1.0f), Vector2(0.0f, inff), Vector2(-inff, nanf)}) {
    p.state.pour_at_world(aim, 0.1);
    p.state.pour_from_inlet(aim, 0.1, 0.5);
  }
  for (double v : {NaN, INF, -INF}) {
    p.state.pour_from_inlet(Vector2(0.0, 0.65), 0.1, v);
    p.state.pour_from_inlet(Vector2(0.0, 0.65), 0.1, 0.5, v);
    p.state.pour_at_world(Vector2(0.0, 2.0), v);
    p.state.simulate_fluid_step(v);
    p.state.cool(v);
  }
  EXPECT_EQ(p.state.get_state(), state);
  EXPECT_EQ(p.state.get_volumetric_state(), field);

  // The next finite step still works and joins the pour as before.
  p.state.pour_from_inlet(Vector2(0.0, 0.65), 0.1, 0.5);
  EXPECT_GT(p.state.poured_volume, state.get_float("poured_volume"));
}

TEST(MoltenPourFaults, AFarAimSamplesAtMostTheCap) {
  LongswordPour p;
  p.state.begin_pour();
  p.state.pour_at_world(Vector2(0.0, 2.0), 0.1);
  p.state.pour_at_world(Vector2(0.0, 1e30f), 1e9);
  EXPECT_EQ(p.state.last_path_sample_count, MoltenPourState::MAX_PATH_SAMPLES);
  // Far, but not capped: ceil(1000 / 0.39167) + 1 samples.
  p.state.pour_at_world(Vector2(0.0, 2.0), 0.1);
  p.state.pour_at_world(Vector2(0.0, 1002.0), 100.0);
  EXPECT_EQ(p.state.last_path_sample_count, 2555);
  // Volumes stay finite and accounted: what was poured is in the buckets or booked.
  EXPECT_TRUE(std::isfinite(p.state.spilled_volume));
  EXPECT_NEAR(p.state.poured_volume,
              sum_fills(p.state) + p.state.spilled_volume + p.state.overfilled_volume,
              1e-9 * p.state.poured_volume);
}

TEST(MoltenPourFlow, FramePourCoolingMovesNothingButFluidStepsSpread) {
  LongswordPour p;
  p.state.begin_pour();
  for (int k = 0; k < 10; ++k) p.state.pour_from_inlet(Vector2(0.0, 4.0), 0.1, 0.6);
  p.state.end_pour();
  // The cooling step of a 60 fps frame has a budget below the least transfer.
  const Dictionary before = p.state.get_volumetric_state();
  p.state.simulate_fluid_step(0.08 / 60.0);
  EXPECT_EQ(p.state.last_flow_volume, 0.0);
  EXPECT_EQ(p.state.active_flow_cell_count, 0);
  EXPECT_EQ(p.state.get_volumetric_state().get_array("render_blobs"),
            before.get_array("render_blobs"));

  const double total = field_total(p.state);
  const double flowed = p.state.total_flowed_volume;
  const int64_t filled = before.get_int("filled_cell_count");
  p.state.simulate_fluid_step(1.0 / 60.0);
  EXPECT_GT(p.state.last_flow_volume, 0.0008);
  EXPECT_GT(p.state.active_flow_cell_count, 0);
  EXPECT_DOUBLE_EQ(p.state.total_flowed_volume - flowed, p.state.last_flow_volume);
  EXPECT_FALSE(p.state.flow_segments().empty());
  for (int i = 0; i < 30; ++i) p.state.simulate_fluid_step(1.0 / 60.0);
  EXPECT_GT(p.state.get_volumetric_state().get_int("filled_cell_count"), filled);
  // Nothing is pushed past full here, so the flow conserves the field's metal.
  EXPECT_NEAR(field_total(p.state), total, 1e-9);
}

TEST(MoltenPourFlow, CoolingLowersHeatAndSolidifiesCells) {
  LongswordPour p;
  p.state.begin_pour();
  p.state.pour_from_inlet(Vector2(0.0, 4.0), 0.1, 0.5);
  p.state.end_pour();
  const double heat = p.state.heat;
  p.state.cool(1.0);
  EXPECT_NEAR(p.state.heat, heat - 0.035, 1e-12);
  EXPECT_EQ(p.state.get_volumetric_state().get_int("solidified_cell_count"), 0);
  // Cells lose 0.075 x (1 + 0.35 x 0.35) of heat a second: cold within 11 s.
  // Cells at or below 0.015 are not cooled and never solidify.
  p.state.cool(11.0);
  int64_t solid = 0;
  for (int i = 0; i < p.state.cell_count(); ++i) {
    const bool wet = p.state.is_mold_cell(i) && p.state.cell_fill(i) > 0.015;
    EXPECT_EQ(p.state.cell_solidified(i), wet) << i;
    if (wet) {
      EXPECT_LE(p.state.cell_heat(i), 0.18);
    }
    solid += wet;
  }
  EXPECT_GT(solid, 0);
  EXPECT_EQ(p.state.get_volumetric_state().get_int("solidified_cell_count"), solid);
}

TEST(MoltenPourFlow, SolidifiedCellsNeitherGiveNorTakeMetal) {
  LongswordPour p;
  const int full = p.state.cell_of_point(Vector2(0.0, 4.0));
  ASSERT_TRUE(p.state.is_mold_cell(full));
  p.state.begin_pour();
  p.state.pour_at_world(Vector2(0.0, 4.0), 0.3);
  p.state.end_pour();
  p.state.cool(12.0);  // everything poured so far is solid now
  std::vector<double> solid_fills;
  for (int i = 0; i < p.state.cell_count(); ++i) solid_fills.push_back(p.state.cell_fill(i));

  // Fresh metal beside the solid patch spreads, but the solid cells keep their fills.
  p.state.configure_material({{"heat", 1.0}});
  p.state.begin_pour();
  for (int k = 0; k < 10; ++k) p.state.pour_at_world(Vector2(0.0, 4.6), 0.1);
  p.state.end_pour();
  for (int k = 0; k < 60; ++k) p.state.simulate_fluid_step(1.0 / 60.0);
  int solid_cells = 0;
  for (int i = 0; i < p.state.cell_count(); ++i) {
    if (!p.state.cell_solidified(i)) continue;
    ++solid_cells;
    EXPECT_EQ(p.state.cell_fill(i), solid_fills[i]) << i;
  }
  EXPECT_GT(solid_cells, 0);
}

TEST(MoltenPourRecords, VolumetricRecordAndRenderBlobs) {
  LongswordPour p;
  p.state.begin_pour();
  p.state.pour_from_inlet(Vector2(0.0, 3.0), 0.2, 0.6);
  const Dictionary v = p.state.get_volumetric_state();
  const engine::Array blobs = v.get_array("render_blobs");
  ASSERT_FALSE(blobs.empty());
  EXPECT_EQ(int64_t(blobs.size()), v.get_int("filled_cell_count"));
  const Vector2 size = p.state.cell_size();
  const double base = std::min(size.x, size.y);
  double total = 0.0, max_fill = 0.0;
  int64_t previous = -1;
  for (const engine::Variant& item : blobs) {
    const Dictionary blob = item.as_dict();
    const int index = int(blob.get_int("cell_index"));
    EXPECT_GT(index, previous);  // index order
    previous = index;
    const double f = blob.get_float("fill");
    EXPECT_EQ(f, p.state.cell_fill(index));
    EXPECT_GT(f, 0.001);
    EXPECT_NEAR(blob.get_float("radius"), base * (0.72 + 0.63 * std::sqrt(f)),
                1e-7);  // cell size is float32
    EXPECT_EQ(blob.get("world_position"), engine::Variant(p.state.cell_center(index)));
    EXPECT_EQ(blob.get_float("heat"), p.state.cell_heat(index));
    EXPECT_FALSE(blob.get_bool("solidified"));
    total += f;
    max_fill = std::max(max_fill, f);
  }
  EXPECT_EQ(v.get_float("max_cell_fill"), max_fill);
  EXPECT_NEAR(v.get_float("fill_fraction"), total / 770.0, 1e-12);
  EXPECT_NEAR(v.get_float("hot_fill_fraction"), total / 770.0, 1e-12);
  EXPECT_NEAR(v.get_float("fluidity"), p.state.global_fluidity(), 0.0);
  EXPECT_GT(v.get_int("frontier_cell_count"), 0);
  EXPECT_GT(v.get_float("flow_spread_radius"), 0.0);
  EXPECT_GT(v.get_float("average_neighbor_fill"), 0.0);
  EXPECT_LE(v.get_int("settled_cell_count"), v.get_int("filled_cell_count"));
}

// Canonical text of the two records after the scripted pour, hashed.
uint32_t scripted_pour_hash(MoltenPourState& state) {
  const std::string text = engine::Variant(state.get_state()).to_string() + "\n" +
                           engine::Variant(state.get_volumetric_state()).to_string();
  return engine::string_hash(text);
}

TEST(MoltenPourScripted, OwnModelMatchesTheStoredHash) {
  BladeMoldProfile profile;
  MoltenPourState state(no_mold_server_factory());
  state.setup(profile);
  testing::run_scripted_pour(state);
  ASSERT_FALSE(state.has_mold_server());

  // The pour splashed on the jerked chain, ran cold at the end, and covered
  // the mold's lower half.
  EXPECT_GT(state.splash_loss_volume, 0.0);
  EXPECT_GT(state.cold_volume, 0.02);
  EXPECT_GT(state.get_volumetric_state().get_int("filled_cell_count"), 0);
  EXPECT_EQ(scripted_pour_hash(state), 2692539671u)
      << engine::Variant(state.get_state()).to_string();

  // The same run again gives the same records.
  MoltenPourState again(no_mold_server_factory());
  again.setup(profile);
  testing::run_scripted_pour(again);
  EXPECT_EQ(scripted_pour_hash(again), scripted_pour_hash(state));
}

}  // namespace
}  // namespace vellicor

/*
 * Checks what MoltenPourState reports apart from the flow itself: the grid and mold mask laid out
 * by setup(), material clamping, derived values, record layouts and disposal. Nearly all
 * expectations are exact thresholds or worked numbers for the default longsword mold on the
 * state's own flow model. Tests reach a condition either by calling setup(), configure_material()
 * or cool(), or by writing bucket_fills directly, and then read it back through the record
 * getters. Only the summary test runs a real pour, between begin_pour() and end_pour().
 */
#include "casting/molten_pour_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Vector2;

// A state on its own flow model, set up on the default longsword mold.
struct LongswordPour {
  // Declared before the state so that it is destroyed after it, and would outlive a pointer kept
  // by setup(), which also accepts nullptr.
  BladeMoldProfile profile;
  MoltenPourState state{no_mold_server_factory()};
  LongswordPour() { state.setup(profile); }
};

TEST(MoltenPourStateSetup, LongswordGridBoundsCellSizeAndMask) {
  LongswordPour p;
  const engine::Rect2 bounds = p.state.grid_bounds();
  // The grid is 2.94 wide and 9.588 high. It reaches past the mold by 0.094, a hundredth of the
  // length 9.4, at the bottom and at the top.
  EXPECT_NEAR(bounds.position.x, -1.47, 1e-6);
  EXPECT_NEAR(bounds.end().x, 1.47, 1e-6);
  EXPECT_NEAR(bounds.position.y, -0.094, 1e-6);
  EXPECT_NEAR(bounds.end().y, 9.494, 1e-5);
  // 2.94 / 25 columns gives 0.1176, and 9.588 / 56 rows gives about 0.17121, so the cells are
  // taller than they are wide.
  EXPECT_NEAR(p.state.cell_size().x, 0.1176, 1e-6);
  EXPECT_NEAR(p.state.cell_size().y, 0.17121, 1e-5);

  const Dictionary v = p.state.get_volumetric_state();
  EXPECT_EQ(v.get_int("cell_count"), 1400);
  EXPECT_EQ(v.get_int("mold_cell_count"), 770);
  EXPECT_EQ(v.get_int("grid_columns"), 25);
  EXPECT_EQ(v.get_int("grid_rows"), 56);
  // With the margin, the bottom row's centres lie at y of about -0.008 and the top row's at about
  // 9.408, both just outside the mold's span of 0 to 9.4.
  for (int column = 0; column < 25; ++column) {
    EXPECT_FALSE(p.state.is_mold_cell(p.state.cell_of(column, 0)));
    EXPECT_FALSE(p.state.is_mold_cell(p.state.cell_of(column, 55)));
  }
  // The length comes from float32 data. Widened to double it is about 4e-7 below 9.4, so comparing
  // with a plain 9.4 would fail here.
  EXPECT_DOUBLE_EQ(p.state.mold_length(), double(9.4f));
}

TEST(MoltenPourStateSetup, BeforeSetupAndWithoutAProfileNothingIsMold) {
  MoltenPourState fresh(no_mold_server_factory());
  Dictionary v = fresh.get_volumetric_state();
  EXPECT_EQ(v.get_int("cell_count"), 0);
  EXPECT_EQ(v.get_int("mold_cell_count"), 0);
  EXPECT_EQ(v.get_float("fill_fraction"), 0.0);
  // The 18 buckets exist, all zero, even before the first setup, so readers of the record always
  // get a full-length array.
  EXPECT_EQ(fresh.get_state().get_array("bucket_fills"), engine::to_array(std::vector<double>(18)));

  // Without a profile the grid is still laid out in full, but no cell belongs to a mold. A
  // non-zero cell_count therefore does not mean there is anything to pour into.
  fresh.setup(nullptr);
  v = fresh.get_volumetric_state();
  EXPECT_EQ(v.get_int("cell_count"), 1400);
  EXPECT_EQ(v.get_int("mold_cell_count"), 0);
  for (Vector2 point : {Vector2(0, 0), Vector2(0, 0.5), Vector2(0.9, 0.9)}) {
    EXPECT_EQ(fresh.get_stream_target(point).get_string("bucket_state"), "spill");
  }
}

TEST(MoltenPourStateSetup, NonFiniteOutlineGivesNoMold) {
  BladeMoldProfile profile;
  // One non-finite coordinate discards the whole outline, not just the part near that point: (0,
  // 4) is inside the default mold but not here.
  profile.half_profile_points[2] = Vector2(std::nanf(""), 3.6f);
  MoltenPourState state(no_mold_server_factory());
  state.setup(profile);
  EXPECT_EQ(state.get_volumetric_state().get_int("mold_cell_count"), 0);
  EXPECT_FALSE(state.is_point_in_mold(Vector2(0, 4)));
}

TEST(MoltenPourStateMaterial, ClampsTrimsAndKeepsMissingValues) {
  MoltenPourState state(no_mold_server_factory());
  state.configure_material({{"heat", 1.7}, {"viscosity", -0.5}, {"material_name", "  bronze "}});
  EXPECT_EQ(state.heat, 1.0);
  EXPECT_EQ(state.viscosity, 0.0);
  EXPECT_EQ(state.material_name, "bronze");

  // A name that is blank after trimming falls back to "iron"; it does not keep the earlier
  // "bronze" as a missing key would.
  state.configure_material({{"material_name", "   "}});
  EXPECT_EQ(state.material_name, "iron");

  state.configure_material({{"heat", 0.6}, {"viscosity", 0.5}});
  state.configure_material({});
  // Non-finite values count as missing. They are not clamped, or the infinite viscosity would have
  // become 1.0.
  state.configure_material({{"heat", std::nan("")}, {"viscosity", INFINITY}});
  EXPECT_EQ(state.heat, 0.6);
  EXPECT_EQ(state.viscosity, 0.5);
}

TEST(MoltenPourStateMaterial, CoolingSurvivesResetAndSetup) {
  LongswordPour p;
  p.state.cool(2.0);
  // Cooling takes 0.035 of heat a second, so 2 s take 0.07. The loss belongs to the metal, not to
  // the pour, which is why neither a reset nor a new setup restores it.
  EXPECT_NEAR(p.state.heat, 1.0 - 0.07, 1e-12);
  p.state.reset_pour();
  EXPECT_NEAR(p.state.heat, 0.93, 1e-12);
  p.state.setup(p.profile);
  EXPECT_NEAR(p.state.heat, 0.93, 1e-12);
  EXPECT_EQ(p.state.last_result, "idle");
}

TEST(MoltenPourStateDerived, FlowMultiplierAndFluidity) {
  struct Case {
    double heat, viscosity, multiplier, fluidity;
  };
  // The two values reach zero at different heats. The multiplier fits (heat - 0.2) / 0.8, so 0.6
  // gives 0.5 and 0.2 gives 0, while fluidity fits (heat - 0.18) / 0.82 and is still about 0.017
  // at heat 0.2.
  const Case cases[] = {
      {1.0, 0.35, 1.0, 0.692},
      {1.0, 1.0, 0.3825, 0.12},
      {0.2, 0.35, 0.0, 0.692 * 0.02 / 0.82},
      {0.1, 0.35, 0.0, 0.0},
      {0.6, 0.35, 0.5, 0.692 * 0.42 / 0.82},
  };
  for (const Case& c : cases) {
    MoltenPourState state(no_mold_server_factory());
    state.configure_material({{"heat", c.heat}, {"viscosity", c.viscosity}});
    EXPECT_NEAR(state.flow_multiplier(), c.multiplier, 1e-12) << c.heat << " " << c.viscosity;
    EXPECT_NEAR(state.global_fluidity(), c.fluidity, 1e-12) << c.heat << " " << c.viscosity;
  }
}

TEST(MoltenPourStateDerived, BucketOfAPointCountsOnlyHeight) {
  LongswordPour p;
  const double length = p.state.mold_length();
  // A bucket is 9.4 / 18, about 0.522 high, so y = 0.65 gives 1.24 and bucket 1. Heights beyond
  // either end clamp to 0 or 17, and a NaN height gives 0, so the result is always a valid index
  // here.
  EXPECT_EQ(p.state.bucket_of_point(Vector2(0, 0)), 0);
  EXPECT_EQ(p.state.bucket_of_point(Vector2(0, -3)), 0);
  EXPECT_EQ(p.state.bucket_of_point(Vector2(0, 0.9999 * length)), 17);
  EXPECT_EQ(p.state.bucket_of_point(Vector2(5, 40)), 17);
  EXPECT_EQ(p.state.bucket_of_point(Vector2(0, 0.65)), 1);
  EXPECT_EQ(p.state.bucket_of_point(Vector2(0, std::nanf(""))), 0);
  // On the guard line, inside the mold.
  EXPECT_TRUE(p.state.is_point_in_mold(Vector2(0.3, 0)));
  EXPECT_EQ(p.state.get_stream_target(Vector2(0.3, 0)).get_int("bucket_index"), 0);
}

TEST(MoltenPourStateRecords, StreamTargetStatesAtTheirThresholds) {
  LongswordPour p;
  const Vector2 point(0, 4.0);
  const int b = p.state.bucket_of_point(point);
  struct Case {
    double fill;
    const char* state;
  };
  // Both limits are inclusive: exactly 0.96 is already full and exactly 0.01 is still empty.
  for (const Case c : {Case{0.96, "full"}, Case{0.9599, "filling"}, Case{0.0101, "filling"},
                       Case{0.01, "empty"}, Case{0.0, "empty"}}) {
    p.state.bucket_fills[b] = c.fill;
    const Dictionary t = p.state.get_stream_target(point);
    EXPECT_EQ(t.get_string("bucket_state"), c.state) << c.fill;
    EXPECT_TRUE(t.get_bool("inside_mold"));
    EXPECT_EQ(t.get_int("bucket_index"), b);
    // Height 4.0 falls in bucket 7, which spans about 3.6556 to 4.1778.
    EXPECT_NEAR(t.get_float("bucket_y_min"), b * 9.4 / 18, 1e-6);
    EXPECT_NEAR(t.get_float("bucket_y_max"), (b + 1) * 9.4 / 18, 1e-6);
  }
  const Dictionary outside = p.state.get_stream_target(Vector2(2.0, 1.0));
  // Outside the mold the index is -1, although bucket_of_point() looks only at height and would
  // give bucket 1 for y = 1.0. Callers must check inside_mold before indexing bucket_fills.
  EXPECT_EQ(outside, Dictionary({{"inside_mold", false},
                                 {"bucket_index", -1},
                                 {"bucket_fill_fraction", 0.0},
                                 {"bucket_state", "spill"},
                                 {"bucket_y_min", 0.0},
                                 {"bucket_y_max", 0.0},
                                 {"world_point", Vector2(2.0, 1.0)}}));
}

TEST(MoltenPourStateRecords, StateRecordKeysAndOwnBackendSummary) {
  LongswordPour p;
  const Dictionary s = p.state.get_state();
  const std::vector<std::string> keys = {"pouring",
                                         "poured_volume",
                                         "spilled_volume",
                                         "overfilled_volume",
                                         "cold_volume",
                                         "splash_loss_volume",
                                         "last_splash_loss",
                                         "heat",
                                         "viscosity",
                                         "material_name",
                                         "flow_multiplier",
                                         "fill_fraction",
                                         "coverage_fraction",
                                         "bucket_fills",
                                         "last_result",
                                         "last_world_point",
                                         "last_path_sample_count",
                                         "last_path_length"};
  // Comparing the lists pins the order of the keys as well as their names, so adding or moving a
  // key in get_state() means changing this list too.
  EXPECT_EQ(engine::to_string_list(s.keys()), keys);

  const Dictionary v = p.state.get_volumetric_state();
  EXPECT_EQ(v.get_string("model"), "liquid_simulator_addon_cell_field");
  const Dictionary backend = v.get_dict("backend");
  EXPECT_EQ(backend.get_string("adapter"), "scripts/crafting/molten_liquid_mold_server");
  EXPECT_EQ(backend.get_string("simulation"), "cellular_automaton_liquid");
  // The default of -1 makes a missing key fail, since the expected value is itself 0.
  EXPECT_EQ(backend.get_int("active_cells", -1), 0);
  EXPECT_TRUE(backend.has("source_repo") && backend.has("source_url") && backend.has("license"));
}

// The summary the pouring screens report: the state record with the
// score's parts, the defects and the volumetric state, after a real pour.
TEST(MoltenPourStateRecords, SummaryAddsTheScoreDefectsAndVolumetricState) {
  LongswordPour p;
  p.state.begin_pour();
  // 120 steps of 1/60 s make a 2 s pour at a steady valve of 0.6.
  for (int i = 0; i < 120; ++i) p.state.pour_from_inlet(Vector2(0.0, 0.65), 1.0 / 60.0, 0.6);
  p.state.end_pour();
  const Dictionary summary = p.state.get_summary();
  const Dictionary state = p.state.get_state();
  for (const engine::Variant& key : state.keys()) EXPECT_TRUE(summary.has(key.as_string()));
  const PourScore score = p.state.compute_score();
  // A positive score keeps the comparisons below from passing merely because both sides are zero.
  EXPECT_GT(score.fill_score, 0.0);
  EXPECT_DOUBLE_EQ(summary.get_float("quality"), score.quality);
  EXPECT_DOUBLE_EQ(summary.get_float("fill_score"), score.fill_score);
  EXPECT_DOUBLE_EQ(summary.get_float("coverage_score"), score.coverage_score);
  EXPECT_DOUBLE_EQ(summary.get_float("cold_penalty"), score.cold_penalty);
  EXPECT_EQ(summary.get_array("defects").size(), p.state.compute_defects().size());
  EXPECT_EQ(summary.get_dict("volumetric").get_string("model"),
            p.state.get_volumetric_state().get_string("model"));
}

TEST(MoltenPourStateBackEnd, FactoryIsAskedOnceAndDisposeIsRepeatable) {
  int made = 0;
  // The factory yields no server, so the state runs on its own model. The counter is captured by
  // reference and so has to be declared before the state.
  MoltenPourState state([&made]() -> std::unique_ptr<MoltenMoldServer> {
    ++made;
    return nullptr;
  });
  EXPECT_EQ(made, 0);  // no server before the first set-up
  BladeMoldProfile profile;
  state.setup(profile);
  EXPECT_FALSE(state.has_mold_server());
  state.dispose();
  state.dispose();
  state.reset_pour();
  // Only a lower bound is checked: setup() must have asked the factory, and the count may grow
  // when reset_pour() runs after dispose().
  EXPECT_GE(made, 1);
  EXPECT_FALSE(state.has_mold_server());
}

}  // namespace
}  // namespace vellicor

// The forge screen's controller and HUD: layout, mapping, configuration,
// strikes, reheat, finish and reset through operations, buttons and keys,
// signals, and the forge state record.
#include "forge_ui/procedural_sword_forge.h"

#include <cmath>

#include "casting/pour_result.h"
#include "engine/canvas/line_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/polygon_2d.h"
#include "engine/core/text.h"
#include "engine/ui/gui_router.h"
#include "forge_screen_test_support.h"
#include "forge_ui/blacksmith_forge_reaction_presenter.h"

namespace vellicor::forge_test {
namespace {

using engine::Array;
using engine::Key;

// Pins absolute pixel values for two stage sizes. The rectangles depend on one another, so a
// change to the margin or a button height shows up in several expectations at once. At 1280 x 720
// the margin is 17.28, which gives the anvil a width of 1280 - 2 * 17.28 = 1245.44 and a height of
// 720 - 86.4 - 17.28 = 616.32.
TEST_F(ForgeScreenTest, LayoutFollowsTheTablesAtTheReferenceAndACompactStage) {
  open({1280, 720});
  Dictionary s = state();
  EXPECT_FALSE(s.get_bool("compact_layout"));
  // 0.12 of the 720 height. The same share of 600 would be 72, yet the compact stage below expects
  // its anvil to start at 86, so the bar does not simply scale with the height.
  EXPECT_NEAR(s.get_float("top_bar_height"), 86.4, 1e-4);
  expect_rect(s.get_rect2("anvil_rect"), Rect2(17.28, 86.4, 1245.44, 616.32), "anvil");
  // The reserved block sits in the anvil's lower right corner: 1042.72 + 220 and 17.28 + 1245.44
  // both end at 1262.72, and 460 + 242.72 and 86.4 + 616.32 both end at 702.72. The compact block
  // meets the same two edges, at 785.6 and 585.6.
  expect_rect(s.get_rect2("right_ui_reserved_rect"), Rect2(1042.72, 460, 220, 242.72), "reserved");
  // Inset 14 from the anvil's left and bottom edges: 17.28 + 14 = 31.28, and 632.56 + 56.16 =
  // 688.72 = 702.72 - 14. The compact rectangle further down keeps the same inset.
  expect_rect(s.get_rect2("roll_controls_rect"), Rect2(31.28, 632.56, 226, 56.16), "mode");
  expect_rect(s.get_rect2("edge_mode_button_rect"), Rect2(31.28, 632.56, 226, 56.16), "mode node");
  expect_rect(s.get_rect2("swing_gauge_rect"), Rect2(35.28, 570.72, 118, 118), "gauge reset");
  // HEAT and DONE share the block's width with a gap of 8: 106 + 8 + 106 = 220. The portrait is
  // inset by 7 on its sides and bottom: 1049.72 = 1042.72 + 7, 206 = 220 - 14 and 522.52 + 173.2 =
  // 702.72 - 7.
  const struct {
    const char* node;
    Rect2 rect;
  } nodes[] = {
      {"ReheatButton", Rect2(1042.72, 460, 106, 47.52)},
      {"FinishButton", Rect2(1156.72, 460, 106, 47.52)},
      {"ResetButton", Rect2(1168.72, 521.52, 88, 32)},
      {"BlacksmithReaction", Rect2(1049.72, 522.52, 206, 173.2)},
  };
  for (const auto& n : nodes)
    expect_rect(forge->get_node_as<engine::Control>(std::string("HUD/") + n.node)->get_rect(),
                n.rect, n.node);
  auto* state_label = label("StateLabel");
  EXPECT_NEAR(state_label->get_position().x, 1082.72, 0.01);
  EXPECT_NEAR(state_label->get_size().x, 180, 0.01);
  auto* result = label("ResultLabel");
  // The finish text must stay clear of the block on the right: 25.28 + 1007.44 = 1032.72, which
  // ends 10 before the block starts at 1042.72.
  EXPECT_NEAR(result->get_position().x, 25.28, 0.01);
  EXPECT_NEAR(result->get_position().y, 644.72, 0.01);
  EXPECT_NEAR(result->get_size().x, 1007.44, 0.01);

  // Resizing the root alone is not enough for the checks: the step lets the screen lay itself out
  // for the new size, and its length of zero keeps timers and animations where they are. The state
  // record is then read again, since the earlier one describes the large stage.
  tree.get_root()->set_size({800, 600});
  tree.step(0.0);
  s = state();
  EXPECT_TRUE(s.get_bool("compact_layout"));
  expect_rect(s.get_rect2("anvil_rect"), Rect2(14.4, 86, 771.2, 499.6), "compact anvil");
  expect_rect(s.get_rect2("roll_controls_rect"), Rect2(28.4, 519.6, 156, 52), "compact mode");
  expect_rect(button("ReheatButton")->get_rect(), Rect2(617.6, 385.6, 80, 46), "compact HEAT");
  expect_rect(button("FinishButton")->get_rect(), Rect2(705.6, 385.6, 80, 46), "compact DONE");
  EXPECT_NEAR(button("ResetButton")->get_size().x, 88, 0.01);
  expect_rect(s.get_rect2("right_ui_reserved_rect"), Rect2(617.6, 385.6, 168, 200), "compact res.");
}

TEST_F(ForgeScreenTest, CompactLimitsAndTheWidenedPortrait) {
  // Sizes right at the two limits. A width of 859 or a height of 559 is enough on its own to go
  // compact, while 860 x 560 is still the full layout. The width share changes with it: 0.21 when
  // compact, so 859 gives 180.39, and 0.18 otherwise, so 860 gives 154.8.
  const struct {
    engine::Vector2i size;
    bool compact;
    double portrait_width;
  } cases[] = {
      {{859, 720}, true, 859 * 0.21},
      {{1280, 559}, true, 220},  // 0.21 of 1280 reaches the 220 ceiling
      {{860, 560}, false, 860 * 0.18},
  };
  open();
  for (const auto& c : cases) {
    tree.get_root()->set_size(c.size);
    tree.step(0.0);
    const Dictionary s = state();
    EXPECT_EQ(s.get_bool("compact_layout"), c.compact) << c.size.x << "x" << c.size.y;
    EXPECT_NEAR(s.get_rect2("right_ui_reserved_rect").size.x, c.portrait_width, 0.01)
        << c.size.x << "x" << c.size.y;
  }
  // 860 x 560 takes 0.26 of the height, up to the 146 floor.
  tree.get_root()->set_size({860, 560});
  tree.step(0.0);
  // 0.26 * 560 is 145.6, just under the floor, so 146 is used. The portrait node is 14 shorter
  // than that because of its inset of 7 at the top and at the bottom.
  EXPECT_NEAR(forge->get_node_as<engine::Control>("HUD/BlacksmithReaction")->get_size().y, 146 - 14,
              0.01);
}

TEST_F(ForgeScreenTest, AScreenWithoutASizeLaysOutAsTheReferenceStage) {
  // The scene is built by hand here because the tiny root size has to be in place before the
  // screen starts up. The expected anvil is the one the 1280 x 720 stage gives.
  tree.get_root()->set_size({1, 1});
  auto scene = build_procedural_sword_forge_scene();
  forge = dynamic_cast<ProceduralSwordForge*>(scene.get());
  // The tree takes ownership of the scene, so the raw forge pointer has to be read from the
  // unique_ptr before this move.
  tree.set_current_scene(std::move(scene));
  tree.step(0.0);
  expect_rect(state().get_rect2("anvil_rect"), Rect2(17.28, 86.4, 1245.44, 616.32), "anvil");
  EXPECT_FALSE(state().get_bool("compact_layout"));
}

TEST_F(ForgeScreenTest, TheDefaultMoldFillsTheWidthAndTheMappingRoundTrips) {
  open();
  // The blade area is 1137.44 wide, and at about 121 pixels per blade unit it holds roughly 9.4
  // units.
  EXPECT_NEAR(forge->get_blade_scale(), 121.0, 1.0);
  // The last point lies far outside the blade on purpose: the mapping is a plain change of
  // coordinates and must neither clamp nor refuse such points. Refusing an aim off the billet is
  // left to the aim calls.
  for (Vector2 p : {Vector2(0, 0), Vector2(4.7, -1.2), Vector2(9.4, 1.4), Vector2(-3, 20)}) {
    const Vector2 back = forge->screen_to_blade(forge->blade_to_screen(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
  }
  // The base at the left of the blade area, the tip at the right.
  const Vector2 base = forge->blade_to_screen(blade_point(0.0));
  const Vector2 tip = forge->blade_to_screen(blade_point(1.0));
  EXPECT_LT(base.x, tip.x);
  // The blade area is the anvil inset by 54 on the left and right: 17.28 + 54 = 71.28, and 71.28 +
  // 1137.44 = 1208.72 = 1262.72 - 54. Half a pixel is allowed for rounding.
  EXPECT_GE(base.x, 71.28 - 0.5);
  EXPECT_LE(tip.x, 71.28 + 1137.44 + 0.5);
}

// configure_forge runs while the node is still outside the tree. Start-up must then use that
// configuration and not replace it with the default mold and settings.
TEST_F(ForgeScreenTest, AConfigurationMadeBeforeTheTreeSurvivesStartUp) {
  tree.get_root()->set_size({1280, 720});
  auto scene = build_procedural_sword_forge_scene();
  forge = dynamic_cast<ProceduralSwordForge*>(scene.get());
  BladeMoldProfile profile;
  profile.mold_id = "audit_blade";
  profile.display_name = "Audit Blade";
  forge->configure_forge(&profile,
                         {{"quality", 35.0},
                          {"forge_heat", 0.31},
                          {"edge_strike_enabled", true},
                          {"face_malleability_multiplier", 1.9},
                          {"edge_malleability_multiplier", 2.0}},
                         8115);
  int started = 0;
  // Connected after configure_forge, so the single emission counted below is the one that comes
  // once the screen enters the tree. Listeners attached between the two calls therefore still hear
  // about the start.
  forge->forge_started.connect([&](const BladeMoldProfile& p, Dictionary) {
    ++started;
    EXPECT_EQ(p.mold_id, "audit_blade");
  });
  // The caller's later change does not reach the screen's copy.
  profile.mold_id = "changed";
  tree.set_current_scene(std::move(scene));
  tree.step(0.0);
  const Dictionary s = state();
  EXPECT_EQ(s.get_string("profile_id"), "audit_blade");
  EXPECT_EQ(s.get_string("profile_name"), "Audit Blade");
  EXPECT_NEAR(s.get_float("heat"), 0.31, 1e-4);
  EXPECT_TRUE(s.get_bool("edge_strike_enabled"));
  EXPECT_NEAR(s.get_float("face_malleability_multiplier"), 1.9, 1e-4);
  EXPECT_NEAR(s.get_float("edge_malleability_multiplier"), 2.0, 1e-4);
  EXPECT_EQ(started, 1);
  // The reset starts over from the stored configuration, so the profile must be the configured one
  // here too, although the caller's object has been renamed by now.
  forge->reset_forge();
  EXPECT_EQ(state().get_string("profile_id"), "audit_blade");
}

// Heat is looked up in a fixed order: forge_heat, then temperature, then heat, then the default of
// 0.72. The first usable number wins and is clamped, so 3.0 becomes 1.0.
TEST_F(ForgeScreenTest, ConfigurationFromAPourAndFromBadRecords) {
  open();
  // The rows with bad values show that the search goes on past them: a NaN temperature falls
  // through to heat 0.3, while text in both temperature and forge_heat leaves nothing usable and
  // ends at 0.72.
  const struct {
    const char* what;
    Dictionary pour;
    double heat;
  } cases[] = {
      {"temperature", {{"temperature", 0.55}, {"heat", 0.2}}, 0.55},
      {"heat", {{"heat", 0.4}}, 0.4},
      {"clamped", {{"temperature", 3.0}}, 1.0},
      {"forge heat kept", {{"forge_heat", 0.5}, {"temperature", 0.9}}, 0.5},
      {"nothing", {}, 0.72},
      {"not finite", {{"temperature", std::nan("")}, {"heat", 0.3}}, 0.3},
      {"wrong type", {{"temperature", "hot"}, {"forge_heat", "warm"}}, 0.72},
  };
  for (const auto& c : cases) {
    forge->configure_from_pour(nullptr, c.pour, 77);
    EXPECT_NEAR(state().get_float("heat"), c.heat, 1e-4) << c.what;
  }
  // Wrong types and non-finite values read as missing: the settings apply.
  forge->configure_forge(nullptr,
                         {{"symmetry_enabled", "yes"},
                          {"face_malleability_multiplier", std::numeric_limits<double>::infinity()},
                          {"edge_malleability_multiplier", "soft"},
                          {"forge_heat", std::nan("")}},
                         5);
  Dictionary s = state();
  EXPECT_TRUE(s.get_bool("symmetry_enabled"));
  EXPECT_NEAR(s.get_float("face_malleability_multiplier"), 2.05, 1e-6);
  EXPECT_NEAR(s.get_float("edge_malleability_multiplier"), 2.15, 1e-6);
  EXPECT_NEAR(s.get_float("heat"), 0.72, 1e-6);
  // A named setting carries over to the next configuration that leaves it out.
  forge->configure_forge(nullptr, {{"face_malleability_multiplier", 1.4}}, 5);
  forge->configure_forge(nullptr, {}, 5);
  EXPECT_NEAR(state().get_float("face_malleability_multiplier"), 1.4, 1e-6);
}

// configure_from_pour accepts a PourResult or a Dictionary. Both overloads must lead to the same
// forge, so the test runs the same pour with the same seed through each and compares the outcomes
// as text, which covers whole records without naming their fields.
TEST_F(ForgeScreenTest, AJudgedPourHandedOverTypedGivesWhatItsRecordGives) {
  open();
  PourResult pour;
  pour.material_name = "bronze";
  pour.quality = 61.0;
  pour.quality_multiplier = 0.66;
  pour.fill_fraction = 0.82;
  pour.forge_heat = 0.58;
  pour.spilled_volume = 0.4;
  pour.defects = {{"voids", "Voids", 0.3, ""}, {"spill_waste", "Spilled metal", 0.4, ""}};
  std::vector<std::string> started;
  forge->forge_started.connect([&](const BladeMoldProfile&, Dictionary source) {
    started.push_back(engine::Variant(source).to_string());
  });
  // The settings a source leaves out come from the screen, the same both ways.
  forge->symmetry_enabled = false;
  forge->face_malleability_multiplier = 1.6;
  std::vector<std::string> states;
  // One pass adds two entries to each list, one after the configuration and one after the reset.
  // Indexes 0 and 1 thus belong to the dictionary route and 2 and 3 to the typed one, and the
  // checks compare 0 with 2 and 1 with 3.
  for (bool typed : {false, true}) {
    if (typed) {
      forge->configure_from_pour(nullptr, pour, 12);
    } else {
      forge->configure_from_pour(nullptr, pour.to_dictionary(), 12);
    }
    states.push_back(engine::Variant(state()).to_string());
    forge->reset_forge();
    states.push_back(engine::Variant(state()).to_string());
  }
  // Four starts for two passes: reset_forge emits forge_started again, with the source it was
  // configured from. The size is asserted because the indexing below would otherwise read past the
  // end.
  ASSERT_EQ(started.size(), 4u);
  EXPECT_EQ(started[0], started[2]);
  EXPECT_EQ(started[1], started[3]);
  EXPECT_EQ(states[0], states[2]);
  EXPECT_EQ(states[1], states[3]);
  EXPECT_FALSE(state().get_bool("symmetry_enabled"));
  EXPECT_NEAR(state().get_float("heat"), 0.58, 1e-4);
}

TEST_F(ForgeScreenTest, SeedsAtTheEndsOfInt64ConfigureAndStrike) {
  // The sparks' seed is the model's plus a constant: at INT64_MAX the sum
  // overflowed, reached by configure, configure_from_pour and start-up.
  constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
  constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
  auto scene = build_procedural_sword_forge_scene();
  // Set before the scene enters the tree, so that start-up itself runs with the largest seed. The
  // loop below covers the other ways in.
  dynamic_cast<ProceduralSwordForge*>(scene.get())->simulation_seed = MAX;
  tree.get_root()->set_size({1280, 720});
  tree.set_current_scene(std::move(scene));
  tree.step(0.0);
  forge = dynamic_cast<ProceduralSwordForge*>(tree.get_current_scene());
  ASSERT_TRUE(forge);
  for (int64_t seed : {MAX, MIN, MAX - 716}) {
    forge->configure_forge(nullptr, {{"forge_heat", 0.8}}, seed);
    forge->configure_from_pour(nullptr, Dictionary{{"temperature", 0.8}}, seed);
    forge->reset_forge();
    // A strike needs an aim and the reset leaves none to rely on, so it is chosen anew for each
    // seed. The strike follows because it is the step that draws on the seeded sparks and model
    // together.
    ASSERT_TRUE(forge->aim_at_screen_position(screen_point(0.5))) << seed;
    forge->set_swing_power(0.7);
    EXPECT_TRUE(forge->strike_at_current_power().get_bool("accepted")) << seed;
  }
}

// The two settings behave differently on a reset. The strike mode returns to what the
// configuration asked for, so the switch to flat is undone, while the symmetry choice made on the
// screen stays. Naming an edge orientation such as lower_edge is enough to turn edge strikes on.
TEST_F(ForgeScreenTest, AResetKeepsTheConfiguredModeAndTheChosenSymmetry) {
  open();
  forge->configure_forge(nullptr, {{"blade_orientation", "lower_edge"}}, 31);
  EXPECT_TRUE(forge->is_edge_strike_enabled());
  EXPECT_TRUE(forge->set_edge_strike_enabled(false));
  EXPECT_TRUE(forge->set_symmetry_enabled(false));
  forge->reset_forge();
  EXPECT_TRUE(forge->is_edge_strike_enabled());
  EXPECT_FALSE(forge->is_symmetry_enabled());
}

TEST_F(ForgeScreenTest, AimStrikeReheatAndTheirToasts) {
  open();
  // Without an aim.
  Dictionary r = forge->strike_at_current_power();
  EXPECT_FALSE(r.get_bool("accepted"));
  EXPECT_EQ(r.get_string("message"), "No hammer location selected.");
  EXPECT_EQ(toast(), "Choose a point on the billet before swinging.");
  EXPECT_EQ(state().get_int("strike_count"), 0);

  // Off the billet, or not a number: refused, no toast change.
  EXPECT_FALSE(forge->aim_at_blade_point(Vector2(4, 30)));
  EXPECT_FALSE(forge->aim_at_blade_point(Vector2(std::nanf(""), 0)));
  EXPECT_FALSE(forge->aim_at_screen_position(Vector2(5, 5)));
  EXPECT_FALSE(state().get_bool("has_aim"));

  std::vector<Vector2> aims;
  // aim_changed reports a power of 0 when the aim is made by a plain call, even though the
  // screen's swing power is 0.08 at that time.
  forge->aim_changed.connect([&](Vector2 p, std::string repair, double power) {
    aims.push_back(p);
    EXPECT_EQ(repair, "freeform");
    EXPECT_EQ(power, 0.0);
  });
  EXPECT_TRUE(forge->aim_at_screen_position(screen_point(0.5)));
  ASSERT_EQ(aims.size(), 1u);
  forge->set_swing_power(std::nan(""));  // ignored
  // Still the starting value of 0.08, which proves that the NaN was dropped and not stored or
  // turned into 0.
  EXPECT_NEAR(state().get_float("swing_power"), 0.08, 1e-9);
  forge->set_swing_power(0.5);
  r = forge->strike_at_current_power();
  EXPECT_TRUE(r.get_bool("accepted"));
  EXPECT_EQ(r.get_string("impact_mode"), "face");
  // An accepted strike uses up its aim, which is why the strikes below each choose a point first.
  // The power is kept, so the edge strike runs at 0.5 without setting it again.
  EXPECT_FALSE(state().get_bool("has_aim"));
  EXPECT_EQ(state().get_int("strike_count"), 1);
  EXPECT_NEAR(state().get_float("swing_power"), 0.5, 1e-9);  // kept after the strike

  // An edge strike.
  EXPECT_TRUE(forge->toggle_edge_strike_mode());
  EXPECT_TRUE(forge->aim_at_blade_point(blade_point(0.6)));
  r = forge->strike_at_current_power();
  EXPECT_TRUE(r.get_bool("accepted"));
  EXPECT_EQ(r.get_string("impact_mode"), "edge");

  // A blow without force.
  forge->aim_at_blade_point(blade_point(0.4));
  forge->set_swing_power(0.0);
  // No frame is stepped between the two readings, so sparks from the earlier strikes cannot run
  // out and hide newly added ones.
  const size_t sparks = forge->get_sparks().size();
  r = forge->strike_at_current_power();
  EXPECT_EQ(r.get_string("impact_class"), "none");
  EXPECT_EQ(r.get_array("consequences"), Array{"no_contact"});
  // A blow with zero power is still a strike: it follows the face and the edge strike, so the
  // count is 3, even though it touches nothing and throws no sparks.
  EXPECT_EQ(state().get_int("strike_count"), 3);
  EXPECT_EQ(forge->get_sparks().size(), sparks);

  // Reheat: the button and the key, on a cooler blade.
  forge->configure_forge(nullptr, {{"forge_heat", 0.3}}, 3);
  const double before = forge->get_model().get_heat();
  click(button("ReheatButton"));
  EXPECT_GT(forge->get_model().get_heat(), before);
  EXPECT_EQ(toast(), "Reheated");
  key(Key::R);
  key(Key::R);
  key(Key::R);
  EXPECT_NEAR(forge->get_model().get_heat(), 1.0, 1e-9);
  r = forge->reheat_blade();
  // Reheating at the limit is not a refusal. The call is accepted and just the toast changes, so
  // callers cannot use accepted to tell whether the heat went up.
  EXPECT_TRUE(r.get_bool("accepted"));
  EXPECT_EQ(toast(), "Too hot");
}

TEST_F(ForgeScreenTest, FinishByKeyAndButtonThenResetByKeyAndButton) {
  open();
  std::vector<std::string> finished;
  // The signal's polygon and the one inside the result record must agree, since a listener may
  // read either. The list's size also counts the emissions.
  forge->forging_finished.connect([&](std::vector<Vector2> poly, Dictionary result) {
    finished.push_back(result.get_string("weapon_class"));
    EXPECT_EQ(engine::to_array(poly), result.get_array("final_polygon"));
  });
  // Taken before the key press, because finishing must hand over the blade exactly as it stood,
  // with no last change to its shape.
  const std::vector<Vector2> live = forge->get_live_polygon();
  key(Key::F);
  ASSERT_TRUE(forge->is_finished());
  EXPECT_EQ(engine::to_array(live), forge->get_final_result().get_array("final_polygon"));
  const std::string cls = forge->get_final_result().get_string("weapon_class");
  EXPECT_TRUE(engine::contains(toast(), " finished • ")) << toast();
  EXPECT_TRUE(engine::contains(toast(), "% integrity")) << toast();
  // Lowered first so that the word checks below ignore case. They keep the text descriptive: it
  // may say what the blade is like but must not grade it.
  const std::string result = engine::lower(label("ResultLabel")->get_text());
  EXPECT_TRUE(label("ResultLabel")->is_visible());
  EXPECT_TRUE(engine::begins_with(result, "blade finished\n")) << result;
  for (const char* word : {"good", "bad", "perfect", "average", "quality", "grade"})
    EXPECT_FALSE(engine::contains(result, word)) << word;
  EXPECT_FALSE(button("EdgeModeButton")->is_visible());
  EXPECT_TRUE(button("ReheatButton")->is_disabled());
  EXPECT_TRUE(button("FinishButton")->is_disabled());
  EXPECT_FALSE(button("ResetButton")->is_disabled());
  EXPECT_EQ(label("InstructionLabel")->get_text(), "Tap reset to forge another blade");
  EXPECT_EQ(vibrations().back(), 26);

  // Refusals of a finished blade.
  EXPECT_FALSE(forge->aim_at_blade_point(blade_point(0.5)));
  EXPECT_EQ(toast(), "Blade already finished.");
  EXPECT_EQ(forge->strike_at_current_power().get_string("message"), "Forging is already finished.");
  // The default of true makes the check strict: a record without an accepted entry would fail here
  // instead of passing as a refusal.
  EXPECT_FALSE(forge->reheat_blade().get_bool("accepted", true));
  EXPECT_FALSE(forge->toggle_edge_strike_mode());
  // Finishing twice returns the stored result. The count checked next must still be 1, so
  // listeners are not handed the same blade again.
  EXPECT_EQ(forge->finish_forging(), forge->get_final_result());  // no second signal
  EXPECT_EQ(finished.size(), 1u);

  key(Key::BACKSPACE);
  EXPECT_FALSE(forge->is_finished());
  EXPECT_TRUE(button("EdgeModeButton")->is_visible());
  // The click works because the reset has enabled the button again; it was disabled while the
  // blade was finished. The second entry in the list shows that a reset blade emits its own
  // signal.
  click(button("FinishButton"));
  EXPECT_TRUE(forge->is_finished());
  EXPECT_EQ(finished.size(), 2u);
  click(button("ResetButton"));
  EXPECT_FALSE(forge->is_finished());
  EXPECT_EQ(state().get_int("strike_count"), 0);
}

// When a strike breaks the blade, finishing happens inside that strike. Listeners must hear of the
// new heat and the strike itself before the end, or they would update a blade that is already
// closed.
TEST_F(ForgeScreenTest, ABreakEmitsInOrderAndEndsOnBladeBroke) {
  open();
  std::vector<std::string> events;
  forge->heat_changed.connect([&](double, std::string) { events.push_back("heat"); });
  forge->strike_landed.connect([&](Dictionary) { events.push_back("strike"); });
  forge->forging_finished.connect(
      [&](std::vector<Vector2>, Dictionary) { events.push_back("finished"); });
  const int strikes = break_blade();
  ASSERT_GT(strikes, 0);
  ASSERT_GE(events.size(), 3u);
  // The earlier strikes add events of their own, so just the last three are compared. The size
  // check above keeps end() - 3 inside the vector.
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
            (std::vector<std::string>{"heat", "strike", "finished"}));
  EXPECT_TRUE(forge->get_final_result().get_bool("broken"));
  EXPECT_EQ(toast(), "Blade broke.");
  EXPECT_EQ(state().get_string("character_reaction"), "crack");
  EXPECT_TRUE(engine::begins_with(label("ResultLabel")->get_text(), "BLADE BROKE\n"));
  // A blade finished by the player ends on a pulse of 26, so that value here would mean the finish
  // path had run its own feedback on top of the break.
  EXPECT_EQ(vibrations().back(), 150);  // no finish pulse for a broken blade
}

TEST_F(ForgeScreenTest, KeysThroughTheTree) {
  open();
  forge->configure_forge(nullptr, {{"forge_heat", 0.3}}, 3);
  // E, X and C toggle; releases and echoes do nothing.
  const struct {
    Key key;
    bool down;
    bool echo;
    bool edge_after;
  } steps[] = {
      {Key::E, true, false, true},  {Key::E, false, false, true}, {Key::X, true, true, true},
      {Key::X, true, false, false}, {Key::C, true, false, true},  {Key::C, true, false, false},
  };
  for (const auto& s : steps) {
    key(s.key, s.down, s.echo);
    EXPECT_EQ(forge->is_edge_strike_enabled(), s.edge_after) << int64_t(s.key);
  }
  // Space, Enter and keypad Enter strike an aimed blade.
  int count = 0;
  // The aim is renewed in each round because a strike clears it. EXPECT_EQ evaluates its arguments
  // once, so count goes up by one per key and stands at 3 after the loop.
  for (Key k : {Key::SPACE, Key::ENTER, Key::KP_ENTER}) {
    forge->aim_at_blade_point(blade_point(0.5));
    key(k);
    EXPECT_EQ(state().get_int("strike_count"), ++count) << int64_t(k);
  }
  // ... and release a hold.
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.5), 4));
  key(Key::SPACE);
  EXPECT_FALSE(state().get_bool("is_holding_strike"));
  EXPECT_EQ(state().get_int("strike_count"), ++count);

  // A focused HEAT takes Space for itself; disabled, it lets it through.
  auto* heat = button("ReheatButton");
  // The blade is aimed while HEAT has the focus, so a Space that also reached the screen would
  // raise the count. It stays at 4, and the toast shows that the button was pressed instead.
  heat->grab_focus();
  ASSERT_TRUE(heat->has_focus());
  forge->aim_at_blade_point(blade_point(0.5));
  key(Key::SPACE);
  EXPECT_EQ(state().get_int("strike_count"), count);
  EXPECT_EQ(toast(), "Reheated");
  // Beginning a hold disables HEAT even though it was focused. Were it to stay active, Space would
  // reheat the blade and the hold could not be ended by key.
  ASSERT_TRUE(forge->begin_strike_hold_at_blade_point(blade_point(0.5), 4));
  EXPECT_TRUE(heat->is_disabled());
  key(Key::SPACE);
  EXPECT_EQ(state().get_int("strike_count"), ++count);

  // A press on the billet takes the focus back: Space strikes again.
  for (const char* name : {"FinishButton", "ResetButton"}) {
    button(name)->grab_focus();
    mouse(screen_point(0.5), true);
    EXPECT_TRUE(forge->has_focus()) << name;
    mouse(screen_point(0.5), false);
  }
  EXPECT_EQ(state().get_int("strike_count"), count + 2);
}

TEST_F(ForgeScreenTest, TheHudLetsPressesThroughAndTheModeButtonNeverTakesFocus) {
  open();
  auto* hud = forge->get_node_as<engine::Control>("HUD");
  EXPECT_EQ(hud->get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
  // Over the HUD's labels (the title) and its empty area: a press reaches the
  // screen (it takes the focus), and one on the billet begins a hold.
  button("ReheatButton")->grab_focus();
  mouse(label("TitleLabel")->get_global_rect().get_center(), true);
  mouse(label("TitleLabel")->get_global_rect().get_center(), false);
  EXPECT_TRUE(forge->has_focus());
  mouse(screen_point(0.5), true);
  EXPECT_TRUE(state().get_bool("is_holding_strike"));
  // Cancelling before the mouse release drops the swing, so the release has nothing left to strike
  // with and the count stays at 0.
  forge->cancel_strike_hold();
  mouse(screen_point(0.5), false);
  EXPECT_EQ(state().get_int("strike_count"), 0);

  auto* mode = button("EdgeModeButton");
  EXPECT_EQ(mode->get_focus_mode(), engine::Control::FOCUS_NONE);
  // Kept for comparison after two mode changes: switching between flat and edge alters how the
  // next strike works, not the blade or the way it is drawn.
  const std::vector<Vector2> live = forge->get_live_polygon();
  const Array rendered = state().get_array("rendered_display_polygon");
  click(mode);
  EXPECT_FALSE(mode->has_focus());
  EXPECT_TRUE(forge->is_edge_strike_enabled());
  EXPECT_EQ(state().get_string("orientation_label"), "Edge Strike");
  // The caption names the mode a press would switch to, not the current one: with edge strikes on
  // it reads HIT FLAT.
  EXPECT_EQ(mode->get_text(), "HIT FLAT");
  key(Key::E);
  EXPECT_EQ(mode->get_text(), "HIT EDGE");
  EXPECT_EQ(forge->get_live_polygon(), live);
  EXPECT_EQ(state().get_array("rendered_display_polygon"), rendered);

  // The tooltip after a short hover.
  engine::InputEventMouseMotion motion;
  // Hovering is simulated with one motion event over the button. The tooltip needs time to appear,
  // and 40 frames at 60 per second give it about 0.67 s.
  motion.position = motion.global_position = mode->get_global_rect().get_center();
  tree.dispatch_input(motion);
  for (int i = 0; i < 40; ++i) tree.step(1.0 / 60.0);
  auto* router = dynamic_cast<engine::GuiRouter*>(tree.get_gui_input_handler());
  ASSERT_NE(router, nullptr);
  ASSERT_NE(router->get_tooltip_layer(), nullptr);
  EXPECT_TRUE(router->get_tooltip_layer()->is_tooltip_visible());
  EXPECT_EQ(router->get_tooltip_layer()->get_tooltip_text(), "Toggle flat and edge strikes [E]");

  // Finishing and resetting hide and show other buttons, EdgeModeButton among them. The hammer
  // button must not be brought back by that.
  auto* hammer = button("HammerButton");
  EXPECT_FALSE(hammer->is_visible());
  forge->finish_forging();
  forge->reset_forge();
  EXPECT_FALSE(hammer->is_visible());
}

TEST_F(ForgeScreenTest, ModeSignalsHintAndRotateAliases) {
  open();
  std::vector<std::string> seen;
  // Both signals write into one list, so their order is checked too: for a mode change the
  // orientation comes first and the strike mode second.
  forge->blade_orientation_changed.connect(
      [&](std::string o, std::string label) { seen.push_back(o + "/" + label); });
  forge->strike_mode_changed.connect(
      [&](bool on, std::string label) { seen.push_back((on ? "on/" : "off/") + label); });
  forge->aim_at_blade_point(blade_point(0.5));
  // A turn of 0 is refused and leaves the list empty. The later turns go from flat to edge, back
  // to flat with the left alias, and to edge again with the right one.
  EXPECT_FALSE(forge->rotate_blade(0));
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(forge->rotate_blade(1));
  EXPECT_FALSE(state().get_bool("has_aim"));  // a mode change clears the aim
  EXPECT_EQ(state().get_string("orientation_hint_text"), "EDGE · PRESS DOWN");
  EXPECT_TRUE(state().get_bool("orientation_hint_visible"));
  EXPECT_EQ(toast(), "Edge press");
  // Asking for the mode that is already set returns true, as the request is met, but is otherwise
  // silent. That is why three real changes give six signals and three pulses of 20.
  EXPECT_TRUE(forge->set_edge_strike_enabled(true));  // already: no signal
  EXPECT_TRUE(forge->rotate_blade_left());
  EXPECT_EQ(state().get_string("orientation_operation_label"), "FLAT · SPREAD");
  EXPECT_TRUE(forge->rotate_blade_right());
  EXPECT_EQ(seen, (std::vector<std::string>{"upper_edge/Edge Strike", "on/Edge Strike",
                                            "flat/Flat Strike", "off/Flat Strike",
                                            "upper_edge/Edge Strike", "on/Edge Strike"}));
  EXPECT_EQ(vibrations(), (std::vector<int>{20, 20, 20}));
  // One second of frames, by which time the hint must have run out.
  for (int i = 0; i < 60; ++i) tree.step(1.0 / 60.0);
  EXPECT_FALSE(state().get_bool("orientation_hint_visible"));
}

// Readers look these entries up by name, so a renamed or dropped key would otherwise go unnoticed.
// The loop checks presence alone; the lines after it check the values of a few entries on a newly
// opened screen.
TEST_F(ForgeScreenTest, TheStateRecordHoldsEveryKey) {
  open();
  const Dictionary s = state();
  const char* keys[] = {"profile_id",
                        "profile_name",
                        "blade_orientation",
                        "orientation_label",
                        "orientation_index",
                        "edge_strike_enabled",
                        "face_malleability_multiplier",
                        "edge_malleability_multiplier",
                        "symmetry_enabled",
                        "impact_mode",
                        "heat",
                        "heat_state",
                        "ideal_heat_low",
                        "ideal_heat_high",
                        "strike_count",
                        "current_length",
                        "target_length",
                        "current_area",
                        "target_area",
                        "material_area",
                        "material_volume",
                        "initial_material_volume",
                        "material_loss",
                        "stress",
                        "average_stress",
                        "structural_integrity",
                        "integrity_state",
                        "break_integrity_threshold",
                        "must_finish",
                        "finish_reason",
                        "broken",
                        "can_continue",
                        "crack_count",
                        "warp",
                        "edge_roughness",
                        "average_thickness",
                        "minimum_thickness",
                        "average_thickness_ratio",
                        "average_remaining_thickness_ratio",
                        "geometry_valid",
                        "sweet_spot_count",
                        "finished",
                        "last_strike",
                        "swing_power",
                        "has_aim",
                        "selected_hit",
                        "is_holding_strike",
                        "is_swing_charging",
                        "swing_gauge_visible",
                        "active_pointer_id",
                        "hold_elapsed",
                        "hold_screen_position",
                        "swing_gauge_rect",
                        "anvil_rect",
                        "right_ui_reserved_rect",
                        "roll_controls_rect",
                        "orientation_badge_rect",
                        "top_bar_height",
                        "compact_layout",
                        "feedback_visible",
                        "feedback_alpha",
                        "haptics_enabled",
                        "section_samples",
                        "edge_mode_button_rect",
                        "roll_left_button_rect",
                        "roll_right_button_rect",
                        "roll_animation_active",
                        "roll_animation_progress",
                        "roll_from_display_polygon",
                        "roll_to_display_polygon",
                        "orientation_operation_label",
                        "orientation_hint_visible",
                        "orientation_hint_text",
                        "strike_preview_visible",
                        "strike_preview",
                        "strike_preview_display_polygon",
                        "strike_afterimage_visible",
                        "afterimage_visible",
                        "strike_afterimage_polygon",
                        "afterimage_polygon",
                        "impact_flow_line_count",
                        "flow_feedback_visible",
                        "flow_feedback",
                        "impact_time",
                        "rendered_display_polygon",
                        "live_display_polygon",
                        "character_reaction",
                        "final_result"};
  for (const char* k : keys) EXPECT_TRUE(s.has(k)) << k;
  EXPECT_EQ(s.get_int("active_pointer_id"), ProceduralSwordForge::NO_POINTER_ID);
  EXPECT_EQ(s.get_rect2("orientation_badge_rect"), Rect2());
  EXPECT_FALSE(s.get_bool("roll_animation_active"));
  EXPECT_EQ(s.get_float("roll_animation_progress"), 1.0);
  EXPECT_EQ(s.get_string("character_reaction"), "idle");
  EXPECT_EQ(s.get_array("section_samples").size(), 33);
  // Two outline points for each of the 33 section samples, so a change in the sample count has to
  // change both numbers.
  EXPECT_EQ(s.get_array("live_display_polygon").size(), 66);
  EXPECT_TRUE(forge->get_active_sweet_spots().empty());
  EXPECT_EQ(forge->get_node_or_null("ForgeMarkers")->get_child_count(), 0);
}

TEST_F(ForgeScreenTest, DefaultMalleabilityMovesClearlyMoreMetal) {
  open();
  // Heat, seed, aim and power are the same in both runs, and configuring starts a new blade, so
  // the multiplier is the one difference. It is named in both calls because a named setting would
  // carry over to the next configuration.
  auto strike_with = [&](double face) {
    forge->configure_forge(nullptr, {{"forge_heat", 0.72}, {"face_malleability_multiplier", face}},
                           8203);
    forge->aim_at_blade_point(blade_point(0.52));
    forge->set_swing_power(0.72);
    return forge->strike_at_current_power();
  };
  const Dictionary base = strike_with(1.0);
  const Dictionary tuned = strike_with(2.05);
  // The multiplier is about twice as large, but the margins of 1.25 and 1.18 ask for a clear gain
  // without assuming that the metal moves in proportion.
  EXPECT_GT(tuned.get_float("spread_amount"), 1.25 * base.get_float("spread_amount"));
  EXPECT_GT(tuned.get_float("vertex_displacement"), 1.18 * base.get_float("vertex_displacement"));
}

TEST_F(ForgeScreenTest, WithoutTheOptionalPortraitEverythingStillWorks) {
  tree.get_root()->set_size({1280, 720});
  auto scene = build_procedural_sword_forge_scene();
  forge = dynamic_cast<ProceduralSwordForge*>(scene.get());
  // Removed before the scene enters the tree, so start-up already runs without the portrait. The
  // reaction then reads as empty text instead of idle, and the strikes up to a break must cope
  // with the missing node.
  forge->get_node_or_null("HUD")->free_child(forge->get_node_or_null("HUD/BlacksmithReaction"));
  tree.set_current_scene(std::move(scene));
  tree.step(0.0);
  EXPECT_EQ(state().get_string("character_reaction"), "");
  EXPECT_GT(break_blade(), 0);
  EXPECT_TRUE(forge->is_finished());
}

}  // namespace
}  // namespace vellicor::forge_test

namespace vellicor::forge_test {
namespace {

TEST_F(ForgeScreenTest, TargetOutlineSwitchAndTheToastsFade) {
  open();
  // The switch is a plain field, so the test configures the forge after each change and then looks
  // at the two nodes. When off, the fill is hidden and also has its alpha at 0.
  forge->show_target_outline = false;
  forge->configure_forge();
  auto* fill = forge->get_node_as<engine::Polygon2D>("TargetBladeFill");
  auto* outline = forge->get_node_as<engine::Line2D>("TargetBladeOutline");
  EXPECT_FALSE(fill->is_visible());
  EXPECT_FALSE(outline->is_visible());
  EXPECT_EQ(fill->get_color().a, 0.0f);
  forge->show_target_outline = true;
  forge->configure_forge(nullptr, {{"forge_heat", 0.3}}, 1);
  EXPECT_TRUE(outline->is_visible());
  EXPECT_NEAR(fill->get_color().a, 0.24, 1e-6);
  EXPECT_GT(outline->get_point_count(), 2);

  // "Reheated" holds 1 s, then fades over 0.45 s.
  forge->reheat_blade();
  // The frames add up across the rows. After 54 frames, 0.9 s, the toast is still at full
  // strength; after 66, 1.1 s, alpha is (1.45 - 1.1) / 0.45, about 0.78; after 96, 1.6 s, it is
  // past the end at 1.45 s and hidden.
  const struct {
    int frames;
    bool visible;
    double alpha;
  } steps[] = {{54, true, 1.0}, {12, true, (1.45 - 66 / 60.0) / 0.45}, {30, false, 0.0}};
  for (const auto& s : steps) {
    for (int i = 0; i < s.frames; ++i) tree.step(1.0 / 60.0);
    EXPECT_EQ(state().get_bool("feedback_visible"), s.visible) << s.frames;
    EXPECT_NEAR(state().get_float("feedback_alpha"), s.alpha, 1e-3) << s.frames;
    EXPECT_EQ(label("FeedbackLabel")->is_visible(), s.visible);
  }
  EXPECT_EQ(toast(), "Reheated");  // the text stays after the toast ran out
}

}  // namespace
}  // namespace vellicor::forge_test

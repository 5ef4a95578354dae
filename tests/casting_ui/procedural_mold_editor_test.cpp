// The mold editor's controller: tools and pointer editing, naming, finish,
// the crafting steps, the in-editor pour and its records, and the toolbar's
// hit areas, all through synthetic events dispatched in the tree where the
// player would use them.
#include <cmath>
#include <limits>

#include "engine/canvas/sprite_2d.h"
#include "mold_editor_test_support.h"

namespace vellicor::mold_test {
namespace {

using engine::Array;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(MoldEditorTest, AFreshEditorIsReadyToShapeTheLongsword) {
  open();
  const Dictionary s = state();
  EXPECT_EQ(s.get_string("tool"), "move");
  EXPECT_EQ(s.get_string("crafting_step"), "mold");
  EXPECT_EQ(s.get_string("message"), "Ready.");
  EXPECT_EQ(s.get_int("point_count"), 6);
  EXPECT_EQ(s.get_string("mold_name"), "Longsword");
  EXPECT_EQ(s.get_string("primary_action_label"), "Finish Mold");
  EXPECT_EQ(s.get_string("secondary_action_label"), "Reset Mold");
  EXPECT_EQ(editor->get_status_text(), "Mold Ready: L9.4 W2.8 H16 R51");
  EXPECT_EQ(name_edit()->get_text(), "Longsword");
  EXPECT_EQ(button("FinishButton")->get_tooltip_text(), "Finish Mold");
  EXPECT_EQ(button("ResetButton")->get_tooltip_text(), "Reset Mold");
  // The smith picture is there whether or not its texture could be read.
  ASSERT_NE(editor->get_blacksmith_sprite(), nullptr);
  EXPECT_EQ(editor->get_blacksmith_sprite()->get_z_index(), 20);

  editor->set_tool("hammer");
  EXPECT_EQ(editor->steps().tool(), "move");
  EXPECT_EQ(editor->steps().message(), "Ready.");
  editor->set_tool("pour");
  EXPECT_EQ(editor->steps().message(), "Pour tool.");
  EXPECT_EQ(editor->get_crafting_step(), "pour_prep");
  EXPECT_EQ(editor->get_primary_action_label(), "Fill Cauldron");
  EXPECT_EQ(editor->get_status_text(), "Cauldron empty | Iron");

  const Array keys = state().keys();
  const char* expected[] = {"crafting_step",
                            "tool",
                            "snap_enabled",
                            "smooth_enabled",
                            "visible_raw_data_output",
                            "selected_index",
                            "point_count",
                            "valid",
                            "finished",
                            "finished_mold_available",
                            "mold_name",
                            "message",
                            "pouring",
                            "pour_fill_fraction",
                            "pour_spilled_volume",
                            "pour_quality",
                            "pour_heat",
                            "pour_viscosity",
                            "pour_defect_count",
                            "pour_result_damage",
                            "pour_result_handling",
                            "pour_result_value",
                            "pour_result_grade",
                            "accepted_pour_result_available",
                            "ladle_ready",
                            "ladle_fill_fraction",
                            "ladle_volume",
                            "ladle_capacity",
                            "chain_active",
                            "valve_open",
                            "cauldron_fill_fraction",
                            "primary_action_label",
                            "secondary_action_label"};
  ASSERT_EQ(keys.size(), int64_t(std::size(expected)));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(keys[int64_t(i)].as_string(), expected[i]) << i;
  }
}

TEST_F(MoldEditorTest, PortraitStatusShowsOnlyLengthAndWidth) {
  open({390, 844});
  EXPECT_EQ(editor->get_status_text(), "Ready L9.4 W2.8");
}

TEST_F(MoldEditorTest, HandlesArePickedWithinAFixedRadiusAndTiesGoLow) {
  for (engine::Vector2i size : {engine::Vector2i(1280, 720), engine::Vector2i(1920, 1080)}) {
    open(size);
    // 26 px picks whatever the layout scale; 27 px does not.
    tap(handle(2) + Vector2(26, 0));
    EXPECT_EQ(editor->steps().selected_index(), 2) << size.x;
    EXPECT_EQ(editor->steps().message(), "Point 3 selected.");
    tap(handle(2) + Vector2(0, -27));
    EXPECT_EQ(editor->steps().selected_index(), -1);
    EXPECT_EQ(editor->steps().message(), "Point 3 selected.");
  }
  // Two handles on the same spot: the lower index wins.
  open();
  editor->get_mold_profile().half_profile_points = {
      {1.4, 0.0}, {1.2, 2.0}, {1.2, 2.0}, {1.0, 6.0}, {0.0, 9.4}};
  tap(handle(1) + Vector2(5, 5));
  EXPECT_EQ(editor->steps().selected_index(), 1);
}

TEST_F(MoldEditorTest, DraggingMovesTheSelectedPointAndEmptiesThePour) {
  open();
  editor->prepare_ladle_from_furnace();
  editor->set_tool("move");
  ASSERT_TRUE(editor->finish_mold());
  const Vector2 before = editor->get_mold_profile().half_profile_points[2];
  press(handle(2));
  motion(handle(2) + Vector2(0, -20));
  release(handle(2) + Vector2(0, -20));
  EXPECT_EQ(editor->steps().message(), "Point 3 moved.");
  EXPECT_GT(editor->get_mold_profile().half_profile_points[2].x, before.x);
  EXPECT_EQ(editor->steps().selected_index(), 2);
  EXPECT_FALSE(editor->steps().dragging());
  EXPECT_FALSE(editor->steps().valve().filled());
  EXPECT_EQ(editor->get_finished_mold_profile(), nullptr);
  // Motion without a press moves nothing.
  const Vector2 after = editor->get_mold_profile().half_profile_points[2];
  motion(handle(2) + Vector2(0, -60));
  EXPECT_EQ(editor->get_mold_profile().half_profile_points[2], after);
}

TEST_F(MoldEditorTest, AddingAndDeletingKeepTheirLimits) {
  open();
  // A press on a mirrored handle picks nothing with the move tool...
  const Vector2 mirrored =
      editor->mold_world_to_screen(Vector2(-editor->get_mold_profile().half_profile_points[2].x,
                                           editor->get_mold_profile().half_profile_points[2].y));
  tap(mirrored);
  EXPECT_EQ(editor->steps().selected_index(), -1);
  // ...and adds a point on the edited half with the add tool.
  editor->set_tool("add");
  tap(mirrored);
  EXPECT_EQ(editor->steps().message(), "Point added.");
  EXPECT_EQ(state().get_int("point_count"), 7);
  for (const Vector2& p : editor->get_mold_profile().half_profile_points) EXPECT_GE(p.x, 0.0);
  // On an existing handle the add tool selects it.
  tap(handle(3));
  EXPECT_EQ(editor->steps().message(), "Point 4 selected.");
  EXPECT_EQ(state().get_int("point_count"), 7);
  EXPECT_TRUE(editor->add_point_at_world({1.0, 2.2}));
  EXPECT_TRUE(editor->add_point_at_world({1.0, 4.4}));
  EXPECT_EQ(state().get_int("point_count"), 9);
  EXPECT_FALSE(editor->add_point_at_world({1.0, 7.7}));
  EXPECT_EQ(editor->steps().message(), "Point limit reached.");
  EXPECT_EQ(state().get_int("point_count"), 9);

  editor->set_tool("delete");
  const struct {
    Vector2 at;
    const char* message;
  } refusals[] = {{handle(0), "Base and tip stay locked."},
                  {handle(8), "Base and tip stay locked."},
                  {Vector2(600, 120), "Base and tip stay locked."}};
  for (const auto& r : refusals) {
    tap(r.at);
    EXPECT_EQ(editor->steps().message(), r.message);
    EXPECT_EQ(state().get_int("point_count"), 9);
  }
  for (int n = 9; n > 4; --n) {
    tap(handle(1));
    EXPECT_EQ(editor->steps().message(), "Point removed.");
  }
  tap(handle(1));
  EXPECT_EQ(editor->steps().message(), "Base and tip stay locked.");
  EXPECT_EQ(state().get_int("point_count"), 4);
}

TEST_F(MoldEditorTest, AnAddThatWouldCrowdTheOutlineIsRefusedAndSaysWhy) {
  open();
  ASSERT_TRUE(editor->add_point_at_world({1.0, 12.0}));
  EXPECT_EQ(state().get_int("point_count"), 7);
  // The same point again would sit too close below the tip.
  EXPECT_FALSE(editor->add_point_at_world({1.0, 12.0}));
  EXPECT_EQ(editor->steps().message(), "Too close to its neighbours.");
  EXPECT_EQ(state().get_int("point_count"), 7);
  EXPECT_TRUE(editor->finish_mold());
}

TEST_F(MoldEditorTest, SnapSmoothResetAndFinishHandOffADeepCopy) {
  open();
  editor->toggle_snap();
  EXPECT_EQ(editor->steps().message(), "Snap off.");
  EXPECT_FALSE(button("SnapButton")->is_pressed());
  editor->toggle_smooth();
  EXPECT_EQ(editor->steps().message(), "Angular outline.");
  EXPECT_FALSE(state().get_bool("smooth_enabled"));
  EXPECT_TRUE(editor->add_point_at_world({1.03, 4.07}));
  bool off_grid = false;
  for (const Vector2& p : editor->get_mold_profile().half_profile_points) {
    off_grid = off_grid || std::abs(p.y * 10 - std::round(p.y * 10)) > 1e-3;
  }
  EXPECT_TRUE(off_grid);
  // Existing points stay where they are when snap comes back on.
  editor->toggle_snap();
  EXPECT_EQ(editor->steps().message(), "Snap on.");
  const auto points = editor->get_mold_profile().half_profile_points;
  EXPECT_EQ(editor->get_mold_profile().half_profile_points, points);

  int emitted = 0;
  BladeMoldProfile received;
  Dictionary received_stats;
  editor->mold_finished.connect([&](const BladeMoldProfile& p, Dictionary stats) {
    ++emitted;
    received = p;
    received_stats = stats;
  });
  editor->set_mold_name("Wide Cleaver");
  ASSERT_TRUE(editor->finish_mold());
  EXPECT_EQ(emitted, 1);
  EXPECT_EQ(editor->steps().message(), "Wide Cleaver mold finished.");
  EXPECT_EQ(received.display_name, "Wide Cleaver");
  EXPECT_EQ(received_stats.get_int("point_count"), 7);
  for (const char* key : {"length", "max_width", "area", "handling", "pour_risk"}) {
    EXPECT_TRUE(received_stats.has(key)) << key;
  }
  ASSERT_NE(editor->get_finished_mold_profile(), nullptr);
  EXPECT_TRUE(state().get_bool("finished"));
  editor->add_point_at_world({0.8, 8.0});
  EXPECT_EQ(received.half_profile_points.size(), 7u);
  EXPECT_EQ(received_stats.get_int("point_count"), 7);
  EXPECT_EQ(editor->get_finished_mold_profile(), nullptr);

  // Reset keeps snap and the tool and writes the name back.
  editor->set_tool("add");
  editor->toggle_snap();
  editor->reset_mold();
  EXPECT_EQ(editor->steps().message(), "Longsword mold restored.");
  EXPECT_EQ(state().get_int("point_count"), 6);
  EXPECT_FALSE(editor->get_mold_profile().snap_enabled);
  EXPECT_EQ(editor->steps().tool(), "add");
  EXPECT_EQ(name_edit()->get_text(), "Longsword");
  EXPECT_EQ(editor->get_status_text(), "Longsword mo: L9.4 W2.8 H16 R51");

  // An outline that fails validation is refused and changes nothing.
  editor->get_mold_profile().half_profile_points = {{1.0, 0.0}, {0.0, 9.0}};
  EXPECT_FALSE(editor->finish_mold());
  EXPECT_EQ(editor->steps().message(), "Mold outline needs valid points.");
  EXPECT_EQ(emitted, 1);
  EXPECT_FALSE(state().get_bool("valid"));
}

TEST_F(MoldEditorTest, NamesAreCutByCodePointsAndTypingKeepsEverything) {
  open();
  const std::string forty(40, 'a');
  const struct {
    std::string given;
    std::string stored;
  } cases[] = {
      {"   ", "Unnamed Mold"},
      {"", "Unnamed Mold"},
      {"  Dawn Edge  ", "Dawn Edge"},
      {forty, std::string(28, 'a')},
      // 30 two-byte letters keep 28 letters (56 bytes), not 28 bytes.
      {[] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += "\xc3\xa9";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 28; ++i) s += "\xc3\xa9";
         return s;
       }()},
      // A stray byte is one character; a truncated sequence at the end is kept whole.
      {std::string(27, 'b') + "\xff" + "cc", std::string(27, 'b') + "\xff"},
      {std::string(27, 'b') + "\xe2\x82", std::string(27, 'b') + "\xe2"},
  };
  for (const auto& c : cases) {
    editor->set_mold_name(c.given);
    EXPECT_EQ(editor->get_mold_profile().display_name, c.stored) << c.given;
    EXPECT_EQ(editor->steps().message(), "Mold named " + c.stored + ".");
  }
  editor->set_mold_name("Dawn Edge");
  EXPECT_EQ(name_edit()->get_text(), "Dawn Edge");

  // The field takes what is typed: no cut, no message.
  editor->set_tool("add");
  type_name(forty);
  EXPECT_EQ(editor->get_mold_profile().display_name, forty);
  EXPECT_EQ(editor->steps().message(), "Add tool.");
  type_name("   ");
  EXPECT_EQ(editor->get_mold_profile().display_name, "Unnamed Mold");
  EXPECT_EQ(name_edit()->get_text(), "   ");

  // The idle label is cut to 12 characters, counted as code points.
  editor->set_tool("move");
  editor->set_mold_name("\xc3\xa9\xc3\xa9\xc3\xa9");
  EXPECT_EQ(editor->get_status_text(), "Mold named \xc3\xa9: L9.4 W2.8 H16 R51");
}

TEST_F(MoldEditorTest, TheChainPourRunsDryReleasesIntoAResultAndIsAccepted) {
  open();
  pull_chain(44);  // fully open
  EXPECT_EQ(editor->steps().message(), "Too fast - splashing.");
  EXPECT_TRUE(editor->steps().valve().held());
  EXPECT_NEAR(editor->steps().valve().opening(), 1.0, 1e-9);
  EXPECT_NEAR(editor->steps().valve().speed(), 5.0, 1e-9);
  EXPECT_EQ(editor->get_status_text().rfind("Valve 100% | q0 | def ", 0), 0u);
  for (int i = 0; i < 11; ++i) tree.step(0.1);
  EXPECT_TRUE(editor->steps().valve().held());
  tree.step(0.1);  // 2.61 per second empties the 3.0 cauldron after about 1.15 s
  EXPECT_FALSE(editor->steps().valve().held());
  // A dry cauldron after metal flowed ends the pour, as a release would.
  EXPECT_EQ(editor->get_crafting_step(), "result");
  EXPECT_EQ(editor->steps().message(), "Pour quality 0.");
  EXPECT_TRUE(editor->get_pour_result_preview().get_bool("visible"));
  EXPECT_EQ(editor->get_primary_action_label(), "Cool Blade");
  EXPECT_NEAR(editor->steps().post_release_seconds(), 1.4, 1e-9);
  EXPECT_GT(editor->get_pour_state().poured_volume, 0.0);
  release(editor->get_chain_handle_rect().get_center());
  EXPECT_EQ(editor->get_crafting_step(), "result") << "the late release changes nothing";

  // Retry Pour empties the mold and refills; a drag of 22 px opens the valve halfway.
  click(button("ResetButton"));
  EXPECT_EQ(editor->steps().message(), "Pour reset.");
  EXPECT_EQ(editor->get_crafting_step(), "pour");
  EXPECT_EQ(editor->get_primary_action_label(), "End Pour");
  EXPECT_DOUBLE_EQ(editor->get_pour_state().poured_volume, 0.0);
  pull_chain(22);
  EXPECT_NEAR(editor->steps().valve().opening(), 0.5, 1e-9);
  EXPECT_NEAR(editor->steps().valve().speed(), 2.5, 1e-9);
  EXPECT_EQ(editor->steps().message(), "Molten metal flowing.");
  EXPECT_NEAR(editor->get_cauldron_pour_state().get_float("flow_rate"), 1.48, 0.01);
  tree.step(0.2);
  EXPECT_NEAR(editor->steps().valve().speed(), 2.5 - 0.6, 1e-9);
  EXPECT_GT(editor->get_pour_state().poured_volume, 0.0);
  release(editor->get_chain_handle_rect().get_center());
  EXPECT_EQ(editor->get_crafting_step(), "result");
  EXPECT_EQ(editor->steps().message().rfind("Pour quality ", 0), 0u);
  EXPECT_FALSE(editor->steps().valve().filled());
  EXPECT_NEAR(editor->steps().post_release_seconds(), 1.4, 1e-9);
  const Dictionary preview = editor->get_pour_result_preview();
  EXPECT_TRUE(preview.get_bool("visible"));
  EXPECT_EQ(preview.get_string("title"), "Poured Longsword");
  EXPECT_EQ(editor->get_primary_action_label(), "Cool Blade");
  EXPECT_EQ(editor->get_secondary_action_label(), "Retry Pour");
  EXPECT_EQ(button("ResetButton")->get_tooltip_text(), "Retry Pour");
  tree.step(1.0);
  tree.step(1.0);
  EXPECT_EQ(editor->steps().post_release_seconds(), 0.0);

  int accepted = 0;
  Dictionary result;
  editor->pour_result_accepted.connect([&](const BladeMoldProfile& p, Dictionary r) {
    ++accepted;
    result = r;
    EXPECT_EQ(p.display_name, "Longsword");
  });
  click(button("FinishButton"));  // "Cool Blade"
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(editor->steps().message(), "Blade sent to cooling.");
  EXPECT_EQ(editor->get_crafting_step(), "cooling_pending");
  EXPECT_EQ(editor->get_status_text(), "Cooling queued | " + result.get_string("grade"));
  EXPECT_EQ(result.get_string("title"), "Poured Longsword");
  EXPECT_TRUE(state().get_bool("accepted_pour_result_available"));
  EXPECT_TRUE(editor->accept_pour_result());
  EXPECT_EQ(accepted, 2);

  EXPECT_TRUE(editor->retry_pour());
  EXPECT_EQ(editor->steps().message(), "Pour reset.");
  EXPECT_EQ(editor->get_crafting_step(), "pour");
  EXPECT_TRUE(editor->steps().valve().filled());
  EXPECT_DOUBLE_EQ(editor->get_pour_state().fill_fraction(), 0.0);
  EXPECT_FALSE(editor->retry_pour());
  EXPECT_FALSE(editor->accept_pour_result());
  EXPECT_EQ(editor->steps().message(), "No poured blade yet.");
}

TEST_F(MoldEditorTest, TheValveMessagesAndAShutValveThatPoursNothing) {
  open();
  const struct {
    double pull;
    const char* message;
  } cases[] = {{44 * 0.75, "Too fast - splashing."},
               {44 * 0.2, "Too slow - cooling."},
               {44 * 0.5, "Molten metal flowing."},
               {-10, "Molten metal flowing."}};
  for (const auto& c : cases) {
    pull_chain(c.pull);
    EXPECT_EQ(editor->steps().message(), c.message) << c.pull;
    release(Vector2(0, 0));
    editor->retry_pour();
  }
  // Held shut, the metal only cools; releasing an empty mold keeps the step.
  pull_chain(0);
  const double heat = editor->get_pour_state().heat;
  tree.step(1.0);
  EXPECT_EQ(editor->steps().message(), "Valve closed.");
  EXPECT_LT(editor->get_pour_state().heat, heat);
  EXPECT_DOUBLE_EQ(editor->get_pour_state().poured_volume, 0.0);
  release(Vector2(0, 0));
  EXPECT_EQ(editor->steps().message(), "Pour quality 0.");
  EXPECT_EQ(editor->get_crafting_step(), "pour");
  EXPECT_TRUE(editor->steps().valve().filled());

  // The handle with an empty cauldron and the Blade slot with a full one refuse.
  editor->configure_pour_material({{"material_name", "  "}, {"heat", NaN}});
  EXPECT_EQ(editor->steps().message(), "Iron ready.");
  EXPECT_EQ(editor->get_crafting_step(), "pour_prep");
  tap(editor->get_chain_handle_rect().get_center());
  EXPECT_EQ(editor->steps().message(), "Pull the chain.");
  editor->begin_chain_pull_at_screen(editor->get_chain_handle_rect().get_center());
  EXPECT_EQ(editor->steps().message(), "Cauldron empty - tap Blade.");
  tap(editor->get_pour_prep_hotspot().get_center());
  EXPECT_TRUE(editor->steps().valve().filled());
  tap(editor->get_pour_prep_hotspot().get_center());
  EXPECT_EQ(editor->steps().message(), "Pull the chain.");
}

TEST_F(MoldEditorTest, TheDirectPourAndItsStreamFeedback) {
  open();
  editor->set_tool("pour");
  // Nothing aimed yet: hidden while the last pour point is still (0, 0).
  editor->prepare_ladle_from_furnace();
  EXPECT_FALSE(editor->get_stream_feedback().get_bool("visible"));
  const Vector2 outside(700, 600);
  Dictionary feedback = editor->get_stream_feedback(outside);
  EXPECT_TRUE(feedback.get_bool("visible"));
  EXPECT_EQ(feedback.get_string("state"), "spill");
  EXPECT_EQ(feedback.get_string("label"), "Spill");
  expect_rect(feedback.get_rect2("target_rect"), {688, 588, 24, 24}, "spill square");
  const Dictionary nowhere = editor->get_stream_feedback(Vector2(NaN, 10));
  EXPECT_EQ(nowhere.get_string("state"), "spill");

  const Vector2 inside = editor->mold_world_to_screen({0.0, 2.0});
  EXPECT_EQ(editor->get_stream_feedback(inside).get_string("state"), "aim");
  editor->begin_pour_at_screen(inside);
  EXPECT_EQ(editor->steps().message(), "Pouring metal.");
  EXPECT_TRUE(editor->get_stream_feedback().get_bool("visible"));
  for (int i = 0; i < 6; ++i) tree.step(0.1);
  EXPECT_GT(editor->get_pour_state().poured_volume, 0.0);
  EXPECT_LT(editor->steps().valve().volume(), 3.0);
  // Keep pouring into one band until it is full.
  for (int i = 0; i < 400 && editor->get_stream_feedback(inside).get_string("state") != "full";
       ++i) {
    if (!editor->steps().valve().filled()) {
      editor->prepare_ladle_from_furnace();
      editor->begin_pour_at_screen(inside);
    }
    editor->pour_at_screen(inside, 0.05);
  }
  const Dictionary full = editor->get_stream_feedback(inside);
  EXPECT_EQ(full.get_string("state"), "full");
  EXPECT_EQ(full.get_string("label"), "Full - move");
  if (!editor->steps().valve().filled()) {
    editor->prepare_ladle_from_furnace();
    editor->begin_pour_at_screen(inside);
  }
  // Non-finite times and points do nothing.
  const double volume = editor->steps().valve().volume();
  editor->pour_at_screen(inside, NaN);
  editor->pour_at_screen(Vector2(NaN, NaN), 0.1);
  editor->_process(NaN);
  editor->_process(-1.0);
  EXPECT_EQ(editor->steps().valve().volume(), volume);
  editor->end_pour();
  EXPECT_EQ(editor->get_crafting_step(), "result");
  EXPECT_FALSE(editor->steps().valve().filled());
}

TEST_F(MoldEditorTest, EditsInTheResultStepKeepItWithAnEmptyPour) {
  open();
  pull_chain(30);
  tree.step(0.3);
  release(Vector2());
  ASSERT_EQ(editor->get_crafting_step(), "result");
  editor->set_tool("move");
  press(handle(2));
  motion(handle(2) + Vector2(0, -15));
  release(handle(2) + Vector2(0, -15));
  EXPECT_EQ(editor->get_crafting_step(), "result");
  EXPECT_FALSE(editor->accept_pour_result());
  EXPECT_EQ(editor->steps().message(), "No poured blade yet.");
  EXPECT_FALSE(editor->retry_pour());
  EXPECT_TRUE(editor->steps().valve().filled());
  // Choosing the pour tool in the result step goes back to filling.
  pull_chain(30);
  tree.step(0.3);
  release(Vector2());
  ASSERT_EQ(editor->get_crafting_step(), "result");
  editor->set_tool("pour");
  EXPECT_EQ(editor->get_crafting_step(), "pour_prep");
  EXPECT_GT(editor->get_pour_state().fill_fraction(), 0.0);
  // In cooling_pending the finish plaque runs Finish Mold again.
  editor->retry_pour();
  pull_chain(30);
  tree.step(0.3);
  release(Vector2());
  ASSERT_TRUE(editor->accept_pour_result());
  EXPECT_EQ(editor->get_primary_action_label(), "Cooling...");
  int finished = 0;
  editor->mold_finished.connect([&](const BladeMoldProfile&, Dictionary) { ++finished; });
  editor->press_primary_action();
  EXPECT_EQ(finished, 1);
}

TEST_F(MoldEditorTest, ToolbarButtonsAreHitAreasOnTheirSlots) {
  for (engine::Vector2i size : {engine::Vector2i(1280, 720), engine::Vector2i(390, 844)}) {
    open(size);
    const MoldEditorGeometry l = editor->layout().geometry();
    const struct {
      const char* name;
      Rect2 rect;
    } slots[] = {{"PourButton", l.tool_slot(0)},
                 {"MoveButton", l.tool_slot(1)},
                 {"AddButton", l.tool_slot(2)},
                 {"ResetButton", l.tool_slot(3)},
                 {"DeleteButton", l.tool_slot(4)},
                 {"SnapButton", l.tool_slot(MoldEditorGeometry::SNAP_SLOT)},
                 {"SmoothButton", l.tool_slot(MoldEditorGeometry::SMOOTH_SLOT)},
                 {"FinishButton", l.rect(MoldRect::FINISH_BUTTON)}};
    for (const auto& s : slots) {
      engine::Button* b = button(s.name);
      ASSERT_NE(b, nullptr) << s.name;
      expect_rect(b->get_global_rect(), s.rect, std::string(s.name) + " " + std::to_string(size.x));
      EXPECT_TRUE(b->is_flat());
      EXPECT_EQ(b->get_text(), "");
      EXPECT_EQ(b->get_focus_mode(), engine::Control::FOCUS_NONE);
    }
    const auto* toolbar = editor->get_node_as<engine::Control>("Toolbar");
    EXPECT_EQ(toolbar->get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
    expect_rect(toolbar->get_global_rect(), Rect2(Vector2(), l.canvas), "toolbar");
  }

  open();
  // Every press reaches its handler, also on a button already shown pressed.
  click(button("AddButton"));
  EXPECT_EQ(editor->steps().tool(), "add");
  EXPECT_TRUE(button("AddButton")->is_pressed());
  editor->set_tool("move");
  editor->toggle_snap();
  click(button("AddButton"));
  click(button("AddButton"));
  EXPECT_EQ(editor->steps().tool(), "add");
  EXPECT_EQ(editor->steps().message(), "Add tool.");
  EXPECT_TRUE(button("AddButton")->is_pressed());
  EXPECT_FALSE(button("MoveButton")->is_pressed());
  click(button("DeleteButton"));
  EXPECT_EQ(editor->steps().tool(), "delete");
  click(button("MoveButton"));
  EXPECT_EQ(editor->steps().tool(), "move");
  click(button("PourButton"));
  EXPECT_EQ(editor->steps().tool(), "pour");
  click(button("ResetButton"));
  EXPECT_EQ(editor->steps().message(), "Longsword mold restored.");
  click(button("FinishButton"));  // "Fill Cauldron"
  EXPECT_TRUE(editor->steps().valve().filled());
  // Presses outside the buttons reach the board through the toolbar.
  editor->reset_mold();
  editor->set_tool("move");
  tap(handle(2));
  EXPECT_EQ(editor->steps().selected_index(), 2);
}

TEST_F(MoldEditorTest, SnapAndSmoothToggleByAPressOnTheirOwnSlots) {
  for (engine::Vector2i size : {engine::Vector2i(1280, 720), engine::Vector2i(390, 844)}) {
    open(size);
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
    const Vector2 snap =
        editor->layout().geometry().tool_slot(MoldEditorGeometry::SNAP_SLOT).get_center();
    const Vector2 smooth =
        editor->layout().geometry().tool_slot(MoldEditorGeometry::SMOOTH_SLOT).get_center();
    const Rect2 strip = editor->layout().geometry().rect(MoldRect::TOOL_STRIP);
    EXPECT_TRUE(strip.has_point(snap) && strip.has_point(smooth)) << at;
    const struct {
      Vector2 press;
      bool snap;
      bool smooth;
      const char* message;
    } presses[] = {{snap, false, true, "Snap off."},
                   {snap, true, true, "Snap on."},
                   {smooth, true, false, "Angular outline."},
                   {smooth, true, true, "Smooth outline."},
                   {snap, false, true, "Snap off."}};
    for (const auto& p : presses) {
      tap(p.press);
      EXPECT_EQ(state().get_bool("snap_enabled"), p.snap) << at << " " << p.message;
      EXPECT_EQ(state().get_bool("smooth_enabled"), p.smooth) << at << " " << p.message;
      EXPECT_EQ(editor->steps().message(), p.message) << at;
      EXPECT_EQ(button("SnapButton")->is_pressed(), p.snap) << at;
      EXPECT_EQ(button("SmoothButton")->is_pressed(), p.smooth) << at;
      EXPECT_EQ(MoldEditorView::of(editor->layout(), editor->steps())
                    .slot_active(MoldEditorGeometry::SNAP_SLOT),
                p.snap)
          << at;
    }
    EXPECT_EQ(editor->steps().tool(), "move") << "a toggle is no tool";
  }
  // With snap switched off on its slot an added point keeps its off-grid place.
  open();
  tap(editor->layout().geometry().tool_slot(MoldEditorGeometry::SNAP_SLOT).get_center());
  editor->set_tool("add");
  tap(editor->mold_world_to_screen(Vector2(1.03, 4.97)));
  bool kept = false;
  for (const Vector2& q : editor->get_mold_profile().half_profile_points)
    kept = kept || (std::abs(q.x - 1.03) < 0.01 && std::abs(q.y - 4.97) < 0.01);
  EXPECT_TRUE(kept);
}

TEST_F(MoldEditorTest, NonFinitePointerPointsDoNothing) {
  open();
  editor->set_tool("add");
  tap(Vector2(NaN, 100));
  EXPECT_EQ(state().get_int("point_count"), 6);
  EXPECT_FALSE(editor->add_point_at_world({NaN, 2.0}));
  EXPECT_EQ(editor->steps().message(), "Add tool.");
}

}  // namespace
}  // namespace vellicor::mold_test

// The side-pour screen in a scene tree at 1280x720, driven by synthetic mouse
// and touch events: filling, the hit margins, pulling and metering, closed
// frames, running dry with the pointer down, release, the result and its
// hand-off, retries, two fingers, bad input and the 69-key state record.
#include "casting_ui/molten_side_pour_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "casting/molten_pour_state.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::MouseButton;
using engine::Rect2;
using engine::Vector2;

// Six frames are 0.1 seconds, which is the base for the rates worked out in the tests.
constexpr double FRAME = 1.0 / 60.0;

// A plain struct and not a fixture, so one test can build several fresh screens, each in its own
// scope.
struct PourScreen {
  PourScreen() {
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    auto node = std::make_unique<MoltenSidePourScene>();
    // The anchors make the screen fill the 1280x720 root, which fixes the pixel distances used
    // below.
    node->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
    screen = node.get();
    // Connected before the node goes into the tree, so no hand-off is missed. The lambda captures
    // this, so a PourScreen must stay where it was built and not be copied or moved.
    screen->pour_result_accepted.connect(
        screen, [this](const BladeMoldProfile& profile, const Dictionary& result) {
          accepted.push_back(result);
          accepted_names.push_back(profile.display_name);
        });
    tree.set_current_scene(std::move(node));
    tree.step(FRAME);
  }
  void press(Vector2 at) {
    tree.dispatch_input(engine::InputEventMouseButton(MouseButton::LEFT, true, at));
  }
  void release(Vector2 at) {
    tree.dispatch_input(engine::InputEventMouseButton(MouseButton::LEFT, false, at));
  }
  void move(Vector2 at) {
    engine::InputEventMouseMotion m;
    m.position = m.global_position = at;
    m.button_mask = engine::mouse_button_mask(MouseButton::LEFT);
    tree.dispatch_input(m);
  }
  void click(Vector2 at) {
    press(at);
    release(at);
  }
  void frames(int n) {
    // Steps the pour directly and not through the tree, so a test decides exactly how much pouring
    // time passes and can use the rates in its sums.
    for (int i = 0; i < n; ++i) screen->update_cauldron_pour(FRAME);
  }
  SidePourLayout layout() const { return screen->layout(); }
  Vector2 machine_centre() const { return layout().cauldron_machine_rect().get_center(); }
  Vector2 handle_centre() const { return layout().chain_handle_rect().get_center(); }
  // Filled, then the chain pressed at its centre.
  void fill_and_grab() {
    click(machine_centre());
    press(handle_centre());
  }

  // The tree owns the node and screen only points into it.
  engine::SceneTree tree;
  MoltenSidePourScene* screen = nullptr;
  std::vector<Dictionary> accepted;
  std::vector<std::string> accepted_names;
};

TEST(MoltenSidePourScene, OpensOnTheDefaultLongswordAndFillsFromTheCauldron) {
  PourScreen p;
  EXPECT_EQ(p.screen->get_message(), "Longsword mold set.");
  EXPECT_EQ(p.screen->get_crafting_step(), "pour_prep");
  EXPECT_EQ(p.screen->get_primary_action_label(), "Fill Cauldron");
  // Off the cauldron and its plaque a press only asks for the cauldron.
  p.click(Vector2(4, 4));
  EXPECT_EQ(p.screen->get_message(), "Tap cauldron to fill.");
  EXPECT_FALSE(p.screen->is_cauldron_ready());
  // "Ready Metal" on the prep plaque fills the cauldron, as the call at the same point does.
  const Rect2 plaque = p.layout().prep_presentation_rect();
  const Rect2 button = p.layout().prep_action_rect(plaque);
  for (Vector2 at :
       {button.get_center(), Vector2(plaque.position.x - 11.9, button.get_center().y)}) {
    // A null profile puts the screen back to "pour_prep", so the mouse click and the direct call
    // each start from an unfilled cauldron.
    p.screen->set_mold_profile(nullptr);
    p.click(at);
    EXPECT_EQ(p.screen->get_crafting_step(), "pour");
    EXPECT_EQ(p.screen->get_message(), "Iron cauldron filled.");
    p.screen->set_mold_profile(nullptr);
    EXPECT_TRUE(p.screen->activate_primary_action_at_screen(at));
  }
  // Just inside the machine's 16 px margin fills it too.
  p.screen->set_mold_profile(nullptr);
  const Rect2 machine = p.layout().cauldron_machine_rect();
  p.click(Vector2(machine.position.x - 15.9, machine.get_center().y));
  EXPECT_EQ(p.screen->get_crafting_step(), "pour");
  // A full cauldron holds 3.0, the volume that the later tests count down from.
  EXPECT_DOUBLE_EQ(p.screen->get_cauldron_volume(), 3.0);
  EXPECT_EQ(p.screen->get_message(), "Iron cauldron filled.");
  EXPECT_EQ(p.screen->get_primary_action_label(), "End Pour");
}

TEST(MoltenSidePourScene, TheHandleMarginAndTheValveByDrag) {
  PourScreen p;
  p.click(p.machine_centre());
  const Rect2 handle = p.layout().chain_handle_rect();
  // The handle takes presses up to 18 pixels outside its rectangle: 18.1 away misses and only
  // brings up a hint, while 17.9 away grabs the chain.
  p.click(Vector2(handle.position.x - 18.1, handle.get_center().y));
  EXPECT_EQ(p.screen->get_message(), "Pull the chain.");
  EXPECT_FALSE(p.screen->is_chain_active());
  const Vector2 at(handle.position.x - 17.9, handle.get_center().y);
  p.press(at);
  EXPECT_TRUE(p.screen->is_chain_active());
  EXPECT_EQ(p.screen->get_message(), "Pull chain to pour.");
  struct Case {
    double dy, valve;
  };
  // Full travel is 46 pixels, so 23 gives 23 / 46 = 0.5. A pull of 90 is held at 1.0 and one of
  // -30 at 0.0. Each offset counts from the press point and not from the last motion, so the cases
  // do not add up.
  for (Case c : {Case{23, 0.5}, Case{46, 1.0}, Case{90, 1.0}, Case{0, 0.0}, Case{-30, 0.0}}) {
    p.move(at + Vector2(40, c.dy));  // sideways motion plays no part
    EXPECT_NEAR(p.screen->get_valve_open(), c.valve, 1e-6) << c.dy;
  }
  // A jump of 0.2 in one event: chain speed 1.0; flowing frames lower it by 3 a second.
  p.move(at + Vector2(0, 0.2 * 46));
  EXPECT_NEAR(p.screen->get_chain_speed(), 1.0, 1e-5);
  p.frames(6);
  // Six frames are 0.1 seconds, so the speed falls by 0.3, from 1.0 to 0.7.
  EXPECT_NEAR(p.screen->get_chain_speed(), 1.0 - 3.0 * 6 * FRAME, 1e-5);
  // The message goes by the opening of 0.2, which is too small, and not by the quick jerk that led
  // to it.
  EXPECT_EQ(p.screen->get_message(), "Too slow - cooling.");
}

// Holding the chain without pulling costs heat but no metal. The release then has nothing to
// judge, so the step stays at "pour" with the cauldron still full.
TEST(MoltenSidePourScene, AClosedValveCoolsTheMetalAndReleasingKeepsThePour) {
  PourScreen p;
  p.fill_and_grab();
  const double heat = p.screen->pour_state().heat;
  p.frames(60);
  EXPECT_EQ(p.screen->get_message(), "Valve closed.");
  EXPECT_DOUBLE_EQ(p.screen->get_cauldron_volume(), 3.0);
  // Sixty frames are one second, so this is the heat lost in a second with the valve closed.
  EXPECT_NEAR(heat - p.screen->pour_state().heat, 0.01225, 1e-6);
  p.release(p.handle_centre());
  EXPECT_EQ(p.screen->get_message(), "Pour quality 0.");
  EXPECT_EQ(p.screen->get_crafting_step(), "pour");
  EXPECT_DOUBLE_EQ(p.screen->get_cauldron_volume(), 3.0);
}

TEST(MoltenSidePourScene, RunningDryWithThePointerDownAndAnEarlyRelease) {
  {
    PourScreen p;
    p.fill_and_grab();
    p.move(p.handle_centre() + Vector2(0, 60));  // fully open
    int n = 0;
    // The limit of 200 frames, over three seconds, ends the loop if the pour never stops by
    // itself, and the time check below then fails instead of the test hanging.
    while (p.screen->is_chain_active() && n < 200) {
      p.frames(1);
      ++n;
    }
    // 1.149 seconds is just under 69 frames. The tolerance of one frame allows 68 or 69, because
    // the pour can only end on a frame.
    EXPECT_NEAR(n * FRAME, 1.149, FRAME);
    // Running dry ends the pour while the button is still down; no release is needed.
    EXPECT_EQ(p.screen->get_crafting_step(), "result");
    EXPECT_EQ(p.screen->get_message(), "Pour quality 0.");
    p.move(p.handle_centre() + Vector2(0, 10));  // drags change nothing now
    EXPECT_DOUBLE_EQ(p.screen->get_valve_open(), 0.0);
    // The late release only clears the drag. It must not finish the pour a second time or change
    // the result.
    p.release(p.handle_centre());
    EXPECT_FALSE(p.screen->is_dragging());
    EXPECT_EQ(p.screen->get_crafting_step(), "result");
    const Dictionary preview = p.screen->get_pour_result_preview();
    EXPECT_EQ(preview.get_string("grade", ""), "Flawed");
    EXPECT_EQ(preview.get_array("defect_ids").size(), 1);
  }
  {
    PourScreen p;
    p.fill_and_grab();
    // 0.52 of the 46 pixel travel is 23.92 pixels.
    p.move(p.handle_centre() + Vector2(0, 0.52 * 46));
    p.frames(30);
    p.release(p.handle_centre());
    EXPECT_EQ(p.screen->get_crafting_step(), "result");
    // Letting go after metal has flowed empties the cauldron at once, unlike a release with
    // nothing poured, which keeps the volume.
    EXPECT_DOUBLE_EQ(p.screen->get_cauldron_volume(), 0.0);
    EXPECT_DOUBLE_EQ(p.screen->get_post_release_seconds(), 1.4);
    // Only the metal that passed while the chain was held is metered: about 0.76 in half a second.
    // The other 2.24 leaves the cauldron at the release without counting towards the score.
    EXPECT_NEAR(p.screen->get_speed_score().metered_volume(), 3.0 - 2.24, 0.01);
  }
}

TEST(MoltenSidePourScene, TheResultIsAcceptedOnItsPlaqueAndAgainFromCooling) {
  PourScreen p;
  p.fill_and_grab();
  p.move(p.handle_centre() + Vector2(0, 0.52 * 46));
  p.frames(30);
  p.release(p.handle_centre());
  EXPECT_EQ(p.screen->get_primary_action_label(), "Cool Blade");
  // A press away from the plaque only brings up a hint, and the result waits to be accepted.
  p.click(Vector2(5, 5));
  EXPECT_EQ(p.screen->get_message(), "Cool the blade.");
  EXPECT_EQ(p.screen->get_crafting_step(), "result");
  const Rect2 plaque = p.layout().result_presentation_rect();
  p.click(Vector2(plaque.position.x - 11.9, plaque.get_center().y));
  EXPECT_EQ(p.screen->get_crafting_step(), "cooling_pending");
  EXPECT_EQ(p.screen->get_message(), "Blade sent to cooling.");
  ASSERT_EQ(p.accepted.size(), 1u);
  const Dictionary& result = p.accepted[0];
  EXPECT_TRUE(result.get_bool("visible", false));
  EXPECT_EQ(result.get_string("title", ""), "Poured Longsword");
  EXPECT_EQ(result.get_string("grade", ""), "Excellent");
  // The two defaults differ on purpose. If both keys were missing, -1 and -2 would not match and
  // the check would fail.
  EXPECT_DOUBLE_EQ(result.get_float("quality", -1), result.get_float("speed_quality", -2));
  EXPECT_EQ(result.get_string("quality_model", ""), "single_hole_valve_speed");
  EXPECT_EQ(p.accepted_names[0], "Longsword");
  // Accepting again while cooling is allowed and sends the signal a second time with the same
  // record, so a listener must cope with repeats.
  EXPECT_TRUE(p.screen->accept_pour_result());
  ASSERT_EQ(p.accepted.size(), 2u);
  EXPECT_EQ(p.accepted[1], p.accepted[0]);
  // From cooling a press on the cauldron starts a new pour on the same mold.
  p.click(p.machine_centre());
  EXPECT_EQ(p.screen->get_crafting_step(), "pour");
  // The new pour starts with an empty score, so samples from the first one cannot affect its
  // grade.
  EXPECT_FALSE(p.screen->get_speed_score().has_samples());
}

TEST(MoltenSidePourScene, RetriesMaterialsAndRefusals) {
  PourScreen p;
  EXPECT_FALSE(p.screen->accept_pour_result());
  EXPECT_EQ(p.screen->get_message(), "No poured blade yet.");
  // Returns false but still acts: the screen goes from "pour_prep" straight to "pour" with the
  // cauldron filled, which is why the chain can be pulled next without a tap on the cauldron.
  EXPECT_FALSE(p.screen->retry_pour());
  EXPECT_EQ(p.screen->get_crafting_step(), "pour");
  EXPECT_EQ(p.screen->get_message(), "Pour reset.");
  p.press(p.handle_centre());
  p.move(p.handle_centre() + Vector2(0, 0.52 * 46));
  p.frames(10);
  p.release(p.handle_centre());
  ASSERT_EQ(p.screen->get_crafting_step(), "result");
  Dictionary steel;
  steel.set("material_name", std::string("blue_steel"));
  // Setting a material in the "result" step drops that result and goes back to "pour_prep". The
  // message turns "blue_steel" into "Blue Steel".
  p.screen->configure_pour_material(steel);
  EXPECT_EQ(p.screen->get_message(), "Blue Steel ready.");
  EXPECT_EQ(p.screen->get_crafting_step(), "pour_prep");
  // The default is true, so a preview without the key fails the check as well.
  EXPECT_FALSE(p.screen->get_pour_result_preview().get_bool("visible", true));
  EXPECT_FALSE(p.screen->retry_pour());
  // After the retry the material is iron again and not the one configured above.
  EXPECT_EQ(p.screen->pour_state().material_name, "iron");
  // Junk does nothing.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string before = p.screen->get_message();
  // Points that are not numbers and times that are negative or not numbers must leave the screen
  // as it was. The message is compared because each accepted action here would write a new one.
  p.screen->begin_chain_pull_at_screen(Vector2(nan, nan));
  p.screen->update_cauldron_pour(nan);
  p.screen->update_cauldron_pour(-1);
  EXPECT_FALSE(p.screen->activate_primary_action_at_screen(Vector2(nan, 0)));
  EXPECT_EQ(p.screen->get_message(), before);
  EXPECT_FALSE(p.screen->is_chain_active());
}

// The screen keeps a single drag and does not look at the finger's index, so a second finger can
// end the first one's pull.
TEST(MoltenSidePourScene, FingersAreNotToldApart) {
  PourScreen p;
  p.click(p.machine_centre());
  p.tree.dispatch_input(engine::InputEventScreenTouch(0, true, p.handle_centre()));
  ASSERT_TRUE(p.screen->is_chain_active());
  p.tree.dispatch_input(engine::InputEventScreenTouch(1, true, Vector2(1200, 100)));
  engine::InputEventScreenDrag drag;
  drag.index = 0;
  drag.position = p.handle_centre() + Vector2(0, 23);
  p.tree.dispatch_input(drag);
  EXPECT_NEAR(p.screen->get_valve_open(), 0.5, 1e-6);
  // These frames let metal through the half open valve. Without them the lift below would leave
  // the step at "pour" and not give a result.
  p.frames(5);
  // Finger 0 holds the chain, yet lifting finger 1 far away from it ends the pull.
  p.tree.dispatch_input(engine::InputEventScreenTouch(1, false, Vector2(1200, 100)));
  EXPECT_FALSE(p.screen->is_chain_active());
  EXPECT_EQ(p.screen->get_crafting_step(), "result");
}

TEST(MoltenSidePourScene, TheStateRecordIsWhole) {
  PourScreen p;
  const Dictionary state = p.screen->get_side_pour_state();
  // The exact count makes an added or dropped key fail here, so this number has to change together
  // with the record.
  EXPECT_EQ(state.size(), 69);
  EXPECT_EQ(state.get_string("crafting_step", ""), "pour_prep");
  EXPECT_EQ(state.get_string("cauldron_visual_state", ""), "idle_hot");
  // The risk is already at its full 1.0 with the valve closed and nothing poured.
  EXPECT_DOUBLE_EQ(state.get_float("too_slow_risk", 0), 1.0);
  EXPECT_TRUE(state.get_bool("prep_presentation_visible", false));
  EXPECT_FALSE(state.get_bool("speed_feedback_visible", true));
  // The "?" default tells a missing key from one that holds an empty string, which is what a
  // landscape window gives.
  EXPECT_EQ(state.get_dict("table_dressing_style").get_string("portrait_dead_space_policy", "?"),
            "");
  EXPECT_EQ(state.get_dict("sprue_geometry").get_int("hole_count", 0), 1);
  EXPECT_EQ(state.get_string("valve_feedback_label", ""), "PULL");
  EXPECT_EQ(state.get_dict("active_feedback_style").get_array("visual_features").size(), 2);
}

}  // namespace
}  // namespace vellicor

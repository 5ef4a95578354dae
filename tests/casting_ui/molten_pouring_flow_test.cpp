// The pouring flow in a scene tree, driven by synthetic pointer events through
// the tree: the mold drawn and finished, poured and accepted, the cooling
// plaque; the editor's own pour; copies that senders cannot change; a second
// mold; hidden screens taking no presses; missing children and a stray
// overlay.
#include "casting_ui/molten_pouring_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "casting_ui/cooling_bench_overlay.h"
#include "casting_ui/molten_side_pour_scene.h"
#include "casting_ui/procedural_mold_editor.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::MouseButton;
using engine::Rect2;
using engine::Vector2;

constexpr double FRAME = 1.0 / 60.0;

class PouringFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Input::get().reset(); }

  // May be called again within one test: the new scene becomes the current one and all three
  // pointers are set afresh, so pointers kept from an earlier call must not be used.
  void open(engine::Vector2i size = {1280, 720}) {
    tree.get_root()->set_size(size);
    auto scene = build_molten_pouring_flow_scene();
    flow = dynamic_cast<MoltenPouringFlow*>(scene.get());
    tree.set_current_scene(std::move(scene));
    // One frame runs before the child screens are fetched, so the flow has entered the tree and
    // been processed by then.
    tree.step(FRAME);
    editor = flow->get_mold_editor();
    // The cast gives null when the child is of another type. The first test checks both pointers;
    // the others use them directly.
    pour = dynamic_cast<MoltenSidePourScene*>(flow->get_side_pour_scene());
  }
  // Asks the flow anew on each call, so a Dictionary kept by a test shows the moment it was taken
  // and must be fetched again after an action.
  Dictionary state() { return flow->get_flow_state(); }
  std::string stage() { return state().get_string("stage"); }

  void press(Vector2 at) {
    tree.dispatch_input(engine::InputEventMouseButton(MouseButton::LEFT, true, at));
  }
  void release(Vector2 at) {
    tree.dispatch_input(engine::InputEventMouseButton(MouseButton::LEFT, false, at));
  }
  void move(Vector2 at) {
    engine::InputEventMouseMotion m;
    m.position = m.global_position = at;
    // Without the held button in the mask the motion would not describe a drag.
    m.button_mask = engine::mouse_button_mask(MouseButton::LEFT);
    tree.dispatch_input(m);
  }
  void click(Vector2 at) {
    press(at);
    release(at);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) tree.step(FRAME);
  }
  engine::Button* editor_button(const char* name) {
    return editor->get_node_as<engine::Button>(std::string("Toolbar/") + name);
  }
  // The centre is worked out at the time of the click, so the press follows the toolbar's layout
  // at the current window size.
  void click_editor(const char* name) {
    click(editor_button(name)->get_global_rect().get_center());
  }

  // Fill, pull the chain to about half open, hold, release, and press the
  // result plaque's "Cool Blade".
  void pour_by_mouse() {
    const SidePourLayout l = pour->layout();
    click(l.cauldron_machine_rect().get_center());
    const Vector2 handle = l.chain_handle_rect().get_center();
    press(handle);
    // The pull is measured from the point of the press, so 0.52 of the full travel opens the valve
    // to about 0.52.
    move(handle + Vector2(0, 0.52 * SidePourLayout::CAULDRON_CHAIN_PULL_TRAVEL));
    // Metal has to flow for some frames before the release. Letting go with nothing poured would
    // leave the step at "pour" with no result to accept.
    frames(30);
    release(handle);
    // A failed ASSERT leaves only this helper and the calling test goes on, so callers check the
    // stage again afterwards.
    ASSERT_EQ(pour->get_crafting_step(), "result");
    ASSERT_EQ(pour->get_primary_action_label(), "Cool Blade");
    click(pour->layout().result_presentation_rect().get_center());
  }

  // The plaques a player sees: the side-pour screen's step plaques while it
  // shows, and the cooling bench plaque.
  std::vector<std::string> plaques() {
    std::vector<std::string> out;
    const Dictionary s = state();
    // The side-pour flags count only while that screen shows. A fresh screen waits in "pour_prep"
    // and reports its prep plaque as visible even when the flow hides the whole screen.
    if (s.get_bool("side_pour_visible")) {
      const Dictionary p = pour->get_side_pour_state();
      if (p.get_bool("prep_presentation_visible")) out.push_back("prep");
      if (p.get_bool("active_feedback_visible")) out.push_back("strip");
      if (p.get_bool("result_presentation_visible")) out.push_back("result");
    }
    if (s.get_bool("cooling_overlay_visible")) out.push_back("cooling");
    return out;
  }
  void expect_plaque(const char* want, const std::string& at) {
    const std::vector<std::string> got = plaques();
    // The count is asserted first, because reading got[0] from an empty list would be undefined.
    // Two plaques at once fail here as well, which is the overlap these tests look for.
    ASSERT_EQ(got.size(), 1u) << at << ": " << got.size() << " plaques, want " << want;
    EXPECT_EQ(got[0], want) << at;
  }
  // Pull the side-pour chain to about half open, hold, and let go.
  void pull_side_pour() {
    const SidePourLayout l = pour->layout();
    const Vector2 handle = l.chain_handle_rect().get_center();
    press(handle);
    // Takes the travel from the layout and not from the constant, since this helper also runs in
    // the 390x844 window, where the layout has a size of its own.
    move(handle + Vector2(0, 0.52 * l.chain_pull_travel()));
    frames(30);
    release(handle);
  }

  engine::SceneTree tree;
  MoltenPouringFlow* flow = nullptr;
  ProceduralMoldEditor* editor = nullptr;
  MoltenSidePourScene* pour = nullptr;
};

// Pins the record before any input: an empty grade in the state, but "Blade" as the grade in the
// overlay's style.
TEST_F(PouringFlowTest, AFreshFlowShowsTheEditorAlone) {
  open();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(pour, nullptr);
  const Dictionary s = state();
  EXPECT_EQ(s.get_string("stage"), "mold_drawing");
  EXPECT_EQ(s.get_string("style"), "sennick_molten_pouring_flow");
  EXPECT_EQ(s.get_string("mold_editor_scene"), "scenes/crafting/procedural_mold_editor");
  EXPECT_EQ(s.get_string("side_pour_scene"), "scenes/crafting/molten_side_pour_scene");
  EXPECT_EQ(s.get_array("flow_steps").size(), 3);
  EXPECT_EQ(s.get_string("editor_step"), "mold");
  EXPECT_TRUE(s.get_bool("mold_editor_visible"));
  EXPECT_FALSE(s.get_bool("side_pour_visible"));
  EXPECT_FALSE(s.get_bool("cooling_overlay_visible"));
  EXPECT_FALSE(s.get_bool("finished_mold_available"));
  EXPECT_FALSE(s.get_bool("accepted_result_available"));
  EXPECT_EQ(s.get_string("cooling_grade"), "");
  EXPECT_EQ(s.get_string("cooling_message"), "Cooling Bench");
  const Dictionary style = s.get_dict("cooling_style");
  EXPECT_EQ(style.get_string("consumes"), "pour_result_accepted");
  EXPECT_EQ(style.get_string("portrait_scale_policy"), "side_pour_touch_scale");
  EXPECT_EQ(style.get_string("grade"), "Blade");
  const Rect2 r = style.get_rect2("screen_rect");
  // The plaque is centred across the 1280 wide stage, since 405 + 470 / 2 = 640, and ends at 536 +
  // 158 = 694, which is 26 above the bottom edge.
  EXPECT_EQ(r, Rect2(405, 536, 470, 158));
  CoolingBenchOverlay* overlay = flow->get_cooling_overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->get_name(), "CoolingOverlay");
  EXPECT_EQ(overlay->get_z_index(), 80);
  // The hidden side-pour screen already has the full window size, so its layout can be asked for
  // rectangles before it is shown.
  EXPECT_EQ(pour->get_size(), Vector2(1280, 720));
}

// Follows one mold from drawing to cooling with pointer events alone, then hands in a second mold
// by a direct call to check that the earlier result is cleared.
TEST_F(PouringFlowTest, TheMainRoadByMouse) {
  open();
  // Presses on the hidden side-pour screen's cauldron reach the editor only.
  click(pour->layout().cauldron_machine_rect().get_center());
  EXPECT_EQ(pour->get_crafting_step(), "pour_prep");

  click_editor("FinishButton");
  EXPECT_EQ(stage(), "pouring");
  Dictionary s = state();
  EXPECT_FALSE(s.get_bool("mold_editor_visible"));
  EXPECT_TRUE(s.get_bool("side_pour_visible"));
  EXPECT_EQ(s.get_string("side_pour_step"), "pour_prep");
  EXPECT_TRUE(s.get_bool("finished_mold_available"));
  EXPECT_TRUE(s.get_dict("finished_mold_stats").has("length"));

  // The hidden editor's toolbar takes no press: its finish button lies under
  // the side-pour screen now and the stage stays.
  const int before = editor->get_editor_state().get_int("point_count");
  click_editor("ResetButton");
  EXPECT_EQ(editor->get_editor_state().get_int("point_count"), before);

  pour_by_mouse();
  s = state();
  EXPECT_EQ(s.get_string("stage"), "cooling_preview");
  EXPECT_TRUE(s.get_bool("side_pour_visible"));
  EXPECT_TRUE(s.get_bool("cooling_overlay_visible"));
  EXPECT_TRUE(s.get_bool("accepted_result_available"));
  // The grade depends on how the pour went, so the test takes the one reported and checks that the
  // state, the message and the overlay agree on it.
  const std::string grade = s.get_string("cooling_grade");
  EXPECT_FALSE(grade.empty());
  EXPECT_EQ(s.get_string("cooling_message"), "Cooling Bench | " + grade);
  CoolingBenchOverlay* overlay = flow->get_cooling_overlay();
  EXPECT_EQ(overlay->get_grade(), grade);
  EXPECT_GT(overlay->get_quality(), 0);
  EXPECT_EQ(s.get_dict("cooling_style").get_int("quality"), overlay->get_quality());

  // A second mold goes back to pouring with an empty result.
  flow->on_mold_finished(BladeMoldProfile(), {{"length", 9.4}});
  s = state();
  EXPECT_EQ(s.get_string("stage"), "pouring");
  EXPECT_FALSE(s.get_bool("cooling_overlay_visible"));
  EXPECT_FALSE(s.get_bool("accepted_result_available"));
  // The overlay pointer fetched earlier is still good: the flow keeps one overlay and puts it back
  // to the "Blade" grade and quality 0 for the new mold.
  EXPECT_EQ(overlay->get_grade(), "Blade");
  EXPECT_EQ(overlay->get_quality(), 0);
  EXPECT_EQ(s.get_string("side_pour_step"), "pour_prep");
}

// The editor can pour by itself, and its accepted result skips the "pouring" stage.
TEST_F(PouringFlowTest, TheEditorsOwnPourGoesStraightToCooling) {
  open();
  click_editor("PourButton");
  EXPECT_EQ(editor->steps().tool(), "pour");
  click(editor->get_pour_prep_hotspot().get_center());
  const Vector2 at = editor->get_chain_handle_rect().get_center();
  press(at);
  // The handle goes down 22 pixels and stays there for 12 frames, 0.2 seconds, so some metal has
  // flowed by the release and the editor reaches "result".
  move(at + Vector2(0, 22));
  frames(12);
  release(at);
  ASSERT_EQ(editor->get_crafting_step(), "result");
  // The same toolbar button finishes the mold in the "mold" step and accepts the blade in the
  // "result" step, so the step asserted above decides what this press does.
  click_editor("FinishButton");  // "Cool Blade"
  const Dictionary s = state();
  EXPECT_EQ(s.get_string("stage"), "cooling_preview");
  // No mold was handed over through the finish step, so none is reported here, although the
  // side-pour screen shows behind the plaque.
  EXPECT_FALSE(s.get_bool("finished_mold_available"));
  EXPECT_FALSE(s.get_bool("mold_editor_visible"));
  EXPECT_TRUE(s.get_bool("side_pour_visible"));
  EXPECT_TRUE(s.get_bool("cooling_overlay_visible"));
}

// Walks the steps in a landscape and a portrait window and checks after each one that exactly one
// plaque shows: prep, strip, result, cooling, then strip, result and cooling again.
TEST_F(PouringFlowTest, OnePlaqueAtATimeOnTheSidePourRoad) {
  for (engine::Vector2i size : {engine::Vector2i(1280, 720), engine::Vector2i(390, 844)}) {
    open(size);
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
    // Nothing counts as a plaque while the editor is on screen.
    EXPECT_TRUE(plaques().empty()) << at;
    click_editor("FinishButton");
    ASSERT_EQ(stage(), "pouring") << at;
    expect_plaque("prep", at + " pour_prep");

    // "Ready Metal" fills the cauldron.
    const SidePourLayout l = pour->layout();
    // The button's rectangle is derived from the plaque's, so both have to come from the same
    // layout.
    click(l.prep_action_rect(l.prep_presentation_rect()).get_center());
    EXPECT_EQ(pour->get_crafting_step(), "pour") << at;
    expect_plaque("strip", at + " pour");
    pull_side_pour();
    // ASSERT stops the test here, since the click below accepts a blade only in the "result" step.
    ASSERT_EQ(pour->get_crafting_step(), "result") << at;
    expect_plaque("result", at + " result");
    click(pour->layout().result_presentation_rect().get_center());
    ASSERT_EQ(stage(), "cooling_preview") << at;
    expect_plaque("cooling", at + " cooling");
    // Two more frames catch a step plaque that would come back once the side-pour screen updates
    // itself under the overlay.
    frames(2);
    expect_plaque("cooling", at + " cooling, a while later");

    // A press on the cauldron under the cooling plaque pours the same mold again.
    click(pour->layout().cauldron_machine_rect().get_center());
    // The stage is read after a frame has run, so the flow has had a chance to follow the
    // side-pour screen back to pouring.
    frames(1);
    EXPECT_EQ(stage(), "pouring") << at;
    EXPECT_FALSE(state().get_bool("cooling_overlay_visible")) << at;
    // The press has filled the cauldron already, so the second pour starts at the strip and the
    // prep plaque is skipped.
    expect_plaque("strip", at + " second pour");
    pull_side_pour();
    expect_plaque("result", at + " second result");
    click(pour->layout().result_presentation_rect().get_center());
    EXPECT_EQ(stage(), "cooling_preview") << at;
    expect_plaque("cooling", at + " second cooling");
  }
}

// Names the mold in the editor and looks for that name on the side-pour screen, which would
// otherwise hold a mold of its own.
TEST_F(PouringFlowTest, TheEditorsPourHandsItsMoldToTheSidePourUnderTheCoolingPlaque) {
  for (engine::Vector2i size : {engine::Vector2i(1280, 720), engine::Vector2i(390, 844)}) {
    open(size);
    const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
    editor->set_mold_name("Short Fang");
    click_editor("PourButton");
    click(editor->get_pour_prep_hotspot().get_center());
    const Vector2 handle = editor->get_chain_handle_rect().get_center();
    press(handle);
    // The 22 pixel pull is scaled with the editor's geometry, so the chain opens about equally far
    // in both windows.
    move(handle + Vector2(0, 22 * editor->layout().geometry().scale));
    frames(12);
    release(handle);
    ASSERT_EQ(editor->get_crafting_step(), "result") << at;
    // The editor's own result is not among the plaques counted here, so the list stays empty until
    // cooling begins.
    EXPECT_TRUE(plaques().empty()) << at;
    click_editor("FinishButton");  // "Cool Blade"
    ASSERT_EQ(stage(), "cooling_preview") << at;
    expect_plaque("cooling", at + " cooling");
    EXPECT_EQ(pour->get_mold_profile().display_name, "Short Fang") << at;
    // The side-pour screen is moved on to "cooling_pending" without having poured, which keeps its
    // prep and result plaques from showing beside the cooling one.
    EXPECT_EQ(pour->get_crafting_step(), "cooling_pending") << at;
    frames(2);
    expect_plaque("cooling", at + " cooling, a while later");

    // The side pour pours the editor's mold next.
    click(pour->layout().cauldron_machine_rect().get_center());
    frames(1);
    EXPECT_EQ(stage(), "pouring") << at;
    expect_plaque("strip", at + " pour");
    pull_side_pour();
    expect_plaque("result", at + " result");
    // The title is built from the mold's display name, so it proves that the handed-over mold was
    // the one poured.
    EXPECT_EQ(pour->get_pour_result_preview().get_string("title"), "Poured Short Fang") << at;
  }
}

// Changes each sent object after the call. A flow that held references would show "Changed" or a
// length of 1.0 in the checks.
TEST_F(PouringFlowTest, KeepsItsOwnCopiesOfWhatItIsHanded) {
  open();
  BladeMoldProfile profile;
  profile.display_name = "Long Knife";
  Dictionary stats{{"length", 7.5}, {"max_width", 2.0}};
  flow->on_mold_finished(profile, stats);
  profile.display_name = "Changed";
  stats.set("length", 1.0);
  EXPECT_DOUBLE_EQ(state().get_dict("finished_mold_stats").get_float("length"), 7.5);
  EXPECT_EQ(pour->get_mold_profile().display_name, "Long Knife");

  Dictionary result{{"grade", "Good"}, {"quality", 82.4}};
  flow->on_pour_result_accepted(profile, result);
  result.set("grade", "Changed");
  EXPECT_EQ(state().get_string("cooling_grade"), "Good");
  EXPECT_EQ(state().get_string("cooling_message"), "Cooling Bench | Good");
  // With no grade in the result, the state reports an empty string while the message falls back to
  // "Blade".
  flow->on_pour_result_accepted(profile, {{"quality", 12.0}});
  EXPECT_EQ(state().get_string("cooling_grade"), "");
  EXPECT_EQ(state().get_string("cooling_message"), "Cooling Bench | Blade");
}

TEST_F(PouringFlowTest, PlacesThePlaqueInThePortraitTableBand) {
  open({390, 844});
  const Rect2 stage = pour->get_side_pour_state().get_rect2("stage_frame_rect");
  EXPECT_EQ(flow->get_cooling_overlay()->get_position(),
            cooling_overlay_placement({390, 844}, stage).position);
  // The placement without the stage frame has to differ. If both were equal, the check above would
  // pass even for a flow that ignored the frame.
  EXPECT_NE(cooling_overlay_placement({390, 844}, stage).position,
            cooling_overlay_placement({390, 844}).position);
}

// Builds the bare flow by hand instead of through the scene builder, so it has neither an editor
// nor a side-pour screen, and each of its calls must cope with that.
TEST(PouringFlow, WithoutItsScreensAndWithAStrayOverlay) {
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(640, 360));
  auto scene = std::make_unique<MoltenPouringFlow>();
  // A plain Control has the overlay's name but not its type, so the flow cannot use it and has to
  // put a real overlay under that name.
  scene->add_child(std::make_unique<engine::Control>("CoolingOverlay"));
  MoltenPouringFlow* flow = scene.get();
  tree.set_current_scene(std::move(scene));
  tree.step(FRAME);
  ASSERT_NE(flow->get_cooling_overlay(), nullptr);
  EXPECT_EQ(flow->get_cooling_overlay()->get_name(), "CoolingOverlay");
  Dictionary s = flow->get_flow_state();
  // Missing screens are reported as empty steps and as not visible.
  EXPECT_EQ(s.get_string("editor_step"), "");
  EXPECT_EQ(s.get_string("side_pour_step"), "");
  EXPECT_FALSE(s.get_bool("mold_editor_visible"));
  EXPECT_FALSE(s.get_bool("side_pour_visible"));
  // No size of its own: the reference stage.
  EXPECT_EQ(s.get_dict("cooling_style").get_rect2("screen_rect"), Rect2(405, 536, 470, 158));
  // Accepting a result still shows the overlay, though there is no side-pour screen to pass the
  // mold on to.
  flow->on_pour_result_accepted(BladeMoldProfile(), {{"grade", "Fair"}});
  EXPECT_TRUE(flow->get_flow_state().get_bool("cooling_overlay_visible"));
  // A frame runs first, so a removal put off to the end of a frame is done before the lookup. No
  // node named "CoolingOverlayDiscarded" may be left in the scene.
  tree.step(FRAME);
  EXPECT_EQ(flow->get_node_or_null("CoolingOverlayDiscarded"), nullptr);
}

}  // namespace
}  // namespace vellicor

// The mold editor's steps alone, on a layout of their own and no editor:
// anchors moved, added and deleted with the tools, a chain pour stepped to
// its result and accepted, the direct pour's stream feedback, and what the
// steps report for the editor to hand on.
#include "casting_ui/mold_editor_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "casting_ui/mold_editor_layout.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Vector2;

// Pick distance in screen units, not world units. A press this close to an anchor's handle takes
// hold of it; one unit further misses.
constexpr double RADIUS = 26.0;

class MoldEditorStepsTest : public ::testing::Test {
 protected:
  // The layout has to be computed for its canvas before the pour is rebuilt, since the steps read
  // positions from it.
  void SetUp() override {
    layout.set_canvas_size(Vector2(1280, 720));
    layout.recompute();
    steps.rebuild_pour();
  }
  // Worked out afresh at each call, so it follows an anchor that has been moved and the numbering
  // after one is added or removed. An index out of range, a negative one included, throws from at.
  Vector2 handle(int i) const {
    return layout.geometry().world_to_screen(steps.profile().half_profile_points.at(size_t(i)));
  }

  MoldEditorLayout layout;
  // Members are constructed in the order they are declared, so the layout must stay above the
  // steps that are given it.
  MoldEditorSteps steps{layout};
};

TEST_F(MoldEditorStepsTest, ToolsMoveAddAndDeleteAnchors) {
  EXPECT_EQ(steps.tool(), "move");
  EXPECT_EQ(steps.message(), "Ready.");
  EXPECT_EQ(steps.pick_handle(handle(2), RADIUS), 2);
  EXPECT_EQ(steps.pick_handle(handle(2) + Vector2(RADIUS + 1, 0), RADIUS), -1);

  const Vector2 before = steps.profile().half_profile_points[2];
  steps.press(handle(2), RADIUS);
  EXPECT_EQ(steps.selected_index(), 2);
  EXPECT_TRUE(steps.dragging());
  // Messages count points from 1, so index 2 is reported as Point 3.
  EXPECT_EQ(steps.message(), "Point 3 selected.");
  steps.drag(handle(2) + Vector2(0, 40));
  // Only the fact of a change is checked, not its size, which leaves the editing rules free to
  // limit how far a point may go.
  EXPECT_NE(steps.profile().half_profile_points[2], before);
  EXPECT_EQ(steps.message(), "Point 3 moved.");
  steps.release();
  EXPECT_FALSE(steps.dragging());
  // Letting go ends the drag but keeps the selection.
  EXPECT_EQ(steps.selected_index(), 2);

  steps.set_tool("add");
  EXPECT_EQ(steps.message(), "Add tool.");
  const size_t count = steps.profile().half_profile_points.size();
  steps.press(layout.geometry().world_to_screen(Vector2(1.0, 2.2)), RADIUS);
  EXPECT_EQ(steps.profile().half_profile_points.size(), count + 1);
  EXPECT_EQ(steps.message(), "Point added.");
  steps.set_tool("delete");
  // Index 0 is an end of the outline. The press is refused with a message and the outline stays as
  // it was; the inner point 3 can go, which brings the count back to where it started.
  steps.press(handle(0), RADIUS);
  EXPECT_EQ(steps.message(), "Base and tip stay locked.");
  steps.press(handle(3), RADIUS);
  EXPECT_EQ(steps.message(), "Point removed.");
  EXPECT_EQ(steps.profile().half_profile_points.size(), count);
  // An unknown tool name is ignored and the current tool stays.
  steps.set_tool("hammer");
  EXPECT_EQ(steps.tool(), "delete");
}

TEST_F(MoldEditorStepsTest, FinishKeepsACopyAndAnEditDropsIt) {
  EXPECT_TRUE(steps.finish());
  ASSERT_NE(steps.finished_copy(), nullptr);
  EXPECT_EQ(steps.message(), "Longsword mold finished.");
  EXPECT_EQ(steps.primary_action(), MoldEditorSteps::PrimaryAction::FINISH_MOLD);
  // The name is trimmed before it is cut to 28 characters. Cutting first would spend two of them
  // on the leading blanks and end the name at "on". Setting a name counts as an edit, so the
  // finished copy goes.
  steps.set_name(MoldEditorSteps::mold_name_from("  A blade whose name runs on and on  "));
  EXPECT_EQ(steps.profile().display_name, "A blade whose name runs on a");
  EXPECT_EQ(steps.finished_copy(), nullptr);
  steps.name_typed("   ");
  EXPECT_EQ(steps.profile().display_name, "Unnamed Mold");
  EXPECT_EQ(MoldEditorSteps::mold_name_from(" "), "Unnamed Mold");
}

TEST_F(MoldEditorStepsTest, AChainPourRunsToAResultThatIsAcceptedOnce) {
  EXPECT_FALSE(steps.result_preview().visible);
  steps.set_tool("pour");
  EXPECT_EQ(steps.step(), "pour_prep");
  EXPECT_EQ(steps.primary_action(), MoldEditorSteps::PrimaryAction::FILL_CAULDRON);
  // A press off the Blade slot with an empty cauldron only prompts.
  steps.press(Vector2(5, 5), RADIUS);
  EXPECT_EQ(steps.message(), "Pull the chain.");
  // Pressing the Blade slot fills the cauldron and moves the step from pour_prep to pour; the
  // chain is pulled only after that.
  steps.press(layout.pour_prep_hotspot().get_center(), RADIUS);
  EXPECT_TRUE(steps.valve().filled());
  EXPECT_EQ(steps.step(), "pour");
  EXPECT_EQ(steps.message(), "Iron cauldron filled.");

  const Vector2 handle = layout.chain_handle_rect().get_center();
  steps.press(handle, RADIUS);
  EXPECT_TRUE(steps.valve().held());
  EXPECT_TRUE(steps.dragging());
  steps.drag(handle + Vector2(0, 30));
  // Half a second of frames with the chain held down. A true return means the frame had work to
  // do.
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(steps.process(1.0 / 60));
  EXPECT_GT(steps.pour_state().poured_volume, 0.0);
  EXPECT_EQ(steps.last_screen_point(),
            layout.geometry().world_to_screen(MoldEditorLayout::CAULDRON_INLET_WORLD_POINT));
  steps.release();
  EXPECT_FALSE(steps.valve().held());
  EXPECT_FALSE(steps.dragging());
  EXPECT_EQ(steps.step(), "result");
  EXPECT_EQ(steps.primary_label(), "Cool Blade");
  EXPECT_EQ(steps.secondary_label(), "Retry Pour");
  // Release moves to the result step at once, but the flow still has its whole tail to run.
  EXPECT_DOUBLE_EQ(steps.post_release_seconds(), MoldEditorSteps::POST_RELEASE_FLOW_SECONDS);
  // The metal settles, then the frames have nothing left to do.
  for (int i = 0; i < 90; ++i) steps.process(1.0 / 60);
  EXPECT_FALSE(steps.process(1.0 / 60));

  const MoldPourPreview preview = steps.result_preview();
  ASSERT_TRUE(preview.visible);
  EXPECT_EQ(preview.title, "Poured Longsword");
  // Kept so that the accepted preview can be compared with it field by field: accepting must hand
  // over the same result that was shown.
  const Dictionary record = preview.to_dictionary();
  EXPECT_EQ(record.get_int("final_damage"), preview.result.final_damage);
  EXPECT_EQ(record.get_string("grade"), preview.result.grade);

  const std::optional<MoldPourPreview> accepted = steps.accept_result();
  // Stops the test before the optional is read, since reading an empty one is undefined.
  ASSERT_TRUE(accepted.has_value());
  EXPECT_EQ(accepted->to_dictionary(), record);
  EXPECT_EQ(steps.step(), "cooling_pending");
  EXPECT_EQ(steps.status_text(), "Cooling queued | " + preview.result.grade);
  // Retrying clears the poured result, so the second accept returns nothing and leaves a message
  // instead of handing on the same blade twice.
  EXPECT_TRUE(steps.retry());
  EXPECT_EQ(steps.step(), "pour");
  EXPECT_FALSE(steps.has_activity());
  EXPECT_FALSE(steps.accept_result().has_value());
  EXPECT_EQ(steps.message(), "No poured blade yet.");
}

TEST_F(MoldEditorStepsTest, TheStreamFeedbackIsTypedAndItsRecordKeepsItsKeys) {
  steps.prepare_ladle({});
  // World (0, 3) is on the blade's centre line, three units from the origin, at about (335.8,
  // 248.6) on this canvas.
  const Vector2 inside = layout.geometry().world_to_screen(Vector2(0, 3));
  const struct {
    Vector2 at;
    const char* state;
    bool inside_mold;
  } cases[] = {{inside, "aim", true},
               {Vector2(4, 4), "spill", false},
               {Vector2(std::nan(""), 4), "spill", false}};
  // The point near the canvas corner lies off the board and reads as a spill. A NaN coordinate
  // does too, so a bad position is not taken for a hit, and the feedback stays visible in these
  // cases.
  for (const auto& c : cases) {
    const MoldStreamFeedback f = steps.stream_feedback(c.at);
    EXPECT_TRUE(f.visible) << c.state;
    EXPECT_EQ(f.state, c.state);
    EXPECT_EQ(f.band.inside_mold, c.inside_mold);
    EXPECT_EQ(f.to_dictionary().get_string("state"), c.state);
  }
  // Inside the mold the marker covers the band across the blade.
  const MoldStreamFeedback f = steps.stream_feedback(inside);
  const std::vector<Vector2> band = mold_band_polygon(steps.profile(), layout.geometry(),
                                                      f.band.bucket_y_min, f.band.bucket_y_max);
  // Checks the corners of the band between the two bucket limits, so the marker rect may be larger
  // than the band but not cut into it.
  for (const Vector2& corner : band) EXPECT_TRUE(f.target_rect.has_point(corner));
}

}  // namespace
}  // namespace vellicor

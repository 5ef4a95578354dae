// The mold editor's pour part driven by its own calls: the session it steps
// through a chain pour, the typed preview and stream feedback and the records
// the editor makes of them.
#include "casting_ui/procedural_mold_editor_pour.h"

#include "mold_editor_test_support.h"

namespace vellicor::mold_test {
namespace {

TEST_F(MoldEditorTest, ThePourPartStepsTheSessionThroughAChainPour) {
  open();
  MoldEditorPour& pour = editor->pour();
  EXPECT_FALSE(pour.result_preview().visible);
  EXPECT_EQ(editor->get_pour_result_preview(), (Dictionary{{"visible", false}}));
  // A press off the Blade slot with an empty cauldron only prompts.
  pour.press(Vector2(5, 5));
  EXPECT_EQ(editor->get_message(), "Pull the chain.");
  pour.press(editor->get_pour_prep_hotspot().get_center());
  EXPECT_TRUE(pour.valve().filled());
  EXPECT_EQ(editor->get_tool(), "pour");
  EXPECT_EQ(editor->get_crafting_step(), "pour");

  const Vector2 handle = editor->get_chain_handle_rect().get_center();
  pour.press(handle);
  EXPECT_TRUE(pour.valve().held());
  EXPECT_TRUE(editor->is_dragging());
  pour.drag(handle + Vector2(0, 30));
  for (int i = 0; i < 30; ++i) pour.process(1.0 / 60);
  EXPECT_GT(pour.state().poured_volume, 0.0);
  pour.release();
  EXPECT_FALSE(pour.valve().held());
  EXPECT_FALSE(editor->is_dragging());
  EXPECT_EQ(editor->get_crafting_step(), "result");
  EXPECT_DOUBLE_EQ(pour.post_release_seconds(), MoldEditorPour::POST_RELEASE_FLOW_SECONDS);

  // The typed preview is the record the editor reports.
  const MoldPourPreview preview = pour.result_preview();
  ASSERT_TRUE(preview.visible);
  EXPECT_EQ(preview.title, "Poured Longsword");
  const Dictionary record = editor->get_pour_result_preview();
  EXPECT_EQ(record, preview.to_dictionary());
  EXPECT_EQ(record.get_int("final_damage"), preview.result.final_damage);
  EXPECT_EQ(record.get_string("grade"), preview.result.grade);

  Dictionary accepted;
  editor->pour_result_accepted.connect(
      [&](const BladeMoldProfile&, Dictionary result) { accepted = result; });
  EXPECT_TRUE(pour.accept_result());
  EXPECT_EQ(accepted, record);
  EXPECT_EQ(editor->get_status_text(), "Cooling queued | " + preview.result.grade);
  EXPECT_TRUE(pour.retry());
  EXPECT_EQ(editor->get_crafting_step(), "pour");
  EXPECT_FALSE(pour.has_activity());
}

TEST_F(MoldEditorTest, TheStreamFeedbackIsTypedAndItsRecordKeepsItsKeys) {
  open();
  MoldEditorPour& pour = editor->pour();
  pour.prepare_ladle({});
  const Vector2 inside = editor->mold_world_to_screen(Vector2(0, 3));
  const struct {
    Vector2 at;
    const char* state;
    bool inside_mold;
  } cases[] = {{inside, "aim", true},
               {Vector2(4, 4), "spill", false},
               {Vector2(std::nan(""), 4), "spill", false}};
  for (const auto& c : cases) {
    const MoldStreamFeedback f = pour.stream_feedback(c.at);
    EXPECT_TRUE(f.visible) << c.state;
    EXPECT_EQ(f.state, c.state);
    EXPECT_EQ(f.band.inside_mold, c.inside_mold);
    const Dictionary d = editor->get_stream_feedback(c.at);
    EXPECT_EQ(d, f.to_dictionary());
    EXPECT_EQ(d.get_string("state"), c.state);
  }
  // Inside the mold the marker covers the band across the blade.
  const MoldStreamFeedback f = pour.stream_feedback(inside);
  const std::vector<Vector2> band = pour.band_polygon(f.band.bucket_y_min, f.band.bucket_y_max);
  for (const Vector2& corner : band) EXPECT_TRUE(f.target_rect.has_point(corner));
}

}  // namespace
}  // namespace vellicor::mold_test

// The sword presentation: the letterboxed stage fit, the summary with and
// without its nodes, and the star burst's bounds, alphas and clamps.
#include "experiments/sword_presentation.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "experiments/demo_drawing.h"
#include "experiments/experiment_scenes.h"
#include "scenes/all_scenes.h"

namespace vellicor {
namespace {

using engine::Vector2;

// The stage keeps its 1280x720 size and is scaled by the smaller of width / 1280 and height / 720,
// then centred in what is left. At 1280x1024 the scale is 1 and the spare 304 px of height give an
// offset of 152. At 640x720 the scale is 0.5, the stage is 360 px high and the offset is 180.
TEST(SwordPresentation, TheStageIsLetterboxedIntoTheWindow) {
  struct Case {
    int w, h;
    double scale;
    Vector2 offset;
  };
  const Case cases[] = {{1920, 1080, 1.5, {0, 0}},
                        {1280, 1024, 1.0, {0, 152}},
                        {2000, 720, 1.0, {360, 0}},
                        {640, 720, 0.5, {0, 180}}};  // smaller than the stage: shrunk
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    // A new tree for each case, so the first layout at that window size is what gets measured, not
    // a later resize.
    engine::SceneTree tree;
    tree.get_root()->set_size(engine::Vector2i(c.w, c.h));
    tree.set_current_scene(build_smug_sword_presentation_scene());
    tree.step(0.0);
    auto* stage = tree.get_current_scene()->get_node_as<engine::Control>("PresentationStage");
    ASSERT_NE(stage, nullptr);
    EXPECT_NEAR(stage->get_scale().x, c.scale, 1e-6);
    EXPECT_NEAR(stage->get_position().x, c.offset.x, 1e-3);
    EXPECT_NEAR(stage->get_position().y, c.offset.y, 1e-3);
    // The size must not change with the window: the fit is made by the scale alone, so whatever is
    // placed on the stage can keep its coordinates.
    EXPECT_EQ(stage->get_size(), Vector2(1280, 720));
  }
  // A resize fits it again.
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(1280, 720));
  tree.set_current_scene(build_smug_sword_presentation_scene());
  tree.step(0.0);
  // The scene is already laid out at scale 1 here, so reading 1.5 after the next step proves that
  // the change of size was noticed.
  tree.get_root()->set_size(engine::Vector2i(1920, 1080));
  tree.step(0.0);
  auto* stage = tree.get_current_scene()->get_node_as<engine::Control>("PresentationStage");
  EXPECT_NEAR(stage->get_scale().x, 1.5, 1e-6);
}

TEST(SwordPresentation, TheSummaryNamesItsPartsAndFallsBackWithoutThem) {
  engine::SceneTree tree;
  tree.set_current_scene(build_smug_sword_presentation_scene());
  tree.step(0.0);
  auto* root = dynamic_cast<SmugSwordPresentationScene*>(tree.get_current_scene());
  ASSERT_NE(root, nullptr);
  engine::Dictionary s = root->get_presentation_summary();
  EXPECT_EQ(s.get_string("star_burst_style"), "gold_pop_bursts");
  EXPECT_EQ(s.get_string("sword_glow_shader"), "shaders/hero_sword_glow");
  // The fallback is true, so a summary without this key fails instead of passing for "off".
  EXPECT_FALSE(s.get_bool("root_halo_enabled", true));
  EXPECT_GT(s.get_rect2("character_rect").size.x, 0);
  EXPECT_NE(s.get_vector2("sword_anchor_position"), Vector2());
  // The summary gives node paths as strings; they must resolve from the scene's root, where a
  // caller would look them up.
  for (const char* key : {"sword_glow_path", "star_burst_path", "sword_placeholder_path"})
    EXPECT_TRUE(root->has_node(s.get_string(key))) << key;

  // Built without the scene builder, so it has no child nodes and is in no tree. The fallbacks of
  // (1, 1, ...) below differ from the zeros expected, which shows that the keys are present and
  // hold zeros.
  SmugSwordPresentationScene bare;
  engine::Dictionary empty = bare.get_presentation_summary();
  EXPECT_EQ(empty.get_rect2("character_rect", engine::Rect2(1, 1, 1, 1)), engine::Rect2());
  EXPECT_EQ(empty.get_vector2("sword_anchor_position", Vector2(1, 1)), Vector2());
  engine::SceneTree other;
  other.set_current_scene(std::make_unique<SmugSwordPresentationScene>());
  other.step(0.0);  // no stage: nothing laid out, nothing fails
}

TEST(GoldStarBurst, StarsStayWithinTheirBoundsAndFadeOnTheirCycle) {
  GoldStarBurstEffect burst;
  double min_x = 1e9, max_x = 0, min_y = 1e9, max_y = -1e9;
  for (int i = 0; i < burst.star_count; ++i) {
    // At the time that puts star i at age 0 its drift is nil.
    GoldStarBurstEffect::Star s = burst.star_at(i, 0.0);
    // All stars are sampled at time 0, each at its own age. Drift moves a star 12 px outwards and
    // 8 px up per full cycle, and a bob of 2 * sin(...) is added to y. Taking these off leaves the
    // star's base position, which the bounds below apply to.
    double drift_x = 12 * s.age;
    double x = std::abs(s.center.x) - drift_x;
    min_x = std::min(min_x, x);
    max_x = std::max(max_x, x);
    double y = s.center.y + 8 * s.age - 2 * std::sin(4 * (0.0 + i + 1));
    min_y = std::min(min_y, y);
    max_y = std::max(max_y, y);
    // Even stars lie on the left and odd ones on the right, which is why the bounds use the
    // absolute x.
    EXPECT_EQ(s.center.x < 0, i % 2 == 0) << "alternating sides";
  }
  EXPECT_GE(min_x, 23.56 - 1e-3);
  EXPECT_LE(max_x, 62 + 1e-3);
  EXPECT_GE(min_y, -97.18 - 1e-3);
  EXPECT_LE(max_y, 101.7 + 1e-3);

  struct Case {
    double age;
    bool drawn;
  };
  // A star shows for the part of its cycle between just after 0 and about 0.74, so the ages are
  // picked on both sides of each end.
  for (Case c : {Case{0.0, false}, Case{0.05, true}, Case{0.5, true}, Case{0.75, false},
                 Case{0.99, false}}) {
    // Star 0's phase offset puts it at `age` at this time.
    double phase = hash_unit(19.31) * 0.72 * 1.25;
    // Age is the fraction of (time + phase) / 1.25, solved here for time. For age 0.5 the sum is
    // 0.625 + 1.25 = 1.875, and 1.875 / 1.25 = 1.5 leaves 0.5. The extra whole cycle keeps the
    // time positive without changing the age.
    GoldStarBurstEffect::Star s = burst.star_at(0, c.age * 1.25 - phase + 1.25);
    EXPECT_NEAR(s.age, c.age, 1e-6);
    EXPECT_EQ(burst.is_star_drawn(s), c.drawn) << c.age;
  }
}

TEST(GoldStarBurst, AnUndrawnStarLeavesNoTicksAndTheSettingsAreClamped) {
  GoldStarBurstEffect burst;
  burst.star_count = 0;  // draws one star
  const double phase = hash_unit(19.31) * 0.72 * 1.25;
  // Age 0.8, when the star is hidden. The list must be quite empty: ticks drawn apart from their
  // star would show up here.
  burst.set_running_time(0.8 * 1.25 - phase + 1.25);
  burst.redraw_now();
  EXPECT_TRUE(burst.get_draw_list().empty()) << "past 0.74 of its cycle";
  burst.set_running_time(0.3 * 1.25 - phase + 1.25);
  burst.redraw_now();
  // The star, its outline, its core and four ticks.
  EXPECT_EQ(burst.get_draw_list().size(), 7u);

  burst.burst_cycle_seconds = 0.01;  // runs cycles of 0.1 s
  // 0.05 s and 0.15 s lie one cycle of 0.1 s apart, so the star must have the same age at both.
  EXPECT_NEAR(burst.star_at(0, 0.05).age, burst.star_at(0, 0.15).age, 1e-6);
  engine::Dictionary summary = burst.get_burst_summary();
  // The count is raised to 1 for drawing alone; the summary gives back the 0 that was set.
  EXPECT_EQ(summary.get_int("star_count"), 0) << "reported as set";
  EXPECT_EQ(summary.get_string("style"), "gold_pop_bursts");
}

}  // namespace
}  // namespace vellicor

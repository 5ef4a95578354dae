// The blade outline on the table: the summary of the default longsword at
// several parent sizes and table angles, without a control parent, with an
// empty profile, and the drawn shadow and outline.
#include "experiments/sword_template_outline_overlay.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

// Compares each axis on its own within a tolerance, since mapped points carry rounding that an
// exact comparison would reject. The label tells which point of a case failed.
void expect_near(Vector2 got, Vector2 want, double tol, const char* what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

// Puts the overlay under a control of a chosen size inside a running tree, because the overlay
// measures its parent to lay out the table. The tree owns both nodes, so the two pointers last as
// long as this struct.
struct Hosted {
  explicit Hosted(Vector2 size) {
    auto host = std::make_unique<engine::Control>("Host");
    host->set_size(size);
    overlay = host->create_child<SwordTemplateOutlineOverlay>();
    // Must come before the move below, which leaves the local pointer empty. The local hides the
    // member of the same name, hence this->.
    this->host = host.get();
    tree.set_current_scene(std::move(host));
    tree.step(0.0);
  }
  engine::SceneTree tree;
  engine::Control* host = nullptr;
  SwordTemplateOutlineOverlay* overlay = nullptr;
};

TEST(SwordTemplateOutlineOverlay, TheDefaultLongswordAtTheReferenceSize) {
  Hosted h(Vector2(1280, 720));
  SwordTemplateOutlineOverlay loose;  // no control parent: the reference size
  for (SwordTemplateOutlineOverlay* o : {h.overlay, &loose}) {
    engine::Dictionary s = o->get_outline_summary();
    // The table is 640 px wide, starting at a quarter of the width and a third of the height. Its
    // centre (640, 335) is also the midpoint between the tip and base points below.
    EXPECT_EQ(s.get_rect2("table_rect"), Rect2(320, 240, 640, 190));
    EXPECT_EQ(s.get_int("point_count"), 11);
    expect_near(s.get_vector2("tip_position"), Vector2(321.12, 329.43), 0.01, "tip");
    expect_near(s.get_vector2("base_center_position"), Vector2(958.88, 340.57), 0.01, "base");
    EXPECT_EQ(s.get_string("tip_direction"), "left");
    // The tip is 11.14 px higher than the base over a run of 637.76 px, which is a slope of 1
    // degree.
    EXPECT_NEAR(s.get_float("centerline_angle_degrees"), 1.0, 1e-4);
    Rect2 b = s.get_rect2("outline_bounds");
    expect_near(b.position, Vector2(321.12, 245.58), 0.01, "bounds from");
    expect_near(b.position + b.size, Vector2(960.54, 435.55), 0.01, "bounds to");
    // Flat, the blade just fills the table's height. Turned by 1 degree its bounds reach y =
    // 435.55 and x = 960.54, past the table's edges at 430 and 960, so it does not fit.
    EXPECT_FALSE(s.get_bool("fits_on_table", true));
    EXPECT_DOUBLE_EQ(s.get_float("outline_width"), 5.0);
    EXPECT_EQ(s.get_string("profile_source"), "BladeMoldProfile");
  }
}

TEST(SwordTemplateOutlineOverlay, TableAngleAndParentSizes) {
  struct Case {
    const char* what;
    Vector2 parent;
    double angle;
    Rect2 table;
    double width;
    Vector2 tip, base;
  };
  // One unit of the blade is the smaller of table height / 2.8 and table length / 9.4. At 1280x720
  // that is 190 / 2.8 = 67.86 against 640 / 9.4 = 68.09, so the height binds and the blade is
  // 637.86 px long, leaving 1.07 px free at each end. In the tall window the height allows twice
  // as much and the length binds instead.
  const Case cases[] = {
      {"flat", {1280, 720}, 0.0, {320, 240, 640, 190}, 5.0, {321.07, 335}, {958.93, 335}},
      {"1920x1080",
       {1920, 1080},
       0.0,
       {480, 360, 960, 285},
       7.5,
       {480 + 1.5 * 1.07, 502.5},
       {480 + 1.5 * 638.93, 502.5}},
      // The length binds: u = 640 / 9.4; the blade spans the table's width.
      {"1280x1440", {1280, 1440}, 0.0, {320, 480, 640, 380}, 7.5, {320, 670}, {960, 670}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hosted h(c.parent);
    // Set after the tree has stepped; the summary must work from the present angle, not from one
    // stored at the last drawing.
    h.overlay->table_angle_degrees = c.angle;
    engine::Dictionary s = h.overlay->get_outline_summary();
    Rect2 t = s.get_rect2("table_rect");
    expect_near(t.position, c.table.position, 1e-3, "table at");
    expect_near(t.size, c.table.size, 1e-3, "table size");
    EXPECT_NEAR(s.get_float("outline_width"), c.width, 1e-9);
    expect_near(s.get_vector2("tip_position"), c.tip, 0.01, "tip");
    expect_near(s.get_vector2("base_center_position"), c.base, 0.01, "base");
  }
  Hosted flat(Vector2(1280, 720));
  flat.overlay->table_angle_degrees = 0.0;
  Rect2 b = flat.overlay->get_outline_summary().get_rect2("outline_bounds");
  EXPECT_NEAR(b.size.y, 190.0, 1e-3) << "the full table height";
}

TEST(SwordTemplateOutlineOverlay, TheDrawingScalesWithItsParentAndFollowsOnlyTheProfile) {
  Hosted h(Vector2(1920, 1080));
  h.overlay->redraw_now();
  const auto& cmds = h.overlay->get_draw_list().commands();
  // The shadow comes first, so that the outline is painted over it.
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_FLOAT_EQ(cmds[0].width, 12.0f) << "shadow: 7.5 + 3 * 1.5";
  EXPECT_FLOAT_EQ(cmds[1].width, 7.5f);
  // The 11 outline points plus the first one again, which closes the line.
  ASSERT_EQ(cmds[1].points.size(), 12u) << "closed";
  EXPECT_EQ(cmds[1].points.front(), cmds[1].points.back());
  // The offset stays at 3 px although the parent is 1.5 times the reference size. The stroke
  // widths scale, the offset does not.
  EXPECT_NEAR(cmds[0].points[3].y - cmds[1].points[3].y, 3.0, 1e-4) << "shadow offset (0, 3)";

  // The generation counter goes up when the node draws again, so comparing it before and after a
  // change shows whether that change caused a redraw.
  uint64_t drawn = h.overlay->get_draw_generation();
  h.host->set_size(Vector2(1280, 720));
  h.tree.step(0.0);
  EXPECT_EQ(h.overlay->get_draw_generation(), drawn) << "a resize alone does not redraw";
  EXPECT_DOUBLE_EQ(h.overlay->get_outline_summary().get_float("outline_width"), 5.0)
      << "the summary reads the current size";
  // Handing over another profile object is enough to queue a redraw, which the next step carries
  // out.
  h.overlay->set_mold_profile(std::make_shared<BladeMoldProfile>());
  h.tree.step(0.0);
  EXPECT_GT(h.overlay->get_draw_generation(), drawn);
}

TEST(SwordTemplateOutlineOverlay, AnEmptyProfileDrawsNothingAndSummarisesZeros) {
  Hosted h(Vector2(1280, 720));
  auto empty = std::make_shared<BladeMoldProfile>();
  // Without points there is no outline to measure. The fallbacks passed below differ from the
  // zeros expected, so they prove that the summary still holds each key.
  empty->half_profile_points.clear();
  h.overlay->set_mold_profile(empty);
  h.overlay->redraw_now();
  EXPECT_TRUE(h.overlay->get_draw_list().empty());
  engine::Dictionary s = h.overlay->get_outline_summary();
  EXPECT_EQ(s.get_int("point_count", -1), 0);
  EXPECT_EQ(s.get_rect2("outline_bounds", Rect2(1, 1, 1, 1)), Rect2());
  EXPECT_EQ(s.get_vector2("tip_position", Vector2(1, 1)), Vector2());
  // With no tip on either side, the direction reads "right" rather than being left empty.
  EXPECT_EQ(s.get_string("tip_direction"), "right");
  // A flat line of points: no width, measured as 0.01, the unit stays finite.
  auto line = std::make_shared<BladeMoldProfile>();
  // All x values are 0, so the blade has length but no width. Dividing the table's height by that
  // width would give infinity, and the mapped points would follow it.
  line->half_profile_points = {Vector2(0, 0), Vector2(0, 4), Vector2(0, 9)};
  h.overlay->set_mold_profile(line);
  for (Vector2 p : h.overlay->get_mapped_outline()) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

}  // namespace
}  // namespace vellicor

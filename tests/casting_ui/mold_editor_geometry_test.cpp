// The mold editor's layout: the stage rects in landscape, portrait and on
// the stretched phone canvas, the tool slots, the smith picture's place, the
// board mapping and the material slots.
#include <gtest/gtest.h>

#include <string>

#include "casting_ui/mold_editor_geometry.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

// The label is streamed into the four checks, so a failure inside a loop names the canvas and rect
// it came from. The tolerance of 0.01 allows expected values rounded to two decimals; callers pass
// a tighter or looser one where the scale of the numbers asks for it.
void expect_rect(const Rect2& got, const Rect2& want, const std::string& what,
                 double tolerance = 0.01) {
  EXPECT_NEAR(got.position.x, want.position.x, tolerance) << what;
  EXPECT_NEAR(got.position.y, want.position.y, tolerance) << what;
  EXPECT_NEAR(got.size.x, want.size.x, tolerance) << what;
  EXPECT_NEAR(got.size.y, want.size.y, tolerance) << what;
}

void expect_point(Vector2 got, Vector2 want, const std::string& what, double tolerance = 0.01) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

// Scales about the reference origin first and shifts afterwards, so the shift is in canvas units
// and the size is not moved by it. With 0.8 and a shift of (0, 96), the slot at (63, 106) sized 50
// by 45 lands at (50.4, 180.8) sized 40 by 36.
Rect2 scaled(Rect2 r, double k, Vector2 shift = {}) {
  return Rect2(r.position * k + shift, r.size * k);
}

TEST(MoldEditorGeometry, LandscapeStagesScaleAndCentreTheReferenceRects) {
  // The scale is the smaller of width/1280 and height/720, and the frame is centred in what is
  // left over. 1600x720 gives min(1.25, 1) = 1 and bars of 160 at the sides; 1024x768 gives
  // min(0.8, 1.07) = 0.8, a frame 576 high and bars of 96 above and below. A zero canvas falls
  // back to the reference stage.
  const struct {
    Vector2 canvas;
    double scale;
    Rect2 frame;
    bool letterbox;
    const char* mode;
  } cases[] = {
      {{1280, 720}, 1.0, {0, 0, 1280, 720}, false, "landscape_workbench"},
      {{1920, 1080}, 1.5, {0, 0, 1920, 1080}, false, "landscape_workbench"},
      {{1600, 720}, 1.0, {160, 0, 1280, 720}, true, "landscape_workbench"},
      {{1024, 768}, 0.8, {0, 96, 1024, 576}, true, "compact_landscape_workbench"},
      {{0, 0}, 1.0, {0, 0, 1280, 720}, false, "landscape_workbench"},
  };
  for (const auto& c : cases) {
    const std::string what =
        std::to_string(int(c.canvas.x)) + "x" + std::to_string(int(c.canvas.y));
    const MoldEditorGeometry l = MoldEditorGeometry::compute(c.canvas);
    EXPECT_FALSE(l.portrait) << what;
    EXPECT_NEAR(l.scale, c.scale, 1e-9) << what;
    expect_rect(l.frame, c.frame, what);
    // Walks the rect enum by number, so a rect added to it is checked here too as long as
    // MOLD_RECT_COUNT takes it in. In landscape no rect has a rule of its own: scale and frame
    // offset give the whole answer.
    for (int i = 0; i < MOLD_RECT_COUNT; ++i) {
      const MoldRect key = MoldRect(i);
      expect_rect(l.rect(key), scaled(mold_reference_rect(key), c.scale, c.frame.position),
                  what + " " + mold_rect_key(key));
    }
    // Five tools at a pitch of 51 end at 106 + 204 + 45 = 355 in reference units. The two toggles
    // start 6 below that and share the tool column's width, 63 to 85 and 91 to 113.
    for (int slot = 0; slot < 5; ++slot) {
      expect_rect(l.tool_slot(slot),
                  scaled(Rect2(63, 106 + 51 * slot, 50, 45), c.scale, c.frame.position),
                  what + " slot " + std::to_string(slot));
    }
    // Snap and smooth side by side under the tools, inside the strip (its foot at 396).
    expect_rect(l.tool_slot(MoldEditorGeometry::SNAP_SLOT),
                scaled(Rect2(63, 361, 22, 29), c.scale, c.frame.position), what + " snap");
    expect_rect(l.tool_slot(MoldEditorGeometry::SMOOTH_SLOT),
                scaled(Rect2(91, 361, 22, 29), c.scale, c.frame.position), what + " smooth");
    const engine::Dictionary style = l.responsive_style();
    EXPECT_EQ(style.get_bool("letterbox_visible"), c.letterbox) << what;
    EXPECT_EQ(style.get_string("mode"), c.mode) << what;
    EXPECT_EQ(style.get_string("orientation"), "landscape");
    EXPECT_EQ(style.get_array("visual_features").size(), 2);
  }
  // The smith picture stands bottom-centred in its station, moved by the offset.
  const MoldSpritePlacement smith = MoldEditorGeometry::compute({1280, 720}).smith_placement();
  EXPECT_NEAR(smith.scale, 0.26773, 1e-4);
  expect_point(smith.size, {179.38, 258.1}, "smith size");
  expect_point(smith.position, {1085.31, 455.9}, "smith position");
}

TEST(MoldEditorGeometry, PortraitStagesStretchAndAdjustFourRects) {
  const MoldEditorGeometry phone = MoldEditorGeometry::compute({390, 844});
  EXPECT_TRUE(phone.portrait);
  EXPECT_FALSE(phone.stretched_phone);
  // Portrait has two scales. Across it is 390/1280 = 0.3047; down it is the frame's height over
  // 720, 708.96/720 = 0.9847, where the frame takes 0.84 of the canvas height and starts 0.035 of
  // it from the top. The plain scale is the one across.
  EXPECT_NEAR(phone.scale, 0.3047, 1e-4);
  expect_rect(phone.frame, {0, 29.54, 390, 708.96}, "frame");
  expect_point(phone.scale_vector, {0.3047, 0.9847}, "vector", 1e-4);
  expect_rect(phone.rect(MoldRect::NAME_TAG), {40.48, 86.65, 164, 68.93}, "name_tag");
  expect_rect(phone.rect(MoldRect::FINISH_BUTTON), {249.84, 521.87, 88, 72}, "finish");
  expect_rect(phone.rect(MoldRect::BOTTOM_STATUS), {52, 660.5, 286, 66}, "status");
  expect_rect(phone.rect(MoldRect::BLACKSMITH_GIRL), {298, 474.61, 90, 285.55}, "smith");
  // Slots follow the layout scale, not the strip's stretched height.
  const Rect2 strip = phone.rect(MoldRect::TOOL_STRIP);
  // With the scale across used for both sides, a slot is 50 * 0.3047 by 45 * 0.3047. The scale
  // down would make it more than three times as high.
  EXPECT_NEAR(phone.tool_slot(0).size.x, 15.24, 0.01);
  EXPECT_NEAR(phone.tool_slot(0).size.y, 13.71, 0.01);
  // The fifth tool ends about 80 down a strip 299 high, which leaves the space the toggles are
  // stacked in below.
  EXPECT_NEAR(phone.tool_slot(4).end().y - strip.position.y, 80.0, 0.5);
  EXPECT_NEAR(strip.size.y, 299.0, 0.5);
  // The tall strip has room for snap and smooth at the tools' own pitch.
  for (int slot : {MoldEditorGeometry::SNAP_SLOT, MoldEditorGeometry::SMOOTH_SLOT}) {
    const Rect2 toggle = phone.tool_slot(slot);
    expect_rect(toggle,
                Rect2(phone.tool_slot(0).position + Vector2(0, slot * 51 * phone.scale),
                      phone.tool_slot(0).size),
                "phone slot " + std::to_string(slot));
    EXPECT_LT(toggle.end().y, strip.end().y);
  }
  // Too wide to stand beside the finish plaque: below it, at the frame's right edge.
  expect_point(phone.smith_placement().position, {322.72, 642.57}, "phone smith");
  const engine::Dictionary style = phone.responsive_style();
  EXPECT_TRUE(style.get_bool("letterbox_visible"));
  EXPECT_EQ(style.get_string("mode"), "portrait_expanded_workbench");
  EXPECT_EQ(style.get_array("visual_features").size(), 5);

  // This canvas sits exactly on the height limit for the stretched layout, one unit above the 1439
  // tried further down. The width of 1280 brings the scale across back to 1, while the finish
  // plaque grows to 272 by 96 instead of the ordinary portrait height of 72.
  const MoldEditorGeometry big = MoldEditorGeometry::compute({1280, 1440});
  EXPECT_TRUE(big.stretched_phone);
  EXPECT_NEAR(big.scale, 1.0, 1e-9);
  expect_rect(big.frame, {0, 50.4, 1280, 1209.6}, "big frame");
  expect_rect(big.rect(MoldRect::FINISH_BUTTON), {820, 890.4, 272, 96}, "big finish");
  expect_rect(big.rect(MoldRect::BOTTOM_STATUS), {48, 1046, 920, 178}, "big status");
  expect_rect(big.rect(MoldRect::BLACKSMITH_GIRL), {888, 809.76, 390, 487.2}, "big smith");
  const MoldSpritePlacement p = big.smith_placement();
  EXPECT_NEAR(p.scale, 0.3666, 1e-4);
  expect_point(p.position, {1032.39, 904.61}, "big smith picture");

  // Just below either limit is an ordinary portrait layout.
  for (Vector2 canvas : {Vector2(1215, 2688), Vector2(1280, 1439)}) {
    const MoldEditorGeometry l = MoldEditorGeometry::compute(canvas);
    EXPECT_TRUE(l.portrait);
    EXPECT_FALSE(l.stretched_phone) << canvas.x << "x" << canvas.y;
    // The height of 72 shows that the ordinary portrait plaque was used, so the flag and the rects
    // are seen to switch together.
    EXPECT_NEAR(l.rect(MoldRect::FINISH_BUTTON).size.y, 72.0, 1e-6);
  }
  // A square canvas is landscape.
  EXPECT_FALSE(MoldEditorGeometry::compute({800, 800}).portrait);
}

// The outline lies on its side: world y runs right on the screen and world x runs up, so a larger
// x means a smaller screen y. From the origin (185.28, 248.56) with a unit of 50.16, the point
// (1.4, 0) goes to 248.56 - 70.224 = 178.336, and (0, 9.4) to 185.28 + 471.504 = 656.784.
TEST(MoldEditorGeometry, TheBoardMapsOutlinePointsBothWays) {
  const MoldEditorGeometry l = MoldEditorGeometry::compute({1280, 720});
  expect_rect(l.board(), {144, 106, 516, 264}, "board");
  expect_point(l.origin(), {185.28, 248.56}, "origin");
  EXPECT_NEAR(l.unit(), 50.16, 1e-4);
  const struct {
    Vector2 world;
    Vector2 screen;
  } points[] = {
      {{1.4, 0}, {185.28, 178.336}}, {{0, 9.4}, {656.784, 248.56}}, {{-1.4, 0}, {185.28, 318.784}}};
  for (const auto& p : points) {
    expect_point(l.world_to_screen(p.world), p.screen, "to screen");
    // The inverse gets a tighter tolerance because one world unit spans about 50 screen units, so
    // the same screen error is far smaller here.
    expect_point(l.screen_to_world(p.screen), p.world, "to world", 1e-4);
  }
  // Nothing is clamped: the board's corner lies outside the outline's bounds.
  expect_point(l.screen_to_world({144, 106}), {2.8421, -0.823}, "corner", 1e-3);

  const MoldEditorGeometry tall = MoldEditorGeometry::compute({720, 1280});
  expect_rect(tall.board(), {81, 158.4133, 290.25, 483.6}, "tall board");
  expect_point(tall.origin(), {104.22, 419.557}, "tall origin");
  // The landscape units are 0.19 of the board's height (264 gives 50.16, 396 gives 75.24), but
  // this one is a tenth of the width, 290.25. On a tall narrow board the length of the blade is
  // what limits the scale.
  EXPECT_NEAR(tall.unit(), 29.025, 1e-4);
  // Two of these points fall outside the board: (-2, 11) lands right of its edge and (5, -1) left
  // of it. The round trip holds there as well, so a pointer off the board still reads as a true
  // world position.
  for (Vector2 w : {Vector2(0.7, 3.3), Vector2(-2.0, 11.0), Vector2(5.0, -1.0)}) {
    expect_point(tall.screen_to_world(tall.world_to_screen(w)), w, "round trip", 1e-4);
  }
  const MoldEditorGeometry wide = MoldEditorGeometry::compute({1920, 1080});
  expect_rect(wide.board(), {216, 159, 774, 396}, "wide board");
  EXPECT_NEAR(wide.unit(), 75.24, 1e-4);
}

TEST(MoldEditorGeometry, MaterialSlotsStandInARowOrTwoByTwo) {
  // The second case is the first one halved throughout. The tall canvas uses the other
  // arrangement, so its slot size does not follow from the landscape one by scaling.
  const struct {
    Vector2 canvas;
    Rect2 blade;
  } cases[] = {{{1280, 720}, {770, 104, 90, 110.96}},
               {{640, 360}, {385, 52, 45, 55.48}},
               {{720, 1280}, {427.5, 137.895, 118.0625, 121.5143}}};
  for (const auto& c : cases) {
    const MoldEditorGeometry l = MoldEditorGeometry::compute(c.canvas);
    const Rect2 panel = MoldEditorGeometry::material_panel(l.rect(MoldRect::STATS_PANEL));
    expect_rect(l.material_slot(panel, 0), c.blade, std::to_string(int(c.canvas.x)));
  }
  const MoldEditorGeometry tall = MoldEditorGeometry::compute({720, 1280});
  const Rect2 panel = MoldEditorGeometry::material_panel(tall.rect(MoldRect::STATS_PANEL));
  const Rect2 blade = tall.material_slot(panel, 0);
  // Slot 1 stands to the right of slot 0 at the same height and slot 2 starts below its foot,
  // which makes the order row by row.
  EXPECT_GT(tall.material_slot(panel, 1).position.x, blade.end().x);
  EXPECT_NEAR(tall.material_slot(panel, 1).position.y, blade.position.y, 1e-6);
  EXPECT_GT(tall.material_slot(panel, 2).position.y, blade.end().y);
  const MoldEditorGeometry wide = MoldEditorGeometry::compute({1280, 720});
  // The stat panel starts 30 below the slot row, whose foot is at 104 + 110.96 = 214.96. A taller
  // row would have to push it down.
  expect_rect(wide.stat_panel(wide.rect(MoldRect::STATS_PANEL)), {742, 244.96, 470, 199.04},
              "stat panel");
  const char* labels[] = {"Blade", "Hilt", "Pommel", "Grip"};
  const char* compact[] = {"BLD", "HLT", "POM", "GRP"};
  const MoldEditorGeometry phone = MoldEditorGeometry::compute({390, 844});
  // Labels shorten on the phone layout and stay whole at the reference size. A name without a
  // short form passes through unchanged, as Ingot does below.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(wide.compact_material_label(labels[i]), labels[i]);
    EXPECT_EQ(phone.compact_material_label(labels[i]), compact[i]);
  }
  EXPECT_EQ(phone.compact_material_label("Ingot"), "Ingot");
}

TEST(MoldEditorGeometry, PanelFontsRoundHalvesAwayAndKeepTheirFloors) {
  // The first argument is the size at scale 1; the third is the floor in landscape and the second
  // the floor in portrait. At 640x360, 18 * 0.5 = 9 is lifted to 16, while on the phone 18 *
  // 0.3047 = 5.5 is lifted only to 9.
  EXPECT_EQ(MoldEditorGeometry::compute({1280, 720}).panel_font(18, 9, 16), 18);
  EXPECT_EQ(MoldEditorGeometry::compute({640, 360}).panel_font(18, 9, 16), 16);
  EXPECT_EQ(MoldEditorGeometry::compute({1920, 1080}).panel_font(17, 8, 13), 26);  // 25.5
  EXPECT_EQ(MoldEditorGeometry::compute({390, 844}).panel_font(18, 9, 16), 9);
  EXPECT_DOUBLE_EQ(MoldEditorGeometry::compute({1280, 720}).physical_text_scale(), 1.0);
  // On the stretched layout text is scaled by the canvas width over 390, about 3.28, although the
  // layout scale is 1.
  EXPECT_NEAR(MoldEditorGeometry::compute({1280, 1440}).physical_text_scale(), 1280.0 / 390.0,
              1e-9);
}

}  // namespace
}  // namespace vellicor

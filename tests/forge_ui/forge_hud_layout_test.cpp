// The forge layout on its own, with no screen or node: the rectangles from
// the window size, the blade fit and its mapping.
#include "forge_ui/forge_hud_layout.h"

#include <gtest/gtest.h>

#include "forge/forge_blade_model.h"
#include "forge/forge_results.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;

void expect_rect(const Rect2& got, const Rect2& want, const char* what) {
  EXPECT_NEAR(got.position.x, want.position.x, 0.01) << what;
  EXPECT_NEAR(got.position.y, want.position.y, 0.01) << what;
  EXPECT_NEAR(got.size.x, want.size.x, 0.01) << what;
  EXPECT_NEAR(got.size.y, want.size.y, 0.01) << what;
}

TEST(ForgeHudLayout, TheReferenceStageAndAScreenWithoutASize) {
  for (Vector2 size : {Vector2(1280, 720), Vector2(0, 0)}) {
    ForgeHudLayout l;
    l.lay_out(size);
    EXPECT_TRUE(l.valid);
    EXPECT_FALSE(l.compact);
    EXPECT_EQ(l.size, Vector2(1280, 720));
    expect_rect(l.anvil, Rect2(17.28, 86.4, 1245.44, 616.32), "anvil");
    expect_rect(l.portrait, Rect2(1042.72, 515.52, 220, 187.2), "portrait");
    expect_rect(l.heat_button, Rect2(1042.72, 460, 106, 47.52), "HEAT");
    expect_rect(l.done_button, Rect2(1156.72, 460, 106, 47.52), "DONE");
    expect_rect(l.reset_button, Rect2(1168.72, 521.52, 88, 32), "RESET");
    expect_rect(l.reserved, Rect2(1042.72, 460, 220, 242.72), "reserved");
    expect_rect(l.mode_button, Rect2(31.28, 632.56, 226, 56.16), "mode button");
    expect_rect(l.heat_meter, Rect2(29.28, 58.4, 232, 22), "heat meter");
    expect_rect(l.integrity_meter, Rect2(271.28, 58.4, 260, 22), "integrity meter");
    expect_rect(l.result_label, Rect2(25.28, 644.72, 1007.44, 46), "result label");
  }
}

TEST(ForgeHudLayout, TheBladeFitCentresBothOutlinesAndTheMappingRoundTrips) {
  ForgeBladeModel model;
  model.configure(nullptr, ForgeSource{}, 20260624);
  ForgeHudLayout l;
  l.lay_out(Vector2(1280, 720));
  l.fit_blade(model.get_target_polygon(), model.get_polygon());
  EXPECT_NEAR(l.blade_scale, 121.0, 1.0);  // the longsword's length decides
  const Rect2 area = l.blade_area();
  for (Vector2 p : model.get_target_polygon()) {
    const Vector2 s = l.blade_to_screen(p);
    EXPECT_TRUE(area.grow(0.01).has_point(s));
    EXPECT_LT(l.screen_to_blade(s).distance_to(p), 1e-4);
  }
  // Nothing to fit: the anvil's centre at one pixel a unit.
  l.fit_blade({}, {});
  EXPECT_EQ(l.blade_origin, l.anvil.get_center());
  EXPECT_EQ(l.blade_scale, 1.0);
  l.blade_scale = 0.0;
  EXPECT_EQ(l.screen_to_blade(Vector2(5, 5)), Vector2());
}

TEST(ForgeHudLayout, TheBannerOnlyOnceFinishedAndTheToastBelowIt) {
  ForgeHudLayout l;
  l.lay_out(Vector2(1280, 720));
  EXPECT_EQ(l.banner_rect(nullptr), Rect2());
  EXPECT_EQ(l.banner_text_width(nullptr, 17), 0.0);
  ForgeResult result;
  result.weapon_class = "longsword";
  EXPECT_EQ(ForgeHudLayout::banner_text(result), "BLADE FINISHED  •  LONGSWORD");
  result.broken = true;
  result.weapon_class.clear();
  EXPECT_EQ(ForgeHudLayout::banner_text(result), "BLADE BROKE  •  BLADE");
  const Rect2 banner = l.banner_rect(&result);
  EXPECT_TRUE(l.anvil.encloses(banner));
  EXPECT_FALSE(banner.intersects(l.label_row));
  const Rect2 toast = l.toast_rect("Blade broke.", nullptr, &result);
  EXPECT_GE(toast.position.y, banner.end().y);
  // Before a finish the toast stands beside the label row.
  const Rect2 before = l.toast_rect("Reheated", nullptr, nullptr);
  EXPECT_FALSE(before.intersects(l.label_row));
  EXPECT_TRUE(l.anvil.encloses(before));
}

}  // namespace
}  // namespace vellicor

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

// Whether a closed outline reaches into a rectangle: a point of an edge,
// walked a tenth of a pixel at a time, inside it.
bool reaches_into(const std::vector<Vector2>& outline, const Rect2& r) {
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2 a = outline[i];
    const Vector2 b = outline[(i + 1) % outline.size()];
    const int steps = 1 + int(10.0 * a.distance_to(b));
    for (int k = 0; k <= steps; ++k)
      if (r.has_point(a + (b - a) * (double(k) / steps))) return true;
  }
  return false;
}

// Centred in the blade area (the joint bounds' centre on the area's), the
// largest scale, stepped down from the area's own fit, at which neither
// outline reaches into the column.
double largest_centred_scale_clear_of_the_column(const ForgeHudLayout& l,
                                                 const std::vector<Vector2>& target,
                                                 const std::vector<Vector2>& live) {
  Rect2 bounds(target.front(), Vector2());
  for (const auto* outline : {&target, &live})
    for (Vector2 p : *outline) bounds = bounds.expand(p);
  const Rect2 area = l.blade_area();
  auto centred = [&](const std::vector<Vector2>& outline, double scale) {
    std::vector<Vector2> out;
    for (Vector2 p : outline) out.push_back(area.get_center() + (p - bounds.get_center()) * scale);
    return out;
  };
  const Rect2 column = l.reserved.grow(ForgeHudLayout::BLADE_COLUMN_GAP);
  double scale = std::min(area.size.x / bounds.size.x, area.size.y / bounds.size.y);
  while (reaches_into(centred(target, scale), column) || reaches_into(centred(live, scale), column))
    scale *= 0.999;
  return scale;
}

// The fit keeps both outlines out of the column and is never smaller than
// the largest centred scale that does: blades that reach the column (the
// default billet spread by heavy blows about its middle, in windows where
// its tip or its width runs toward the column, and in ones where it never
// does), and two shapes that show largest still centred, cut short where
// they first touch the column.
TEST(ForgeHudLayout, TheBladeFitsAsLargeAsTheColumnLetsIt) {
  const Vector2 windows[] = {{1280, 720}, {844, 390}, {960, 540}, {390, 844}, {1920, 1080}};
  auto check = [](ForgeHudLayout& l, const std::vector<Vector2>& target,
                  const std::vector<Vector2>& live, const std::string& what) {
    l.fit_blade(target, live);
    const Rect2 column = l.reserved.grow(ForgeHudLayout::BLADE_COLUMN_GAP - 0.05);
    EXPECT_FALSE(reaches_into(l.to_screen(target), column)) << what;
    EXPECT_FALSE(reaches_into(l.to_screen(live), column)) << what;
    EXPECT_GE(l.blade_scale, 0.999 * largest_centred_scale_clear_of_the_column(l, target, live))
        << what;
  };
  for (Vector2 size : windows) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    ForgeHudLayout l;
    l.lay_out(size);
    ForgeBladeModel model;
    model.configure(nullptr, ForgeSource{}, 8201);
    for (int blow = 0; blow <= 8; ++blow) {
      const std::vector<Vector2> live = model.get_polygon();
      check(l, model.get_target_polygon(), live, "blow " + std::to_string(blow));
      const size_t n = live.size();
      const size_t i = n / 4 + size_t(blow % 3);
      model.strike((live[i] + live[n - 1 - i]) * 0.5, 0.8);
    }
  }
  ForgeHudLayout l;
  l.lay_out(Vector2(1280, 720));
  // As tall for their length as the area: an edge of the diamond meets the
  // column's corner, the spike's tip the column's side.
  const std::vector<Vector2> diamond = {{0, 2.15}, {4.7, 0}, {9.4, 2.15}, {4.7, 4.3}};
  const std::vector<Vector2> spiked = {{0, 0},      {9.4, 0}, {9.4, 0.2}, {5, 0.5},
                                       {8.35, 4.3}, {4, 4.3}, {0, 2}};
  for (const auto& shape : {diamond, spiked}) {
    check(l, shape, shape, "a shape");
    EXPECT_LT(l.blade_scale,
              0.97 * std::min(l.blade_area().size.x / 9.4, l.blade_area().size.y / 4.3));
  }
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

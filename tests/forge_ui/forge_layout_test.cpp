// The forge layout on its own, with no screen or node: the rectangles from
// the window size, the blade fit and its mapping.
#include "forge_ui/forge_layout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "forge/forge_blade_model.h"
#include "forge/forge_results.h"

namespace vellicor {
namespace {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

const Vector2 WINDOWS[] = {{1280, 720}, {1920, 1080}, {960, 540}, {720, 1280}, {390, 844},
                           {844, 390},  {800, 600},   {859, 720}, {860, 560}};

std::string name_of(Vector2 size) {
  return std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
}

// What a player meets in every window: everything inside it, the header's
// meters and labels above the anvil, the controls apart from each other and
// from the texts, the column holding HEAT, DONE and the portrait in the
// anvil's bottom-right corner, RESET on the portrait, and the mode button a
// thumb-sized control in the anvil's lower left.
TEST(ForgeLayout, EveryWindowKeepsItsPartsInsideAndApart) {
  for (Vector2 size : WINDOWS) {
    SCOPED_TRACE(name_of(size));
    ForgeLayout l;
    l.lay_out(size);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.size, size);
    const Rect2 window(Vector2(), size);
    const std::pair<const char*, Rect2> parts[] = {{"title", l.title},
                                                   {"instruction", l.instruction},
                                                   {"state label", l.state_label},
                                                   {"heat meter", l.heat_meter},
                                                   {"body meter", l.integrity_meter},
                                                   {"HEAT", l.heat_button},
                                                   {"DONE", l.done_button},
                                                   {"mode button", l.mode_button},
                                                   {"portrait", l.portrait}};
    for (const auto& [what, r] : parts) {
      EXPECT_TRUE(window.encloses(r)) << what;
      EXPECT_GT(r.get_area(), 0.0) << what;
    }
    for (size_t i = 0; i < std::size(parts); ++i)
      for (size_t j = i + 1; j < std::size(parts); ++j)
        EXPECT_FALSE(parts[i].second.intersects(parts[j].second))
            << parts[i].first << " and " << parts[j].first;
    for (size_t i = 0; i < 5; ++i)  // the header's
      EXPECT_LE(parts[i].second.end().y, l.anvil.position.y + 1.0) << parts[i].first;
    EXPECT_TRUE(window.encloses(l.anvil));
    EXPECT_GE(l.anvil.position.y + 0.01, l.top_bar_height);
    for (const Rect2& r : {l.heat_button, l.done_button, l.portrait})
      EXPECT_TRUE(l.reserved.grow(0.01).encloses(r));
    EXPECT_TRUE(l.anvil.grow(0.01).encloses(l.reserved));
    EXPECT_NEAR(l.reserved.end().x, l.anvil.end().x, 0.01);
    EXPECT_NEAR(l.reserved.end().y, l.anvil.end().y, 0.01);
    EXPECT_TRUE(l.portrait.grow(0.01).encloses(l.reset_button));
    EXPECT_TRUE(l.anvil.encloses(l.mode_button));
    EXPECT_GE(l.mode_button.size.x, 150.0f);
    EXPECT_GE(l.mode_button.size.y, 48.0f);
    EXPECT_LT(l.mode_button.get_center().x, l.anvil.get_center().x);
    EXPECT_LE(l.anvil.end().y - l.mode_button.end().y, 90.0f);
    EXPECT_FALSE(l.mode_button.intersects(l.reserved));
    EXPECT_EQ(l.compact, size.x < 860 || size.y < 560);
  }
}

// A screen with no size yet lays out as the reference stage.
TEST(ForgeLayout, AScreenWithoutASizeLaysOutAsTheReferenceStage) {
  ForgeLayout reference;
  reference.lay_out(Vector2(1280, 720));
  for (Vector2 none : {Vector2(0, 0), Vector2(1, 500), Vector2(700, 1)}) {
    ForgeLayout l;
    l.lay_out(none);
    EXPECT_EQ(l.size, Vector2(1280, 720));
    EXPECT_EQ(l.anvil, reference.anvil);
    EXPECT_EQ(l.reserved, reference.reserved);
    EXPECT_EQ(l.mode_button, reference.mode_button);
  }
}

TEST(ForgeLayout, TheBladeFitCentresBothOutlinesAndTheMappingRoundTrips) {
  ForgeBladeModel model;
  model.configure(nullptr, ForgeSource{}, 20260624);
  ForgeLayout l;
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

// What the drawn blade keeps out of, grown by `gap`: the column of HEAT,
// DONE and the portrait, and the mode button with its hint.
std::vector<Rect2> controls(const ForgeLayout& l, double gap) {
  return {l.reserved.grow(gap), l.mode_button.merge(l.hint).grow(gap)};
}

bool reaches_a_control(const ForgeLayout& l, const std::vector<Vector2>& outline, double gap) {
  for (const Rect2& r : controls(l, gap))
    if (reaches_into(outline, r)) return true;
  return false;
}

// Centred in the blade area (the joint bounds' centre on the area's), the
// largest scale, stepped down from the area's own fit, at which neither
// outline reaches into a control.
double largest_centred_scale_clear_of_the_controls(const ForgeLayout& l,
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
  const double gap = ForgeLayout::BLADE_COLUMN_GAP;
  double scale = std::min(area.size.x / bounds.size.x, area.size.y / bounds.size.y);
  while (reaches_a_control(l, centred(target, scale), gap) ||
         reaches_a_control(l, centred(live, scale), gap))
    scale *= 0.999;
  return scale;
}

// The fit keeps both outlines out of the column and off the mode button
// and its hint, and is never smaller than the largest centred scale that
// does: blades that reach them (the default billet spread by heavy blows
// about its middle, in windows where its tip or its width runs toward the
// column, where it is low enough to cross the hint, and in ones where it
// never does), and two shapes that show largest still centred, cut short
// where they first touch the column.
TEST(ForgeLayout, TheBladeFitsAsLargeAsTheControlsLetIt) {
  const Vector2 windows[] = {{1280, 720}, {844, 390}, {960, 540}, {390, 844}, {1920, 1080}};
  auto check = [](ForgeLayout& l, const std::vector<Vector2>& target,
                  const std::vector<Vector2>& live, const std::string& what) {
    l.fit_blade(target, live);
    const double gap = ForgeLayout::BLADE_COLUMN_GAP - 0.05;
    EXPECT_FALSE(reaches_a_control(l, l.to_screen(target), gap)) << what;
    EXPECT_FALSE(reaches_a_control(l, l.to_screen(live), gap)) << what;
    EXPECT_GE(l.blade_scale, 0.999 * largest_centred_scale_clear_of_the_controls(l, target, live))
        << what;
  };
  for (Vector2 size : windows) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    ForgeLayout l;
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
  ForgeLayout l;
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

// Hot blows near the tip spread the billet past the column's corner: the
// view zooms out about the blade area's centre and never sets the blade off
// it (above the column, or beside it), where the next press at the same
// spot would find nothing.
TEST(ForgeLayout, HotBlowsNearTheTipKeepTheBladeCentredInItsArea) {
  for (Vector2 size : WINDOWS) {
    SCOPED_TRACE(name_of(size));
    ForgeLayout l;
    l.lay_out(size);
    ForgeBladeModel model;
    model.configure(nullptr, Dictionary{{"forge_heat", 0.95}}, 8201);
    for (int blow = 0; blow < 4; ++blow) {
      const std::vector<Vector2> live = model.get_polygon();
      const size_t i = live.size() / 2 - 3;  // near the tip
      model.strike((live[i] + live[live.size() - 1 - i]) * 0.5, 0.9);
      l.fit_blade(model.get_target_polygon(), model.get_polygon());
      Rect2 drawn(l.blade_to_screen(model.get_polygon().front()), Vector2());
      for (const auto& outline : {model.get_target_polygon(), model.get_polygon()})
        for (Vector2 p : outline) drawn = drawn.expand(l.blade_to_screen(p));
      EXPECT_LT(drawn.get_center().distance_to(l.blade_area().get_center()), 0.5) << blow;
    }
  }
}

TEST(ForgeLayout, TheBannerOnlyOnceFinishedAndTheToastBelowIt) {
  ForgeLayout l;
  l.lay_out(Vector2(1280, 720));
  EXPECT_EQ(l.banner_rect(nullptr), Rect2());
  EXPECT_EQ(l.banner_text_width(nullptr, 17), 0.0);
  ForgeResult result;
  result.weapon_class = "longsword";
  EXPECT_EQ(ForgeLayout::banner_text(result), "BLADE FINISHED  •  LONGSWORD");
  result.broken = true;
  result.weapon_class.clear();
  EXPECT_EQ(ForgeLayout::banner_text(result), "BLADE BROKE  •  BLADE");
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

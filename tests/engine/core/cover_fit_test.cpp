// Covering a window with a design-sized picture, and keeping a part of it
// whole where covering would cut it.
#include "engine/core/cover_fit.h"

#include <gtest/gtest.h>

namespace vellicor::engine {
namespace {

// Covering takes the larger of the two axis ratios, then brings the focus to the window's centre
// as far as the picture's edges allow.
TEST(CoverFit, CoversCentresOnTheFocusAndKeepsAPartWhole) {
  struct Case {
    const char* what;
    Vector2 window;
    Vector2 focus;
    Rect2 keep;
    double scale;
    Vector2 position;
    bool covers;
  };
  const Vector2 design(1000, 500);
  // With a 500×500 window the scale is 1. Focus x 100 would put the picture at 150, which is
  // clamped to 0. A part ending at x 980 pulls it from -250 to 500 - 980 = -480. In the 300×800
  // window covering needs 1.6, but the part, 600 wide, allows only 300 / 600 = 0.5, so the picture
  // no longer covers.
  const Case cases[] = {
      {"same shape", {1000, 500}, {500, 250}, {}, 1.0, {0, 0}, true},
      {"twice as wide: cut top and bottom", {2000, 500}, {500, 250}, {}, 2.0, {0, -250}, true},
      {"focus near an edge is clamped", {500, 500}, {100, 250}, {}, 1.0, {0, 0}, true},
      {"focus in the middle", {500, 500}, {500, 250}, {}, 1.0, {-250, 0}, true},
      {"a part that fits costs nothing",
       {500, 500},
       {500, 250},
       {300, 100, 400, 300},
       1.0,
       {-250, 0},
       true},
      {"the part pulls the picture over",
       {500, 500},
       {500, 250},
       {600, 100, 380, 300},
       1.0,
       {-480, 0},
       true},
      {"too narrow: the part sets the scale",
       {300, 800},
       {500, 250},
       {400, 100, 600, 200},
       0.5,
       {-200, 275},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CoverFit f = cover_fit(c.window, design, c.focus, c.keep);
    EXPECT_NEAR(f.scale, c.scale, 1e-9);
    EXPECT_NEAR(f.position.x, c.position.x, 1e-3);
    EXPECT_NEAR(f.position.y, c.position.y, 1e-3);
    EXPECT_EQ(f.covers, c.covers);
  }
  // The margin is kept clear on both sides.
  const CoverFit m = cover_fit({300, 800}, design, {500, 250}, Rect2(400, 100, 600, 200), 15);
  // A margin of 15 on each side leaves 270 for the part: 270 / 600 = 0.45.
  EXPECT_NEAR(m.scale, 0.45, 1e-9);
  EXPECT_NEAR(m.position.x + 400 * m.scale, 15, 1e-3);
  // No area anywhere: the identity.
  EXPECT_DOUBLE_EQ(cover_fit({0, 500}, design, {}).scale, 1.0);
  // A design without size gives no ratio to scale by.
  EXPECT_DOUBLE_EQ(cover_fit({500, 500}, {0, 0}, {}).scale, 1.0);
}

}  // namespace
}  // namespace vellicor::engine

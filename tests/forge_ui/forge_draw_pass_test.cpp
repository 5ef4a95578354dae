// The draw pass on a bare canvas item, fed a view of a blade with no
// screen: what each state adds to the frame.
#include "forge_ui/forge_draw_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/canvas/canvas_item.h"
#include "engine/core/clock.h"
#include "engine/render/draw_list.h"
#include "forge/forge_blade_model.h"
#include "forge_ui/forge_input.h"
#include "forge_ui/forge_layout.h"
#include "forge_ui/forge_strike_effects.h"
#include "test_support/paint_canvas.h"

namespace vellicor {
namespace {

using engine::DrawCommand;
using engine::Vector2;

using Canvas = test_support::PaintCanvas;

// The tests set the state of a hold, the effects and the finish directly, then look at what the
// pass puts in the draw list. No input events or running screen are involved.
class ForgeDrawPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pinned for the whole process, so anything drawn by the clock comes out the same on each run;
    // TearDown has to release it.
    engine::pin_ticks_usec(0);
    model.configure(nullptr, ForgeSource{}, 8201);
    layout.lay_out(Vector2(1280, 720));
    layout.fit_blade(model.get_target_polygon(), model.get_polygon());
  }
  void TearDown() override { engine::unpin_ticks(); }

  // Draws one frame and returns its strings in drawing order. The paint function refers to locals,
  // which works because redraw_now runs it before they go out of scope.
  std::vector<std::string> texts(const ForgeResult* finished = nullptr, bool aim = false) {
    Canvas canvas;
    const ForgeDrawView view{model, layout, hold, effects, finished, aim, Vector2(4.5, 0)};
    canvas.paint = [&](engine::CanvasItem& c) { pass.draw(c, view); };
    canvas.redraw_now();
    std::vector<std::string> out;
    for (const DrawCommand& c : canvas.get_draw_list().commands())
      if (c.kind == DrawCommand::Kind::STRING) out.push_back(c.text);
    return out;
  }
  // Matches a whole string, so "RELEASE" is not found inside a longer text.
  static bool has(const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
  }

  ForgeBladeModel model;
  ForgeLayout layout;
  ForgeInput hold;
  ForgeStrikeEffects effects;
  ForgeDrawPass pass;
};

TEST_F(ForgeDrawPassTest, AFreshBladeShowsTheAnvilTextsAndMetersOnly) {
  const auto all = texts();
  for (const char* t : {"BILLET", "THIN", "THICK", "hold • release", "HEAT", "BODY"})
    EXPECT_TRUE(has(all, t)) << t;
  EXPECT_FALSE(has(all, "RELEASE"));
}

TEST_F(ForgeDrawPassTest, AHoldDrawsTheGaugeAndAFinishTheBanner) {
  hold.start(1, Vector2(640, 400));
  hold.set_power(0.7);
  // The gauge is placed by hand, since no screen is there to do it.
  hold.place_gauge(Vector2(640, 400), layout);
  auto all = texts(nullptr, true);
  EXPECT_TRUE(has(all, "RELEASE"));
  EXPECT_TRUE(has(all, "70%"));
  EXPECT_TRUE(has(all, "MEDIUM"));  // the gauge's class turns heavy at 0.72
  effects.show_hint("EDGE · PRESS DOWN");
  all = texts(nullptr, true);
  EXPECT_TRUE(has(all, "EDGE · PRESS DOWN"));
  hold.stop();
  ForgeResult result;
  // The class id is lower case in the result and upper case on the banner.
  result.weapon_class = "longsword";
  // The banner follows the result passed in the view; the model itself is never finished here.
  all = texts(&result);
  EXPECT_FALSE(has(all, "RELEASE"));
  EXPECT_TRUE(has(all, "BLADE FINISHED  •  LONGSWORD"));
}

TEST_F(ForgeDrawPassTest, ThePlaquesAreWhatIsShown) {
  const auto plaques = [&](const ForgeResult* finished) {
    // Needs no canvas: the boxes come from the view alone.
    return ForgeDrawPass::plaques(
        ForgeDrawView{model, layout, hold, effects, finished, false, Vector2()});
  };
  EXPECT_EQ(plaques(nullptr).size(), 3u);  // the anvil and the two meters
  hold.start(1, Vector2(640, 400));
  hold.place_gauge(Vector2(640, 400), layout);
  effects.show_hint("FLAT · SPREAD");
  const auto held = plaques(nullptr);
  // The boxes come in a fixed order: the anvil and two meters first, then the gauge, then the
  // hint. The size is asserted before they are indexed.
  ASSERT_EQ(held.size(), 5u);
  EXPECT_TRUE(held[3].encloses(hold.gauge()));
  EXPECT_FALSE(held[4].intersects(held[3]));  // the hint keeps clear of the gauge
  // With the hold and the hint both gone, the banner takes the fourth place.
  hold.stop();
  effects.clear_hint();
  ForgeResult result;
  const auto finished = plaques(&result);
  ASSERT_EQ(finished.size(), 4u);
  EXPECT_EQ(finished[3], layout.banner_rect(&result));
}

// A change of mode right after a blow: nothing of the blow's hammer or
// sparks is drawn over the hint's box once its words are.
TEST_F(ForgeDrawPassTest, TheModeHintStandsOverTheLastBlowsHammer) {
  // Made before the hint, impact and sparks are set, yet its drawing must show them, so the view
  // has to refer to the effects and not copy them.
  const ForgeDrawView view{model, layout, hold, effects, nullptr, false, Vector2()};
  effects.show_hint("EDGE · PRESS DOWN");
  // The hint is the last plaque while nothing is finished.
  const engine::Rect2 box = ForgeDrawPass::plaques(view).back();
  // The blow lands 30 below the hint's box, close enough for the hammer above it to cross the box.
  effects.start_impact(Vector2(box.get_center().x, box.end().y + 30), 0.9);
  effects.spawn_sparks(Vector2(box.get_center().x, box.end().y + 30), 1.0, 0.9);
  Canvas canvas;
  canvas.paint = [&](engine::CanvasItem& c) { pass.draw(c, view); };
  canvas.redraw_now();
  const auto& cmds = canvas.get_draw_list().commands();
  const auto words = std::find_if(cmds.begin(), cmds.end(), [](const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::STRING && c.text == "EDGE · PRESS DOWN";
  });
  ASSERT_NE(words, cmds.end());
  int hammer_under = 0;
  for (auto c = cmds.begin(); c != cmds.end(); ++c) {
    if (c->kind != DrawCommand::Kind::LINE || c->points.empty()) continue;
    // Starts as an empty rectangle at the first point and grows to hold the others, so a slanted
    // line counts by its bounds.
    engine::Rect2 r(c->points.front(), Vector2());
    for (Vector2 p : c->points) r = r.expand(p);
    if (!r.intersects(box)) continue;
    // Commands are drawn in list order, so one that comes before the words lies under them.
    EXPECT_LT(c, words) << "a line over the hint's words";
    ++hammer_under;
  }
  EXPECT_GT(hammer_under, 0);  // the hammer does stand where the hint is
}

}  // namespace
}  // namespace vellicor

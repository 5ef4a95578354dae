// Tooltips through the GUI router: shown after a rest, above everything,
// inside the window, and gone on a press or when the pointer leaves.
#include "engine/ui/tooltip.h"

#include "engine/ui/button.h"
#include "engine/ui/gui_router.h"
#include "ui_test_support.h"

using namespace vellicor::engine;
using namespace vellicor::engine::ui_test;

namespace {

class TooltipTest : public UiTest {
 protected:
  TooltipTest() {
    button = add(std::make_unique<Button>("Hire", "Hire"));
    button->set_rect(Rect2(100, 100, 120, 40));
    button->set_tooltip_text("Hire recruit");
    plain = add(std::make_unique<Button>("Plain", "Plain"));
    plain->set_rect(Rect2(400, 100, 120, 40));
  }
  // Frames of a tenth of a second.
  void wait(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.1) tree.step(0.1);
  }
  TooltipLayer* layer() const { return GuiRouter::of(&tree)->get_tooltip_layer(); }
  bool shown() const { return layer() && layer()->is_tooltip_visible(); }

  Button* button = nullptr;
  Button* plain = nullptr;
};

}  // namespace

TEST_F(TooltipTest, ShowsAfterARestAboveEverythingAndInsideTheWindow) {
  move(Vector2(150, 120));
  wait(0.3);
  EXPECT_FALSE(shown()) << "not before the delay";
  wait(0.3);
  ASSERT_TRUE(shown());
  EXPECT_EQ(layer()->get_tooltip_text(), "Hire recruit");
  EXPECT_GE(layer()->get_layer(), TOOLTIP_CANVAS_LAYER);
  const Rect2 panel(layer()->get_panel()->get_position(), layer()->get_panel()->get_size());
  EXPECT_GT(panel.position.y, 120.0f) << "below the pointer";
  EXPECT_GT(panel.size.x, 40.0f);
  // The panel takes no pointer: what lies under it still gets the events.
  EXPECT_EQ(GuiRouter::of(&tree)->control_at(tree, panel.position + Vector2(2, 2)), nullptr);

  // Near the bottom right corner it turns back into the window.
  button->set_rect(Rect2(700, 570, 100, 30));
  move(Vector2(400, 300));
  move(Vector2(790, 590));
  wait(0.6);
  ASSERT_TRUE(shown());
  const TooltipPanel* p = layer()->get_panel();
  EXPECT_LE(p->get_position().x + p->get_size().x, 800.0f);
  EXPECT_LE(p->get_position().y + p->get_size().y, 590.0f);
}

TEST_F(TooltipTest, APressOrLeavingHidesIt) {
  move(Vector2(150, 120));
  wait(0.6);
  ASSERT_TRUE(shown());
  press(Vector2(150, 120));
  EXPECT_FALSE(shown());
  release(Vector2(150, 120));
  wait(1.0);
  EXPECT_FALSE(shown()) << "a press dismisses it until the pointer comes back";

  move(Vector2(300, 300));
  move(Vector2(150, 120));
  wait(0.6);
  ASSERT_TRUE(shown());
  move(Vector2(450, 120));  // onto a button without a tooltip
  EXPECT_FALSE(shown());
  wait(1.0);
  EXPECT_FALSE(shown());

  // Resting on it, then leaving before the delay: nothing shows.
  move(Vector2(150, 120));
  wait(0.3);
  move(Vector2(300, 300));
  wait(1.0);
  EXPECT_FALSE(shown());

  // A hidden control's tooltip goes with it.
  move(Vector2(150, 120));
  wait(0.6);
  ASSERT_TRUE(shown());
  button->hide();
  EXPECT_FALSE(shown());
}

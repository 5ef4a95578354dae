// The pause menu's continue button: its rectangle and edges, the signal,
// and presses that must reach the map behind it.
#include <gtest/gtest.h>

#include "parchment_test_support.h"
#include "parchment_widgets/parchment_pause_menu.h"

using namespace vellicor;
using namespace vellicor::engine;
using vellicor::test::ParchmentTree;

// The tree's press, touch and move return true when the catcher heard the event, so true means the
// menu let it through and false that the menu took it.
TEST(ParchmentPauseMenu, HiddenUntilShownAndThenOnlyTheContinueButtonTakesPresses) {
  ParchmentTree t;
  auto* menu = t.add(std::make_unique<ParchmentPauseMenu>());
  int continues = 0;
  menu->continue_requested.connect([&] { ++continues; });
  EXPECT_FALSE(menu->is_showing());
  EXPECT_EQ(menu->get_panel_size(), Vector2(320, 188));
  EXPECT_EQ(menu->get_avoidance_padding(), 18);
  EXPECT_EQ(menu->get_continue_rect(), Rect2(94, 106, 132, 54));
  // The point lies inside the button's rectangle, 94 to 226 across and 106 to 160 down, so it
  // would count if the menu were showing.
  EXPECT_TRUE(t.press(Vector2(150, 130))) << "hidden: even the button's spot passes on";
  EXPECT_EQ(continues, 0);

  menu->show_at(Vector2(1000, 200));
  EXPECT_TRUE(menu->is_showing());
  EXPECT_EQ(menu->get_position(), Vector2(1000, 200));
  struct Case {
    Vector2 panel_point;
    bool hits;
  };
  // The left and top edges belong to the button, the right and bottom ones (94 + 132 = 226, 106 +
  // 54 = 160) do not. {20, 20} is on the panel but off the button, and still passes on.
  const Case cases[] = {
      {{94, 106}, true},   {{225.9f, 159.9f}, true}, {{226, 130}, false},
      {{150, 160}, false}, {{93.9f, 130}, false},    {{20, 20}, false},
  };
  for (const Case& c : cases) {
    const int before = continues;
    const bool passed_on = t.press(Vector2(1000, 200) + c.panel_point);
    EXPECT_EQ(passed_on, !c.hits) << c.panel_point.x << "," << c.panel_point.y;
    EXPECT_EQ(continues - before, c.hits ? 1 : 0);
  }
  // Touch too; releases and motion are not its business.
  EXPECT_FALSE(t.touch(Vector2(1094, 306), true));
  EXPECT_TRUE(t.touch(Vector2(1094, 306), false));
  EXPECT_TRUE(t.move(Vector2(1094, 306)));
  // Two hits from the table and one touch down make three.
  EXPECT_EQ(continues, 3);

  menu->hide_menu();
  EXPECT_FALSE(menu->is_showing());
  EXPECT_TRUE(t.press(Vector2(1094, 306)));
  EXPECT_EQ(continues, 3);
}

TEST(ParchmentPauseMenu, SetUpHidesAMenuShownBeforeIt) {
  ParchmentTree t;
  auto menu = std::make_unique<ParchmentPauseMenu>();
  // Shown before it enters the tree, the menu loses that state in add(), so callers have to show
  // it after adding it.
  menu->show_at(Vector2(5, 5));
  auto* m = t.add(std::move(menu));
  EXPECT_FALSE(m->is_showing());
  m->redraw_now();
  EXPECT_TRUE(m->get_draw_list().commands().empty()) << "a hidden menu draws nothing";
}

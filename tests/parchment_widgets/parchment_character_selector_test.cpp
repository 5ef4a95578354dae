// The character selector's plates, focus and confirmation, with three,
// four and fewer than two candidates.
#include <gtest/gtest.h>

#include <vector>

#include "parchment_test_support.h"
#include "parchment_widgets/parchment_character_selector.h"

using namespace vellicor;
using namespace vellicor::engine;
using vellicor::test::ParchmentTree;

namespace {

const Rect2 CENTRE(240, 40, 280, 350);
const Rect2 LEFT(34, 89, 166, 252);
const Rect2 RIGHT(560, 89, 166, 252);

// Reaches the focus directly, as no press can put it on a plate hidden
// behind the centre.
class Focusable : public ParchmentCharacterSelector {
 public:
  void set_focus(int index) { _focused_candidate_index = index; }
};

struct SelectorScene : ParchmentTree {
  explicit SelectorScene(int count = 3) {
    auto s = std::make_unique<Focusable>();
    s->set_candidate_count(count);
    selector = add(std::move(s));
    selector->show_at(Vector2());
    selector->candidate_selected.connect([this](int i) { selected.push_back(i); });
  }
  bool press_in(Rect2 plate) { return press(plate.get_center()); }
  void focus(int index) { selector->set_focus(index); }
  Focusable* selector = nullptr;
  std::vector<int> selected;
};

}  // namespace

TEST(ParchmentCharacterSelector, SideOrderPutsTheLowerIndexOnTheLeft) {
  struct Case {
    Rect2 press_first;  // from the fresh focus on 1
    int focused, left, right;
  };
  const Case cases[] = {{LEFT, 0, 1, 2}, {CENTRE, 1, 0, 2}, {RIGHT, 2, 0, 1}};
  for (const Case& c : cases) {
    SelectorScene s;
    s.press_in(c.press_first);
    ASSERT_EQ(s.selector->get_focused_candidate_index(), c.focused);
    const std::vector<Rect2> rects = s.selector->get_candidate_rects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[size_t(c.focused)], CENTRE);
    EXPECT_EQ(rects[size_t(c.left)], LEFT);
    EXPECT_EQ(rects[size_t(c.right)], RIGHT);
  }
}

TEST(ParchmentCharacterSelector, FocusThenConfirm) {
  SelectorScene s;
  EXPECT_FALSE(s.press_in(CENTRE));
  EXPECT_EQ(s.selected, std::vector<int>{1}) << "a fresh selector confirms candidate 1 at once";
  EXPECT_EQ(s.selector->get_confirmed_candidate_index(), 1);

  EXPECT_FALSE(s.press_in(LEFT));
  EXPECT_EQ(s.selector->get_focused_candidate_index(), 0);
  EXPECT_EQ(s.selected.size(), 1u) << "focusing emits nothing";
  EXPECT_FALSE(s.touch(CENTRE.get_center(), true));
  EXPECT_EQ(s.selected, (std::vector<int>{1, 0}));
  EXPECT_FALSE(s.press_in(CENTRE));
  EXPECT_EQ(s.selected, (std::vector<int>{1, 0, 0})) << "each further press confirms again";
  EXPECT_TRUE(s.selector->is_showing()) << "confirming does not hide";

  // Outside every plate, and in the gap between plates: nothing, passed on.
  for (Vector2 at : {Vector2(10, 10), Vector2(220, 200), Vector2(540, 200), Vector2(750, 420)})
    EXPECT_TRUE(s.press(at)) << at.x << "," << at.y;
  EXPECT_EQ(s.selected.size(), 3u);
  EXPECT_EQ(s.selector->get_focused_candidate_index(), 0);

  // Shown again: the confirmation is cleared, the focus kept.
  s.selector->hide_selector();
  EXPECT_TRUE(s.press_in(CENTRE)) << "hidden: ignored";
  s.selector->show_at(Vector2(100, 50));
  EXPECT_EQ(s.selector->get_confirmed_candidate_index(), -1);
  EXPECT_EQ(s.selector->get_focused_candidate_index(), 0);
  EXPECT_EQ(s.selector->get_position(), Vector2(100, 50));
}

TEST(ParchmentCharacterSelector, WithFourTheExtraPlateHidesBehindTheCentreAndWinsInIndexOrder) {
  SelectorScene s(4);
  const Rect2 behind(297, 89, 166, 252);
  EXPECT_EQ(s.selector->get_candidate_rects()[3], behind);
  // Pressed, the centre goes to the focus (1), which comes before 3.
  s.press_in(CENTRE);
  EXPECT_EQ(s.selected, std::vector<int>{1});

  // The focus on 3 (a map may set it up so): the side order is 0, 1, 2, and
  // 2 stands behind the centre, so a press in the overlap reaches 2 first.
  s.focus(3);
  std::vector<Rect2> rects = s.selector->get_candidate_rects();
  EXPECT_EQ(rects[0], LEFT);
  EXPECT_EQ(rects[1], RIGHT);
  EXPECT_EQ(rects[2], behind);
  EXPECT_EQ(rects[3], CENTRE);
  EXPECT_FALSE(s.press(Vector2(380, 215)));
  EXPECT_EQ(s.selector->get_focused_candidate_index(), 2);
  EXPECT_EQ(s.selected.size(), 1u);
  rects = s.selector->get_candidate_rects();
  EXPECT_EQ(rects[2], CENTRE);
  EXPECT_EQ(rects[3], behind);
}

TEST(ParchmentCharacterSelector, FewerThanTwoCandidatesLayOutOnePlateAndNeverIndexPastIt) {
  for (int count : {1, 0, -2}) {
    SelectorScene s(count);
    EXPECT_EQ(s.selector->get_focused_candidate_index(), 0) << count;
    ASSERT_EQ(s.selector->get_candidate_rects(), std::vector<Rect2>{CENTRE});
    EXPECT_TRUE(s.press_in(LEFT));
    EXPECT_FALSE(s.press_in(CENTRE));
    EXPECT_EQ(s.selected, std::vector<int>{0});
    s.selector->redraw_now();
    EXPECT_FALSE(s.selector->get_draw_list().commands().empty());
  }
  // Lowering the count moves a focus that would stand past the plates.
  SelectorScene s;
  s.press_in(RIGHT);
  ASSERT_EQ(s.selector->get_focused_candidate_index(), 2);
  s.selector->set_candidate_count(2);
  EXPECT_EQ(s.selector->get_focused_candidate_index(), 1);
  EXPECT_EQ(s.selector->get_candidate_rects().size(), 2u);
}

TEST(ParchmentCharacterSelector, HoverLightensAPlateAndEmitsNothing) {
  SelectorScene s;
  EXPECT_TRUE(s.move(LEFT.get_center()));
  EXPECT_EQ(s.selector->get_hovered_candidate_index(), 0);
  EXPECT_TRUE(s.selector->is_redraw_queued());
  s.selector->redraw_now();
  // After the panel's five commands, the first plate drawn is candidate 0's fill.
  const auto& cmds = s.selector->get_draw_list().commands();
  ASSERT_GT(cmds.size(), 5u);
  EXPECT_TRUE(cmds[5].color.is_equal_approx(Color(0.27, 0.15, 0.09, 0.52).lightened(0.12)));
  EXPECT_TRUE(s.move(Vector2(5, 5)));
  EXPECT_EQ(s.selector->get_hovered_candidate_index(), -1);
  EXPECT_TRUE(s.selected.empty());
}

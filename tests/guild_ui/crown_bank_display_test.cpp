// The crown display: plain and animated balances, the count's easing, the
// icon pulse and shake, the toast's fade, and saturation.
#include "guild_ui/crown_bank_display.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "engine/ui/label.h"

namespace vellicor {
namespace {

using Change = std::tuple<int64_t, int64_t, int64_t>;

// Holds one display in its own tree and records each balance_changed signal in seen_ as old value,
// new value and change. A test calls make() first, because the display is null until then.
class DisplayTest : public ::testing::Test {
 protected:
  // The balance is set before the display enters the tree, so it acts as the starting setting. The
  // handler is connected afterwards and so can't record a signal sent during entry.
  CrownBankDisplay* make(int64_t start) {
    auto d = std::make_unique<CrownBankDisplay>();
    d->balance = start;
    display_ = static_cast<CrownBankDisplay*>(tree_.set_current_scene(std::move(d)));
    display_->balance_changed.connect(
        [this](int64_t a, int64_t b, int64_t c) { seen_.emplace_back(a, b, c); });
    return display_;
  }
  // Time passes in small steps, as in frames. The 1e-9 keeps a rounding error in the sum from
  // adding a step: 0.25 s is five steps of 0.05.
  void run(double seconds, double step = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += step) tree_.step(step);
  }
  std::string shown() const { return display_->get_balance_label()->get_text(); }

  engine::SceneTree tree_;
  CrownBankDisplay* display_ = nullptr;
  std::vector<Change> seen_;
};

TEST_F(DisplayTest, StartsAtItsSettingWithoutSignals) {
  make(-5);
  EXPECT_EQ(display_->get_balance(), 0);
  EXPECT_EQ(display_->balance, 0);
  EXPECT_EQ(display_->get_size(), engine::Vector2(176, 50));
  EXPECT_EQ(display_->get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
  // Without the animated flag the label changes at once, with no signal and no toast. Negative
  // values are raised to 0 here as well as in the starting setting.
  display_->set_balance(-5);
  EXPECT_EQ(shown(), "0");
  display_->set_balance(250);
  EXPECT_EQ(shown(), "250");
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(display_->get_change_state(), "neutral");
}

TEST_F(DisplayTest, CountsWithEaseOutAndPulsesTheIcon) {
  make(100);
  display_->set_balance(200, true);
  EXPECT_EQ(seen_, (std::vector<Change>{{100, 200, 100}}));
  EXPECT_EQ(display_->get_delta_text(), "+100");
  EXPECT_EQ(display_->get_change_state(), "gain");
  run(0.25);
  // An even count over the half second would show 150 here. 188 means that most of the change
  // comes early.
  EXPECT_EQ(display_->get_displayed_balance(), 188);
  EXPECT_EQ(shown(), "188");
  EXPECT_NEAR(display_->get_icon_scale(), 1.11, 1e-9) << "mid-count pulse";
  run(0.25);
  EXPECT_EQ(display_->get_displayed_balance(), 200);
  EXPECT_EQ(display_->get_icon_scale(), 1.0);
  // The toast: full until 0.6136 s, about 0.494 at 0.9 s, gone at 1.18 s.
  run(0.4);
  EXPECT_NEAR(display_->get_delta_opacity(), 0.494, 1e-3);
  EXPECT_TRUE(display_->get_delta_label()->is_visible());
  run(0.3);
  EXPECT_EQ(display_->get_change_state(), "neutral");
  EXPECT_EQ(display_->get_delta_text(), "");
  EXPECT_FALSE(display_->get_delta_label()->is_visible());
}

TEST_F(DisplayTest, LossesFloorAtZeroShakeAndShowTheirSign) {
  make(30);
  // Only 30 can be taken, so the toast and the signal carry -30, not the -100 asked for.
  display_->apply_delta(-100);
  EXPECT_EQ(display_->get_balance(), 0);
  EXPECT_EQ(display_->get_delta_text(), "-30");
  EXPECT_EQ(seen_, (std::vector<Change>{{30, 0, -30}}));
  EXPECT_EQ(display_->get_change_state(), "loss");
  run(0.05);
  EXPECT_NE(display_->get_icon_shake(), 0.0);
  EXPECT_LT(display_->get_icon_scale(), 1.0);
  run(0.4);
  EXPECT_EQ(display_->get_icon_shake(), 0.0);
  seen_.clear();
  // With the balance already at 0, a further loss changes nothing, and neither does a change of 0,
  // so no signal is sent.
  display_->apply_delta(-10);
  display_->apply_delta(0);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(DisplayTest, ASecondChangeContinuesFromTheNumberOnScreen) {
  make(100);
  display_->apply_delta(100);
  run(0.2);
  const int64_t mid = display_->get_displayed_balance();
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 200);
  display_->apply_delta(-50);
  EXPECT_EQ(display_->get_delta_text(), "-50");
  // A step of no time refreshes the display without moving the count on. It must still show mid:
  // starting again from 200 would make the number jump.
  tree_.step(0.0);
  EXPECT_EQ(display_->get_displayed_balance(), mid);
  // 1.1 s is just short of the toast's 1.18 s, and the next 0.1 s passes it. The count ends at 200
  // - 50 = 150.
  run(1.1);
  EXPECT_EQ(display_->get_change_state(), "loss") << "the toast runs its full time again";
  run(0.1);
  EXPECT_EQ(display_->get_displayed_balance(), 150);
  // The same value, animated: ends the count and toast at once, no signal.
  display_->apply_delta(25);
  seen_.clear();
  display_->set_balance(175, true);
  EXPECT_EQ(display_->get_displayed_balance(), 175);
  EXPECT_EQ(display_->get_change_state(), "neutral");
  EXPECT_TRUE(seen_.empty());
}

TEST_F(DisplayTest, HugeChangesSaturate) {
  const int64_t top = std::numeric_limits<int64_t>::max();
  make(top - 1);
  // The plain sum would overflow int64_t. The balance stops at the top, one above the start, so
  // the toast says +1.
  display_->apply_delta(top);
  EXPECT_EQ(display_->get_balance(), top);
  EXPECT_EQ(display_->get_delta_text(), "+1");
  // The lowest int64_t has no positive counterpart, so it can't simply be negated. Added to the
  // top value it gives -1, which is floored to 0.
  display_->apply_delta(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(display_->get_balance(), 0);
}

}  // namespace
}  // namespace vellicor

// The crown purse: starting balances, refusals, signals, and saturation.
#include "economy/player_bank.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

namespace vellicor {
namespace {

using Change = std::tuple<int64_t, int64_t, int64_t>;

// Table cases run against a fresh purse each, so no row depends on an earlier one. The listener
// records old balance, new balance and difference, which lets a row with an empty list prove that
// nothing was announced.
TEST(PlayerBank, SpendAndAdd) {
  EXPECT_EQ(PlayerBank().get_balance(), 500);
  EXPECT_EQ(PlayerBank(-20).get_balance(), 0);
  EXPECT_EQ(PlayerBank(7).get_balance(), 7);

  struct Case {
    const char* op;
    int64_t amount;
    bool result;
    int64_t balance_after;
    std::vector<Change> signals;
  };
  // Spending 501 from 500 is refused whole, leaving 500, while spending 0 succeeds without a
  // signal. Adding -3 is ignored rather than treated as a spend.
  const Case cases[] = {
      {"spend", -5, false, 500, {}},
      {"spend", 501, false, 500, {}},
      {"spend", 0, true, 500, {}},
      {"spend", 500, true, 0, {{500, 0, -500}}},
      {"spend", 120, true, 380, {{500, 380, -120}}},
      {"add", 0, true, 500, {}},
      {"add", -3, true, 500, {}},
      {"add", 25, true, 525, {{500, 525, 25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.amount));
    PlayerBank bank;
    std::vector<Change> seen;
    bank.balance_changed.connect(
        [&](int64_t a, int64_t b, int64_t d) { seen.emplace_back(a, b, d); });
    // The result column is compared for spend rows only.
    if (std::string(c.op) == "spend")
      EXPECT_EQ(bank.spend(c.amount), c.result);
    else
      bank.add(c.amount);
    EXPECT_EQ(bank.get_balance(), c.balance_after);
    EXPECT_EQ(seen, c.signals);
  }
  PlayerBank bank(10);
  EXPECT_TRUE(bank.can_spend(10));
  EXPECT_FALSE(bank.can_spend(11));
  EXPECT_FALSE(bank.can_spend(-1));
}

TEST(PlayerBank, AddingPastTheTopSaturates) {
  const int64_t top = std::numeric_limits<int64_t>::max();
  // Only 5 crowns of room remain, so adding 100 stops at the maximum and the signal reports the 5
  // gained, not the 100 asked for.
  PlayerBank bank(top - 5);
  std::vector<Change> seen;
  bank.balance_changed.connect(
      [&](int64_t a, int64_t b, int64_t d) { seen.emplace_back(a, b, d); });
  bank.add(100);
  EXPECT_EQ(bank.get_balance(), top);
  EXPECT_EQ(seen, (std::vector<Change>{{top - 5, top, 5}}));
  bank.add(1);
  EXPECT_EQ(seen.size(), 1u) << "no real change, no signal";
  EXPECT_TRUE(bank.spend(top));
  EXPECT_EQ(bank.get_balance(), 0);
  // The lower end holds too: one below the minimum stays at the minimum instead of overflowing.
  EXPECT_EQ(saturating_add(std::numeric_limits<int64_t>::min(), -1),
            std::numeric_limits<int64_t>::min());
}

}  // namespace
}  // namespace vellicor

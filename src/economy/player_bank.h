// PlayerBank: the guild's purse of crowns. One whole-number balance that
// starts at 500, never goes below 0, refuses to spend more than it holds or a
// negative amount, and announces every real change. Shared by its owner and
// the screens that show or spend it (hold it by std::shared_ptr).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace vellicor {

class PlayerBank : public engine::Object {
 public:
  static constexpr int64_t DEFAULT_STARTING_CROWNS = 500;

  explicit PlayerBank(int64_t starting_balance = DEFAULT_STARTING_CROWNS);
  std::string get_class_name() const override { return "PlayerBank"; }

  int64_t get_balance() const { return balance_; }
  bool can_spend(int64_t amount) const { return amount >= 0 && balance_ >= amount; }
  // False (and nothing changes) when can_spend is false.
  bool spend(int64_t amount);
  // Amounts of 0 or less are ignored; the balance saturates at the int64 top.
  void add(int64_t amount);

  // (previous_balance, current_balance, delta), delta never 0.
  engine::Signal<int64_t, int64_t, int64_t> balance_changed;

 private:
  void change_by(int64_t change);

  int64_t balance_ = 0;
};

// a + b held in the int64 range (money and counters never wrap).
int64_t saturating_add(int64_t a, int64_t b);

}  // namespace vellicor

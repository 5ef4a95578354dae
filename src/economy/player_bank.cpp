/*
 * Routes spending and earning through change_by, which clamps the balance and emits
 * balance_changed only after storing the new value.
 */
#include "economy/player_bank.h"

#include <algorithm>
#include <limits>

namespace vellicor {

int64_t saturating_add(int64_t a, int64_t b) {
  int64_t r;
  // Overflow needs two operands of the same sign, so b's sign alone tells which end was passed.
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

PlayerBank::PlayerBank(int64_t starting_balance)
    : balance_(std::max<int64_t>(starting_balance, 0)) {}

bool PlayerBank::spend(int64_t amount) {
  if (!can_spend(amount)) return false;
  change_by(-amount);
  return true;
}

void PlayerBank::add(int64_t amount) {
  if (amount <= 0) return;
  change_by(amount);
}

void PlayerBank::change_by(int64_t change) {
  if (change == 0) return;
  const int64_t previous = balance_;
  balance_ = std::max<int64_t>(saturating_add(previous, change), 0);
  // Clamping can shorten the change, so listeners get the real difference.
  const int64_t actual = balance_ - previous;
  if (actual != 0) balance_changed.emit(previous, balance_, actual);
}

}  // namespace vellicor

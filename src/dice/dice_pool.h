// N dice of S sides with a flat modifier, rolled with the pool's own
// generator: seeded from the process generator when made, or with_seed for
// a repeatable sequence.
#pragma once

#include <cstdint>

#include "dice/dice_roll_result.h"
#include "engine/core/rng.h"

namespace vellicor {

class DicePool {
 public:
  // A pool past this many dice is cut down to it (a roll keeps every die).
  static constexpr int64_t MAX_DICE_COUNT = 10000;
  static constexpr int64_t MAX_SIDES = 1'000'000'000;

  int64_t sides = 2;  // at least 2
  int64_t count = 1;  // at least 1
  int64_t modifier = 0;

  // Sides below 2 are raised to 2 and a count below 1 to 1, each with one
  // log line naming the fault.
  DicePool(int64_t p_sides, int64_t p_count = 1, int64_t p_modifier = 0);

  // Reseeds the generator; returns this pool.
  DicePool& with_seed(int64_t seed);
  // Replaces the modifier for later rolls; returns this pool.
  DicePool& with_modifier(int64_t p_modifier);
  // `count` uniform whole numbers from 1 to `sides`, in order.
  DiceRollResult roll();

 private:
  engine::Rng rng_;
};

}  // namespace vellicor

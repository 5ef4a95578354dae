// Dice pools in the usual NdS+M notation. The rules modules take their die
// rolls from their callers; this library is for code that has to roll.
#pragma once

#include <cstdint>

#include "dice/dice_pool.h"
#include "dice/dice_roll_result.h"

namespace vellicor {

class Dice {
 public:
  static DicePool d(int64_t sides, int64_t count = 1, int64_t modifier = 0);
  static DicePool d4(int64_t count = 1, int64_t modifier = 0) { return d(4, count, modifier); }
  static DicePool d6(int64_t count = 1, int64_t modifier = 0) { return d(6, count, modifier); }
  static DicePool d8(int64_t count = 1, int64_t modifier = 0) { return d(8, count, modifier); }
  static DicePool d10(int64_t count = 1, int64_t modifier = 0) { return d(10, count, modifier); }
  static DicePool d12(int64_t count = 1, int64_t modifier = 0) { return d(12, count, modifier); }
  static DicePool d20(int64_t count = 1, int64_t modifier = 0) { return d(20, count, modifier); }
  static DicePool d100(int64_t count = 1, int64_t modifier = 0) { return d(100, count, modifier); }
  // A new pool rolled once.
  static DiceRollResult roll(int64_t sides, int64_t count = 1, int64_t modifier = 0);
};

}  // namespace vellicor

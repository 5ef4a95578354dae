/*
 * Both helpers build a fresh DicePool, which seeds itself and clamps what it is given.
 */
#include "dice/dice.h"

namespace vellicor {

DicePool Dice::d(int64_t sides, int64_t count, int64_t modifier) {
  return DicePool(sides, count, modifier);
}

DiceRollResult Dice::roll(int64_t sides, int64_t count, int64_t modifier) {
  return DicePool(sides, count, modifier).roll();
}

}  // namespace vellicor

// One roll of a dice pool: the rolls in order, the modifier, and the total
// and NdS+M notation worked out on every read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor {

class DiceRollResult {
 public:
  int64_t sides = 0;
  std::vector<int64_t> rolls;  // one per die, in rolling order
  int64_t modifier = 0;

  DiceRollResult(int64_t p_sides = 0, std::vector<int64_t> p_rolls = {}, int64_t p_modifier = 0);
  // The rolls taken as whole numbers (non-numbers count 0).
  DiceRollResult(int64_t p_sides, const engine::Array& p_rolls, int64_t p_modifier = 0);

  int64_t count() const { return int64_t(rolls.size()); }
  int64_t total() const;
  // "2d6+3", "1d20", "3d8-2".
  std::string notation() const;
  // {notation, sides, count, rolls, modifier, total}.
  engine::Dictionary to_dictionary() const;
  // "2d6+1 [3, 5] = 9".
  std::string to_string() const;
};

}  // namespace vellicor

/*
 * Derives the total, notation and dictionary of a roll from three public fields. Both constructors
 * bound the modifier, while total() bounds each roll as it sums, since rolls can be changed after
 * construction. Nothing derived is stored, so to_dictionary() and to_string() go through
 * notation() and total() on each call.
 */
#include "dice/dice_roll_result.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {
constexpr int64_t MODIFIER_LIMIT = 1'000'000'000;
int64_t clamp_modifier(int64_t m) {
  return std::clamp(m, -MODIFIER_LIMIT, MODIFIER_LIMIT);
}
}  // namespace

// The rolls are kept as given here. A roll of 2,000,000,000 is listed in full by to_string() but
// adds 1,000,000,000 in total().
DiceRollResult::DiceRollResult(int64_t p_sides, std::vector<int64_t> p_rolls, int64_t p_modifier)
    : sides(p_sides), rolls(std::move(p_rolls)), modifier(clamp_modifier(p_modifier)) {}

DiceRollResult::DiceRollResult(int64_t p_sides, const Array& p_rolls, int64_t p_modifier)
    : sides(p_sides), modifier(clamp_modifier(p_modifier)) {
  rolls.reserve(size_t(p_rolls.size()));
  for (const Variant& r : p_rolls) {
    // Non-numbers count 0, and so does NaN: it passes the clamp unchanged and
    // has no integer value.
    int64_t v = 0;
    // Floats are clamped before the cast, because converting a double outside the int64_t range is
    // undefined. The cast drops the fraction toward zero: 3.9 gives 3 and -3.9 gives -3.
    if (r.is_int())
      v = r.as_int();
    else if (r.is_float() && !std::isnan(r.as_float()))
      v = int64_t(std::clamp(r.as_float(), -double(MODIFIER_LIMIT), double(MODIFIER_LIMIT)));
    rolls.push_back(std::clamp(v, -MODIFIER_LIMIT, MODIFIER_LIMIT));
  }
}

int64_t DiceRollResult::total() const {
  int64_t sum = modifier;
  for (int64_t r : rolls) sum += std::clamp(r, -MODIFIER_LIMIT, MODIFIER_LIMIT);
  return sum;
}

std::string DiceRollResult::notation() const {
  std::string s = engine::format("%dd%d", count(), sides);
  if (modifier > 0) s += engine::format("+%d", modifier);
  // A negative number prints its own minus sign, and a zero modifier adds nothing.
  if (modifier < 0) s += engine::format("%d", modifier);
  return s;
}

Dictionary DiceRollResult::to_dictionary() const {
  Dictionary d;
  d.set("notation", notation());
  d.set("sides", sides);
  d.set("count", count());
  d.set("rolls", engine::to_array(rolls));
  d.set("modifier", modifier);
  d.set("total", total());
  return d;
}

std::string DiceRollResult::to_string() const {
  std::string s = notation() + " [";
  for (size_t i = 0; i < rolls.size(); ++i) {
    if (i) s += ", ";
    s += std::to_string(rolls[i]);
  }
  return s + "] = " + std::to_string(total());
}
}  // namespace vellicor

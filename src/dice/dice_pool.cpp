/*
 * Rolls a pool of equal dice from a generator of its own. The constructor clamps its arguments and
 * seeds that generator from the global one; with_seed replaces the seed, so that the same rolls
 * can be repeated.
 */
#include "dice/dice_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace vellicor {

namespace {
constexpr int64_t MODIFIER_LIMIT = 1'000'000'000;
// Unlike sides and count, a modifier beyond the limit is cut without a warning: 2'000'000'000
// becomes 1'000'000'000.
int64_t clamp_modifier(int64_t m) {
  return std::clamp(m, -MODIFIER_LIMIT, MODIFIER_LIMIT);
}
}  // namespace

DicePool::DicePool(int64_t p_sides, int64_t p_count, int64_t p_modifier)
    : sides(p_sides), count(p_count), modifier(clamp_modifier(p_modifier)) {
  if (sides < 2) {
    engine::log_warn("Dice must have at least 2 sides.");
    sides = 2;
  } else if (sides > MAX_SIDES) {
    engine::log_warn(engine::format("Dice may have at most %d sides.", MAX_SIDES));
    sides = MAX_SIDES;
  }
  if (count < 1) {
    engine::log_warn("Dice count must be at least 1.");
    count = 1;
  } else if (count > MAX_DICE_COUNT) {
    engine::log_warn(engine::format("Dice count may be at most %d.", MAX_DICE_COUNT));
    count = MAX_DICE_COUNT;
  }
  // Each new pool advances the global generator by two draws, even when with_seed follows.
  engine::Rng& source = engine::global_rng();
  rng_.set_seed((uint64_t(source.randi()) << 32) | source.randi());
}

DicePool& DicePool::with_seed(int64_t seed) {
  rng_.set_seed(uint64_t(seed));
  return *this;
}

DicePool& DicePool::with_modifier(int64_t p_modifier) {
  modifier = clamp_modifier(p_modifier);
  return *this;
}

DiceRollResult DicePool::roll() {
  // The fields are public; a later change must not break the clamps.
  int64_t s = std::clamp<int64_t>(sides, 2, MAX_SIDES);
  // Corrected silently and only for this roll: a count set to 0 rolls one die, and the field stays
  // 0.
  int64_t n = std::clamp<int64_t>(count, 1, MAX_DICE_COUNT);
  std::vector<int64_t> rolls;
  rolls.reserve(size_t(n));
  for (int64_t i = 0; i < n; ++i) rolls.push_back(rng_.randi_range(1, s));
  return DiceRollResult(s, std::move(rolls), modifier);
}

}  // namespace vellicor

// One character's hero point pool (0 to 3) and the two ways to spend it.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eRecoveryState;

class PF2eHeroPoints : public engine::Object {
 public:
  static constexpr int64_t STARTING_POINTS = 1;
  static constexpr int64_t MAX_POINTS = 3;

  int64_t points = STARTING_POINTS;  // always 0 to 3

  explicit PF2eHeroPoints(int64_t starting_points = STARTING_POINTS);

  // A negative amount counts as 0.
  void award(int64_t amount = 1);
  void end_session() { points = 0; }
  // One point for a fortune reroll: {spent, original_result, reroll_result,
  // result, must_use_second, fortune, points}; without points `result` is
  // the first result.
  engine::Dictionary spend_for_reroll(int64_t first_result, int64_t reroll_result);
  // All points to stay alive: the state (changed in place) is at 0 HP, not
  // dying, unconscious and not dead, wounded unchanged. {spent, points,
  // recovery_state}. Without points, or without a state, nothing is spent
  // and nothing changes.
  engine::Dictionary heroic_recovery(PF2eRecoveryState* recovery_state);

  std::string get_class_name() const override { return "PF2eHeroPoints"; }
};

}  // namespace vellicor

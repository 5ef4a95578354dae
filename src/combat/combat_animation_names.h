// The model animation names the unit marks, the event bus and the battle
// backdrop share. A unit that has started DEATH counts as defeated and plays
// nothing further.
#pragma once

namespace vellicor {

struct CombatAnimationNames {
  static constexpr const char* IDLE = "idle";
  // What a unit plays when it strikes; attack events start it and wait on
  // its frames.
  static constexpr const char* ATTACK = "attack";
  // A struck unit that stays standing.
  static constexpr const char* TAKE_DAMAGE = "take_damage";
  // A struck unit that the blow defeats.
  static constexpr const char* DEATH = "death";
};

}  // namespace vellicor

// Three barbarian reactions to an enemy's attack: whether the barbarian may
// answer, and what the answer is. Nothing is rolled or applied here; the
// caller tracks the reaction of the round and the daily use.
//
// Options records read as the barbarian actions do (flags false, except
// `reaction_available`, which is true; ids ""); a refusal keeps every key
// with neutral values and the code of the first failing requirement.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eBarbarianReactions {
 public:
  static constexpr const char* VENGEFUL_STRIKE = "vengeful_strike";
  static constexpr const char* FURIOUS_VENGEANCE = "furious_vengeance";
  static constexpr const char* SCARS_OF_STEEL = "scars_of_steel";
  static constexpr int64_t REACTION_ACTION_COST = 0;

  // A critical hit may be answered as a free action instead of the reaction:
  // so when no reaction is left, or when the caller prefers it.
  static engine::Dictionary vengeful_strike(const engine::Dictionary& options = {});
  static engine::Dictionary furious_vengeance(const engine::Dictionary& options = {});
  // Resistance of the constitution modifier plus half the level (rounded
  // down), never below 0, against a critical hit's physical damage.
  static engine::Dictionary scars_of_steel(const engine::Dictionary& options = {});
};

}  // namespace vellicor

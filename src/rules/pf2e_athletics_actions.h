// The six Athletics attack maneuvers (Grapple, Reposition, Shove, Trip,
// Disarm, Escape): the check modifier with the multiple attack penalty, the
// check against the DC the caller supplies, and the effects of the degree as
// a record for the caller to carry out. Nothing is applied or refused here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eAthleticsActions {
 public:
  static constexpr const char* GRAPPLE = "grapple";
  static constexpr const char* REPOSITION = "reposition";
  static constexpr const char* SHOVE = "shove";
  static constexpr const char* TRIP = "trip";
  static constexpr const char* DISARM = "disarm";
  static constexpr const char* ESCAPE = "escape";
  static constexpr const char* DEFENSE_FORTITUDE_DC = "fortitude_dc";
  static constexpr const char* DEFENSE_REFLEX_DC = "reflex_dc";
  static constexpr const char* DEFENSE_EFFECT_DC = "effect_dc";

  // The id lower-cased and trimmed when it is one of the six, else "".
  static std::string normalized_action(std::string_view action_name);
  static bool has_attack_trait(std::string_view action_name);
  // "fortitude_dc", "reflex_dc", "effect_dc" or "".
  static std::string defense_for(std::string_view action_name);
  // Base + stacked typed modifiers + multiple attack penalty (agile steps by
  // default: 0, -4, -8).
  static int64_t action_modifier(int64_t base_modifier, int64_t attack_number = 1,
                                 bool agile = true, const engine::Array& modifiers = {});
  // Options: `attack_number` (1), `agile` (true), `modifiers` ([]). The check
  // is rolled for any name; one outside the six has empty effects.
  // Returns {action, attack_trait, defense, target_dc, modifier, check, degree, effects}.
  static engine::Dictionary resolve(std::string_view action_name, int64_t base_modifier,
                                    int64_t target_dc, int64_t die_roll,
                                    const engine::Dictionary& options = {});
  static engine::Dictionary effects_for(std::string_view action_name, int64_t degree);
};

}  // namespace vellicor

// Minions: what commanding one gives it, what it does when nobody commands
// it, how many one controller may hold, the state of a freshly summoned
// creature and whether a summoned creature's own spell goes through.
// Stateless and free of dice; records in, new records out, nothing refused
// but the summoned creature's spell.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eMinions {
 public:
  static constexpr const char* KIND_ANIMAL_COMPANION = "animal_companion";
  static constexpr const char* COMMAND_VERBAL = "verbal_command";
  static constexpr const char* COMMAND_AN_ANIMAL = "command_an_animal";
  static constexpr const char* COMMAND_SUSTAIN_EFFECT = "sustain_effect";
  static constexpr int64_t MAX_CONTROLLED_MINIONS = 4;
  static constexpr int64_t DEFAULT_ACTIONS = 2;
  static constexpr int64_t DEFAULT_REACTIONS = 0;
  static constexpr int64_t UNATTENDED_THRESHOLD_SECONDS = 60;

  // Command an Animal for an animal companion, sustaining the effect for a
  // summoned creature, a spoken command otherwise.
  static std::string default_command_method(const engine::Dictionary& minion = {});
  // 2 plus bonus actions minus lost ones (also from `action_adjustments`),
  // never below 0.
  static int64_t available_actions(const engine::Dictionary& minion = {});

  static engine::Dictionary command_minion(const engine::Dictionary& minion = {},
                                           const engine::Dictionary& command = {});
  static engine::Dictionary uncommanded_behavior(const engine::Dictionary& minion = {},
                                                 int64_t seconds_unattended = 0);
  // Only the length of the list counts.
  static engine::Dictionary controlled_minion_capacity(const engine::Array& minions = {});
  static engine::Dictionary summoned_creature_state(const engine::Dictionary& summon = {});
  static engine::Dictionary summoned_spell_attempt(const engine::Dictionary& summon = {},
                                                   const engine::Dictionary& spell = {});
};

}  // namespace vellicor

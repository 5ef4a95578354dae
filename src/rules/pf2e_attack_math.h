// Strike arithmetic: the multiple attack penalty, melee and ranged Strike
// modifiers and weapon damage totals.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/pf2e_attributes.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

class PF2eAttackMath {
 public:
  // 0 for attack 1 or lower; -5 (agile -4) for the second; -10 (agile -8)
  // for the third and later.
  static int64_t multiple_attack_penalty(int64_t attack_number, bool agile = false);

  // Attribute (strength, or dexterity when `use_dexterity`; 0 without
  // attributes) + proficiency bonus + stacked modifiers + multiple attack
  // penalty.
  static int64_t melee_strike_modifier(const PF2eAttributes* attributes, int64_t proficiency_rank,
                                       int64_t level, int64_t attack_number = 1,
                                       bool use_dexterity = false,
                                       const std::vector<PF2eModifier>& modifiers = {},
                                       bool agile = false);
  // The same with dexterity always.
  static int64_t ranged_strike_modifier(const PF2eAttributes* attributes, int64_t proficiency_rank,
                                        int64_t level, int64_t attack_number = 1,
                                        const std::vector<PF2eModifier>& modifiers = {},
                                        bool agile = false);

  // Dice total + ability modifier + stacked modifiers, with no minimum (the
  // damage packet stores a negative amount as 0).
  static int64_t weapon_damage_total(int64_t damage_dice_total, int64_t ability_modifier = 0,
                                     const std::vector<PF2eModifier>& modifiers = {});
};

}  // namespace vellicor

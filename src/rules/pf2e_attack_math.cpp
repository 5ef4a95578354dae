/*
 * Adds up attack modifiers and weapon damage from numbers the caller supplies, and rolls nothing.
 * Melee and ranged attacks share strike_modifier and differ only in how the attribute is chosen.
 * The multiple attack penalty is public and stands apart, so other attack checks can use the same
 * steps.
 */
#include "rules/pf2e_attack_math.h"

#include "rules/pf2e_proficiency.h"
#include "rules/pf2e_record_values.h"
#include "rules/pf2e_statistic.h"

namespace vellicor {

int64_t PF2eAttackMath::multiple_attack_penalty(int64_t attack_number, bool agile) {
  // A count of 0 or less is treated as the first attack.
  if (attack_number <= 1) return 0;
  if (attack_number == 2) return agile ? -4 : -5;
  // The penalty stops growing here: the fourth and later attacks cost the same as the third.
  return agile ? -8 : -10;
}

namespace {
int64_t strike_modifier(const PF2eAttributes* attributes, const char* attribute,
                        int64_t proficiency_rank, int64_t level, int64_t attack_number,
                        const std::vector<PF2eModifier>& modifiers, bool agile) {
  // A null pointer counts as an attribute modifier of 0. With attribute 4, proficiency bonus 7 and
  // no modifiers, a second agile attack comes to 4 + 7 + 0 - 4 = 7.
  int64_t attr = attributes ? attributes->get_modifier(attribute) : 0;
  return attr + PF2eProficiency::bonus(proficiency_rank, level) +
         PF2eStatistic::stacked_modifier_total(modifiers) +
         PF2eAttackMath::multiple_attack_penalty(attack_number, agile);
}
}  // namespace

int64_t PF2eAttackMath::melee_strike_modifier(const PF2eAttributes* attributes,
                                              int64_t proficiency_rank, int64_t level,
                                              int64_t attack_number, bool use_dexterity,
                                              const std::vector<PF2eModifier>& modifiers,
                                              bool agile) {
  return strike_modifier(attributes,
                         use_dexterity ? PF2eAttributes::DEXTERITY : PF2eAttributes::STRENGTH,
                         proficiency_rank, level, attack_number, modifiers, agile);
}

int64_t PF2eAttackMath::ranged_strike_modifier(const PF2eAttributes* attributes,
                                               int64_t proficiency_rank, int64_t level,
                                               int64_t attack_number,
                                               const std::vector<PF2eModifier>& modifiers,
                                               bool agile) {
  return strike_modifier(attributes, PF2eAttributes::DEXTERITY, proficiency_rank, level,
                         attack_number, modifiers, agile);
}

int64_t PF2eAttackMath::weapon_damage_total(int64_t damage_dice_total, int64_t ability_modifier,
                                            const std::vector<PF2eModifier>& modifiers) {
  // No minimum is applied, so the total can fall below 0: dice of 2 with an ability modifier of -3
  // give -1.
  return rules::clamp_number(damage_dice_total) + rules::clamp_number(ability_modifier) +
         PF2eStatistic::stacked_modifier_total(modifiers);
}

}  // namespace vellicor

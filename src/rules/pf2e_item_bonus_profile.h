// The item bonuses one item grants (armor to Armor Class, potency to attack
// rolls, a skill item to skill checks), with the armor's dexterity cap and
// Speed penalty and a weapon's extra damage dice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

class PF2eItemBonusProfile : public engine::Object {
 public:
  static constexpr const char* TARGET_ARMOR_CLASS = "armor_class";
  static constexpr const char* TARGET_ATTACK_ROLL = "attack_roll";
  static constexpr const char* TARGET_DAMAGE_ROLL = "damage_roll";
  static constexpr const char* TARGET_SKILL_CHECK = "skill_check";
  static constexpr const char* TARGET_SAVING_THROW = "saving_throw";
  static constexpr const char* TARGET_PERCEPTION = "perception";

  std::string source;
  // Target id (lower-cased, never empty) to bonus, in insertion order.
  std::vector<std::pair<std::string, int64_t>> bonuses;
  int64_t dexterity_cap = -1;
  int64_t speed_penalty = 0;
  int64_t damage_dice_bonus = 0;

  // `item_bonuses` maps target ids to whole numbers; other values count 0.
  PF2eItemBonusProfile(std::string_view item_source = "",
                       const engine::Dictionary& item_bonuses = {}, int64_t item_dexterity_cap = -1,
                       int64_t item_speed_penalty = 0, int64_t item_damage_dice_bonus = 0);

  static PF2eItemBonusProfile armor(std::string_view item_source, int64_t ac_bonus,
                                    int64_t item_dexterity_cap = -1,
                                    int64_t item_speed_penalty = 0);
  static PF2eItemBonusProfile weapon_potency(std::string_view item_source, int64_t attack_bonus,
                                             int64_t item_damage_dice_bonus = 0);
  static PF2eItemBonusProfile skill_item(std::string_view item_source, int64_t skill_bonus);

  // One item bonus of the stored value for the target (lower-cased), or none.
  std::vector<PF2eModifier> modifiers_for(std::string_view target) const;
  // {source, bonuses, dexterity_cap, speed_penalty, damage_dice_bonus}.
  engine::Dictionary to_dictionary() const;

  std::string get_class_name() const override { return "PF2eItemBonusProfile"; }
};

}  // namespace vellicor

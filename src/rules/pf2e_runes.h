// Weapon and armor runes: what the fundamental runes give (potency, striking
// dice, resilient saves), how many property runes an item holds and which of
// them are active, whether a rune may be etched onto an item, and what
// moving a rune to another item takes. Static functions over plain records;
// refusals are values.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eRunes {
 public:
  static constexpr const char* FORM_FUNDAMENTAL = "fundamental";
  static constexpr const char* FORM_PROPERTY = "property";
  static constexpr const char* ITEM_TYPE_WEAPON = "weapon";
  static constexpr const char* ITEM_TYPE_ARMOR = "armor";
  static constexpr const char* ITEM_TYPE_SHIELD = "shield";

  // Weapon damage dice by striking value ("" 1, "striking" 2, "greater" or
  // "greater_striking" 3, "major" or "major_striking" 4; anything else 1).
  static int64_t striking_dice(const engine::Variant& striking);
  // Saving throw item bonus by resilient value (anything unknown 0).
  static int64_t resilient_bonus(const engine::Variant& resilient);

  // {attack_item_bonus, property_rune_capacity, weapon_damage_dice,
  // damage_dice_bonus, item_bonus_profile}.
  static engine::Dictionary weapon_runes(const engine::Dictionary& item = {});
  // {armor_item_bonus, property_rune_capacity, saving_throw_item_bonus,
  // item_bonus_profile}.
  static engine::Dictionary armor_runes(const engine::Dictionary& item = {});
  // One rune per key stays (the highest level; ties keep the first), in the
  // order the keys first appear; the kept runes fill the capacity and the
  // rest are dormant.
  static engine::Dictionary property_rune_summary(const engine::Dictionary& item = {});
  // {can_etch, reason}.
  static engine::Dictionary can_etch_rune(const engine::Dictionary& item = {},
                                          const engine::Dictionary& rune = {});
  // The etch test against the target, a day of Craft and a tenth of the
  // rune's price (nothing from a runestone).
  static engine::Dictionary transfer_rune(const engine::Dictionary& rune = {},
                                          const engine::Dictionary& source_item = {},
                                          const engine::Dictionary& target_item = {});
};

}  // namespace vellicor

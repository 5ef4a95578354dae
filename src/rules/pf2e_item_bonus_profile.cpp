/*
 * Holds an item's bonuses as a list of lower-cased target ids with amounts, and turns them into
 * typed item modifiers on request. The three factories fill in one target each and go through the
 * constructor, which cleans the ids and clamps the other numbers. Lookups and the exported record
 * both read that list.
 */
#include "rules/pf2e_item_bonus_profile.h"

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;

PF2eItemBonusProfile::PF2eItemBonusProfile(std::string_view item_source,
                                           const Dictionary& item_bonuses,
                                           int64_t item_dexterity_cap, int64_t item_speed_penalty,
                                           int64_t item_damage_dice_bonus)
    : source(item_source),
      dexterity_cap(rules::clamp_number(item_dexterity_cap)),
      speed_penalty(rules::clamp_number(item_speed_penalty)),
      damage_dice_bonus(rules::clamp_number(item_damage_dice_bonus)) {
  for (const auto& [key, value] : item_bonuses) {
    std::string id = rules::lower_ascii(rules::text(key));
    if (id.empty()) continue;
    int64_t amount = rules::whole_number(value, 0);
    bool replaced = false;
    // Ids that differ only in case are one target: the later amount wins, in the earlier one's
    // place. "Attack_Roll" at 1 followed by "attack_roll" at 2 leaves a single entry of 2.
    for (auto& entry : bonuses) {
      if (entry.first != id) continue;
      entry.second = amount;
      replaced = true;
    }
    if (!replaced) bonuses.emplace_back(std::move(id), amount);
  }
}

PF2eItemBonusProfile PF2eItemBonusProfile::armor(std::string_view item_source, int64_t ac_bonus,
                                                 int64_t item_dexterity_cap,
                                                 int64_t item_speed_penalty) {
  return PF2eItemBonusProfile(item_source, Dictionary{{TARGET_ARMOR_CLASS, ac_bonus}},
                              item_dexterity_cap, item_speed_penalty, 0);
}

PF2eItemBonusProfile PF2eItemBonusProfile::weapon_potency(std::string_view item_source,
                                                          int64_t attack_bonus,
                                                          int64_t item_damage_dice_bonus) {
  // Passes the constructor's own defaults for cap and penalty, since the dice bonus comes after
  // them in the argument list.
  return PF2eItemBonusProfile(item_source, Dictionary{{TARGET_ATTACK_ROLL, attack_bonus}}, -1, 0,
                              item_damage_dice_bonus);
}

PF2eItemBonusProfile PF2eItemBonusProfile::skill_item(std::string_view item_source,
                                                      int64_t skill_bonus) {
  return PF2eItemBonusProfile(item_source, Dictionary{{TARGET_SKILL_CHECK, skill_bonus}});
}

std::vector<PF2eModifier> PF2eItemBonusProfile::modifiers_for(std::string_view target) const {
  std::vector<PF2eModifier> out;
  for (const auto& [id, amount] : bonuses) {
    // A stored amount of 0 still gives a modifier; only an unlisted target gives an empty list.
    // Stopping at the first match keeps it to one modifier, even if a caller has added a repeated
    // id to the public list.
    if (!rules::equals_ignore_case(id, target)) continue;
    out.push_back(PF2eModifier::bonus(amount, PF2eModifier::TYPE_ITEM, source));
    break;
  }
  return out;
}

Dictionary PF2eItemBonusProfile::to_dictionary() const {
  Dictionary b;
  for (const auto& [id, amount] : bonuses) b.set(id, amount);
  Dictionary d;
  d.set("source", source);
  d.set("bonuses", b);
  d.set("dexterity_cap", dexterity_cap);
  d.set("speed_penalty", speed_penalty);
  d.set("damage_dice_bonus", damage_dice_bonus);
  return d;
}

}  // namespace vellicor

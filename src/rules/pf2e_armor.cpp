/*
 * Turns a suit's stored numbers into AC modifiers, a skill check penalty and a Speed, and tracks
 * the damage the suit takes. The constructor clamps and lower-cases its input, and the later
 * methods rely on that: penalties are positive sizes and categories compare as plain text.
 * PF2eCharacterStats works out AC and Speed, while ItemDurability works out HP and the broken and
 * destroyed flags. take_item_damage is the one method here that changes a built suit, and the next
 * armor_class call sees its new flags.
 */
#include "rules/pf2e_armor.h"

#include <algorithm>
#include <cstdlib>

#include "rules/pf2e_character_stats.h"
#include "rules/pf2e_item_durability.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;

namespace {

// Accepts a penalty written as 5 or -5 and gives 5 for both. The clamp comes first, since negating
// the lowest int64_t would overflow.
int64_t size_of(int64_t penalty) {
  const int64_t v = rules::clamp_number(penalty);
  return v < 0 ? -v : v;
}

}  // namespace

PF2eArmor::PF2eArmor(std::string_view name, std::string_view armor_category,
                     std::string_view armor_group, int64_t item_ac_bonus, int64_t dex_cap,
                     int64_t armor_check_penalty, int64_t armor_speed_penalty, int64_t strength,
                     int64_t armor_hardness, int64_t armor_max_hp, int64_t armor_broken_threshold,
                     int64_t armor_current_hp)
    : armor_name(name),
      category(rules::lower_ascii(armor_category)),
      group(rules::lower_ascii(armor_group)),
      ac_bonus(std::max<int64_t>(0, rules::clamp_number(item_ac_bonus))),
      dexterity_cap(rules::clamp_number(dex_cap)),
      check_penalty(size_of(armor_check_penalty)),
      speed_penalty(size_of(armor_speed_penalty)),
      strength_threshold(rules::clamp_number(strength)) {
  // Fills hardness, max_hp, broken_threshold, current_hp and both flags in one go, so that they
  // agree with each other from the start.
  rules::ItemDurability::make(armor_hardness, armor_max_hp, armor_broken_threshold,
                              armor_current_hp)
      .store_in(*this);
}

// The arguments are positional: item bonus 1, Dexterity cap 4, check penalty 1, Speed penalty 0,
// Strength threshold 0, Hardness 4, 16 HP, broken at 8. Current HP is left out, so the suit starts
// full.
std::shared_ptr<PF2eArmor> PF2eArmor::leather_armor() {
  return std::make_shared<PF2eArmor>("Leather Armor", CATEGORY_LIGHT, "leather", 1, 4, 1, 0, 0, 4,
                                     16, 8);
}

std::shared_ptr<PF2eArmor> PF2eArmor::studded_leather_armor() {
  return std::make_shared<PF2eArmor>("Studded Leather Armor", CATEGORY_LIGHT, "leather", 2, 3, 1, 0,
                                     1, 4, 16, 8);
}

std::shared_ptr<PF2eArmor> PF2eArmor::scale_mail() {
  return std::make_shared<PF2eArmor>("Scale Mail", CATEGORY_MEDIUM, "composite", 3, 2, 2, 5, 2, 9,
                                     36, 18);
}

int64_t PF2eArmor::armor_class(const PF2eAttributes* attributes, int64_t armor_proficiency_rank,
                               int64_t level,
                               const std::vector<PF2eModifier>& extra_modifiers) const {
  // The suit's own modifiers and the caller's go into one list, so they are stacked together and
  // not as two separate totals.
  std::vector<PF2eModifier> modifiers = modifiers_for_armor_class();
  modifiers.insert(modifiers.end(), extra_modifiers.begin(), extra_modifiers.end());
  return PF2eCharacterStats::armor_class(attributes, dexterity_cap, armor_proficiency_rank, level,
                                         modifiers);
}

std::vector<PF2eModifier> PF2eArmor::modifiers_for_armor_class() const {
  std::vector<PF2eModifier> out;
  // Tested before the broken flag, so a destroyed suit gives neither its bonus nor a broken
  // penalty.
  if (destroyed) return out;
  if (ac_bonus > 0)
    out.push_back(PF2eModifier::bonus(ac_bonus, PF2eModifier::TYPE_ITEM, armor_name));
  // The penalty is handed over as a positive size. Broken scale mail yields an item bonus of 3 and
  // a status penalty of 2.
  if (const int64_t penalty = broken_status_penalty(); penalty > 0)
    out.push_back(PF2eModifier::penalty(penalty, PF2eModifier::TYPE_STATUS, "broken armor"));
  return out;
}

int64_t PF2eArmor::broken_status_penalty() const {
  if (!broken) return 0;
  // Matches however the caller spelled the category, because the constructor lower-cased it. A
  // category outside the three has no broken penalty.
  if (category == CATEGORY_LIGHT) return 1;
  if (category == CATEGORY_MEDIUM) return 2;
  if (category == CATEGORY_HEAVY) return 3;
  return 0;
}

int64_t PF2eArmor::effective_dexterity_modifier(int64_t dexterity_modifier) const {
  const int64_t dex = rules::clamp_number(dexterity_modifier);
  // The cap only lowers: with a cap of 2, Dexterity 4 becomes 2 and -1 stays -1.
  return dexterity_cap < 0 ? dex : std::min(dex, dexterity_cap);
}

int64_t PF2eArmor::skill_check_penalty(std::string_view skill_attribute, int64_t strength_modifier,
                                       bool has_attack_trait) const {
  if (has_attack_trait || check_penalty == 0) return 0;
  const std::string attribute = rules::lower_ascii(skill_attribute);
  if (std::find(PENALIZED_SKILL_ATTRIBUTES.begin(), PENALIZED_SKILL_ATTRIBUTES.end(), attribute) ==
      PENALIZED_SKILL_ATTRIBUTES.end())
    return 0;
  // Meeting the threshold lifts the whole penalty. Scale mail (threshold 2, penalty 2) gives -2 at
  // Strength 1 and 0 at Strength 2.
  if (rules::clamp_number(strength_modifier) >= strength_threshold) return 0;
  return -check_penalty;
}

int64_t PF2eArmor::effective_speed_penalty(int64_t strength_modifier) const {
  if (speed_penalty == 0) return 0;
  // Strength takes 5 feet off the penalty and need not cancel it: 5 becomes 0, 10 becomes 5. The
  // floor of 0 keeps a smaller penalty from turning into a bonus.
  if (rules::clamp_number(strength_modifier) >= strength_threshold)
    return std::max<int64_t>(0, speed_penalty - 5);
  return speed_penalty;
}

int64_t PF2eArmor::adjusted_speed(int64_t base_speed, int64_t strength_modifier,
                                  int64_t bonuses) const {
  return PF2eCharacterStats::speed(rules::clamp_number(base_speed),
                                   effective_speed_penalty(strength_modifier),
                                   rules::clamp_number(bonuses));
}

Dictionary PF2eArmor::take_item_damage(int64_t incoming_damage) {
  // The damage is worked out on a separate durability value, so store_in must follow take_damage.
  // Without it the record would report damage the suit never took.
  rules::ItemDurability d = rules::ItemDurability::of(*this);
  const Dictionary record = d.take_damage(incoming_damage);
  d.store_in(*this);
  return record;
}

Dictionary PF2eArmor::to_dictionary() const {
  return Dictionary{{"name", armor_name},
                    {"category", category},
                    {"group", group},
                    {"ac_bonus", ac_bonus},
                    {"dexterity_cap", dexterity_cap},
                    {"check_penalty", check_penalty},
                    {"speed_penalty", speed_penalty},
                    {"strength_threshold", strength_threshold},
                    {"hardness", hardness},
                    {"max_hp", max_hp},
                    {"broken_threshold", broken_threshold},
                    {"current_hp", current_hp},
                    {"broken", broken},
                    {"destroyed", destroyed}};
}

}  // namespace vellicor

/*
 * Answers a combatant's checks from stored ranks, attributes and attack records, computing them on
 * request so that a changed condition counts from the next call. The usual path is to lower-case
 * the name, find the rank or attack record, gather item and condition modifiers in a list, and
 * pass that to a PF2eCharacterStats or PF2eAttackMath formula. Strike damage becomes one packet
 * for the damage resolver, whose result can be given to apply_damage on the profile that was hit.
 * The queries leave the profile unchanged; the damage and condition calls alter it.
 */
#include "rules/pf2e_creature_profile.h"

#include <algorithm>

#include "rules/pf2e_attack_math.h"
#include "rules/pf2e_character_stats.h"
#include "rules/pf2e_proficiency.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

// Callers lower-case the name first, as the builder did with the keys; a name in another case
// would read as untrained. The first match wins.
int64_t rank_in_table(const PF2eRankTable& table, std::string_view name) {
  for (const auto& [key, rank] : table)
    if (key == name) return rank;
  return PF2eProficiency::UNTRAINED;
}

namespace {

// One shared record that lives until the program ends, so the finders below can return a reference
// even when they find nothing.
const Dictionary& empty_record() {
  static const Dictionary empty;
  return empty;
}

// Pointer to the attack record under the lower-cased name, or to an empty one.
const Dictionary& find_attack(const Dictionary& attacks, std::string_view attack_name) {
  // The lower-cased key is a temporary that lasts for this statement; the reference returned
  // points into `attacks`, so it holds only while that record is left alone.
  const Variant* v = rules::find(attacks, rules::lower_ascii(attack_name));
  if (v && v->dict_ptr()) return *v->dict_ptr();
  return empty_record();
}

// A missing key and a value that is not a record both read as empty, which lets callers go on with
// their defaults instead of testing for null.
const Dictionary& sub_record(const Dictionary& record, const char* key) {
  const Variant* v = rules::find(record, key);
  if (v && v->dict_ptr()) return *v->dict_ptr();
  return empty_record();
}

// An item bonus of the record's `item_bonus` (when it holds a number).
void add_item_bonus(const Dictionary& record, const char* default_source,
                    std::vector<PF2eModifier>& out) {
  // A bonus written as text adds nothing, since the value must already be a number. The source
  // label falls back to the caller's default.
  const Variant* bonus = rules::find(record, "item_bonus");
  if (!bonus || !bonus->is_number()) return;
  out.push_back(PF2eModifier::bonus(rules::whole_number(*bonus, 0), PF2eModifier::TYPE_ITEM,
                                    rules::text(record, "source", default_source)));
}

}  // namespace

Dictionary PF2eCreatureProfile::attack(std::string_view attack_name) const {
  return find_attack(attacks, attack_name);
}

int64_t PF2eCreatureProfile::armor_class() const {
  // A copy, because the condition modifiers belong to this query alone; appending them to the
  // member would pile them up with every call.
  std::vector<PF2eModifier> mods = armor_modifiers;
  conditions.append_modifiers_for(PF2eConditionSet::TARGET_ARMOR_CLASS, PF2eAttributes::DEXTERITY,
                                  mods);
  return PF2eCharacterStats::armor_class(&attributes, armor_dexterity_cap, armor_proficiency_rank,
                                         level, mods);
}

int64_t PF2eCreatureProfile::save_modifier(std::string_view save_name) const {
  std::string key = rules::lower_ascii(save_name);
  // The attribute behind the save also selects the condition modifiers, so both it and the rank
  // are looked up with the same lower-cased key.
  std::string_view attribute = PF2eCharacterStats::save_attribute(key);
  std::vector<PF2eModifier> mods;
  conditions.append_modifiers_for(PF2eConditionSet::TARGET_SAVING_THROW, attribute, mods);
  return PF2eCharacterStats::save_modifier(key, &attributes, rank_in_table(save_proficiencies, key),
                                           level, mods);
}

int64_t PF2eCreatureProfile::perception() const {
  std::vector<PF2eModifier> mods;
  conditions.append_modifiers_for(PF2eConditionSet::TARGET_PERCEPTION, PF2eAttributes::WISDOM,
                                  mods);
  return PF2eCharacterStats::perception(&attributes, perception_proficiency_rank, level, mods);
}

int64_t PF2eCreatureProfile::skill_modifier(std::string_view skill_name) const {
  std::string key = rules::lower_ascii(skill_name);
  // As with saves, the attribute is needed before the modifiers can be gathered, because
  // conditions are asked about the skill's attribute as well as the kind of check.
  std::string_view attribute = PF2eCharacterStats::skill_key_attribute(key);
  std::vector<PF2eModifier> mods;
  conditions.append_modifiers_for(PF2eConditionSet::TARGET_SKILL_CHECK, attribute, mods);
  return PF2eCharacterStats::skill_modifier(key, &attributes,
                                            rank_in_table(skill_proficiencies, key), level, mods);
}

int64_t PF2eCreatureProfile::strike_modifier(std::string_view attack_name,
                                             int64_t attack_number) const {
  const Dictionary& a = find_attack(attacks, attack_name);
  std::string ability = rules::lower_ascii(rules::text(a, "ability", PF2eAttributes::STRENGTH));
  int64_t rank = PF2eProficiency::rank_from_value(a.get("proficiency"));
  bool agile = rules::flag(a, "agile", false);
  std::vector<PF2eModifier> mods;
  add_item_bonus(a, "attack item", mods);
  // Condition penalties follow the written ability, not the attribute the
  // Strike adds: a finesse attack that keeps "strength" feels enfeebled.
  conditions.append_modifiers_for(PF2eConditionSet::TARGET_ATTACK_ROLL, ability, mods);
  // A type other than "ranged", in any letter case, counts as melee. The ranged formula is not
  // told about finesse or the written ability; there the ability has served only to pick the
  // condition modifiers.
  if (rules::equals_ignore_case(rules::text(a, "type", "melee"), "ranged"))
    return PF2eAttackMath::ranged_strike_modifier(&attributes, rank, level, attack_number, mods,
                                                  agile);
  bool use_dexterity = ability == PF2eAttributes::DEXTERITY || rules::flag(a, "finesse", false);
  return PF2eAttackMath::melee_strike_modifier(&attributes, rank, level, attack_number,
                                               use_dexterity, mods, agile);
}

PF2eDamageInstance PF2eCreatureProfile::strike_damage_packet(std::string_view attack_name,
                                                             int64_t damage_roll) const {
  const Dictionary& a = find_attack(attacks, attack_name);
  const Dictionary& damage = sub_record(a, "damage");
  std::string ability;
  // The presence of the key decides, not its content: once the damage record has its own ability,
  // the attack's is not consulted. This lets damage follow another attribute than the attack roll.
  // With neither key the ability is strength.
  if (rules::find(damage, "ability"))
    ability = rules::text(damage, "ability");
  else
    ability = rules::text(a, "ability", PF2eAttributes::STRENGTH);
  ability = rules::lower_ascii(ability);
  std::vector<PF2eModifier> mods;
  mods.reserve(4);
  add_item_bonus(damage, "damage item", mods);
  conditions.append_modifiers_for(PF2eConditionSet::TARGET_DAMAGE_ROLL, ability, mods);
  // The roll stands for the dice alone, as the attribute and modifiers are added below. With a
  // recorded dice_total of 7, a damage_roll of -1 uses 7 and a damage_roll of 0 uses 0.
  int64_t dice_total = damage_roll >= 0 ? rules::clamp_number(damage_roll)
                                        : rules::whole_number(damage, "dice_total", 0);
  int64_t amount =
      PF2eAttackMath::weapon_damage_total(dice_total, attributes.get_modifier(ability), mods);
  std::vector<std::string> categories;
  if (const Variant* list = rules::find(damage, "categories"); list && list->array_ptr()) {
    categories.reserve(size_t(list->array_ptr()->size()));
    for (const Variant& c : *list->array_ptr()) categories.push_back(rules::text(c));
  }
  // Categories are passed on as written and the amount may be negative here; the packet's
  // constructor lower-cases the first and raises the second to 0.
  return PF2eDamageInstance(amount, rules::text(damage, "type", ""), categories);
}

DamageResolution PF2eCreatureProfile::strike_damage_result(std::string_view attack_name,
                                                           bool critical,
                                                           const DamageDefenses& target_defenses,
                                                           int64_t damage_roll) const {
  // The packet goes in undoubled, because the resolver does the critical doubling itself; doubling
  // here too would count a critical twice.
  std::vector<PF2eDamageInstance> packets;
  packets.push_back(strike_damage_packet(attack_name, damage_roll));
  return PF2eDamageResolver::resolve(packets, target_defenses, critical);
}

DamageResolution PF2eCreatureProfile::strike_damage_result(std::string_view attack_name,
                                                           bool critical,
                                                           const Dictionary& target_defenses,
                                                           int64_t damage_roll) const {
  // The record is converted anew on each call. A caller with many Strikes against one target can
  // convert it once and use the other overload.
  return strike_damage_result(attack_name, critical,
                              DamageDefenses::from_dictionary(target_defenses), damage_roll);
}

Dictionary PF2eCreatureProfile::strike_damage_dice(std::string_view attack_name) const {
  const Dictionary& damage = sub_record(find_attack(attacks, attack_name), "damage");
  // The short key wins by being present, even when its value is malformed; the long key is read
  // only when the short one is absent.
  auto first_of = [&](const char* key, const char* fallback, int64_t def) {
    if (rules::find(damage, key)) return rules::whole_number(damage, key, def);
    return rules::whole_number(damage, fallback, def);
  };
  int64_t die_size = first_of("die_size", "damage_die_size", 0);
  if (die_size <= 0) return Dictionary();
  Dictionary d;
  // At least one die: a record with nothing but a die size of 8 gives 1d8, and a count of 0 is
  // raised to 1.
  d.set("count", std::max<int64_t>(1, first_of("dice_count", "damage_dice_count", 1)));
  d.set("die_size", die_size);
  d.set("damage_type", rules::text(damage, "type", ""));
  return d;
}

void PF2eCreatureProfile::apply_damage_total(int64_t total) {
  // Both numbers are clamped before the subtraction, so extreme values cannot overflow it. From 12
  // hit points a total of 20 leaves 0, not -8.
  total = std::max<int64_t>(0, rules::clamp_number(total));
  current_hp = std::max<int64_t>(0, rules::clamp_number(current_hp) - total);
}

void PF2eCreatureProfile::apply_damage(const Dictionary& damage_result) {
  apply_damage_total(rules::whole_number(damage_result, "total", 0));
}

void PF2eCreatureProfile::apply_damage(const DamageResolution& damage_result) {
  apply_damage_total(damage_result.total);
}

void PF2eCreatureProfile::add_condition(std::string_view condition_name, int64_t value) {
  conditions.add_condition(condition_name, value);
}

void PF2eCreatureProfile::reduce_condition(std::string_view condition_name, int64_t amount) {
  conditions.reduce_condition(condition_name, amount);
}

}  // namespace vellicor

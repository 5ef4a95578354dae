/*
 * Holds one entry per condition name and turns the entries into penalty modifiers for a requested
 * statistic. Both filling constructors go through add_condition, which keeps names unique and
 * values at 1 or more; set_condition and reduce_condition keep the same rule by removing an entry
 * that would fall to 0. The penalty methods only read the entries and list what applies; they do
 * not work out how the penalties stack.
 */
#include "rules/pf2e_condition_set.h"

#include <algorithm>

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

PF2eConditionSet::PF2eConditionSet(const Array& initial_conditions) {
  for (const Variant& entry : initial_conditions) {
    if (const Dictionary* d = entry.dict_ptr()) {
      add_condition(rules::text(*d, "name", ""), rules::whole_number(*d, "value", 1));
    } else if (entry.is_object()) {
      // An object of another type yields nothing here and is skipped.
      if (auto c = entry.as<PF2eCondition>()) add_condition(c->name, c->value);
    }
  }
}

PF2eConditionSet::PF2eConditionSet(const std::vector<PF2eCondition>& initial_conditions) {
  for (const PF2eCondition& c : initial_conditions) add_condition(c.name, c.value);
}

// Compares exactly, so callers must pass a name already in normal form.
const PF2eCondition* PF2eConditionSet::find(std::string_view normal_name) const {
  for (const PF2eCondition& c : conditions_)
    if (c.name == normal_name) return &c;
  return nullptr;
}

void PF2eConditionSet::add_condition(std::string_view name, int64_t value) {
  PF2eCondition incoming(name, value);
  if (incoming.name.empty()) return;
  for (PF2eCondition& c : conditions_) {
    if (c.name != incoming.name) continue;
    // Adding never lowers: frightened 1 on top of frightened 2 stays 2. Use set_condition to force
    // a lower value.
    c.value = std::max(c.value, incoming.value);
    return;
  }
  conditions_.push_back(std::move(incoming));
}

void PF2eConditionSet::set_condition(std::string_view name, int64_t value) {
  std::string key = PF2eCondition::normalize_name(name);
  if (key.empty()) return;
  value = rules::clamp_number(value);
  auto it = std::find_if(conditions_.begin(), conditions_.end(),
                         [&](const PF2eCondition& c) { return c.name == key; });
  // Removal has to come before the insertion below, because PF2eCondition raises its value to at
  // least 1 and would store a 0 as 1.
  if (value <= 0) {
    if (it != conditions_.end()) conditions_.erase(it);
    return;
  }
  if (it != conditions_.end())
    it->value = value;
  else
    conditions_.emplace_back(key, value);
}

void PF2eConditionSet::reduce_condition(std::string_view name, int64_t amount) {
  std::string key = PF2eCondition::normalize_name(name);
  const PF2eCondition* c = find(key);
  if (!c) return;
  // Frightened 3 less 1 becomes 2; frightened 1 less 1 reaches 0 and is removed.
  set_condition(key, c->value - rules::clamp_number(amount));
}

bool PF2eConditionSet::has_condition(std::string_view name) const {
  return find(PF2eCondition::normalize_name(name)) != nullptr;
}

int64_t PF2eConditionSet::get_value(std::string_view name) const {
  const PF2eCondition* c = find(PF2eCondition::normalize_name(name));
  return c ? c->value : 0;
}

bool PF2eConditionSet::is_check_or_dc_target(std::string_view target) {
  static constexpr const char* TARGETS[] = {
      TARGET_ARMOR_CLASS, TARGET_ATTACK_ROLL, TARGET_SAVING_THROW, TARGET_SKILL_CHECK,
      TARGET_PERCEPTION,  TARGET_CLASS_DC,    TARGET_SPELL_ATTACK, TARGET_SPELL_DC};
  for (const char* t : TARGETS)
    if (rules::equals_ignore_case(target, t)) return true;
  return false;
}

std::vector<PF2eModifier> PF2eConditionSet::modifiers_for(std::string_view target,
                                                          std::string_view attribute_key) const {
  std::vector<PF2eModifier> out;
  append_modifiers_for(target, attribute_key, out);
  return out;
}

// For armor class, a creature with frightened 2, clumsy 1 and prone gets three entries: status 2,
// status 1 and one circumstance 2. Existing entries in `out` are kept.
void PF2eConditionSet::append_modifiers_for(std::string_view target, std::string_view attribute_key,
                                            std::vector<PF2eModifier>& out) const {
  if (conditions_.empty()) return;
  using rules::equals_ignore_case;
  const bool check = is_check_or_dc_target(target);
  const bool armor = equals_ignore_case(target, TARGET_ARMOR_CLASS);
  const bool damage = equals_ignore_case(target, TARGET_DAMAGE_ROLL);
  const bool dexterity = equals_ignore_case(attribute_key, "dexterity");
  const bool strength = equals_ignore_case(attribute_key, "strength");
  const bool mental = equals_ignore_case(attribute_key, "intelligence") ||
                      equals_ignore_case(attribute_key, "wisdom") ||
                      equals_ignore_case(attribute_key, "charisma");
  // An absent condition reads as 0 and adds nothing. The condition's value is the size of the
  // penalty.
  auto status = [&](const char* name) {
    if (int64_t v = get_value(name); v > 0)
      out.push_back(PF2eModifier::penalty(v, PF2eModifier::TYPE_STATUS, name));
  };
  if (check) status(FRIGHTENED);
  if (check) status(SICKENED);
  // Armor class takes clumsy whatever attribute is passed, and a dexterity-based statistic takes
  // it for any target, damage included.
  if (dexterity || armor) status(CLUMSY);
  // Damage rolls are not check targets, so they must be named here.
  if (strength && (check || damage)) status(ENFEEBLED);
  if (mental && check) status(STUPEFIED);
  // Prone implies off-guard for armor class. One test covers both, so having both still gives one
  // penalty.
  if (armor && (has_condition(OFF_GUARD) || has_condition(PRONE)))
    out.push_back(PF2eModifier::penalty(2, PF2eModifier::TYPE_CIRCUMSTANCE, OFF_GUARD));
  if (equals_ignore_case(target, TARGET_ATTACK_ROLL) && has_condition(PRONE))
    out.push_back(PF2eModifier::penalty(2, PF2eModifier::TYPE_CIRCUMSTANCE, PRONE));
}

Array PF2eConditionSet::to_array() const {
  Array a;
  a.reserve(int64_t(conditions_.size()));
  for (const PF2eCondition& c : conditions_) a.push_back(c.to_dictionary());
  return a;
}

}  // namespace vellicor

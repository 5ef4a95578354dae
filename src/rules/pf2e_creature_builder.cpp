/*
 * Turns a loosely typed creature record into a filled PF2eCreatureProfile in one pass. Numbers,
 * ranks and nested records are read with defaults, while attacks and defenses stay records that
 * the profile interprets when asked. Two steps depend on order: the hit point maximum is settled
 * before the current hit points, and the Dexterity cap before the armor bonus, because the later
 * value is built from the earlier one.
 */
#include "rules/pf2e_creature_builder.h"

#include "rules/pf2e_item_bonus_profile.h"
#include "rules/pf2e_proficiency.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// A number under the key, or nothing (absent or malformed).
const Variant* number_at(const Dictionary& d, const char* key) {
  const Variant* v = rules::find(d, key);
  return (v && v->is_number()) ? v : nullptr;
}

// Keys that differ only in letter case become one entry: the later rank wins but keeps the earlier
// place, so "Reflex" followed by "reflex" gives a single "reflex" with the second rank.
PF2eRankTable rank_table(const Dictionary& record) {
  PF2eRankTable table;
  for (const auto& [key, value] : record) {
    std::string name = rules::lower_ascii(rules::text(key));
    int64_t rank = PF2eProficiency::rank_from_value(value);
    bool replaced = false;
    for (auto& entry : table) {
      if (entry.first != name) continue;
      entry.second = rank;
      replaced = true;
    }
    if (!replaced) table.emplace_back(std::move(name), rank);
  }
  return table;
}

}  // namespace

PF2eCreatureProfile PF2eCreatureBuilder::from_dictionary(const Dictionary& data) {
  PF2eCreatureProfile p;
  p.name = rules::text(data, "name", "");
  p.level = rules::whole_number(data, "level", 1);
  p.attributes = PF2eAttributes(rules::dict(data, "attributes"));

  // `hit_points` wins over `max_hp` only when it holds a number; a malformed one falls through to
  // `max_hp`.
  if (const Variant* hp = number_at(data, "hit_points"))
    p.max_hp = rules::whole_number(*hp, 0);
  else
    p.max_hp = rules::whole_number(data, "max_hp", 0);
  p.current_hp = rules::whole_number(data, "current_hp", p.max_hp);

  p.conditions = PF2eConditionSet(rules::array(data, "conditions"));

  Dictionary armor = rules::dict(data, "armor");
  p.armor_proficiency_rank = PF2eProficiency::rank_from_value(armor.get("proficiency"));
  p.armor_dexterity_cap = rules::whole_number(armor, "dexterity_cap", -1);
  // Without a numeric bonus armor_modifiers stays empty, and the record's source and speed penalty
  // are not read.
  if (const Variant* bonus = number_at(armor, "item_bonus")) {
    PF2eItemBonusProfile item = PF2eItemBonusProfile::armor(
        rules::text(armor, "source", "armor"), rules::whole_number(*bonus, 0),
        p.armor_dexterity_cap, rules::whole_number(armor, "speed_penalty", 0));
    p.armor_modifiers = item.modifiers_for(PF2eItemBonusProfile::TARGET_ARMOR_CLASS);
  }

  p.save_proficiencies = rank_table(rules::dict(data, "saves"));
  p.perception_proficiency_rank = PF2eProficiency::rank_from_value(data.get("perception"));
  p.skill_proficiencies = rank_table(rules::dict(data, "skills"));

  // An attack whose value is not a record is kept under its name as an empty one, so its Strikes
  // use the defaults.
  for (const auto& [key, record] : rules::dict(data, "attacks")) {
    const Dictionary* r = record.dict_ptr();
    p.attacks.set(rules::lower_ascii(rules::text(key)), r ? *r : Dictionary());
  }
  p.defenses = rules::dict(data, "defenses");
  return p;
}

}  // namespace vellicor

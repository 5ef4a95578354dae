// The live rules state of one combatant, built from a CreatureData record by
// PF2eCreatureBuilder: it answers Armor Class, saves, Perception, skills and
// Strikes, and takes damage and conditions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_condition_set.h"
#include "rules/pf2e_damage_resolver.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

// Name to proficiency rank, in insertion order.
using PF2eRankTable = std::vector<std::pair<std::string, int64_t>>;
// The rank under `name` compared exactly, untrained when absent.
int64_t rank_in_table(const PF2eRankTable& table, std::string_view name);

class PF2eCreatureProfile : public engine::Object {
 public:
  std::string name;
  int64_t level = 1;
  PF2eAttributes attributes;
  int64_t max_hp = 0;
  int64_t current_hp = 0;
  int64_t armor_proficiency_rank = 0;
  int64_t armor_dexterity_cap = -1;
  std::vector<PF2eModifier> armor_modifiers;
  PF2eRankTable save_proficiencies;  // names lower-cased
  int64_t perception_proficiency_rank = 0;
  PF2eRankTable skill_proficiencies;  // names lower-cased
  PF2eConditionSet conditions;
  // Attack name (lower-cased) to its record, every key kept.
  engine::Dictionary attacks;
  // The DamageDefenses record.
  engine::Dictionary defenses;

  int64_t armor_class() const;
  int64_t save_modifier(std::string_view save_name) const;
  int64_t perception() const;
  int64_t skill_modifier(std::string_view skill_name) const;
  // A name without an attack reads as an empty record: untrained strength melee.
  int64_t strike_modifier(std::string_view attack_name, int64_t attack_number = 1) const;
  // One packet of the attack's damage resolved against the target's
  // defenses; doubled on a critical unless they carry critical immunity. A
  // `damage_roll` of 0 or more replaces the record's dice total.
  DamageResolution strike_damage_result(std::string_view attack_name, bool critical = false,
                                        const engine::Dictionary& target_defenses = {},
                                        int64_t damage_roll = -1) const;
  DamageResolution strike_damage_result(std::string_view attack_name, bool critical,
                                        const DamageDefenses& target_defenses,
                                        int64_t damage_roll = -1) const;
  // The packet strike_damage_result resolves.
  PF2eDamageInstance strike_damage_packet(std::string_view attack_name,
                                          int64_t damage_roll = -1) const;
  // {count, die_size, damage_type}, or an empty record when the attack shows
  // no dice.
  engine::Dictionary strike_damage_dice(std::string_view attack_name) const;
  // Lowers current_hp by the record's `total` (0 when absent or not a
  // number), never below 0. A negative total counts as 0: damage never heals.
  void apply_damage(const engine::Dictionary& damage_result);
  void apply_damage(const DamageResolution& damage_result);
  void apply_damage_total(int64_t total);
  void add_condition(std::string_view condition_name, int64_t value = 1);
  void reduce_condition(std::string_view condition_name, int64_t amount = 1);

  // The attack record under the lower-cased name, or an empty one.
  engine::Dictionary attack(std::string_view attack_name) const;

  std::string get_class_name() const override { return "PF2eCreatureProfile"; }
};

}  // namespace vellicor

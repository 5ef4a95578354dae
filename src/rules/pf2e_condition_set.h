// The conditions a creature has now, one value per normalised name, and the
// penalties they give to a statistic. Names keep the order in which they
// were first added (a removed condition that comes back goes last).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_condition.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

class PF2eConditionSet : public engine::Object {
 public:
  static constexpr const char* CLUMSY = "clumsy";
  static constexpr const char* ENFEEBLED = "enfeebled";
  static constexpr const char* FRIGHTENED = "frightened";
  static constexpr const char* OFF_GUARD = "off_guard";
  static constexpr const char* PRONE = "prone";
  static constexpr const char* QUICKENED = "quickened";
  static constexpr const char* SICKENED = "sickened";
  static constexpr const char* SLOWED = "slowed";
  static constexpr const char* STUNNED = "stunned";
  static constexpr const char* STUPEFIED = "stupefied";

  static constexpr const char* TARGET_ARMOR_CLASS = "armor_class";
  static constexpr const char* TARGET_ATTACK_ROLL = "attack_roll";
  static constexpr const char* TARGET_DAMAGE_ROLL = "damage_roll";
  static constexpr const char* TARGET_SAVING_THROW = "saving_throw";
  static constexpr const char* TARGET_SKILL_CHECK = "skill_check";
  static constexpr const char* TARGET_PERCEPTION = "perception";
  static constexpr const char* TARGET_CLASS_DC = "class_dc";
  static constexpr const char* TARGET_SPELL_ATTACK = "spell_attack";
  static constexpr const char* TARGET_SPELL_DC = "spell_dc";

  PF2eConditionSet() = default;
  // Entries are {name, value} records (value default 1) or PF2eCondition
  // objects; anything else is skipped. Each is added by add_condition.
  explicit PF2eConditionSet(const engine::Array& initial_conditions);
  explicit PF2eConditionSet(const std::vector<PF2eCondition>& initial_conditions);

  // Empty names are ignored; the value is raised to at least 1; a present
  // condition takes the new value only when it is higher.
  void add_condition(std::string_view name, int64_t value = 1);
  // A value of 0 or less removes the condition; otherwise exactly that value.
  void set_condition(std::string_view name, int64_t value);
  // Sets the value less `amount`; removes it at 0 or below. Absent: nothing.
  void reduce_condition(std::string_view name, int64_t amount = 1);
  bool has_condition(std::string_view name) const;
  // 0 when absent.
  int64_t get_value(std::string_view name) const;

  // The penalties the conditions give to a statistic of `target` (an id
  // above) based on `attribute_key` ("" when none). Both lower-cased, not
  // trimmed.
  std::vector<PF2eModifier> modifiers_for(std::string_view target,
                                          std::string_view attribute_key = "") const;
  // Appends the same penalties to `out`.
  void append_modifiers_for(std::string_view target, std::string_view attribute_key,
                            std::vector<PF2eModifier>& out) const;

  // One {name, value} per condition, in the set's order.
  engine::Array to_array() const;
  const std::vector<PF2eCondition>& conditions() const { return conditions_; }

  // Whether the id is a check or DC target (every id above but the damage roll).
  static bool is_check_or_dc_target(std::string_view target);

  std::string get_class_name() const override { return "PF2eConditionSet"; }

 private:
  const PF2eCondition* find(std::string_view normal_name) const;
  std::vector<PF2eCondition> conditions_;
};

}  // namespace vellicor

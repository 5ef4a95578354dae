// One suit of worn armor: its item bonus (and, while broken, a status
// penalty) to the wearer's AC, the armor check and Speed penalties with the
// Strength threshold, and the suit's own HP, Hardness and broken and
// destroyed state. It keeps no link to its wearer: attributes, rank, level
// and Strength come with each call. HP only go down; a repaired suit is a
// new object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

class PF2eArmor : public engine::Object {
 public:
  static constexpr const char* CATEGORY_LIGHT = "light";
  static constexpr const char* CATEGORY_MEDIUM = "medium";
  static constexpr const char* CATEGORY_HEAVY = "heavy";
  static constexpr std::array<const char*, 2> PENALIZED_SKILL_ATTRIBUTES = {"strength",
                                                                            "dexterity"};

  std::string armor_name;  // unchanged; also the item bonus's source
  std::string category;    // lower-cased
  std::string group;       // lower-cased
  int64_t ac_bonus = 0;
  int64_t dexterity_cap = -1;  // negative: no cap
  int64_t check_penalty = 0;   // stored as its size
  int64_t speed_penalty = 0;   // stored as its size, in feet
  int64_t strength_threshold = 0;
  int64_t hardness = 0;
  int64_t max_hp = 0;
  int64_t broken_threshold = 0;
  int64_t current_hp = 0;
  bool broken = false;
  bool destroyed = false;

  // A current HP below 0 means full. Built without arguments (0 HP) the
  // armor is destroyed from the start.
  explicit PF2eArmor(std::string_view name = "", std::string_view armor_category = "",
                     std::string_view armor_group = "", int64_t item_ac_bonus = 0,
                     int64_t dex_cap = -1, int64_t armor_check_penalty = 0,
                     int64_t armor_speed_penalty = 0, int64_t strength = 0,
                     int64_t armor_hardness = 0, int64_t armor_max_hp = 0,
                     int64_t armor_broken_threshold = 0, int64_t armor_current_hp = -1);

  static std::shared_ptr<PF2eArmor> leather_armor();
  static std::shared_ptr<PF2eArmor> studded_leather_armor();
  static std::shared_ptr<PF2eArmor> scale_mail();

  // A null attributes pointer counts every attribute as 0.
  int64_t armor_class(const PF2eAttributes* attributes, int64_t armor_proficiency_rank,
                      int64_t level, const std::vector<PF2eModifier>& extra_modifiers = {}) const;
  // The item bonus, then the broken penalty; none once destroyed.
  std::vector<PF2eModifier> modifiers_for_armor_class() const;
  // 1 light, 2 medium, 3 heavy while broken; 0 otherwise.
  int64_t broken_status_penalty() const;
  int64_t effective_dexterity_modifier(int64_t dexterity_modifier) const;
  // 0 or less.
  int64_t skill_check_penalty(std::string_view skill_attribute, int64_t strength_modifier,
                              bool has_attack_trait = false) const;
  int64_t effective_speed_penalty(int64_t strength_modifier) const;
  // Never below 5 feet.
  int64_t adjusted_speed(int64_t base_speed, int64_t strength_modifier, int64_t bonuses = 0) const;
  // {incoming_damage, hardness, damage_after_hardness, current_hp, broken, destroyed}.
  engine::Dictionary take_item_damage(int64_t incoming_damage);
  engine::Dictionary to_dictionary() const;
  std::string get_class_name() const override { return "PF2eArmor"; }
};

}  // namespace vellicor

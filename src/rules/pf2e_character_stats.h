// The standing numbers of a creature: hit points, Armor Class, saves,
// Perception, skills, class DC, spell attack and DC, Speed.
//
// `attributes` may be null: the attribute then adds 0 (Armor Class included).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/pf2e_attributes.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

class PF2eCharacterStats {
 public:
  using Row = std::pair<const char*, const char*>;
  static constexpr std::array<Row, 3> SAVE_ATTRIBUTES = {{
      {"fortitude", "constitution"},
      {"reflex", "dexterity"},
      {"will", "wisdom"},
  }};
  static constexpr std::array<Row, 17> SKILL_ATTRIBUTES = {{
      {"acrobatics", "dexterity"},
      {"arcana", "intelligence"},
      {"athletics", "strength"},
      {"crafting", "intelligence"},
      {"deception", "charisma"},
      {"diplomacy", "charisma"},
      {"intimidation", "charisma"},
      {"lore", "intelligence"},
      {"medicine", "wisdom"},
      {"nature", "wisdom"},
      {"occultism", "intelligence"},
      {"performance", "charisma"},
      {"religion", "wisdom"},
      {"society", "intelligence"},
      {"stealth", "dexterity"},
      {"survival", "wisdom"},
      {"thievery", "dexterity"},
  }};

  // ancestry_hp + (class_hp_per_level + constitution_modifier) * level +
  // bonus_hp, with no minimum.
  static int64_t hit_points(int64_t ancestry_hp, int64_t class_hp_per_level,
                            int64_t constitution_modifier, int64_t level, int64_t bonus_hp = 0);
  // 10 + dexterity (lowered to the cap when the cap is 0 or more; a negative
  // cap means none) + proficiency bonus + stacked modifiers.
  static int64_t armor_class(const PF2eAttributes* attributes, int64_t dexterity_cap,
                             int64_t armor_proficiency_rank, int64_t level,
                             const std::vector<PF2eModifier>& modifiers = {});
  // The save's attribute ("" for a name outside the table; any case).
  static std::string_view save_attribute(std::string_view save_name);
  static int64_t save_modifier(std::string_view save_name, const PF2eAttributes* attributes,
                               int64_t proficiency_rank, int64_t level,
                               const std::vector<PF2eModifier>& modifiers = {});
  static int64_t perception(const PF2eAttributes* attributes, int64_t proficiency_rank,
                            int64_t level, const std::vector<PF2eModifier>& modifiers = {});
  // "" when the skill (any case) is not in the table; a named lore is not.
  static std::string_view skill_key_attribute(std::string_view skill_name);
  static int64_t skill_modifier(std::string_view skill_name, const PF2eAttributes* attributes,
                                int64_t proficiency_rank, int64_t level,
                                const std::vector<PF2eModifier>& modifiers = {});
  static int64_t class_dc(const PF2eAttributes* attributes, std::string_view key_attribute,
                          int64_t proficiency_rank, int64_t level,
                          const std::vector<PF2eModifier>& modifiers = {});
  static int64_t spell_attack(const PF2eAttributes* attributes, std::string_view casting_attribute,
                              int64_t proficiency_rank, int64_t level,
                              const std::vector<PF2eModifier>& modifiers = {});
  static int64_t spell_dc(const PF2eAttributes* attributes, std::string_view casting_attribute,
                          int64_t proficiency_rank, int64_t level,
                          const std::vector<PF2eModifier>& modifiers = {});
  // max(5, base_speed + bonuses - speed_penalty).
  static int64_t speed(int64_t base_speed, int64_t speed_penalty = 0, int64_t bonuses = 0);
};

}  // namespace vellicor

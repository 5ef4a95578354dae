// A character class: hit points per level, key attribute options, the
// proficiencies it grants, trained skills and feature ids. Turns a
// character's own record into a CreatureData record for PF2eCreatureBuilder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_creature_profile.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

class CharacterClassProfile : public engine::Object {
 public:
  std::string id;  // lower-cased, trimmed
  std::string display_name;
  std::vector<std::string> traits;
  int64_t hp_per_level = 1;  // at least 1
  std::vector<std::string> key_attribute_options;
  int64_t perception_proficiency_rank = 0;
  PF2eRankTable save_proficiencies;
  PF2eRankTable armor_proficiencies;   // by armor group
  PF2eRankTable weapon_proficiencies;  // by weapon group
  int64_t class_dc_proficiency_rank = 0;
  std::vector<std::string> fixed_trained_skills;
  int64_t selectable_trained_skill_count = 0;  // at least 0
  std::vector<std::string> feature_ids;

  // Keys as to_dictionary gives them (`name` serves when `display_name` is
  // absent). Word lists are lower-cased and trimmed without empties or
  // repeats; rank maps have lower-cased, trimmed keys.
  explicit CharacterClassProfile(const engine::Dictionary& data = {});

  static CharacterClassProfile wasteland_survivor();
  static CharacterClassProfile fighter();
  static CharacterClassProfile rogue();
  static CharacterClassProfile ranger();
  static CharacterClassProfile cleric();
  // "fighter", "rogue", "ranger" or "cleric" (lower-cased, trimmed); any
  // other id, the wasteland survivor's included, gives an empty profile.
  static CharacterClassProfile starter_guild_profile(std::string_view class_id);

  // The selection (lower-cased, trimmed) when it is an option; else the
  // first option; else "".
  std::string key_attribute(std::string_view selected_key_attribute = "") const;
  int64_t hit_points(int64_t ancestry_hp, const PF2eAttributes* attributes, int64_t level = 1,
                     int64_t bonus_hp = 0) const;
  int64_t class_dc(const PF2eAttributes* attributes, std::string_view selected_key_attribute = "",
                   int64_t level = 1, const std::vector<PF2eModifier>& modifiers = {}) const;
  int64_t armor_proficiency(std::string_view armor_group) const;
  int64_t weapon_proficiency(std::string_view weapon_group) const;

  engine::Dictionary to_dictionary() const;
  // A deep copy of `character_data` completed with the class's
  // proficiencies, skills, armor proficiency, class DC and hit points.
  engine::Dictionary starting_creature_data(const engine::Dictionary& character_data = {},
                                            std::string_view selected_key_attribute = "") const;

  std::string get_class_name() const override { return "CharacterClassProfile"; }
};

}  // namespace vellicor

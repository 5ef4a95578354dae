// What items are made of: the Hardness, HP and Broken Threshold of common
// and precious materials by kind of object and grade, an item's durability
// with its broken and destroyed state, the grade requirements for crafting
// with precious materials; and the precious weapon materials, which mark a
// damage packet with their labels and (adamantine) halve the Hardness of an
// object struck.
//
// Names and item types are read lower-cased and trimmed with spaces, dashes
// and underscores as "_" ("Cold Iron" finds "cold_iron"); a grade also
// loses "_grade" ("Standard Grade" finds "standard"). Refusals are values.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/variant.h"
#include "rules/pf2e_damage_instance.h"

namespace vellicor {

class PF2eMaterialDurability {
 public:
  static constexpr int64_t RANK_EXPERT = 2;
  static constexpr int64_t RANK_MASTER = 3;
  static constexpr int64_t RANK_LEGENDARY = 4;
  static constexpr const char* CATEGORY_ITEM = "item";
  static constexpr const char* CATEGORY_STRUCTURE = "structure";
  static constexpr const char* CATEGORY_THIN_ITEM = "thin_item";
  static constexpr const char* SOURCE_NAME = "GM Core";
  static const char* const COMMON_SOURCE_URL;
  static const char* const MATERIALS_SOURCE_URL;

  // "thin_item" for a shield or thin item, "structure" for a structure or
  // wall, "item" for anything else.
  static std::string object_category(std::string_view item_type);

  static engine::Dictionary material_profile(std::string_view material_name,
                                             std::string_view item_type = "",
                                             std::string_view grade = "");
  // Reads `material`, `item_type`, `grade`, `name` and `current_hp`.
  static engine::Dictionary item_durability_profile(const engine::Dictionary& item = {});
  static engine::Dictionary grade_requirements(std::string_view grade);
  // The crafter gives `crafting_proficiency_rank` (a whole number) and `level`.
  static engine::Dictionary can_craft_precious_material(std::string_view material_name,
                                                        std::string_view grade,
                                                        const engine::Dictionary& crafter = {});
};

class PF2eMaterialDamageTraits {
 public:
  static constexpr const char* SOURCE_NAME = "GM Core";

  // An empty grade takes the material's first grade.
  static engine::Dictionary weapon_material_profile(std::string_view material_name,
                                                    std::string_view grade = "");
  // The packet with the material's labels added to its categories, as a new
  // packet; the very same packet when there is none, the material is refused
  // or it already carries every label.
  static std::shared_ptr<PF2eDamageInstance> annotate_damage_packet(
      const std::shared_ptr<PF2eDamageInstance>& packet, std::string_view material_name,
      std::string_view grade = "");
  // {applies, reason, effective_hardness} (+ object_hardness, weapon_hardness
  // and material_key when it applies). A negative weapon Hardness takes the
  // grade's.
  static engine::Dictionary object_hardness_for_adamantine_weapon(std::string_view material_name,
                                                                  std::string_view grade,
                                                                  int64_t object_hardness,
                                                                  int64_t weapon_hardness = -1);
};

}  // namespace vellicor

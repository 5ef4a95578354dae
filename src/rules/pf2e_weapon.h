// The weapon record of the rules core and the weapon-specific arithmetic of a
// Strike: which attribute and penalties enter the attack modifier, which
// attribute enters damage, the versatile damage type, range and volley
// penalties, and the extra dice of the deadly and fatal traits.
//
// Distances are in feet; a distance below 0 means none is known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_modifier.h"

namespace vellicor {

class PF2eWeapon : public engine::Object {
 public:
  static constexpr const char* TYPE_MELEE = "melee";
  static constexpr const char* TYPE_RANGED = "ranged";
  static constexpr const char* CATEGORY_SIMPLE = "simple";
  static constexpr const char* CATEGORY_MARTIAL = "martial";

  // {count, die_size, damage_type} and, for a fatal critical, fatal true.
  struct DamageDice {
    int64_t count = 1;
    int64_t die_size = 4;
    std::string damage_type;
    bool fatal = false;
    engine::Dictionary to_dictionary() const;
  };

  // Extra dice of a critical hit: {source, count, die_size, damage_type} and,
  // for fatal, replaces_weapon_die_size true.
  struct CriticalTraitDice {
    const char* source = "deadly";
    int64_t count = 1;
    int64_t die_size = 0;
    std::string damage_type;
    bool replaces_weapon_die_size = false;
    engine::Dictionary to_dictionary() const;
  };

  std::string weapon_name;
  std::string weapon_type = TYPE_MELEE;           // lower-cased
  std::string weapon_category = CATEGORY_SIMPLE;  // lower-cased
  std::string group;                              // lower-cased; picks the critical specialization
  std::string hands = "1";                        // "1+" for bows
  int64_t damage_dice_count = 1;                  // at least 1
  int64_t damage_die_size = 4;                    // at least 1
  std::string damage_type = "bludgeoning";        // damage type normal form
  int64_t range_increment = 0;                    // at least 0
  int64_t reload = -1;
  std::string ammunition;  // lower-cased

  PF2eWeapon(std::string_view name = "", std::string_view type = TYPE_MELEE,
             std::string_view category = CATEGORY_SIMPLE, std::string_view weapon_group = "",
             std::string_view weapon_hands = "1", int64_t dice_count = 1, int64_t die_size = 4,
             std::string_view type_of_damage = "bludgeoning",
             const engine::Dictionary& weapon_traits = {}, int64_t increment = 0,
             int64_t weapon_reload = -1, std::string_view weapon_ammunition = "");

  static PF2eWeapon dagger();
  static PF2eWeapon longsword();
  static PF2eWeapon shortsword();
  static PF2eWeapon longbow();
  static PF2eWeapon composite_shortbow();

  // Lower-cased and trimmed; "b", "p" and "s" stand for bludgeoning,
  // piercing and slashing.
  static std::string normal_damage_type(std::string_view damage_type);

  // Trait name to value: keys lower-cased, empty keys dropped; the versatile
  // value in damage type normal form.
  const engine::Dictionary& traits() const { return traits_; }
  void set_traits(const engine::Dictionary& weapon_traits);
  bool has_trait(std::string_view trait_name) const;
  // The value, or nil when absent.
  engine::Variant trait_value(std::string_view trait_name) const;

  bool is_ranged() const { return weapon_type == TYPE_RANGED; }
  bool is_agile() const { return agile_; }

  // The weapon's own count when the argument is below 0, else the argument
  // (at least 1).
  DamageDice damage_dice(int64_t striking_dice_count = -1) const;
  // The same, at the fatal die size for a fatal weapon.
  DamageDice critical_damage_dice(int64_t striking_dice_count = -1) const;

  int64_t strike_modifier(const PF2eAttributes* attributes, int64_t proficiency_rank, int64_t level,
                          int64_t attack_number = 1, bool prefer_finesse = false,
                          const PF2eModifierList& modifiers = {}, int64_t distance = -1,
                          bool thrown = false) const;
  int64_t damage_ability_modifier(const PF2eAttributes* attributes, bool thrown = false) const;
  // Roll (below 0 taken as 0) + damage attribute + stacked modifiers; may be
  // below 0, callers clamp.
  int64_t damage_total(int64_t damage_roll, const PF2eAttributes* attributes,
                       const PF2eModifierList& modifiers = {}, bool thrown = false) const;
  // damage_total, except that a fatal weapon uses `fatal_damage_roll` (the
  // weapon's dice rolled at the fatal die size) in place of the roll.
  int64_t critical_damage_total(int64_t damage_roll, const PF2eAttributes* attributes,
                                const PF2eModifierList& modifiers, bool thrown,
                                int64_t fatal_damage_roll) const;
  // Options: `fatal_damage_roll` (default the damage roll).
  int64_t critical_damage_total(int64_t damage_roll, const PF2eAttributes* attributes,
                                const PF2eModifierList& modifiers = {}, bool thrown = false,
                                const engine::Dictionary& options = {}) const;
  // A packet of damage_total with the selected type, categories physical, weapon.
  PF2eDamageInstance damage_packet(int64_t damage_roll, const PF2eAttributes* attributes,
                                   std::string_view alternate_damage_type = "",
                                   const PF2eModifierList& modifiers = {},
                                   bool thrown = false) const;
  // The alternate type when it names the versatile trait's type, else the
  // weapon's own damage type.
  std::string selected_damage_type(std::string_view alternate_damage_type = "") const;
  // Deadly first, then fatal.
  std::vector<CriticalTraitDice> critical_trait_damage_dice(int64_t striking_dice_count = 1) const;

  int64_t range_modifier(int64_t distance) const;
  int64_t range_penalty(int64_t distance) const;
  int64_t volley_penalty(int64_t distance) const;

  // {name, type, category, group, hands, damage_dice_count, damage_die_size,
  // damage_type, traits, range_increment, reload, ammunition}.
  engine::Dictionary to_dictionary() const;

  std::string get_class_name() const override { return "PF2eWeapon"; }

 private:
  engine::Dictionary traits_;
  // Parsed once from traits_; a malformed value reads as the trait's absence
  // of effect (size or distance 0).
  bool agile_ = false;
  bool finesse_ = false;
  bool propulsive_ = false;
  bool has_thrown_ = false;
  bool has_volley_ = false;
  int64_t thrown_increment_ = 0;
  int64_t deadly_die_ = 0;
  int64_t fatal_die_ = 0;
  int64_t volley_feet_ = 0;
  std::string versatile_type_;
};

}  // namespace vellicor

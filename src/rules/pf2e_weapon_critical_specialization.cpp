/*
 * Turns a weapon's group and a set of options into the extra effect of a critical hit. The resolve
 * method follows one branch per group, builds an effect record with the small helpers, and for
 * axe, pick and the bleeding groups also adds damage packets. It rolls no dice and applies
 * nothing: rolls, totals and DCs come in through the options. A missing weapon, an empty or
 * unlisted group, or an unmet condition leaves the default, empty result.
 */
#include "rules/pf2e_weapon_critical_specialization.h"

#include <algorithm>
#include <memory>
#include <string>

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// A missing, malformed or negative number all read as 0, so the branches need no checks of their
// own.
int64_t non_negative(const Dictionary& options, const char* key) {
  return std::max<int64_t>(0, rules::whole_number(options, key, 0));
}

Dictionary effect_of(const std::string& group) {
  Dictionary e;
  e.set("group", group);
  return e;
}

// The dc key is present even when the caller gave no class_dc; it then holds 0.
Dictionary save_effect(const std::string& group, const char* save, int64_t dc,
                       const char* condition) {
  Dictionary e = effect_of(group);
  e.set("save", save);
  e.set("dc", dc);
  e.set("condition_on_failed_save", condition);
  return e;
}

// The key name is a parameter because polearm and shield give a set distance, while the club gives
// a maximum.
Dictionary forced_movement(const std::string& group, const char* distance_key, int64_t feet,
                           const char* direction) {
  Dictionary e = effect_of(group);
  e.set("forced_movement", true);
  e.set(distance_key, feet);
  e.set("direction", direction);
  e.set("chosen_by", "attacker");
  return e;
}

// Each packet is copied into its own shared object, so changing one through the dictionary leaves
// the Result's vectors untouched.
Array packet_objects(const std::vector<PF2eDamageInstance>& packets) {
  Array out;
  for (const PF2eDamageInstance& p : packets)
    out.push_back(engine::ObjectRef(std::make_shared<PF2eDamageInstance>(p)));
  return out;
}

}  // namespace

// The flag damage_to_adjacent_creature is not written. Readers of the dictionary have to tell from
// the effect's "target" entry that an axe packet belongs to another creature.
Dictionary PF2eWeaponCriticalSpecialization::Result::to_dictionary() const {
  Dictionary d;
  d.set("effects", effects);
  d.set("damage_packets", packet_objects(damage_packets));
  d.set("persistent_damage_packets", packet_objects(persistent_damage_packets));
  d.set("damage", damage);
  return d;
}

PF2eWeaponCriticalSpecialization::Result PF2eWeaponCriticalSpecialization::resolve(
    const PF2eWeapon* weapon, const Dictionary& options) {
  Result r;
  if (!weapon) return r;
  // Lowered again because group is a public field that may have been written after construction.
  const std::string group = rules::lower_ascii(weapon->group);
  if (group.empty()) return r;

  if (group == "axe") {
    const int64_t roll = non_negative(options, "weapon_damage_roll");
    // The comparison is strict: against an attack total of 18, AC 17 qualifies and AC 18 does not.
    // With both numbers left out, 0 < 0 fails and no effect results.
    if (rules::flag(options, "adjacent_target_within_reach", false) &&
        rules::whole_number(options, "adjacent_target_ac", 0) <
            rules::whole_number(options, "attack_total", 0) &&
        roll > 0) {
      Dictionary e = effect_of(group);
      e.set("target", "adjacent_creature");
      e.set("additional_damage", roll);
      e.set("requires_ac_lower_than_attack_total", true);
      e.set("doubled", false);
      e.set("includes_bonuses", false);
      r.effects.push_back(e);
      // The same roll goes into the effect, the total and the packet; these describe one amount
      // and must not be added together.
      r.damage = roll;
      r.damage_packets.emplace_back(
          roll, weapon->damage_type,
          std::vector<std::string>{"physical", "weapon", "critical_specialization", "axe"});
      r.damage_to_adjacent_creature = true;
    }
  } else if (group == "sword" || group == "spear") {
    Dictionary e = effect_of(group);
    e.set("condition", group == "sword" ? "off_guard" : "clumsy");
    // Only clumsy carries a value; off_guard has none, so the sword's record lacks this key.
    if (group == "spear") e.set("condition_value", 1);
    e.set("duration", "until_start_of_next_turn");
    r.effects.push_back(e);
  } else if (group == "bow") {
    // The surface has to be confirmed by the caller, while the three exclusions count as false
    // unless given. One of them being true is enough to prevent the pin.
    if (rules::flag(options, "target_adjacent_to_surface", false) &&
        !rules::flag(options, "target_incorporeal", false) &&
        !rules::flag(options, "target_liquid", false) &&
        !rules::flag(options, "target_can_escape_without_effort", false)) {
      Dictionary e = effect_of(group);
      e.set("condition", "immobilized");
      e.set("pinned_to_surface", true);
      e.set("escape_action", "interact");
      e.set("escape_check", "athletics");
      e.set("escape_dc", 10);
      e.set("cannot_move_until_escape", true);
      r.effects.push_back(e);
    }
  } else if (group == "brawling") {
    Dictionary e = save_effect(group, "fortitude", non_negative(options, "class_dc"), "slowed");
    e.set("condition_value", 1);
    e.set("duration", "until_end_of_next_turn");
    r.effects.push_back(e);
  } else if (group == "bomb") {
    // A malformed flag reads as not given.
    const bool splash = rules::flag(options, "has_splash_damage", weapon->has_trait("splash"));
    // The option overrides the trait in both directions: false suppresses the effect even on a
    // weapon with the splash trait.
    if (splash) {
      Dictionary e = effect_of(group);
      e.set("splash_damage_radius_feet", 10);
      e.set("requires_splash_damage", true);
      r.effects.push_back(e);
    }
  } else if (group == "crossbow" || group == "dart" || group == "knife") {
    const int64_t bonus = non_negative(options, "item_bonus_to_attack");
    // A roll of 4 with an item bonus of 2 gives 6. The bonus alone is enough for an effect, since
    // only the sum is tested.
    const int64_t amount = non_negative(options, "persistent_bleed_roll") + bonus;
    if (amount > 0) {
      Dictionary e = effect_of(group);
      e.set("persistent_damage_type", "bleed");
      // A label for the die that belongs to the group; the amount comes from the caller's roll,
      // which is not checked against this size.
      e.set("damage_die", group == "crossbow" ? "1d8" : "1d6");
      e.set("item_bonus_to_damage", bonus);
      e.set("amount", amount);
      r.effects.push_back(e);
      // The bleed goes only into the persistent list, so damage stays 0 for these groups.
      r.persistent_damage_packets.push_back(PF2eDamageInstance::persistent_damage(
          amount, "bleed", {"physical", "critical_specialization", group}));
    }
  } else if (group == "hammer") {
    r.effects.push_back(
        save_effect(group, "fortitude", non_negative(options, "class_dc"), "prone"));
  } else if (group == "flail") {
    r.effects.push_back(save_effect(group, "reflex", non_negative(options, "class_dc"), "prone"));
  } else if (group == "sling") {
    Dictionary e = save_effect(group, "fortitude", non_negative(options, "class_dc"), "stunned");
    e.set("condition_value", 1);
    r.effects.push_back(e);
  } else if (group == "polearm") {
    r.effects.push_back(forced_movement(group, "distance_feet", 5, "choice"));
  } else if (group == "club") {
    r.effects.push_back(forced_movement(group, "max_distance_feet", 10, "away_from_you"));
  } else if (group == "shield") {
    r.effects.push_back(forced_movement(group, "distance_feet", 5, "back_from_you"));
  } else if (group == "pick") {
    // A count that is not a number reads as not given.
    const int64_t weapon_dice =
        weapon->damage_dice(rules::whole_number(options, "striking_dice_count", -1)).count;
    // An explicit weapon_damage_dice_count wins, then a striking_dice_count of 0 or more, then the
    // weapon's own count. The floor of 1 means a pick adds at least 2 damage.
    const int64_t dice =
        std::max<int64_t>(1, rules::whole_number(options, "weapon_damage_dice_count", weapon_dice));
    // Two points per die: a striking count of 3 with no explicit dice count gives 6.
    const int64_t damage = 2 * dice;
    Dictionary e = effect_of(group);
    e.set("additional_damage", damage);
    e.set("damage_per_weapon_damage_die", 2);
    r.effects.push_back(e);
    r.damage = damage;
    r.damage_packets.emplace_back(
        damage, weapon->damage_type,
        std::vector<std::string>{"physical", "weapon", "critical_specialization", "pick"});
  }
  return r;
}

// With a null weapon this still returns all four keys, holding empty arrays and a damage of 0.
Dictionary PF2eWeaponCriticalSpecialization::resolve_record(const PF2eWeapon* weapon,
                                                            const Dictionary& options) {
  return resolve(weapon, options).to_dictionary();
}

}  // namespace vellicor

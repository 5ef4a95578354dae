// The extra effect of a critical hit for an attacker with access to the
// weapon's critical specialization, chosen by the weapon group. Most effects
// are descriptive records for the caller to carry out (a condition, a save
// against the class DC, forced movement); the axe and pick add damage, the
// crossbow, dart and knife a persistent bleed, and the bomb widens splash.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_weapon.h"

namespace vellicor {

class PF2eWeaponCriticalSpecialization {
 public:
  // {effects, damage_packets, persistent_damage_packets, damage}.
  struct Result {
    engine::Array effects;  // at most one effect record, always with `group`
    std::vector<PF2eDamageInstance> damage_packets;
    std::vector<PF2eDamageInstance> persistent_damage_packets;  // flat-check DC 15
    int64_t damage = 0;  // the axe's or the pick's additional damage
    // True when damage_packets go to a creature beside the target (axe).
    bool damage_to_adjacent_creature = false;

    // Packets as PF2eDamageInstance objects, like the resolver's inputs.
    engine::Dictionary to_dictionary() const;
  };

  // Options (all optional): `adjacent_target_within_reach`,
  // `adjacent_target_ac`, `attack_total`, `weapon_damage_roll` (axe);
  // `target_adjacent_to_surface`, `target_incorporeal`, `target_liquid`,
  // `target_can_escape_without_effort` (bow); `has_splash_damage` (bomb);
  // `class_dc` (brawling, hammer, flail, sling); `persistent_bleed_roll`,
  // `item_bonus_to_attack` (crossbow, dart, knife);
  // `weapon_damage_dice_count`, `striking_dice_count` (pick). Without a
  // weapon the result is empty.
  static Result resolve(const PF2eWeapon* weapon, const engine::Dictionary& options = {});
  static engine::Dictionary resolve_record(const PF2eWeapon* weapon,
                                           const engine::Dictionary& options = {});
};

}  // namespace vellicor

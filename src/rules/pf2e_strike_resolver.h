// One complete Strike with a weapon: the visibility flat check, the attack
// roll against armour class with the multiple attack penalty, weapon damage
// with critical doubling, precision damage, the deadly and fatal dice, the
// weapon's critical specialization, splash damage, and last the target's
// immunities, weaknesses and resistances. Every die result comes from the
// caller; nothing here is random.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_damage_resolver.h"
#include "rules/pf2e_splash_damage.h"
#include "rules/pf2e_visibility.h"
#include "rules/pf2e_weapon.h"

namespace vellicor {

// The typed StrikeResolution; to_dictionary gives its keys in record order.
struct StrikeResolution {
  CheckRecord attack;  // dc is the effective armour class
  int64_t attack_modifier = 0;
  int degree = PF2eCheckEngine::FAILURE;
  bool hit = false;
  bool critical = false;
  int64_t damage_roll = 0;
  int64_t normal_damage = 0;
  int64_t base_damage = 0;
  int64_t critical_trait_damage = 0;
  DamageResolution damage_resolution;
  PF2eVisibility::Check targeting_check;
  bool targeting_failed = false;
  engine::Array critical_specialization_effects;
  int64_t critical_specialization_damage = 0;
  std::vector<PF2eDamageInstance> persistent_damage_packets;  // not resolved, not in the total
  std::vector<PF2eSplashDamage::Packet> splash_damage_packets;
  // Set only when the Strike could not be made at all ("missing_weapon").
  std::string reason;

  int64_t total_damage() const { return damage_resolution.total; }
  engine::Dictionary to_dictionary() const;
};

class PF2eStrikeResolver {
 public:
  static constexpr std::string_view ATTACK_NUMBER_KEY = "attack_number";
  // Every other option the Strike reads from its record: callers that pass
  // options along (from the top of a request, say) take the keys from here,
  // so an option added to the Strike reaches them too.
  static constexpr std::array<std::string_view, 24> STRIKE_OPTION_KEYS = {
      "prefer_finesse",
      "attack_modifiers",
      "damage_modifiers",
      "alternate_damage_type",
      "thrown",
      "target_defenses",
      "distance",
      "target_ac_modifiers",
      "visibility_state",
      "visibility_flat_roll",
      "visibility_options",
      "guessed_space",
      "area_effect",
      "visibility_secret_roll",
      "precision_damage_roll",
      "critical_trait_damage_rolls",
      "striking_dice_count",
      "fatal_damage_roll",
      "critical_specialization",
      "splash_damage",
      "splash_damage_type",
      "primary_target_id",
      "nearby_target_ids",
      "splash_target_ids",
  };

  // Options (all optional): attack_number (1), prefer_finesse,
  // attack_modifiers, damage_modifiers, alternate_damage_type, thrown,
  // target_defenses, distance (-1), target_ac_modifiers, visibility_state
  // ("observed"), visibility_flat_roll (0), visibility_options, guessed_space,
  // area_effect, visibility_secret_roll, precision_damage_roll (0),
  // critical_trait_damage_rolls, striking_dice_count (1), fatal_damage_roll
  // (the damage roll), critical_specialization (false), splash_damage (the
  // weapon's splash trait), splash_damage_type (the selected damage type),
  // primary_target_id ("primary_target"), nearby_target_ids (else
  // splash_target_ids). The critical specialization reads its own keys from
  // the same record, with its own defaults.
  //
  // Without a weapon nothing is struck: the result has the shape of a failed
  // targeting (no hit, no packets, no damage) with reason "missing_weapon".
  static StrikeResolution resolve(const PF2eWeapon* weapon, const PF2eAttributes* attributes,
                                  int64_t proficiency_rank, int64_t level, int64_t target_ac,
                                  int64_t die_roll, int64_t damage_roll,
                                  const engine::Dictionary& options = {});
  static engine::Dictionary resolve_record(const PF2eWeapon* weapon,
                                           const PF2eAttributes* attributes,
                                           int64_t proficiency_rank, int64_t level,
                                           int64_t target_ac, int64_t die_roll, int64_t damage_roll,
                                           const engine::Dictionary& options = {});
};

}  // namespace vellicor

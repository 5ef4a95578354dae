// Turns an ability request into the payload of an "attack" combat event by
// running the rules core's whole Strike resolution. It only computes: no hit
// points change, no action is spent and no attack is counted, so the battle's
// own strikes go through the encounter model instead; this is a second entry
// for callers that hold a weapon and attributes of their own.
//
// A StrikeRequest is a record: "ability_id" ("strike"), "weapon" (a
// PF2eWeapon object), "attributes" (a PF2eAttributes object),
// "proficiency_rank" (0), "level" (1), "target_ac" (10), "attack_roll" (else
// "die_roll", else 0), "damage_roll" (0), "attack_number" (1, raised to at
// least 1), "attacker_id" and "target_id" (""), "options" (a record of Strike
// options) and any of the Strike option keys at the top level, which win over
// the same key inside "options" (the keys are the rules' own list,
// PF2eStrikeResolver::STRIKE_OPTION_KEYS). A value of the wrong kind reads as
// absent.
#pragma once

#include <string>

#include "engine/core/variant.h"

namespace vellicor {

class CombatAbilityResolver {
 public:
  static constexpr const char* ABILITY_STRIKE = "strike";
  static constexpr const char* EVENT_ATTACK = "attack";
  static constexpr const char* ERROR_UNSUPPORTED_ABILITY = "unsupported_ability";
  static constexpr const char* ERROR_MISSING_WEAPON = "missing_weapon";

  // "strike" (also when the request names no ability) gives resolve_strike;
  // any other id the refusal {ability_id, event_type "", error}.
  static engine::Dictionary resolve_ability(const engine::Dictionary& request);
  // The attack payload: ability_id, event_type, attacker_id, target_id,
  // attack_number, attack_roll, damage_roll, damage, total_damage, hit,
  // critical, degree, degree_name, multiple_attack_penalty, floating_text and
  // the whole resolution. A request without a weapon cannot be struck and
  // gives the refusal with error "missing_weapon".
  static engine::Dictionary resolve_strike(const engine::Dictionary& request);

  // What a screen plays from a request: the attack payload with the ids it
  // goes between, or `is_attack` false when the request was refused.
  struct AttackEvent {
    bool is_attack = false;
    std::string attacker_id;
    std::string target_id;
    engine::Dictionary payload;
  };
  static AttackEvent resolve_attack_event(const engine::Dictionary& request);

  // The options handed to the Strike resolution: a copy of the request's
  // "options" when it is a record, the attack number, then the top-level keys.
  static engine::Dictionary strike_options(const engine::Dictionary& request,
                                           int64_t attack_number);
  // "critical_success", "success", "failure", "critical_failure" or "unknown".
  static const char* degree_name(int64_t degree);
};

}  // namespace vellicor

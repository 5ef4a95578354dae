/*
 * Resolves a Strike from a loose request record and returns a flat payload that a screen can play.
 * Control runs from resolve_attack_event() through resolve_ability() to resolve_strike(), which
 * gathers the options, calls the rules resolver and copies the outcome into the payload. The
 * functions share no state, and a request that can't be resolved comes back as a refusal record
 * instead of an exception.
 */
#include "combat/combat_ability_resolver.h"

#include <algorithm>
#include <memory>
#include <string>

#include "combat/combat_event.h"
#include "rules/pf2e_attack_math.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_strike_resolver.h"
#include "rules/pf2e_weapon.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;

namespace {

// The empty "event_type" is what marks a refusal: resolve_attack_event() compares that key with
// "attack" and doesn't look at "error".
Dictionary refusal(const std::string& ability_id, const char* error) {
  return Dictionary{{"ability_id", ability_id}, {"event_type", ""}, {"error", error}};
}

// Gives null when the key is absent. The returned shared_ptr holds the object while
// resolve_strike() passes its raw pointer to the resolver.
template <typename T>
std::shared_ptr<T> object_of_kind(const Dictionary& request, const char* key) {
  const Variant* value = request.find(key);
  return value ? value->as<T>() : nullptr;
}

}  // namespace

const char* CombatAbilityResolver::degree_name(int64_t degree) {
  switch (degree) {
    case PF2eCheckEngine::CRITICAL_SUCCESS:
      return "critical_success";
    case PF2eCheckEngine::SUCCESS:
      return "success";
    case PF2eCheckEngine::FAILURE:
      return "failure";
    case PF2eCheckEngine::CRITICAL_FAILURE:
      return "critical_failure";
    default:
      return "unknown";
  }
}

Dictionary CombatAbilityResolver::resolve_ability(const Dictionary& request) {
  const std::string ability_id = request.get_string("ability_id", ABILITY_STRIKE);
  if (ability_id != ABILITY_STRIKE) return refusal(ability_id, ERROR_UNSUPPORTED_ABILITY);
  return resolve_strike(request);
}

Dictionary CombatAbilityResolver::strike_options(const Dictionary& request, int64_t attack_number) {
  Dictionary options = request.get_dict("options");
  // Replaces an "attack_number" given inside "options" with the argument, which resolve_strike()
  // has already raised to at least 1.
  options["attack_number"] = attack_number;
  for (const std::string_view key : PF2eStrikeResolver::STRIKE_OPTION_KEYS)
    if (const Variant* value = request.find(key)) options.set(key, *value);
  return options;
}

Dictionary CombatAbilityResolver::resolve_strike(const Dictionary& request) {
  const auto weapon = object_of_kind<PF2eWeapon>(request, "weapon");
  if (!weapon) return refusal(ABILITY_STRIKE, ERROR_MISSING_WEAPON);
  // Only the weapon is required; without attributes the resolver is handed a null pointer.
  const auto attributes = object_of_kind<PF2eAttributes>(request, "attributes");

  // A request with 0 or -2 counts as the first attack. The raised number goes into the options,
  // the payload and the penalty, so these agree.
  const int64_t attack_number = std::max<int64_t>(1, request.get_int("attack_number", 1));
  const int64_t attack_roll = request.get_int("attack_roll", request.get_int("die_roll", 0));
  const int64_t damage_roll = request.get_int("damage_roll", 0);
  const StrikeResolution resolution = PF2eStrikeResolver::resolve(
      weapon.get(), attributes.get(), request.get_int("proficiency_rank", 0),
      request.get_int("level", 1), request.get_int("target_ac", 10), attack_roll, damage_roll,
      strike_options(request, attack_number));

  // Read once and used for "damage", "total_damage" and the floating text, so the three can't
  // differ.
  const int64_t total = resolution.total_damage();

  // The penalty is worked out here from the attack number and the weapon's "agile" trait, not
  // taken from the resolution, so a change to how the resolver counts attacks has to be matched
  // here.
  return Dictionary{
      {"ability_id", ABILITY_STRIKE},
      {"event_type", EVENT_ATTACK},
      {"attacker_id", request.get_string("attacker_id")},
      {"target_id", request.get_string("target_id")},
      {"attack_number", attack_number},
      {"attack_roll", attack_roll},
      {"damage_roll", damage_roll},
      {"damage", total},
      {"total_damage", total},
      {"hit", resolution.hit},
      {"critical", resolution.critical},
      {"degree", int64_t(resolution.degree)},
      {"degree_name", degree_name(resolution.degree)},
      {"multiple_attack_penalty",
       PF2eAttackMath::multiple_attack_penalty(attack_number, weapon->has_trait("agile"))},
      {"floating_text", strike_floating_text(resolution.hit, resolution.critical, total)},
      {"resolution", resolution.to_dictionary()},
  };
}

CombatAbilityResolver::AttackEvent CombatAbilityResolver::resolve_attack_event(
    const Dictionary& request) {
  AttackEvent event;
  event.payload = resolve_ability(request);
  event.is_attack = event.payload.get_string("event_type") == EVENT_ATTACK;
  // A refused request leaves both ids empty, but the payload still carries the error for the
  // caller to read.
  if (!event.is_attack) return event;
  // The payload's ids come first; the request's are only a fallback for a payload without them.
  event.attacker_id = event.payload.get_string("attacker_id", request.get_string("attacker_id"));
  event.target_id = event.payload.get_string("target_id", request.get_string("target_id"));
  return event;
}

}  // namespace vellicor

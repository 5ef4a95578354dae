/*
 * Resolves two encounter actions in one pass each: preconditions are read from the options, the
 * modifier is totalled, the check engine gives a degree, and a small function turns that degree
 * into an effects record. A failed precondition returns before any check is made. Nothing is kept
 * between calls and no condition is applied, so the caller must act on the returned effects
 * itself.
 */
#include "rules/pf2e_social_combat_actions.h"

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_record_values.h"
#include "rules/pf2e_statistic.h"

namespace vellicor {

using engine::Dictionary;

namespace {

using CE = PF2eCheckEngine;

// Carries an empty `effects` record, so a caller can read that key without first looking at
// `rolled`.
Dictionary refusal(const char* action, const char* reason) {
  Dictionary d;
  d.set("action", action);
  d.set("rolled", false);
  d.set("reason", reason);
  d.set("effects", Dictionary());
  return d;
}

// Shared tail of both actions. `effects_of` is called once, with the degree just reached, so a new
// action needs only its own effects function.
Dictionary rolled(const char* action, int64_t modifier, int64_t dc, int64_t die_roll,
                  Dictionary (*effects_of)(int64_t)) {
  const CheckRecord check = CE::resolve_check(die_roll, modifier, dc);
  const int64_t degree = check.degree;
  Dictionary d;
  d.set("action", action);
  d.set("rolled", true);
  d.set("modifier", modifier);
  d.set("dc", dc);
  d.set("check", check.to_dictionary());
  d.set("degree", degree);
  d.set("effects", effects_of(degree));
  return d;
}

// A plain failure matches no branch and gives an empty record. On a critical failure the roles
// swap: the actor is the one off guard, against the target's melee attacks.
Dictionary feint_effects(int64_t degree) {
  Dictionary e;
  if (degree == CE::CRITICAL_SUCCESS) {
    e.set("target_off_guard", true);
    e.set("applies_to", "actor_melee_attacks");
    e.set("duration", PF2eSocialCombatActions::DURATION_UNTIL_END_NEXT_TURN);
  } else if (degree == CE::SUCCESS) {
    e.set("target_off_guard", true);
    e.set("applies_to", "next_actor_melee_attack");
    e.set("duration", PF2eSocialCombatActions::DURATION_BEFORE_END_CURRENT_TURN);
  } else if (degree == CE::CRITICAL_FAILURE) {
    e.set("actor_off_guard", true);
    e.set("applies_to", "target_melee_attacks");
    e.set("duration", PF2eSocialCombatActions::DURATION_UNTIL_END_NEXT_TURN);
  }
  return e;
}

// Both failure degrees leave the record empty.
Dictionary demoralize_effects(int64_t degree) {
  Dictionary e;
  if (degree == CE::CRITICAL_SUCCESS) e.set("frightened", 2);
  if (degree == CE::SUCCESS) e.set("frightened", 1);
  return e;
}

}  // namespace

Dictionary PF2eSocialCombatActions::resolve_feint(int64_t deception_modifier, int64_t perception_dc,
                                                  int64_t die_roll, const Dictionary& options) {
  if (!rules::flag(options, "within_melee_reach", true))
    return refusal("feint", "not_within_melee_reach");
  const int64_t modifier =
      rules::clamp_number(deception_modifier) +
      PF2eStatistic::stacked_modifier_total(rules::array(options, "modifiers"));
  return rolled("feint", modifier, perception_dc, die_roll, feint_effects);
}

Dictionary PF2eSocialCombatActions::resolve_demoralize(int64_t intimidation_modifier,
                                                       int64_t will_dc, int64_t die_roll,
                                                       const Dictionary& options) {
  if (!rules::flag(options, "target_in_range", true))
    return refusal("demoralize", "target_out_of_range");
  // Range is tested first, so a target that is both out of range and unnoticed is reported as
  // "target_out_of_range".
  if (!rules::flag(options, "aware_of_target", true))
    return refusal("demoralize", "actor_unaware_of_target");
  int64_t modifier = rules::clamp_number(intimidation_modifier) +
                     PF2eStatistic::stacked_modifier_total(rules::array(options, "modifiers"));
  // The penalty is added once even when both flags are false: a total of 7 becomes 3, not -1.
  if (!rules::flag(options, "target_understands_language", true) ||
      !rules::flag(options, "speaking_language", true))
    modifier += DEMORALIZE_LANGUAGE_PENALTY;
  // The immunity is added after the roll at whatever degree was reached, failures included; a
  // refusal returns earlier and has no such key.
  Dictionary d = rolled("demoralize", modifier, will_dc, die_roll, demoralize_effects);
  d.set("temporary_immunity_minutes", DEMORALIZE_IMMUNITY_MINUTES);
  return d;
}

}  // namespace vellicor

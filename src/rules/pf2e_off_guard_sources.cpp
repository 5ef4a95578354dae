// The seventeen source evaluators of PF2eCombatModifiers. Each tests its
// conditions in a fixed order and reports the first that fails; its refusal
// keeps the success record's keys with neutral values.
#include <string>
#include <string_view>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_combat_modifiers.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Stored with its minus sign, as penalties are in PF2eModifier.
constexpr int64_t OFF_GUARD_AC_PENALTY = -2;
constexpr int64_t DIDACTIC_MAX_ALLIES = 10;

// The keys every off-guard state carries.
Dictionary common_state(std::string_view source, bool off_guard, std::string_view reason) {
  // The penalty is derived from the flag, so the two start out in agreement; code that changes one
  // later must change the other. The flanking key starts false and is raised only by
  // flanking_state.
  return Dictionary{{"off_guard", off_guard},
                    {"ac_penalty", off_guard ? OFF_GUARD_AC_PENALTY : int64_t(0)},
                    {"source", std::string(source)},
                    {"reason", std::string(reason)},
                    {"flanking", false}};
}

// A source that is not in play is silent: its evaluator skips the tests and reports an empty
// reason, which sets it apart from a source that failed a condition.
bool in_play(const Dictionary& record) {
  return !record.empty() && rules::flag(record, "enabled");
}

// "actor_only" when the attack is not the actor's own, else "".
std::string actor_only_reason(const Dictionary& record) {
  const std::string actor = rules::id_text(record, "actor_id");
  // A missing actor id fails by itself, because otherwise two missing ids would compare as equal.
  return actor.empty() || rules::id_text(record, "attacker_id") != actor ? "actor_only" : "";
}

// The first failed condition of an ordered list of (passes, reason) tests.
struct Checks {
  // Stays empty while nothing has failed, so evaluators can copy it into their record without a
  // test.
  std::string reason;
  bool done = false;
  // Records `code` when `passes` is false and nothing failed before.
  Checks& require(bool passes, std::string_view code) {
    // Later failures are ignored, which makes the order of the calls decide the reported reason.
    // The arguments of a chained call are evaluated even after a failure, so a test must not rely
    // on an earlier one having passed.
    if (!done && !passes) {
      reason = std::string(code);
      done = true;
    }
    return *this;
  }
  // The code serves as its own test: an empty one passes.
  Checks& require_reason(const std::string& code) { return require(code.empty(), code); }
  bool passed() const { return !done; }
};

// A source with fixed scope and duration codes that a refusal also carries.
// Empty codes mean the source has no such key.
Dictionary fixed_state(std::string_view source, bool applies, std::string_view reason,
                       std::string_view scope, std::string_view duration) {
  // Scope and duration describe the source and are set even when it does not apply, so read
  // off_guard to learn whether they are in force.
  Dictionary out = common_state(source, applies, reason);
  if (!scope.empty()) out.set("scope", std::string(scope));
  if (!duration.empty()) out.set("duration", std::string(duration));
  return out;
}

}  // namespace

// Unlike the other evaluators, this one needs no `enabled` flag: a record with any content is
// tested. It goes through the target's immunity, the kind of attack, position, ability to act and
// attack, reach, and last the target's own defences.
Dictionary PF2eCombatModifiers::flanking_state(const Dictionary& r) {
  auto refusal = [](std::string_view reason) {
    Dictionary out = common_state("flanking", false, reason);
    // Only Deny Advantage leaves the flank itself standing: this actor gains nothing from it but
    // still counts as a flanking partner for others.
    out.set("can_still_help_allies_flank", reason == "deny_advantage");
    out.set("positioning_exception", "");
    out.set("off_guard_blocked_by", "");
    return out;
  };
  if (r.empty()) return refusal("");
  if (rules::flag(r, "target_immune_to_flanking") || rules::flag(r, "target_has_all_around_vision"))
    return refusal("target_immune_to_flanking");
  if (!rules::flag(r, "melee_attack")) return refusal("melee_attack_required");

  const bool opposite = rules::flag(r, "opposite_sides_or_corners");
  std::string exception;
  // The exceptions are looked at only when the position is wrong, so a proper flank reports no
  // exception even if gang_up is set. An exception replaces the position test alone; the tests of
  // acting, attacking and reach below still apply.
  if (!opposite) {
    if (rules::flag(r, "gang_up"))
      exception = "gang_up";
    else if (rules::flag(r, "side_by_side") && rules::flag(r, "ally_is_animal_companion") &&
             rules::flag(r, "actor_adjacent_to_target") &&
             rules::flag(r, "ally_adjacent_to_target"))
      exception = "side_by_side";
    else
      return refusal("opposite_sides_or_corners_required");
  }
  if (!rules::flag(r, "actor_can_act") || !rules::flag(r, "ally_can_act"))
    return refusal("participants_must_be_able_to_act");
  if (!rules::flag(r, "actor_can_attack") || !rules::flag(r, "ally_can_attack"))
    return refusal("participants_must_be_able_to_attack");
  // Both participants need the target in reach, also under an exception.
  if (!rules::flag(r, "actor_has_target_in_reach") || !rules::flag(r, "ally_has_target_in_reach"))
    return refusal("target_must_be_within_reach");
  // Protects against actors of the target's level or lower. With a target of level 5, an actor of
  // level 5 is refused and one of level 6 goes on.
  if (rules::flag(r, "target_has_deny_advantage") &&
      rules::whole_number(r, "actor_level") <= rules::whole_number(r, "target_level"))
    return refusal("deny_advantage");

  // An adjacent back-to-back ally protects the target only while that ally is not flanked as well.
  const bool blocked = rules::flag(r, "back_to_back_adjacent_ally") &&
                       !rules::flag(r, "back_to_back_ally_is_flanked");
  // A block is not a refusal: the record then says flanking true but off_guard false, with no
  // penalty, and names the block in off_guard_blocked_by.
  Dictionary out = common_state("flanking", !blocked, "");
  out.set("flanking", true);
  out.set("can_still_help_allies_flank", true);
  out.set("positioning_exception", exception);
  out.set("off_guard_blocked_by", blocked ? "back_to_back" : "");
  return out;
}

Dictionary PF2eCombatModifiers::squad_tactics_state(const Dictionary& r) {
  Checks c;
  if (in_play(r))
    c.require(rules::flag(r, "target_within_actor_reach"), "target_must_be_within_reach")
        .require(rules::whole_number(r, "allies_with_target_in_reach") >= 2, "two_allies_required");
  // A Checks that ran no test counts as passed, so in_play has to be asked again here. Without it
  // a source that is not enabled would make the target off-guard. The evaluators below that use
  // Checks follow the same pattern.
  return fixed_state("squad_tactics", in_play(r) && c.passed(), c.reason, "", "");
}

// Covers one ally's next attack. The evaluator only reads next_attack_available, so the caller has
// to clear it once that attack is made.
Dictionary PF2eCombatModifiers::shared_stratagem_state(const Dictionary& r) {
  Checks c;
  if (in_play(r))
    c.require(rules::id_text(r, "attacker_id") == rules::id_text(r, "designated_ally_id"),
              "designated_ally_required")
        .require(rules::flag(r, "next_attack_available"), "next_attack_required")
        .require(rules::flag(r, "before_originator_next_turn"), "timing_expired");
  return fixed_state("shared_stratagem", in_play(r) && c.passed(), c.reason,
                     "designated_ally_next_attack", "");
}

Dictionary PF2eCombatModifiers::didactic_strike_state(const Dictionary& r) {
  Checks c;
  if (in_play(r)) {
    // The size of this list is tested before membership: 10 allies pass and 11 are refused, even
    // if the attacker is among them.
    const Array allies = rules::array(r, "designated_ally_ids");
    const std::string attacker = rules::id_text(r, "attacker_id");
    bool member = false;
    // An empty id is a missing one, never a designated ally.
    if (!attacker.empty())
      for (const Variant& id : allies) member = member || rules::id_text(id) == attacker;
    // Keyed by ally id, so each ally's first attack is tracked apart and one ally's attack does
    // not use up another's.
    const Dictionary first = rules::dict(r, "next_attack_available_by_ally");
    c.require(allies.size() <= DIDACTIC_MAX_ALLIES, "too_many_designated_allies")
        .require(member, "designated_ally_required")
        .require(!attacker.empty() && rules::flag(first, attacker), "first_attack_required")
        .require(rules::flag(r, "before_originator_next_turn"), "timing_expired");
  }
  // The limit is added to refusals as well, so a caller can show it next to
  // too_many_designated_allies.
  Dictionary out = fixed_state("didactic_strike", in_play(r) && c.passed(), c.reason,
                               "each_designated_ally_first_attack", "");
  out.set("max_designated_allies", DIDACTIC_MAX_ALLIES);
  return out;
}

// Needs a Strike that has already succeeded against a target that has not yet acted in the first
// round. There is no attacker test, so the result is not tied to the actor's own attacks.
Dictionary PF2eCombatModifiers::first_to_strike_state(const Dictionary& r) {
  Checks c;
  if (in_play(r))
    c.require(rules::flag(r, "strike_successful"), "successful_strike_required")
        .require(!rules::flag(r, "target_has_acted_in_first_round"),
                 "target_must_not_have_acted_in_first_round")
        .require(rules::flag(r, "before_actor_next_turn_end"), "timing_expired");
  // The source text here is longer than the name under which off_guard_sources lists this
  // evaluator, so the two cannot be matched by text.
  return fixed_state("first_to_strike_first_to_fall", in_play(r) && c.passed(), c.reason, "",
                     "until_end_of_actor_next_turn");
}

Dictionary PF2eCombatModifiers::surprise_attack_state(const Dictionary& r) {
  Checks c;
  if (in_play(r)) {
    // Normalized before the comparison, so " Stealth" counts as stealth.
    const std::string skill =
        rules::normalized(r, "initiative_skill", rules::TextNorm::TRIMMED_LOWER);
    // The actor test comes last: another attacker learns of a wrong skill or round before
    // actor_only is reported.
    c.require(skill == "deception" || skill == "stealth",
              "deception_or_stealth_initiative_required")
        .require(rules::flag(r, "in_first_round"), "first_round_required")
        .require(!rules::flag(r, "target_has_acted"), "target_must_not_have_acted")
        .require_reason(actor_only_reason(r));
  }
  return fixed_state("surprise_attack", in_play(r) && c.passed(), c.reason, "actor_only",
                     "first_round_until_target_acts");
}

Dictionary PF2eCombatModifiers::startling_appearance_state(const Dictionary& r) {
  // Scope and duration depend on the context, so refusals leave them empty and fixed_state is not
  // used.
  auto refusal = [](std::string_view reason) {
    Dictionary out = common_state("startling_appearance", false, reason);
    out.set("scope", "");
    out.set("duration", "");
    return out;
  };
  if (!in_play(r)) return refusal("");
  if (!rules::flag(r, "actor_unnoticed_by_target"))
    return refusal("actor_must_be_unnoticed_by_target");
  // Filled in before the context is tested; a later refusal discards it and returns a new record.
  Dictionary out = common_state("startling_appearance", true, "");
  // The follow-up context is for attacks after a Strike that hit. It wins when both context flags
  // are set.
  if (rules::flag(r, "follow_up_context")) {
    if (!rules::flag(r, "strike_hit")) return refusal("successful_strike_required");
    if (!rules::flag(r, "before_actor_turn_end")) return refusal("timing_expired");
    out.set("scope", "rest_of_actor_turn");
    out.set("duration", "rest_of_actor_turn");
    // The value already gained: 2 after a critical hit, 1 after an ordinary one.
    out.set("frightened_value", int64_t(rules::flag(r, "critical_hit") ? 2 : 1));
    return out;
  }
  if (!rules::flag(r, "strike_context")) return refusal("strike_context_required");
  out.set("scope", "this_strike");
  out.set("duration", "against_this_strike");
  // The Strike has not been resolved in this context, so these keys announce what a hit would
  // bring. The values 1 and 2 must stay in step with those of the follow-up branch.
  out.set("on_hit_off_guard_duration", "rest_of_actor_turn");
  out.set("frightened_on_hit", int64_t(1));
  out.set("frightened_on_critical_hit", int64_t(2));
  return out;
}

Dictionary PF2eCombatModifiers::scouts_pounce_state(const Dictionary& r) {
  Checks c;
  // Counted from 1. A missing index reads as 0 and is refused like 3 would be; both then appear as
  // 0 in the record.
  const int64_t index = rules::whole_number(r, "strike_index");
  if (in_play(r))
    c.require(rules::flag(r, "hidden_or_undetected_from_all_opponents"),
              "activity_requires_hidden_or_undetected_from_all_opponents")
        .require(rules::flag(r, "not_within_10_feet_of_enemy"),
                 "activity_requires_not_within_10_feet_of_enemy")
        .require(rules::flag(r, "hidden_or_unnoticed_by_target"),
                 "target_must_have_actor_hidden_or_unnoticed")
        .require(index >= 1 && index <= 2, "first_or_second_strike_required");
  // Evaluated separately for each of the two Strikes, so the conditions must still be true in the
  // record passed for the second.
  const bool applies = in_play(r) && c.passed();
  Dictionary out =
      fixed_state("scouts_pounce", applies, c.reason, "both_attacks", "during_two_strike_activity");
  out.set("strike_index", applies ? index : int64_t(0));
  out.set("max_strikes", int64_t(2));
  out.set("multiple_attack_penalty_applies_normally", true);
  return out;
}

Dictionary PF2eCombatModifiers::surprise_strike_state(const Dictionary& r) {
  Checks c;
  // Filled with the way in which the target is unaware. Not having seen such a Strike is looked at
  // first, so that trigger is reported when both hold.
  std::string trigger;
  if (in_play(r)) {
    c.require(rules::flag(r, "improvised_weapon_strike"), "improvised_weapon_strike_required");
    if (!rules::flag(r, "target_has_observed_improvised_weapon_strike"))
      trigger = "unobserved_improvised_weapon_strike";
    else if (rules::flag(r, "target_ignorant_of_improvised_weapon_skill"))
      trigger = "target_ignorant_of_improvised_weapon_skill";
    // An empty trigger means that neither way applies.
    c.require(!trigger.empty(), "target_must_be_unaware_of_improvised_weapon_skill")
        .require_reason(actor_only_reason(r));
  }
  const bool applies = in_play(r) && c.passed();
  Dictionary out =
      fixed_state("surprise_strike", applies, c.reason, "actor_this_strike", "against_this_strike");
  // The trigger may have been found although another test failed, so a refusal has to blank it.
  out.set("trigger", applies ? trigger : std::string());
  return out;
}

// The benefit is for all attackers, so no actor test is made. A hit alone is not enough: it must
// also have dealt damage.
Dictionary PF2eCombatModifiers::unbalancing_finisher_state(const Dictionary& r) {
  Checks c;
  if (in_play(r))
    c.require(rules::flag(r, "melee_strike"), "melee_strike_required")
        .require(rules::flag(r, "strike_hit"), "successful_strike_required")
        .require(rules::flag(r, "damage_dealt"), "damage_required")
        .require(rules::flag(r, "before_actor_next_turn_end"), "timing_expired");
  return fixed_state("unbalancing_finisher", in_play(r) && c.passed(), c.reason, "all_attackers",
                     "until_end_of_actor_next_turn");
}

Dictionary PF2eCombatModifiers::dread_striker_state(const Dictionary& r) {
  Checks c;
  // Read outside the in_play test because the record below needs it too. Frightened 1 is enough; a
  // refusal reports 0 whatever the real value is.
  const int64_t frightened = rules::whole_number(r, "target_frightened_value");
  if (in_play(r))
    c.require(frightened >= 1, "frightened_required").require_reason(actor_only_reason(r));
  const bool applies = in_play(r) && c.passed();
  Dictionary out =
      fixed_state("dread_striker", applies, c.reason, "actor_only", "while_target_frightened");
  out.set("frightened_value", applies ? frightened : int64_t(0));
  return out;
}

// Adds Perception and Reflex penalties to a target that a feint has already made off-guard. The
// record therefore has penalties_apply in place of off_guard and ac_penalty.
Dictionary PF2eCombatModifiers::distracting_feint_state(const Dictionary& r) {
  Checks c;
  if (in_play(r)) {
    const std::string actor = rules::id_text(r, "actor_id");
    // The feint must be the actor's own. An empty actor id is refused first, so that two missing
    // ids do not pass as a match.
    c.require(rules::flag(r, "target_off_guard_by_feint"), "off_guard_by_feint_required")
        .require(!actor.empty() && rules::id_text(r, "feint_originator_id") == actor,
                 "actor_feint_required")
        .require(rules::flag(r, "before_feint_off_guard_expires"), "timing_expired");
  }
  const bool applies = in_play(r) && c.passed();
  return Dictionary{{"penalties_apply", applies},
                    {"source", "distracting_feint"},
                    {"reason", c.reason},
                    {"scope", "while_off_guard_by_actor_feint"},
                    {"duration", "feint_off_guard_duration"},
                    {"perception_penalty", int64_t(applies ? -2 : 0)},
                    {"reflex_penalty", int64_t(applies ? -2 : 0)},
                    {"penalty_type", PF2eModifier::TYPE_CIRCUMSTANCE}};
}

Dictionary PF2eCombatModifiers::catfolk_dance_state(const Dictionary& r) {
  Checks c;
  // Kept for use after the tests, where it separates a success from a critical success.
  const std::string degree = rules::degree_text(r);
  if (in_play(r))
    c.require(rules::flag(r, "target_adjacent"), "adjacent_target_required")
        .require(
            degree == rules::DEGREE_TEXT_SUCCESS || degree == rules::DEGREE_TEXT_CRITICAL_SUCCESS,
            "success_required")
        .require(rules::flag(r, "before_actor_next_turn_start"), "timing_expired");
  // Two steps of effect: a success gives Reflex -2, and a critical success gives that and
  // off-guard with AC -2. Here applies can be true while off_guard is false.
  const bool applies = in_play(r) && c.passed();
  const bool off_guard = applies && degree == rules::DEGREE_TEXT_CRITICAL_SUCCESS;
  return Dictionary{{"reflex_penalty", int64_t(applies ? -2 : 0)},
                    {"off_guard", off_guard},
                    {"ac_penalty", off_guard ? OFF_GUARD_AC_PENALTY : int64_t(0)},
                    {"source", "catfolk_dance"},
                    {"reason", c.reason},
                    {"duration", "until_start_of_actor_next_turn"},
                    {"check_degree", applies ? degree : std::string()},
                    {"penalty_type", PF2eModifier::TYPE_CIRCUMSTANCE}};
}

Dictionary PF2eCombatModifiers::vexing_tumble_state(const Dictionary& r) {
  Checks c;
  const std::string degree = rules::degree_text(r);
  // Tells a critical failure, which ends the movement, from refusals that merely give no benefit.
  bool stops = false;
  if (in_play(r)) {
    c.require(rules::flag(r, "enemy_reach_during_movement"), "enemy_reach_required");
    // Only matters inside an enemy's reach. Outside it the earlier test has failed, so stops
    // remains false and the reason stays enemy_reach_required.
    if (c.passed() && degree == rules::DEGREE_TEXT_CRITICAL_FAILURE) {
      stops = true;
      c.require(false, "critical_failure_movement_stops");
    }
    // A critical failure fails this test too, but its own reason was recorded first and is kept.
    c.require(degree == rules::DEGREE_TEXT_SUCCESS || degree == rules::DEGREE_TEXT_CRITICAL_SUCCESS,
              "success_required")
        .require(rules::flag(r, "before_actor_turn_end"), "timing_expired");
  }
  const bool applies = in_play(r) && c.passed();
  // A success only avoids reactions while moving. A critical success also makes the enemy
  // off-guard and lasts until the end of the turn.
  const bool critical = applies && degree == rules::DEGREE_TEXT_CRITICAL_SUCCESS;
  std::string duration;
  if (applies) duration = critical ? "until_end_of_actor_turn" : "during_movement";
  // The degree is also kept when the movement stops, although nothing applies then, so that the
  // record shows the critical failure behind it.
  return Dictionary{{"reaction_avoidance", applies},
                    {"off_guard", critical},
                    {"ac_penalty", critical ? OFF_GUARD_AC_PENALTY : int64_t(0)},
                    {"movement_stops", stops},
                    {"source", "vexing_tumble"},
                    {"reason", c.reason},
                    {"scope", "actor_only"},
                    {"duration", duration},
                    {"check_degree", applies || stops ? degree : std::string()}};
}

// Serves one attack by the actor in the same turn. The actor test precedes the attack and timing
// tests, so another creature's attack is reported as actor_only even when the time has run out.
Dictionary PF2eCombatModifiers::tumble_behind_state(const Dictionary& r) {
  Checks c;
  if (in_play(r))
    c.require(rules::flag(r, "tumble_through_successful"), "successful_tumble_through_required")
        .require_reason(actor_only_reason(r))
        .require(rules::flag(r, "next_attack_available"), "next_attack_required")
        .require(rules::flag(r, "before_actor_turn_end"), "timing_expired");
  return fixed_state("tumble_behind", in_play(r) && c.passed(), c.reason, "actor_next_attack",
                     "before_end_of_actor_turn");
}

Dictionary PF2eCombatModifiers::hurling_charge_state(const Dictionary& r) {
  Checks c;
  // The Strike must use this very weapon; the test for an empty id keeps two missing weapon ids
  // from matching.
  const std::string drawn = rules::id_text(r, "drawn_weapon_id");
  if (in_play(r))
    c.require(rules::flag(r, "raging"), "raging_required")
        .require(rules::flag(r, "ended_stride_adjacent_to_enemy"), "ended_stride_adjacent_required")
        .require(!drawn.empty() && rules::id_text(r, "strike_weapon_id") == drawn,
                 "drawn_weapon_strike_required")
        .require_reason(actor_only_reason(r))
        .require(rules::flag(r, "next_strike_available"), "next_strike_required")
        .require(rules::flag(r, "before_actor_next_turn_end"), "timing_expired");
  // The weapon id is returned only when the bonus is in force, so an empty one goes with each
  // refusal.
  const bool applies = in_play(r) && c.passed();
  Dictionary out =
      fixed_state("hurling_charge", applies, c.reason, "actor_next_strike_with_drawn_weapon",
                  "before_end_of_actor_next_turn");
  out.set("drawn_weapon_id", applies ? drawn : std::string());
  return out;
}

Dictionary PF2eCombatModifiers::come_and_get_me_state(const Dictionary& r) {
  // Every key is given a neutral value first, so the early returns below hand back a complete
  // record and the later code only overwrites what changes.
  Dictionary out = common_state("come_and_get_me", false, "");
  for (const char* key : {"self_off_guard", "triggering_creature_off_guard"}) out.set(key, false);
  for (const char* key : {"incoming_damage_bonus", "temporary_hit_points",
                          "temporary_hit_points_on_hit", "temporary_hit_points_on_critical_hit"})
    out.set(key, int64_t(0));
  for (const char* key : {"scope", "duration", "temporary_hit_points_duration"}) out.set(key, "");
  if (!in_play(r)) return out;
  if (!rules::flag(r, "raging")) {
    out.set("reason", "rage_required");
    return out;
  }
  const std::string actor = rules::id_text(r, "actor_id");
  const std::string attacker = rules::id_text(r, "attacker_id");
  const std::string target = rules::id_text(r, "target_id");
  const std::string triggering = rules::id_text(r, "triggering_creature_id");
  // A negative modifier counts as 0, so the temporary hit points cannot fall below 0.
  const int64_t constitution =
      std::max<int64_t>(0, rules::whole_number(r, "constitution_modifier"));

  // An attack on the raging actor itself. It comes first because the actor's own exposure lasts as
  // long as the rage and needs neither a triggering hit nor a deadline, whoever the attacker is.
  if (!actor.empty() && target == actor) {
    out.set("off_guard", true);
    out.set("self_off_guard", true);
    out.set("ac_penalty", OFF_GUARD_AC_PENALTY);
    out.set("incoming_damage_bonus", int64_t(2));
    out.set("scope", "self");
    out.set("duration", "until_rage_ends");
    return out;
  }
  // From here on the target is someone else, and the actor strikes back. The target must be the
  // creature that hit the actor, and an empty id on either side fails.
  Checks c;
  c.require(rules::flag(r, "triggering_creature_hit_actor"), "triggering_hit_required")
      .require(!actor.empty() && attacker == actor, "actor_only")
      .require(!triggering.empty() && target == triggering, "triggering_creature_required")
      .require(rules::flag(r, "before_actor_next_turn_end"), "timing_expired");
  const bool off_guard = c.passed();
  out.set("off_guard", off_guard);
  out.set("triggering_creature_off_guard", off_guard);
  out.set("ac_penalty", off_guard ? OFF_GUARD_AC_PENALTY : int64_t(0));
  out.set("reason", c.reason);
  // Set whether or not the tests passed, unlike the rage refusal above, which leaves scope and
  // duration empty.
  out.set("scope", "actor_against_triggering_creature");
  out.set("duration", "until_end_of_actor_next_turn");
  const int64_t doubled = constitution * 2;
  int64_t temporary = 0;
  // Points are granted only when the strike back has landed while the target is off-guard. With a
  // Constitution modifier of 3, a hit gives 3 and a critical hit 6; before that the value is 0.
  if (off_guard && rules::flag(r, "actor_hit_triggering_creature_before_next_turn_end"))
    temporary = rules::flag(r, "actor_hit_critical") ? doubled : constitution;
  out.set("temporary_hit_points", temporary);
  // These two announce what a hit would give, also after a failed test; temporary_hit_points above
  // holds what has been earned.
  out.set("temporary_hit_points_on_hit", constitution);
  out.set("temporary_hit_points_on_critical_hit", doubled);
  out.set("temporary_hit_points_duration", "until_rage_ends");
  return out;
}

// Pairs a name with each evaluator that reports an off_guard key. distracting_feint_state is left
// out because its record has penalties only. A new evaluator must be added here to be found
// through this list.
const std::vector<PF2eCombatModifiers::OffGuardSource>& PF2eCombatModifiers::off_guard_sources() {
  // Built on the first call and shared by later ones, so the returned reference stays valid until
  // the program ends.
  static const std::vector<OffGuardSource> SOURCES = {
      {"flanking", &flanking_state},
      {"squad_tactics", &squad_tactics_state},
      {"shared_stratagem", &shared_stratagem_state},
      {"didactic_strike", &didactic_strike_state},
      {"first_to_strike", &first_to_strike_state},
      {"surprise_attack", &surprise_attack_state},
      {"startling_appearance", &startling_appearance_state},
      {"scouts_pounce", &scouts_pounce_state},
      {"surprise_strike", &surprise_strike_state},
      {"unbalancing_finisher", &unbalancing_finisher_state},
      {"dread_striker", &dread_striker_state},
      {"catfolk_dance", &catfolk_dance_state},
      {"vexing_tumble", &vexing_tumble_state},
      {"tumble_behind", &tumble_behind_state},
      {"hurling_charge", &hurling_charge_state},
      {"come_and_get_me", &come_and_get_me_state},
  };
  return SOURCES;
}

}  // namespace vellicor

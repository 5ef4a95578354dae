/*
 * Judges three reactions from flags and ids in an options record and returns each verdict as a new
 * Dictionary. Each method lists its conditions for first_failure, and the resulting reason code,
 * empty when all of them hold, decides both whether the action is usable and whether real values
 * or neutral ones are filled in. head builds the keys the three results share, and each method
 * then sets its own keys on top. No state is kept between calls.
 */
#include "rules/pf2e_barbarian_reactions.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using Self = PF2eBarbarianReactions;

namespace {

// One condition and the code reported when it does not hold. The code must not be empty, because
// an empty reason means the action is usable.
struct Requirement {
  bool holds;
  const char* reason;
};
// Walks the list in the order written, so moving a row changes which reason is reported when
// several conditions fail. The conditions are already evaluated when the list is built; stopping
// early only picks the code.
std::string first_failure(std::initializer_list<Requirement> requirements) {
  for (const Requirement& r : requirements)
    if (!r.holds) return r.reason;
  return std::string();
}

// usable is derived from reason and free_action from reaction, so neither pair can disagree.
Dictionary head(const char* action, const std::string& reason, bool reaction, const char* trigger,
                const char* prerequisite) {
  return Dictionary{{"usable", reason.empty()},
                    {"action", action},
                    {"reaction", reaction},
                    {"free_action", !reaction},
                    {"action_cost", Self::REACTION_ACTION_COST},
                    {"reason", reason},
                    {"trigger", trigger},
                    {"prerequisites", Array{prerequisite}},
                    {"cost_options", Array{"reaction"}}};
}

// Describes the strike without resolving it; callers here pass an empty target_id on a refusal.
Dictionary melee_strike(const char* target, const std::string& target_id) {
  return Dictionary{
      {"action", "strike"}, {"type", "melee"}, {"target", target}, {"target_id", target_id}};
}

// Reads a flag without naming a default. reaction_available goes through rules::flag directly
// because it has to default to true.
bool on(const Dictionary& options, const char* key) {
  return rules::flag(options, key);
}

}  // namespace

Dictionary PF2eBarbarianReactions::vengeful_strike(const Dictionary& options) {
  const std::string creature = rules::id_text(options, "triggering_creature_id");
  const bool reaction_available = rules::flag(options, "reaction_available", true);
  // Read once because a critical hit matters three times: it stands in for a missing reaction,
  // permits the free action and widens the cost options.
  const bool critical = on(options, "triggering_attack_critical_success");
  const std::string reason = first_failure(
      {{on(options, "has_come_and_get_me"), "come_and_get_me_prerequisite_required"},
       {on(options, "under_come_and_get_me_effect"), "come_and_get_me_effect_required"},
       {on(options, "triggering_attack_succeeded"), "successful_attack_trigger_required"},
       {on(options, "triggering_attack_against_actor"), "attack_against_actor_required"},
       {on(options, "triggering_creature_within_reach"), "within_reach_required"},
       {!creature.empty(), "triggering_creature_required"},
       {reaction_available || critical, "reaction_required"}});
  const bool ok = reason.empty();
  // A critical hit with a reaction left still spends the reaction unless prefer_free_action is
  // set; with none left it becomes the free action. On an ordinary hit the preference has no
  // effect, and a refusal is reported as a reaction.
  const bool free_action =
      ok && critical && (!reaction_available || on(options, "prefer_free_action"));
  Dictionary out =
      head(VENGEFUL_STRIKE, reason, !free_action,
           "creature_within_reach_succeeds_at_attack_against_actor", "come_and_get_me");
  out.set("requirements", Array{"under_come_and_get_me_effect"});
  // Replaces the reaction-only list that head has set.
  if (ok && critical) out.set("cost_options", Array{"reaction", "free_action"});
  out.set("critical_trigger_free_action_available", ok && critical);
  out.set("strike", melee_strike("triggering_creature", ok ? creature : ""));
  return out;
}

// Has no free-action route, so a spent reaction refuses it even on a critical hit. The enemy id is
// tested last, so its absence is reported only when all else holds.
Dictionary PF2eBarbarianReactions::furious_vengeance(const Dictionary& options) {
  const std::string enemy = rules::id_text(options, "triggering_enemy_id");
  const std::string reason = first_failure(
      {{on(options, "has_fury_instinct"), "fury_instinct_required"},
       {on(options, "triggering_attack_critical_success"), "critical_hit_trigger_required"},
       {on(options, "triggering_attack_against_actor"), "attack_against_actor_required"},
       {on(options, "triggering_attack_is_melee_strike"), "melee_strike_trigger_required"},
       {on(options, "triggering_enemy_within_melee_reach"), "melee_reach_required"},
       {rules::flag(options, "reaction_available", true), "reaction_required"},
       {!enemy.empty(), "triggering_enemy_required"}});
  Dictionary out =
      head(FURIOUS_VENGEANCE, reason, true,
           "enemy_within_melee_reach_critically_hits_actor_with_melee_strike", "fury_instinct");
  out.set("strike", melee_strike("triggering_enemy", reason.empty() ? enemy : ""));
  return out;
}

// The frequency is tested before the trigger, so an expended use is reported even when the attack
// would not qualify either.
Dictionary PF2eBarbarianReactions::scars_of_steel(const Dictionary& options) {
  const std::string reason = first_failure(
      {{on(options, "has_fury_instinct"), "fury_instinct_required"},
       {on(options, "frequency_available"), "frequency_expended"},
       {on(options, "triggering_attack_critical_success"), "critical_hit_trigger_required"},
       {on(options, "triggering_attack_against_actor"), "attack_against_actor_required"},
       {on(options, "triggering_attack_deals_physical_damage"), "physical_damage_required"},
       {rules::flag(options, "reaction_available", true), "reaction_required"}});
  const bool ok = reason.empty();
  const int64_t level = rules::whole_number(options, "level");
  // Half the level rounded toward negative infinity: level -1 gives -1.
  const int64_t half_level = level >= 0 ? level / 2 : -((-level + 1) / 2);
  // With level 7 and constitution 4 the amount is 3 + 4 = 7; with level 1 and constitution -1 the
  // sum is -1 and the amount 0. Such a 0 does not make the action unusable.
  const int64_t amount =
      ok ? std::max<int64_t>(0, rules::whole_number(options, "constitution_modifier") + half_level)
         : 0;
  Dictionary out =
      head(SCARS_OF_STEEL, reason, true,
           "opponent_critically_hits_actor_with_physical_damage_attack", "fury_instinct");
  out.set("frequency", "once_per_day");
  // Tells the caller to mark the use as spent; a refusal leaves it unspent.
  out.set("consumes_frequency", ok);
  out.set("resistance", Dictionary{{"amount", amount},
                                   {"applies_to", "triggering_attack"},
                                   {"damage_category", "physical"}});
  return out;
}

}  // namespace vellicor

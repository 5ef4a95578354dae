/*
 * Describes exploration activities as dictionaries of effects, without rolling dice or keeping
 * state. Activity names are reduced to a known id first, and any unknown name becomes steady
 * progress, so the speed and effect lookups always have an answer. The remaining functions work
 * out the numbers of single activities: the bonus for following an expert, how long a character or
 * group can hustle, and whether a spell can be repeated.
 */
#include "rules/pf2e_exploration_activities.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using EA = PF2eExplorationActivities;

namespace {

constexpr int64_t HUSTLE_MINUTES_PER_CONSTITUTION = 10;
constexpr int64_t MAX_REPEATABLE_CAST_ACTIONS = 2;

// Builds the keys that belong to one activity alone. It compares ids exactly, so the caller must
// pass a name already put through normalized_activity; anything unmatched gets the steady progress
// description. Only the scouting branch reads the options, where initiative_bonus replaces the
// default of 1.
Dictionary own_keys(const std::string& activity, const Dictionary& options) {
  if (activity == EA::AVOID_NOTICE)
    return Dictionary{{"initiative_skill", "stealth"},
                      {"checks_enemy_perception_dc", true},
                      {"usually_replaces_perception_initiative", true}};
  if (activity == EA::DEFEND) return Dictionary{{"raised_shield_before_first_turn", true}};
  if (activity == EA::DETECT_MAGIC)
    return Dictionary{{"casts_detect_magic_regularly", true},
                      {"no_accidental_overlook_speed_ft_per_minute", int64_t(300)},
                      {"detect_before_entering_aura_speed_ft_per_minute", int64_t(150)}};
  if (activity == EA::FOLLOW_THE_EXPERT)
    return Dictionary{{"requires_expert_ally", true}, {"matches_ally_tactic", true}};
  if (activity == EA::HUSTLE) return Dictionary{{"uses_constitution_modifier_limit", true}};
  if (activity == EA::INVESTIGATE)
    return Dictionary{{"uses_recall_knowledge", true},
                      {"secret_check", true},
                      {"skill_relevance_determined_by_gm", true}};
  if (activity == EA::REPEAT_A_SPELL)
    return Dictionary{{"requires_spell_two_actions_or_fewer", true}, {"typically_cantrip", true}};
  if (activity == EA::SCOUT)
    return Dictionary{{"party_initiative_circumstance_bonus",
                       rules::whole_number(options, "initiative_bonus", 1)}};
  if (activity == EA::SEARCH)
    return Dictionary{{"educated_guess_speed_multiplier", 0.5},
                      {"thorough_speed_ft_per_minute", int64_t(300)},
                      {"before_walk_into_it_speed_ft_per_minute", int64_t(150)},
                      {"free_secret_seek_when_hazard_found", true},
                      {"many_objects_require_longer_search", true}};
  return Dictionary{{"description", "make_steady_progress"}};
}

}  // namespace

std::string EA::normalized_activity(std::string_view name) {
  const std::string id = rules::normalized(name, rules::TextNorm::SPACES_TO_UNDERSCORE);
  for (const char* known : ACTIVITIES)
    if (id == known) return id;
  // A misspelt name is not reported: the caller gets steady progress and can detect this only by
  // comparing the returned id with what was asked for.
  return STEADY_PROGRESS;
}

double EA::travel_speed_multiplier(std::string_view name) {
  const std::string id = normalized_activity(name);
  if (id == STEADY_PROGRESS) return 1.0;
  if (id == HUSTLE) return 2.0;
  // Every other known activity halves travel speed, so one newly added to ACTIVITIES is slowed too
  // unless it gets its own case above.
  return 0.5;
}

Dictionary EA::activity_effects(std::string_view name, const Dictionary& options) {
  const std::string id = normalized_activity(name);
  Dictionary out{{"activity", id}, {"speed_multiplier", travel_speed_multiplier(id)}};
  // The activity keys never repeat "activity" or "speed_multiplier", so the merge has no conflicts
  // to settle. A new branch in own_keys should keep it that way.
  out.merge(own_keys(id, options));
  return out;
}

Dictionary EA::follow_the_expert(std::string_view leader_proficiency, int64_t follower_level,
                                 const Dictionary& options) {
  std::string rank = rules::normalized(leader_proficiency, rules::TextNorm::TRIMMED_LOWER);
  // A bonus of 0 doubles as the mark of a leader who does not qualify. Ranks other than these
  // three are reported as "trained" and make the activity not allowed.
  const int64_t bonus = rank == "expert" ? 2 : rank == "master" ? 3 : rank == "legendary" ? 4 : 0;
  if (bonus == 0) rank = "trained";
  const bool allowed = bonus > 0 && rules::flag(options, "leader_willing", true);
  // The follower's level counts only when the activity is allowed and the follower is untrained,
  // which is assumed when the option is absent. A level 5 untrained follower of an expert gets 5 +
  // 2 = 7; with follower_untrained false the result is just 2.
  const bool adds_level = allowed && rules::flag(options, "follower_untrained", true);
  // A negative level adds nothing instead of lowering the bonus.
  const int64_t level_bonus =
      adds_level ? std::max<int64_t>(0, rules::clamp_number(follower_level)) : 0;
  const int64_t circumstance = allowed ? bonus : 0;
  return Dictionary{
      {"activity", FOLLOW_THE_EXPERT},      {"allowed", allowed},
      {"leader_proficiency", rank},         {"adds_level_as_proficiency", adds_level},
      {"circumstance_bonus", circumstance}, {"effective_bonus", level_bonus + circumstance},
      {"matches_ally_tactic", allowed}};
}

Dictionary EA::hustle_limits(int64_t constitution_modifier) {
  const int64_t con = rules::clamp_number(constitution_modifier);
  // Ten minutes per point with a floor of ten: a modifier of 3 gives 30 minutes, while 0 or -1
  // still gives 10.
  return Dictionary{{"activity", HUSTLE},
                    {"constitution_modifier", con},
                    {"duration_minutes", std::max(HUSTLE_MINUTES_PER_CONSTITUTION,
                                                  HUSTLE_MINUTES_PER_CONSTITUTION * con)},
                    {"speed_multiplier", 2.0}};
}

// The group can hustle only as long as its weakest member: modifiers 4, 2 and 3 give 2, hence 20
// minutes. An empty list counts as a modifier of 0 and gives the 10 minute minimum.
Dictionary EA::group_hustle_limits(const Array& constitution_modifiers) {
  int64_t lowest = 0;
  bool first = true;
  for (const Variant& v : constitution_modifiers) {
    const int64_t con = rules::whole_number(v);
    // The first entry replaces the starting 0 outright. Taking the minimum from the start would
    // hold a group with only positive modifiers at 0.
    lowest = first ? con : std::min(lowest, con);
    first = false;
  }
  Dictionary out = hustle_limits(lowest);
  out.set("lowest_constitution_modifier", lowest);
  return out;
}

Dictionary EA::repeat_spell(std::string_view spell_name, bool is_cantrip, int64_t cast_actions,
                            bool needs_complex_decisions) {
  const int64_t actions = rules::clamp_number(cast_actions);
  // Only the action count decides "allowed"; is_cantrip and the fatigue flag are passed through
  // for the caller to judge. The other keys are filled in even when the spell is not allowed, so
  // "allowed" has to be checked first.
  return Dictionary{{"activity", REPEAT_A_SPELL},
                    {"spell_name", std::string(spell_name)},
                    {"allowed", actions <= MAX_REPEATABLE_CAST_ACTIONS},
                    {"is_cantrip", is_cantrip},
                    {"cast_actions", actions},
                    {"speed_multiplier", 0.5},
                    {"gm_may_fatigue", needs_complex_decisions}};
}

}  // namespace vellicor

/*
 * Resolves exploration skill actions as one check each and describes the outcome as a record,
 * without changing any creature or item. resolve turns the action name into an id, stops at an
 * unmet requirement, sums the modifiers and has PF2eCheckEngine work out the degree. effects_for
 * then picks the helper for that action, which maps the degree to its effects. cover_tracks stands
 * apart, since it involves no roll.
 */
#include "rules/pf2e_skill_exploration.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;
using D = PF2eCheckEngine::Degree;
using SE = PF2eSkillExploration;

namespace {

// "trained" when absent or of a kind no rank is read from; a text or a number
// is read by name, so a number, like an unknown name, is untrained.
int64_t repair_rank(const Dictionary& options) {
  const Variant* v = rules::find(options, "proficiency_rank");
  if (!v || !(v->string_ptr() || v->is_number())) return 1;
  return rules::rank_from(*v, rules::RankRead::NUMBER_IS_UNTRAINED);
}

// The first unmet requirement of the action, or null.
const char* refusal(const std::string& id, const Dictionary& options) {
  // Tools count as present unless the options say otherwise, so an empty options record is not
  // refused for lack of a kit.
  if (id == SE::IDENTIFY_ALCHEMY && !rules::flag(options, "has_alchemists_toolkit", true))
    return "missing_alchemists_toolkit";
  if (id == SE::REPAIR) {
    // Checked ahead of the toolkit, so a destroyed item is the reason given when both apply.
    if (rules::flag(options, "item_destroyed")) return "item_destroyed";
    if (!rules::flag(options, "has_repair_toolkit", true)) return "missing_repair_toolkit";
  }
  // Both options default to true: clearing has_disguise_kit alone refuses the action, and clearing
  // requires_convincing_disguise as well lets it go ahead.
  if (id == SE::IMPERSONATE && !rules::flag(options, "has_disguise_kit", true) &&
      rules::flag(options, "requires_convincing_disguise", true))
    return "missing_disguise_kit";
  return nullptr;
}

Dictionary coerce(int degree) {
  // effects_for clamps the degree before calling the helpers, so the default branch here and in
  // the other switches stands for a critical failure.
  switch (degree) {
    case D::CRITICAL_SUCCESS:
      return {{"complies", true},
              {"max_compliance_minutes", SE::MINUTES_PER_DAY},
              {"becomes_unfriendly_after", true},
              {"short_term_retaliation_suppressed", true}};
    case D::SUCCESS:
      return {{"complies", true},
              {"max_compliance_minutes", SE::MINUTES_PER_DAY},
              {"may_act_against_you_after", true}};
    case D::FAILURE:
      return {{"complies", false}, {"attitude_change", "unfriendly"}};
    default:
      return {{"complies", false}, {"attitude_change", "hostile"}, {"temporary_immunity_days", 7}};
  }
}

Dictionary decipher_writing(int degree) {
  switch (degree) {
    case D::CRITICAL_SUCCESS:
      return {{"understands_true_meaning", true}, {"word_for_word_translation", true}};
    case D::SUCCESS:
      return {{"understands_true_meaning", true}, {"coded_document_general_meaning_only", true}};
    case D::FAILURE:
      return {{"understands_true_meaning", false}, {"future_decipher_circumstance_penalty", -2}};
    default:
      return {{"misconstrues_message", true}};
  }
}

Dictionary gather_information(int degree) {
  // Degrees are ordered, so this comparison covers a critical success too.
  if (degree >= D::SUCCESS) return {{"collects_information", true}, {"typical_time_minutes", 120}};
  if (degree == D::FAILURE) return {{"collects_information", false}, {"typical_time_minutes", 120}};
  return {{"incorrect_information", true}, {"typical_time_minutes", 120}};
}

Dictionary identify_alchemy(int degree) {
  if (degree >= D::SUCCESS)
    return {{"identified", true}, {"learns_activation", true}, {"time_minutes", 10}};
  if (degree == D::FAILURE) return {{"identified", false}, {"can_try_again", true}};
  return {{"misidentified", true}};
}

Dictionary identify_magic(int degree) {
  switch (degree) {
    case D::CRITICAL_SUCCESS:
      return {{"learns_all_attributes", true},
              {"learns_name", true},
              {"learns_activation", true},
              {"learns_cursed", true},
              {"time_minutes", 10}};
    case D::SUCCESS:
      return {{"learns_effect_or_properties", true},
              {"learns_activation", true},
              {"no_retry_for_critical_success", true},
              {"time_minutes", 10}};
    case D::FAILURE:
      return {{"identified", false}, {"retry_delay_minutes", SE::MINUTES_PER_DAY}};
    default:
      return {{"misidentified", true}};
  }
}

Dictionary impersonate(int degree) {
  if (degree >= D::SUCCESS)
    return {{"tricks_creature", true},
            {"setup_time_minutes", 10},
            {"new_check_if_behavior_changes", true}};
  // Failure and critical failure share this record; only the critical one adds
  // recognized_without_disguise.
  Dictionary e{{"tricks_creature", false}, {"detected_as_impostor", true}};
  if (degree == D::CRITICAL_FAILURE) e.set("recognized_without_disguise", true);
  e.set("setup_time_minutes", 10);
  return e;
}

// HP grow with the proficiency rank: rank 1 restores 10 on a success and 20 on a critical success,
// rank 4 restores 25 and 50. Even rank 0 restores 5 or 10.
Dictionary repair(int degree, int64_t rank) {
  switch (degree) {
    case D::CRITICAL_SUCCESS:
      return {{"hp_restored", 10 + 10 * rank}, {"time_minutes", 10}};
    case D::SUCCESS:
      return {{"hp_restored", 5 + 5 * rank}, {"time_minutes", 10}};
    case D::FAILURE:
      return {{"hp_restored", 0}};
    default:
      // The damage is handed back as dice text and not rolled here; apply_hardness tells the
      // caller that the item's Hardness still has to be taken off.
      return {{"damage_dice", "2d6"}, {"apply_hardness", true}};
  }
}

Dictionary sense_direction(int degree) {
  if (degree == D::CRITICAL_SUCCESS)
    return {{"orientation_quality", "excellent"}, {"knows_cardinal_directions_exactly", true}};
  if (degree == D::SUCCESS)
    return {{"orientation_quality", "enough"},
            {"avoids_hopelessly_lost", true},
            {"senses_cardinal_directions", true}};
  // Failure and critical failure are not told apart.
  return {{"orientation_quality", "none"}};
}

Dictionary squeeze(int degree) {
  // The two successes use different keys because the distance differs: a minute covers 10 feet on
  // a critical success and 5 feet on a success. A reader has to look for both.
  if (degree == D::CRITICAL_SUCCESS) return {{"minutes_per_10_feet", 1}};
  if (degree == D::SUCCESS) return {{"minutes_per_5_feet", 1}};
  if (degree == D::CRITICAL_FAILURE) return {{"stuck", true}, {"escape_retry_minutes", 1}};
  // A plain failure has no effects to report, so the record is empty.
  return {};
}

Dictionary track(int degree) {
  if (degree >= D::SUCCESS)
    return {
        {"follows_trail", true}, {"speed_multiplier", 0.5}, {"no_additional_checks_minutes", 60}};
  // A failure allows a new try after 60 minutes, a critical failure only after a day.
  return {{"follows_trail", false},
          {"retry_delay_minutes", degree == D::FAILURE ? int64_t(60) : SE::MINUTES_PER_DAY}};
}

}  // namespace

std::string PF2eSkillExploration::normalized_action(std::string_view action_name) {
  const std::string id = rules::normalized(action_name, rules::TextNorm::SPACES_TO_UNDERSCORE);
  for (const char* known : ACTIONS)
    if (id == known) return id;
  // An empty id means the name matched no entry of ACTIONS.
  return std::string();
}

// The id is compared as given, without normalising, so direct callers pass the form
// normalized_action returns; any other text gives an empty record. Only Repair uses repair_rank,
// and inside this method the parameter hides the helper function of the same name.
Dictionary PF2eSkillExploration::effects_for(std::string_view action_id, int degree,
                                             int64_t repair_rank) {
  degree = rules::clamp_degree(degree);
  if (action_id == COERCE) return coerce(degree);
  if (action_id == DECIPHER_WRITING) return decipher_writing(degree);
  if (action_id == GATHER_INFORMATION) return gather_information(degree);
  if (action_id == IDENTIFY_ALCHEMY) return identify_alchemy(degree);
  if (action_id == IDENTIFY_MAGIC) return identify_magic(degree);
  if (action_id == IMPERSONATE) return impersonate(degree);
  // The rank is limited to 0 to 4 here because callers can pass any number: a rank of 9 restores
  // 25 HP on a success, like rank 4.
  if (action_id == REPAIR) return repair(degree, std::clamp<int64_t>(repair_rank, 0, 4));
  if (action_id == SENSE_DIRECTION) return sense_direction(degree);
  if (action_id == SQUEEZE) return squeeze(degree);
  if (action_id == TRACK) return track(degree);
  return {};
}

Dictionary PF2eSkillExploration::resolve(std::string_view action_name, int64_t skill_modifier,
                                         int64_t dc, int64_t die_roll, const Dictionary& options) {
  const std::string id = normalized_action(action_name);
  // Requirements come before the check, so a refused action makes no use of die_roll or dc. An
  // unknown action has an empty id, meets no refusal and is still rolled, with empty effects.
  if (const char* reason = refusal(id, options)) return rules::not_rolled_record(id, reason);
  // The compass is a plain adjustment after stacking, so it stacks with any
  // item modifier in the list.
  const int64_t compass =
      id == SENSE_DIRECTION && !rules::flag(options, "has_compass", true) ? -NO_COMPASS_PENALTY : 0;
  // skill_modifier is added outside the stacking step, so only the modifiers in the options
  // compete with each other.
  const int64_t modifier =
      rules::clamp_number(skill_modifier) + rules::stacked_modifiers(options) + compass;
  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, modifier, dc);
  // The rank is read from the options for every action, though only Repair's effects depend on it.
  return rules::rolled_record(id, check, effects_for(id, check.degree, repair_rank(options)));
}

// The higher of the two DCs becomes the tracking DC: 18 and 22 give 22, so covering tracks never
// makes them easier to follow than track_dc.
Dictionary PF2eSkillExploration::cover_tracks(int64_t survival_dc, int64_t track_dc) {
  return Dictionary{
      {"action", COVER_TRACKS},
      {"rolled", false},
      {"tracking_dc", std::max(rules::clamp_number(survival_dc), rules::clamp_number(track_dc))},
      {"speed_multiplier", COVER_TRACKS_SPEED_MULTIPLIER}};
}

}  // namespace vellicor

/*
 * Turns social checks into records that say what changed, without changing any creature. Options
 * are validated first where an action can be refused, then the typed modifiers are joined to the
 * skill modifier, the check engine gives the degree, and the degree selects the effects. Attitudes
 * are handled as positions on one ordered ladder, and outside text is normalised before it is
 * compared with the known names. A new attitude or a bonus for later lies lasts only if the caller
 * stores it and passes it in next time.
 */
#include "rules/pf2e_social_skill_actions.h"

#include <algorithm>
#include <utility>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using rules::TextNorm;
using SSA = PF2eSocialSkillActions;
using PA = PF2ePerformanceActions;

namespace {

// Position on the ladder, from 0 for hostile to 4 for helpful, or -1 for an unknown name. The
// comparison is exact, so text must be normalised before it comes here.
int attitude_step(const std::string& attitude) {
  for (size_t i = 0; i < SSA::ATTITUDE_ORDER.size(); ++i)
    if (attitude == SSA::ATTITUDE_ORDER[i]) return int(i);
  return -1;
}

// A missing option counts as indifferent, but a given name that is off the ladder comes back as
// "". Callers must test for that and refuse, since "" has no position to shift from.
std::string current_attitude(const Dictionary& options) {
  return SSA::normalized_attitude(
      rules::text_option(options, "current_attitude", SSA::INDIFFERENT));
}

// Typed modifiers go through the stacking rules before they are added, so they are not simply
// summed one by one with the skill modifier.
int64_t total_modifier(int64_t modifier, const Dictionary& options) {
  return rules::clamp_number(modifier) + rules::stacked_modifiers(options);
}

// `first`, else `second`, else 0.
int64_t number_of(const Dictionary& record, std::string_view first, std::string_view second) {
  if (rules::has_number(record, first)) return rules::whole_number(record, first);
  return rules::whole_number(record, second);
}

}  // namespace

std::string SSA::normalized_attitude(std::string_view attitude) {
  std::string out = rules::normalized(attitude, TextNorm::SPACES_TO_UNDERSCORE);
  return attitude_step(out) < 0 ? std::string() : out;
}

// An unknown attitude normalises to "" and so matches neither name, giving false.
bool SSA::can_request(std::string_view attitude) {
  const std::string a = normalized_attitude(attitude);
  return a == FRIENDLY || a == HELPFUL;
}

// The sum is held between the first and last position: friendly (3) shifted by 2 would be 5 and
// becomes 4, helpful, while hostile shifted by -1 stays at 0. An unknown attitude gives ""
// whatever the steps.
std::string SSA::shift_attitude(std::string_view attitude, int64_t steps) {
  const int step = attitude_step(normalized_attitude(attitude));
  if (step < 0) return "";
  const int64_t last = int64_t(ATTITUDE_ORDER.size()) - 1;
  return ATTITUDE_ORDER[size_t(std::clamp<int64_t>(step + rules::clamp_number(steps), 0, last))];
}

Dictionary SSA::resolve_make_an_impression(int64_t diplomacy_modifier, int64_t will_dc,
                                           int64_t die_roll, const Dictionary& options) {
  // The count is checked before the attitude and the roll; 1 to 5 targets are accepted. All of
  // them share the one Will DC, starting attitude and result.
  const int64_t count = rules::whole_number(options, "target_count", 1);
  if (count < 1) return rules::not_rolled_record(MAKE_AN_IMPRESSION, "no_targets");
  if (count > MAKE_AN_IMPRESSION_MAX_TARGETS)
    return rules::not_rolled_record(MAKE_AN_IMPRESSION, "too_many_targets");
  const std::string initial = current_attitude(options);
  if (initial.empty()) return rules::not_rolled_record(MAKE_AN_IMPRESSION, "invalid_attitude");
  // The penalty is flat, not per target: a modifier of 8 is 6 against two targets and still 6
  // against five.
  const int64_t modifier = total_modifier(diplomacy_modifier, options) +
                           (count > 1 ? MAKE_AN_IMPRESSION_MULTI_TARGET_PENALTY : 0);
  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, modifier, will_dc);
  // Indexed by the degree itself, so the entries must stay in order from critical failure to
  // critical success. Reordering the degrees without this table would give wrong shifts.
  static constexpr int64_t SHIFT_BY_DEGREE[] = {-1, 0, 1, 2};
  const int64_t shift = SHIFT_BY_DEGREE[check.degree];
  // `attitude_shift` is the shift the degree calls for, while `attitude` is where the ladder
  // allows it to end. A helpful target on a critical success reports a shift of 2 and stays
  // helpful.
  Dictionary out = rules::rolled_record(MAKE_AN_IMPRESSION, check,
                                        Dictionary{{"initial_attitude", initial},
                                                   {"attitude_shift", shift},
                                                   {"attitude", shift_attitude(initial, shift)},
                                                   {"duration", CURRENT_SOCIAL_INTERACTION}});
  out.set("target_count", count);
  out.set("minimum_duration_minutes", MAKE_AN_IMPRESSION_MINIMUM_DURATION_MINUTES);
  return out;
}

Dictionary SSA::resolve_request(int64_t diplomacy_modifier, int64_t dc, int64_t die_roll,
                                const Dictionary& options) {
  const std::string initial = current_attitude(options);
  if (initial.empty()) return rules::not_rolled_record(REQUEST, "invalid_attitude");
  // Also guarantees room below: past this test the attitude is friendly or helpful, so the
  // one-step drop on a critical failure never meets the bottom of the ladder.
  if (!can_request(initial))
    return rules::not_rolled_record(REQUEST, "target_not_friendly_or_helpful");
  if (!rules::flag(options, "request_acceptable", true))
    return rules::not_rolled_record(REQUEST, "unacceptable_request");
  const CheckRecord check =
      PF2eCheckEngine::resolve_check(die_roll, total_modifier(diplomacy_modifier, options), dc);
  // Starts as "no change"; only the critical failure branch overwrites the shift and the attitude.
  Dictionary effects{
      {"initial_attitude", initial}, {"attitude_shift", int64_t(0)}, {"attitude", initial}};
  switch (check.degree) {
    case PF2eCheckEngine::CRITICAL_SUCCESS:
      effects.set("agrees", true);
      effects.set("without_qualifications", true);
      break;
    case PF2eCheckEngine::SUCCESS:
      effects.set("agrees", true);
      effects.set("may_demand_alterations", true);
      break;
    case PF2eCheckEngine::FAILURE:
      effects.set("refuses", true);
      effects.set("may_propose_alternative", true);
      break;
    // Critical failure: the target refuses and also drops a step, friendly to indifferent or
    // helpful to friendly.
    default:
      effects.set("attitude_shift", int64_t(-1));
      effects.set("attitude", shift_attitude(initial, -1));
      effects.set("refuses", true);
  }
  Dictionary out = rules::rolled_record(REQUEST, check, effects);
  out.set("action_cost", REQUEST_ACTION_COST);
  return out;
}

Dictionary SSA::resolve_lie(int64_t deception_modifier, int64_t die_roll,
                            const Dictionary& options) {
  // A filled `targets` list wins. The single `perception_dc` option is turned into a one-entry
  // list only when that list is empty, so the loop below serves both forms.
  Array listeners = rules::array(options, "targets");
  if (listeners.empty() && rules::has_number(options, "perception_dc"))
    listeners.push_back(
        Dictionary{{"name", rules::text_option(options, "target_name", "target_1")},
                   {"perception_dc", rules::whole_number(options, "perception_dc")}});
  if (listeners.empty()) return rules::not_rolled_record(LIE, "no_targets");
  const int64_t modifier = total_modifier(deception_modifier, options);
  // Modifier and die are fixed before the loop: one roll is compared with every listener's DC, and
  // the same lie may convince one and fail with another.
  const int64_t die = rules::clamp_number(die_roll);
  Array targets;
  const Dictionary none;
  int64_t position = 0;
  for (const Variant& entry : listeners) {
    // Counts from 1 and advances for every entry, so a default name such as "target_3" matches the
    // listener's place in the list.
    ++position;
    // An entry that is not a record is read as an empty one. It still gets a result, with a DC of
    // 0 and a name from its position, so the output has one entry per listener.
    const Dictionary& t = entry.dict_ptr() ? *entry.dict_ptr() : none;
    const int64_t perception_dc = number_of(t, "perception_dc", "dc");
    const int64_t bonus = number_of(t, "circumstance_bonus_to_perception_dc", "circumstance_bonus");
    // The listener's bonus raises the DC rather than lowering the roll. With Perception DC 18 and
    // a bonus of 4 the DC is 22, so a die of 10 with modifier 10 fails, though 20 would have met
    // 18.
    const CheckRecord check = PF2eCheckEngine::resolve_check(die, modifier, perception_dc + bonus);
    Dictionary effects{{"believes_lie", check.degree >= PF2eCheckEngine::SUCCESS}};
    // Failure and critical failure are treated alike. The bonus is only reported; it counts
    // against a later lie when the caller passes it back as that listener's circumstance bonus.
    if (check.degree < PF2eCheckEngine::SUCCESS) {
      effects.set("future_lie_circumstance_bonus", FAILED_LIE_CIRCUMSTANCE_BONUS);
      effects.set("future_lie_bonus_duration", CURRENT_SOCIAL_INTERACTION);
      effects.set("more_suspicious_future", true);
    }
    targets.push_back(
        Dictionary{{"name", rules::text_option(t, "name", "target_" + std::to_string(position))},
                   {"perception_dc", perception_dc},
                   {"circumstance_bonus_to_perception_dc", bonus},
                   {"dc", check.dc},
                   {"check", check.to_dictionary()},
                   {"degree", int64_t(check.degree)},
                   {"effects", effects}});
  }
  // There is no overall degree here, because each listener has its own. A duration of zero or less
  // is raised to one round.
  return Dictionary{
      {"action", LIE},
      {"rolled", true},
      {"modifier", modifier},
      {"die_roll", die},
      {"single_deception_check", true},
      {"duration_rounds",
       std::max(LIE_MINIMUM_DURATION_ROUNDS, rules::whole_number(options, "duration_rounds", 1))},
      {"targets", targets}};
}

std::string PA::normalized_performance_type(std::string_view type) {
  const std::string t = rules::normalized(type, TextNorm::SPACES_TO_UNDERSCORE);
  for (const char* known : {ACT_OR_COMEDY, DANCE, PLAY_INSTRUMENT, ORATE_OR_SING})
    if (t == known) return t;
  return "";
}

// Normalises the type itself, so raw caller text is accepted; an unknown type gives an empty list.
Array PA::performance_traits(std::string_view type) {
  const std::string t = normalized_performance_type(type);
  if (t == ACT_OR_COMEDY) return Array{"auditory", "linguistic", "visual"};
  if (t == DANCE) return Array{"move", "visual"};
  if (t == PLAY_INSTRUMENT) return Array{"auditory", "manipulate"};
  if (t == ORATE_OR_SING) return Array{"auditory", "linguistic"};
  return Array();
}

std::string PA::sample_audience_rank(std::string_view audience) {
  static constexpr std::pair<const char*, const char*> RANKS[] = {
      {AUDIENCE_COMMONERS, "untrained"},
      {AUDIENCE_ARTISANS, "trained"},
      {AUDIENCE_MERCHANTS_OR_MINOR_NOBLES, "expert"},
      {AUDIENCE_HIGH_NOBILITY_OR_MINOR_ROYALTY, "master"},
      {AUDIENCE_MAJOR_ROYALTY_OR_OTHERWORLDLY_BEINGS, "legendary"}};
  // Inner spaces are kept, so "Commoners " matches but "major royalty or otherworldly beings",
  // written without underscores, gives "".
  const std::string a = rules::normalized(audience, TextNorm::TRIMMED_LOWER);
  for (const auto& [name, rank] : RANKS)
    if (a == name) return rank;
  return "";
}

Dictionary PA::perform(int64_t performance_modifier, int64_t dc, int64_t die_roll,
                       const Dictionary& options) {
  const std::string type =
      normalized_performance_type(rules::text_option(options, "performance_type"));
  // The penalty is added, not subtracted, so it must be passed as a negative number: 9 with -2
  // rolls at 7.
  const int64_t modifier = total_modifier(performance_modifier, options) +
                           rules::whole_number(options, "basic_competence_penalty");
  const CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, modifier, dc);
  // These two entries are present at every degree; the switch adds to them.
  Dictionary effects{{"may_influence_subsequent_diplomacy_dcs", true},
                     {"attitude_change_is_gm_discretion", true}};
  switch (check.degree) {
    case PF2eCheckEngine::CRITICAL_SUCCESS:
      effects.set("impresses_observers", true);
      effects.set("stories_spread", true);
      break;
    case PF2eCheckEngine::SUCCESS:
      effects.set("proves_capability", true);
      effects.set("observers_appreciate_quality", true);
      break;
    case PF2eCheckEngine::FAILURE:
      effects.set("falls_flat", true);
      break;
    default:
      effects.set("demonstrates_incompetence", true);
  }
  return Dictionary{{"action", PERFORM},
                    {"rolled", true},
                    {"action_cost", ACTION_COST},
                    {"brief_performance", true},
                    {"performance_type", type},
                    {"traits", performance_traits(type)},
                    {"modifier", check.modifier},
                    {"dc", check.dc},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"effects", effects}};
}

}  // namespace vellicor

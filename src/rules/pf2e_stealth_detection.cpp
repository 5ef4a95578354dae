/*
 * Works out how an action changes the way one observer perceives a creature. The rolled actions
 * read the earlier state from their options, let PF2eCheckEngine compare the roll and modifier
 * with a DC, and choose the next state from the degree; Point Out decides from flags alone. Hide
 * and Sneak test eligibility before the check, so the die roll of an ineligible attempt goes
 * unused. Two helpers build the records, one for rolled outcomes and one for attempts that never
 * reached a roll.
 */
#include "rules/pf2e_stealth_detection.h"

#include <string>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_visibility.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;
using D = PF2eCheckEngine::Degree;
using V = PF2eVisibility;

namespace {

// A state option normalised (unknown texts are "observed"); a value that is
// not a text, a number included, is no state at all and reads as the default.
std::string state_option(const Dictionary& options, std::string_view key, std::string_view def) {
  const Variant* v = rules::find(options, key);
  const std::string* s = v ? v->string_ptr() : nullptr;
  return V::normalized_state(s ? std::string_view(*s) : def);
}

// The cover option's Stealth bonus; a value that is not a text is no cover.
int64_t cover_option(const Dictionary& options) {
  return PF2eStealthDetection::cover_bonus(rules::text_option(options, "cover"));
}

// Lets Hide leave a creature alone that is already at least hidden.
bool unseen(const std::string& state) {
  return state == V::HIDDEN || state == V::UNDETECTED;
}

// The modifier comes from the check, so for Hide and Sneak it already includes the cover bonus.
// `secret` is only reported for the caller to act on; it has no effect on the check.
Dictionary rolled(const char* action, const std::string& before, const std::string& after,
                  const CheckRecord& check, bool secret) {
  return Dictionary{{"action", action},
                    {"rolled", true},
                    {"current_state", before},
                    {"next_state", after},
                    {"modifier", check.modifier},
                    {"dc", check.dc},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"secret", secret}};
}

// There is no `modifier`, `dc`, `check` or `degree` key here, so read `rolled` before reaching for
// them.
Dictionary not_attempted(const char* action, const std::string& before, const std::string& after,
                         const char* reason) {
  return Dictionary{{"action", action},
                    {"rolled", false},
                    {"current_state", before},
                    {"next_state", after},
                    {"reason", reason}};
}

}  // namespace

int64_t PF2eStealthDetection::cover_bonus(std::string_view cover) {
  // Case and outer spaces do not matter: " Greater " gives 4.
  const std::string c = rules::normalized(cover, rules::TextNorm::TRIMMED_LOWER);
  if (c == "cover" || c == "standard" || c == "standard_cover") return 2;
  if (c == "greater" || c == "greater_cover") return 4;
  return 0;
}

Dictionary PF2eStealthDetection::resolve_hide(int64_t stealth_modifier, int64_t perception_dc,
                                              int64_t die_roll, const Dictionary& options) {
  const std::string before = state_option(options, "current_state", V::OBSERVED);
  const int64_t cover = cover_option(options);
  // A boolean or number given here overrules the other two options: false refuses the attempt even
  // behind greater cover, and true allows it with no cover and a bonus of 0. A value of another
  // kind is passed over, and cover or concealment decides.
  const Variant* told = rules::find(options, "has_cover_or_concealment");
  const bool eligible = told && (told->is_bool() || told->is_number())
                            ? rules::flag(*told)
                            : cover > 0 || rules::flag(options, "concealed");
  if (!eligible) return not_attempted(HIDE, before, before, REASON_NO_COVER_OR_CONCEALMENT);
  // The modifier is clamped before cover is added. With modifier 7 and standard cover the check is
  // made with 9.
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(stealth_modifier) + cover, perception_dc);
  const bool success = check.degree >= D::SUCCESS;
  // Success turns a visible creature hidden but must not pull an undetected one back to hidden. A
  // failure keeps the earlier state, so a hidden creature stays hidden.
  return rolled(HIDE, before, success && !unseen(before) ? V::HIDDEN : before, check, true);
}

Dictionary PF2eStealthDetection::resolve_sneak(int64_t stealth_modifier, int64_t perception_dc,
                                               int64_t die_roll, const Dictionary& options) {
  const std::string before = state_option(options, "current_state", V::HIDDEN);
  // Ending in the open makes the creature observed whatever the roll or the state it started from.
  if (!rules::flag(options, "eligible_at_end", true)) {
    Dictionary out = not_attempted(SNEAK, before, V::OBSERVED, REASON_NOT_CONCEALED_AT_END);
    out.set("max_speed_fraction", SNEAK_MAX_SPEED_FRACTION);
    return out;
  }
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(stealth_modifier) + cover_option(options), perception_dc);
  // The result depends on the degree and not on `before`: success or better gives undetected and a
  // plain failure hidden. A critical failure gives observed, unless `unobservable` holds it at
  // hidden.
  const char* after = V::HIDDEN;
  if (check.degree >= D::SUCCESS)
    after = V::UNDETECTED;
  else if (check.degree == D::CRITICAL_FAILURE && !rules::flag(options, "unobservable"))
    after = V::OBSERVED;
  Dictionary out = rolled(SNEAK, before, after, check, true);
  out.set("max_speed_fraction", SNEAK_MAX_SPEED_FRACTION);
  return out;
}

Dictionary PF2eStealthDetection::resolve_seek(int64_t perception_modifier, int64_t stealth_dc,
                                              int64_t die_roll, const Dictionary& options) {
  const std::string before = state_option(options, "target_state", V::UNDETECTED);
  const bool prevents_observed = rules::flag(options, "prevents_observed");
  const CheckRecord check =
      PF2eCheckEngine::resolve_check(die_roll, perception_modifier, stealth_dc);
  // The best a Seek can reach: a target that cannot be observed is found only as far as hidden.
  const char* found = prevents_observed ? V::HIDDEN : V::OBSERVED;
  std::string after = before;
  // A critical success goes straight to `found`. A plain success moves one step, from undetected
  // to hidden or from hidden to `found`, and anything else leaves the state as it was.
  if (check.degree == D::CRITICAL_SUCCESS)
    after = found;
  else if (check.degree == D::SUCCESS && before == V::UNDETECTED)
    after = V::HIDDEN;
  else if (check.degree == D::SUCCESS && before == V::HIDDEN)
    after = found;
  return rolled(SEEK, before, after, check, true);
}

Dictionary PF2eStealthDetection::point_out(std::string_view state_seen_by_allies,
                                           const Dictionary& options) {
  const std::string before = V::normalized_state(state_seen_by_allies);
  const bool allowed = rules::flag(options, "actor_can_detect", true) &&
                       rules::flag(options, "allies_can_potentially_detect", true) &&
                       rules::flag(options, "allies_can_see_actor", true);
  // Allies who cannot hear or understand do not block the action; they only need a check, which is
  // not rolled here. `next_state` does not wait for that check.
  const bool needs_perception =
      allowed && !rules::flag(options, "allies_can_hear_or_understand", true);
  return Dictionary{{"action", POINT_OUT},
                    {"allowed", allowed},
                    {"current_state", before},
                    {"next_state", allowed && before == V::UNDETECTED ? V::HIDDEN : before},
                    {"requires_ally_perception_check", needs_perception},
                    {"failure_result", needs_perception ? "wrong_location" : ""}};
}

Dictionary PF2eStealthDetection::resolve_create_diversion(int64_t deception_modifier,
                                                          int64_t perception_dc, int64_t die_roll,
                                                          const Dictionary& options) {
  const std::string before = state_option(options, "current_state", V::OBSERVED);
  const CheckRecord check =
      PF2eCheckEngine::resolve_check(die_roll, deception_modifier, perception_dc);
  const bool diverted = check.degree >= D::SUCCESS;
  Dictionary out = rolled(CREATE_DIVERSION, before, diverted ? V::HIDDEN : before, check, false);
  // Reported after success and failure alike, for later diversions; it is not part of the DC just
  // rolled against.
  out.set("future_diversion_perception_dc_bonus", DIVERSION_PERCEPTION_DC_BONUS);
  // The keys of the two branches exclude each other, so a caller can tell the outcome by which are
  // present.
  if (diverted) {
    out.set("duration", DURATION_UNTIL_END_TURN);
    out.set("ends_before_non_step_or_stealth_action", true);
  } else {
    out.set("targets_aware_of_trick", true);
  }
  return out;
}

}  // namespace vellicor

// The kit every rules activity is written with: how it normalises texts,
// reads proficiency ranks by name, reads options, objects and modifier lists
// out of records, and builds the records it hands back.
//
// Conventions the activities share (and this kit enforces):
// - Every option is read with its default: flags false, numbers 0, ids "".
//   An empty id counts as missing. Whole numbers from records and arguments
//   are clamped to +-RECORD_NUMBER_LIMIT (rules::clamp_number), so products
//   such as price x quantity stay inside int64.
// - A value of the wrong kind reads as absent; a "list" that is not a list is
//   an empty list. Nothing here throws.
// - Objects inside records (damage packets, states, profiles) are Variant
//   object references read with Variant::as<T>(); nil or another kind is absent.
// - Modifier lists may mix PF2eModifier objects and {amount, type, source}
//   records.
//
// The record readers themselves (find, whole_number, flag, text, dict, array,
// word_list, clamp_number) live in rules/pf2e_record_values.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_modifier.h"
#include "rules/pf2e_record_values.h"

namespace vellicor::rules {

// ---- Text normalisation ---------------------------------------------------
// The activities differ here on purpose; each uses the variant its rules name.
//                                    "Critical-Success"  " stabilize"  "Cold Iron"
enum class TextNorm {
  TRIMMED_LOWER,                // "critical-success"  "stabilize"   "cold iron"
  LOWER_UNTRIMMED,              // "critical-success"  " stabilize"  "cold iron"
  SPACES_TO_UNDERSCORE,         // "critical-success"  "stabilize"   "cold_iron"
  BLANKS_DASHES_TO_UNDERSCORE,  // "critical_success"  "stabilize"   "cold_iron"
                                //   (as PF2eCondition::normalize_name)
  LABEL,                        // as PF2eDamageResolver::normal_label: trimmed,
                                //   lower-cased, spaces, dashes and "_" alike
  GRADE,                        // LABEL, then every "_grade" dropped:
                                //   "Standard Grade" -> "standard"
};

std::string normalized(std::string_view text, TextNorm norm);
// Literal and std::string texts would otherwise match the Variant overload too.
inline std::string normalized(const char* text, TextNorm norm) {
  return normalized(std::string_view(text), norm);
}
inline std::string normalized(const std::string& text, TextNorm norm) {
  return normalized(std::string_view(text), norm);
}
// The value turned to text first (nil is "", a number its text form).
std::string normalized(const engine::Variant& value, TextNorm norm);
// The text option under `key`, normalised; `def` when it is absent or not a
// text or number (a list or record there reads as absent).
std::string normalized(const engine::Dictionary& record, std::string_view key, TextNorm norm,
                       std::string_view def = "");
// A text option as given: a text as it is, a number in its text form, `def`
// when absent or of another kind.
std::string text_option(const engine::Dictionary& record, std::string_view key,
                        std::string_view def = "");
// Each text or number entry turned to text and normalised; other entries,
// empty results and repeats dropped, first-seen order kept. A value that is
// not a list gives an empty list.
std::vector<std::string> normalized_list(const engine::Variant& list, TextNorm norm);
engine::Array to_array(const std::vector<std::string>& texts);

// The degree text of an earlier check ("Critical Success", "critical-success"
// -> "critical_success"); compare it with the constants below.
inline std::string degree_text(const engine::Dictionary& record,
                               std::string_view key = "check_degree") {
  return normalized(record, key, TextNorm::BLANKS_DASHES_TO_UNDERSCORE);
}
inline constexpr std::string_view DEGREE_TEXT_CRITICAL_SUCCESS = "critical_success";
inline constexpr std::string_view DEGREE_TEXT_SUCCESS = "success";
inline constexpr std::string_view DEGREE_TEXT_FAILURE = "failure";
inline constexpr std::string_view DEGREE_TEXT_CRITICAL_FAILURE = "critical_failure";

// A numeric degree clamped to CRITICAL_FAILURE..CRITICAL_SUCCESS.
int clamp_degree(int64_t degree);

// How far a graded track (an affliction's stage, a dying value) moves on a
// check: a critical success two steps back, a success one, a failure one
// forward, a critical failure two; anything else leaves it where it is.
inline int64_t degree_step(int64_t degree) {
  switch (degree) {
    case PF2eCheckEngine::CRITICAL_SUCCESS:
      return -2;
    case PF2eCheckEngine::SUCCESS:
      return -1;
    case PF2eCheckEngine::FAILURE:
      return 1;
    case PF2eCheckEngine::CRITICAL_FAILURE:
      return 2;
    default:
      return 0;
  }
}

// ---- Proficiency ranks read by name -----------------------------------------
// Names are "untrained", "trained", "expert", "master", "legendary" (0 to 4),
// read trimmed and lower-cased. The activities differ in what they make of
// anything else:                                   the number 3   "Wizard"
enum class RankRead {
  NUMBER_IS_UNTRAINED,  // any other value counts 0            0          0
  AID_DEFAULT,          // any other value is "trained"         1          1
  OTHER_IS_TRAINED,     // "untrained" too reads "trained"      1          1
  WHOLE_NUMBER,         // only numbers, clamped to 0..4        3          0
};
int64_t rank_from(const engine::Variant& value, RankRead read);
int64_t rank_from(const engine::Dictionary& record, std::string_view key, RankRead read);
// "untrained" .. "legendary"; a rank outside 0..4 gives "untrained".
std::string_view rank_name(int64_t rank);

// ---- Options, objects, modifiers ----------------------------------------------
// An id, compared as text: a text as it is, a number in its text form;
// anything else (nil, a flag, a list, a record, an object) is "", missing.
std::string id_text(const engine::Variant& value);
std::string id_text(const engine::Dictionary& record, std::string_view key);

// Whether `key` holds a number (an option whose presence changes the rule;
// a value of another kind counts as absent).
bool has_number(const engine::Dictionary& record, std::string_view key);
// A whole number option clamped to [lo, hi] after the record clamp.
int64_t whole_number_in(const engine::Dictionary& record, std::string_view key, int64_t def,
                        int64_t lo, int64_t hi);

// The object of class T under `key`, or null when absent, nil or another kind.
template <typename T>
std::shared_ptr<T> object_of(const engine::Dictionary& record, std::string_view key) {
  const engine::Variant* v = find(record, key);
  return v ? v->as<T>() : nullptr;
}

// The modifiers under `key` (objects and records alike); a non-list is empty.
std::vector<PF2eModifier> modifier_list(const engine::Dictionary& record,
                                        std::string_view key = "modifiers");
// The stacked total of the modifiers under `key`.
int64_t stacked_modifiers(const engine::Dictionary& record, std::string_view key = "modifiers");
// A list of modifiers as records, for results that carry one.
engine::Array modifier_records(const std::vector<PF2eModifier>& modifiers);

// ---- Result records -----------------------------------------------------------
// {action, rolled true, modifier, dc, check (the check record), degree, effects}.
engine::Dictionary rolled_record(std::string_view action, const CheckRecord& check,
                                 const engine::Dictionary& effects);
// {action, rolled false, reason, effects {}}.
engine::Dictionary not_rolled_record(std::string_view action, std::string_view reason);
// Every key of `usable` with its neutral value (false, 0, 0.0, "", empty list
// or record, nil for objects), then `reason` set: the refusal that keeps the
// shape of the record it refuses.
engine::Dictionary neutral_refusal(const engine::Dictionary& usable, std::string_view reason);

}  // namespace vellicor::rules

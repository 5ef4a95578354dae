/*
 * Turns loosely typed values into the texts, ranks, numbers and modifier lists that rules code
 * works with, and builds result records in fixed shapes. The readers that take a record look the
 * key up first and then apply the same conversion as for a single value, so a missing key ends in
 * a default instead of an error. Ranks and list entries pass through the text normalisation too,
 * which makes their spelling rules the same as for plain options. No state is kept between calls.
 */
#include "rules/pf2e_activity_kit.h"

#include <algorithm>
#include <array>

#include "rules/pf2e_condition.h"
#include "rules/pf2e_damage_resolver.h"
#include "rules/pf2e_proficiency.h"
#include "rules/pf2e_statistic.h"

namespace vellicor::rules {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

std::string normalized(std::string_view text, TextNorm norm) {
  switch (norm) {
    case TextNorm::TRIMMED_LOWER:
      return lower_ascii(trim_view(text));
    case TextNorm::LOWER_UNTRIMMED:
      return lower_ascii(text);
    case TextNorm::SPACES_TO_UNDERSCORE: {
      std::string out = lower_ascii(trim_view(text));
      // Trimming comes first so that outer blanks do not turn into underscores: " Cold Iron "
      // gives "cold_iron". Dashes inside the text stay as they are.
      std::replace(out.begin(), out.end(), ' ', '_');
      return out;
    }
    case TextNorm::BLANKS_DASHES_TO_UNDERSCORE:
      return PF2eCondition::normalize_name(text);
    case TextNorm::LABEL:
      return PF2eDamageResolver::normal_label(text);
    case TextNorm::GRADE: {
      std::string out = PF2eDamageResolver::normal_label(text);
      constexpr std::string_view SUFFIX = "_grade";
      // The search resumes at the cut, because the rest of the text has moved up to that place.
      // "low_grade_silver_grade" becomes "low_silver_grade" and then "low_silver".
      for (size_t at = out.find(SUFFIX); at != std::string::npos; at = out.find(SUFFIX, at))
        out.erase(at, SUFFIX.size());
      return out;
    }
  }
  // Reached only by a value that is none of the enumerators; the text then comes back unchanged.
  return std::string(text);
}

std::string normalized(const Variant& value, TextNorm norm) {
  if (const std::string* s = value.string_ptr()) return normalized(std::string_view(*s), norm);
  return normalized(std::string_view(text(value)), norm);
}

namespace {
// Gate for the option and list readers: without it a list or record would be turned into text and
// taken for a real option.
bool is_text_like(const Variant& v) {
  return v.string_ptr() || v.is_number();
}
}  // namespace

std::string normalized(const Dictionary& record, std::string_view key, TextNorm norm,
                       std::string_view def) {
  const Variant* v = find(record, key);
  // The default is normalised as well, so callers may spell it freely. An empty text that is
  // present counts as given and does not fall back to the default.
  return v && is_text_like(*v) ? normalized(*v, norm) : normalized(def, norm);
}

std::string text_option(const Dictionary& record, std::string_view key, std::string_view def) {
  const Variant* v = find(record, key);
  return v && is_text_like(*v) ? text(*v) : std::string(def);
}

std::vector<std::string> normalized_list(const Variant& list, TextNorm norm) {
  std::vector<std::string> out;
  const Array* a = list.array_ptr();
  if (!a) return out;
  for (const Variant& entry : *a) {
    if (!is_text_like(entry)) continue;
    std::string s = normalized(entry, norm);
    // Repeats are tested after normalising, so with TRIMMED_LOWER the entries "Fire" and " fire"
    // leave one "fire".
    if (s.empty() || std::find(out.begin(), out.end(), s) != out.end()) continue;
    out.push_back(std::move(s));
  }
  return out;
}

Array to_array(const std::vector<std::string>& texts) {
  Array out;
  out.reserve(int64_t(texts.size()));
  for (const std::string& s : texts) out.push_back(s);
  return out;
}

int clamp_degree(int64_t degree) {
  // Clamping happens in 64 bits before the cast, so a huge degree cannot wrap into a valid one. It
  // relies on CRITICAL_FAILURE being the lowest degree and CRITICAL_SUCCESS the highest.
  return int(std::clamp<int64_t>(degree, PF2eCheckEngine::CRITICAL_FAILURE,
                                 PF2eCheckEngine::CRITICAL_SUCCESS));
}

namespace {

// The index is the rank, for reading and for writing names, so the order must match the numeric
// constants of PF2eProficiency.
constexpr std::array<std::string_view, 5> RANK_NAMES = {"untrained", "trained", "expert", "master",
                                                        "legendary"};

// -1 when the value is not a rank name.
int64_t named_rank(const Variant& value) {
  const std::string* s = value.string_ptr();
  if (!s) return -1;
  const std::string name = normalized(std::string_view(*s), TextNorm::TRIMMED_LOWER);
  for (size_t i = 0; i < RANK_NAMES.size(); ++i)
    if (name == RANK_NAMES[i]) return int64_t(i);
  return -1;
}

}  // namespace

// The -1 for "no rank name" drives the modes. Taking the maximum with UNTRAINED turns it into 0,
// and with TRAINED into 1, which also lifts a named "untrained" from 0 to 1. AID_DEFAULT tests for
// the negative value instead, so there "untrained" stays 0.
int64_t rank_from(const Variant& value, RankRead read) {
  switch (read) {
    case RankRead::NUMBER_IS_UNTRAINED:
      return std::max<int64_t>(named_rank(value), PF2eProficiency::UNTRAINED);
    case RankRead::AID_DEFAULT: {
      const int64_t r = named_rank(value);
      return r < 0 ? int64_t(PF2eProficiency::TRAINED) : r;
    }
    case RankRead::OTHER_IS_TRAINED:
      return std::max<int64_t>(named_rank(value), PF2eProficiency::TRAINED);
    case RankRead::WHOLE_NUMBER:
      // Texts are turned away before the number is read, so neither "3" nor "expert" yields a rank
      // in this mode.
      if (value.string_ptr()) return PF2eProficiency::UNTRAINED;
      return std::clamp<int64_t>(whole_number(value, 0), PF2eProficiency::UNTRAINED,
                                 PF2eProficiency::LEGENDARY);
  }
  return PF2eProficiency::UNTRAINED;
}

int64_t rank_from(const Dictionary& record, std::string_view key, RankRead read) {
  const Variant* v = find(record, key);
  // A missing key is read as nil, so each mode applies its own fallback rather than one shared
  // default.
  return rank_from(v ? *v : Variant(), read);
}

std::string_view rank_name(int64_t rank) {
  // The range is checked before the cast, since a negative rank would become a huge index.
  if (rank < 0 || rank >= int64_t(RANK_NAMES.size())) return RANK_NAMES[0];
  return RANK_NAMES[size_t(rank)];
}

std::string id_text(const Variant& value) {
  if (const std::string* s = value.string_ptr()) return *s;
  if (value.is_int() || value.is_float()) return value.stringify();
  return std::string();
}

std::string id_text(const Dictionary& record, std::string_view key) {
  const Variant* v = find(record, key);
  return v ? id_text(*v) : std::string();
}

bool has_number(const Dictionary& record, std::string_view key) {
  const Variant* v = find(record, key);
  return v && (v->is_int() || v->is_float());
}

int64_t whole_number_in(const Dictionary& record, std::string_view key, int64_t def, int64_t lo,
                        int64_t hi) {
  // std::clamp is undefined when the upper bound lies below the lower. Raising it to lo makes a
  // crossed range collapse: lo 1 and hi 0 always give 1.
  return std::clamp(whole_number(record, key, def), lo, std::max(lo, hi));
}

std::vector<PF2eModifier> modifier_list(const Dictionary& record, std::string_view key) {
  const Variant* v = find(record, key);
  return v ? PF2eModifier::list_from_variant(*v) : std::vector<PF2eModifier>{};
}

int64_t stacked_modifiers(const Dictionary& record, std::string_view key) {
  // The total is clamped again because a sum of amounts can be larger than any one of them.
  return clamp_number(PF2eStatistic::stacked_modifier_total(modifier_list(record, key)));
}

Array modifier_records(const std::vector<PF2eModifier>& modifiers) {
  Array out;
  out.reserve(int64_t(modifiers.size()));
  for (const PF2eModifier& m : modifiers) out.push_back(m.to_dictionary());
  return out;
}

Dictionary rolled_record(std::string_view action, const CheckRecord& check,
                         const Dictionary& effects) {
  return Dictionary{{"action", std::string(action)},
                    {"rolled", true},
                    {"modifier", check.modifier},
                    {"dc", check.dc},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"effects", effects}};
}

Dictionary not_rolled_record(std::string_view action, std::string_view reason) {
  // There is no modifier, dc, check or degree here, so callers must look at "rolled" before
  // reading those keys.
  return Dictionary{{"action", std::string(action)},
                    {"rolled", false},
                    {"reason", std::string(reason)},
                    {"effects", Dictionary()}};
}

Dictionary neutral_refusal(const Dictionary& usable, std::string_view reason) {
  Dictionary out;
  for (const auto& [key, value] : usable) {
    // Starts as nil, which is what objects and nil values keep. Nested lists and records become
    // empty rather than being neutralised inside: {usable true, value 4} gives {usable false,
    // value 0}.
    Variant neutral;
    if (value.is_bool())
      neutral = false;
    else if (value.is_int())
      neutral = int64_t(0);
    else if (value.is_float())
      neutral = 0.0;
    else if (value.string_ptr())
      neutral = std::string();
    else if (value.array_ptr())
      neutral = Array();
    else if (value.dict_ptr())
      neutral = Dictionary();
    out.set(key, neutral);
  }
  // Set after the loop, so it replaces the blank left by a "reason" key in the usable record.
  out.set("reason", std::string(reason));
  return out;
}

}  // namespace vellicor::rules

// Reading numbers, flags and texts out of rules records (dictionaries from
// data files, fixtures or other modules) with neutral fallbacks.
//
// Every whole number that enters the rules core from a record is clamped to
// +-RECORD_NUMBER_LIMIT, so sums of a few dozen of them cannot overflow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor::rules {

inline constexpr int64_t RECORD_NUMBER_LIMIT = 1'000'000'000;

inline constexpr int64_t clamp_number(int64_t v) {
  return v < -RECORD_NUMBER_LIMIT ? -RECORD_NUMBER_LIMIT
                                  : (v > RECORD_NUMBER_LIMIT ? RECORD_NUMBER_LIMIT : v);
}

// The value under a text key, or null. Rules records are small, so short
// ones are scanned for the key in place without making a Variant of it.
const engine::Variant* find(const engine::Dictionary& d, std::string_view key);

// An int, or a finite real with its fraction dropped, clamped; anything else
// (text, nil, containers, bool) is `def`.
int64_t whole_number(const engine::Variant& v, int64_t def = 0);
int64_t whole_number(const engine::Dictionary& d, std::string_view key, int64_t def = 0);

// Only a value stored as an int (a real such as 2.0 is not one), clamped.
bool is_whole_int(const engine::Variant& v);

// A bool, or a number other than 0; anything else is `def`.
bool flag(const engine::Variant& v, bool def = false);
bool flag(const engine::Dictionary& d, std::string_view key, bool def = false);
// A literal key would otherwise also match flag(Variant, bool) through the
// record's conversion to a Variant and the pointer's to bool.
inline bool flag(const engine::Dictionary& d, const char* key, bool def = false) {
  return flag(d, std::string_view(key), def);
}

// Any value turned to text: a string as it is, nil as "", others in their text form.
std::string text(const engine::Variant& v);
std::string text(const engine::Dictionary& d, std::string_view key, std::string_view def = "");

// The dictionary under `key`, or an empty one when absent or not a dictionary.
engine::Dictionary dict(const engine::Dictionary& d, std::string_view key);
// The array under `key`, or an empty one when absent or not an array.
engine::Array array(const engine::Dictionary& d, std::string_view key);

// ASCII lower-case and comparisons without allocating.
std::string lower_ascii(std::string_view s);
inline bool has_upper_ascii(std::string_view s) {
  for (char c : s)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}
// Inline: the stacking rule and label matching call it in their inner loops.
inline bool equals_ignore_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x == y) continue;
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
// Surrounding white space (space, tab, new line, carriage return, form and
// vertical feed) removed.
std::string_view trim_view(std::string_view s);

// Texts lower-cased, empty ones and repeats dropped, first-seen order kept.
// `trim` also trims each item.
std::vector<std::string> word_list(const std::vector<std::string>& words, bool trim = false);
// The same from a record value: a list of any values (each turned to text);
// a value that is not a list gives an empty list.
std::vector<std::string> word_list(const engine::Variant& words, bool trim = false);

}  // namespace vellicor::rules

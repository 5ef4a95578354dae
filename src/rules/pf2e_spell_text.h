// Small readers the spell modules share for texts such as "3 rounds" or
// "10 minutes": pieces split at blanks and a leading whole number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/pf2e_record_values.h"

namespace vellicor::rules {

// The text split at runs of blanks; no empty pieces.
inline std::vector<std::string> blank_pieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::string current;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      if (!current.empty()) pieces.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

// Digits with an optional leading sign; the value saturates at the record
// limit so a long run of digits cannot overflow.
inline bool parse_whole_text(std::string_view text, int64_t& out) {
  size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i >= text.size()) return false;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    if (value <= RECORD_NUMBER_LIMIT) value = value * 10 + (text[i] - '0');
  }
  out = clamp_number(negative ? -value : value);
  return true;
}

}  // namespace vellicor::rules

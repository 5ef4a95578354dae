/*
 * Builds a condition whose name is in normal form and whose value is at least 1, so "Off-Guard"
 * with 0 is stored as off_guard 1.
 */
#include "rules/pf2e_condition.h"

#include <algorithm>

#include "rules/pf2e_record_values.h"

namespace vellicor {

PF2eCondition::PF2eCondition(std::string_view condition_name, int64_t condition_value)
    : name(normalize_name(condition_name)),
      value(std::max<int64_t>(1, rules::clamp_number(condition_value))) {}

std::string PF2eCondition::normalize_name(std::string_view condition_name) {
  std::string out = rules::lower_ascii(rules::trim_view(condition_name));
  // Separators are replaced one for one, not merged.
  for (char& c : out)
    if (c == '-' || c == ' ') c = '_';
  return out;
}

engine::Dictionary PF2eCondition::to_dictionary() const {
  engine::Dictionary d;
  d.set("name", name);
  d.set("value", value);
  return d;
}

}  // namespace vellicor

/*
 * Keeps the modifiers in an array parallel to ATTRIBUTE_KEYS, so a key's index also finds its
 * value, and reads and writes by name share one case-insensitive lookup.
 */
#include "rules/pf2e_attributes.h"

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;
using engine::Variant;

PF2eAttributes::PF2eAttributes(const Dictionary& modifiers) {
  for (size_t i = 0; i < ATTRIBUTE_KEYS.size(); ++i)
    values_[i] = rules::whole_number(modifiers, ATTRIBUTE_KEYS[i], 0);
}

int PF2eAttributes::index_of(std::string_view attribute_key) {
  for (size_t i = 0; i < ATTRIBUTE_KEYS.size(); ++i)
    if (rules::equals_ignore_case(attribute_key, ATTRIBUTE_KEYS[i])) return int(i);
  return -1;
}

int64_t PF2eAttributes::get_modifier(std::string_view attribute_key) const {
  int i = index_of(attribute_key);
  return i < 0 ? 0 : values_[size_t(i)];
}

void PF2eAttributes::set_modifier(std::string_view attribute_key, int64_t value) {
  int i = index_of(attribute_key);
  // The -1 of an unknown key must be filtered out before the cast, since size_t(-1) would index
  // far outside the six slots.
  if (i >= 0) values_[size_t(i)] = rules::clamp_number(value);
}

Dictionary PF2eAttributes::to_dictionary() const {
  Dictionary d;
  for (size_t i = 0; i < ATTRIBUTE_KEYS.size(); ++i) d.set(ATTRIBUTE_KEYS[i], values_[i]);
  return d;
}

}  // namespace vellicor

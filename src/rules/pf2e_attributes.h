// The six attribute modifiers of a creature. Attributes travel as modifiers
// (+3), never as scores.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eAttributes : public engine::Object {
 public:
  static constexpr const char* STRENGTH = "strength";
  static constexpr const char* DEXTERITY = "dexterity";
  static constexpr const char* CONSTITUTION = "constitution";
  static constexpr const char* INTELLIGENCE = "intelligence";
  static constexpr const char* WISDOM = "wisdom";
  static constexpr const char* CHARISMA = "charisma";
  static constexpr std::array<const char*, 6> ATTRIBUTE_KEYS = {
      STRENGTH, DEXTERITY, CONSTITUTION, INTELLIGENCE, WISDOM, CHARISMA};

  PF2eAttributes() = default;
  // Takes each of the six keys held under exactly its lower-case name, as a
  // whole number; every other key (capitals, abbreviations) is ignored.
  explicit PF2eAttributes(const engine::Dictionary& modifiers);

  // Key lower-cased; 0 for a key outside the six.
  int64_t get_modifier(std::string_view attribute_key) const;
  // Key lower-cased; a key outside the six is ignored.
  void set_modifier(std::string_view attribute_key, int64_t value);
  // The six key/modifier pairs in ATTRIBUTE_KEYS order.
  engine::Dictionary to_dictionary() const;

  // Index in ATTRIBUTE_KEYS of the key compared case-insensitively, or -1.
  static int index_of(std::string_view attribute_key);

  std::string get_class_name() const override { return "PF2eAttributes"; }

 private:
  std::array<int64_t, 6> values_{};
};

}  // namespace vellicor

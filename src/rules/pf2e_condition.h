// One named, valued condition (frightened 2, prone) and the name normal form
// every condition class uses: Off-Guard, off guard and off_guard are one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eCondition : public engine::Object {
 public:
  std::string name;   // normal form
  int64_t value = 1;  // at least 1

  PF2eCondition(std::string_view condition_name = "", int64_t condition_value = 1);

  // Trimmed, lower-cased, each "-" and space made "_".
  static std::string normalize_name(std::string_view condition_name);

  // {name, value}.
  engine::Dictionary to_dictionary() const;

  std::string get_class_name() const override { return "PF2eCondition"; }
};

}  // namespace vellicor

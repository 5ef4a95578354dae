// The four degrees of success of a d20 check and the check record every rule
// result embeds. Die rolls come from the caller; nothing here is random.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

// {die_roll, modifier, total, dc, degree}: the record of one resolved check.
struct CheckRecord {
  int64_t die_roll = 0;
  int64_t modifier = 0;
  int64_t total = 0;
  int64_t dc = 0;
  int degree = 0;

  bool operator==(const CheckRecord&) const = default;
  engine::Dictionary to_dictionary() const;
  // Adds the five keys to an existing record (basic saves, counteracting).
  void write_to(engine::Dictionary& record) const;
};

class PF2eCheckEngine {
 public:
  // Numeric order is relied on: `degree >= SUCCESS` means the check succeeded.
  enum Degree : int {
    CRITICAL_FAILURE = 0,
    FAILURE = 1,
    SUCCESS = 2,
    CRITICAL_SUCCESS = 3,
  };

  // The degree before any natural-die step.
  static int degree_from_total(int64_t total, int64_t dc);
  // With the natural 20 (one step up) and natural 1 (one step down). Any
  // other die value, 0 and 21 included, is a plain number.
  static int degree_from_roll(int64_t die_roll, int64_t modifier, int64_t dc);
  // Inputs beyond +-10^9 are clamped, so the total never overflows.
  static CheckRecord resolve_check(int64_t die_roll, int64_t modifier, int64_t dc);
};

}  // namespace vellicor

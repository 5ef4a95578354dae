// Proficiency ranks and the proficiency bonus: 0 untrained, else level + 2,
// 4, 6 or 8.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eProficiency {
 public:
  enum Rank : int {
    UNTRAINED = 0,
    TRAINED = 1,
    EXPERT = 2,
    MASTER = 3,
    LEGENDARY = 4,
  };

  // Any rank outside 0 to 4 gives 0.
  static int64_t bonus(int64_t rank, int64_t level);

  // A rank from a record: a value stored as an int is taken unchanged
  // (clamped); a text lower-cased (and trimmed when `trim_text`) that is
  // "trained", "expert", "master" or "legendary" gives that rank; anything
  // else, a real such as 2.0 included, is untrained.
  static int64_t rank_from_value(const engine::Variant& value, bool trim_text = false);
};

}  // namespace vellicor

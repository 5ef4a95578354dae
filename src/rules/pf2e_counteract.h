// Counteracting: counteract ranks from levels and whether a counteract check
// of a degree ends an effect of a given rank.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eCounteract {
 public:
  // 0 for a level of 0 or less, else the level halved and rounded up.
  static int64_t rank_from_level(int64_t effect_level);
  // `rank` (at least 0) when the record holds a number there; else from
  // `level`; else from `creature_level`; else 0.
  static int64_t target_rank(const engine::Dictionary& effect_data);
  // Both ranks first raised to at least 0. Critical success: target <= rank
  // + 3; success: <= rank + 1; failure: < rank; otherwise never.
  static bool can_counteract(int64_t counteract_rank, int64_t target_counteract_rank,
                             int64_t degree);
  // The five CheckRecord keys, `counteract_rank`, `target_rank`, `counteracted`.
  static engine::Dictionary resolve(int64_t die_roll, int64_t modifier, int64_t dc,
                                    int64_t counteract_rank, int64_t target_counteract_rank);
};

}  // namespace vellicor

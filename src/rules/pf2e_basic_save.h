// Damage after a basic saving throw: none on a critical success, half (at
// least 1) on a success, all on a failure, double on a critical failure.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"
#include "rules/pf2e_damage_instance.h"

namespace vellicor {

class PF2eBasicSave {
 public:
  // Listed damage below 0 counts as 0; a degree outside 0 to 3 takes it all.
  static int64_t damage_for_degree(int64_t listed_damage, int64_t degree);
  // The five CheckRecord keys, then `listed_damage` (at least 0) and `damage`.
  static engine::Dictionary resolve(int64_t die_roll, int64_t modifier, int64_t dc,
                                    int64_t listed_damage);
  // The packet's record with `amount` adjusted for the degree; the packet
  // itself is not changed.
  static engine::Dictionary adjust_packet(const PF2eDamageInstance& damage_packet, int64_t degree);
};

}  // namespace vellicor

// Falling: the damage of a fall (capped, softened by water or snow), the
// distance fallen over rounds, and the three checks of a fall (Grab an
// Edge, Arrest a Fall, the save of a creature fallen onto). Stateless; the
// caller gives every modifier, DC and d20 and applies the damage.
//
// Distances are in feet. Options: `soft_landing_depth_feet`,
// `intentional_dive`, `modifiers` (stacked onto the check modifier) and
// `hands_free` (1).
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eFalling {
 public:
  static constexpr const char* DAMAGE_TYPE_BLUDGEONING = "bludgeoning";
  static constexpr int64_t FALL_DAMAGE_CAP_DISTANCE_FEET = 1500;
  static constexpr int64_t FALL_DISTANCE_FIRST_ROUND_FEET = 500;
  static constexpr int64_t FALL_DISTANCE_LATER_ROUND_FEET = 1500;
  static constexpr int64_t FALLING_ON_CREATURE_DC = 15;
  static constexpr int64_t ARREST_A_FALL_DEFAULT_DC = 15;

  // {distance_feet, effective_distance_feet, damage, damage_type, lands_prone}.
  static engine::Dictionary fall_damage(int64_t distance_feet,
                                        const engine::Dictionary& options = {});
  static int64_t falling_distance_after_rounds(int64_t rounds);
  // Rolled records {action, rolled, modifier, dc, check, degree, effects}.
  static engine::Dictionary resolve_grab_an_edge(int64_t check_modifier, int64_t dc,
                                                 int64_t die_roll, int64_t distance_fallen_so_far,
                                                 const engine::Dictionary& options = {});
  static engine::Dictionary resolve_arrest_a_fall(int64_t check_modifier,
                                                  int64_t dc = ARREST_A_FALL_DEFAULT_DC,
                                                  int64_t die_roll = 10,
                                                  const engine::Dictionary& options = {});
  // {action, modifier, dc, check, degree, damage_to_creature, damage_type}.
  static engine::Dictionary resolve_falling_on_creature(int64_t falling_damage_taken,
                                                        int64_t reflex_modifier, int64_t die_roll,
                                                        int64_t dc = FALLING_ON_CREATURE_DC,
                                                        const engine::Dictionary& options = {});
};

}  // namespace vellicor

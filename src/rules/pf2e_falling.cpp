/*
 * Turns fall distances and check results into damage and outcome records. The fall damage and the
 * distance over rounds are plain integer arithmetic. The three resolve methods share `roll`, which
 * builds the check, and then choose their outcome from its degree. Nothing is kept between calls,
 * so what one result reports, such as a fall reduction, reaches another calculation only through
 * the caller.
 */
#include "rules/pf2e_falling.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Dictionary;
using D = PF2eCheckEngine::Degree;

namespace {

// Clamps the caller's modifier before adding the stacked `modifiers` option, so an extreme
// argument does not enter the sum as given. The DC and the die result pass through as they are.
CheckRecord roll(int64_t modifier, int64_t dc, int64_t die_roll, const Dictionary& options) {
  return PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(modifier) + rules::stacked_modifiers(options), dc);
}

}  // namespace

Dictionary PF2eFalling::fall_damage(int64_t distance_feet, const Dictionary& options) {
  // The result reports this value as `distance_feet`, while the damage works from `distance`,
  // which is held to 0..1500.
  distance_feet = rules::clamp_number(distance_feet);
  // The cap comes before the soft landing is taken off: 1600 feet into 20 feet of water counts as
  // 1500 - 20 = 1480 feet, for 740 damage.
  const int64_t distance = std::clamp<int64_t>(distance_feet, 0, FALL_DAMAGE_CAP_DISTANCE_FEET);
  const int64_t depth =
      std::max<int64_t>(0, rules::whole_number(options, "soft_landing_depth_feet"));
  // A soft landing takes off no more than its own depth and no more than this limit. A 40-foot
  // fall into water 50 feet deep counts as 20 feet (10 damage), or as 10 feet (5 damage) for a
  // dive.
  const int64_t most = rules::flag(options, "intentional_dive") ? 30 : 20;
  const int64_t effective = std::max<int64_t>(0, distance - std::min(depth, most));
  // Integer division rounds down, so 7 feet deal 3. The smallest damaging fall, 6 feet, also deals
  // 3, so `lands_prone` is true exactly when more than 5 effective feet remain.
  const int64_t damage = effective > 5 ? effective / 2 : 0;
  return Dictionary{{"distance_feet", distance_feet},
                    {"effective_distance_feet", effective},
                    {"damage", damage},
                    {"damage_type", DAMAGE_TYPE_BLUDGEONING},
                    {"lands_prone", damage > 0}};
}

int64_t PF2eFalling::falling_distance_after_rounds(int64_t rounds) {
  rounds = rules::clamp_number(rounds);
  // Without this return the formula below would give 500 - 1500 = -1000 for round 0. Three rounds
  // give 500 + 2 * 1500 = 3500.
  if (rounds <= 0) return 0;
  return FALL_DISTANCE_FIRST_ROUND_FEET + (rounds - 1) * FALL_DISTANCE_LATER_ROUND_FEET;
}

Dictionary PF2eFalling::resolve_grab_an_edge(int64_t check_modifier, int64_t dc, int64_t die_roll,
                                             int64_t distance_fallen_so_far,
                                             const Dictionary& options) {
  const CheckRecord check = roll(check_modifier, dc, die_roll, options);
  Dictionary effects;
  switch (check.degree) {
    case D::CRITICAL_SUCCESS:
      effects = {{"grabs_edge", true}, {"continues_falling", false}, {"fall_reduction_feet", 30}};
      break;
    case D::SUCCESS: {
      // A success needs a free hand, and a missing `hands_free` counts as one; with none the
      // creature keeps falling with no reduction. The critical success above does not read the
      // option.
      const bool hand = rules::whole_number(options, "hands_free", 1) >= 1;
      effects = {{"grabs_edge", hand},
                 {"continues_falling", !hand},
                 {"fall_reduction_feet", int64_t(hand ? 20 : 0)}};
      break;
    }
    case D::FAILURE:
      effects = {{"grabs_edge", false}, {"continues_falling", true}};
      break;
    default: {
      // Critical failure is the one degree that uses the distance fallen. Dividing first counts
      // whole 20-foot steps only: 59 feet give 2 * 10 = 20 damage.
      const int64_t fallen = std::max<int64_t>(0, rules::clamp_number(distance_fallen_so_far));
      effects = {{"grabs_edge", false},
                 {"continues_falling", true},
                 {"impact_damage", fallen / 20 * 10},
                 {"damage_type", DAMAGE_TYPE_BLUDGEONING}};
      break;
    }
  }
  return rules::rolled_record("grab_an_edge", check, effects);
}

Dictionary PF2eFalling::resolve_arrest_a_fall(int64_t check_modifier, int64_t dc, int64_t die_roll,
                                              const Dictionary& options) {
  const CheckRecord check = roll(check_modifier, dc, die_roll, options);
  // The comparison relies on the degrees being ordered from worst to best, so a critical success
  // passes too.
  return rules::rolled_record("arrest_a_fall", check,
                              Dictionary{{"prevents_fall_damage", check.degree >= D::SUCCESS}});
}

Dictionary PF2eFalling::resolve_falling_on_creature(int64_t falling_damage_taken,
                                                    int64_t reflex_modifier, int64_t die_roll,
                                                    int64_t dc, const Dictionary& options) {
  const CheckRecord check = roll(reflex_modifier, dc, die_roll, options);
  const int64_t d = std::max<int64_t>(0, rules::clamp_number(falling_damage_taken));
  // Starts at the full amount, which the default case (critical failure) leaves alone. With 15
  // falling damage, a failure gives 7, a success 3 and a critical success 0.
  int64_t damage = d;
  switch (check.degree) {
    case D::CRITICAL_SUCCESS:
      damage = 0;
      break;
    case D::SUCCESS:
      damage = d / 4;
      break;
    case D::FAILURE:
      damage = d / 2;
      break;
    default:
      break;
  }
  return Dictionary{{"action", "falling_on_creature"},
                    {"modifier", check.modifier},
                    {"dc", check.dc},
                    {"check", check.to_dictionary()},
                    {"degree", int64_t(check.degree)},
                    {"damage_to_creature", damage},
                    {"damage_type", DAMAGE_TYPE_BLUDGEONING}};
}

}  // namespace vellicor

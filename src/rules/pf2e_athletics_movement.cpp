/*
 * Resolves movement checks into records of distances and mishaps, without moving anyone. The
 * resolvers share one path: check_for builds the modifier and runs the check, the degree picks the
 * effects, and rolled_record joins the two. The jumps first test for a run-up and return a record
 * without a roll when it is too short. A failed Long Jump falls back on leap for its distance, and
 * Climb and Swim take theirs from speed_adjusted_distance. Nothing is stored between calls, so
 * each result depends on its arguments alone.
 */
#include "rules/pf2e_athletics_movement.h"

#include <algorithm>
#include <string>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Dictionary;
using D = PF2eCheckEngine::Degree;
using AM = PF2eAthleticsMovement;

namespace {

constexpr int64_t DEFAULT_SPEED = 25;

// Holds the option between 0 and the record limit, so the distance sums below never start from a
// negative speed. Tumble Through also reads the enemy's space with it.
int64_t speed_option(const Dictionary& options, std::string_view key, int64_t def) {
  return rules::whole_number_in(options, key, def, 0, rules::RECORD_NUMBER_LIMIT);
}

// The adjustment is added after the typed modifiers are stacked, so it counts in full whatever
// penalties the options hold. Skill 7 with no modifiers and an adjustment of -2 rolls at +5.
CheckRecord check_for(int64_t skill_modifier, int64_t dc, int64_t die_roll,
                      const Dictionary& options, int64_t adjustment = 0) {
  const int64_t modifier =
      rules::clamp_number(skill_modifier) + rules::stacked_modifiers(options) + adjustment;
  return PF2eCheckEngine::resolve_check(die_roll, modifier, dc);
}

bool jump_has_run_up(const Dictionary& options) {
  return rules::whole_number(options, "stride_feet") >= AM::JUMP_RUN_UP_FEET;
}

// Puts the effects under the same key a rolled record uses, so a caller can read the outcome of a
// jump in one way whether or not a die was rolled.
Dictionary no_run_up(const char* action, const Dictionary& failure_effects) {
  Dictionary out = rules::not_rolled_record(action, AM::REASON_MISSING_STRIDE);
  out.set("effects", failure_effects);
  return out;
}

// The larger of 0 and the value, down to a multiple of 5.
int64_t down_to_five(int64_t feet) {
  // 23 becomes 20. The test for 0 or less is needed because % keeps the sign of its left side: -7
  // would otherwise come out as -5, a negative distance.
  return feet <= 0 ? 0 : feet - feet % 5;
}

// Serves both a failed check and a missing run-up. The distance is that of a horizontal Leap: 10
// feet at speed 25, 15 at speed 30, 0 below speed 15.
Dictionary long_jump_failure(int64_t land_speed, bool fumble) {
  Dictionary e{{"normal_leap", true},
               {"horizontal_feet", AM::leap(land_speed).get_int("horizontal_feet")}};
  if (fumble) e.set("lands_prone", true);
  return e;
}

}  // namespace

int64_t PF2eAthleticsMovement::speed_adjusted_distance(int64_t base_feet, int64_t land_speed) {
  // Without this early return a speed of 0 would give (0 - 20) / 20 = -1 and cost 5 feet.
  if (land_speed < 40) return base_feet;
  // Whole-number division makes this go in steps: speeds 40 to 59 add 5 feet and speed 60 adds 10,
  // so base 10 at speed 60 gives 20.
  return base_feet + 5 * ((rules::clamp_number(land_speed) - 20) / 20);
}

Dictionary PF2eAthleticsMovement::resolve_climb(int64_t athletics_modifier, int64_t dc,
                                                int64_t die_roll, const Dictionary& options) {
  const CheckRecord check = check_for(athletics_modifier, dc, die_roll, options);
  const int64_t speed = speed_option(options, "land_speed", DEFAULT_SPEED);
  // Set before the degree is looked at, so being off-guard depends on the climb Speed alone and
  // holds even on a critical success.
  Dictionary e{{"actor_off_guard", !rules::flag(options, "has_climb_speed")}};
  if (check.degree == D::CRITICAL_SUCCESS) {
    // The extra 5 feet come on top of the speed adjustment: 10 feet in all at speed 25, 15 at
    // speed 40. A plain failure sets no distance at all.
    e.set("max_distance_feet", speed_adjusted_distance(5, speed) + 5);
  } else if (check.degree == D::SUCCESS) {
    e.set("max_distance_feet", speed_adjusted_distance(5, speed));
  } else if (check.degree == D::CRITICAL_FAILURE) {
    e.set("falls", true);
    e.set("lands_prone", rules::flag(options, "began_on_stable_ground"));
  }
  return rules::rolled_record(CLIMB, check, e);
}

Dictionary PF2eAthleticsMovement::resolve_swim(int64_t athletics_modifier, int64_t dc,
                                               int64_t die_roll, const Dictionary& options) {
  const CheckRecord check = check_for(athletics_modifier, dc, die_roll, options);
  const int64_t speed = speed_option(options, "land_speed", DEFAULT_SPEED);
  Dictionary e;
  // Relies on the degrees being ordered from critical failure up to critical success, so this
  // covers both kinds of success.
  if (check.degree >= D::SUCCESS) {
    const int64_t feet =
        speed_adjusted_distance(10, speed) + (check.degree == D::CRITICAL_SUCCESS ? 5 : 0);
    e.set("max_distance_feet", feet);
    e.set("progress_feet", feet);
  } else {
    // Swim reports its progress for every degree, with 0 for no headway, so a caller can add it up
    // without testing for the key.
    e.set("progress_feet", 0);
    if (check.degree == D::CRITICAL_FAILURE)
      e.set("lose_air_rounds", rules::flag(options, "holding_breath") ? 1 : 0);
  }
  return rules::rolled_record(SWIM, check, e);
}

Dictionary PF2eAthleticsMovement::resolve_force_open(int64_t athletics_modifier, int64_t dc,
                                                     int64_t die_roll, const Dictionary& options) {
  // Turned negative here, as the constant is a positive size and check_for adds what it is given.
  const int64_t crowbar = rules::flag(options, "has_crowbar", true) ? 0 : -CROWBARLESS_PENALTY;
  const CheckRecord check = check_for(athletics_modifier, dc, die_roll, options, crowbar);
  Dictionary e;
  switch (check.degree) {
    case D::CRITICAL_SUCCESS:
      e = Dictionary{{"opened", true}, {"can_avoid_damage", true}};
      break;
    case D::SUCCESS:
      e = Dictionary{{"opened", true}, {"broken_condition", true}};
      break;
    case D::FAILURE:
      e = Dictionary{{"opened", false}};
      break;
    // Covers critical failure, which records a jam and a later penalty in place of the `opened`
    // key the other degrees carry.
    default:
      e = Dictionary{{"jammed", true}, {"future_force_open_circumstance_penalty", -2}};
      break;
  }
  return rules::rolled_record(FORCE_OPEN, check, e);
}

Dictionary PF2eAthleticsMovement::resolve_high_jump(int64_t athletics_modifier, int64_t dc,
                                                    int64_t die_roll, const Dictionary& options) {
  // Returns before the check, so without the run-up the die, the DC and the modifiers have no
  // influence. The effects equal those of a plain failure.
  if (!jump_has_run_up(options)) return no_run_up(HIGH_JUMP, Dictionary{{"normal_leap", true}});
  const CheckRecord check = check_for(athletics_modifier, dc, die_roll, options);
  Dictionary e;
  switch (check.degree) {
    case D::CRITICAL_SUCCESS:
      e = Dictionary{{"vertical_feet", 8}, {"horizontal_feet", 10}};
      break;
    case D::SUCCESS:
      e = Dictionary{{"vertical_feet", 5}, {"horizontal_feet", 5}};
      break;
    case D::FAILURE:
      e = Dictionary{{"normal_leap", true}};
      break;
    default:
      e = Dictionary{{"lands_prone", true}};
      break;
  }
  return rules::rolled_record(HIGH_JUMP, check, e);
}

Dictionary PF2eAthleticsMovement::resolve_long_jump(int64_t athletics_modifier, int64_t dc,
                                                    int64_t die_roll, const Dictionary& options) {
  // Read before the run-up test because the fallback Leap needs the speed too.
  const int64_t speed = speed_option(options, "land_speed", DEFAULT_SPEED);
  if (!jump_has_run_up(options)) return no_run_up(LONG_JUMP, long_jump_failure(speed, false));
  const CheckRecord check = check_for(athletics_modifier, dc, die_roll, options);
  const Dictionary e =
      check.degree >= D::SUCCESS
          ? Dictionary{{"horizontal_feet", std::min(down_to_five(check.total), speed)}}
          : long_jump_failure(speed, check.degree == D::CRITICAL_FAILURE);
  return rules::rolled_record(LONG_JUMP, check, e);
}

Dictionary PF2eAthleticsMovement::resolve_balance(int64_t acrobatics_modifier, int64_t dc,
                                                  int64_t die_roll, const Dictionary& options) {
  const CheckRecord check = check_for(acrobatics_modifier, dc, die_roll, options);
  const int64_t speed = speed_option(options, "speed", DEFAULT_SPEED);
  // Applies to every degree, so the cases below only add to it.
  Dictionary e{{"actor_off_guard", true}};
  switch (check.degree) {
    case D::CRITICAL_SUCCESS:
      e.set("move_feet", speed);
      break;
    case D::SUCCESS:
      // The full speed is reported here as well. The caller must charge for the difficult terrain
      // itself, as the distance is not reduced.
      e.set("move_feet", speed);
      e.set("difficult_terrain", true);
      break;
    case D::FAILURE:
      e.set("must_remain_stationary_or_fall", true);
      e.set("turn_ends_if_falls", true);
      break;
    default:
      e.set("falls", true);
      e.set("turn_ends", true);
      break;
  }
  return rules::rolled_record(BALANCE, check, e);
}

Dictionary PF2eAthleticsMovement::resolve_tumble_through(int64_t acrobatics_modifier,
                                                         int64_t enemy_reflex_dc, int64_t die_roll,
                                                         const Dictionary& options) {
  const CheckRecord check = check_for(acrobatics_modifier, enemy_reflex_dc, die_roll, options);
  const int64_t speed = speed_option(options, "speed", DEFAULT_SPEED);
  const int64_t space = speed_option(options, "enemy_space_feet", 5);
  // Success alone is not enough. The space counts as difficult terrain, so 5 feet of it need a
  // speed of 10 and 15 feet need 30. At speed 25 against 15 feet a successful check still ends the
  // movement, so callers must go by the effects and not by the degree.
  const bool through = check.degree >= D::SUCCESS && speed >= 2 * space;
  const Dictionary e = through ? Dictionary{{"passes_through_enemy_space", true},
                                            {"enemy_space_difficult_terrain", true}}
                               : Dictionary{{"movement_ends", true}, {"triggers_reactions", true}};
  return rules::rolled_record(TUMBLE_THROUGH, check, e);
}

Dictionary PF2eAthleticsMovement::leap(int64_t speed, std::string_view direction) {
  // A vertical Leap ignores speed and is allowed even at 0. Case and outer spaces in the direction
  // do not matter.
  if (rules::normalized(direction, rules::TextNorm::TRIMMED_LOWER) == "vertical")
    return Dictionary{{"action", LEAP},
                      {"direction", "vertical"},
                      {"allowed", true},
                      {"vertical_feet", 3},
                      {"horizontal_feet", 5}};
  // Two thresholds give three results: below 15 no Leap, from 15 a Leap of 10 feet, from 30 one of
  // 15. The gap that can be cleared is 5 feet shorter than the Leap.
  const bool allowed = speed >= 15;
  const bool far = speed >= 30;
  return Dictionary{{"action", LEAP},
                    {"direction", "horizontal"},
                    {"allowed", allowed},
                    {"horizontal_feet", allowed ? (far ? 15 : 10) : 0},
                    {"clear_gap_feet", allowed ? (far ? 10 : 5) : 0}};
}

Dictionary PF2eAthleticsMovement::water_end_turn_consequence(bool succeeded_at_swim_this_turn,
                                                             bool last_action_entered_water) {
  // Either condition spares the creature both effects; sinking and drifting always come together.
  const bool kept_up = succeeded_at_swim_this_turn || last_action_entered_water;
  return Dictionary{{"sink_feet", kept_up ? 0 : 10}, {"moved_by_current", !kept_up}};
}

}  // namespace vellicor

// Stealth and detection (Hide, Sneak, Seek, Point Out, Create a Diversion)
// and the movement checks of Athletics and Acrobatics.
#include <gtest/gtest.h>

#include <string>

#include "rules/pf2e_athletics_movement.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_stealth_detection.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using D = PF2eCheckEngine::Degree;
using SD = PF2eStealthDetection;
using AM = PF2eAthleticsMovement;

namespace {

// Against DC 15 with a modifier from 0 to +4: each roll gives one degree.
constexpr int64_t DC = 15;
constexpr int64_t CRIT = 20;  // a natural 20 steps a success up
// With +0 to +4 the total is 17 to 21: it meets 15 but stays below the 25 of a critical success.
constexpr int64_t SUCCESS = 17;
// Totals of 8 to 12 miss 15 by less than 10, a plain failure.
constexpr int64_t FAIL = 8;
// Totals of 1 to 5 miss 15 by at least 10, so this is a critical failure even before the natural 1
// counts.
constexpr int64_t FUMBLE = 1;

}  // namespace

// Hide has a gate before its roll: without enough cover or concealment no check is made and the
// actor stays observed. Past the gate, the kind of cover adds to the modifier.
TEST(PF2eStealthDetection, HideNeedsCoverOrConcealmentAndAddsTheCoverBonus) {
  struct Row {
    const char* name;
    Dictionary options;
    int64_t roll;
    bool rolled;
    int64_t modifier;
    const char* next_state;
  };
  // An explicit has_cover_or_concealment outranks the cover given: true lets the actor roll with
  // no bonus, false stops it even behind greater cover. Lesser cover alone does not open the gate.
  // A success leads to hidden but does not worsen an undetected state, and a failure leaves an
  // observed actor observed.
  const Row rows[] = {
      {"lesser cover alone", {{"cover", "lesser"}}, SUCCESS, false, 0, "observed"},
      {"told eligible, no cover", {{"has_cover_or_concealment", true}}, SUCCESS, true, 0, "hidden"},
      {"told not, greater cover",
       {{"has_cover_or_concealment", false}, {"cover", "greater"}},
       SUCCESS,
       false,
       0,
       "observed"},
      {"concealed", {{"concealed", true}}, SUCCESS, true, 0, "hidden"},
      {"standard cover", {{"cover", "standard_cover"}}, SUCCESS, true, 2, "hidden"},
      {"concealed to hidden",
       {{"cover", "greater"}, {"current_state", " Concealed "}},
       SUCCESS,
       true,
       4,
       "hidden"},
      {"undetected stays",
       {{"cover", "cover"}, {"current_state", "undetected"}},
       CRIT,
       true,
       2,
       "undetected"},
      {"failure leaves observed", {{"cover", "greater"}}, FAIL, true, 4, "observed"},
      {"unknown state is observed",
       {{"cover", "greater"}, {"current_state", "seen"}},
       FAIL,
       true,
       4,
       "observed"},
  };
  for (const Row& r : rows) {
    const Dictionary out = SD::resolve_hide(0, DC, r.roll, r.options);
    EXPECT_EQ(out.get_string("action"), "hide") << r.name;
    EXPECT_EQ(out.get_bool("rolled"), r.rolled) << r.name;
    EXPECT_EQ(out.get_string("next_state"), r.next_state) << r.name;
    // A refused attempt carries a reason and no check record, so callers should look at rolled
    // before they read the check.
    if (r.rolled) {
      EXPECT_EQ(out.get_int("modifier"), r.modifier) << r.name;
      EXPECT_TRUE(out.get_bool("secret")) << r.name;
    } else {
      EXPECT_EQ(out.get_string("reason"), "no_cover_or_concealment") << r.name;
      EXPECT_FALSE(out.has("check")) << r.name;
    }
  }
  // 10 + 7 + 4 for greater cover gives 21 against 20; without the cover bonus the 17 would fail.
  const Dictionary greater = SD::resolve_hide(7, 20, 10, Dictionary{{"cover", "greater"}});
  EXPECT_EQ(greater.get_int("modifier"), 11);
  EXPECT_EQ(greater.get_int("dc"), 20);
  EXPECT_EQ(greater.get_dict("check").get_int("total"), 21);
  EXPECT_EQ(greater.get_int("degree"), D::SUCCESS);
  // The state was not given, so Hide starts from observed.
  EXPECT_EQ(greater.get_string("current_state"), "observed");
}

// The result depends on the degree and not on the state before: success or better gives
// undetected, failure hidden, critical failure observed. An unobservable actor stays hidden even
// on a critical failure.
TEST(PF2eStealthDetection, SneakByDegreeIgnoresTheStateBefore) {
  struct Row {
    const char* before;
    int64_t roll;
    bool unobservable;
    const char* after;
  };
  const Row rows[] = {
      {"observed", SUCCESS, false, "undetected"}, {"hidden", CRIT, false, "undetected"},
      {"observed", FAIL, false, "hidden"},        {"undetected", FAIL, false, "hidden"},
      {"hidden", FUMBLE, false, "observed"},      {"hidden", FUMBLE, true, "hidden"},
  };
  for (const Row& r : rows) {
    const Dictionary out = SD::resolve_sneak(
        0, DC, r.roll, Dictionary{{"current_state", r.before}, {"unobservable", r.unobservable}});
    EXPECT_EQ(out.get_string("next_state"), r.after) << r.before << " " << r.roll;
    EXPECT_EQ(out.get_string("current_state"), r.before);
    EXPECT_TRUE(out.get_bool("secret"));
    EXPECT_DOUBLE_EQ(out.get_float("max_speed_fraction"), 0.5);
  }
  // Sneak adds the same cover bonus as Hide: 2 + 4.
  EXPECT_EQ(SD::resolve_sneak(2, DC, SUCCESS, Dictionary{{"cover", "greater"}}).get_int("modifier"),
            6);
  // Sneak starts from hidden when no state is given, while Hide starts from observed.
  EXPECT_EQ(SD::resolve_sneak(0, DC, SUCCESS).get_string("current_state"), "hidden");

  // Ending the move in the open is settled before any roll, so +30 and a natural 20 cannot help,
  // and the record has no check.
  const Dictionary exposed =
      SD::resolve_sneak(30, DC, CRIT, Dictionary{{"eligible_at_end", false}});
  EXPECT_EQ(exposed, (Dictionary{{"action", "sneak"},
                                 {"rolled", false},
                                 {"current_state", "hidden"},
                                 {"next_state", "observed"},
                                 {"reason", "not_concealed_or_covered_at_end"},
                                 {"max_speed_fraction", 0.5}}));
}

// Seek moves the target toward observed and leaves its state alone on a failure.
TEST(PF2eStealthDetection, SeekFindsByDegree) {
  struct Row {
    const char* target;
    int64_t roll;
    bool prevents_observed;
    const char* after;
  };
  // A success takes a target one step, undetected to hidden or hidden to observed; a critical
  // success goes straight to observed. prevents_observed caps the result at hidden, which turns
  // even an observed target back to hidden in the first row. A concealed target stays concealed on
  // a success.
  const Row rows[] = {
      {"observed", CRIT, true, "hidden"},       {"undetected", CRIT, false, "observed"},
      {"undetected", SUCCESS, false, "hidden"}, {"hidden", SUCCESS, false, "observed"},
      {"hidden", SUCCESS, true, "hidden"},      {"concealed", SUCCESS, false, "concealed"},
      {"observed", SUCCESS, false, "observed"}, {"undetected", FAIL, false, "undetected"},
      {"hidden", FUMBLE, false, "hidden"},
  };
  for (const Row& r : rows) {
    const Dictionary out =
        SD::resolve_seek(0, DC, r.roll,
                         Dictionary{{"target_state", r.target},
                                    {"prevents_observed", r.prevents_observed},
                                    {"cover", "greater"}});  // Seek takes no cover bonus
    EXPECT_EQ(out.get_string("next_state"), r.after) << r.target << " " << r.roll;
    EXPECT_EQ(out.get_string("current_state"), r.target);
    // Greater cover is in the options, so a 4 here would mean that the cover bonus had leaked into
    // the seeker's roll.
    EXPECT_EQ(out.get_int("modifier"), 0);
    EXPECT_EQ(out.get_int("dc"), DC);
    EXPECT_TRUE(out.get_bool("secret"));
    EXPECT_EQ(out.get_string("action"), "seek");
  }
  // Only an undetected target becomes hidden on a success, so this pins undetected as the default
  // state.
  EXPECT_EQ(SD::resolve_seek(0, DC, SUCCESS).get_string("next_state"), "hidden");
}

TEST(PF2eStealthDetection, PointOutAndCreateADiversion) {
  struct Row {
    const char* name;
    const char* state;
    Dictionary options;
    bool allowed;
    const char* after;
    bool needs_check;
    const char* failure_result;
  };
  // Point Out makes no roll of its own. It is refused when the actor cannot detect the target,
  // when the allies could never detect it, or when the allies can neither see nor understand the
  // actor. If they merely cannot understand, it is allowed but calls for a Perception check by the
  // ally: next_state then holds the outcome of a success and failure_result that of a failure.
  const Row rows[] = {
      {"undetected becomes hidden", "undetected", {}, true, "hidden", false, ""},
      {"hidden stays", "hidden", {}, true, "hidden", false, ""},
      {"allies cannot see the actor",
       "undetected",
       {{"allies_can_see_actor", false}, {"allies_can_hear_or_understand", false}},
       false,
       "undetected",
       false,
       ""},
      {"actor cannot detect",
       "undetected",
       {{"actor_can_detect", false}},
       false,
       "undetected",
       false,
       ""},
      {"allies could never detect",
       "undetected",
       {{"allies_can_potentially_detect", false}},
       false,
       "undetected",
       false,
       ""},
      {"allies cannot understand",
       "undetected",
       {{"allies_can_hear_or_understand", false}},
       true,
       "hidden",
       true,
       "wrong_location"},
  };
  for (const Row& r : rows) {
    const Dictionary out = SD::point_out(r.state, r.options);
    // The whole record is compared, so a refused call still carries all six keys, with the state
    // unchanged.
    EXPECT_EQ(out, (Dictionary{{"action", "point_out"},
                               {"allowed", r.allowed},
                               {"current_state", r.state},
                               {"next_state", r.after},
                               {"requires_ally_perception_check", r.needs_check},
                               {"failure_result", r.failure_result}}))
        << r.name;
  }

  // A failed diversion keeps the given state and makes the targets aware of the trick. Unlike
  // Hide, Sneak and Seek, the roll is not secret.
  const Dictionary failed =
      SD::resolve_create_diversion(0, DC, FAIL, Dictionary{{"current_state", "concealed"}});
  EXPECT_EQ(failed.get_string("next_state"), "concealed");
  EXPECT_TRUE(failed.get_bool("targets_aware_of_trick"));
  EXPECT_EQ(failed.get_int("future_diversion_perception_dc_bonus"), 4);
  EXPECT_FALSE(failed.get_bool("secret"));
  EXPECT_TRUE(failed.get_bool("rolled"));
  // Duration belongs to a success, and targets_aware_of_trick is absent there in turn, so callers
  // should test that these keys exist.
  EXPECT_FALSE(failed.has("duration"));

  const Dictionary diverted = SD::resolve_create_diversion(0, DC, SUCCESS);
  EXPECT_EQ(diverted.get_string("current_state"), "observed");
  EXPECT_EQ(diverted.get_string("next_state"), "hidden");
  EXPECT_EQ(diverted.get_string("duration"), "until_end_turn");
  EXPECT_TRUE(diverted.get_bool("ends_before_non_step_or_stealth_action"));
  EXPECT_FALSE(diverted.has("targets_aware_of_trick"));
  // The targets' later bonus of 4 applies after a success as much as after a failure.
  EXPECT_EQ(diverted.get_int("future_diversion_perception_dc_bonus"), 4);
  // A natural 20 whose total fails still diverts.
  EXPECT_EQ(SD::resolve_create_diversion(0, 25, 20).get_string("next_state"), "hidden");
}

TEST(PF2eStealthDetection, CoverBonusTable) {
  struct Row {
    const char* cover;
    int64_t bonus;
  };
  // Case and outer spaces are ignored, but the underscore is part of the name: " GREATER_COVER "
  // gives 4 while "greater cover" gives 0. Unknown names give 0 and raise no error.
  const Row rows[] = {{"cover", 2},   {"standard", 2},        {"Standard_Cover", 2},
                      {"greater", 4}, {" GREATER_COVER ", 4}, {"lesser", 0},
                      {"", 0},        {"greater cover", 0},   {"full", 0}};
  for (const Row& r : rows) EXPECT_EQ(SD::cover_bonus(r.cover), r.bonus) << r.cover;
}

// Distances come from the land speed in steps of 5 feet, with a critical success worth one step
// more than a success.
TEST(PF2eAthleticsMovement, ClimbAndSwimDistancesFollowTheLandSpeed) {
  struct Row {
    int64_t land_speed;
    int64_t climb, climb_crit, swim, swim_crit;
  };
  // The rows fit 5 feet of climbing per full 20 feet of speed, and at least 5: speed 59 gives 10,
  // 60 gives 15. Swimming is 5 feet longer than climbing at the same speed. The pairs 10 and 25,
  // and 40 and 59, hold the ends of a step in place.
  const Row rows[] = {{10, 5, 10, 10, 15},  {25, 5, 10, 10, 15},  {40, 10, 15, 15, 20},
                      {59, 10, 15, 15, 20}, {60, 15, 20, 20, 25}, {80, 20, 25, 25, 30}};
  for (const Row& r : rows) {
    const Dictionary o{{"land_speed", r.land_speed}};
    auto feet = [&](const Dictionary& out) {
      return out.get_dict("effects").get_int("max_distance_feet");
    };
    EXPECT_EQ(feet(AM::resolve_climb(0, DC, SUCCESS, o)), r.climb) << r.land_speed;
    EXPECT_EQ(feet(AM::resolve_climb(0, DC, CRIT, o)), r.climb_crit) << r.land_speed;
    EXPECT_EQ(feet(AM::resolve_swim(0, DC, SUCCESS, o)), r.swim) << r.land_speed;
    EXPECT_EQ(feet(AM::resolve_swim(0, DC, CRIT, o)), r.swim_crit) << r.land_speed;
    // The distance allowed and the progress made are separate keys and must agree on a success.
    EXPECT_EQ(AM::resolve_swim(0, DC, CRIT, o).get_dict("effects").get_int("progress_feet"),
              r.swim_crit);
  }
  // A speed of 0 returns the base distance unchanged and does not reduce it.
  EXPECT_EQ(AM::speed_adjusted_distance(5, 0), 5);
}

TEST(PF2eAthleticsMovement, ClimbAndSwimMishaps) {
  // A climb speed removes the off-guard state at each of the four degrees. The lookup falls back
  // to true, so a result that left the key out would fail: the code has to write an explicit
  // false.
  for (int64_t roll : {CRIT, SUCCESS, FAIL, FUMBLE}) {
    EXPECT_FALSE(AM::resolve_climb(0, DC, roll, Dictionary{{"has_climb_speed", true}})
                     .get_dict("effects")
                     .get_bool("actor_off_guard", true))
        << roll;
    EXPECT_TRUE(AM::resolve_climb(0, DC, roll).get_dict("effects").get_bool("actor_off_guard"));
  }
  // A critical failure falls in either case, but the climber lands prone only after starting on
  // stable ground; the next check has false there.
  EXPECT_EQ(AM::resolve_climb(0, DC, FUMBLE, Dictionary{{"began_on_stable_ground", true}})
                .get_dict("effects"),
            (Dictionary{{"actor_off_guard", true}, {"falls", true}, {"lands_prone", true}}));
  EXPECT_EQ(AM::resolve_climb(0, DC, FUMBLE).get_dict("effects"),
            (Dictionary{{"actor_off_guard", true}, {"falls", true}, {"lands_prone", false}}));
  // A plain failure leaves the falls key out instead of setting it to false.
  EXPECT_EQ(AM::resolve_climb(0, DC, FAIL).get_dict("effects"),
            (Dictionary{{"actor_off_guard", true}}));

  // A critical failure costs a round of air only while the breath is held. Otherwise the key is
  // present with 0, and on a plain failure it is absent.
  EXPECT_EQ(
      AM::resolve_swim(0, DC, FUMBLE, Dictionary{{"holding_breath", true}}).get_dict("effects"),
      (Dictionary{{"progress_feet", 0}, {"lose_air_rounds", 1}}));
  EXPECT_EQ(AM::resolve_swim(0, DC, FUMBLE).get_dict("effects"),
            (Dictionary{{"progress_feet", 0}, {"lose_air_rounds", 0}}));
  EXPECT_EQ(AM::resolve_swim(0, DC, FAIL).get_dict("effects"), (Dictionary{{"progress_feet", 0}}));

  struct Water {
    bool swam, entered;
    int64_t sink;
  };
  // A swimmer sinks 10 feet at the end of the turn only if it neither swam nor entered the water
  // during it. moved_by_current holds exactly when it sinks.
  for (const Water& w : {Water{false, false, 10}, Water{true, false, 0}, Water{false, true, 0},
                         Water{true, true, 0}}) {
    EXPECT_EQ(AM::water_end_turn_consequence(w.swam, w.entered),
              (Dictionary{{"sink_feet", w.sink}, {"moved_by_current", w.sink > 0}}));
  }
}

TEST(PF2eAthleticsMovement, ForceOpenAndTheModifierList) {
  // 16 beats DC 15 with a crowbar; without one the 14 fails.
  const Dictionary with_bar = AM::resolve_force_open(0, DC, 16);
  // A crowbar is assumed unless the options deny it, and going without costs 2.
  const Dictionary without = AM::resolve_force_open(0, DC, 16, Dictionary{{"has_crowbar", false}});
  EXPECT_EQ(with_bar.get_int("modifier"), 0);
  EXPECT_EQ(without.get_int("modifier"), -2);
  // A success opens the object but breaks it; the critical success below opens it and can avoid
  // the damage.
  EXPECT_EQ(with_bar.get_dict("effects"),
            (Dictionary{{"opened", true}, {"broken_condition", true}}));
  EXPECT_EQ(without.get_dict("effects"), (Dictionary{{"opened", false}}));
  EXPECT_EQ(without.get_int("degree"), D::FAILURE);
  EXPECT_EQ(AM::resolve_force_open(0, DC, CRIT).get_dict("effects"),
            (Dictionary{{"opened", true}, {"can_avoid_damage", true}}));
  // A critical failure jams the object and reports a -2 for later attempts. The record has no
  // opened key, so a reader must not count on one being there.
  EXPECT_EQ(AM::resolve_force_open(0, DC, FUMBLE).get_dict("effects"),
            (Dictionary{{"jammed", true}, {"future_force_open_circumstance_penalty", -2}}));

  // Item bonuses do not stack with each other; untyped ones add.
  const Array modifiers{Dictionary{{"amount", 1}, {"type", "item"}},
                        Dictionary{{"amount", 2}, {"type", "item"}},
                        Dictionary{{"amount", 1}, {"type", "untyped"}}};
  // Of the two item bonuses only the 2 counts, and the untyped 1 is added: 3 + 2 + 1 = 6. Summing
  // everything would give 7.
  const Dictionary listed =
      AM::resolve_balance(3, DC, 10, Dictionary{{"modifiers", modifiers}, {"speed", 30}});
  EXPECT_EQ(listed.get_int("modifier"), 6);
  // 10 + 6 = 16 meets 15, and the degree is stored as the number 2, a success.
  EXPECT_EQ(
      listed.get_dict("check"),
      (Dictionary{{"die_roll", 10}, {"modifier", 6}, {"total", 16}, {"dc", DC}, {"degree", 2}}));
  // A success moves the full speed of 30, with the surface counting as difficult terrain.
  EXPECT_EQ(
      listed.get_dict("effects"),
      (Dictionary{{"actor_off_guard", true}, {"move_feet", 30}, {"difficult_terrain", true}}));
  // A critical failure falls and ends the turn at once. The failure below leaves a choice, to stay
  // put or fall, and the turn ends only on a fall.
  EXPECT_EQ(AM::resolve_balance(0, DC, FUMBLE).get_dict("effects"),
            (Dictionary{{"actor_off_guard", true}, {"falls", true}, {"turn_ends", true}}));
  EXPECT_EQ(AM::resolve_balance(0, DC, FAIL).get_dict("effects"),
            (Dictionary{{"actor_off_guard", true},
                        {"must_remain_stationary_or_fall", true},
                        {"turn_ends_if_falls", true}}));
}

TEST(PF2eAthleticsMovement, JumpsNeedTheirRunUp) {
  // Both jumps have the same signature, so one loop over function pointers holds them to the same
  // run-up rule.
  for (auto jump : {&AM::resolve_high_jump, &AM::resolve_long_jump}) {
    // +50 against DC 5 could not fail, so only the 5-foot run-up can explain the refusal. A run-up
    // of exactly 10 feet is enough, as the last check in the loop shows.
    const Dictionary short_run = jump(50, 5, 20, Dictionary{{"stride_feet", 5}});
    // The fallback of true makes a missing rolled key fail here as well.
    EXPECT_FALSE(short_run.get_bool("rolled", true));
    EXPECT_EQ(short_run.get_string("reason"), "missing_10_foot_stride");
    EXPECT_TRUE(short_run.get_dict("effects").get_bool("normal_leap"));
    EXPECT_FALSE(short_run.has("check"));
    EXPECT_TRUE(jump(0, 5, 20, Dictionary{{"stride_feet", 10}}).get_bool("rolled"));
  }
  const Dictionary o{{"stride_feet", 10}};
  // 10 + 3 = 13 is 17 short of 30, so the default roll is a critical failure, stored as degree 0,
  // and the jumper lands prone.
  const Dictionary high =
      AM::resolve_high_jump(3, AM::DEFAULT_HIGH_JUMP_DC, AM::DEFAULT_JUMP_DIE_ROLL, o);
  EXPECT_EQ(
      high.get_dict("check"),
      (Dictionary{{"die_roll", 10}, {"modifier", 3}, {"total", 13}, {"dc", 30}, {"degree", 0}}));
  EXPECT_EQ(high.get_dict("effects"), (Dictionary{{"lands_prone", true}}));
  // 10 + 20 = 30 meets the DC exactly, which is enough for the plain success.
  EXPECT_EQ(AM::resolve_high_jump(20, 30, 10, o).get_dict("effects"),
            (Dictionary{{"vertical_feet", 5}, {"horizontal_feet", 5}}));
  // 20 + 20 = 40 beats the DC by 10, so this is critical on the total alone: 8 feet up instead of
  // 5, and 10 across.
  EXPECT_EQ(AM::resolve_high_jump(20, 30, 20, o).get_dict("effects"),
            (Dictionary{{"vertical_feet", 8}, {"horizontal_feet", 10}}));
  EXPECT_EQ(AM::resolve_long_jump(0, AM::DEFAULT_LONG_JUMP_DC, AM::DEFAULT_JUMP_DIE_ROLL, o)
                .get_int("dc"),
            15);
  // The run-up refusal carries the failure's reach at the land speed.
  EXPECT_EQ(AM::resolve_long_jump(0, 15, 10, Dictionary{{"land_speed", 30}}).get_dict("effects"),
            (Dictionary{{"normal_leap", true}, {"horizontal_feet", 15}}));

  struct Row {
    int64_t modifier, land_speed, roll;
    Dictionary effects;
  };
  // A success jumps the total rounded down to a multiple of 5, but no farther than the land speed:
  // 23 gives 20, and 38 would give 35 but stops at 25. A failure falls back to a normal leap,
  // whose reach depends on the speed alone: 0 feet at speed 10, 10 at 25 and 15 at 30. A critical
  // failure makes the same leap and lands prone.
  const Row rows[] = {
      {13, 25, 10, {{"horizontal_feet", 20}}},  // total 23
      {28, 25, 10, {{"horizontal_feet", 25}}},  // total 38, capped at the speed
      {0, 25, 15, {{"horizontal_feet", 15}}},
      {0, 10, 8, {{"normal_leap", true}, {"horizontal_feet", 0}}},
      {0, 30, 8, {{"normal_leap", true}, {"horizontal_feet", 15}}},
      {0, 25, 1, {{"normal_leap", true}, {"horizontal_feet", 10}, {"lands_prone", true}}},
  };
  for (const Row& r : rows) {
    // The 20-foot stride clears the run-up rule, so each row tests the distance and not the
    // refusal.
    const Dictionary out = AM::resolve_long_jump(
        r.modifier, 15, r.roll, Dictionary{{"stride_feet", 20}, {"land_speed", r.land_speed}});
    EXPECT_EQ(out.get_dict("effects"), r.effects) << r.modifier << " " << r.land_speed;
  }
}

TEST(PF2eAthleticsMovement, TumbleThroughAndLeap) {
  // A 10-foot space crossed as difficult terrain costs 20 feet of movement, which this speed just
  // covers. The same success at speed 15 is blocked below.
  const Dictionary big{{"speed", 20}, {"enemy_space_feet", 10}};
  EXPECT_EQ(
      AM::resolve_tumble_through(0, DC, SUCCESS, big).get_dict("effects"),
      (Dictionary{{"passes_through_enemy_space", true}, {"enemy_space_difficult_terrain", true}}));
  // One record serves both a failed roll and a success with too little speed, so the effects alone
  // do not tell the two apart.
  const Dictionary blocked{{"movement_ends", true}, {"triggers_reactions", true}};
  EXPECT_EQ(AM::resolve_tumble_through(0, DC, SUCCESS,
                                       Dictionary{{"speed", 15}, {"enemy_space_feet", 10}})
                .get_dict("effects"),
            blocked);
  EXPECT_EQ(AM::resolve_tumble_through(0, DC, FAIL, big).get_dict("effects"), blocked);
  EXPECT_TRUE(AM::resolve_tumble_through(0, DC, CRIT)
                  .get_dict("effects")
                  .get_bool("passes_through_enemy_space"));

  struct Row {
    int64_t speed;
    const char* direction;
    Dictionary leap;
  };
  // Horizontal reach is 15 feet from speed 30, 10 feet from speed 15, and nothing below that; 29
  // and 14 test the edges. The gap that can be cleared is 5 feet shorter than the leap. An unknown
  // direction such as "sideways" is treated as horizontal.
  const Row rows[] = {
      {30, "horizontal", {{"allowed", true}, {"horizontal_feet", 15}, {"clear_gap_feet", 10}}},
      {29, "horizontal", {{"allowed", true}, {"horizontal_feet", 10}, {"clear_gap_feet", 5}}},
      {15, "sideways", {{"allowed", true}, {"horizontal_feet", 10}, {"clear_gap_feet", 5}}},
      {14, "horizontal", {{"allowed", false}, {"horizontal_feet", 0}, {"clear_gap_feet", 0}}},
  };
  for (const Row& r : rows) {
    // The row holds only what differs, and the two shared keys are added to a copy because the
    // rows are const.
    Dictionary expected = r.leap;
    expected.set("action", "leap");
    expected.set("direction", "horizontal");
    EXPECT_EQ(AM::leap(r.speed, r.direction), expected) << r.speed;
  }
  // A vertical leap is allowed even at speed 5, where a horizontal one would be refused, and its
  // record has no clear_gap_feet.
  EXPECT_EQ(AM::leap(5, " Vertical "), (Dictionary{{"action", "leap"},
                                                   {"direction", "vertical"},
                                                   {"allowed", true},
                                                   {"vertical_feet", 3},
                                                   {"horizontal_feet", 5}}));
}

// Exploration and downtime skill actions, and the Thievery actions.
#include <gtest/gtest.h>

#include <string>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_skill_exploration.h"
#include "rules/pf2e_thievery_actions.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using D = PF2eCheckEngine::Degree;
using SE = PF2eSkillExploration;
using TA = PF2eThieveryActions;

namespace {

// Against DC 15 with a modifier from -2 to +2: each roll gives one degree.
constexpr int64_t DC = 15;
// Totals run from 18 to 22, which is only a success; the natural 20 lifts it to a critical one.
constexpr int64_t CRIT = 20;
// The lowest total is 17 - 2 = 15, which just meets the DC; the highest is 19, well short of the
// 25 needed for a critical success.
constexpr int64_t SUCCESS = 17;
// Totals run from 8 to 12: below the DC, but above 5, where a critical failure begins.
constexpr int64_t FAIL = 10;
// The highest total is 1 + 2 = 3, already a critical failure before the natural 1 counts.
constexpr int64_t FUMBLE = 1;

// Every bonus built here has the type "item", so two of them in one list do not stack: only the
// larger counts.
Dictionary item_bonus(int64_t amount) {
  return Dictionary{{"amount", amount}, {"type", "item"}, {"source", "gloves"}};
}

}  // namespace

// Outer spaces and case are ignored and a single inner space becomes an underscore. Hyphens and
// double spaces are not repaired, and pick_lock is no action of this class, so those names come
// out as unknown.
TEST(PF2eSkillExploration, ActionNamesAreNormalisedOrUnknown) {
  struct Row {
    const char* name;
    const char* id;
  };
  const Row rows[] = {{" Identify Magic ", "identify_magic"},
                      {"identify-magic", ""},
                      {"SENSE DIRECTION", "sense_direction"},
                      {"cover_tracks", "cover_tracks"},
                      {"Track", "track"},
                      {"identify  magic", ""},
                      {"pick_lock", ""},
                      {"", ""}};
  for (const Row& r : rows) EXPECT_EQ(SE::normalized_action(r.name), r.id) << r.name;

  // An unknown name is rolled all the same, with no effects.
  const Dictionary unknown = SE::resolve("identify-magic", 2, DC, SUCCESS);
  // 17 + 2 = 19 beats 15 by 4, a success, degree 2. The degree stands both inside the check and
  // beside it, and the two must match.
  EXPECT_EQ(
      unknown,
      (Dictionary{
          {"action", ""},
          {"rolled", true},
          {"modifier", 2},
          {"dc", DC},
          {"check",
           Dictionary{
               {"die_roll", SUCCESS}, {"modifier", 2}, {"total", 19}, {"dc", DC}, {"degree", 2}}},
          {"degree", 2},
          {"effects", Dictionary()}}));
  const Dictionary named = SE::resolve("Identify Magic", 0, DC, SUCCESS);
  EXPECT_EQ(named.get_string("action"), "identify_magic");
  EXPECT_TRUE(named.get_dict("effects").get_bool("learns_effect_or_properties"));
  // Covering tracks as a check has no effects of its own.
  const Dictionary covered = SE::resolve("cover tracks", 0, DC, CRIT);
  EXPECT_TRUE(covered.get_bool("rolled"));
  EXPECT_TRUE(covered.get_dict("effects").empty());
}

// An option that is left out counts as met, so each row sets only what it wants to break. For
// repair, a destroyed item is reported before a missing toolkit. A disguise kit is needed only if
// the disguise has to convince.
TEST(PF2eSkillExploration, RequirementsRefuseInOrder) {
  struct Row {
    const char* action;
    Dictionary options;
    const char* reason;  // "" when rolled
  };
  const Row rows[] = {
      {"identify alchemy", {{"has_alchemists_toolkit", false}}, "missing_alchemists_toolkit"},
      {"repair", {{"item_destroyed", true}, {"has_repair_toolkit", false}}, "item_destroyed"},
      {"repair", {{"has_repair_toolkit", false}}, "missing_repair_toolkit"},
      {"impersonate", {{"has_disguise_kit", false}}, "missing_disguise_kit"},
      {"impersonate", {{"has_disguise_kit", false}, {"requires_convincing_disguise", false}}, ""},
      // Another action's tools do not matter.
      {"identify magic", {{"has_alchemists_toolkit", false}, {"item_destroyed", true}}, ""},
      {"", {{"has_repair_toolkit", false}}, ""},
  };
  for (const Row& r : rows) {
    const Dictionary out = SE::resolve(r.action, 0, DC, SUCCESS, r.options);
    // True when the reason has at least one character, that is, when the row expects a refusal.
    if (*r.reason) {
      // A refusal stops before the check, so it has no modifier, dc or degree; comparing the whole
      // dictionary proves that.
      EXPECT_EQ(out, (Dictionary{{"action", SE::normalized_action(r.action)},
                                 {"rolled", false},
                                 {"reason", r.reason},
                                 {"effects", Dictionary()}}))
          << r.action;
    } else {
      EXPECT_TRUE(out.get_bool("rolled")) << r.action;
    }
  }
}

TEST(PF2eSkillExploration, ModifiersCompassAndRepairRanks) {
  const Array gloves{item_bonus(2), item_bonus(1)};
  // Of the two item bonuses only the larger counts: 5 + 2 = 7, not 8.
  EXPECT_EQ(SE::resolve("sense direction", 5, DC, FAIL, Dictionary{{"modifiers", gloves}})
                .get_int("modifier"),
            7);
  // Lacking a compass costs 2 compared with the call above.
  EXPECT_EQ(SE::resolve("sense direction", 5, DC, FAIL,
                        Dictionary{{"modifiers", gloves}, {"has_compass", false}})
                .get_int("modifier"),
            5);
  // The compass matters only to finding the way.
  EXPECT_EQ(
      SE::resolve("track", 5, DC, FAIL, Dictionary{{"has_compass", false}}).get_int("modifier"), 5);

  struct Row {
    // A Variant, so that a row can also hold nothing or a number. A missing rank restores 10, more
    // than the 5 for untrained. An unknown word or a number is treated like untrained and does not
    // fall back to that default.
    Variant rank;
    // A critical success restores twice as much as a success, at every rank listed.
    int64_t success, critical;
  };
  const Row rows[] = {{Variant(), 10, 20},   {"Master", 20, 40}, {" MASTER ", 20, 40},
                      {"legendary", 25, 50}, {"expert", 15, 30}, {"untrained", 5, 10},
                      {"wizard", 5, 10},     {int64_t(3), 5, 10}};
  for (const Row& r : rows) {
    Dictionary o;
    // The key has to be absent, not present with an empty value, for the default rank to be
    // tested.
    if (!r.rank.is_nil()) o.set("proficiency_rank", r.rank);
    auto hp = [&](int64_t roll) {
      return SE::resolve("repair", 0, DC, roll, o).get_dict("effects").get_int("hp_restored");
    };
    EXPECT_EQ(hp(SUCCESS), r.success) << r.rank.stringify();
    EXPECT_EQ(hp(CRIT), r.critical) << r.rank.stringify();
    // Failure restores nothing, whatever the rank.
    EXPECT_EQ(hp(FAIL), 0);
  }
}

// The degree is worked out from the total first, then moved one step by a natural 20 or 1, and
// only then are the effects chosen. Coerce at -10 with a 20 totals 10, a failure lifted to a
// success. Decipher writing at 15 with a 1 totals 16, a success lowered to a failure.
TEST(PF2eSkillExploration, EffectsFollowTheDegreeAfterNaturalRolls) {
  struct Row {
    const char* action;
    int64_t modifier, roll;
    // The complete effects, so a key too many fails as well. A failed squeeze expects none at all,
    // and a critical failure to track raises the retry delay from 60 minutes to 1440.
    Dictionary effects;
  };
  const Row rows[] = {
      // A natural 20 whose total fails gives the success effects.
      {"coerce",
       -10,
       20,
       {{"complies", true}, {"max_compliance_minutes", 1440}, {"may_act_against_you_after", true}}},
      {"coerce",
       0,
       FUMBLE,
       {{"complies", false}, {"attitude_change", "hostile"}, {"temporary_immunity_days", 7}}},
      // A natural 1 whose total succeeds gives the failure effects.
      {"decipher writing",
       15,
       1,
       {{"understands_true_meaning", false}, {"future_decipher_circumstance_penalty", -2}}},
      {"gather information",
       0,
       SUCCESS,
       {{"collects_information", true}, {"typical_time_minutes", 120}}},
      {"identify alchemy", 0, FUMBLE, {{"misidentified", true}}},
      {"identify magic", 0, FAIL, {{"identified", false}, {"retry_delay_minutes", 1440}}},
      {"impersonate",
       0,
       FUMBLE,
       {{"tricks_creature", false},
        {"detected_as_impostor", true},
        {"recognized_without_disguise", true},
        {"setup_time_minutes", 10}}},
      {"repair", 0, FUMBLE, {{"damage_dice", "2d6"}, {"apply_hardness", true}}},
      {"sense direction",
       0,
       CRIT,
       {{"orientation_quality", "excellent"}, {"knows_cardinal_directions_exactly", true}}},
      {"squeeze", 0, FAIL, {}},
      {"squeeze", 0, CRIT, {{"minutes_per_10_feet", 1}}},
      {"squeeze", 0, FUMBLE, {{"stuck", true}, {"escape_retry_minutes", 1}}},
      {"track",
       0,
       SUCCESS,
       {{"follows_trail", true}, {"speed_multiplier", 0.5}, {"no_additional_checks_minutes", 60}}},
      {"track", 0, FAIL, {{"follows_trail", false}, {"retry_delay_minutes", 60}}},
      {"track", 0, FUMBLE, {{"follows_trail", false}, {"retry_delay_minutes", 1440}}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(SE::resolve(r.action, r.modifier, DC, r.roll).get_dict("effects"), r.effects)
        << r.action << " " << r.roll;

  // The result is the higher of the two numbers: 18 and 20 give 20, 22 and 20 give 22, and a tie
  // changes nothing. No die is involved, hence rolled is false.
  EXPECT_EQ(SE::cover_tracks(18, 20), (Dictionary{{"action", "cover_tracks"},
                                                  {"rolled", false},
                                                  {"tracking_dc", 20},
                                                  {"speed_multiplier", 0.5}}));
  EXPECT_EQ(SE::cover_tracks(22, 20).get_int("tracking_dc"), 22);
  EXPECT_EQ(SE::cover_tracks(20, 20).get_int("tracking_dc"), 20);
}

// One roll is compared with each observer's DC in turn, and an observer whose DC is above the
// total notices. The DC is perception_dc if given, otherwise dc, and dc_modifier is added to it.
TEST(PF2eThieveryActions, ObserversAndTheBearer) {
  const Array observers{Dictionary{{"name", "guard"}, {"perception_dc", 16}, {"dc_modifier", 2}},
                        Dictionary{{"dc", 30}}, Dictionary{{"perception_dc", 12}, {"dc", 40}}};
  const Dictionary palmed =
      TA::palm_an_object(5, 12, Dictionary{{"observers", observers}});  // total 17
  EXPECT_EQ(palmed.get_string("action"), "palm_an_object");
  EXPECT_EQ(palmed.get_int("action_cost"), 1);
  EXPECT_EQ(palmed.get_int("modifier"), 5);
  EXPECT_EQ(palmed.get_int("die_roll"), 12);
  EXPECT_TRUE(palmed.get_bool("single_thievery_check"));
  // Palming has no single DC to beat, so there is no overall check or effects; the outcome lies in
  // the observers' entries.
  EXPECT_FALSE(palmed.has("check") || palmed.has("dc") || palmed.has("effects"));
  const Array notices = palmed.get_array("observers");
  // Ends the test on a wrong size, since the loop below indexes three entries.
  ASSERT_EQ(notices.size(), 3);
  struct Seen {
    const char* name;
    int64_t dc;
    bool notices;
  };
  // Against a total of 17, the guard's 16 + 2 = 18 notices, and so does the second, whose plain dc
  // of 30 is used. The third has both keys: perception_dc 12 wins over dc 40, so nothing is
  // noticed.
  const Seen seen[] = {{"guard", 18, true}, {"observer_2", 30, true}, {"observer_3", 12, false}};
  for (int64_t i = 0; i < 3; ++i) {
    const Dictionary n = *notices[i].dict_ptr();
    EXPECT_EQ(n.get_string("name"), seen[i].name);
    EXPECT_EQ(n.get_int("dc"), seen[i].dc);
    EXPECT_EQ(n.get_bool("notices"), seen[i].notices) << seen[i].name;
    // The same total in every entry shows that the observers share one roll.
    EXPECT_EQ(n.get_dict("check").get_int("total"), 17);
  }
  // With nobody watching, the roll is still made and the list is simply empty.
  EXPECT_TRUE(TA::palm_an_object(0, 10).get_array("observers").empty());
  EXPECT_TRUE(TA::palm_an_object(0, 10).get_bool("rolled"));

  struct Row {
    Dictionary options;
    int64_t bearer_dc;
  };
  // bearer_perception_dc goes before dc, and a protected object adds 5: 18 + 5 = 23, with the 40
  // ignored. With neither DC given the base is 0, so protection alone makes 5.
  const Row rows[] = {{{{"bearer_perception_dc", 18}, {"object_protected", true}, {"dc", 40}}, 23},
                      {{{"dc", 15}}, 15},
                      {{{"object_protected", true}}, 5},
                      {{}, 0}};
  for (const Row& r : rows)
    EXPECT_EQ(TA::steal(0, 10, r.options).get_dict("bearer").get_int("dc"), r.bearer_dc);

  // 4 + 15 = 19 beats the bearer's 18, so the item is taken. The onlooker with DC 25 notices,
  // which does not undo the theft: only the bearer's check decides that.
  const Dictionary stolen = TA::steal(
      4, 15,
      Dictionary{{"bearer_perception_dc", 18}, {"observers", Array{Dictionary{{"dc", 25}}}}});
  EXPECT_EQ(stolen.get_dict("bearer").get_string("name"), "bearer");
  EXPECT_EQ(stolen.get_dict("effects"),
            (Dictionary{{"item_stolen", true}, {"bearer_notices", false}}));
  EXPECT_TRUE(stolen.get_array("observers")[0].dict_ptr()->get_bool("notices"));
  // 4 + 12 = 16 falls short of 18, so one failed check both keeps the item in place and alerts the
  // bearer.
  EXPECT_EQ(TA::steal(4, 12, Dictionary{{"bearer_perception_dc", 18}}).get_dict("effects"),
            (Dictionary{{"item_stolen", false}, {"bearer_notices", true}}));
}

// Where two requirements fail at once, the order shows in the reason: size is checked before an
// attended object and before a missing free hand.
TEST(PF2eThieveryActions, RefusalsComeBeforeTheCheck) {
  struct Row {
    const char* name;
    // The finished result rather than the arguments, because the four actions take different
    // parameters.
    Dictionary result;
    const char* reason;
  };
  const Row rows[] = {
      {"palm, too large then attended",
       TA::palm_an_object(0, 10, {{"object_negligible_bulk", false}, {"object_unattended", false}}),
       "object_too_large"},
      {"palm, attended", TA::palm_an_object(0, 10, {{"object_unattended", false}}),
       "object_not_unattended"},
      {"steal, too large before a missing hand",
       TA::steal(0, 10, {{"object_negligible_bulk", false}, {"has_free_hand", false}}),
       "object_too_large"},
      {"steal, no free hand", TA::steal(0, 10, {{"has_free_hand", false}}), "missing_free_hand"},
      {"disable, needs a toolkit",
       TA::disable_device(0, DC, 10,
                          {{"requires_thieves_toolkit", true}, {"has_thieves_toolkit", false}}),
       "missing_thieves_toolkit"},
      {"pick, no toolkit or picks", TA::pick_lock(0, DC, 10, {{"has_thieves_toolkit", false}}),
       "missing_thieves_toolkit"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(r.result, (Dictionary{{"action", r.result.get_string("action")},
                                    {"rolled", false},
                                    {"reason", r.reason},
                                    {"effects", Dictionary()}}))
        << r.name;
  // Even 50 + 20 = 70 does not help against a target on guard. This refusal alone carries
  // automatic_failure, which sets it apart from a missing requirement.
  EXPECT_EQ(TA::steal(50, 20, {{"target_in_combat_or_on_guard", true}}),
            (Dictionary{{"action", "steal"},
                        {"rolled", false},
                        {"reason", "target_in_combat_or_on_guard"},
                        {"effects", Dictionary()},
                        {"automatic_failure", true}}));
  // A device asks for the toolkit only when requires_thieves_toolkit is set, as in the table
  // above. A lock always needs a toolkit or improvised picks.
  EXPECT_TRUE(TA::disable_device(0, DC, 10, {{"has_thieves_toolkit", false}}).get_bool("rolled"));
}

// A critical success is worth 2, a success 1, and anything else 0. The required number is at least
// 1, and the current count is held between 0 and that number before the gain is added; the total
// is then capped. So 2 + 2 = 4 of 3 is reported as 3, and -3 starts from 0.
TEST(PF2eThieveryActions, DevicesAddUpSuccesses) {
  struct Row {
    int64_t required, current, roll;
    int64_t gained, total, required_out;
    // Needs a success on this very roll as well as a full count: three of three with a failed roll
    // stays locked.
    bool unlocked;
  };
  const Row rows[] = {
      {3, 2, CRIT, 2, 3, 3, true},      {3, 0, SUCCESS, 1, 1, 3, false},
      {3, 3, FAIL, 0, 3, 3, false},     {2, 1, SUCCESS, 1, 2, 2, true},
      {0, 0, SUCCESS, 1, 1, 1, true},   {-4, 0, FAIL, 0, 0, 1, false},
      {2, -3, SUCCESS, 1, 1, 2, false}, {1, 5, FUMBLE, 0, 1, 1, false},
  };
  for (const Row& r : rows) {
    const Dictionary out = TA::pick_lock(
        0, DC, r.roll,
        Dictionary{{"successes_required", r.required}, {"current_successes", r.current}});
    // The gain is reported before the cap: from 2 of 3, a critical success still shows 2 although
    // only 1 fits.
    EXPECT_EQ(out.get_int("progress_gained"), r.gained) << r.required << " " << r.current;
    EXPECT_EQ(out.get_int("successes_total"), r.total) << r.required << " " << r.current;
    EXPECT_EQ(out.get_int("successes_required"), r.required_out);
    EXPECT_EQ(out.get_dict("effects").get_bool("unlocked"), r.unlocked)
        << r.required << " " << r.current;
    EXPECT_EQ(out.get_int("action_cost"), 2);
  }

  // With no options one success is enough, so a single roll opens the lock and the degree only
  // decides the traces left.
  EXPECT_EQ(TA::pick_lock(0, DC, CRIT).get_dict("effects"),
            (Dictionary{{"unlocked", true}, {"leaves_no_trace", true}}));
  EXPECT_EQ(TA::pick_lock(0, DC, SUCCESS).get_dict("effects"),
            (Dictionary{{"unlocked", true}, {"close_scrutiny_damage", true}}));
  // Both cost keys are present either way; without the infiltrator toolkit the gp price is 0
  // rather than missing.
  for (bool infiltrator : {false, true})
    EXPECT_EQ(
        TA::pick_lock(0, DC, FUMBLE, {{"infiltrator_toolkit", infiltrator}}).get_dict("effects"),
        (Dictionary{{"unlocked", false},
                    {"toolkit_broken", true},
                    {"obvious_damage", true},
                    {"replacement_picks_cost_sp", 3},
                    {"infiltrator_replacement_picks_cost_gp", infiltrator ? 3 : 0}}));
  // Two of three successes do not disable the device, yet the critical extras are there: they
  // depend on the degree, not on completion.
  EXPECT_EQ(TA::disable_device(0, DC, CRIT, {{"successes_required", 3}}).get_dict("effects"),
            (Dictionary{{"disabled", false}, {"leaves_no_trace", true}, {"can_rearm", true}}));
  EXPECT_EQ(TA::disable_device(0, DC, SUCCESS).get_dict("effects"),
            (Dictionary{{"disabled", true}}));
  EXPECT_EQ(TA::disable_device(0, DC, FUMBLE).get_dict("effects"),
            (Dictionary{{"disabled", false}, {"triggers_device", true}}));
}

// The infiltrator toolkit acts as an item bonus of 1, so it does not stack with the gloves: beside
// a 2 the modifier is 5 + 2 = 7, beside a 1 it is 6. Improvised picks cost 2 even when a toolkit
// is at hand, and that penalty combines with the bonus: 5 - 2 + 1 = 4.
TEST(PF2eThieveryActions, ToolkitsAndPicksInTheModifier) {
  const Array gloves{item_bonus(2)};
  const Dictionary listed{{"modifiers", gloves}};
  struct Row {
    const char* name;
    Dictionary options;
    int64_t modifier;
  };
  const Row rows[] = {
      {"plain", {}, 5},
      {"infiltrator", {{"infiltrator_toolkit", true}}, 6},
      {"infiltrator beside an item bonus of 2",
       {{"infiltrator_toolkit", true}, {"modifiers", gloves}},
       7},
      {"infiltrator beside an item bonus of 1",
       {{"infiltrator_toolkit", true}, {"modifiers", Array{item_bonus(1)}}},
       6},
      {"improvised picks, no toolkit",
       {{"has_thieves_toolkit", false}, {"using_improvised_picks", true}},
       3},
      {"improvised picks beside a toolkit", {{"using_improvised_picks", true}}, 3},
      {"picks and infiltrator",
       {{"using_improvised_picks", true}, {"infiltrator_toolkit", true}},
       4},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TA::pick_lock(5, DC, 10, r.options).get_int("modifier"), r.modifier) << r.name;
  // The same rule for devices: the larger item bonus wins, 7 and not 8.
  EXPECT_EQ(TA::disable_device(5, DC, 10, {{"infiltrator_toolkit", true}, {"modifiers", gloves}})
                .get_int("modifier"),
            7);
  // Improvised picks belong to locks; the toolkit to devices and locks only.
  EXPECT_EQ(TA::disable_device(5, DC, 10, {{"using_improvised_picks", true}}).get_int("modifier"),
            5);
  EXPECT_EQ(TA::steal(5, 10, {{"infiltrator_toolkit", true}}).get_int("modifier"), 5);
  // The 2 comes from the gloves alone, since palming pays no heed to the toolkit.
  EXPECT_EQ(TA::palm_an_object(5, 10, {{"infiltrator_toolkit", true}, {"modifiers", gloves}})
                .get_int("modifier"),
            7);
  // The caller's list is left as it was.
  Dictionary options{{"infiltrator_toolkit", true}, {"modifiers", gloves}};
  // The result is dropped on purpose: what matters is that the toolkit's own bonus does not end up
  // in the list passed in, where a second call with the same options would find it.
  TA::pick_lock(5, DC, 10, options);
  EXPECT_EQ(options.get_array("modifiers"), (Array{item_bonus(2)}));
}

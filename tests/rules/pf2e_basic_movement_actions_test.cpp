/*
 * Runs the basic action functions and checks the dictionaries they return. Refusals are compared
 * as whole records, one table row per reason, including rows where several reasons apply and only
 * the first may be reported. Usable records are compared twice, first by key order and then by
 * content. The last tests check how Stride and Leap distances follow from speed, which defaults
 * Ready fills in, and the fixed record for the prone condition. The tests share no state, so they
 * can run in any order.
 */
#include "rules/pf2e_basic_movement_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using Move = PF2eBasicMovementActions;

namespace {

// Joins the keys in iteration order, each followed by a comma, so comparing two such strings
// checks key order whatever Dictionary's own equality does about it. An empty dictionary gives an
// empty string.
std::string keys_of(const Dictionary& d) {
  std::string out;
  for (const Variant& k : d.keys()) out += k.as_string() + ",";
  return out;
}

}  // namespace

// Every refusal of every action, in the order the tests run: a refusal is
// exactly {action, usable, action_cost, reason}.
TEST(PF2eBasicMovementActions, Refusals) {
  // The call is stored as a function so that it runs inside the loop, after SCOPED_TRACE has named
  // the row.
  struct Case {
    const char* name;
    std::function<Dictionary()> call;
    const char* action;
    int64_t cost;
    const char* reason;
  };
  const Case cases[] = {
      {"step below 10", [] { return Move::step(5); }, "step", 1, "speed_too_low"},
      {"step negative speed", [] { return Move::step(-30); }, "step", 1, "speed_too_low"},
      {"step swimming",
       [] {
         // A speed of 25 is high enough for Step, so the speed type is the only thing left to
         // refuse.
         return Move::step(25, {{"speed_type", "swim"}});
       },
       "step", 1, "land_speed_required"},
      {"step difficult",
       [] {
         return Move::step(25, {{"terrain", "difficult"}});
       },
       "step", 1, "difficult_terrain"},
      {"step slow in difficult terrain: speed first",
       [] {
         // Speed, speed type and terrain are all wrong here, yet the record has room for one
         // reason. Together with the next row this fixes the order of the checks: speed, then
         // speed type, then terrain.
         return Move::step(5, {{"terrain", "difficult"}, {"speed_type", "fly"}});
       },
       "step", 1, "speed_too_low"},
      {"step flying in difficult terrain: speed type first",
       [] {
         return Move::step(25, {{"terrain", "difficult"}, {"speed_type", "fly"}});
       },
       "step", 1, "land_speed_required"},
      {"crawl standing", [] { return Move::crawl(25, false); }, "crawl", 1, "prone_required"},
      {"crawl standing at speed 0", [] { return Move::crawl(0, false); }, "crawl", 1,
       "prone_required"},
      {"crawl prone and slow", [] { return Move::crawl(5, true); }, "crawl", 1, "speed_too_low"},
      {"stand standing", [] { return Move::stand(false); }, "stand", 1, "prone_required"},
      {"leap at 10", [] { return Move::leap(10); }, "leap", 1, "speed_too_low"},
      {"leap at 14", [] { return Move::leap(14); }, "leap", 1, "speed_too_low"},
      {"ready a two-action activity",
       [] {
         // The 2 in the expected record is the cost of Ready itself, not an echo of the chosen
         // action's cost; the row with -1 also expects 2.
         return Move::ready({{"chosen_action_cost", 2}});
       },
       "ready", 2, "single_or_free_action_required"},
      {"ready a negative cost",
       [] {
         // A negative cost is not taken as free: it gets the same reason as a cost that is too
         // high.
         return Move::ready({{"chosen_action_cost", -1}});
       },
       "ready", 2, "single_or_free_action_required"},
      {"ready a triggered free action",
       [] {
         // Cost 0 passes the cost check, so the refusal comes from the trigger flag alone.
         // DistancesFollowSpeed checks that the same cost without the flag is accepted.
         return Move::ready({{"chosen_action_cost", 0}, {"chosen_action_has_trigger", true}});
       },
       "ready", 2, "triggered_free_action_not_readyable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary d = c.call();
    EXPECT_EQ(d, (Dictionary{{"action", c.action},
                             {"usable", false},
                             {"action_cost", c.cost},
                             {"reason", c.reason}}));
  }
}

// Each action's usable record, keys in order and values as the rules give them.
TEST(PF2eBasicMovementActions, UsableRecords) {
  const Array move{"move"};
  // Both dictionaries are built while the table is initialised, so every action has already run
  // before the first trace message is set, unlike in Refusals.
  struct Case {
    const char* name;
    Dictionary got;
    Dictionary want;
  };
  // Step at 10 is the lowest speed that passes, since 5 is refused above, and " Land " shows that
  // the speed type is trimmed and lower-cased before it is compared. Release, Delay and Ready
  // carry no traits key, so adding even an empty one would fail the key comparison.
  const Case cases[] = {
      {"stride",
       Move::stride(25),
       {{"action", "stride"},
        {"usable", true},
        {"action_cost", 1},
        {"traits", move},
        {"max_distance_feet", 25},
        {"triggers_movement_reactions", true},
        {"movement_reaction_interval_feet", 5}}},
      {"step at 10",
       Move::step(10, {{"speed_type", " Land "}, {"terrain", "normal"}}),
       {{"action", "step"},
        {"usable", true},
        {"action_cost", 1},
        {"traits", move},
        {"max_distance_feet", 5},
        {"triggers_movement_reactions", false},
        {"requires_land_speed", true}}},
      {"crawl",
       Move::crawl(10, true),
       {{"action", "crawl"},
        {"usable", true},
        {"action_cost", 1},
        {"traits", move},
        {"max_distance_feet", 5},
        {"remains_prone", true},
        {"triggers_movement_reactions", true},
        {"movement_reaction_interval_feet", 5}}},
      {"drop prone",
       Move::drop_prone(),
       {{"action", "drop_prone"},
        {"usable", true},
        {"action_cost", 1},
        {"traits", move},
        {"prone", true}}},
      {"stand",
       Move::stand(true),
       {{"action", "stand"},
        {"usable", true},
        {"action_cost", 1},
        {"traits", move},
        {"prone", false},
        {"ended_prone", true},
        {"triggers_movement_reactions", true}}},
      {"leap at 25",
       Move::leap(25),
       {{"action", "leap"},
        {"usable", true},
        {"action_cost", 1},
        {"traits", move},
        {"horizontal_distance_feet", 10},
        {"clear_gap_feet", 5},
        {"vertical_height_feet", 3},
        {"vertical_horizontal_distance_feet", 5},
        {"triggers_movement_reactions", true}}},
      {"interact",
       Move::interact(),
       {{"action", "interact"},
        {"usable", true},
        {"action_cost", 1},
        {"traits", Array{"manipulate"}},
        {"manipulates_object_or_terrain", true},
        {"might_require_skill_check", true}}},
      {"release",
       Move::release(),
       {{"action", "release"},
        {"usable", true},
        {"action_cost", 0},
        {"releases_held_object", true},
        {"triggers_manipulate_reactions", false}}},
      {"delay",
       Move::delay(),
       {{"action", "delay"},
        {"usable", true},
        {"action_cost", 0},
        {"trigger", "turn_begins"},
        {"removed_from_initiative", true},
        {"return_trigger", "end_of_any_other_creature_turn"},
        {"permanently_changes_initiative", true},
        {"reactions_unavailable_until_return", true},
        {"delayed_turn_actions_lost_after_full_round", true},
        {"negative_turn_effects_resolve_immediately", true},
        {"beneficial_turn_effects_end", true}}},
      {"ready a strike",
       Move::ready({{"trigger", "an enemy enters reach"},
                    {"chosen_action_has_attack_trait", true},
                    {"current_multiple_attack_penalty", -5}}),
       {{"action", "ready"},
        {"usable", true},
        {"action_cost", 2},
        {"trigger", "an enemy enters reach"},
        {"ends_turn", true},
        {"uses_reaction_on_trigger", true},
        {"requires_still_meets_requirements", true},
        {"readied_attack_multiple_attack_penalty", -5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing keys first reports a missing, extra or misplaced key as two short strings. EXPECT
    // does not stop the test, so the values are still compared afterwards.
    EXPECT_EQ(keys_of(c.got), keys_of(c.want));
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(PF2eBasicMovementActions, DistancesFollowSpeed) {
  // Stride never refuses; a speed of 0 or below moves nowhere.
  for (int64_t speed : {0, -5}) {
    const Dictionary d = Move::stride(speed);
    EXPECT_TRUE(d.get_bool("usable"));
    // The default of -1 differs from the expected 0, so a missing key fails instead of passing by
    // accident. The defaults 99 and "x" below serve the same purpose.
    EXPECT_EQ(d.get_int("max_distance_feet", -1), 0);
  }
  EXPECT_EQ(Move::stride(40).get_int("max_distance_feet"), 40);
  // Leap: the longer jump from a speed of 30 on.
  struct Leap {
    int64_t speed, horizontal, gap;
  };
  // 15 is the first speed that can leap, as 14 is refused above. 29 and 30 sit on either side of
  // the step to the longer jump, and 60 shows that the distance does not grow further. In each row
  // the gap is 5 feet less than the horizontal distance.
  for (const Leap l : {Leap{15, 10, 5}, Leap{29, 10, 5}, Leap{30, 15, 10}, Leap{60, 15, 10}}) {
    const Dictionary d = Move::leap(l.speed);
    EXPECT_EQ(d.get_int("horizontal_distance_feet"), l.horizontal) << l.speed;
    EXPECT_EQ(d.get_int("clear_gap_feet"), l.gap) << l.speed;
  }
  // A readied action without the attack trait records no penalty; a free
  // action without a trigger can be readied.
  EXPECT_EQ(Move::ready({{"current_multiple_attack_penalty", -5}})
                .get_int("readied_attack_multiple_attack_penalty", 99),
            0);
  EXPECT_TRUE(Move::ready({{"chosen_action_cost", 0}}).get_bool("usable"));
  // Without options Ready is still given a record, and its trigger key is present with an empty
  // string; if the key were absent, "x" would come back.
  EXPECT_EQ(Move::ready().get_string("trigger", "x"), "");
}

TEST(PF2eBasicMovementActions, ProneCondition) {
  // The two allowed actions are the ones that refuse with prone_required when the creature is not
  // prone, so this list and those checks must change together.
  EXPECT_EQ(Move::prone_condition(),
            (Dictionary{{"condition", "prone"},
                        {"off_guard", true},
                        {"attack_roll_circumstance_penalty", -2},
                        {"allowed_move_actions", Array{"crawl", "stand"}},
                        {"stand_ends_prone", true},
                        {"can_take_cover_for_ranged_greater_cover", true}}));
}

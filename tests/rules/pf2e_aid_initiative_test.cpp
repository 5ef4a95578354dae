// Aid, the initiative order with Delay and its return, and hero points.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "rules/pf2e_aid_assistance.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_hero_points.h"
#include "rules/pf2e_initiative_tracker.h"
#include "rules/pf2e_recovery_state.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using D = PF2eCheckEngine::Degree;

namespace {

// Reduces an order to its ids, so a whole ranking compares with one list and the place in that
// list is the rank.
std::vector<std::string> ids(const Array& order) {
  std::vector<std::string> out;
  for (const Variant& p : order) out.push_back(p.as_dict().get_string("id"));
  return out;
}

// Passes the total in under "roll" with no modifier, so roll and total are the same number and
// ties can be set up directly.
Dictionary fighter(const char* id, int64_t total, const char* side = "pc", int64_t priority = 0) {
  return Dictionary{{"id", id}, {"roll", total}, {"side", side}, {"tie_priority", priority}};
}

// Adds the participants in list order, since insertion order is the last tie-break, and then
// starts the encounter, because the order reads as empty until that call.
PF2eInitiativeTracker started(std::initializer_list<Dictionary> list) {
  PF2eInitiativeTracker t;
  for (const Dictionary& d : list) t.add_participant(d);
  t.start_encounter();
  return t;
}

}  // namespace

// Covers the two halves of Aid: the preparation record and the refusals of resolve. A preparation
// of 0 actions is raised to the minimum of 1, while 3 is kept.
TEST(PF2eAidAssistance, PreparationAndRefusals) {
  EXPECT_EQ(PF2eAidAssistance::prepare_to_aid(Dictionary{{"preparation_actions", 0}})
                .get_int("action_cost"),
            1);
  EXPECT_EQ(PF2eAidAssistance::prepare_to_aid(
                Dictionary{{"preparation_actions", 3}, {"long_task", true}}),
            (Dictionary{{"prepared", true},
                        {"action_cost", 3},
                        {"must_explain_help_to_gm", true},
                        {"long_task", true}}));
  // A refused Aid still carries a complete modifier record worth 0, so the "modifier" key has the
  // same shape whether or not the Aid was usable.
  const Dictionary modifier0{{"value", 0}, {"type", "circumstance"}, {"applies_to_ally", true}};
  EXPECT_EQ(PF2eAidAssistance::resolve(10, 20), (Dictionary{{"usable", false},
                                                            {"rolled", false},
                                                            {"reaction", true},
                                                            {"action_cost", 0},
                                                            {"reason", "not_prepared"},
                                                            {"modifier", modifier0}}));
  // Being prepared gets past the first refusal, and only then is the unwilling ally the reason
  // given.
  EXPECT_EQ(
      PF2eAidAssistance::resolve(10, 20, Dictionary{{"prepared", true}, {"ally_willing", false}})
          .get_string("reason"),
      "ally_unwilling");
  // A negative DC is raised to 0 instead of being replaced by the default of 15, which applies
  // when no DC is given.
  EXPECT_EQ(
      PF2eAidAssistance::resolve(0, 10, Dictionary{{"prepared", true}, {"dc", -5}}).get_int("dc"),
      0);
  EXPECT_EQ(PF2eAidAssistance::resolve(0, 10, Dictionary{{"prepared", true}}).get_int("dc"), 15);
  const Dictionary details = PF2eAidAssistance::details();
  EXPECT_EQ(details.get_array("requirements"), (Array{"ally_willing", "prepared_to_help"}));
  EXPECT_EQ(details.get_int("typical_dc"), 15);
  EXPECT_TRUE(details.get_bool("repeated_aid_may_increase_dc"));
}

// Uses bonus 5 against the default DC of 15. A 20 totals 25, ten over the DC, which is a critical
// success. A 10 totals 15 and succeeds, and a 6 totals 11 and fails. A 1 totals 6, only nine
// short, so it is the natural 1 that lowers the failure to a critical one and gives -1.
TEST(PF2eAidAssistance, ModifierByDegreeAndRank) {
  struct Row {
    int64_t roll;
    Variant rank;
    int64_t value;
  };
  // Rank matters only on the critical success: legendary gives 4 there, but 1 on a plain success.
  // " Master " shows that case and outer spaces are ignored. The number 4 is not read as a rank
  // and gives the same 2 as a missing rank.
  const Row rows[] = {
      {20, Variant("trained"), 2},   {20, Variant("expert"), 2},   {20, Variant(" Master "), 3},
      {20, Variant("legendary"), 4}, {20, Variant(4), 2},          {20, Variant(), 2},
      {10, Variant("legendary"), 1}, {6, Variant("legendary"), 0}, {1, Variant("legendary"), -1},
  };
  for (const Row& r : rows) {
    Dictionary options{{"prepared", true}};
    // A nil rank leaves the key out altogether, so that row tests the default and not a stored
    // nil.
    if (!r.rank.is_nil()) options.set("proficiency_rank", r.rank);
    const Dictionary out = PF2eAidAssistance::resolve(5, r.roll, options);
    EXPECT_EQ(out.get_dict("modifier").get_int("value"), r.value)
        << r.roll << " " << r.rank.stringify();
    EXPECT_TRUE(out.get_bool("usable"));
    EXPECT_EQ(out.get_string("trigger"), "ally_about_to_attempt_skill_check_or_attack_roll");
  }
}

// Four participants tie at 15, Named by way of roll 12 plus modifier 3, so the expected order
// rests wholly on the tie-breaks. The enemy leads because a pc stands in the same tie.
TEST(PF2eInitiativeTracker, ParticipantsAndOrder) {
  PF2eInitiativeTracker t;
  t.add_participant(Dictionary{
      {"name", "Named"}, {"roll", 12}, {"modifier", 3}, {"side", "PC"}, {"check", "Stealth"}});
  // The name stands in for the id only when the id key is absent, as with Named above. An id given
  // as empty text drops the participant despite its name.
  t.add_participant(Dictionary{{"id", ""}, {"name", "Dropped"}});
  // With neither id nor name there is nothing to identify the entry, so it is dropped even though
  // its 30 would have come first.
  t.add_participant(Dictionary{{"roll", 30}});
  t.add_participant(fighter("a9", 15));
  t.add_participant(fighter("a10", 15));
  t.add_participant(fighter("goblin", 15, "enemy"));
  EXPECT_TRUE(t.initiative_order().empty());  // not started
  t.start_encounter();
  // Ids in byte order: capitals first, a10 before a9.
  EXPECT_EQ(ids(t.initiative_order()), (std::vector<std::string>{"goblin", "Named", "a10", "a9"}));
  // The stored record is normalised: side and check become lower case, the name survives only as
  // the id, the total is derived, and missing fields get their defaults.
  const Dictionary named = t.initiative_order()[1].as_dict();
  EXPECT_EQ(named, (Dictionary{{"id", "Named"},
                               {"roll", 12},
                               {"modifier", 3},
                               {"side", "pc"},
                               {"check", "stealth"},
                               {"tie_priority", 0},
                               {"reactions_available", true},
                               {"total", 15}}));
  // Priority before id; a side outside the rule with only one of the two.
  const PF2eInitiativeTracker p =
      started({fighter("b", 10, "pc", 1), fighter("c", 10, "pc", 0), fighter("x", 10, "ally", 5),
               fighter("e", 10, "enemy", 9)});
  // The enemy goes first despite its priority of 9, because side is weighed before priority when
  // both "enemy" and "pc" are in the tie. The rest follow by ascending priority: c with 0, b with
  // 1, x with 5.
  EXPECT_EQ(ids(p.initiative_order()), (std::vector<std::string>{"e", "c", "b", "x"}));
  // All three sides in one run: the ally counts as a pc.
  const PF2eInitiativeTracker q = started(
      {fighter("a", 10, "ally", 0), fighter("p", 10, "pc", 1), fighter("z", 10, "enemy", 5)});
  EXPECT_EQ(ids(q.initiative_order()), (std::vector<std::string>{"z", "a", "p"}));
}

// The tracker holds a position in the order, and delaying or returning changes the list around it.
// Most expectations below follow from whether that position moves when someone is taken out or put
// in.
TEST(PF2eInitiativeTracker, TurnsDelayAndReturn) {
  PF2eInitiativeTracker t = started({fighter("a", 20), fighter("b", 15), fighter("c", 10)});
  EXPECT_EQ(t.current_participant().get_string("id"), "a");
  t.advance_turn();
  EXPECT_EQ(t.advance_turn().get_string("id"), "c");
  // Stepping past the last participant wraps to the first and is the only thing here that raises
  // the round, from 1 to 2.
  EXPECT_EQ(t.advance_turn().get_string("id"), "a");
  EXPECT_EQ(t.round_number, 2);

  // Delaying the last makes the first current, same round.
  t.advance_turn();
  t.advance_turn();
  // Delaying takes c out of the order and hands back its record with reactions switched off. They
  // come back on when c returns.
  const Dictionary waiting = t.delay_current();
  EXPECT_EQ(waiting.get_string("id"), "c");
  EXPECT_FALSE(waiting.get_bool("reactions_available"));
  EXPECT_EQ(t.current_participant().get_string("id"), "a");
  EXPECT_EQ(t.round_number, 2);
  EXPECT_FALSE(t.return_delayed_after("b", "a"));  // b is not delayed
  EXPECT_FALSE(t.return_delayed_after("c", "c"));  // c is not in the order
  // After the participant just before the active one: current at once.
  t.advance_turn();  // b
  // The order is a, b with b current at place 1. Putting c after a gives it place 1, so c takes
  // the turn and b moves to place 2, still to act.
  EXPECT_TRUE(t.return_delayed_after("c", "a"));
  const Dictionary back = t.current_participant();
  EXPECT_EQ(back.get_string("id"), "c");
  EXPECT_TRUE(back.get_bool("reactions_available"));
  EXPECT_EQ(ids(t.initiative_order()), (std::vector<std::string>{"a", "c", "b"}));

  // After the current one: next in line. Further back: the one before the
  // current one is current again.
  PF2eInitiativeTracker u =
      started({fighter("a", 20), fighter("b", 15), fighter("c", 10), fighter("d", 5)});
  // Removing a leaves the position at 0, where b now stands, so nobody is skipped.
  u.delay_current();  // a waits, b current
  // The order becomes b, a, c, d. Place 0 is untouched, so b keeps its turn and a acts next.
  EXPECT_TRUE(u.return_delayed_after("a", "b"));
  EXPECT_EQ(u.current_participant().get_string("id"), "b");
  EXPECT_EQ(u.advance_turn().get_string("id"), "a");
  u.advance_turn();                               // c
  u.delay_current();                              // c waits, d current (index 3)
  // The order is b, a, d with d current. Inserting c at place 1 pushes a and d one place down
  // while the position stays put, so it now points at a.
  EXPECT_TRUE(u.return_delayed_after("c", "b"));  // b at 0, two back
  EXPECT_EQ(ids(u.initiative_order()), (std::vector<std::string>{"b", "c", "a", "d"}));
  EXPECT_EQ(u.current_participant().get_string("id"), "a");  // a stood before d

  // The only participant delayed can never return.
  PF2eInitiativeTracker solo = started({fighter("s", 10)});
  // With the order empty, the calls below answer with empty records, and returning fails because
  // there is no participant left to be placed after.
  solo.delay_current();
  EXPECT_TRUE(solo.initiative_order().empty());
  EXPECT_TRUE(solo.current_participant().empty());
  EXPECT_TRUE(solo.advance_turn().empty());
  EXPECT_TRUE(solo.delay_current().empty());
  EXPECT_FALSE(solo.return_delayed_after("s", "s"));

  // Copies: editing the answers changes nothing.
  Array order = u.initiative_order();
  Dictionary first = order[0].as_dict();
  first.set("id", "edited");
  EXPECT_EQ(u.initiative_order()[0].as_dict().get_string("id"), "b");
}

// Random totals, sides, priorities and repeated ids: the order equals a
// reference sort by one lexicographic key (total, then within each tie the
// side rule where both "enemy" and "pc" stand in it, with any other side
// counting as "pc" there, then priority, id and insertion), and it is the
// same on every run.
TEST(PF2eInitiativeTracker, RandomOrdersAreConsistent) {
  // The fixed seed gives the same 300 cases on every run, so a reported round number can be
  // reproduced.
  std::mt19937 rng(4242);
  const char* sides[] = {"pc", "enemy", "ally"};
  for (int round = 0; round < 300; ++round) {
    struct Person {
      int64_t total, priority;
      std::string id, side;
      size_t added;
      int side_key = 0;
    };
    std::vector<Person> people;
    // Both trackers get identical input, so comparing them shows that the order depends on nothing
    // but that input.
    PF2eInitiativeTracker a, b;
    // Between 2 and 13 people share four possible totals and six ids, so any group of five or more
    // must contain a tie on total.
    const size_t n = 2 + rng() % 12;
    for (size_t i = 0; i < n; ++i) {
      Person p{int64_t(rng() % 4), int64_t(rng() % 3), "p" + std::to_string(rng() % 6),
               sides[rng() % 3], i};
      people.push_back(p);
      // `check` carries the insertion index, to tell repeated ids apart.
      const Dictionary data{{"id", p.id},
                            {"roll", p.total},
                            {"side", p.side},
                            {"tie_priority", p.priority},
                            {"check", "c" + std::to_string(i)}};
      a.add_participant(data);
      b.add_participant(data);
    }
    // The side key is worked out per tie before sorting, because comparing sides pair by pair
    // could form a cycle. Take an enemy with priority 9, a pc with 0 and an ally with 5: enemy
    // beats pc by side, pc beats ally by priority, and ally beats enemy by priority. std::sort
    // needs a consistent ordering.
    for (Person& p : people) {
      bool enemy = false, pc = false;
      for (const Person& q : people)
        if (q.total == p.total) {
          enemy |= q.side == "enemy";
          pc |= q.side == "pc";
        }
      p.side_key = enemy && pc && p.side != "enemy" ? 1 : 0;
    }
    std::sort(people.begin(), people.end(), [](const Person& x, const Person& y) {
      // Total has x and y swapped so that higher totals come first, while the other keys ascend.
      // The insertion index is unique and settles repeated ids, which std::sort, not being stable,
      // would otherwise leave in any order.
      return std::tie(y.total, x.side_key, x.priority, x.id, x.added) <
             std::tie(x.total, y.side_key, y.priority, y.id, y.added);
    });
    a.start_encounter();
    b.start_encounter();
    const Array order = a.initiative_order();
    ASSERT_EQ(order, b.initiative_order());
    // The size is asserted before the loop so that indexing by place stays within the order.
    ASSERT_EQ(order.size(), int64_t(n));
    for (size_t i = 0; i < n; ++i)
      ASSERT_EQ(order[int64_t(i)].as_dict().get_string("check"),
                "c" + std::to_string(people[i].added))
          << "round " << round << " place " << i;
  }
}

// The pool is held between 0 and 3 from construction onward, so 5 becomes 3 and -1 becomes 0. A
// new pool starts with 1.
TEST(PF2eHeroPoints, PoolRerollsAndHeroicRecovery) {
  EXPECT_EQ(PF2eHeroPoints(5).points, 3);
  EXPECT_EQ(PF2eHeroPoints(-1).points, 0);
  PF2eHeroPoints pool;
  EXPECT_EQ(pool.points, 1);
  // A negative award takes nothing away, and the huge one below stops at 3 without overflowing.
  pool.award(-2);
  EXPECT_EQ(pool.points, 1);
  pool.award(int64_t(1) << 62);
  EXPECT_EQ(pool.points, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool.spend_for_reroll(4, 17).get_bool("spent"));
  // With the pool empty the reroll is refused and the original 4 stands, although 17 was passed
  // in. The "fortune" flag stays true even for a refusal.
  EXPECT_EQ(pool.spend_for_reroll(4, 17), (Dictionary{{"spent", false},
                                                      {"original_result", 4},
                                                      {"reroll_result", 17},
                                                      {"result", 4},
                                                      {"must_use_second", false},
                                                      {"fortune", true},
                                                      {"points", 0}}));
  // An award comes first because the pool is already at 0, where ending the session would show no
  // change.
  pool.award();
  pool.end_session();
  EXPECT_EQ(pool.points, 0);

  PF2eHeroPoints two(2);
  PF2eRecoveryState state(Dictionary{{"dying", 3}, {"wounded", 2}, {"dead", true}});
  // Heroic recovery spends the whole pool, here both points. It clears dying and dead but leaves
  // wounded at 2, and the character stays unconscious at 0 HP.
  const Dictionary saved = two.heroic_recovery(&state);
  EXPECT_TRUE(saved.get_bool("spent"));
  EXPECT_EQ(saved.get_int("points"), 0);
  EXPECT_EQ(saved.get_dict("recovery_state"), (Dictionary{{"current_hp", 0},
                                                          {"dying", 0},
                                                          {"wounded", 2},
                                                          {"doomed", 0},
                                                          {"unconscious", true},
                                                          {"dead", false}}));
  // The pool was emptied by the recovery above, so this call is refused and must leave the passed
  // state as it was.
  PF2eRecoveryState untouched(Dictionary{{"dying", 2}});
  EXPECT_FALSE(two.heroic_recovery(&untouched).get_bool("spent"));
  EXPECT_EQ(untouched.dying, 2);
  PF2eHeroPoints three(3);
  // A null state is refused before anything is spent, so the three points remain and the recovery
  // record is empty.
  EXPECT_EQ(three.heroic_recovery(nullptr),
            (Dictionary{{"spent", false}, {"points", 3}, {"recovery_state", Dictionary()}}));
  EXPECT_EQ(three.points, 3);
}

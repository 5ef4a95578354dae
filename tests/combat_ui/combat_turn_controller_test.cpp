/*
 * Drives the turn controller without a scene and checks it through the two signals it emits and
 * the getters it offers. Signals are flattened to short strings, so one vector comparison covers
 * the indices, the active entry, the number of emissions and their order. The cases cover
 * clamping, wrap-around, silence when nothing moves, and isolation of the stored order from its
 * callers.
 */
#include "combat_ui/combat_turn_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_demo_roster.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Both lambdas capture this recorder's address, so it must stay in place for as long as the
// controller emits.
struct Recorder {
  std::vector<std::string> log;
  void attach(CombatTurnController& c) {
    c.turn_order_changed.connect([this](const Array& order, int64_t index, const Dictionary& turn) {
      log.push_back("order " + std::to_string(order.size()) + " " + std::to_string(index) + " " +
                    turn.get_string("id", "-"));
    });
    c.turn_changed.connect([this](int64_t index, const Dictionary& turn) {
      log.push_back("turn " + std::to_string(index) + " " + turn.get_string("id", "-"));
    });
  }
};

Array entries(int n) {
  Array out;
  for (int i = 0; i < n; ++i) out.push_back(Dictionary{{"id", "e" + std::to_string(i)}});
  return out;
}

}  // namespace

TEST(CombatTurnController, SetOrderClampsAndAlwaysEmits) {
  CombatTurnController c;
  EXPECT_EQ(c.get_name(), "TurnController");
  EXPECT_EQ(c.get_active_index(), -1);
  Recorder r;
  r.attach(c);
  // With eight entries 99 clamps to 7 and -4 to 0.
  c.set_turn_order(entries(8), 99);
  c.set_turn_order(entries(8), -4);
  c.set_turn_order(entries(8), 0);  // nothing changed: emitted all the same
  c.set_turn_order(Array());
  EXPECT_EQ(r.log,
            (std::vector<std::string>{"order 8 7 e7", "turn 7 e7", "order 8 0 e0", "turn 0 e0",
                                      "order 8 0 e0", "turn 0 e0", "order 0 -1 -", "turn -1 -"}));
  EXPECT_TRUE(c.get_active_turn().is_empty());
  EXPECT_EQ(c.advance_turn(), -1);
  c.set_active_index(3);
  EXPECT_EQ(r.log.back(), "turn -1 -");
  // Eight lines come from the four set_turn_order calls, the other two from the two calls on the
  // empty order.
  EXPECT_EQ(r.log.size(), 10u);
}

TEST(CombatTurnController, AdvanceAndActiveIndex) {
  CombatTurnController c;
  c.set_turn_order(entries(8), 7);
  Recorder r;
  r.attach(c);
  // Index 7 is the last of eight, so the advance wraps to 0.
  EXPECT_EQ(c.advance_turn(), 0);
  c.set_active_index(0);  // already active: silent
  c.set_active_index(50);
  EXPECT_EQ(r.log, (std::vector<std::string>{"turn 0 e0", "turn 7 e7"}));
  // One entry: advancing stays and says nothing.
  c.set_turn_order(entries(1));
  // Drops the lines set_turn_order just logged, leaving only what the advance adds.
  r.log.clear();
  EXPECT_EQ(c.advance_turn(), 0);
  EXPECT_TRUE(r.log.empty());
}

TEST(CombatTurnController, CopiesInAndOut) {
  CombatTurnController c;
  Array order = entries(2);
  c.set_turn_order(order);
  order[0] = Dictionary{{"id", "changed"}};
  EXPECT_EQ(c.get_active_turn().get_string("id"), "e0");
  Array got = c.get_turn_order();
  got.clear();
  Dictionary turn = c.get_active_turn();
  turn.set("id", "changed");
  EXPECT_EQ(c.get_turn_count(), 2);
  EXPECT_EQ(c.get_active_turn().get_string("id"), "e0");
}

TEST(CombatTurnController, DefaultBattleCycle) {
  const auto encounter = CombatDemoRoster::build_default_encounter();
  CombatTurnController c;
  std::string names;
  c.turn_changed.connect(
      [&](int64_t, const Dictionary& turn) { names += turn.get_string("name") + ","; });
  c.set_turn_order(encounter->get_turn_order());
  // Setting the order reports the first name; eight advances then go once round, hence nine names
  // with Noodle at both ends.
  for (int i = 0; i < 8; ++i) c.advance_turn();
  EXPECT_EQ(names, "Noodle,Blob A,Scout,Brass,Blob B,Blob C,Patch,Blob D,Noodle,");
}

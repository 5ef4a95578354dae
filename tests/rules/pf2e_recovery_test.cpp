// Persistent damage by type with its flat checks, the dying / wounded /
// doomed track of a recovery state, and damage and healing on hit points.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_persistent_damage_state.h"
#include "rules/pf2e_recovery_state.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using D = PF2eCheckEngine::Degree;

// Types are trimmed and lower-cased to form the key, so the three spellings of fire share one
// packet. The higher amount wins and amounts are never summed: 3, then 2, stays 3, and a later 5
// replaces it.
TEST(PF2ePersistentDamageState, OnePacketPerTypeTheHighestKept) {
  PF2ePersistentDamageState s;
  s.add_damage(3, "Fire", {"magical"});
  s.add_damage(2, " fire ");
  EXPECT_EQ(s.active_amount("fire"), 3);
  // The weaker packet is dropped whole, so the stored one keeps its own categories.
  EXPECT_EQ(s.active_damage.at("fire").categories, (std::vector<std::string>{"magical"}));
  s.add_damage(5, "FIRE");
  EXPECT_EQ(s.active_amount("fire"), 5);
  EXPECT_TRUE(s.active_damage.at("fire").persistent);
  EXPECT_EQ(s.active_damage.at("fire").flat_check_dc, 15);
  // Zero or negative amounts and a blank type are ignored. A negative amount must not create a
  // packet that would later heal.
  s.add_damage(0, "acid");
  s.add_damage(4, "  ");
  s.add_damage(-4, "acid");
  EXPECT_EQ(s.active_count(), 1);
  s.add_damage(1, "cold iron");  // blanks inside stay
  EXPECT_TRUE(s.has_damage("Cold Iron"));
  // Underscores are not turned into blanks, so callers have to use the same spelling as when the
  // damage was added.
  EXPECT_FALSE(s.has_damage("cold_iron"));
  EXPECT_EQ(s.active_amount("bleed"), 0);
}

TEST(PF2ePersistentDamageState, EndTurnDamageHandsOutCopiesInTypeOrder) {
  PF2ePersistentDamageState s;
  // With nothing active the result still carries an empty packet list and the usual DC, so callers
  // need no special case.
  const Dictionary none = s.end_turn_damage();
  EXPECT_TRUE(none.get_array("packets").empty());
  EXPECT_EQ(none.get_int("damage_triggers"), 0);
  EXPECT_EQ(none.get_int("flat_check_dc"), 15);

  s.add_damage(2, "fire");
  s.add_damage(4, "bleed");
  const Dictionary turn = s.end_turn_damage();
  // Both packets belong to one trigger; the count does not grow with the number of types.
  EXPECT_EQ(turn.get_int("damage_triggers"), 1);
  const Array packets = turn.get_array("packets");
  // The size is asserted first because the two lines below index into the array.
  ASSERT_EQ(packets.size(), 2);
  auto first = packets[0].as<PF2eDamageInstance>();
  auto second = packets[1].as<PF2eDamageInstance>();
  ASSERT_TRUE(first && second);
  // Bleed was added last but comes first, as the order follows the type names and not the order of
  // adding.
  EXPECT_EQ(first->damage_type, "bleed");
  EXPECT_EQ(second->damage_type, "fire");
  first->amount = 99;  // the caller's edit stays with the caller
  EXPECT_EQ(s.active_amount("bleed"), 4);
}

TEST(PF2ePersistentDamageState, RecoveryAndOneAssistedAttemptARound) {
  PF2ePersistentDamageState s;
  s.add_damage(2, "fire");
  // The flat check succeeds when the roll meets DC 15, so 14 fails and 15 ends the damage and
  // removes the packet.
  EXPECT_FALSE(s.attempt_recovery("fire", 14).get_bool("recovered"));
  EXPECT_EQ(s.attempt_recovery("fire", 15), (Dictionary{{"allowed", true},
                                                        {"damage_type", "fire"},
                                                        {"roll", 15},
                                                        {"dc", 15},
                                                        {"recovered", true}}));
  EXPECT_FALSE(s.has_damage("fire"));
  // A type that is not active may be rolled for, but even a 20 reports no recovery.
  const Dictionary absent = s.attempt_recovery("acid", 20);
  EXPECT_TRUE(absent.get_bool("allowed"));
  EXPECT_FALSE(absent.get_bool("recovered"));

  s.add_damage(3, "bleed");
  s.add_damage(3, "acid");
  // Particularly appropriate help lowers the DC from 15 to 10, so a roll of 10 is enough here.
  const Dictionary helped =
      s.attempt_assisted_recovery("bleed", 10, Dictionary{{"particularly_appropriate", true}});
  EXPECT_TRUE(helped.get_bool("recovered"));
  EXPECT_EQ(helped.get_int("dc"), 10);
  // The limit covers the whole state and not each type: the attempt on bleed blocks the one on
  // acid, whose packet survives a 20. The refusal still reports the DC that would have applied.
  const Dictionary again =
      s.attempt_assisted_recovery("acid", 20, Dictionary{{"particularly_appropriate", true}});
  EXPECT_FALSE(again.get_bool("allowed"));
  EXPECT_FALSE(again.get_bool("recovered"));
  EXPECT_EQ(again.get_int("dc"), 10);
  EXPECT_TRUE(s.has_damage("acid"));

  s.begin_round();
  // An automatic end sets the DC to 0, so a roll of 1 is enough. It still needs the new round
  // begun above.
  const Dictionary ended =
      s.attempt_assisted_recovery("acid", 1, Dictionary{{"automatic_end", true}});
  EXPECT_EQ(ended.get_int("dc"), 0);
  EXPECT_TRUE(ended.get_bool("recovered"));
  s.begin_round();
  // Nothing to end: a flat check with the help's DC, and the round's attempt is used.
  const Dictionary fallback =
      s.attempt_assisted_recovery("cold", 19, Dictionary{{"automatic_end", true}});
  EXPECT_EQ(fallback.get_int("dc"), 15);
  // 19 beats 15, so only the absence of cold damage keeps this false.
  EXPECT_FALSE(fallback.get_bool("recovered"));
  EXPECT_TRUE(s.assisted_recovery_attempted);
}

// Death comes when dying reaches the threshold, which is 4 minus doomed and never below 0. Doomed
// 4 therefore kills at 20 HP with dying 0, because 0 already meets a threshold of 0.
TEST(PF2eRecoveryState, ConstructionAndTheDeathRule) {
  const PF2eRecoveryState dying1(Dictionary{{"dying", 1}});
  // A dying value above 0 makes the patient unconscious without the option being set.
  EXPECT_TRUE(dying1.unconscious);
  EXPECT_FALSE(PF2eRecoveryState(Dictionary{{"current_hp", 5}}).unconscious);
  EXPECT_TRUE(PF2eRecoveryState(Dictionary{{"doomed", 4}, {"current_hp", 20}}).dead);
  EXPECT_TRUE(PF2eRecoveryState(Dictionary{{"dying", 4}}).dead);
  EXPECT_EQ(PF2eRecoveryState(Dictionary{{"doomed", 9}}).death_threshold(), 0);
  EXPECT_EQ(PF2eRecoveryState(Dictionary{{"dying", 2}}).recovery_check_dc(), 12);
  // Negative inputs are raised to 0. Having 0 HP alone does not set unconscious; that takes a
  // dying value or the option itself.
  EXPECT_EQ(PF2eRecoveryState(Dictionary{{"current_hp", -3}, {"wounded", -1}}).to_dictionary(),
            (Dictionary{{"current_hp", 0},
                        {"dying", 0},
                        {"wounded", 0},
                        {"doomed", 0},
                        {"unconscious", false},
                        {"dead", false}}));
}

TEST(PF2eRecoveryState, DyingWoundedAndDoomed) {
  struct Row {
    const char* name;
    Dictionary start;
    // Each row carries its own action, so one loop can check the same four fields after different
    // calls.
    std::function<void(PF2eRecoveryState&)> act;
    int64_t dying, wounded;
    bool unconscious, dead;
  };
  // A hit adds 1 to dying, or 2 if critical, plus the wounded value when the patient was not yet
  // dying: with wounded 1 that makes 2 or 3. Doomed 1 lowers the threshold to 3, so a failure at
  // dying 2 kills. A critical success takes off 2 and a success 1. Reaching 0 adds a wound but
  // does not wake the patient; healing does wake one who was dying, though not one who was merely
  // unconscious.
  const Row rows[] = {
      {"wounded 1, hit",
       {{"current_hp", 8}, {"wounded", 1}},
       [](PF2eRecoveryState& s) { s.gain_dying(); },
       2,
       1,
       true,
       false},
      {"wounded 1, critical hit",
       {{"current_hp", 8}, {"wounded", 1}},
       [](PF2eRecoveryState& s) { s.gain_dying(true); },
       3,
       1,
       true,
       false},
      {"doomed 1 fails at dying 2",
       {{"dying", 2}, {"doomed", 1}},
       [](PF2eRecoveryState& s) { s.apply_recovery_degree(D::FAILURE); },
       3,
       0,
       true,
       true},
      {"recovers from dying 1",
       {{"dying", 1}},
       [](PF2eRecoveryState& s) { s.apply_recovery_degree(D::SUCCESS); },
       0,
       1,
       true,
       false},
      {"critical success from dying 3",
       {{"dying", 3}},
       [](PF2eRecoveryState& s) { s.apply_recovery_degree(D::CRITICAL_SUCCESS); },
       1,
       0,
       true,
       false},
      {"another degree number",
       {{"dying", 2}},
       [](PF2eRecoveryState& s) { s.apply_recovery_degree(7); },
       2,
       0,
       true,
       false},
      {"damage while dying",
       {{"dying", 1}},
       [](PF2eRecoveryState& s) { s.take_damage_while_dying(true); },
       3,
       0,
       true,
       false},
      {"damage at 0 HP, not dying",
       {{"wounded", 2}},
       [](PF2eRecoveryState& s) { s.take_damage_while_dying(); },
       3,
       2,
       true,
       false},
      {"healed while dying",
       {{"dying", 2}},
       [](PF2eRecoveryState& s) { s.heal(1); },
       0,
       1,
       false,
       false},
      {"unconscious, not dying, healed",
       {{"current_hp", 0}, {"unconscious", true}},
       [](PF2eRecoveryState& s) { s.heal(5); },
       0,
       0,
       true,
       false},
      {"dead stays dead",
       {{"dying", 4}},
       [](PF2eRecoveryState& s) {
         // Each of these calls would change a living patient, so dying staying at 4 shows that
         // death blocks all three.
         s.heal(10);
         s.apply_recovery_degree(D::CRITICAL_SUCCESS);
         s.gain_dying();
       },
       4,
       0,
       true,
       true},
  };
  for (const Row& r : rows) {
    // The state is built anew from the row, so no action leaks into the next case.
    PF2eRecoveryState s(r.start);
    r.act(s);
    EXPECT_EQ(s.dying, r.dying) << r.name;
    EXPECT_EQ(s.wounded, r.wounded) << r.name;
    EXPECT_EQ(s.unconscious, r.unconscious) << r.name;
    EXPECT_EQ(s.dead, r.dead) << r.name;
  }
}

TEST(PF2eHealing, HitPointsAndTheRecoveryState) {
  // Damage stops at 0 HP, and negative damage counts as none, so it cannot heal.
  EXPECT_EQ(PF2eHealing::apply_damage(10, 4), 6);
  EXPECT_EQ(PF2eHealing::apply_damage(10, -4), 10);
  EXPECT_EQ(PF2eHealing::apply_damage(3, 9), 0);
  // The maximum is the second argument and the amount the third: 5 + 20 is capped at 12. A
  // negative maximum acts as 0 and pulls even 5 HP down to 0.
  EXPECT_EQ(PF2eHealing::apply_healing(5, 12, 20), 12);
  EXPECT_EQ(PF2eHealing::apply_healing(-5, 12, -3), 0);
  EXPECT_EQ(PF2eHealing::apply_fast_healing(5, -1, 3), 0);

  PF2eRecoveryState dying(Dictionary{{"dying", 2}});
  // Here the amount comes before the maximum, the reverse of apply_healing, so 30 is capped at 12.
  const Dictionary healed = PF2eHealing::heal_recovery_state(&dying, 30, 12);
  EXPECT_EQ(healed.get_int("current_hp"), 12);
  EXPECT_EQ(healed.get_int("dying"), 0);
  EXPECT_FALSE(healed.get_bool("unconscious"));
  PF2eRecoveryState dead(Dictionary{{"current_hp", 20}, {"doomed", 4}});
  // The cap applies to the dead too, bringing 20 down to 10, but healing does not clear dead.
  EXPECT_EQ(PF2eHealing::heal_recovery_state(&dead, 5, 10).get_int("current_hp"), 10);
  EXPECT_TRUE(dead.dead);
  // A null state gives an empty dictionary, so the fields above are missing from it.
  EXPECT_TRUE(PF2eHealing::heal_recovery_state(nullptr, 5, 10).empty());
}

TEST(PF2eHealing, TreatWounds) {
  const Dictionary patient{{"current_hp", 10},  {"max_hp", 60},   {"wounded", 2},
                           {"healing_roll", 9}, {"dc_bonus", 10}, {"treat_for_hour", true},
                           {"damage_roll", 7}};
  struct Row {
    int64_t degree;
    Dictionary data;
    int64_t hp, wounded, healing, damage;
  };
  // With this patient a success heals (9 + 10) * 2 = 38, the doubling coming from treat_for_hour,
  // so 10 becomes 48. Both kinds of success clear wounded. A critical failure deals the damage
  // roll, 10 - 7 = 3, and leaves wounded alone. An unknown degree such as 9 acts like a plain
  // failure.
  const Row rows[] = {
      {D::SUCCESS, patient, 48, 0, 38, 0},
      {D::CRITICAL_SUCCESS, Dictionary{{"current_hp", 50}, {"max_hp", 60}, {"healing_roll", 20}},
       60, 0, 20, 0},
      {D::FAILURE, patient, 10, 2, 0, 0},
      {D::CRITICAL_FAILURE, patient, 3, 2, 0, 7},
      {9, patient, 10, 2, 0, 0},
      // Without a maximum the cap is the current hit points.
      {D::SUCCESS, Dictionary{{"current_hp", 10}, {"wounded", 1}, {"healing_roll", 8}}, 10, 0, 8,
       0},
  };
  for (const Row& r : rows) {
    const Dictionary out = PF2eHealing::treat_wounds(r.degree, r.data);
    EXPECT_EQ(out.get_int("degree"), r.degree);
    EXPECT_EQ(out.get_int("current_hp"), r.hp) << r.degree;
    EXPECT_EQ(out.get_int("wounded"), r.wounded) << r.degree;
    // This is the amount before the cap: 50 + 20 stops at 60 HP, yet healing still reads 20 and
    // not 10.
    EXPECT_EQ(out.get_int("healing"), r.healing) << r.degree;
    EXPECT_EQ(out.get_int("damage"), r.damage) << r.degree;
    // The immunity is the same for each degree, so a failed treatment blocks another try just as a
    // success does.
    EXPECT_EQ(out.get_int("temporary_immune_minutes"), 60);
  }
}

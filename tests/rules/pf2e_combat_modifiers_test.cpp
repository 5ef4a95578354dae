// Off-guard sources and the modifier lists built from them: each source's
// conditions in their test order with their reason codes and refusal shapes,
// then cover, the four list builders and the adjusted totals.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/pf2e_combat_modifiers.h"
#include "rules/pf2e_statistic.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using CM = PF2eCombatModifiers;

namespace {

// Reduces a record to the names of its entries, so two records can be compared by shape alone,
// whatever their values or order.
std::set<std::string> keys_of(const Dictionary& d) {
  std::set<std::string> out;
  for (const auto& [k, v] : d) out.insert(k.stringify());
  return out;
}

// Flattens each modifier to "type source amount", for example "circumstance off_guard -2". The
// order of the list is kept, so comparing the results also pins the order in which a builder adds
// its modifiers.
std::vector<std::string> describe(const std::vector<PF2eModifier>& mods) {
  std::vector<std::string> out;
  for (const PF2eModifier& m : mods)
    out.push_back(m.type + " " + m.source + " " + std::to_string(m.amount));
  return out;
}

// Many callers pass a record from the shared table of cases, which later tests read again. d is
// taken by value and the changed record is returned, so use the result and do not expect the
// argument to change.
Dictionary with(Dictionary d, std::initializer_list<Dictionary::Entry> changes) {
  for (const auto& [k, v] : changes) d.set(k, v);
  return d;
}

// One requirement of a source: the entry to change, a value that breaks the requirement, and the
// reason code the evaluator must then give. The value is not always false: for some keys true is
// what breaks it, and for others it is a number, an id or a list.
struct Condition {
  const char* key;
  Variant failing;
  const char* reason;
};

// The last three members have defaults that suit most sources, so a row lists them only when it
// departs from them. They are filled by position: to change refusal_keeps_keys a row has to spell
// out the two before it.
struct SourceCase {
  const char* name;
  CM::Evaluator evaluate;
  const char* source;
  Dictionary passing;  // every condition met
  // The order is part of the expectation: it must match the order in which the evaluator tests its
  // requirements.
  std::vector<Condition> conditions;
  // The entry that says whether the source applies. Distracting feint is the one row that uses
  // another key, since it lowers Perception and Reflex for a target that is already off-guard.
  const char* applies_key = "off_guard";
  // False for flanking only, whose record has no enabled entry and is judged by its positions
  // alone.
  bool switched_by_enabled = true;
  // False for the two startling appearance rows, whose successes carry extra entries that a
  // refusal leaves out. Elsewhere a reader can count on the same entries in both answers.
  bool refusal_keeps_keys = true;
};

// Starts from an enabled record, because most evaluators ignore one that is not switched on. The
// entries are set afterwards, so a caller could still override enabled.
Dictionary on(std::initializer_list<Dictionary::Entry> entries) {
  Dictionary d{{"enabled", true}};
  for (const auto& [k, v] : entries) d.set(k, v);
  return d;
}

// Built once, on first use, and shared by the tests. Some of them pick rows by position: 0 is
// flanking, 12 is distracting feint and the last is the striking-back form of come and get me.
// Inserting, moving or appending rows means updating those uses, or they will quietly test another
// source.
const std::vector<SourceCase>& source_cases() {
  // Values sit right at the limits where there is one: two allies pass and one fails, the second
  // strike passes and the third fails, and eleven designated allies are one too many. Where both
  // participants must qualify, flanking breaks just one side, which shows that one is enough for a
  // refusal. Mixed spellings such as " Stealth ", "Critical Success" and "critical-success" check
  // that text is normalised before it is compared.
  static const std::vector<SourceCase> cases = {
      {"flanking",
       &CM::flanking_state,
       "flanking",
       {{"melee_attack", true},
        {"opposite_sides_or_corners", true},
        {"actor_can_act", true},
        {"ally_can_act", true},
        {"actor_can_attack", true},
        {"ally_can_attack", true},
        {"actor_has_target_in_reach", true},
        {"ally_has_target_in_reach", true}},
       {{"target_has_all_around_vision", true, "target_immune_to_flanking"},
        {"melee_attack", false, "melee_attack_required"},
        {"opposite_sides_or_corners", false, "opposite_sides_or_corners_required"},
        {"ally_can_act", false, "participants_must_be_able_to_act"},
        {"actor_can_attack", false, "participants_must_be_able_to_attack"},
        {"ally_has_target_in_reach", false, "target_must_be_within_reach"},
        {"target_has_deny_advantage", true, "deny_advantage"}},
       "off_guard",
       false},
      {"squad tactics",
       &CM::squad_tactics_state,
       "squad_tactics",
       on({{"target_within_actor_reach", true}, {"allies_with_target_in_reach", 2}}),
       {{"target_within_actor_reach", false, "target_must_be_within_reach"},
        {"allies_with_target_in_reach", 1, "two_allies_required"}}},
      {"shared stratagem",
       &CM::shared_stratagem_state,
       "shared_stratagem",
       on({{"attacker_id", "ally"},
           {"designated_ally_id", "ally"},
           {"next_attack_available", true},
           {"before_originator_next_turn", true}}),
       {{"designated_ally_id", "other", "designated_ally_required"},
        {"next_attack_available", false, "next_attack_required"},
        {"before_originator_next_turn", false, "timing_expired"}}},
      {"didactic strike",
       &CM::didactic_strike_state,
       "didactic_strike",
       on({{"attacker_id", "a"},
           {"designated_ally_ids", Array{"a", "b"}},
           {"next_attack_available_by_ally", Dictionary{{"a", true}, {"b", false}}},
           {"before_originator_next_turn", true}}),
       {{"designated_ally_ids", Array{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
         "too_many_designated_allies"},
        {"attacker_id", "z", "designated_ally_required"},
        {"next_attack_available_by_ally", Dictionary{{"a", false}}, "first_attack_required"},
        {"before_originator_next_turn", false, "timing_expired"}}},
      {"first to strike",
       &CM::first_to_strike_state,
       "first_to_strike_first_to_fall",
       on({{"strike_successful", true}, {"before_actor_next_turn_end", true}}),
       {{"strike_successful", false, "successful_strike_required"},
        {"target_has_acted_in_first_round", true, "target_must_not_have_acted_in_first_round"},
        {"before_actor_next_turn_end", false, "timing_expired"}}},
      {"surprise attack",
       &CM::surprise_attack_state,
       "surprise_attack",
       on({{"initiative_skill", " Stealth "},
           {"in_first_round", true},
           {"actor_id", "a"},
           {"attacker_id", "a"}}),
       {{"initiative_skill", "perception", "deception_or_stealth_initiative_required"},
        {"in_first_round", false, "first_round_required"},
        {"target_has_acted", true, "target_must_not_have_acted"},
        {"attacker_id", "b", "actor_only"}}},
      {"startling appearance, before the Strike",
       &CM::startling_appearance_state,
       "startling_appearance",
       on({{"actor_unnoticed_by_target", true}, {"strike_context", true}}),
       {{"actor_unnoticed_by_target", false, "actor_must_be_unnoticed_by_target"},
        {"strike_context", false, "strike_context_required"}},
       "off_guard",
       true,
       false},
      {"startling appearance, after the Strike",
       &CM::startling_appearance_state,
       "startling_appearance",
       on({{"actor_unnoticed_by_target", true},
           {"follow_up_context", true},
           {"strike_hit", true},
           {"before_actor_turn_end", true}}),
       {{"actor_unnoticed_by_target", false, "actor_must_be_unnoticed_by_target"},
        {"strike_hit", false, "successful_strike_required"},
        {"before_actor_turn_end", false, "timing_expired"}},
       "off_guard",
       true,
       false},
      {"scout's pounce",
       &CM::scouts_pounce_state,
       "scouts_pounce",
       on({{"hidden_or_undetected_from_all_opponents", true},
           {"not_within_10_feet_of_enemy", true},
           {"hidden_or_unnoticed_by_target", true},
           {"strike_index", 2}}),
       {{"hidden_or_undetected_from_all_opponents", false,
         "activity_requires_hidden_or_undetected_from_all_opponents"},
        {"not_within_10_feet_of_enemy", false, "activity_requires_not_within_10_feet_of_enemy"},
        {"hidden_or_unnoticed_by_target", false, "target_must_have_actor_hidden_or_unnoticed"},
        {"strike_index", 3, "first_or_second_strike_required"}}},
      {"surprise strike",
       &CM::surprise_strike_state,
       "surprise_strike",
       on({{"improvised_weapon_strike", true}, {"actor_id", "a"}, {"attacker_id", "a"}}),
       {{"improvised_weapon_strike", false, "improvised_weapon_strike_required"},
        {"target_has_observed_improvised_weapon_strike", true,
         "target_must_be_unaware_of_improvised_weapon_skill"},
        {"attacker_id", "b", "actor_only"}}},
      {"unbalancing finisher",
       &CM::unbalancing_finisher_state,
       "unbalancing_finisher",
       on({{"melee_strike", true},
           {"strike_hit", true},
           {"damage_dealt", true},
           {"before_actor_next_turn_end", true}}),
       {{"melee_strike", false, "melee_strike_required"},
        {"strike_hit", false, "successful_strike_required"},
        {"damage_dealt", false, "damage_required"},
        {"before_actor_next_turn_end", false, "timing_expired"}}},
      {"dread striker",
       &CM::dread_striker_state,
       "dread_striker",
       on({{"target_frightened_value", 3}, {"actor_id", "a"}, {"attacker_id", "a"}}),
       {{"target_frightened_value", 0, "frightened_required"}, {"attacker_id", "b", "actor_only"}}},
      {"distracting feint",
       &CM::distracting_feint_state,
       "distracting_feint",
       on({{"target_off_guard_by_feint", true},
           {"actor_id", "a"},
           {"feint_originator_id", "a"},
           {"before_feint_off_guard_expires", true}}),
       {{"target_off_guard_by_feint", false, "off_guard_by_feint_required"},
        {"feint_originator_id", "b", "actor_feint_required"},
        {"before_feint_off_guard_expires", false, "timing_expired"}},
       "penalties_apply"},
      {"catfolk dance",
       &CM::catfolk_dance_state,
       "catfolk_dance",
       on({{"target_adjacent", true},
           {"check_degree", "Critical Success"},
           {"before_actor_next_turn_start", true}}),
       {{"target_adjacent", false, "adjacent_target_required"},
        {"check_degree", "failure", "success_required"},
        {"before_actor_next_turn_start", false, "timing_expired"}}},
      {"vexing tumble",
       &CM::vexing_tumble_state,
       "vexing_tumble",
       on({{"enemy_reach_during_movement", true},
           {"check_degree", "critical-success"},
           {"before_actor_turn_end", true}}),
       // The critical failure is reported even when the timing has expired.
       {{"enemy_reach_during_movement", false, "enemy_reach_required"},
        {"check_degree", "critical_failure", "critical_failure_movement_stops"},
        {"before_actor_turn_end", false, "timing_expired"}}},
      {"tumble behind",
       &CM::tumble_behind_state,
       "tumble_behind",
       on({{"tumble_through_successful", true},
           {"actor_id", "a"},
           {"attacker_id", "a"},
           {"next_attack_available", true},
           {"before_actor_turn_end", true}}),
       {{"tumble_through_successful", false, "successful_tumble_through_required"},
        {"attacker_id", "b", "actor_only"},
        {"next_attack_available", false, "next_attack_required"},
        {"before_actor_turn_end", false, "timing_expired"}}},
      {"hurling charge",
       &CM::hurling_charge_state,
       "hurling_charge",
       on({{"raging", true},
           {"ended_stride_adjacent_to_enemy", true},
           {"drawn_weapon_id", "axe"},
           {"strike_weapon_id", "axe"},
           {"actor_id", "a"},
           {"attacker_id", "a"},
           {"next_strike_available", true},
           {"before_actor_next_turn_end", true}}),
       {{"raging", false, "raging_required"},
        {"ended_stride_adjacent_to_enemy", false, "ended_stride_adjacent_required"},
        {"strike_weapon_id", "sword", "drawn_weapon_strike_required"},
        {"attacker_id", "b", "actor_only"},
        {"next_strike_available", false, "next_strike_required"},
        {"before_actor_next_turn_end", false, "timing_expired"}}},
      {"come and get me, striking back",
       &CM::come_and_get_me_state,
       "come_and_get_me",
       on({{"raging", true},
           {"actor_id", "a"},
           {"attacker_id", "a"},
           {"target_id", "t"},
           {"triggering_creature_id", "t"},
           {"triggering_creature_hit_actor", true},
           {"before_actor_next_turn_end", true}}),
       {{"raging", false, "rage_required"},
        {"triggering_creature_hit_actor", false, "triggering_hit_required"},
        {"attacker_id", "b", "actor_only"},
        {"triggering_creature_id", "u", "triggering_creature_required"},
        {"before_actor_next_turn_end", false, "timing_expired"}}},
  };
  return cases;
}

}  // namespace

// With conditions i..n all failing, condition i is the one reported: this
// pins both the reason codes and the order they are tested in.
TEST(PF2eOffGuardSources, ConditionsFailInTestOrder) {
  for (const SourceCase& c : source_cases()) {
    SCOPED_TRACE(c.name);
    // The untouched record must succeed first. Otherwise the refusals below could come from a bad
    // row instead of the condition being broken.
    const Dictionary success = c.evaluate(c.passing);
    EXPECT_TRUE(success.get_bool(c.applies_key));
    EXPECT_EQ(success.get_string("reason"), "");
    EXPECT_EQ(success.get_string("source"), c.source);
    for (size_t i = 0; i < c.conditions.size(); ++i) {
      // Starts again from the passing record each time, so the conditions before i are met and
      // those from i on are broken. For squad tactics, i = 0 breaks both and must report
      // target_must_be_within_reach; i = 1 breaks only the ally count and must report
      // two_allies_required. Breaking one condition at a time would pin the codes but not their
      // order.
      Dictionary failing = c.passing;
      for (size_t j = i; j < c.conditions.size(); ++j)
        failing.set(c.conditions[j].key, c.conditions[j].failing);
      const Dictionary refusal = c.evaluate(failing);
      EXPECT_EQ(refusal.get_string("reason"), c.conditions[i].reason) << c.conditions[i].key;
      EXPECT_FALSE(refusal.get_bool(c.applies_key)) << c.conditions[i].key;
      // A refused source must not leave a penalty behind. Records without this entry, such as
      // distracting feint's, pass as well, since a missing integer reads as 0.
      EXPECT_EQ(refusal.get_int("ac_penalty"), 0) << c.conditions[i].key;
      EXPECT_EQ(refusal.get_string("source"), c.source);
      if (c.refusal_keeps_keys) {
        EXPECT_EQ(keys_of(refusal), keys_of(success));
      }
    }
  }
}

// An empty reason separates "nobody is using this" from "tried and not allowed", which always
// names a code in the table above. Code that reads only the reason cannot tell an idle source from
// a successful one and has to look at the applies entry too.
TEST(PF2eOffGuardSources, NotInPlayIsARefusalWithoutReason) {
  for (const SourceCase& c : source_cases()) {
    SCOPED_TRACE(c.name);
    // The empty record goes to flanking as well: with no melee_attack entry at all it counts as
    // not in play, whereas an explicit false gives melee_attack_required.
    std::vector<Dictionary> idle = {Dictionary()};
    // All requirements are still met here, so the switch alone has to turn the source off.
    if (c.switched_by_enabled) idle.push_back(with(c.passing, {{"enabled", false}}));
    for (const Dictionary& record : idle) {
      const Dictionary r = c.evaluate(record);
      EXPECT_FALSE(r.get_bool(c.applies_key));
      EXPECT_EQ(r.get_string("reason"), "");
      if (c.refusal_keeps_keys) {
        EXPECT_EQ(keys_of(r), keys_of(c.evaluate(c.passing)));
      }
    }
  }
}

TEST(PF2eOffGuardSources, SuccessRecordsCarryTheirCodes) {
  const auto& cases = source_cases();
  // Looks a row up by its name and evaluates its passing record. A misspelled name gives an empty
  // record, which then fails the expectations instead of crashing.
  auto state = [&](const char* name) {
    for (const SourceCase& c : cases)
      if (std::string(c.name) == name) return c.evaluate(c.passing);
    return Dictionary();
  };
  // Compared as a whole record, so an extra or missing entry fails too. The same is done for
  // distracting feint below, which has no off_guard or ac_penalty entry.
  EXPECT_EQ(state("squad tactics"), (Dictionary{{"off_guard", true},
                                                {"ac_penalty", -2},
                                                {"source", "squad_tactics"},
                                                {"reason", ""},
                                                {"flanking", false}}));
  // Both strikes of the activity are covered and the multiple attack penalty still counts, so the
  // record reports which strike this is and how many there may be.
  const Dictionary scout = state("scout's pounce");
  EXPECT_EQ(scout.get_int("strike_index"), 2);
  EXPECT_EQ(scout.get_int("max_strikes"), 2);
  EXPECT_TRUE(scout.get_bool("multiple_attack_penalty_applies_normally"));
  EXPECT_EQ(scout.get_string("scope"), "both_attacks");
  EXPECT_EQ(state("dread striker").get_int("frightened_value"), 3);
  EXPECT_EQ(state("hurling charge").get_string("drawn_weapon_id"), "axe");
  EXPECT_EQ(state("didactic strike").get_int("max_designated_allies"), 10);
  EXPECT_EQ(state("surprise strike").get_string("trigger"), "unobserved_improvised_weapon_strike");
  EXPECT_EQ(state("first to strike").get_string("duration"), "until_end_of_actor_next_turn");
  // Not all sources have a scope, and here the entry is missing altogether, not just empty.
  EXPECT_FALSE(state("first to strike").has("scope"));
  EXPECT_EQ(state("distracting feint"), (Dictionary{{"penalties_apply", true},
                                                    {"source", "distracting_feint"},
                                                    {"reason", ""},
                                                    {"scope", "while_off_guard_by_actor_feint"},
                                                    {"duration", "feint_off_guard_duration"},
                                                    {"perception_penalty", -2},
                                                    {"reflex_penalty", -2},
                                                    {"penalty_type", "circumstance"}}));
  // Refusals report neutral extras, never the input values.
  EXPECT_EQ(CM::scouts_pounce_state(on({{"strike_index", 2}})).get_int("strike_index"), 0);
  // The frightened value is high enough, but no actor or attacker id is given. Two missing ids do
  // not count as a match for this source, so it refuses and reports 0 instead of the 3 it was
  // given.
  EXPECT_EQ(
      CM::dread_striker_state(on({{"target_frightened_value", 3}})).get_int("frightened_value"), 0);
}

TEST(PF2eOffGuardSources, FlankingPositioning) {
  // With the other entries missing, the reason shows how far the evaluator got. Melee alone stops
  // at positioning; adding gang_up waives that test, so the next one, being able to act, is what
  // refuses.
  const Dictionary melee_only{{"melee_attack", true}};
  EXPECT_EQ(CM::flanking_state(melee_only).get_string("reason"),
            "opposite_sides_or_corners_required");
  EXPECT_EQ(CM::flanking_state(with(melee_only, {{"gang_up", true}})).get_string("reason"),
            "participants_must_be_able_to_act");

  const Dictionary ready = source_cases()[0].passing;
  // The pair already stands on opposite sides, so gang_up was not needed and no exception is
  // reported.
  EXPECT_EQ(
      CM::flanking_state(with(ready, {{"gang_up", true}})).get_string("positioning_exception"), "");
  // Not on opposite sides, but side by side with an animal companion and both next to the target.
  // The exception depends on the companion: taking that one entry away brings the positioning
  // refusal back.
  const Dictionary side = with(ready, {{"opposite_sides_or_corners", false},
                                       {"side_by_side", true},
                                       {"ally_is_animal_companion", true},
                                       {"actor_adjacent_to_target", true},
                                       {"ally_adjacent_to_target", true}});
  EXPECT_EQ(CM::flanking_state(side).get_string("positioning_exception"), "side_by_side");
  EXPECT_EQ(
      CM::flanking_state(with(side, {{"ally_is_animal_companion", false}})).get_string("reason"),
      "opposite_sides_or_corners_required");

  // No levels are given here, and deny advantage then holds.
  const Dictionary deny = with(ready, {{"target_has_deny_advantage", true}});
  const Dictionary denied = CM::flanking_state(deny);
  EXPECT_EQ(denied.get_string("reason"), "deny_advantage");
  // Only the deny advantage refusal sets this: the attacker gains nothing but still counts as a
  // flanker for others. A refusal for lack of a melee attack leaves it false.
  EXPECT_TRUE(denied.get_bool("can_still_help_allies_flank"));
  EXPECT_FALSE(CM::flanking_state(with(ready, {{"melee_attack", false}}))
                   .get_bool("can_still_help_allies_flank"));
  // Deny advantage stops working against an actor of higher level, here 5 against 4.
  const Dictionary higher =
      CM::flanking_state(with(deny, {{"actor_level", 5}, {"target_level", 4}}));
  EXPECT_TRUE(higher.get_bool("flanking"));
  EXPECT_TRUE(higher.get_bool("off_guard"));

  // Back to back does not undo the flank, it only blocks its effect: flanking stays true while
  // off_guard is false and the penalty is 0. Code that wants the penalty therefore has to read
  // off_guard, not flanking. If the ally at the target's back is flanked as well, the block is
  // lifted.
  const Dictionary back = with(ready, {{"back_to_back_adjacent_ally", true}});
  const Dictionary blocked = CM::flanking_state(back);
  EXPECT_TRUE(blocked.get_bool("flanking"));
  EXPECT_FALSE(blocked.get_bool("off_guard"));
  EXPECT_EQ(blocked.get_int("ac_penalty"), 0);
  EXPECT_EQ(blocked.get_string("off_guard_blocked_by"), "back_to_back");
  const Dictionary flanked_ally =
      CM::flanking_state(with(back, {{"back_to_back_ally_is_flanked", true}}));
  EXPECT_TRUE(flanked_ally.get_bool("off_guard"));
  EXPECT_EQ(flanked_ally.get_string("off_guard_blocked_by"), "");
}

TEST(PF2eOffGuardSources, DesignatedAlliesAndTriggers) {
  // Neither id given: the ids count as equal, so the next test decides.
  EXPECT_EQ(CM::shared_stratagem_state(on({})).get_string("reason"), "next_attack_required");

  // Ten allies are still allowed. The attacker is not among them, so getting
  // designated_ally_required proves that the count test let the list through.
  Array ten;
  for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) ten.push_back(id);
  EXPECT_EQ(CM::didactic_strike_state(on({{"designated_ally_ids", ten}, {"attacker_id", "z"}}))
                .get_string("reason"),
            "designated_ally_required");

  // Either way of being unaware is enough. When both hold, the unobserved strike is named as the
  // trigger; once the target has seen such a strike, its ignorance of the skill still carries the
  // source and becomes the trigger.
  const Dictionary both = on({{"improvised_weapon_strike", true},
                              {"target_ignorant_of_improvised_weapon_skill", true},
                              {"actor_id", "a"},
                              {"attacker_id", "a"}});
  EXPECT_EQ(CM::surprise_strike_state(both).get_string("trigger"),
            "unobserved_improvised_weapon_strike");
  EXPECT_EQ(CM::surprise_strike_state(
                with(both, {{"target_has_observed_improvised_weapon_strike", true}}))
                .get_string("trigger"),
            "target_ignorant_of_improvised_weapon_skill");

  // After a hit the result is known, so a single frightened_value is given: 1, or 2 on a critical
  // hit.
  const Dictionary after = on({{"actor_unnoticed_by_target", true},
                               {"follow_up_context", true},
                               {"strike_hit", true},
                               {"before_actor_turn_end", true}});
  EXPECT_EQ(CM::startling_appearance_state(after).get_int("frightened_value"), 1);
  EXPECT_EQ(CM::startling_appearance_state(with(after, {{"critical_hit", true}}))
                .get_int("frightened_value"),
            2);
  // Before the strike the outcome is still open, so the record describes both: what a hit and what
  // a critical hit would cause. Off-guard covers just this strike until then.
  const Dictionary before = CM::startling_appearance_state(
      on({{"actor_unnoticed_by_target", true}, {"strike_context", true}}));
  EXPECT_EQ(before.get_string("scope"), "this_strike");
  EXPECT_EQ(before.get_string("on_hit_off_guard_duration"), "rest_of_actor_turn");
  EXPECT_EQ(before.get_int("frightened_on_hit"), 1);
  EXPECT_EQ(before.get_int("frightened_on_critical_hit"), 2);
  const Dictionary refused = CM::startling_appearance_state(on({}));
  // Neither form was asked for, so neither set of frightened entries is present. This is why these
  // rows are exempt from the check that a refusal keeps its keys.
  EXPECT_EQ(refused.get_string("scope"), "");
  EXPECT_FALSE(refused.has("frightened_value"));
  EXPECT_FALSE(refused.has("frightened_on_hit"));
}

TEST(PF2eOffGuardSources, DanceAndTumbleDegrees) {
  const Dictionary dance = on({{"target_adjacent", true}, {"before_actor_next_turn_start", true}});
  // A plain success gives the Reflex penalty without making the target off-guard; only a critical
  // success does both. So a source can be in effect, with an empty reason, while off_guard is
  // false.
  const Dictionary success = CM::catfolk_dance_state(with(dance, {{"check_degree", "success"}}));
  EXPECT_EQ(success.get_int("reflex_penalty"), -2);
  EXPECT_FALSE(success.get_bool("off_guard"));
  const Dictionary critical =
      CM::catfolk_dance_state(with(dance, {{"check_degree", "Critical Success"}}));
  EXPECT_TRUE(critical.get_bool("off_guard"));
  // The degree is reported in its normalised form, with an underscore, whatever spelling came in.
  EXPECT_EQ(critical.get_string("check_degree"), "critical_success");
  EXPECT_FALSE(critical.has("flanking"));
  EXPECT_FALSE(critical.has("scope"));

  // The timing entry is missing, which would count as expired. The critical failure still takes
  // precedence, because the movement has to stop in any case.
  const Dictionary expired = CM::vexing_tumble_state(
      on({{"enemy_reach_during_movement", true}, {"check_degree", "Critical Failure"}}));
  EXPECT_EQ(expired.get_string("reason"), "critical_failure_movement_stops");
  EXPECT_TRUE(expired.get_bool("movement_stops"));
  EXPECT_EQ(expired.get_string("check_degree"), "critical_failure");
  const Dictionary tumble = on({{"enemy_reach_during_movement", true},
                                {"check_degree", "success"},
                                {"before_actor_turn_end", true}});
  // An ordinary success only avoids reactions, and only during the movement.
  const Dictionary moved = CM::vexing_tumble_state(tumble);
  EXPECT_TRUE(moved.get_bool("reaction_avoidance"));
  EXPECT_FALSE(moved.get_bool("off_guard"));
  EXPECT_EQ(moved.get_string("duration"), "during_movement");
  // A plain failure gets the general code and not the one that stops the movement.
  EXPECT_EQ(
      CM::vexing_tumble_state(with(tumble, {{"check_degree", "failure"}})).get_string("reason"),
      "success_required");
}

TEST(PF2eOffGuardSources, ComeAndGetMeRoles) {
  // The actor is the target of the attack here, which selects the self form: raging is enough, no
  // triggering hit or timing is asked for, and the cost is being off-guard and taking 2 more
  // damage. No temporary hit points come from this side.
  const Dictionary self = CM::come_and_get_me_state(
      on({{"raging", true}, {"actor_id", "a"}, {"attacker_id", "foe"}, {"target_id", "a"}}));
  EXPECT_TRUE(self.get_bool("off_guard"));
  EXPECT_TRUE(self.get_bool("self_off_guard"));
  EXPECT_EQ(self.get_int("incoming_damage_bonus"), 2);
  EXPECT_EQ(self.get_string("scope"), "self");
  EXPECT_EQ(self.get_string("duration"), "until_rage_ends");
  EXPECT_EQ(self.get_int("temporary_hit_points"), 0);
  EXPECT_EQ(self.get_int("temporary_hit_points_on_hit"), 0);

  // Starts from the striking-back form and adds the actor's own critical hit on the triggering
  // creature.
  const Dictionary back = with(source_cases().back().passing,
                               {{"constitution_modifier", 3},
                                {"actor_hit_triggering_creature_before_next_turn_end", true},
                                {"actor_hit_critical", true}});
  const Dictionary hit = CM::come_and_get_me_state(back);
  EXPECT_TRUE(hit.get_bool("triggering_creature_off_guard"));
  EXPECT_EQ(hit.get_int("incoming_damage_bonus"), 0);
  // With constitution 3 a hit is worth 3 and a critical hit twice that, 6. The plain entry holds
  // what was earned, here the critical amount; the other two list both possibilities.
  EXPECT_EQ(hit.get_int("temporary_hit_points"), 6);
  EXPECT_EQ(hit.get_int("temporary_hit_points_on_hit"), 3);
  EXPECT_EQ(hit.get_int("temporary_hit_points_on_critical_hit"), 6);
  EXPECT_EQ(hit.get_string("temporary_hit_points_duration"), "until_rage_ends");
  // A negative constitution modifier must not turn into negative temporary hit points, so all
  // three amounts stop at 0.
  const Dictionary weak = CM::come_and_get_me_state(with(back, {{"constitution_modifier", -2}}));
  for (const char* key : {"temporary_hit_points", "temporary_hit_points_on_hit",
                          "temporary_hit_points_on_critical_hit"})
    EXPECT_EQ(weak.get_int(key), 0) << key;

  // Rage is tested before the role is settled, so the scope is empty, though the set of entries
  // stays the same as in a success.
  const Dictionary calm = CM::come_and_get_me_state(on({{"actor_id", "a"}, {"target_id", "a"}}));
  EXPECT_EQ(calm.get_string("reason"), "rage_required");
  EXPECT_EQ(calm.get_string("scope"), "");
  EXPECT_EQ(keys_of(calm), keys_of(hit));
  // Here the role is already known when the timing fails, so scope and duration are still filled
  // in. The earned hit points are dropped all the same.
  const Dictionary late =
      CM::come_and_get_me_state(with(back, {{"before_actor_next_turn_end", false}}));
  EXPECT_EQ(late.get_string("scope"), "actor_against_triggering_creature");
  EXPECT_EQ(late.get_string("duration"), "until_end_of_actor_next_turn");
  EXPECT_EQ(late.get_int("temporary_hit_points"), 0);
}

TEST(PF2eCombatModifiers, Cover) {
  struct Row {
    const char* cover;
    int64_t bonus;
    // The cover type expected once the creature also takes cover. It goes up one step to standard
    // or greater: none and lesser become standard, standard becomes greater, and greater stays as
    // it is. Unknown or empty text is treated as none.
    const char* taking;
  };
  const Row rows[] = {{"none", 0, "standard"},      {"lesser", 1, "standard"},
                      {" Standard ", 2, "greater"}, {"GREATER", 4, "greater"},
                      {"partial", 0, "standard"},   {"", 0, "standard"}};
  for (const Row& r : rows) {
    EXPECT_EQ(CM::cover_bonus(r.cover), r.bonus) << r.cover;
    EXPECT_EQ(CM::effective_cover_type(r.cover, true), r.taking) << r.cover;
    // Without taking cover the type is only normalised, so passing it back in must give the same
    // bonus as the raw text did.
    EXPECT_EQ(CM::cover_bonus(CM::effective_cover_type(r.cover)), r.bonus) << r.cover;
  }
  EXPECT_EQ(CM::effective_cover_type("partial"), "none");
  // The modifier is named after the raised type, not the one in the state: lesser cover plus
  // taking cover is listed as standard_cover with 2.
  EXPECT_EQ(describe(CM::modifiers_for_armor_class(
                Dictionary{{"cover", "lesser"}, {"taking_cover", true}})),
            (std::vector<std::string>{"circumstance standard_cover 2"}));
}

TEST(PF2eCombatModifiers, ListBuilders) {
  // The four lists are given in the order armor class, perception, reflex, damage, and the rows
  // depend on that order because they have no names.
  struct Row {
    const char* name;
    Dictionary state;
    std::vector<std::string> armor_class, perception, reflex, damage;
  };
  const Dictionary ready = source_cases()[0].passing;
  // Taken by position from the shared table; row 12 is distracting feint.
  const Dictionary feint = source_cases()[12].passing;
  const Dictionary dance = on({{"target_adjacent", true},
                               {"check_degree", "critical_success"},
                               {"before_actor_next_turn_start", true}});
  const std::string ac2 = "circumstance off_guard -2";
  // A modifiers entry replaces everything else in the state for all four lists, even if it is
  // empty or not a list; then nothing is added, in spite of cover and off-guard also being set.
  // Its elements may be records or modifier objects. Without it, several off-guard sources still
  // give one -2 entry, and a source that succeeds without off-guard, like a plain vexing tumble,
  // gives none. Feint and dance both stay in the Reflex list, since overlaps are settled only when
  // the total is made.
  const Row rows[] = {
      {"empty", {}, {}, {}, {}, {}},
      {"override empty",
       {{"modifiers", Array()}, {"cover", "greater"}, {"off_guard", true}, {"flanking", ready}},
       {},
       {},
       {},
       {}},
      {"override not a list", {{"modifiers", 3}, {"off_guard", true}}, {}, {}, {}, {}},
      {"override copied",
       {{"modifiers", Array{PF2eModifier::bonus(1, "status", "bless").to_dictionary(),
                            std::make_shared<PF2eModifier>(-1, "item", "x")}},
        {"cover", "greater"}},
       {"status bless 1", "item x -1"},
       {"status bless 1", "item x -1"},
       {"status bless 1", "item x -1"},
       {"status bless 1", "item x -1"}},
      {"cover then off-guard",
       {{"cover", "lesser"}, {"off_guard", true}},
       {"circumstance lesser_cover 1", ac2},
       {},
       {},
       {}},
      {"one penalty for many sources",
       {{"off_guard", true},
        {"flanking", ready},
        {"squad_tactics",
         on({{"target_within_actor_reach", true}, {"allies_with_target_in_reach", 2}})}},
       {ac2},
       {},
       {},
       {}},
      {"flanking blocked",
       {{"flanking", with(ready, {{"back_to_back_adjacent_ally", true}})}},
       {},
       {},
       {},
       {}},
      {"vexing tumble success",
       {{"vexing_tumble", on({{"enemy_reach_during_movement", true},
                              {"check_degree", "success"},
                              {"before_actor_turn_end", true}})}},
       {},
       {},
       {},
       {}},
      {"come and get me, self",
       {{"come_and_get_me", on({{"raging", true}, {"actor_id", "a"}, {"target_id", "a"}})}},
       {ac2},
       {},
       {},
       {"circumstance come_and_get_me 2"}},
      {"come and get me, striking back",
       {{"come_and_get_me", source_cases().back().passing}},
       {ac2},
       {},
       {},
       {}},
      {"catfolk dance critical",
       {{"catfolk_dance", dance}},
       {ac2},
       {},
       {"circumstance catfolk_dance -2"},
       {}},
      {"catfolk dance success",
       {{"catfolk_dance", with(dance, {{"check_degree", "success"}})}},
       {},
       {},
       {"circumstance catfolk_dance -2"},
       {}},
      {"feint and dance",
       {{"distracting_feint", feint},
        {"catfolk_dance", with(dance, {{"check_degree", "success"}})},
        {"cover", "greater"},
        {"off_guard", true}},
       {"circumstance greater_cover 4", ac2},
       {"circumstance distracting_feint -2"},
       {"circumstance distracting_feint -2", "circumstance catfolk_dance -2"},
       {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // One state goes through all four builders, so an effect leaking into a list where it does not
    // belong also fails.
    EXPECT_EQ(describe(CM::modifiers_for_armor_class(r.state)), r.armor_class);
    EXPECT_EQ(describe(CM::modifiers_for_perception_checks(r.state)), r.perception);
    EXPECT_EQ(describe(CM::modifiers_for_reflex_saves(r.state)), r.reflex);
    EXPECT_EQ(describe(CM::modifiers_for_damage_rolls(r.state)), r.damage);
  }
}

TEST(PF2eCombatModifiers, AdjustedTotals) {
  // With no state the base number comes back unchanged.
  EXPECT_EQ(CM::adjusted_armor_class(18), 18);
  EXPECT_EQ(CM::adjusted_perception_check(7), 7);
  EXPECT_EQ(CM::adjusted_reflex_save(5), 5);
  // 18 + 1 - 2 = 17. The bonus and the penalty are both circumstance, but only modifiers of the
  // same sign compete, so both count.
  EXPECT_EQ(CM::adjusted_armor_class(18, Dictionary{{"cover", "lesser"}, {"off_guard", true}}), 17);
  const Dictionary feint_and_dance{{"distracting_feint", source_cases()[12].passing},
                                   {"catfolk_dance", on({{"target_adjacent", true},
                                                         {"check_degree", "success"},
                                                         {"before_actor_next_turn_start", true}})}};
  EXPECT_EQ(CM::adjusted_reflex_save(6, feint_and_dance), 4);  // -2, not -4
  // Only the feint touches Perception, so this is a single -2.
  EXPECT_EQ(CM::adjusted_perception_check(6, feint_and_dance), 4);
  // Armor class stays put: the feint only lowers checks and saves, and the dance was a plain
  // success, which does not make the target off-guard.
  EXPECT_EQ(CM::adjusted_armor_class(18, feint_and_dance), 18);
}

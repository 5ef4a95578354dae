// Malformed records fed to every entry point of the rules activities: a
// value of the wrong kind under any key reads as that key's neutral value,
// so the answer equals the answer without the key; huge numbers are
// clamped; nothing throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "rules/pf2e_affliction.h"
#include "rules/pf2e_aid_assistance.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_combat_modifiers.h"
#include "rules/pf2e_falling.h"
#include "rules/pf2e_initiative_tracker.h"
#include "rules/pf2e_medicine_care.h"
#include "rules/pf2e_persistent_damage_state.h"
#include "rules/pf2e_recovery_state.h"
#include "rules/pf2e_spell_rank_heightening.h"
#include "rules/pf2e_spell_slots.h"
#include "rules/pf2e_spellcasting_activities.h"
#include "rules/pf2e_spellcasting_profile.h"
#include "rules_junk_input.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using CM = PF2eCombatModifiers;

namespace {

// The largest 64-bit number stands in for any oversized input. Its negative is representable too,
// so `-MAX` tests the lower end. A single value read from a record is expected back as
// 1'000'000'000, while a sum or multiple of such values may go above that, as 2'000'000'000 does
// below.
constexpr int64_t MAX = std::numeric_limits<int64_t>::max();

using rules_junk::with;
using rules_junk::without;
using EntryPoint = rules_junk::EntryPoint;

// Text is a value under these keys and under every "..._id", so a text key
// gets only the other junk.
const rules_junk::ValueFor TEXT_KEYS = rules_junk::text_under(
    {"id", "initiative_skill", "check_degree", "cover", "mode", "name", "save", "onset",
     "maximum_duration", "interval", "side", "check", "proficiency_rank", "spell_kind", "kind",
     "label", "caster_tradition", "tradition"},
    true);

// Binds the shared check to this file's text keys, so that a string under a key such as `cover` or
// `mode` is not counted as junk. A new key that takes text has to be added to `TEXT_KEYS`, unless
// it ends in `_id`, or a junk string there would be treated as a real value.
void expect_junk_reads_as_absent(const EntryPoint& e) {
  rules_junk::expect_reads_as_absent(e, TEXT_KEYS);
}

// Collects what the different readers of one combat state return, so a single comparison covers
// them all. The two totals start from `MAX` and `-MAX`, which sends both ends of the range through
// the clamp on the base while the state's modifiers are applied.
Dictionary lists_of(const Dictionary& state) {
  // The modifiers are turned into dictionaries so that the lists can be stored in the result and
  // compared by value.
  auto records = [](const std::vector<PF2eModifier>& mods) {
    Array out;
    for (const PF2eModifier& m : mods) out.push_back(m.to_dictionary());
    return out;
  };
  return Dictionary{{"armor_class", records(CM::modifiers_for_armor_class(state))},
                    {"perception", records(CM::modifiers_for_perception_checks(state))},
                    {"reflex", records(CM::modifiers_for_reflex_saves(state))},
                    {"damage", records(CM::modifiers_for_damage_rolls(state))},
                    {"ac", CM::adjusted_armor_class(MAX, state)},
                    {"reflex_total", CM::adjusted_reflex_save(-MAX, state)}};
}

// One record per source that meets every condition, keyed by its state key.
Dictionary source_records() {
  // The actor, the attacker and the target share one id, so a source that compares these ids finds
  // them equal. A record that needs another id to match, such as `designated_ally_id`, uses the
  // same "a".
  const Dictionary ready{{"enabled", true},
                         {"actor_id", "a"},
                         {"attacker_id", "a"},
                         {"target_id", "a"},
                         {"raging", true}};
  // Starts from a copy of `ready` and sets the entries on top, so an entry with the same key would
  // replace the shared value.
  auto on = [&](std::initializer_list<Dictionary::Entry> entries) {
    Dictionary d = ready;
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
  };
  // The keys must be those of `CM::off_guard_sources()`: the first test looks its records up by
  // source key and expects each to apply, so a new source needs a record here. In the flanking
  // record the target has deny advantage, but the actor's level 3 is above the target's level 2,
  // so flanking still counts.
  return Dictionary{
      {"flanking", Dictionary{{"melee_attack", true},
                              {"opposite_sides_or_corners", true},
                              {"actor_can_act", true},
                              {"ally_can_act", true},
                              {"actor_can_attack", true},
                              {"ally_can_attack", true},
                              {"actor_has_target_in_reach", true},
                              {"ally_has_target_in_reach", true},
                              {"target_has_deny_advantage", true},
                              {"actor_level", 3},
                              {"target_level", 2}}},
      {"squad_tactics",
       on({{"target_within_actor_reach", true}, {"allies_with_target_in_reach", 2}})},
      {"shared_stratagem", on({{"designated_ally_id", "a"},
                               {"next_attack_available", true},
                               {"before_originator_next_turn", true}})},
      {"didactic_strike", on({{"designated_ally_ids", Array{"a"}},
                              {"next_attack_available_by_ally", Dictionary{{"a", true}}},
                              {"before_originator_next_turn", true}})},
      {"first_to_strike", on({{"strike_successful", true}, {"before_actor_next_turn_end", true}})},
      {"surprise_attack", on({{"initiative_skill", "stealth"}, {"in_first_round", true}})},
      {"startling_appearance", on({{"actor_unnoticed_by_target", true}, {"strike_context", true}})},
      {"scouts_pounce", on({{"hidden_or_undetected_from_all_opponents", true},
                            {"not_within_10_feet_of_enemy", true},
                            {"hidden_or_unnoticed_by_target", true},
                            {"strike_index", 1}})},
      {"surprise_strike", on({{"improvised_weapon_strike", true}})},
      {"unbalancing_finisher", on({{"melee_strike", true},
                                   {"strike_hit", true},
                                   {"damage_dealt", true},
                                   {"before_actor_next_turn_end", true}})},
      {"dread_striker", on({{"target_frightened_value", 2}})},
      {"distracting_feint", on({{"target_off_guard_by_feint", true},
                                {"feint_originator_id", "a"},
                                {"before_feint_off_guard_expires", true}})},
      {"catfolk_dance", on({{"target_adjacent", true},
                            {"check_degree", "critical_success"},
                            {"before_actor_next_turn_start", true}})},
      {"vexing_tumble", on({{"enemy_reach_during_movement", true},
                            {"check_degree", "critical_success"},
                            {"before_actor_turn_end", true}})},
      {"tumble_behind", on({{"tumble_through_successful", true},
                            {"next_attack_available", true},
                            {"before_actor_turn_end", true}})},
      {"hurling_charge", on({{"ended_stride_adjacent_to_enemy", true},
                             {"drawn_weapon_id", "axe"},
                             {"strike_weapon_id", "axe"},
                             {"next_strike_available", true},
                             {"before_actor_next_turn_end", true}})},
      {"come_and_get_me", on({{"constitution_modifier", 2}})},
  };
}

}  // namespace

// Each source is run alone on its own record. In the combined state of the next test, one source
// could hide that junk had changed another, since several of them lead to the same off-guard
// result.
TEST(PF2eActivitiesBadInput, OffGuardSourcesReadJunkAsAbsent) {
  const Dictionary records = source_records();
  std::vector<EntryPoint> entries;
  // The table supplies both the function and the key of its record, so a source added to the table
  // is tested here without a change to this loop.
  for (const CM::OffGuardSource& s : CM::off_guard_sources())
    entries.push_back({s.key, s.evaluate, records.get_dict(s.key)});
  // This entry is called through its own state function and not through a table row. The loop
  // below accepts either `off_guard` or `penalties_apply` as proof that a record took effect, so
  // it can be checked along with the others.
  entries.push_back(
      {"distracting_feint", &CM::distracting_feint_state, records.get_dict("distracting_feint")});
  for (const EntryPoint& e : entries) {
    // The base really applies, so a junk value that slipped through would show.
    const Dictionary r = e.call(e.base);
    EXPECT_TRUE(r.get_bool("off_guard") || r.get_bool("penalties_apply")) << e.name;
    expect_junk_reads_as_absent(e);
  }
}

// Here the junk stands where a whole source record is expected, while the test above puts it under
// the keys inside one record. Cover and a plain `off_guard` flag are added so that those top-level
// keys are tried as well.
TEST(PF2eActivitiesBadInput, CombatStateReadsJunkAsAbsent) {
  Dictionary state = source_records();
  state.set("cover", "standard");
  state.set("taking_cover", true);
  state.set("off_guard", true);
  expect_junk_reads_as_absent({"combat state", &lists_of, state});

  // A `modifiers` value that is not a list is an empty list, and still
  // replaces everything else.
  for (const Variant& junk : rules_junk::values()) {
    // The state still holds cover, `off_guard` and all the source records, so an empty list proves
    // that the mere presence of `modifiers` shuts them out. Where the junk value is itself a list,
    // its entries are no modifiers either and the result is the same.
    const Dictionary lists = lists_of(with(state, "modifiers", junk));
    for (const char* key : {"armor_class", "perception", "reflex", "damage"})
      EXPECT_TRUE(lists.get_array(key).empty()) << key;
    // The base `MAX` becomes 1'000'000'000 and nothing is added, because the cover in `state` was
    // replaced along with the rest. A cover bonus that still counted would push the total above
    // this number.
    EXPECT_EQ(lists.get_int("ac"), 1'000'000'000);  // the base is clamped too
  }
  // Entries that are not modifiers are skipped.
  const Dictionary skipped =
      lists_of(Dictionary{{"modifiers", Array{"junk", Variant(), Array{1},
                                              Dictionary{{"amount", MAX}, {"type", "item"}}}}});
  // Of the four entries only the last is a record, so one modifier is left. Its amount is clamped,
  // and the missing `source` comes back as empty text instead of making the entry invalid.
  EXPECT_EQ(skipped.get_array("damage"),
            (Array{Dictionary{{"amount", 1'000'000'000}, {"type", "item"}, {"source", ""}}}));
}

// These cases check where the clamp sits: inputs are limited before the arithmetic, so results
// derived from them may lie beyond the limit by a known amount.
TEST(PF2eActivitiesBadInput, HugeNumbersAreClamped) {
  const Dictionary records = source_records();
  EXPECT_EQ(CM::dread_striker_state(
                with(records.get_dict("dread_striker"), "target_frightened_value", MAX))
                .get_int("frightened_value"),
            1'000'000'000);
  // Both ids are set to "t" because the benefit is about the creature that triggered the reaction:
  // the target and the triggering creature have to be the same one.
  const Dictionary come = CM::come_and_get_me_state(
      with(with(with(records.get_dict("come_and_get_me"), "target_id", "t"),
                "triggering_creature_id", "t"),
           "constitution_modifier", MAX));
  // The modifier is clamped to 1'000'000'000 first and then doubled for the critical hit. Doubling
  // the raw `MAX` would overflow.
  EXPECT_EQ(come.get_int("temporary_hit_points_on_critical_hit"), 2'000'000'000);
  // The record normally holds strike 1. A huge index has to be refused with the ordinary reason,
  // and must not wrap round to a number that passes as the first or second strike.
  EXPECT_EQ(CM::scouts_pounce_state(with(records.get_dict("scouts_pounce"), "strike_index", MAX))
                .get_string("reason"),
            "first_or_second_strike_required");
  // The base is clamped to -1'000'000'000 and the 4 from greater cover is added afterwards.
  // Clamping after the addition instead would lose the 4.
  EXPECT_EQ(CM::adjusted_armor_class(-MAX, Dictionary{{"cover", "greater"}}), -1'000'000'000 + 4);
}

TEST(PF2eActivitiesBadInput, RecoveryAndPersistentDamage) {
  // The record makes a round trip through the constructor and `to_dictionary`, so a field misread
  // on the way in shows up on the way out.
  expect_junk_reads_as_absent(
      {"recovery data", [](const Dictionary& d) { return PF2eRecoveryState(d).to_dictionary(); },
       Dictionary{{"current_hp", 5},
                  {"dying", 2},
                  {"wounded", 1},
                  {"doomed", 1},
                  {"unconscious", false},
                  {"dead", false}}});
  expect_junk_reads_as_absent({"treat wounds",
                               [](const Dictionary& d) { return PF2eHealing::treat_wounds(2, d); },
                               Dictionary{{"current_hp", 5},
                                          {"max_hp", 30},
                                          {"wounded", 1},
                                          {"healing_roll", 7},
                                          {"dc_bonus", 10},
                                          {"treat_for_hour", true},
                                          {"damage_roll", 4}}});
  expect_junk_reads_as_absent(
      {"assisted recovery",
       [](const Dictionary& d) {
         // The state is built inside the call because the recovery attempt can change it; a shared
         // one would carry the result of one junk value into the next.
         PF2ePersistentDamageState s;
         s.add_damage(3, "bleed");
         Dictionary out = s.attempt_assisted_recovery("bleed", 12, d);
         // The number of damages still active is added to the answer, so a difference in what
         // happened to the state is noticed even if the returned record is the same.
         out.set("left", s.active_count());
         return out;
       },
       Dictionary{{"particularly_appropriate", true}, {"automatic_end", true}}});
  // Huge numbers are clamped, so the sums stay in range.
  PF2eRecoveryState huge(Dictionary{{"current_hp", MAX}, {"wounded", MAX}});
  // Adding `MAX` to the stored hit points would overflow if either number were used raw. With both
  // limited, `current_hp` still ends at 1'000'000'000.
  huge.heal(MAX);
  EXPECT_EQ(huge.current_hp, 1'000'000'000);
  const Dictionary wounds = PF2eHealing::treat_wounds(3, Dictionary{{"current_hp", MAX},
                                                                    {"max_hp", MAX},
                                                                    {"healing_roll", MAX},
                                                                    {"dc_bonus", MAX},
                                                                    {"treat_for_hour", true}});
  // The roll and the DC bonus are clamped to 1'000'000'000 each and add up to 2'000'000'000, which
  // the full hour of treatment doubles to 4'000'000'000. The healing itself is not cut to the
  // limit.
  EXPECT_EQ(wounds.get_int("healing"), 4'000'000'000);
  // Hit points stop at `max_hp`, which was clamped as well, so the larger healing amount does not
  // carry over into them.
  EXPECT_EQ(wounds.get_int("current_hp"), 1'000'000'000);
  PF2ePersistentDamageState s;
  s.add_damage(MAX, "fire");
  EXPECT_EQ(s.active_amount("fire"), 1'000'000'000);
}

TEST(PF2eActivitiesBadInput, Afflictions) {
  // The first stage fills in its fields and the second gives only a number, so full and mostly
  // defaulted stages are both read. The first one also serves as the base record for the stage
  // check below.
  const Array stages{
      Dictionary{{"number", 1},
                 {"interval", "1 round"},
                 {"damage", Array{Dictionary{{"amount", 2}, {"damage_type", "poison"}}}},
                 {"conditions", Array{Dictionary{{"name", "sickened"}, {"value", 1}}}}},
      Dictionary{{"number", 2}}};
  // Compares the affliction as built and also how it reacts to a failed initial save.
  // `to_dictionary` has to come before the save, since the save can move the affliction to another
  // stage and the record would then no longer show what was read.
  auto run = [](const Dictionary& d) {
    PF2eAffliction a(d);
    Dictionary out = a.to_dictionary();
    out.set("highest", a.highest_stage());
    out.set("moved", a.apply_initial_save(PF2eCheckEngine::FAILURE));
    return out;
  };
  expect_junk_reads_as_absent({"affliction data", run,
                               Dictionary{{"name", "Venom"},
                                          {"traits", Array{"poison"}},
                                          {"save", "will"},
                                          {"dc", 17},
                                          {"onset", "1 round"},
                                          {"maximum_duration", "6 rounds"},
                                          {"stages", stages}}});
  // The check above replaces `stages` as a whole. The keys inside a stage are covered only by
  // building one directly, as here.
  expect_junk_reads_as_absent(
      {"stage data", [](const Dictionary& d) { return PF2eAfflictionStage(2, d).effects(); },
       stages[0].as_dict()});
  // Junk entries in the lists are skipped, junk inside an entry is its default.
  Array noisy = stages;
  // The count expected below is the two real stages plus the one record among the junk values. If
  // `rules_junk::values()` gains another record, that count has to grow with it.
  for (const Variant& junk : rules_junk::values()) noisy.push_back(junk);
  // The junk record is a stage of defaults (stage 3); the rest is skipped.
  EXPECT_EQ(PF2eAffliction(Dictionary{{"stages", noisy}}).stages.size(), 3u);
  // Each list holds one record among entries of other kinds, and only the record survives. Its own
  // fields are junk too, which shows that a bad field costs the field and not the entry.
  const PF2eAfflictionStage stage(
      1, Dictionary{
             {"damage", Array{"x", Variant(), Array{1}, Dictionary{{"amount", "many"}}}},
             {"conditions", Array{"x", Variant(), Dictionary{{"name", Array()}, {"value", "v"}}}}});
  EXPECT_EQ(stage.damage_packets.size(), 1u);
  EXPECT_EQ(stage.damage_packets[0].amount, 0);
  // The size has to hold before the next line reads the first element, so a mismatch here ends the
  // test.
  ASSERT_EQ(stage.conditions.size(), 1u);
  // The neutral value of a condition is 1 and not 0, unlike the damage amount above: a condition
  // that is named without a usable value still counts at its lowest level.
  EXPECT_EQ(stage.conditions[0].value, 1);
  EXPECT_EQ(PF2eAffliction(Dictionary{{"dc", MAX}}).dc, 1'000'000'000);
}

TEST(PF2eActivitiesBadInput, MedicineCare) {
  // States are made fresh for each call where the options ask for them, so
  // one call's changes cannot leak into the next.
  auto with_states = [](Dictionary d) {
    // The text "make" is a marker that is swapped for a live state just before the call. When the
    // key is removed or holds another value, nothing is swapped and `administer_first_aid`
    // receives the record as it is.
    if (d.get_string("recovery_state") == "make")
      d.set("recovery_state", std::make_shared<PF2eRecoveryState>(Dictionary{{"dying", 2}}));
    if (d.get_string("persistent_damage_state") == "make") {
      auto s = std::make_shared<PF2ePersistentDamageState>();
      s->add_damage(5, "bleed");
      d.set("persistent_damage_state", s);
    }
    return d;
  };
  // Returns a callable with the roll fixed, so that one record can be tried at several rolls. The
  // inner lambda copies what it uses, because `roll` is a parameter and is gone by the time the
  // callable runs.
  auto first_aid = [&](int64_t roll) {
    return [=](const Dictionary& d) {
      return PF2eMedicineCare::administer_first_aid(4, roll, with_states(d));
    };
  };
  // The patient is described twice, by a live state at dying 2 and by a plain `dying` of 3. Taking
  // the state away therefore still leaves a number in the record to read.
  const Dictionary stabilize{{"has_healers_toolkit", true},
                             {"mode", "stabilize"},
                             {"recovery_roll_dc", 12},
                             {"recovery_state", "make"},
                             {"dying", 3}};
  // As with stabilizing, there are two descriptions with different numbers: the live state bleeds
  // for 5 while `persistent_bleed_amount` says 6, and `bleed_dc` is 12 while `dc` is 20.
  const Dictionary bleeding{
      {"mode", "stop_bleeding"},           {"bleed_dc", 12},  {"dc", 20},
      {"persistent_damage_state", "make"}, {"flat_roll", 10}, {"persistent_bleed_amount", 6}};
  // The rolls take in both ends of the die and two values between them, since a key may matter in
  // one degree of success and be ignored in another.
  for (int64_t roll : {1, 8, 15, 20}) {
    expect_junk_reads_as_absent({"stabilize", first_aid(roll), stabilize});
    expect_junk_reads_as_absent({"stop bleeding", first_aid(roll), bleeding});
  }
  // A state of the wrong class is no state.
  EXPECT_EQ(
      PF2eMedicineCare::administer_first_aid(
          4, 15, Dictionary{{"recovery_state", std::make_shared<PF2ePersistentDamageState>()}}),
      PF2eMedicineCare::administer_first_aid(4, 15));
  expect_junk_reads_as_absent(
      {"treat poison", [](const Dictionary& d) { return PF2eMedicineCare::treat_poison(3, 11, d); },
       Dictionary{{"has_healers_toolkit", true}, {"dc", 14}}});
  // All the numbers are huge in one call, and the DC is reported back as the clamped value that
  // was used.
  EXPECT_EQ(PF2eMedicineCare::treat_disease(MAX, MAX, Dictionary{{"dc", MAX}}).get_int("dc"),
            1'000'000'000);
}

TEST(PF2eActivitiesBadInput, AidInitiativeAndFalling) {
  expect_junk_reads_as_absent({"prepare to aid", &PF2eAidAssistance::prepare_to_aid,
                               Dictionary{{"preparation_actions", 2}, {"long_task", true}}});
  // A low, a middle and a high roll lead to different outcomes, and a key such as
  // `proficiency_rank` need not matter in all of them.
  for (int64_t roll : {1, 10, 20})
    expect_junk_reads_as_absent(
        {"aid", [=](const Dictionary& d) { return PF2eAidAssistance::resolve(6, roll, d); },
         Dictionary{{"prepared", true},
                    {"ally_willing", true},
                    {"dc", 14},
                    {"proficiency_rank", "legendary"}}});
  expect_junk_reads_as_absent({"participant",
                               [](const Dictionary& d) {
                                 // What the tracker made of the record can be read only once the
                                 // encounter has started. With a single participant, the current
                                 // one is sure to be the one just added.
                                 PF2eInitiativeTracker t;
                                 t.add_participant(d);
                                 t.start_encounter();
                                 return t.current_participant();
                               },
                               Dictionary{{"id", "p1"},
                                          {"name", "Pat"},
                                          {"roll", 12},
                                          {"modifier", 4},
                                          {"side", "enemy"},
                                          {"check", "stealth"},
                                          {"tie_priority", 2},
                                          {"reactions_available", false}}});
  PF2eInitiativeTracker t;
  t.add_participant(Dictionary{{"id", "p"}, {"roll", MAX}, {"modifier", MAX}});
  t.start_encounter();
  // The roll and the modifier are clamped separately and then added, so the total is twice the
  // limit and is not clamped again.
  EXPECT_EQ(t.current_participant().get_int("total"), 2'000'000'000);

  expect_junk_reads_as_absent(
      {"fall damage", [](const Dictionary& d) { return PF2eFalling::fall_damage(60, d); },
       Dictionary{{"soft_landing_depth_feet", 25}, {"intentional_dive", true}}});
  for (int64_t roll : {1, 10, 20})
    expect_junk_reads_as_absent(
        {"grab an edge",
         [=](const Dictionary& d) { return PF2eFalling::resolve_grab_an_edge(3, 16, roll, 50, d); },
         Dictionary{{"hands_free", 0},
                    {"modifiers", Array{PF2eModifier::bonus(2, "status").to_dictionary()}}}});
  // Fall damage is half the distance, and a fall counts as at most 1,500 feet, so even `MAX` gives
  // 750.
  EXPECT_EQ(PF2eFalling::fall_damage(MAX).get_int("damage"), 750);
  // A roll of 1 against DC 100 is a failure that hurts. The impact damage is again half the
  // distance, but here only the general clamp limits it: 1'000'000'000 feet give 500'000'000,
  // without the 1,500-foot cap of a plain fall.
  EXPECT_EQ(PF2eFalling::resolve_grab_an_edge(0, 100, 1, MAX)
                .get_dict("effects")
                .get_int("impact_damage"),
            500'000'000);
  EXPECT_EQ(PF2eFalling::resolve_falling_on_creature(MAX, 0, 5).get_int("damage_to_creature"),
            1'000'000'000);
}

TEST(PF2eActivitiesBadInput, CastSustainDismiss) {
  using SA = PF2eSpellcastingActivities;
  // `range`, `area`, `duration` are read in any value's text form and
  // `action_cost` passes through, so they are not junk; `targets` counts by
  // its presence.
  expect_junk_reads_as_absent({"cast a spell", &SA::cast_spell,
                               Dictionary{{"name", "Spark"},
                                          {"spell_kind", "focus"},
                                          {"traits", Array{"fire"}},
                                          {"components", Array{"verbal"}},
                                          {"caster_can_speak", true},
                                          {"requires_incantation", true}}});
  expect_junk_reads_as_absent({"target",
                               [](const Dictionary& t) {
                                 // The target is wrapped in a list for every call, so the junk
                                 // lands on the keys inside the target while `targets` itself
                                 // stays present and well formed.
                                 return SA::cast_spell(Dictionary{{"targets", Array{t}}});
                               },
                               Dictionary{{"name", "orc"},
                                          {"within_range", true},
                                          {"precisely_perceived", true},
                                          {"valid", true},
                                          {"willing_required", true},
                                          {"willing", true}}});
  // A list of junk is a list of targets with every default.
  for (const Variant& junk : rules_junk::values())
    EXPECT_EQ(SA::cast_spell(Dictionary{{"targets", junk}}).get_array("targets").size(),
              junk.array_ptr() ? 2 : 0);
  // Each of the three keys is the only one set in its record. With two of them true, either could
  // allow the sustain and hide a misread of the other.
  for (const char* key :
       {"can_be_sustained", "has_sustained_duration", "has_special_sustain_benefit"})
    expect_junk_reads_as_absent(
        {"sustain", &SA::sustain, Dictionary{{key, true}, {"max_duration_minutes", 20}}});
  // Disruption gets a record of its own, as the records above never set it and so never reach that
  // key.
  expect_junk_reads_as_absent({"sustain, disrupted", &SA::sustain,
                               Dictionary{{"can_be_sustained", true}, {"disrupted", true}}});
  expect_junk_reads_as_absent(
      {"dismiss", &SA::dismiss, Dictionary{{"dismissible", false}, {"ends_entire_effect", false}}});
  expect_junk_reads_as_absent(
      {"spellshape", [](const Dictionary& d) { return SA::spellshape_followup("cast_a_spell", d); },
       Dictionary{{"turn_ended", true}}});
  // The duration is copied into the effects after the clamp, so what a caller receives from there
  // is already limited.
  EXPECT_EQ(SA::sustain(Dictionary{{"can_be_sustained", true}, {"max_duration_minutes", MAX}})
                .get_dict("effects")
                .get_int("max_duration_minutes"),
            1'000'000'000);
}

TEST(PF2eActivitiesBadInput, SpellResolution) {
  // The profile and the attributes are static so that the lambda below can use them without
  // capturing them. They are passed by address and have to outlive the calls, which static objects
  // do.
  static const PF2eSpellcastingProfile profile("arcane", "intelligence", 2, 7);
  static const PF2eAttributes attributes(Dictionary{{"intelligence", 4}});
  // Unlike the states in the medicine test, this condition set is shared by all the calls. The
  // comparisons hold only while resolving a spell leaves it unchanged.
  auto fear = std::make_shared<PF2eConditionSet>();
  fear->add_condition("frightened", 1);
  // One record carries the options of all three resolvers: the attack number and general modifiers
  // along with the modifiers for the spell DC and for the save.
  const Dictionary options{
      {"modifiers", Array{PF2eModifier::bonus(1, "status").to_dictionary()}},
      {"attack_number", 2},
      {"condition_set", fear},
      {"spell_dc_modifiers", Array{PF2eModifier::bonus(2, "item").to_dictionary()}},
      {"save_modifiers", Array{PF2eModifier::penalty(1, "status").to_dictionary()}}};
  // Runs the attack, the save and the basic save on the same options. A key that only one of them
  // reads is still covered, since a change in any of the three answers makes the whole record
  // differ.
  auto all_three = [](const Dictionary& d) {
    return Dictionary{
        {"attack", PF2eSpellResolution::resolve_spell_attack(&profile, &attributes, 22, 11, d)},
        {"save", PF2eSpellResolution::resolve_target_save(&profile, &attributes, 9, 11, "will", d)},
        {"basic",
         PF2eSpellResolution::resolve_basic_save(&profile, &attributes, 9, 11, "reflex", 12, d)}};
  };
  expect_junk_reads_as_absent({"spell resolution", all_three, options});
  const Dictionary huge = PF2eSpellResolution::resolve_basic_save(
      &profile, &attributes, MAX, MAX, "will", MAX, Dictionary{{"attack_number", MAX}});
  EXPECT_EQ(huge.get_int("listed_damage"), 1'000'000'000);
  // The multiple attack penalty goes 0, -5, -10 and stays there from the third attack on, so a
  // huge attack number must end at -10 and not grow with the number.
  EXPECT_EQ(PF2eSpellResolution::resolve_spell_attack(&profile, &attributes, MAX, MAX,
                                                      Dictionary{{"attack_number", MAX}})
                .get_int("multiple_attack_penalty"),
            -10);
}

TEST(PF2eActivitiesBadInput, SpellSlots) {
  const Dictionary slot{
      {"id", "s1"}, {"spell_id", "light"}, {"rank", 3}, {"base_rank", 1}, {"expended", false}};
  // The slot itself is carried along into `updated_slots`, junk and all.
  expect_junk_reads_as_absent({"prepared slot",
                               [](const Dictionary& s) {
                                 // The slot is placed in a caster that has nothing else, and the
                                 // request names this slot and its spell. The answer then depends
                                 // on the fields of this one slot.
                                 Dictionary out = PF2eSpellSlots::cast_prepared_spell(
                                     Dictionary{{"spell_slots", Array{s}}},
                                     Dictionary{{"slot_id", "s1"}, {"spell_id", "light"}});
                                 out.erase("updated_slots");
                                 return out;
                               },
                               slot});
  expect_junk_reads_as_absent(
      {"prepared request",
       [&](const Dictionary& r) {
         // Here the caster is fixed and the request varies; the next check turns this round and
         // fixes the request.
         return PF2eSpellSlots::cast_prepared_spell(Dictionary{{"spell_slots", Array{slot}}}, r);
       },
       Dictionary{{"slot_id", "s1"}, {"spell_id", "light"}}});
  expect_junk_reads_as_absent(
      {"prepared caster",
       [](const Dictionary& c) {
         return PF2eSpellSlots::cast_prepared_spell(c, Dictionary{{"slot_id", "s1"}});
       },
       Dictionary{{"spell_slots", Array{slot}}}});

  // A spontaneous caster keeps a pool for each rank, keyed by the rank as text, where a prepared
  // caster has a list of single slots. The spell is known at rank 1 but cast from a rank 2 slot,
  // which it may do as a signature spell.
  const Dictionary caster{
      {"spell_slots", Dictionary{{"2", Dictionary{{"available", 1}, {"expended", 1}}}}},
      {"repertoire", Array{Dictionary{{"spell_id", "bolt"}, {"rank", 1}, {"signature", true}}}}};
  const Dictionary request{{"spell_id", "bolt"}, {"slot_rank", 2}, {"heighten", false}};
  expect_junk_reads_as_absent(
      {"spontaneous request",
       [&](const Dictionary& r) { return PF2eSpellSlots::cast_spontaneous_spell(caster, r); },
       request});
  expect_junk_reads_as_absent(
      {"spontaneous caster",
       [&](const Dictionary& c) { return PF2eSpellSlots::cast_spontaneous_spell(c, request); },
       caster});
  // The caster check replaces the repertoire as a whole, so the keys inside an entry are covered
  // here, with the slots taken over unchanged from `caster`.
  expect_junk_reads_as_absent(
      {"repertoire entry",
       [&](const Dictionary& e) {
         return PF2eSpellSlots::cast_spontaneous_spell(
             Dictionary{{"spell_slots", caster.get("spell_slots")}, {"repertoire", Array{e}}},
             Dictionary{{"spell_id", "bolt"}, {"slot_rank", 2}});
       },
       Dictionary{{"spell_id", "bolt"}, {"rank", 1}, {"signature", true}}});
  expect_junk_reads_as_absent({"slot pool entry",
                               [&](const Dictionary& p) {
                                 // Only the rank 2 pool varies. It has to sit under "2" because
                                 // that is the `slot_rank` of the request.
                                 return PF2eSpellSlots::cast_spontaneous_spell(
                                     Dictionary{{"spell_slots", Dictionary{{"2", p}}},
                                                {"repertoire", caster.get("repertoire")}},
                                     request);
                               },
                               Dictionary{{"available", 2}, {"expended", 1}}});
  // Both ranks are clamped to 1'000'000'000, so the pool is stored under exactly that number as
  // text. The lookup would miss it if the rank were turned into a key before the clamp.
  const Dictionary huge = PF2eSpellSlots::cast_spontaneous_spell(
      Dictionary{{"spell_slots",
                  Dictionary{{"1000000000", Dictionary{{"available", MAX}, {"expended", MAX}}}}},
                 {"repertoire", Array{Dictionary{{"spell_id", "x"}, {"rank", MAX}}}}},
      Dictionary{{"spell_id", "x"}, {"slot_rank", MAX}});
  // Casting is allowed although as many slots are expended as available, so `available` counts the
  // slots still left and `expended` is not subtracted from it.
  EXPECT_TRUE(huge.get_bool("can_cast"));
  // The expended count is at the limit before the cast and comes back at the limit, not one above
  // it.
  EXPECT_EQ(huge.get_dict("updated_slots").get_dict("1000000000").get_int("expended"),
            1'000'000'000);
}

TEST(PF2eActivitiesBadInput, SpellRanks) {
  using H = PF2eSpellRankHeightening;
  // At level 9 the half-level rule puts a focus spell at rank 5, while the slot has rank 4. The
  // two sources of a cast rank differ, so reading the wrong one gives a different answer.
  const Dictionary caster{
      {"caster_level", 9}, {"spell_slot_rank", 4}, {"caster_tradition", "occult"}};
  // One focus spell and one ordinary spell from a slot, because the two kinds get their cast rank
  // in different ways and use different keys.
  for (const Dictionary& spell :
       {Dictionary{{"name", "Veil"},
                   {"traits", Array{"illusion"}},
                   {"traditions", Array{"arcane"}},
                   {"spell_kind", "focus"},
                   {"rank", 2},
                   {"minimum_rank", 3}},
        Dictionary{{"spell_kind", "spell"}, {"rank", 3}, {"base_rank", 2}}}) {
    // The spell varies against a fixed caster here, and the caster against a fixed spell in the
    // next check, so a difference can be put down to one side.
    expect_junk_reads_as_absent(
        {"spell", [&](const Dictionary& s) { return H::normalize_spell(s, caster); }, spell});
    expect_junk_reads_as_absent(
        {"caster", [&](const Dictionary& c) { return H::normalize_spell(spell, c); }, caster});
  }
  expect_junk_reads_as_absent(
      {"heightened entry",
       [](const Dictionary& e) {
         // A spell of rank 1 cast at rank 5 has four ranks to count, which an interval of 2 turns
         // into two steps. Both numbers are fixed, so only the entry's own keys vary.
         return H::heightened_entries(Dictionary{{"rank", 1}, {"heightened", Array{e}}}, 5);
       },
       Dictionary{{"kind", "plus"}, {"interval", 2}, {"label", "dice"}}});
  expect_junk_reads_as_absent(
      {"heightened spell", [](const Dictionary& s) { return H::heightened_entries(s, 5); },
       Dictionary{
           {"rank", 2}, {"base_rank", 1}, {"heightened", Array{Dictionary{{"kind", "plus"}}}}}});
  // The cast rank follows the slot's rank, and both ranks are limited before they are compared.
  EXPECT_EQ(H::normalize_spell(Dictionary{{"rank", MAX}}, Dictionary{{"spell_slot_rank", MAX}})
                .get_int("cast_rank"),
            1'000'000'000);
  // The difference between the raw numbers would overflow. Even between -1'000'000'000 and
  // 1'000'000'000 it would be 2'000'000'000, so the expected value shows that the count is limited
  // further than by clamping the two ranks.
  EXPECT_EQ(H::heightened_entries(Dictionary{{"rank", -MAX}}, MAX).get_int("increments"),
            1'000'000'000);
}

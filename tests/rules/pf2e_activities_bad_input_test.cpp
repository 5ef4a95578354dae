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

#include "rules/pf2e_combat_modifiers.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using CM = PF2eCombatModifiers;

namespace {

constexpr int64_t MAX = std::numeric_limits<int64_t>::max();

// Wrong kinds for any option; text is a value for a text option, so a text
// key gets only the others.
const Variant JUNK[] = {Variant("seven"), Variant(Array{Variant(), Array()}),
                        Variant(Dictionary{{"zz", 1}}), Variant()};

bool is_text_key(const std::string& key) {
  if (key.size() > 3 && key.compare(key.size() - 3, 3, "_id") == 0) return true;
  for (const char* k : {"initiative_skill", "check_degree", "cover"})
    if (key == k) return true;
  return false;
}

Dictionary without(const Dictionary& d, const std::string& key) {
  Dictionary out = d;
  out.erase(key);
  return out;
}

Dictionary with(const Dictionary& d, const std::string& key, const Variant& value) {
  Dictionary out = d;
  out.set(key, value);
  return out;
}

struct EntryPoint {
  const char* name;
  std::function<Dictionary(const Dictionary&)> call;
  Dictionary base;  // a record that exercises every key below
};

// Each junk value under each key of the base answers as the key's absence.
void expect_junk_reads_as_absent(const EntryPoint& e) {
  SCOPED_TRACE(e.name);
  for (const auto& [k, v] : e.base) {
    const std::string key = k.stringify();
    const Dictionary expected = e.call(without(e.base, key));
    for (const Variant& junk : JUNK) {
      if (junk.string_ptr() && is_text_key(key)) continue;
      EXPECT_EQ(e.call(with(e.base, key, junk)), expected) << key << " = " << junk.stringify();
    }
  }
}

Dictionary lists_of(const Dictionary& state) {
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
  const Dictionary ready{{"enabled", true},
                         {"actor_id", "a"},
                         {"attacker_id", "a"},
                         {"target_id", "a"},
                         {"raging", true}};
  auto on = [&](std::initializer_list<Dictionary::Entry> entries) {
    Dictionary d = ready;
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
  };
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

TEST(PF2eActivitiesBadInput, OffGuardSourcesReadJunkAsAbsent) {
  const Dictionary records = source_records();
  std::vector<EntryPoint> entries;
  for (const CM::OffGuardSource& s : CM::off_guard_sources())
    entries.push_back({s.key, s.evaluate, records.get_dict(s.key)});
  entries.push_back(
      {"distracting_feint", &CM::distracting_feint_state, records.get_dict("distracting_feint")});
  for (const EntryPoint& e : entries) {
    // The base really applies, so a junk value that slipped through would show.
    const Dictionary r = e.call(e.base);
    EXPECT_TRUE(r.get_bool("off_guard") || r.get_bool("penalties_apply")) << e.name;
    expect_junk_reads_as_absent(e);
  }
}

TEST(PF2eActivitiesBadInput, CombatStateReadsJunkAsAbsent) {
  Dictionary state = source_records();
  state.set("cover", "standard");
  state.set("taking_cover", true);
  state.set("off_guard", true);
  expect_junk_reads_as_absent({"combat state", &lists_of, state});

  // A `modifiers` value that is not a list is an empty list, and still
  // replaces everything else.
  for (const Variant& junk : JUNK) {
    const Dictionary lists = lists_of(with(state, "modifiers", junk));
    for (const char* key : {"armor_class", "perception", "reflex", "damage"})
      EXPECT_TRUE(lists.get_array(key).empty()) << key;
    EXPECT_EQ(lists.get_int("ac"), 1'000'000'000);  // the base is clamped too
  }
  // Entries that are not modifiers are skipped.
  const Dictionary skipped =
      lists_of(Dictionary{{"modifiers", Array{"junk", Variant(), Array{1},
                                              Dictionary{{"amount", MAX}, {"type", "item"}}}}});
  EXPECT_EQ(skipped.get_array("damage"),
            (Array{Dictionary{{"amount", 1'000'000'000}, {"type", "item"}, {"source", ""}}}));
}

TEST(PF2eActivitiesBadInput, HugeNumbersAreClamped) {
  const Dictionary records = source_records();
  EXPECT_EQ(CM::dread_striker_state(
                with(records.get_dict("dread_striker"), "target_frightened_value", MAX))
                .get_int("frightened_value"),
            1'000'000'000);
  const Dictionary come = CM::come_and_get_me_state(
      with(with(with(records.get_dict("come_and_get_me"), "target_id", "t"),
                "triggering_creature_id", "t"),
           "constitution_modifier", MAX));
  EXPECT_EQ(come.get_int("temporary_hit_points_on_critical_hit"), 2'000'000'000);
  EXPECT_EQ(CM::scouts_pounce_state(with(records.get_dict("scouts_pounce"), "strike_index", MAX))
                .get_string("reason"),
            "first_or_second_strike_required");
  EXPECT_EQ(CM::adjusted_armor_class(-MAX, Dictionary{{"cover", "greater"}}), -1'000'000'000 + 4);
}

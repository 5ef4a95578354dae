// Malformed shield, rune and override records for the shield modules: a
// value of the wrong kind under any key answers as the key's absence, huge
// numbers are clamped, unknown names give the refusal codes; nothing throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "rules/pf2e_armor.h"
#include "rules/pf2e_shield.h"
#include "rules_junk_input.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
constexpr int64_t LIMIT = 1'000'000'000;

const rules_junk::ValueFor TEXT_KEYS = rules_junk::text_under(
    {"name", "shield_name", "item_type", "key", "form", "rune_family", "rune_type"});

// The parts of a reinforced shield that do not echo the inputs.
Dictionary outcome(const Dictionary& r) {
  Dictionary out = r;
  out.erase("rune");
  out.erase("rune_key");
  return out;
}

void expect_junk_reads_as_absent(const char* name,
                                 const std::function<Dictionary(const Dictionary&)>& call,
                                 const Dictionary& base) {
  rules_junk::expect_reads_as_absent({name, call, base}, TEXT_KEYS);
}

}  // namespace

TEST(PF2eShieldBadInput, RecordsReadJunkAsAbsent) {
  const Dictionary shield{{"name", "Steel Shield"}, {"shield_name", "Other"},
                          {"item_type", "shield"},  {"specific_item", true},
                          {"ac_bonus", 2},          {"hardness", 5},
                          {"max_hp", 20},           {"hp", 30},
                          {"broken_threshold", 10}, {"bt", 12},
                          {"current_hp", 15}};
  const Dictionary rune{{"rune_family", "reinforcing"},
                        {"form", "fundamental"},
                        {"hardness_increase", 3},
                        {"hp_increase", 44},
                        {"bt_increase", 22},
                        {"max_hardness", 8},
                        {"max_hp", 50},
                        {"max_bt", 40}};
  ASSERT_TRUE(PF2eShieldRunes::apply_reinforcing_rune(shield, rune).get_bool("can_apply"));
  expect_junk_reads_as_absent(
      "shield",
      [&](const Dictionary& s) {
        return outcome(PF2eShieldRunes::apply_reinforcing_rune(s, rune));
      },
      shield);
  expect_junk_reads_as_absent(
      "rune",
      [&](const Dictionary& r) {
        return outcome(PF2eShieldRunes::apply_reinforcing_rune(shield, r));
      },
      rune);
  expect_junk_reads_as_absent(
      "overrides",
      [](const Dictionary& o) { return PF2eSpecificShields::shield_state("major", o); },
      Dictionary{{"current_hp", 40}});
  // A rune that is neither a key nor a record, and tiers that are no text.
  for (const Variant& junk : rules_junk::values()) {
    if (junk.string_ptr()) continue;
    EXPECT_EQ(PF2eShieldRunes::apply_reinforcing_rune(shield, junk).get_string("reason"),
              "shields_only_accept_reinforcing_runes");
    EXPECT_EQ(
        PF2eSpecificShields::sturdy_shield(junk),
        (Dictionary{{"can_use", false}, {"reason", "unknown_sturdy_shield_tier"}, {"tier", ""}}));
    EXPECT_TRUE(PF2eShieldRunes::reinforcing_rune(junk).empty());
  }
}

TEST(PF2eShieldBadInput, HugeNumbersAreClamped) {
  const Dictionary r = PF2eShieldRunes::apply_reinforcing_rune(
      Dictionary{{"item_type", "shield"},
                 {"hardness", MAX},
                 {"max_hp", MAX},
                 {"broken_threshold", MAX},
                 {"current_hp", -MAX}},
      Dictionary{{"rune_family", "reinforcing"}, {"hp_increase", MAX}, {"bt_increase", -MAX}});
  EXPECT_EQ(r.get_int("base_max_hp"), LIMIT);
  // The reinforced maximum is held to the record limit like any other number.
  EXPECT_EQ(r.get_int("max_hp"), LIMIT);
  EXPECT_EQ(r.get_int("broken_threshold"), 0);
  EXPECT_EQ(r.get_int("current_hp"), LIMIT);

  PF2eArmor armor("Huge", "heavy", "", MAX, MAX, -MAX, MAX, -MAX, MAX, MAX, MAX, MAX);
  EXPECT_EQ(armor.check_penalty, LIMIT);
  EXPECT_EQ(armor.current_hp, LIMIT);
  EXPECT_EQ(armor.take_item_damage(MAX).get_int("damage_after_hardness"), 0);
  // The clamped Strength meets the clamped threshold, so the penalty shrinks by 5.
  EXPECT_EQ(armor.adjusted_speed(MAX, -MAX, MAX), LIMIT + 5);
  EXPECT_EQ(armor.skill_check_penalty("dexterity", MAX), 0);

  PF2eShield shield("Huge", MAX, 0, MAX, 0);
  shield.raise_shield();
  EXPECT_EQ(shield.shield_block(MAX, "slashing").get_int("current_hp"), 0);
}

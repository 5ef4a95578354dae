// The ability resolver: request defaults, option precedence, the payload's
// texts and penalties, and the requests it refuses.
#include "combat/combat_ability_resolver.h"

#include <gtest/gtest.h>

#include <memory>

#include "rules/pf2e_attributes.h"
#include "rules/pf2e_strike_resolver.h"
#include "rules/pf2e_weapon.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using R = CombatAbilityResolver;

// A longsword in trained hands with strength 4: +7 to hit, 1d8 + 4 slashing.
Dictionary longsword_request(int64_t attack_roll, int64_t damage_roll, int64_t target_ac = 16) {
  // The +7 is strength 4 plus 3 for trained rank at level 1, so against the default AC 16 a roll
  // of 9 just hits (9 + 7 = 16) and 19 is the first critical (26, ten over). No ability_id or
  // attack_number is set, which leaves both to the resolver's defaults.
  return Dictionary{
      {"weapon", std::make_shared<PF2eWeapon>(PF2eWeapon::longsword())},
      {"attributes", std::make_shared<PF2eAttributes>(Dictionary{{"strength", 4}})},
      {"proficiency_rank", 1},
      {"level", 1},
      {"target_ac", target_ac},
      {"attack_roll", attack_roll},
      {"damage_roll", damage_roll},
      {"attacker_id", "hero_noodle"},
      {"target_id", "blob_a"},
  };
}

// Takes the record by value, so the change lands in a copy and a request the caller still holds
// stays as it was. An existing key is overwritten, a new one added.
Dictionary with(Dictionary d, const char* key, Variant value) {
  d[key] = std::move(value);
  return d;
}

// The attack roll alone picks the degree against AC 16: 20 + 7 = 27 is a critical, 10 + 7 = 17 a
// hit, 3 + 7 = 10 a failure. The last is not a critical failure, since that needs a total of 6 or
// less.
TEST(CombatAbilityResolver, PayloadOfACriticalAHitAndAMiss) {
  const Dictionary crit = R::resolve_ability(longsword_request(20, 3));
  const Array keys = crit.keys();
  const char* expected_keys[] = {"ability_id",    "event_type",
                                 "attacker_id",   "target_id",
                                 "attack_number", "attack_roll",
                                 "damage_roll",   "damage",
                                 "total_damage",  "hit",
                                 "critical",      "degree",
                                 "degree_name",   "multiple_attack_penalty",
                                 "floating_text", "resolution"};
  // Asserted before the loop, so a payload with too few keys stops the test here instead of being
  // indexed past its end. The loop then pins the order of the keys as well as their names.
  ASSERT_EQ(size_t(keys.size()), std::size(expected_keys));
  for (size_t i = 0; i < std::size(expected_keys); ++i)
    EXPECT_EQ(keys[int64_t(i)].as_string(), expected_keys[i]);
  EXPECT_EQ(crit.get_string("event_type"), "attack");
  EXPECT_EQ(crit.get_string("attacker_id"), "hero_noodle");
  EXPECT_EQ(crit.get_string("target_id"), "blob_a");
  // (3 + 4) x 2 = 14: the critical doubles the strength bonus along with the die.
  EXPECT_EQ(crit.get_int("damage"), 14);
  EXPECT_EQ(crit.get_int("total_damage"), 14);
  EXPECT_TRUE(crit.get_bool("hit"));
  EXPECT_TRUE(crit.get_bool("critical"));
  EXPECT_EQ(crit.get_string("degree_name"), "critical_success");
  EXPECT_EQ(crit.get_string("floating_text"), "14!");
  EXPECT_EQ(crit.get_int("attack_roll"), 20);
  EXPECT_EQ(crit.get_int("damage_roll"), 3);
  EXPECT_FALSE(crit.get_dict("resolution").empty());

  const Dictionary hit = R::resolve_strike(longsword_request(10, 5));
  EXPECT_EQ(hit.get_string("degree_name"), "success");
  EXPECT_EQ(hit.get_string("floating_text"), "9");
  EXPECT_FALSE(hit.get_bool("critical"));

  const Dictionary miss = R::resolve_strike(longsword_request(3, 5));
  EXPECT_FALSE(miss.get_bool("hit"));
  EXPECT_EQ(miss.get_int("damage"), 0);
  EXPECT_EQ(miss.get_string("floating_text"), "Miss");
  EXPECT_EQ(miss.get_string("degree_name"), "failure");
}

TEST(CombatAbilityResolver, RequestDefaultsAndAttackNumber) {
  // No ability id is a strike; die_roll stands in for a missing attack_roll.
  Dictionary request = longsword_request(0, 5);
  // The helper always writes attack_roll, so the key has to be removed for the fallback to be
  // reached. 10 + 7 = 17 then hits AC 16.
  request.erase("attack_roll");
  request["die_roll"] = 10;
  const Dictionary hit = R::resolve_ability(request);
  EXPECT_EQ(hit.get_int("attack_roll"), 10);
  EXPECT_TRUE(hit.get_bool("hit"));
  EXPECT_EQ(hit.get_int("attack_number"), 1);

  // An attack number below 1 is 1, and the options always carry the request's.
  for (int64_t n : {0, -3}) {
    const Dictionary r = R::resolve_strike(with(longsword_request(10, 5), "attack_number", n));
    EXPECT_EQ(r.get_int("attack_number"), 1) << n;
    EXPECT_EQ(r.get_int("multiple_attack_penalty"), 0) << n;
  }
  // The options record says attack 3 and the argument says 2; the argument wins.
  const Dictionary second = R::strike_options(
      with(longsword_request(10, 5), "options", Dictionary{{"attack_number", 3}}), 2);
  EXPECT_EQ(second.get_int("attack_number"), 2);

  // The penalty shown, and the one the resolution applied: 10 + 7 - 5 = 12 misses AC 16.
  const Dictionary late = R::resolve_strike(with(longsword_request(10, 5), "attack_number", 2));
  EXPECT_EQ(late.get_int("multiple_attack_penalty"), -5);
  EXPECT_FALSE(late.get_bool("hit"));

  // Options that are not a record are ignored.
  const Dictionary junk = R::strike_options(with(longsword_request(10, 5), "options", "loud"), 1);
  // Comparing the whole record shows that nothing of the text leaks in: the attack number is the
  // only key.
  EXPECT_EQ(junk, (Dictionary{{"attack_number", 1}}));
}

// An agile weapon takes -4 and -8 where others take -5 and -10. Attack 7 costs the same -10 as
// attack 3, because the penalty stops growing at the third attack.
TEST(CombatAbilityResolver, MultipleAttackPenaltyFollowsTheAgileTrait) {
  struct Case {
    PF2eWeapon weapon;
    int64_t attack_number, penalty;
  };
  const Case cases[] = {
      {PF2eWeapon::longsword(), 2, -5},  {PF2eWeapon::longsword(), 3, -10},
      {PF2eWeapon::longsword(), 7, -10}, {PF2eWeapon::shortsword(), 2, -4},
      {PF2eWeapon::shortsword(), 3, -8},
  };
  for (const Case& c : cases) {
    // Guards the table's premise that the shortsword is the agile weapon here and the longsword is
    // not. If the weapon data changed, this would fail before the penalties could mislead.
    ASSERT_TRUE(c.weapon.has_trait("agile") == (c.weapon.weapon_name == "Shortsword"));
    Dictionary request = longsword_request(10, 5);
    request["weapon"] = std::make_shared<PF2eWeapon>(c.weapon);
    request["attack_number"] = c.attack_number;
    EXPECT_EQ(R::resolve_strike(request).get_int("multiple_attack_penalty"), c.penalty)
        << c.weapon.weapon_name << " " << c.attack_number;
  }
}

TEST(CombatAbilityResolver, EveryStrikeOptionOfTheRulesIsTakenFromTheTop) {
  // The list is the rules' own, so an option the Strike learns reaches the
  // request's top level too; the attack number stays the one given.
  Dictionary request = longsword_request(10, 5);
  request["attack_number"] = 3;
  // Each value contains its own key, so an option copied under the wrong name would show up below.
  for (const std::string_view key : PF2eStrikeResolver::STRIKE_OPTION_KEYS)
    request.set(key, "top:" + std::string(key));
  const Dictionary options = R::strike_options(request, 2);
  // One entry for each option key plus attack_number. The sum holds only while the rules' list has
  // no repeats and does not name attack_number itself.
  EXPECT_EQ(options.size(), 1 + int64_t(PF2eStrikeResolver::STRIKE_OPTION_KEYS.size()));
  EXPECT_EQ(options.get_int("attack_number"), 2);
  for (const std::string_view key : PF2eStrikeResolver::STRIKE_OPTION_KEYS)
    EXPECT_EQ(options.get_string(std::string(key)), "top:" + std::string(key)) << key;
}

TEST(CombatAbilityResolver, TopLevelOptionsWinOverTheOptionsRecord) {
  Dictionary request = longsword_request(10, 5);
  request["options"] =
      Dictionary{{"target_defenses", Dictionary{{"resistances", Dictionary{{"slashing", 5}}}}},
                 {"precision_damage_roll", 2}};
  request["target_defenses"] = Dictionary{{"weaknesses", Dictionary{{"slashing", 3}}}};
  const Dictionary options = R::strike_options(request, 1);
  // The top-level record replaces the inner one whole; the two are not merged, or the slashing
  // resistance would survive beside the weakness.
  EXPECT_EQ(options.get_dict("target_defenses"), request.get_dict("target_defenses"));
  EXPECT_EQ(options.get_int("precision_damage_roll"), 2);
  // The weakness of the top level counts, not the resistance: 5 + 4 + 3.
  request.erase("precision_damage_roll");
  // The precision roll is taken out so that the sum below holds only die, strength and weakness.
  // The edited record is then stored back in the request.
  Dictionary inner = request.get_dict("options");
  inner.erase("precision_damage_roll");
  request["options"] = inner;
  // 10 + 7 = 17 hits AC 16. Had the inner record counted instead, its resistance would have left 9
  // - 5 = 4.
  EXPECT_EQ(R::resolve_strike(request).get_int("damage"), 12);
}

TEST(CombatAbilityResolver, FailedFlatCheckMissesWhileKeepingTheDegree) {
  Dictionary request = longsword_request(20, 3);
  request["visibility_state"] = "concealed";
  // Concealment calls for a flat check against DC 5, so 4 is the highest roll that fails.
  request["visibility_flat_roll"] = 4;
  const Dictionary r = R::resolve_strike(request);
  EXPECT_FALSE(r.get_bool("hit"));
  EXPECT_FALSE(r.get_bool("critical"));
  EXPECT_EQ(r.get_int("damage"), 0);
  EXPECT_EQ(r.get_string("floating_text"), "Miss");
  // The degree still tells what the attack roll earned, 27 against AC 16. Code that wants to know
  // whether the strike landed must therefore read hit, not degree_name.
  EXPECT_EQ(r.get_string("degree_name"), "critical_success");
}

TEST(CombatAbilityResolver, Refusals) {
  // A shared object under the right key but of the wrong class, so the resolver has to check the
  // type and not just that something is there.
  const Dictionary bad_weapon =
      with(longsword_request(10, 5), "weapon", std::make_shared<PF2eAttributes>());
  struct Case {
    const char* name;
    Dictionary request;
    const char* ability_id;
    const char* error;
  };
  const Case cases[] = {
      {"unsupported", with(longsword_request(10, 5), "ability_id", "fireball"), "fireball",
       "unsupported_ability"},
      {"no weapon", Dictionary{{"target_ac", 12}}, "strike", "missing_weapon"},
      {"weapon of another kind", bad_weapon, "strike", "missing_weapon"},
      {"weapon as text", with(longsword_request(10, 5), "weapon", "longsword"), "strike",
       "missing_weapon"},
  };
  for (const Case& c : cases) {
    // The whole record is compared: a refusal holds these three keys and no part of an attack
    // payload. The requests without an ability_id still report "strike".
    EXPECT_EQ(R::resolve_ability(c.request),
              (Dictionary{{"ability_id", c.ability_id}, {"event_type", ""}, {"error", c.error}}))
        << c.name;
  }
  // Attributes of another kind count as absent: the strike goes on with 0s.
  const Dictionary no_attributes = R::resolve_strike(
      with(longsword_request(15, 5), "attributes", std::make_shared<PF2eWeapon>()));
  // With strength 0 the bonus is the 3 for trained at level 1: 15 + 3 = 18 still hits AC 16, and
  // the damage is the bare die.
  EXPECT_EQ(no_attributes.get_string("event_type"), "attack");
  EXPECT_EQ(no_attributes.get_int("damage"), 5);
}

}  // namespace
}  // namespace vellicor

/*
 * Feeds fixed die and damage rolls to the Strike resolver and compares the degree, damage packets,
 * splash, persistent damage and targeting result with hand-worked numbers. The helpers supply a
 * shared attacker, rank, level and armour class, so a test mainly varies the weapon, the rolls and
 * an options dictionary. Rolled damage plus modifiers gives normal_damage, doubling on a critical
 * gives base_damage, and the target's defenses then shape the packets whose final amounts make up
 * total_damage. A failed visibility check or a missing weapon leaves those packets empty.
 */
#include "rules/pf2e_strike_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Strength 4, dexterity 2; trained at level 1 (+3); armour class 18.
const PF2eAttributes& attacker() {
  // The local static is built once and lives until the program ends, so the address that strike()
  // passes to the resolver stays valid.
  static const PF2eAttributes a(Dictionary{{"strength", 4}, {"dexterity", 2}});
  return a;
}
// A proficiency rank, not a bonus: rank 1 at level 1 gives the +3, so strength 4 makes the
// longsword +7.
constexpr int64_t TRAINED = 1;
// The table's die values sit around this number. A bomb at +5 reaches 18 on a 13 and misses on a
// 12, so changing it shifts the expected degrees.
constexpr int64_t AC = 18;

// Carries a splash trait of 3, the amount used when a test gives no splash_damage option. Strength
// adds nothing here: a damage roll of 5 stays 5 on a hit.
PF2eWeapon fire_bomb() {
  return PF2eWeapon("Fire Bomb", "ranged", "martial", "bomb", "1", 1, 8, "fire",
                    Dictionary{{"splash", 3}}, 20);
}

// Both rolls are arguments, so nothing is random and the weapon's die size does not limit the
// damage passed in.
StrikeResolution strike(const PF2eWeapon& weapon, int64_t die, int64_t damage,
                        const Dictionary& options = {}) {
  return PF2eStrikeResolver::resolve(&weapon, &attacker(), TRAINED, 1, AC, die, damage, options);
}

// Builds the nested form {kind: {damage type: amount}} used for resistances and weaknesses.
// Immunities are a plain array of types, so those rows build their dictionary by hand.
Dictionary defenses(const char* kind, const char* label, int64_t value) {
  return Dictionary{{kind, Dictionary{{label, value}}}};
}

// Keeps packet order, so an expected list checks both the amounts and their sequence: weapon
// damage comes first, extra packets after it.
std::vector<int64_t> finals(const StrikeResolution& r) {
  std::vector<int64_t> out;
  for (const ResolvedDamagePacket& p : r.damage_resolution.packets) out.push_back(p.final);
  return out;
}

}  // namespace

// Degrees x weapon traits x defenses. Longsword +7 (1d8 slashing, strength 4),
// longbow +5 (deadly d10, no strength), fire bomb +5 (splash 3).
TEST(PF2eStrikeResolver, DegreesTraitsAndDefenses) {
  const PF2eWeapon longsword = PF2eWeapon::longsword();
  const PF2eWeapon longbow = PF2eWeapon::longbow();
  const PF2eWeapon bomb = fire_bomb();
  // Stops the doubling but not the critical degree: a longsword roll of 5 stays at 9 while degree
  // is still 3.
  const Dictionary crit_immune{{"critical_immunity", true}};
  struct Case {
    const char* name;
    const PF2eWeapon* weapon;
    int64_t die;
    Dictionary options;
    // Runs from 0, critical failure, to 3, critical success. Longsword die 2 totals 9, which
    // misses 18 by 9 and is a failure; die 1 totals 8, which misses by 10 and is a critical
    // failure.
    int degree;
    bool hit;
    // The weapon's damage after doubling and before defenses. It stays 9 in the resisted, weak and
    // immune hits although their finals differ, and excludes precision, deadly and splash.
    int64_t base_damage;
    // What the target takes from each packet once defenses apply. A miss has no weapon packet, yet
    // a bomb's plain failure still leaves its splash.
    std::vector<int64_t> finals;
  };
  // Resistance or weakness to a type counts once per Strike, on the first packet of that type.
  // Deadly crit against piercing 5 gives 10 - 5 = 5 and leaves the 7 alone; fire weakness 5 gives
  // 5 + 5 = 10 and leaves splash at 3. When splash is the sole packet it takes the resistance
  // itself, 3 - 2 = 1. Precision doubles on a critical, 4 to 8, while deadly and splash do not.
  // The second attack takes -5, so 11 + 7 - 5 = 13 misses where a first attack would hit exactly.
  const Case cases[] = {
      {"hit", &longsword, 12, {}, 2, true, 9, {9}},
      {"hit resisted",
       &longsword,
       12,
       {{"target_defenses", defenses("resistances", "slashing", 5)}},
       2,
       true,
       9,
       {4}},
      {"hit weak",
       &longsword,
       12,
       {{"target_defenses", defenses("weaknesses", "slashing", 3)}},
       2,
       true,
       9,
       {12}},
      {"hit immune",
       &longsword,
       12,
       {{"target_defenses", Dictionary{{"immunities", Array{"slashing"}}}}},
       2,
       true,
       9,
       {0}},
      {"versatile dodges resistance",
       &longsword,
       12,
       {{"alternate_damage_type", "piercing"},
        {"target_defenses", defenses("resistances", "slashing", 5)}},
       2,
       true,
       9,
       {9}},
      {"precision combined with weapon",
       &longsword,
       12,
       {{"precision_damage_roll", 4}, {"target_defenses", defenses("resistances", "slashing", 5)}},
       2,
       true,
       9,
       {4, 4}},
      {"natural 20 crit", &longsword, 20, {}, 3, true, 18, {18}},
      {"crit doubles precision",
       &longsword,
       20,
       {{"precision_damage_roll", 4}},
       3,
       true,
       18,
       {18, 8}},
      {"crit immune", &longsword, 20, {{"target_defenses", crit_immune}}, 3, true, 9, {9}},
      {"crit resisted",
       &longsword,
       20,
       {{"target_defenses", defenses("resistances", "slashing", 5)}},
       3,
       true,
       18,
       {13}},
      {"failure", &longsword, 2, {}, 1, false, 0, {}},
      {"critical failure", &longsword, 1, {}, 0, false, 0, {}},
      {"second attack misses", &longsword, 11, {{"attack_number", 2}}, 1, false, 0, {}},
      {"deadly crit",
       &longbow,
       20,
       {{"critical_trait_damage_rolls", Array{7}}},
       3,
       true,
       10,
       {10, 7}},
      {"deadly crit, no roll", &longbow, 20, {}, 3, true, 10, {10}},
      {"deadly crit resisted once",
       &longbow,
       20,
       {{"critical_trait_damage_rolls", Array{7}},
        {"target_defenses", defenses("resistances", "piercing", 5)}},
       3,
       true,
       10,
       {5, 7}},
      {"deadly despite crit immunity",
       &longbow,
       20,
       {{"critical_trait_damage_rolls", Array{7}}, {"target_defenses", crit_immune}},
       3,
       true,
       5,
       {5, 7}},
      {"splash hit", &bomb, 13, {}, 2, true, 5, {5, 3}},
      {"splash hit weak once",
       &bomb,
       13,
       {{"target_defenses", defenses("weaknesses", "fire", 5)}},
       2,
       true,
       5,
       {10, 3}},
      {"splash hit resisted together",
       &bomb,
       13,
       {{"target_defenses", defenses("resistances", "fire", 5)}},
       2,
       true,
       5,
       {0, 3}},
      {"splash failure", &bomb, 12, {}, 1, false, 0, {3}},
      {"splash failure resisted",
       &bomb,
       12,
       {{"target_defenses", defenses("resistances", "fire", 2)}},
       1,
       false,
       0,
       {1}},
      {"splash critical failure", &bomb, 1, {}, 0, false, 0, {}},
      {"splash crit stays undoubled", &bomb, 20, {}, 3, true, 10, {10, 3}},
  };
  for (const Case& c : cases) {
    // Failed EXPECT checks do not stop the loop, so the row name is needed to tell which case
    // failed.
    SCOPED_TRACE(c.name);
    // The damage roll is 5 in every row: longsword hits start from 5 + 4 = 9, longbow and bomb
    // hits from 5.
    const StrikeResolution r = strike(*c.weapon, c.die, 5, c.options);
    EXPECT_EQ(r.degree, c.degree);
    EXPECT_EQ(r.hit, c.hit);
    // Compared with the degree, not with doubling, so the critical-immune rows still expect true.
    EXPECT_EQ(r.critical, c.degree == 3);
    EXPECT_EQ(r.base_damage, c.base_damage);
    EXPECT_EQ(finals(r), c.finals);
    int64_t sum = 0;
    for (int64_t f : c.finals) sum += f;
    // The total must equal the sum of the packets, which catches splash on the target being lost
    // or counted twice.
    EXPECT_EQ(r.total_damage(), sum);
    EXPECT_FALSE(r.targeting_failed);
  }
}

TEST(PF2eStrikeResolver, AttackModifierAndArmourClass) {
  const PF2eWeapon longsword = PF2eWeapon::longsword();
  StrikeResolution r = strike(longsword, 12, 5);
  EXPECT_EQ(r.attack_modifier, 7);
  // The fields are die, modifier, total, DC and degree: 12 + 7 = 19 against 18 is a success.
  EXPECT_EQ(r.attack, (CheckRecord{12, 7, 19, 18, 2}));
  EXPECT_EQ(r.normal_damage, 9);

  // A circumstance +2 on the armour class and an item +1 on the attack.
  Array ac_mods{PF2eModifier::bonus(2, "circumstance").to_dictionary()};
  // Passed as a shared modifier object, while the armour class bonus above is a dictionary; the
  // resolver has to read both forms.
  Array attack_mods{Variant(std::make_shared<PF2eModifier>(PF2eModifier::bonus(1, "item")))};
  r = strike(longsword, 12, 5,
             Dictionary{{"target_ac_modifiers", ac_mods}, {"attack_modifiers", attack_mods}});
  // 12 + 8 = 20 against 18 + 2 = 20. Meeting the DC exactly is a success, so this also pins the
  // tie.
  EXPECT_EQ(r.attack, (CheckRecord{12, 8, 20, 20, 2}));

  // Damage modifiers add before doubling; a total at or below 0 still deals 1.
  r = strike(
      longsword, 20, 5,
      Dictionary{{"damage_modifiers", Array{PF2eModifier::bonus(2, "status").to_dictionary()}}});
  // 5 rolled + 4 strength + 2 status = 11, and the doubling then covers the bonus too.
  EXPECT_EQ(r.normal_damage, 11);
  EXPECT_EQ(r.base_damage, 22);
  // A roll of 2 with strength -5 comes to -3, which is raised to the minimum of 1.
  const PF2eAttributes weak(Dictionary{{"strength", -5}});
  // The modifier is -5 + 3 = -2. Die 18 gives 16 against armour class 10, a plain hit; die 20
  // gives 18, which the natural 20 lifts to a critical.
  for (int64_t die : {18, 20}) {
    const StrikeResolution w =
        PF2eStrikeResolver::resolve(&longsword, &weak, TRAINED, 1, 10, die, 2, {});
    EXPECT_EQ(w.normal_damage, 1);
    // The minimum applies before doubling, so the critical deals 1 x 2 = 2. Doubling first would
    // turn -3 into -6 and end at 1.
    EXPECT_EQ(w.total_damage(), die == 20 ? 2 : 1);
  }
}

TEST(PF2eStrikeResolver, FatalRollReplacesDamageOnDoubledHit) {
  const PF2eWeapon pick("War Pick", "melee", "martial", "pick", "1", 1, 6, "piercing",
                        Dictionary{{"fatal", 10}});
  StrikeResolution r = strike(
      pick, 20, 3, Dictionary{{"fatal_damage_roll", 9}, {"critical_trait_damage_rolls", Array{6}}});
  // The fatal roll of 9 takes the place of the rolled 3: 9 + 4 = 13, doubled to 26. The extra die
  // of 6 is added once, undoubled, in its own packet.
  EXPECT_EQ(r.normal_damage, 13);
  EXPECT_EQ(r.base_damage, 26);
  EXPECT_EQ(r.critical_trait_damage, 6);
  // ASSERT rather than EXPECT, because the next check indexes packet 1 and would read out of
  // bounds if it were absent.
  ASSERT_EQ(r.damage_resolution.packets.size(), 2u);
  EXPECT_EQ(r.damage_resolution.packets[1].categories,
            (std::vector<std::string>{"physical", "weapon", "critical_trait", "fatal"}));
  // Without doubling the fatal roll plays no part.
  r = strike(pick, 20, 3,
             Dictionary{{"fatal_damage_roll", 9},
                        {"target_defenses", Dictionary{{"critical_immunity", true}}}});
  // Critical immunity brings back the ordinary roll: 3 + 4 = 7, with no doubling.
  EXPECT_EQ(r.normal_damage, 7);
  EXPECT_EQ(r.base_damage, 7);
}

TEST(PF2eStrikeResolver, CriticalTraitPacketsKeepTheBaseType) {
  const PF2eWeapon rapier("Rapier", "melee", "martial", "sword", "1", 1, 6, "piercing",
                          Dictionary{{"deadly", 8}, {"versatile", "s"}});
  const StrikeResolution r = strike(rapier, 20, 4,
                                    Dictionary{{"alternate_damage_type", "slashing"},
                                               {"striking_dice_count", 3},
                                               {"critical_trait_damage_rolls", Array{9, 4}}});
  ASSERT_EQ(r.damage_resolution.packets.size(), 2u);
  // The versatile choice changes the weapon packet alone; the deadly packet stays piercing, so the
  // two can meet different defenses.
  EXPECT_EQ(r.damage_resolution.packets[0].damage_type, "slashing");
  EXPECT_EQ(r.damage_resolution.packets[1].damage_type, "piercing");
  // The deadly packet is 9, not the 13 that both supplied rolls would add up to.
  EXPECT_EQ(r.damage_resolution.packets[1].final, 9);
  EXPECT_EQ(r.critical_trait_damage, 9);
}

TEST(PF2eStrikeResolver, VisibilityFlatCheckGatesTheStrike) {
  const PF2eWeapon bomb = fire_bomb();
  struct Case {
    const char* state;
    int64_t roll;
    bool allowed;
  };
  // Each flat check is tried on both sides of its limit: concealed passes from 5, hidden and
  // undetected from 11. "Hidden " with a capital and a trailing space must still count as hidden,
  // or its roll of 10 would not block the attack. Observed needs no check, so even a 1 passes.
  for (const Case c :
       {Case{"concealed", 4, false}, Case{"concealed", 5, true}, Case{"Hidden ", 10, false},
        Case{"hidden", 11, true}, Case{"undetected", 11, true}, Case{"observed", 1, true}}) {
    SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.roll));
    // 20: a critical hit whenever the attack is allowed.
    const StrikeResolution r = strike(bomb, 20, 5,
                                      Dictionary{{"visibility_state", c.state},
                                                 {"visibility_flat_roll", c.roll},
                                                 {"nearby_target_ids", Array{"a"}}});
    EXPECT_EQ(r.targeting_failed, !c.allowed);
    EXPECT_EQ(r.targeting_check.allowed, c.allowed);
    // The degree reports the attack roll itself and stays 3 when the flat check blocks the Strike;
    // hit and critical are what callers must read for the outcome.
    EXPECT_EQ(r.degree, 3);
    EXPECT_EQ(r.hit, c.allowed);
    EXPECT_EQ(r.critical, c.allowed);
    // 5 doubled to 10, plus 3 splash on the target. The splash on nearby "a" has a packet of its
    // own but does not count here.
    EXPECT_EQ(r.total_damage(), c.allowed ? 13 : 0);
    EXPECT_EQ(r.splash_damage_packets.size(), c.allowed ? 2u : 0u);
    EXPECT_EQ(r.damage_resolution.packets.empty(), !c.allowed);
  }
  // The three top-level keys override the visibility options.
  StrikeResolution r =
      strike(bomb, 20, 5,
             Dictionary{{"visibility_state", "undetected"},
                        {"visibility_flat_roll", 20},
                        {"visibility_options", Dictionary{{"guessed_space", true}}},
                        {"guessed_space", false}});
  // The flat roll of 20 would pass, so the refusal can come only from the top-level false beating
  // the nested true. The reason is a C string, hence the comparison by content.
  EXPECT_STREQ(r.targeting_check.reason, "space_not_guessed");
  r = strike(bomb, 20, 5,
             Dictionary{{"visibility_state", "hidden"},
                        {"visibility_flat_roll", 2},
                        {"area_effect", true},
                        {"visibility_secret_roll", true}});
  // A flat roll of 2 would fail against a hidden target, but an area effect skips the check and
  // the Strike still hits.
  EXPECT_STREQ(r.targeting_check.reason, "area_effect");
  EXPECT_TRUE(r.targeting_check.secret_roll);
  EXPECT_TRUE(r.hit);
}

TEST(PF2eStrikeResolver, SplashTargetsAndOptions) {
  const PF2eWeapon bomb = fire_bomb();
  StrikeResolution r = strike(bomb, 13, 5,
                              Dictionary{{"primary_target_id", "blob_a"},
                                         {"splash_target_ids", Array{"blob_b", "", "blob_c"}}});
  // The primary target plus two neighbours; the empty id gets no packet.
  ASSERT_EQ(r.splash_damage_packets.size(), 3u);
  EXPECT_EQ(r.splash_damage_packets[0].target_id, "blob_a");
  EXPECT_TRUE(r.splash_damage_packets[0].primary);
  EXPECT_EQ(r.splash_damage_packets[2].target_id, "blob_c");
  EXPECT_EQ(r.total_damage(), 8);  // nearby splash is not the target's damage

  // nearby_target_ids wins over splash_target_ids; the option amount and
  // type replace the trait's.
  r = strike(bomb, 12, 5,
             Dictionary{{"nearby_target_ids", Array{"x"}},
                        {"splash_target_ids", Array{"y", "z"}},
                        {"splash_damage", 6},
                        {"splash_damage_type", "Acid"}});
  ASSERT_EQ(r.splash_damage_packets.size(), 1u);  // a failure splashes only the target
  EXPECT_EQ(r.splash_damage_packets[0].amount, 6);
  // Type names are lowercased, which lets "Acid" match defenses keyed in lower case.
  EXPECT_EQ(r.splash_damage_packets[0].damage_type, "acid");
  EXPECT_EQ(r.total_damage(), 6);
  // An explicit false switches off the weapon's own splash of 3 instead of falling back to it.
  r = strike(bomb, 13, 5, Dictionary{{"nearby_target_ids", Array{"x"}}, {"splash_damage", false}});
  EXPECT_TRUE(r.splash_damage_packets.empty());

  // A longsword given a splash amount splashes in its selected type.
  r = strike(PF2eWeapon::longsword(), 12, 5,
             Dictionary{{"splash_damage", true}, {"alternate_damage_type", "piercing"}});
  ASSERT_EQ(r.splash_damage_packets.size(), 1u);
  EXPECT_EQ(r.splash_damage_packets[0].damage_type, "piercing");
  // The option true counts as an amount of 1: 5 + 4 + 1 = 10.
  EXPECT_EQ(r.total_damage(), 10);
}

TEST(PF2eStrikeResolver, CriticalSpecializationInsideTheStrike) {
  // Axe: its damage goes to the adjacent creature, not into the target's packets.
  const PF2eWeapon axe("Battle Axe", "melee", "martial", "axe", "1", 1, 8, "slashing");
  // The second creature is judged by attack_total 27 against its own armour class of 15, and takes
  // the weapon roll of 5.
  StrikeResolution r = strike(axe, 20, 5,
                              Dictionary{{"critical_specialization", true},
                                         {"adjacent_target_within_reach", true},
                                         {"adjacent_target_ac", 15},
                                         {"attack_total", 27},
                                         {"weapon_damage_roll", 5}});
  EXPECT_EQ(r.critical_specialization_damage, 5);
  // (5 + 4) x 2 = 18. The axe's extra 5 is reported separately because another creature takes it.
  EXPECT_EQ(r.total_damage(), 18);
  ASSERT_EQ(r.critical_specialization_effects.size(), 1);
  EXPECT_EQ(r.critical_specialization_effects[0].as_dict().get_int("additional_damage"), 5);

  // Pick: the specialization's own default reads the weapon's dice count (2),
  // not the Strike's striking default of 1.
  const PF2eWeapon pick("Heavy Pick", "melee", "martial", "pick", "2", 2, 6, "piercing");
  r = strike(pick, 20, 5, Dictionary{{"critical_specialization", true}});
  // Two damage for each of the weapon's 2 dice. Unlike the axe's, this lands on the target, so it
  // shows up as a second packet.
  EXPECT_EQ(r.critical_specialization_damage, 4);
  EXPECT_EQ(finals(r), (std::vector<int64_t>{18, 4}));

  // Knife: the bleed is reported, not dealt.
  r = strike(PF2eWeapon::dagger(), 20, 3,
             Dictionary{{"critical_specialization", true},
                        {"persistent_bleed_roll", 4},
                        {"item_bonus_to_attack", 1}});
  ASSERT_EQ(r.persistent_damage_packets.size(), 1u);
  // The bleed roll of 4 plus the item bonus of 1. The total below is (3 + 4) x 2 = 14 and leaves
  // the bleed out.
  EXPECT_EQ(r.persistent_damage_packets[0].amount, 5);
  EXPECT_TRUE(r.persistent_damage_packets[0].persistent);
  EXPECT_EQ(r.total_damage(), 14);

  // Bomb: the specialization widens every splash packet's radius.
  r = strike(fire_bomb(), 20, 5,
             Dictionary{{"critical_specialization", true}, {"nearby_target_ids", Array{"a"}}});
  ASSERT_EQ(r.splash_damage_packets.size(), 2u);
  EXPECT_EQ(r.splash_damage_packets[1].radius_feet, 10);

  // It follows the degree alone: it still applies against critical
  // immunity, and never on a plain hit or without the option.
  r = strike(PF2eWeapon::longsword(), 20, 5,
             Dictionary{{"critical_specialization", true},
                        {"target_defenses", Dictionary{{"critical_immunity", true}}}});
  EXPECT_EQ(r.critical_specialization_effects.size(), 1);
  EXPECT_EQ(strike(PF2eWeapon::longsword(), 12, 5, Dictionary{{"critical_specialization", true}})
                .critical_specialization_effects.size(),
            0);
  EXPECT_EQ(strike(PF2eWeapon::longsword(), 20, 5).critical_specialization_effects.size(), 0);
}

TEST(PF2eStrikeResolver, MissingWeaponIsAFailedTargeting) {
  // A natural 20 and three options that would add damage, so the zero results show that the
  // missing weapon overrides them all.
  const StrikeResolution r = PF2eStrikeResolver::resolve(
      nullptr, &attacker(), TRAINED, 1, AC, 20, 8,
      Dictionary{
          {"splash_damage", 3}, {"precision_damage_roll", 4}, {"critical_specialization", true}});
  EXPECT_EQ(r.reason, "missing_weapon");
  EXPECT_FALSE(r.hit);
  EXPECT_FALSE(r.critical);
  EXPECT_TRUE(r.targeting_failed);
  EXPECT_EQ(r.degree, PF2eCheckEngine::FAILURE);
  EXPECT_EQ(r.total_damage(), 0);
  EXPECT_TRUE(r.damage_resolution.packets.empty());
  EXPECT_TRUE(r.splash_damage_packets.empty());
  const Dictionary d = r.to_dictionary();
  EXPECT_EQ(d.get_string("reason"), "missing_weapon");
  EXPECT_EQ(d.get_int("total_damage"), 0);
  // The record keeps the damage roll as given, although none of it is dealt.
  EXPECT_EQ(d.get_int("damage_roll"), 8);
  // The default of true makes the check fail if the key is absent, not just if its value is wrong.
  EXPECT_FALSE(d.get_bool("hit", true));
  // A Strike with a weapon carries no reason.
  EXPECT_FALSE(strike(PF2eWeapon::longsword(), 12, 5).to_dictionary().has("reason"));
}

TEST(PF2eStrikeResolver, RecordKeysInOrder) {
  const Dictionary d = strike(fire_bomb(), 20, 5,
                              Dictionary{{"critical_specialization", true},
                                         {"nearby_target_ids", Array{"a"}},
                                         {"target_defenses", defenses("resistances", "fire", 2)}})
                           .to_dictionary();
  // Comparing vectors pins the order of the keys as well as their names, so adding or moving a key
  // in the record needs a change here.
  std::vector<std::string> keys;
  for (const Variant& k : d.keys()) keys.push_back(k.as_string());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "attack", "attack_modifier", "degree", "hit", "critical", "damage_roll",
                      "normal_damage", "base_damage", "critical_trait_damage", "total_damage",
                      "packets", "damage_resolution", "targeting_check", "targeting_failed",
                      "critical_specialization_effects", "critical_specialization_damage",
                      "persistent_damage_packets", "splash_damage_packets"}));
  // 5 x 2 = 10, less 2 fire resistance, is 8, plus 3 splash. The resistance is used up on the
  // weapon packet.
  EXPECT_EQ(d.get_int("total_damage"), 11);
  EXPECT_EQ(d.get_dict("damage_resolution").get_int("total"), 11);
  // The same packets appear at the top level and inside damage_resolution, and the two copies must
  // agree.
  EXPECT_EQ(d.get_array("packets"), d.get_dict("damage_resolution").get_array("packets"));
  EXPECT_EQ(d.get_dict("attack").get_int("dc"), AC);
  EXPECT_EQ(d.get_dict("targeting_check").get_string("reason"), "normal_targeting");
  const Array splash = d.get_array("splash_damage_packets");
  ASSERT_EQ(splash.size(), 2);
  // Index 0 is the target's own splash, so the wider radius reaches it as well as the nearby
  // packet.
  EXPECT_EQ(splash[0].as_dict().get_int("radius_feet"), 10);
  EXPECT_EQ(splash[1].as_dict().get_string("target_role"), "nearby");
}

// Creature profiles built from data: Armor Class, saves, skills, Strikes,
// Strike damage, damage taken and conditions; item bonus profiles.
#include <gtest/gtest.h>

#include "rules/pf2e_creature_builder.h"
#include "rules/pf2e_creature_profile.h"
#include "rules/pf2e_item_bonus_profile.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;

namespace {

// Mixes the accepted spellings on purpose: capitals in save, skill and attack names, and
// proficiency as a word or as a rank number, where 1 means trained. Will and Stealth are left out
// so the untrained path is reached.
Dictionary fighter_record() {
  return Dictionary{
      {"name", "Brass"},
      {"level", 1},
      {"attributes", Dictionary{{"strength", 3}, {"dexterity", 2}, {"wisdom", 1}}},
      {"hit_points", 20},
      {"armor", Dictionary{{"proficiency", "trained"},
                           {"dexterity_cap", 3},
                           {"item_bonus", 1},
                           {"source", "patched leather"}}},
      {"saves", Dictionary{{"Fortitude", "expert"}, {"reflex", 1}}},
      {"perception", "Expert"},
      {"skills", Dictionary{{"Athletics", "trained"}}},
      {"attacks",
       Dictionary{
           {"LongSword", Dictionary{{"proficiency", "trained"},
                                    {"damage", Dictionary{{"dice_total", 5},
                                                          {"die_size", 8},
                                                          {"type", "slashing"},
                                                          {"categories", Array{"physical"}}}}}},
           {"jab", Dictionary{{"proficiency", "trained"}, {"agile", true}}}}},
  };
}

}  // namespace

// At level 1, trained adds 2 + 1 = 3 and expert 4 + 1 = 5; untrained adds nothing, not even the
// level. The conditions further down build on one another, so the order of the steps matters.
TEST(PF2eCreatureProfile, StandingNumbers) {
  PF2eCreatureProfile p = PF2eCreatureBuilder::from_dictionary(fighter_record());
  EXPECT_EQ(p.name, "Brass");
  EXPECT_EQ(p.max_hp, 20);
  EXPECT_EQ(p.current_hp, 20);
  // The dexterity cap of 3 doesn't bite here, since the modifier is only 2.
  EXPECT_EQ(p.armor_class(), 10 + 2 + 3 + 1);  // 16
  EXPECT_EQ(p.save_modifier("FORTITUDE"), 0 + 5);
  EXPECT_EQ(p.save_modifier("reflex"), 2 + 3);
  EXPECT_EQ(p.save_modifier("will"), 1);  // untrained
  EXPECT_EQ(p.perception(), 1 + 5);
  EXPECT_EQ(p.skill_modifier("athletics"), 3 + 3);
  EXPECT_EQ(p.skill_modifier("stealth"), 2);
  EXPECT_EQ(p.skill_modifier("sailing_lore"), 0);

  // Prone costs 2 Armor Class, 16 to 14, and frightened 1 takes one more. The two stack because
  // they are different kinds of penalty.
  p.add_condition("prone");
  EXPECT_EQ(p.armor_class(), 14);
  p.add_condition("frightened", 1);
  EXPECT_EQ(p.armor_class(), 13);
  // Frightened lowers saves and skills too: Reflex 5 to 4, Athletics 6 to 5. Prone leaves both
  // alone.
  EXPECT_EQ(p.save_modifier("reflex"), 4);
  EXPECT_EQ(p.skill_modifier("athletics"), 5);
  EXPECT_EQ(p.strike_modifier("longsword"), 3 + 3 - 1 - 2);  // frightened and prone
  // Frightened falls from 1 to 0, and a condition at 0 is removed rather than kept with no value.
  p.reduce_condition("frightened");
  EXPECT_FALSE(p.conditions.has_condition("frightened"));

  // Dexterity +4 under a cap of 1; no armor key at all: no cap, untrained.
  const PF2eCreatureProfile capped = PF2eCreatureBuilder::from_dictionary(Dictionary{
      {"attributes", Dictionary{{"dexterity", 4}}}, {"armor", Dictionary{{"dexterity_cap", 1}}}});
  // 10 plus the capped 1. The armor names no proficiency, so nothing is added for it.
  EXPECT_EQ(capped.armor_class(), 11);
  const PF2eCreatureProfile bare = PF2eCreatureBuilder::from_dictionary(
      Dictionary{{"attributes", Dictionary{{"dexterity", 4}}}});
  EXPECT_EQ(bare.armor_class(), 14);
  // A record without a level is level 1, which the proficiency sums in the other tests rely on.
  EXPECT_EQ(bare.level, 1);
}

TEST(PF2eCreatureProfile, StrikeModifiers) {
  // No level is given, so trained is worth 3 and expert 5. Strength 2 and dexterity 4 differ so
  // that each expected number reveals which ability was used.
  const PF2eCreatureProfile p = PF2eCreatureBuilder::from_dictionary(Dictionary{
      {"attributes", Dictionary{{"strength", 2}, {"dexterity", 4}}},
      {"attacks",
       Dictionary{
           {"claw", Dictionary{{"proficiency", 1}, {"agile", true}}},
           {"bite", Dictionary{{"proficiency", 1}}},
           {"rapier", Dictionary{{"proficiency", "trained"},
                                 {"finesse", true},
                                 {"item_bonus", -1},
                                 {"source", "+1 rapier"}}},
           {"bow", Dictionary{{"type", "RANGED"}, {"proficiency", "expert"}}},
           {"staff", Dictionary{{"ability", "wisdom"}, {"proficiency", 1}}},
       }},
  });
  struct Case {
    const char* attack;
    int64_t number, expected;
  };
  // The second and third attacks cost 5 and 10, or 4 and 8 when agile: the claw goes 5, 1, -3 and
  // the bite 5, 0, -5. Finesse takes the better dexterity, giving the rapier 4 + 3 + 1 = 8. An
  // unknown attack is an untrained strength Strike, not an error.
  const Case cases[] = {
      {"claw", 1, 5},    {"claw", 2, 1},     {"claw", 3, -3},  {"bite", 1, 5},
      {"bite", 2, 0},    {"bite", 3, -5},    {"rapier", 1, 8},  // dexterity + item bonus |-1|
      {"BOW", 1, 4 + 5}, {"staff", 1, 5},  // an ability like wisdom still swings with strength
      {"missing", 1, 2}, {"missing", 2, -3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(p.strike_modifier(c.attack, c.number), c.expected) << c.attack << " #" << c.number;

  // Condition penalties follow the written ability: a ranged attack that keeps
  // the default "strength" feels enfeebled, not clumsy.
  PF2eCreatureProfile weak = p;
  // The staff is written with wisdom, so neither penalty touches its modifier, although strength
  // is what it adds. Clumsy still lowers Armor Class through dexterity.
  weak.add_condition("enfeebled", 2);
  weak.add_condition("clumsy", 1);
  EXPECT_EQ(weak.strike_modifier("bow"), 9 - 2);
  EXPECT_EQ(weak.strike_modifier("staff"), 5);
  EXPECT_EQ(weak.armor_class(), 10 + 4 - 1);
}

TEST(PF2eCreatureProfile, StrikeDamageAndDice) {
  // The axe and knife use different names for their dice fields, and the knife gives a total
  // without any die size. The two abilities differ so that enfeebled and clumsy can be told apart
  // later.
  Dictionary record{
      {"attributes", Dictionary{{"strength", 3}, {"dexterity", 1}}},
      {"attacks", Dictionary{{"axe", Dictionary{{"damage", Dictionary{{"dice_total", 5},
                                                                      {"damage_dice_count", 2},
                                                                      {"damage_die_size", 6},
                                                                      {"type", "Slashing"}}}}},
                             {"knife", Dictionary{{"ability", "dexterity"},
                                                  {"damage", Dictionary{{"dice_total", 2},
                                                                        {"item_bonus", 2},
                                                                        {"type", "piercing"}}}}}}}};
  PF2eCreatureProfile p = PF2eCreatureBuilder::from_dictionary(record);
  record.clear();  // the profile holds its own copies
  // Without a roll the record's `dice_total` is used: 5 + 3 = 8. A critical doubles the whole sum,
  // modifier included, and critical immunity takes the doubling away.
  EXPECT_EQ(p.strike_damage_result("axe").total, 8);
  EXPECT_EQ(p.strike_damage_result("axe", true).total, 16);
  EXPECT_EQ(p.strike_damage_result("axe", true, Dictionary{{"critical_immunity", true}}).total, 8);
  EXPECT_EQ(p.strike_damage_result("axe", false, Dictionary{}, 0).total, 3);  // a real roll of 0
  EXPECT_EQ(p.strike_damage_result("axe", false, Dictionary{}, 7).total, 10);
  // Dexterity 1, dice 2 and item bonus 2.
  EXPECT_EQ(p.strike_damage_result("knife").total, 1 + 2 + 2);
  EXPECT_EQ(p.strike_damage_result("missing").total, 3);  // the strength modifier alone

  // The order is double, then weakness, then resistance: 16 + 1 - 5 = 12. Doubling last would give
  // (8 + 1 - 5) * 2 = 8. The weakness to "all" matches slashing as well.
  const DamageResolution resisted =
      p.strike_damage_result("axe", true,
                             Dictionary{{"resistances", Dictionary{{"slashing", 5}}},
                                        {"weaknesses", Dictionary{{"all", 1}}}});
  EXPECT_EQ(resisted.total, 16 + 1 - 5);
  // Packets hold the type in lower case, so "Slashing" in the record meets the "slashing"
  // resistance.
  EXPECT_EQ(resisted.packets[0].damage_type, "slashing");

  // Enfeebled lowers only the strength-based axe, 8 to 7. Clumsy 2 then takes the dexterity-based
  // knife from 5 to 3.
  p.add_condition("enfeebled", 1);
  EXPECT_EQ(p.strike_damage_result("axe").total, 7);
  EXPECT_EQ(p.strike_damage_result("knife").total, 5);
  p.add_condition("clumsy", 2);
  EXPECT_EQ(p.strike_damage_result("knife").total, 3);

  // The attack is found in any case, but here the damage type keeps the record's spelling, unlike
  // in the packets.
  EXPECT_EQ(p.strike_damage_dice("AXE"),
            (Dictionary{{"count", 2}, {"die_size", 6}, {"damage_type", "Slashing"}}));
  // Without a die size there are no dice to describe, so the result is empty, the same as for an
  // unknown attack.
  EXPECT_EQ(p.strike_damage_dice("knife"), Dictionary());
  EXPECT_EQ(p.strike_damage_dice("missing"), Dictionary());
  // `dice_count` wins over `damage_dice_count` merely by being present, even at 0. The 0 is then
  // raised to one die, so the answer is 1 and not 3.
  const PF2eCreatureProfile zero_count = PF2eCreatureBuilder::from_dictionary(Dictionary{
      {"attacks",
       Dictionary{{"fist", Dictionary{{"damage", Dictionary{{"die_size", 4},
                                                            {"dice_count", 0},
                                                            {"damage_dice_count", 3}}}}}}}});
  EXPECT_EQ(zero_count.strike_damage_dice("fist").get_int("count"), 1);
}

TEST(PF2eCreatureProfile, HitPointsAndDamageTaken) {
  struct Case {
    const char* name;
    Dictionary record;
    int64_t max_hp, current_hp;
  };
  // `hit_points` takes precedence over `max_hp`. Current hit points start at the maximum unless
  // given, and a given value is kept even above it, as 30 over 12 shows.
  const Case cases[] = {
      {"hit points first", Dictionary{{"hit_points", 12}, {"max_hp", 20}}, 12, 12},
      {"current not clamped", Dictionary{{"hit_points", 12}, {"current_hp", 30}}, 12, 30},
      {"max_hp alone", Dictionary{{"max_hp", 9}}, 9, 9},
      {"nothing", Dictionary{}, 0, 0},
  };
  for (const Case& c : cases) {
    const PF2eCreatureProfile p = PF2eCreatureBuilder::from_dictionary(c.record);
    EXPECT_EQ(p.max_hp, c.max_hp) << c.name;
    EXPECT_EQ(p.current_hp, c.current_hp) << c.name;
  }

  // One profile takes every blow in turn, so each expected value starts from the one before.
  PF2eCreatureProfile p = PF2eCreatureBuilder::from_dictionary(Dictionary{{"hit_points", 15}});
  p.apply_damage(Dictionary{{"total", 4}});
  EXPECT_EQ(p.current_hp, 11);
  p.apply_damage(Dictionary{{"damage", 4}});  // no total: nothing
  EXPECT_EQ(p.current_hp, 11);
  p.apply_damage(Dictionary{{"total", -6}});  // damage never heals
  EXPECT_EQ(p.current_hp, 11);
  // The resolution can be passed directly, without turning it into a dictionary. With no strength
  // the unknown attack deals just its roll of 5, so 11 becomes 6.
  p.apply_damage(p.strike_damage_result("missing", false, Dictionary{}, 5));
  EXPECT_EQ(p.current_hp, 6);
  // Overkill stops at 0; hit points don't go negative.
  p.apply_damage(Dictionary{{"total", 40}});
  EXPECT_EQ(p.current_hp, 0);
}

TEST(PF2eItemBonusProfile, FactoriesAndModifiers) {
  // The numbers are the item bonus, the dexterity cap and the speed penalty, in that order.
  const PF2eItemBonusProfile armor = PF2eItemBonusProfile::armor("patched leather", 1, 3, 5);
  const std::vector<PF2eModifier> ac = armor.modifiers_for("ARMOR_CLASS");
  // Stops the test here if the list is empty, since `ac[0]` below would read past its end.
  ASSERT_EQ(ac.size(), 1u);
  EXPECT_EQ(ac[0], PF2eModifier(1, "item", "patched leather"));
  EXPECT_TRUE(armor.modifiers_for("attack_roll").empty());
  EXPECT_EQ(armor.to_dictionary(), (Dictionary{{"source", "patched leather"},
                                               {"bonuses", Dictionary{{"armor_class", 1}}},
                                               {"dexterity_cap", 3},
                                               {"speed_penalty", 5},
                                               {"damage_dice_bonus", 0}}));

  // A potency of 0 still writes its `attack_roll` entry, while the last argument becomes extra
  // damage dice. A dexterity cap of -1 means there is none; 0 would be a real cap.
  const PF2eItemBonusProfile potency = PF2eItemBonusProfile::weapon_potency("+1 striking", 0, 1);
  EXPECT_EQ(potency.to_dictionary(), (Dictionary{{"source", "+1 striking"},
                                                 {"bonuses", Dictionary{{"attack_roll", 0}}},
                                                 {"dexterity_cap", -1},
                                                 {"speed_penalty", 0},
                                                 {"damage_dice_bonus", 1}}));
  EXPECT_EQ(PF2eItemBonusProfile::skill_item("tools", 2).modifiers_for("skill_check")[0].amount, 2);

  // Bonus names are put in lower case, a bonus without a name is dropped, and a value that isn't a
  // number counts as 0 but keeps its entry.
  const PF2eItemBonusProfile odd("charm",
                                 Dictionary{{"Perception", 1}, {"", 4}, {"saving_throw", "x"}});
  EXPECT_EQ(odd.to_dictionary().get_dict("bonuses"),
            (Dictionary{{"perception", 1}, {"saving_throw", 0}}));
}

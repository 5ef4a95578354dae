/*
 * Pins the weapon's arithmetic: cleaned-up fields, range penalties, attack modifiers, damage and
 * the extra dice of critical traits. Weapons come from the ready-made factories or from the
 * constructor where odd input is wanted, and attributes are passed by pointer, so a missing
 * character can be tested too. The numbers build on each other: traits decide which attribute
 * applies and which penalty steps count, and the resulting modifier feeds the strike or damage
 * total.
 */
#include "rules/pf2e_weapon.h"

#include <gtest/gtest.h>

using namespace vellicor;
using engine::Dictionary;

namespace {

// Sets just the two attributes these tests read; dexterity is 0 unless given.
PF2eAttributes attrs(int64_t strength, int64_t dexterity = 0) {
  PF2eAttributes a;
  a.set_modifier("strength", strength);
  a.set_modifier("dexterity", dexterity);
  return a;
}

}  // namespace

TEST(PF2eWeapon, FactoriesAndNormalisedFields) {
  const PF2eWeapon bow = PF2eWeapon::longbow();
  const Dictionary d = bow.to_dictionary();
  EXPECT_EQ(d.get_string("name"), "Longbow");
  EXPECT_EQ(d.get_string("type"), "ranged");
  EXPECT_EQ(d.get_string("group"), "bow");
  EXPECT_EQ(d.get_string("hands"), "1+");
  EXPECT_EQ(d.get_int("range_increment"), 100);
  EXPECT_EQ(d.get_int("reload"), 0);
  EXPECT_EQ(d.get_string("ammunition"), "arrows");
  EXPECT_EQ(d.get_dict("traits"), (Dictionary{{"deadly", 10}, {"volley", 30}}));

  // Deliberately untidy input. Dice count and die size rise from 0 to 1, the negative range
  // becomes 0, and text is lower-cased. The damage letters are spelled out, " S " as slashing and
  // the versatile "b" as bludgeoning, and the trait with an empty name is dropped.
  const PF2eWeapon odd("Club", "MELEE", "Simple", "Club", "2", 0, 0, " S ",
                       Dictionary{{"Agile", true}, {"", true}, {"Versatile", "b"}}, -5, -1, "NONE");
  EXPECT_EQ(odd.damage_dice_count, 1);
  EXPECT_EQ(odd.damage_die_size, 1);
  EXPECT_EQ(odd.damage_type, "slashing");
  EXPECT_EQ(odd.range_increment, 0);
  EXPECT_EQ(odd.group, "club");
  EXPECT_EQ(odd.ammunition, "none");
  EXPECT_EQ(odd.traits(), (Dictionary{{"agile", true}, {"versatile", "bludgeoning"}}));
  EXPECT_TRUE(odd.has_trait("AGILE"));
  // An absent trait reads as nil, which keeps it apart from a trait that holds a value.
  EXPECT_TRUE(odd.trait_value("finesse").is_nil());
}

TEST(PF2eWeapon, RangeAndVolleyPenalties) {
  const PF2eWeapon longbow = PF2eWeapon::longbow();
  const PF2eWeapon dagger = PF2eWeapon::dagger();
  struct Case {
    const PF2eWeapon* weapon;
    int64_t distance;
    int64_t expected;
  };
  // Each range increment begun after the first costs 2. For the longbow, 201 feet lies in the
  // third increment, so -4, and 601 in the seventh, so -12. Its volley trait also costs 2 up to
  // and including 30 feet. A distance of -1 means none was given and costs nothing, volley
  // included.
  const Case cases[] = {
      {&longbow, 30, -2},  {&longbow, 31, 0},   {&longbow, 100, 0},   {&longbow, 150, -2},
      {&longbow, 200, -2}, {&longbow, 201, -4}, {&longbow, 600, -10}, {&longbow, 601, -12},
      {&longbow, -1, 0},   {&dagger, 15, -2},   {&dagger, 10, 0},     {&dagger, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.weapon->range_modifier(c.distance), c.expected) << c.distance;

  // The thrown increment also reaches a melee Strike given a distance.
  const PF2eAttributes a = attrs(2, 3);
  // Comparing with the same Strike without a distance isolates the range penalty: 15 feet is past
  // the dagger's first 10, so exactly 2 is lost.
  EXPECT_EQ(dagger.strike_modifier(&a, 1, 1, 1, false, {}, 15, false),
            dagger.strike_modifier(&a, 1, 1) - 2);
}

TEST(PF2eWeapon, AttackAttributeAndAgileSteps) {
  // Strength and dexterity differ on purpose, so each total shows which one was used: 1 + 3 = 4 or
  // 4 + 3 = 7.
  const PF2eAttributes a = attrs(1, 4);
  const PF2eWeapon shortsword = PF2eWeapon::shortsword();
  const PF2eWeapon longsword = PF2eWeapon::longsword();
  // Trained at level 1: +3 proficiency.
  EXPECT_EQ(shortsword.strike_modifier(&a, 1, 1), 4);
  EXPECT_EQ(shortsword.strike_modifier(&a, 1, 1, 1, true), 7);
  EXPECT_EQ(longsword.strike_modifier(&a, 1, 1, 1, true), 4);  // no finesse
  // The agile shortsword loses 4 and then 8 from its 7, while the longsword below loses 5 and then
  // 10 from its 4.
  EXPECT_EQ(shortsword.strike_modifier(&a, 1, 1, 2, true), 3);
  EXPECT_EQ(shortsword.strike_modifier(&a, 1, 1, 3, true), -1);
  EXPECT_EQ(longsword.strike_modifier(&a, 1, 1, 2), -1);
  EXPECT_EQ(longsword.strike_modifier(&a, 1, 1, 3), -6);
  // A thrown dagger uses dexterity, a bow always does.
  EXPECT_EQ(PF2eWeapon::dagger().strike_modifier(&a, 1, 1, 1, false, {}, -1, true), 7);
  EXPECT_EQ(PF2eWeapon::longbow().strike_modifier(&a, 1, 1), 7);
  // Without attributes only the proficiency of 3 is left.
  EXPECT_EQ(longsword.strike_modifier(nullptr, 1, 1), 3);
  // Bonuses of one type do not stack: the higher item bonus gives 4 + 2 = 6, not 7.
  EXPECT_EQ(
      longsword.strike_modifier(&a, 1, 1, 1, false,
                                {PF2eModifier::bonus(1, "item"), PF2eModifier::bonus(2, "item")}),
      6);
}

TEST(PF2eWeapon, DamageAttribute) {
  const PF2eWeapon composite = PF2eWeapon::composite_shortbow();
  struct Case {
    int64_t strength;
    int64_t composite;
  };
  // The composite bow adds half of a positive strength, rounded down, so 3 gives 1 and 1 gives 0,
  // but takes a negative one in full. The plain longbow ignores strength, and a thrown dagger
  // keeps all of it.
  for (const Case c : {Case{3, 1}, Case{4, 2}, Case{-1, -1}, Case{1, 0}}) {
    const PF2eAttributes a = attrs(c.strength);
    EXPECT_EQ(composite.damage_ability_modifier(&a), c.composite) << c.strength;
    EXPECT_EQ(PF2eWeapon::longbow().damage_ability_modifier(&a), 0);
    EXPECT_EQ(PF2eWeapon::longsword().damage_ability_modifier(&a), c.strength);
    EXPECT_EQ(PF2eWeapon::dagger().damage_ability_modifier(&a, true), c.strength);
  }
  EXPECT_EQ(PF2eWeapon::longsword().damage_ability_modifier(nullptr), 0);

  const PF2eAttributes weak = attrs(-3);
  // The negative roll is raised to 0 before strength is added, giving -3 and not -7. The total may
  // be negative, but the packet below stops at 0, where 1 - 3 would be -2.
  EXPECT_EQ(PF2eWeapon::longsword().damage_total(-4, &weak), -3);
  const PF2eDamageInstance packet = PF2eWeapon::longsword().damage_packet(1, &weak, "piercing");
  EXPECT_EQ(packet.amount, 0);
  EXPECT_EQ(packet.damage_type, "piercing");
  EXPECT_EQ(packet.categories, (std::vector<std::string>{"physical", "weapon"}));
}

TEST(PF2eWeapon, VersatileSelection) {
  const PF2eWeapon dagger = PF2eWeapon::dagger();
  EXPECT_EQ(dagger.selected_damage_type("s"), "slashing");
  EXPECT_EQ(dagger.selected_damage_type(" Slashing"), "slashing");
  // A type the weapon does not offer is no error; it falls back to the weapon's own, as does an
  // empty choice.
  EXPECT_EQ(dagger.selected_damage_type("bludgeoning"), "piercing");
  EXPECT_EQ(dagger.selected_damage_type(""), "piercing");
  EXPECT_EQ(PF2eWeapon::longsword().selected_damage_type("piercing"), "piercing");
  EXPECT_EQ(PF2eWeapon::longbow().selected_damage_type("slashing"), "piercing");
}

TEST(PF2eWeapon, CriticalTraitDiceFollowStriking) {
  const PF2eWeapon longbow = PF2eWeapon::longbow();
  struct Case {
    int64_t striking;
    int64_t count;
  };
  // The deadly dice number one less than the striking dice, held between 1 and 3: a count of 3
  // gives 2, while 2 gives 1 and 9 gives 3.
  for (const Case c : {Case{-3, 1}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{9, 3}}) {
    const auto dice = longbow.critical_trait_damage_dice(c.striking);
    ASSERT_EQ(dice.size(), 1u);
    EXPECT_EQ(dice[0].count, c.count) << c.striking;
    EXPECT_EQ(dice[0].die_size, 10);
    EXPECT_EQ(dice[0].to_dictionary(), (Dictionary{{"source", "deadly"},
                                                   {"count", c.count},
                                                   {"die_size", 10},
                                                   {"damage_type", "piercing"}}));
  }
  EXPECT_TRUE(PF2eWeapon::longsword().critical_trait_damage_dice(4).empty());

  // Fatal is listed first here, yet the deadly dice are expected first in the answer.
  const PF2eWeapon pick("Pick", "melee", "martial", "pick", "2", 1, 6, "piercing",
                        Dictionary{{"fatal", 10}, {"deadly", 8}});
  const auto both = pick.critical_trait_damage_dice(1);
  ASSERT_EQ(both.size(), 2u);
  // The source is a plain C string, so its text must be compared and not its address.
  EXPECT_STREQ(both[0].source, "deadly");
  EXPECT_EQ(both[1].to_dictionary(), (Dictionary{{"source", "fatal"},
                                                 {"count", 1},
                                                 {"die_size", 10},
                                                 {"damage_type", "piercing"},
                                                 {"replaces_weapon_die_size", true}}));
  // Fatal raises all three weapon dice from d6 to d10 on a critical hit; ordinary damage dice keep
  // their d6.
  EXPECT_EQ(
      pick.critical_damage_dice(3).to_dictionary(),
      (Dictionary{{"count", 3}, {"die_size", 10}, {"damage_type", "piercing"}, {"fatal", true}}));
  EXPECT_EQ(pick.damage_dice().to_dictionary(),
            (Dictionary{{"count", 1}, {"die_size", 6}, {"damage_type", "piercing"}}));
  EXPECT_EQ(pick.damage_dice(0).count, 1);

  // The fatal roll replaces the damage roll only for a fatal weapon.
  const PF2eAttributes a = attrs(2);
  // The given roll of 9 takes the place of 3, so 9 + 2 = 11. Without that option, or on a
  // longsword, the total stays 3 + 2 = 5; no doubling happens in this method.
  EXPECT_EQ(pick.critical_damage_total(3, &a, {}, false, Dictionary{{"fatal_damage_roll", 9}}), 11);
  EXPECT_EQ(pick.critical_damage_total(3, &a), 5);
  EXPECT_EQ(PF2eWeapon::longsword().critical_damage_total(3, &a, {}, false,
                                                          Dictionary{{"fatal_damage_roll", 9}}),
            5);
}

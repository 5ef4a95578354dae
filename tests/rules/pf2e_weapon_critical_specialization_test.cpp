/*
 * Pins the extra effect a critical hit gains from the weapon's group. A weapon and an option
 * record go into the resolver, which answers with descriptive effect records, immediate damage
 * packets, persistent damage packets and a damage sum. One table walks through the groups under
 * options that make them apply, a second test probes the conditions and clamps of single groups,
 * and the last covers weapons that gain nothing. The resolver is reached both through its typed
 * result and through its dictionary form, which must agree on what an empty answer looks like.
 */
#include "rules/pf2e_weapon_critical_specialization.h"

#include <gtest/gtest.h>

#include <string>

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Only the group, traits and dice count vary between tests; the d6 slashing damage and the rest
// stay fixed, so a difference in the result comes from those three.
PF2eWeapon of_group(const char* group, const Dictionary& traits = {}, int64_t dice = 1) {
  return PF2eWeapon("Test", "melee", "martial", group, "1", dice, 6, "slashing", traits);
}

// Each key is followed by a comma, in stored order, so a single text comparison covers names and
// order, and an empty record gives an empty text.
std::string keys_of(const Dictionary& d) {
  std::string out;
  for (const Variant& k : d.keys()) out += k.as_string() + ",";
  return out;
}

}  // namespace

// Every group with the options that make it apply, and the keys of its effect.
TEST(PF2eWeaponCriticalSpecialization, EveryGroup) {
  // The adjacent target's AC of 15 is just one below the attack total of 16, the closest case that
  // still qualifies.
  const Dictionary axe_options{{"adjacent_target_within_reach", true},
                               {"adjacent_target_ac", 15},
                               {"attack_total", 16},
                               {"weapon_damage_roll", 6}};
  const Dictionary saves{{"class_dc", 17}};
  // The roll of 4 and the item bonus of 1 add up to a bleed of 5 in the groups that use them.
  const Dictionary bleed{{"persistent_bleed_roll", 4}, {"item_bonus_to_attack", 1}};
  struct Case {
    const char* group;
    Dictionary options;
    const char* keys;
    // Immediate damage only: the axe repeats the weapon roll of 6 and the pick adds 2 for its one
    // die, while the bleeding groups expect 0 here and a persistent packet instead.
    int64_t damage;
    size_t damage_packets;
    size_t persistent_packets;
  };
  const Case cases[] = {
      {"axe", axe_options,
       "group,target,additional_damage,requires_ac_lower_than_attack_total,doubled,includes_"
       "bonuses,",
       6, 1, 0},
      {"sword", {}, "group,condition,duration,", 0, 0, 0},
      {"bow",
       {{"target_adjacent_to_surface", true}},
       "group,condition,pinned_to_surface,escape_action,escape_check,escape_dc,"
       "cannot_move_until_escape,",
       0,
       0,
       0},
      {"brawling", saves, "group,save,dc,condition_on_failed_save,condition_value,duration,", 0, 0,
       0},
      {"bomb",
       {{"has_splash_damage", true}},
       "group,splash_damage_radius_feet,requires_splash_damage,",
       0,
       0,
       0},
      {"crossbow", bleed, "group,persistent_damage_type,damage_die,item_bonus_to_damage,amount,", 0,
       0, 1},
      {"hammer", saves, "group,save,dc,condition_on_failed_save,", 0, 0, 0},
      {"flail", saves, "group,save,dc,condition_on_failed_save,", 0, 0, 0},
      {"spear", {}, "group,condition,condition_value,duration,", 0, 0, 0},
      {"polearm", {}, "group,forced_movement,distance_feet,direction,chosen_by,", 0, 0, 0},
      {"club", {}, "group,forced_movement,max_distance_feet,direction,chosen_by,", 0, 0, 0},
      {"shield", {}, "group,forced_movement,distance_feet,direction,chosen_by,", 0, 0, 0},
      {"sling", saves, "group,save,dc,condition_on_failed_save,condition_value,", 0, 0, 0},
      {"dart", bleed, "group,persistent_damage_type,damage_die,item_bonus_to_damage,amount,", 0, 0,
       1},
      {"knife", bleed, "group,persistent_damage_type,damage_die,item_bonus_to_damage,amount,", 0, 0,
       1},
      {"pick", {}, "group,additional_damage,damage_per_weapon_damage_die,", 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    const PF2eWeapon weapon = of_group(c.group);
    const auto r = PF2eWeaponCriticalSpecialization::resolve(&weapon, c.options);
    // Must stop the test on failure, since the next line indexes the first effect.
    ASSERT_EQ(r.effects.size(), 1);
    const Dictionary effect = r.effects[0].as_dict();
    EXPECT_EQ(keys_of(effect), c.keys);
    EXPECT_EQ(effect.get_string("group"), c.group);
    EXPECT_EQ(r.damage, c.damage);
    EXPECT_EQ(r.damage_packets.size(), c.damage_packets);
    EXPECT_EQ(r.persistent_damage_packets.size(), c.persistent_packets);
    // The rows whose effect has this key are given a class DC of 17. The bow names its number
    // "escape_dc", so it is not checked here.
    if (effect.has("dc")) {
      EXPECT_EQ(effect.get_int("dc"), 17);
    }
  }
}

TEST(PF2eWeaponCriticalSpecialization, GroupDetails) {
  const PF2eWeapon axe = of_group("axe");
  // An AC equal to the attack total is not enough; the axe needs a strictly lower one. The same
  // record is then changed step by step, so later checks keep the earlier settings.
  Dictionary options{{"adjacent_target_within_reach", true},
                     {"adjacent_target_ac", 16},
                     {"attack_total", 16},
                     {"weapon_damage_roll", 6}};
  EXPECT_TRUE(PF2eWeaponCriticalSpecialization::resolve(&axe, options).effects.empty());
  options.set("adjacent_target_ac", 15);
  auto r = PF2eWeaponCriticalSpecialization::resolve(&axe, options);
  ASSERT_EQ(r.damage_packets.size(), 1u);
  EXPECT_EQ(r.damage_packets[0].amount, 6);
  // The group name closes the list, after the general categories.
  EXPECT_EQ(r.damage_packets[0].categories,
            (std::vector<std::string>{"physical", "weapon", "critical_specialization", "axe"}));
  EXPECT_TRUE(r.damage_to_adjacent_creature);
  // The AC still qualifies at this point, so it is the negative damage roll alone that removes the
  // effect.
  options.set("weapon_damage_roll", -3);
  EXPECT_TRUE(PF2eWeaponCriticalSpecialization::resolve(&axe, options).effects.empty());

  // Pick: 2 per weapon damage die, by the option, else the striking count.
  const PF2eWeapon pick = of_group("pick", {}, 2);
  // Two dice on the weapon give 2 x 2 = 4, and a striking count of 3 gives 6 in place of the
  // weapon's own count. A dice count of 0 is raised to one die, hence 2.
  EXPECT_EQ(PF2eWeaponCriticalSpecialization::resolve(&pick).damage, 4);
  EXPECT_EQ(PF2eWeaponCriticalSpecialization::resolve(&pick, {{"striking_dice_count", 3}}).damage,
            6);
  EXPECT_EQ(
      PF2eWeaponCriticalSpecialization::resolve(&pick, {{"weapon_damage_dice_count", 0}}).damage,
      2);

  // Crossbow: no bleed without an amount; the die and the packet otherwise.
  const PF2eWeapon crossbow = of_group("crossbow");
  EXPECT_TRUE(PF2eWeaponCriticalSpecialization::resolve(&crossbow).effects.empty());
  r = PF2eWeaponCriticalSpecialization::resolve(
      &crossbow, {{"persistent_bleed_roll", 4}, {"item_bonus_to_attack", 1}});
  EXPECT_EQ(r.effects[0].as_dict().get_string("damage_die"), "1d8");
  EXPECT_EQ(r.effects[0].as_dict().get_int("amount"), 5);
  ASSERT_EQ(r.persistent_damage_packets.size(), 1u);
  // This refers into the result's own packet list, so it must not be used once r is assigned again
  // for the knife below.
  const PF2eDamageInstance& bleed = r.persistent_damage_packets[0];
  EXPECT_EQ(bleed.amount, 5);
  EXPECT_EQ(bleed.damage_type, "bleed");
  EXPECT_TRUE(bleed.persistent);
  EXPECT_EQ(bleed.flat_check_dc, 15);
  EXPECT_EQ(bleed.categories,
            (std::vector<std::string>{"physical", "critical_specialization", "crossbow"}));
  const PF2eWeapon knife = of_group("knife");
  // Without an item bonus the roll of 2 is enough for a bleed. The knife differs from the crossbow
  // in its die, 1d6 against 1d8.
  r = PF2eWeaponCriticalSpecialization::resolve(&knife, {{"persistent_bleed_roll", 2}});
  EXPECT_EQ(r.effects[0].as_dict().get_string("damage_die"), "1d6");
  EXPECT_EQ(r.persistent_damage_packets[0].categories.back(), "knife");

  // Bow: pinned only against a surface, and not what can slip free.
  const PF2eWeapon bow = of_group("bow");
  EXPECT_TRUE(PF2eWeaponCriticalSpecialization::resolve(&bow).effects.empty());
  // Each of these options cancels the pin by itself, although the surface is there.
  for (const char* key :
       {"target_incorporeal", "target_liquid", "target_can_escape_without_effort"})
    EXPECT_TRUE(PF2eWeaponCriticalSpecialization::resolve(
                    &bow, {{"target_adjacent_to_surface", true}, {key, true}})
                    .effects.empty())
        << key;

  // Bomb: the trait decides unless the option is given.
  const PF2eWeapon dud = of_group("bomb");
  // The capital letter also shows that the group is matched without regard to case.
  const PF2eWeapon splashy = of_group("Bomb", {{"splash", 2}});
  EXPECT_TRUE(PF2eWeaponCriticalSpecialization::resolve(&dud).effects.empty());
  EXPECT_EQ(PF2eWeaponCriticalSpecialization::resolve(&splashy).effects.size(), 1);
  // An explicit false outranks the splash trait, just as an explicit true makes up for its absence
  // in the table above.
  EXPECT_TRUE(PF2eWeaponCriticalSpecialization::resolve(&splashy, {{"has_splash_damage", false}})
                  .effects.empty());

  // Durations differ between groups.
  const PF2eWeapon brawling = of_group("brawling");
  EXPECT_EQ(PF2eWeaponCriticalSpecialization::resolve(&brawling).effects[0].as_dict().get_string(
                "duration"),
            "until_end_of_next_turn");
  // A negative class DC is raised to 0, and the effect itself remains.
  EXPECT_EQ(PF2eWeaponCriticalSpecialization::resolve(&brawling, {{"class_dc", -3}})
                .effects[0]
                .as_dict()
                .get_int("dc"),
            0);
}

TEST(PF2eWeaponCriticalSpecialization, NoEffect) {
  const PF2eWeapon unknown = of_group("whip");
  const PF2eWeapon none = of_group("");
  // An unknown group, an empty group and no weapon at all must give the same record, with all four
  // keys present so that callers can read them without a check. The cast gives the null entry the
  // same pointer type as the others, which a braced list in a range loop requires.
  for (const PF2eWeapon* w : {&unknown, &none, static_cast<const PF2eWeapon*>(nullptr)}) {
    const Dictionary d = PF2eWeaponCriticalSpecialization::resolve_record(w);
    EXPECT_EQ(d, (Dictionary{{"effects", Array()},
                             {"damage_packets", Array()},
                             {"persistent_damage_packets", Array()},
                             {"damage", 0}}));
  }
  // The contrast to the cases above: an effect that only sets a condition fills the effects list
  // and leaves the damage at 0.
  const PF2eWeapon sword = of_group("sword");
  const Dictionary d = PF2eWeaponCriticalSpecialization::resolve_record(&sword);
  EXPECT_EQ(d.get_array("effects"), (Array{Dictionary{{"group", "sword"},
                                                      {"condition", "off_guard"},
                                                      {"duration", "until_start_of_next_turn"}}}));
  EXPECT_EQ(d.get_int("damage"), 0);
  // Record packets are packet objects, like the damage resolver takes.
  const PF2eWeapon pick = of_group("pick");
  const Array packets =
      PF2eWeaponCriticalSpecialization::resolve_record(&pick).get_array("damage_packets");
  ASSERT_EQ(packets.size(), 1);
  // The cast back to a packet yields null for any other kind of value, so this has to hold before
  // the amount is read.
  ASSERT_TRUE(packets[0].as<PF2eDamageInstance>());
  EXPECT_EQ(packets[0].as<PF2eDamageInstance>()->amount, 2);
}

// Armor (AC, check and Speed penalties, the suit's own HP), the shield object
// (raising, Shield Block, breaking), the sturdy shield tiers and the
// reinforcing rune.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/pf2e_armor.h"
#include "rules/pf2e_attributes.h"
#include "rules/pf2e_item_durability.h"
#include "rules/pf2e_proficiency.h"
#include "rules/pf2e_shield.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Flattens each modifier to "type source amount", so one comparison checks the contents as well as
// the order in which they are listed.
std::vector<std::string> describe(const std::vector<PF2eModifier>& mods) {
  std::vector<std::string> out;
  for (const PF2eModifier& m : mods)
    out.push_back(m.type + " " + m.source + " " + std::to_string(m.amount));
  return out;
}

// Builds the record expected from take_item_damage. The `after` value is the damage that got past
// Hardness, not the HP lost, so it can exceed the HP that remained.
Dictionary item_damage(int64_t incoming, int64_t hardness, int64_t after, int64_t hp, bool broken,
                       bool destroyed) {
  return Dictionary{{"incoming_damage", incoming},
                    {"hardness", hardness},
                    {"damage_after_hardness", after},
                    {"current_hp", hp},
                    {"broken", broken},
                    {"destroyed", destroyed}};
}

}  // namespace

// Broken means HP at or below the threshold, with one exception: a threshold of 0 does not break
// an item that still has HP.
TEST(PF2eItemDurability, BrokenAtTheThresholdDestroyedAtZero) {
  struct Case {
    int64_t max_hp, bt, hp;
    bool broken, destroyed;
  };
  // A threshold of 30 on a 20 HP item is cut to 20, so that item is broken even at full HP. The
  // last row has no HP at all and a current value of -1, and counts as both broken and destroyed.
  for (const Case& c :
       {Case{20, 10, 11, false, false}, Case{20, 10, 10, true, false}, Case{20, 0, 1, false, false},
        Case{20, 0, 0, true, true}, Case{20, 30, 20, true, false}, Case{0, 0, -1, true, true}}) {
    const auto d = rules::ItemDurability::make(3, c.max_hp, c.bt, c.hp);
    EXPECT_EQ(d.broken, c.broken) << c.hp;
    EXPECT_EQ(d.destroyed, c.destroyed) << c.hp;
    EXPECT_LE(d.broken_threshold, d.max_hp);
  }
  // Negative damage gives 0 and not a negative remainder, which would otherwise act as healing
  // when subtracted from HP.
  EXPECT_EQ(rules::ItemDurability::damage_after_hardness(-7, 3), 0);
  EXPECT_EQ(rules::ItemDurability::damage_after_hardness(10, 3), 7);
}

// The 18 is 10, plus 1 for the leather, plus Dexterity 5 capped at 4, plus 3 for trained at level
// 1.
TEST(PF2eArmor, ArmorClassWithCapsAndRanks) {
  PF2eAttributes dex5(Dictionary{{"dexterity", 5}});
  const auto leather = PF2eArmor::leather_armor();
  // Without Dexterity the sum is 10 + 1 + 3 = 14.
  EXPECT_EQ(leather->armor_class(&dex5, PF2eProficiency::TRAINED, 1), 18);
  // No attributes object reads every attribute as 0.
  EXPECT_EQ(leather->armor_class(nullptr, PF2eProficiency::TRAINED, 1), 14);
  // The armor's item bonus competes with another item bonus; only the highest counts.
  EXPECT_EQ(leather->armor_class(&dex5, PF2eProficiency::TRAINED, 1,
                                 {PF2eModifier::bonus(2, PF2eModifier::TYPE_ITEM, "ring")}),
            19);
  struct Case {
    int64_t cap, dex, effective;
  };
  // A cap of -1 means no cap, so 6 stays 6, while a cap of 0 is a real limit that turns 3 into 0.
  // The cap only lowers: a modifier of -2 under a cap of 0 stays -2.
  for (const Case& c : {Case{-1, 6, 6}, Case{0, 3, 0}, Case{0, -2, -2}, Case{2, 4, 2}}) {
    const PF2eArmor armor("Test", "light", "", 1, c.cap, 0, 0, 0, 1, 10, 5);
    EXPECT_EQ(armor.effective_dexterity_modifier(c.dex), c.effective) << c.cap << " " << c.dex;
  }
}

TEST(PF2eArmor, ConstructorNormalisesTheFields) {
  // Check and Speed penalties are kept as positive sizes whatever sign they came with, so -2 and
  // -10 become 2 and 10. Negative AC bonus and Hardness become 0, but the cap and the Strength
  // threshold keep their sign. Threshold 99 and HP 500 are both cut to the maximum of 30, which
  // leaves this armor broken at full HP.
  const PF2eArmor armor("Odd Plate", "HEAVY", "Plate", -3, -4, -2, -10, -1, -5, 30, 99, 500);
  EXPECT_EQ(armor.to_dictionary(), (Dictionary{{"name", "Odd Plate"},
                                               {"category", "heavy"},
                                               {"group", "plate"},
                                               {"ac_bonus", 0},
                                               {"dexterity_cap", -4},
                                               {"check_penalty", 2},
                                               {"speed_penalty", 10},
                                               {"strength_threshold", -1},
                                               {"hardness", 0},
                                               {"max_hp", 30},
                                               {"broken_threshold", 30},
                                               {"current_hp", 30},
                                               {"broken", true},
                                               {"destroyed", false}}));
  // An armor built without arguments already counts as destroyed and so lists no AC modifiers, not
  // even an item bonus of 0.
  const PF2eArmor bare;
  EXPECT_TRUE(bare.destroyed);
  EXPECT_TRUE(bare.modifiers_for_armor_class().empty());
}

// Penalties are stored as positive sizes, but skill_check_penalty answers with the signed number
// to add to a roll, while effective_speed_penalty answers with a size to subtract.
TEST(PF2eArmor, CheckAndSpeedPenaltiesWithTheStrengthThreshold) {
  const auto leather = PF2eArmor::leather_armor();
  struct Check {
    const char* attribute;
    int64_t strength;
    bool attack;
    int64_t penalty;
  };
  // Leather's penalty vanishes once Strength reaches 0. Below that it touches only Strength and
  // Dexterity checks, in any letter case, and it is left off when the check is an attack.
  // Intelligence is unaffected.
  for (const Check& c : {Check{"dexterity", -1, false, -1}, Check{"Strength", -1, false, -1},
                         Check{"dexterity", -1, true, 0}, Check{"intelligence", -1, false, 0},
                         Check{"dexterity", 0, false, 0}}) {
    EXPECT_EQ(leather->skill_check_penalty(c.attribute, c.strength, c.attack), c.penalty)
        << c.attribute << " " << c.strength;
  }
  const auto scale = PF2eArmor::scale_mail();
  struct Speed {
    int64_t base, strength, bonuses, penalty, speed;
  };
  // Strength 2 removes the whole 5 ft penalty of the scale mail, and 1 leaves it in place. The
  // result never falls below 5, so base 5 stays 5 instead of reaching 0, and bonuses count as
  // well: 25 + 10 - 5 = 30.
  for (const Speed& s : {Speed{25, 2, 0, 0, 25}, Speed{25, 1, 0, 5, 20}, Speed{5, 1, 0, 5, 5},
                         Speed{25, 1, 10, 5, 30}}) {
    EXPECT_EQ(scale->effective_speed_penalty(s.strength), s.penalty) << s.strength;
    EXPECT_EQ(scale->adjusted_speed(s.base, s.strength, s.bonuses), s.speed) << s.base;
  }
  // Falling far short of the threshold does not create a Speed penalty where the armor has none.
  EXPECT_EQ(leather->effective_speed_penalty(-5), 0);
}

// One suit carries its HP through the whole sequence, so the order of the hits matters: 36, 36,
// 36, 18, 0.
TEST(PF2eArmor, ScaleMailBreaksThenIsDestroyed) {
  const auto scale = PF2eArmor::scale_mail();
  EXPECT_EQ(scale->take_item_damage(9), item_damage(9, 9, 0, 36, false, false));
  // Negative incoming damage is recorded as 0, so the record never shows a negative hit.
  EXPECT_EQ(scale->take_item_damage(-4), item_damage(0, 9, 0, 36, false, false));
  // Of the 27, Hardness stops 9 and 18 gets through, which leaves 18 HP. That is exactly the
  // broken threshold, and reaching it is enough.
  EXPECT_EQ(scale->take_item_damage(27), item_damage(27, 9, 18, 18, true, false));
  // Broken armor keeps its item bonus of 3 and gains a separate status penalty. The two have
  // different types, so both count.
  EXPECT_EQ(describe(scale->modifiers_for_armor_class()),
            (std::vector<std::string>{"item Scale Mail 3", "status broken armor -2"}));
  // The 36 past Hardness is more than the 18 HP left, so HP stops at 0 while the record still
  // reports 36.
  EXPECT_EQ(scale->take_item_damage(45), item_damage(45, 9, 36, 0, true, true));
  EXPECT_TRUE(scale->modifiers_for_armor_class().empty());
  // Destroyed is final; the record still reports the damage past Hardness.
  EXPECT_EQ(scale->take_item_damage(20), item_damage(20, 9, 11, 0, true, true));

  struct Case {
    const char* category;
    int64_t penalty;
  };
  // The size of the penalty goes by category, matched in any letter case, and a category outside
  // the three gives none. With Hardness 0 and 10 HP, a hit of 5 lands exactly on the threshold of
  // 5.
  for (const Case& c : {Case{"light", 1}, Case{"Medium", 2}, Case{"heavy", 3}, Case{"robe", 0}}) {
    PF2eArmor armor("A", c.category, "", 1, -1, 0, 0, 0, 0, 10, 5);
    // The penalty exists only while the armor is broken, so it has to read 0 before the hit.
    EXPECT_EQ(armor.broken_status_penalty(), 0);
    armor.take_item_damage(5);
    EXPECT_EQ(armor.broken_status_penalty(), c.penalty) << c.category;
  }
}

// One shield is raised once and blocks three times: a block does not lower it, and its HP carries
// over from hit to hit.
TEST(PF2eShield, RaiseBlockAndBreak) {
  const auto shield = PF2eShield::steel_shield();
  EXPECT_EQ(shield->current_ac_bonus(), 0);
  EXPECT_EQ(shield->raise_shield(), (Dictionary{{"spent_actions", 1},
                                                {"raised", true},
                                                {"ac_bonus", 2},
                                                {"duration", "until_start_of_next_turn"}}));
  // The damage left after Hardness goes in full to both the character and the shield, so a single
  // `rest` fills both fields.
  auto block = [](int64_t incoming, int64_t prevented, int64_t rest, int64_t hp, bool broken) {
    return Dictionary{{"blocked", true},        {"incoming_damage", incoming},
                      {"prevented", prevented}, {"character_damage", rest},
                      {"shield_damage", rest},  {"current_hp", hp},
                      {"broken", broken},       {"destroyed", false}};
  };
  // Prevented damage is limited to what came in: a hit of 3 prevents 3, not the full Hardness of
  // 5. The 12 then leaves 7 for each side and takes the shield from 20 to 13.
  EXPECT_EQ(shield->shield_block(3, "bludgeoning"), block(3, 3, 0, 20, false));
  EXPECT_EQ(shield->shield_block(12, "slashing"), block(12, 5, 7, 13, false));
  // The 3 that gets through brings the shield from 13 to 10, its broken threshold, and breaking
  // lowers it at once.
  EXPECT_EQ(shield->shield_block(8, "Piercing"), block(8, 5, 3, 10, true));
  EXPECT_FALSE(shield->raised);
  EXPECT_EQ(shield->current_ac_bonus(), 0);
  // A broken shield cannot be raised, yet the record still reports the action as spent.
  const Dictionary again = shield->raise_shield();
  EXPECT_FALSE(again.get_bool("raised"));
  EXPECT_EQ(again.get_int("ac_bonus"), 0);
  EXPECT_EQ(again.get_int("spent_actions"), 1);

  const auto lowered = PF2eShield::steel_shield();
  lowered->raise_shield();
  // The start of the owner's next turn ends the raise, so the AC bonus has to be bought again each
  // turn.
  lowered->start_turn();
  EXPECT_EQ(lowered->current_ac_bonus(), 0);
}

// A block needs a raised shield, damage from an attack, and a physical kind named either by the
// type or by a category. Each refused row fails one of these.
TEST(PF2eShield, BlocksOnlyPhysicalDamageFromAttacks) {
  struct Case {
    const char* name;
    const char* type;
    std::vector<std::string> categories;
    bool from_attack;
    bool raised;
    bool blocked;
  };
  // The last two rows show that a category is enough when the type is not physical, either the
  // general "Physical" in any letter case or a specific kind such as piercing.
  const std::vector<Case> cases = {
      {"fire", "fire", {}, true, true, false},
      {"outside an attack", "slashing", {}, false, true, false},
      {"no type nor categories", "", {}, true, true, false},
      {"lowered", "slashing", {}, true, false, false},
      {"fire marked physical", "fire", {"Physical"}, true, true, true},
      {"any type with piercing", "sonic", {"piercing"}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shield = PF2eShield::steel_shield();
    if (c.raised) shield->raise_shield();
    const Dictionary r = shield->shield_block(9, c.type, c.categories, c.from_attack);
    EXPECT_EQ(r.get_bool("blocked"), c.blocked);
    // A blocked 9 leaves 9 - 5 = 4 for the character and 4 for the shield. A refused block passes
    // all 9 to the character and leaves the shield at 20.
    EXPECT_EQ(r.get_int("character_damage"), c.blocked ? 4 : 9);
    EXPECT_EQ(r.get_int("shield_damage"), c.blocked ? 4 : 0);
    EXPECT_EQ(r.get_int("current_hp"), c.blocked ? 16 : 20);
  }
  const auto direct = PF2eShield::steel_shield();
  // Direct damage does not need a raised shield. Repeating the hit on the destroyed shield gives
  // the same record, with HP held at 0.
  EXPECT_EQ(direct->take_item_damage(30), item_damage(30, 5, 25, 0, true, true));
  EXPECT_EQ(direct->take_item_damage(30), item_damage(30, 5, 25, 0, true, true));
  EXPECT_TRUE(PF2eShield().destroyed);
}

TEST(PF2eSpecificShields, SturdyTiersAndStates) {
  // Tier names are trimmed and lower-cased before the lookup, and the normalised form is what
  // "tier" reports.
  const Dictionary greater = PF2eSpecificShields::sturdy_shield("  Greater ");
  EXPECT_EQ(greater, (Dictionary{{"name", "Sturdy Shield (Greater)"},
                                 {"level", 13},
                                 {"price_cp", 300000},
                                 {"hardness", 15},
                                 {"max_hp", 120},
                                 {"broken_threshold", 60},
                                 {"can_use", true},
                                 {"reason", ""},
                                 {"tier", "greater"},
                                 {"item_type", "shield"},
                                 {"item_category", "specific_shield"},
                                 {"specific_item", true},
                                 {"base_shield", "steel_shield"},
                                 {"usage", "held in 1 hand"},
                                 {"bulk", 1},
                                 {"ac_bonus", 2},
                                 {"traits", Array{"magical"}},
                                 {"source", "GM Core"},
                                 {"source_url", PF2eSpecificShields::SOURCE_URL}}));
  for (const char* tier : {"minor", "lesser", "moderate", "greater", "major", "supreme"})
    EXPECT_TRUE(PF2eSpecificShields::sturdy_shield(tier).get_bool("can_use")) << tier;
  // An unknown tier is echoed back normalised, with the inner space turned into an underscore, in
  // a short record without any statistics.
  EXPECT_EQ(
      PF2eSpecificShields::sturdy_shield("Ultra Heavy"),
      (Dictionary{
          {"can_use", false}, {"reason", "unknown_sturdy_shield_tier"}, {"tier", "ultra_heavy"}}));

  struct Case {
    Variant hp;
    int64_t current;
    bool broken, destroyed;
  };
  // The minor tier has 64 HP and breaks at 32. No override means full HP, while values outside 0
  // to 64 are pulled to the nearer end.
  for (const Case& c :
       {Case{Variant(), 64, false, false}, Case{32, 32, true, false}, Case{0, 0, true, true},
        Case{500, 64, false, false}, Case{-3, 0, true, true}}) {
    // The Hardness override is there to be ignored: only the tier's own 8 may come out, whatever
    // the caller sends.
    Dictionary overrides{{"hardness", 99}};
    if (!c.hp.is_nil()) overrides.set("current_hp", c.hp);
    const Dictionary state = PF2eSpecificShields::shield_state("minor", overrides);
    EXPECT_EQ(state.get_int("current_hp"), c.current) << c.hp.stringify();
    EXPECT_EQ(state.get_bool("broken"), c.broken);
    EXPECT_EQ(state.get_bool("destroyed"), c.destroyed);
    EXPECT_EQ(state.get_int("hardness"), 8);
    // The 19 keys of the tier record plus current_hp, broken and destroyed make 22, so an override
    // that leaked in as a new key would be noticed.
    EXPECT_EQ(state.keys().size(), 22);
  }
  EXPECT_EQ(PF2eSpecificShields::shield_state("mega").get_string("reason"),
            "unknown_sturdy_shield_tier");
}

// A rune adds to Hardness, HP and threshold and then holds each to its own maximum. The minor rune
// turns 5, 20 and 10 into 8, 64 and 32.
TEST(PF2eShieldRunes, ReinforcingTheSteelShield) {
  const Dictionary steel{{"name", "Steel Shield"}, {"item_type", "shield"},
                         {"ac_bonus", 2},          {"hardness", 5},
                         {"max_hp", 20},           {"broken_threshold", 10}};
  struct Case {
    const char* name;
    Dictionary shield;
    Variant rune;
    int64_t hardness, max_hp, bt, current;
    bool capped;
  };
  Dictionary damaged = steel;
  // The rune raises current HP by the same amount as the maximum, so earlier damage stays: 15 + 64
  // = 79 out of 84, still 5 short.
  damaged.set("current_hp", 15);
  Dictionary sturdy = PF2eSpecificShields::shield_state("greater");
  // The sturdy row shows that the maximum can also pull a shield down, from 15, 120 and 60 to 8,
  // 64 and 32. In the last row the record's own increase of 20 replaces the catalog's 44, giving
  // 40 HP, while Hardness and threshold still come from the catalog.
  const std::vector<Case> cases = {
      {"minor", steel, "minor", 8, 64, 32, 64, false},
      {"moderate", steel, " Moderate ", 8, 84, 42, 84, false},
      {"moderate on a damaged shield", damaged, "moderate", 8, 84, 42, 79, false},
      {"greater sturdy with minor", sturdy, "minor", 8, 64, 32, 64, true},
      {"hp and bt", Dictionary{{"item_type", "Shield"}, {"hardness", 5}, {"hp", 20}, {"bt", 10}},
       "minor", 8, 64, 32, 64, false},
      {"record over the catalog", steel, Dictionary{{"key", "minor"}, {"hp_increase", 20}}, 8, 40,
       32, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary r = PF2eShieldRunes::apply_reinforcing_rune(c.shield, c.rune);
    // Stops at a refused rune, whose reason is printed, since the figures below only mean
    // something after a successful etch.
    ASSERT_TRUE(r.get_bool("can_apply")) << r.get_string("reason");
    EXPECT_EQ(r.get_int("hardness"), c.hardness);
    EXPECT_EQ(r.get_int("max_hp"), c.max_hp);
    EXPECT_EQ(r.get_int("broken_threshold"), c.bt);
    EXPECT_EQ(r.get_int("current_hp"), c.current);
    EXPECT_FALSE(r.get_bool("broken"));
    // Landing exactly on a maximum is not capping: the plain steel shield reaches 8, 64 and 32
    // with all three flags false, while the sturdy one is cut down to the same figures and sets
    // them.
    for (const char* key : {"capped_hardness", "capped_hp", "capped_bt"})
      EXPECT_EQ(r.get_bool(key), c.capped) << key;
  }
  const Dictionary minor = PF2eShieldRunes::apply_reinforcing_rune(sturdy, "minor");
  EXPECT_TRUE(minor.get_bool("specific_item"));
  EXPECT_EQ(minor.get_string("name"), "Sturdy Shield (Greater)");
  EXPECT_EQ(minor.get_string("rune_key"), "minor");
  // The base fields keep the shield's figures from before the rune, which matters here because the
  // final ones are lower.
  EXPECT_EQ(minor.get_int("base_hardness"), 15);
  EXPECT_EQ(minor.get_int("base_max_hp"), 120);
  EXPECT_EQ(minor.get_int("base_broken_threshold"), 60);
  EXPECT_EQ(minor.get_dict("rune"), PF2eShieldRunes::reinforcing_rune("minor"));
  // Without a "name" the result takes its name from "shield_name".
  EXPECT_EQ(PF2eShieldRunes::apply_reinforcing_rune(
                Dictionary{{"item_type", "shield"}, {"shield_name", "Buckler"}}, "minor")
                .get_string("name"),
            "Buckler");
}

// Each reason doubles as the expected verdict: empty text means the rune may be etched.
TEST(PF2eShieldRunes, EtchRefusals) {
  const Dictionary shield{{"item_type", "shield"}};
  struct Case {
    const char* name;
    Dictionary item;
    Variant rune;
    const char* reason;
  };
  // The property form is refused even with a known key. A record without a key passes on its
  // family or type alone, but when both are present the family decides, so a potency rune is not
  // rescued by its type.
  const std::vector<Case> cases = {
      {"property rune", shield, Dictionary{{"key", "minor"}, {"form", "Property"}},
       "shields_reject_property_runes"},
      {"armor", Dictionary{{"item_type", "armor"}}, "minor",
       "reinforcing_runes_only_etch_on_shields"},
      {"unknown key", shield, "mighty", "shields_only_accept_reinforcing_runes"},
      {"foreign record", shield, Dictionary{{"key", "striking"}},
       "shields_only_accept_reinforcing_runes"},
      {"family given", shield, Dictionary{{"rune_family", "Reinforcing"}, {"hp_increase", 5}}, ""},
      {"type given", shield, Dictionary{{"rune_type", "reinforcing"}}, ""},
      {"family wins over type", shield,
       Dictionary{{"rune_family", "potency"}, {"rune_type", "reinforcing"}},
       "shields_only_accept_reinforcing_runes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary r = PF2eShieldRunes::apply_reinforcing_rune(c.item, c.rune);
    EXPECT_EQ(r.get_string("reason"), c.reason);
    EXPECT_EQ(r.get_bool("can_apply"), std::string(c.reason).empty());
    // can_etch_rune takes a record and not a key, so only the rows with a record run it, and there
    // both functions must give the same reason.
    if (const Dictionary* record = c.rune.dict_ptr()) {
      EXPECT_EQ(PF2eShieldRunes::can_etch_rune(c.item, *record).get_string("reason"), c.reason);
    }
  }
  const Dictionary rune = PF2eShieldRunes::reinforcing_rune(" Supreme");
  EXPECT_EQ(rune.get_int("max_bt"), 80);
  EXPECT_EQ(rune.get_string("key"), "supreme");
  EXPECT_EQ(rune.get_string("source_url"), PF2eShieldRunes::SOURCE_URL);
  // An unknown key answers with an empty record, which callers can test for, and not with a
  // refusal code.
  EXPECT_TRUE(PF2eShieldRunes::reinforcing_rune("mythic").empty());
}

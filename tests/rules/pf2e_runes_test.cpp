// Weapon and armor runes: fundamental runes, the property rune summary with
// its duplicates, the etch test and the transfer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/pf2e_item_bonus_profile.h"
#include "rules/pf2e_runes.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Builds the nested shape that the rune calls read, with runes one level down under "runes".
// Callers in this file leave specific_item at false, so the cases about specific items write their
// records out by hand.
Dictionary weapon(Dictionary runes, bool specific = false) {
  return Dictionary{{"item_type", "weapon"}, {"specific_item", specific}, {"runes", runes}};
}

// The id joins key and level, so rune("a", 8) and rune("a", 15) share a key but come out as "a8"
// and "a15". That lets the expected lists tell duplicates apart.
Dictionary rune(const char* key, int level) {
  return Dictionary{
      {"id", std::string(key) + std::to_string(level)}, {"key", key}, {"level", level}};
}

// Keeps the order of the runes, so comparing the result checks their sequence as well as their
// membership. The entries have to be dictionaries, because dict_ptr() is dereferenced without a
// check.
std::vector<std::string> ids(const Array& runes) {
  std::vector<std::string> out;
  for (const Variant& r : runes) out.push_back(r.dict_ptr()->get_string("id"));
  return out;
}

}  // namespace

TEST(PF2eRunes, FundamentalRunes) {
  struct Case {
    const char* name;
    Dictionary runes;
    // potency is the expected value for three answers: the attack bonus, the property rune
    // capacity and the attack_roll entry of the profile. dice counts all weapon dice, including
    // the one a weapon has without runes.
    int64_t potency, dice;
  };
  // The striking text is matched loosely: capitals, outer blanks and a missing "striking" suffix
  // are all accepted. An unknown word such as "mighty" leaves the weapon at one die, and a potency
  // of -2 counts as 0 instead of lowering the attack.
  const std::vector<Case> cases = {
      {"greater striking", {{"weapon_potency", 2}, {"striking", "Greater Striking"}}, 2, 3},
      {"no runes", {}, 0, 1},
      {"striking", {{"weapon_potency", 1}, {"striking", " striking "}}, 1, 2},
      {"major", {{"weapon_potency", 3}, {"striking", "major"}}, 3, 4},
      {"unknown striking, negative potency",
       {{"weapon_potency", -2}, {"striking", "mighty"}},
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary r = PF2eRunes::weapon_runes(weapon(c.runes));
    EXPECT_EQ(r.get_int("attack_item_bonus"), c.potency);
    EXPECT_EQ(r.get_int("property_rune_capacity"), c.potency);
    EXPECT_EQ(r.get_int("weapon_damage_dice"), c.dice);
    // The bonus leaves out the weapon's own die: "Greater Striking" gives 3 dice and so a bonus of
    // 2, while a weapon with no runes gives 1 die and a bonus of 0.
    EXPECT_EQ(r.get_int("damage_dice_bonus"), c.dice - 1);
    // Compares the whole dictionary, so a key added to or dropped from the profile fails here. The
    // attack_roll entry must be present even when potency is 0.
    EXPECT_EQ(r.get_dict("item_bonus_profile"),
              (Dictionary{{"source", "weapon potency"},
                          {"bonuses", Dictionary{{"attack_roll", c.potency}}},
                          {"dexterity_cap", -1},
                          {"speed_penalty", 0},
                          {"damage_dice_bonus", c.dice - 1}}));
  }
  struct Armor {
    // Held as a Variant so that it can go straight into the rune dictionary and be printed by
    // stringify() on failure.
    Variant resilient;
    int64_t bonus;
  };
  for (const Armor& a : {Armor{"major", 3}, Armor{"Greater-Resilient", 2}, Armor{"resilient", 1},
                         Armor{"", 0}, Armor{"sturdy", 0}}) {
    // Potency stays at 1 while the resilient text varies, so a change in the saving throw bonus
    // can come from the resilient rune alone.
    const Dictionary r = PF2eRunes::armor_runes(
        {{"item_type", "armor"},
         {"runes", Dictionary{{"armor_potency", 1}, {"resilient", a.resilient}}}});
    EXPECT_EQ(r.get_int("armor_item_bonus"), 1);
    EXPECT_EQ(r.get_int("property_rune_capacity"), 1);
    EXPECT_EQ(r.get_int("saving_throw_item_bonus"), a.bonus) << a.resilient.stringify();
    // The expected profile is the same for all five texts, so the resilient rune must not leak
    // into it. It is built by the profile class itself, which ties the two classes together
    // without pinning the profile's contents.
    EXPECT_EQ(r.get_dict("item_bonus_profile"),
              PF2eItemBonusProfile::armor("armor potency", 1).to_dictionary());
  }
}

TEST(PF2eRunes, PropertyRuneSummaryKeepsTheHighestOfEachKey) {
  struct Case {
    const char* name;
    Dictionary item;
    std::vector<std::string> active, dormant, suppressed;
  };
  // In "A B A" the capacity is 1: a15 outranks a8, which is suppressed, then a15 takes the single
  // slot ahead of b8, although it is listed last. In "A twice" the keys match regardless of case
  // and the levels tie, so the earlier rune wins; the second slot stays free, yet A8 is still
  // suppressed. The shield has a weapon_potency of 3 but activates nothing. The junk text on the
  // armor appears in none of the three lists.
  const std::vector<Case> cases = {
      {"A B A",
       weapon(
           {{"weapon_potency", 1}, {"property", Array{rune("a", 8), rune("b", 8), rune("a", 15)}}}),
       {"a15"},
       {"b8"},
       {"a8"}},
      {"A twice",
       weapon({{"weapon_potency", 2}, {"property", Array{rune("a", 8), rune("A", 8)}}}),
       {"a8"},
       {},
       {"A8"}},
      {"shield",
       {{"item_type", "shield"},
        {"runes",
         Dictionary{{"weapon_potency", 3}, {"property", Array{rune("a", 1), rune("b", 1)}}}}},
       {},
       {"a1", "b1"},
       {}},
      {"armor, junk entries dropped",
       {{"item_type", " Armor"},
        {"runes", Dictionary{{"armor_potency", 2}, {"property", Array{"junk", rune("x", 3)}}}}},
       {"x3"},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary r = PF2eRunes::property_rune_summary(c.item);
    EXPECT_EQ(ids(r.get_array("active_property_runes")), c.active);
    EXPECT_EQ(ids(r.get_array("dormant_property_runes")), c.dormant);
    EXPECT_EQ(ids(r.get_array("suppressed_duplicate_property_runes")), c.suppressed);
    EXPECT_FALSE(r.get_bool("fundamental_runes_count_against_property_limit"));
  }
  EXPECT_EQ(PF2eRunes::property_rune_summary(
                weapon({{"weapon_potency", 1}, {"property", Array{rune("a", 1)}}}))
                .get_int("property_rune_capacity"),
            1);
  // The key comes from the id when absent, normalised; extra keys travel along.
  const Dictionary copied = PF2eRunes::property_rune_summary(
      weapon({{"weapon_potency", 1},
              {"property", Array{Dictionary{{"id", "Flaming Rune"}, {"note", 7}}}}}));
  // A missing level is filled in as 0, while the id keeps its original spelling even though the
  // key derived from it is lower case with an underscore.
  EXPECT_EQ(copied.get_array("active_property_runes")[0],
            Variant(Dictionary{
                {"id", "Flaming Rune"}, {"key", "flaming_rune"}, {"level", 0}, {"note", 7}}));
}

TEST(PF2eRunes, EtchAndTransfer) {
  const Dictionary property{{"form", "property"}, {"usage", "etched onto a weapon"}};
  struct Case {
    const char* name;
    Dictionary item, rune;
    const char* reason;
  };
  // The first row would also qualify as a specific item, so its reason shows that the shield check
  // comes before that one. The next two rows show that a specific weapon refuses property runes
  // but still takes fundamental ones. A rune that states a usage needs a matching item type; one
  // without a usage does not.
  const std::vector<Case> cases = {
      {"property on a specific shield",
       {{"item_type", "shield"}, {"specific_item", true}},
       {{"form", "Property"}},
       "shield_rejects_property_runes"},
      {"property on a specific weapon",
       {{"item_type", "weapon"}, {"specific_item", true}},
       property,
       "specific_item_rejects_property_runes"},
      {"fundamental on a specific weapon",
       {{"item_type", "weapon"}, {"specific_item", true}},
       {{"form", "fundamental"}, {"usage", "etched onto a Weapon"}},
       ""},
      {"armor rune on a weapon",
       {{"item_type", "weapon"}},
       {{"form", "property"}, {"usage", "etched onto armor"}},
       "incompatible_rune_usage"},
      {"usage on an item without type", {}, property, "incompatible_rune_usage"},
      {"no usage fits all", {{"item_type", "shield"}}, {{"form", "fundamental"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // can_etch is derived from whether the row has a reason, so a row cannot contradict itself.
    EXPECT_EQ(PF2eRunes::can_etch_rune(c.item, c.rune),
              (Dictionary{{"can_etch", std::string(c.reason).empty()}, {"reason", c.reason}}));
  }
  const Dictionary sword{{"id", "sword"}, {"item_type", "weapon"}};
  // The numeric id checks that the transfer reports item ids as text: 7 comes back as "7".
  const Dictionary axe{{"id", 7}, {"item_type", "weapon"}};
  Dictionary priced = property;
  // 995 does not divide evenly by ten, so it pins the rounding: a tenth is 99.5 and the expected
  // price is 99.
  priced.set("price_cp", 995);
  EXPECT_EQ(PF2eRunes::transfer_rune(priced, sword, axe),
            (Dictionary{{"can_transfer", true},
                        {"reason", ""},
                        {"source_item_id", "sword"},
                        {"target_item_id", "7"},
                        {"uses_craft_activity", true},
                        {"duration_days", 1},
                        {"transfer_price_cp", 99},
                        {"automatic_critical_failure", false}}));
  priced.set("from_runestone", true);
  // The price is still 995 here, so the 0 comes from the runestone flag. The source is an empty
  // record, which this call accepts.
  EXPECT_EQ(PF2eRunes::transfer_rune(priced, {}, axe).get_int("transfer_price_cp"), 0);
  // priced is shared by the calls, so the flag has to be reset or the refused transfer below would
  // not show its price of 99.
  priced.set("from_runestone", false);
  // The shield has no specific_item flag, so this also shows that an ordinary shield refuses
  // property runes. The refusal carries the etch reason, and still reports price, duration and
  // source item.
  const Dictionary refused =
      PF2eRunes::transfer_rune(priced, sword, {{"item_type", "shield"}, {"id", "buckler"}});
  EXPECT_FALSE(refused.get_bool("can_transfer"));
  EXPECT_EQ(refused.get_string("reason"), "shield_rejects_property_runes");
  EXPECT_TRUE(refused.get_bool("automatic_critical_failure"));
  EXPECT_EQ(refused.get_int("transfer_price_cp"), 99);
  EXPECT_EQ(refused.get_int("duration_days"), 1);
  EXPECT_TRUE(refused.get_bool("uses_craft_activity"));
  EXPECT_EQ(refused.get_string("source_item_id"), "sword");
}

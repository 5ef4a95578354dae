// Materials: durability by object kind and grade, item durability, crafting
// with precious materials, weapon materials, packet marking and adamantine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/pf2e_damage_instance.h"
#include "rules/pf2e_materials.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using MD = PF2eMaterialDurability;
using MT = PF2eMaterialDamageTraits;

// Item types fall into three categories here: shield, thin and thin_item give thin_item, wall and
// structure give structure, and other types such as armor, or none, give item. The category picks
// the figures, so one material has several rows: iron or steel is 5/20/10 as a thin item, 9/36/18
// as an item and 18/72/36 as a structure.
TEST(PF2eMaterialDurability, ProfilesByItemTypeGradeAndCategory) {
  struct Case {
    const char* material;
    const char* item_type;
    const char* grade;
    const char* key;
    const char* category;
    int64_t hardness, hp, bt;
  };
  // In each row the broken threshold is half the hit points, rounded down, which is how paper with
  // 1 HP gets 0. Names match whatever their case, blanks or hyphens. Stone has no grades, so the
  // grade "ignored" does not cause a refusal, while "Standard Grade" must still be read as
  // standard for silver.
  const std::vector<Case> cases = {
      {"Iron or Steel", "shield", "", "iron_or_steel", "thin_item", 5, 20, 10},
      {"iron-or-steel", "Wall", "", "iron_or_steel", "structure", 18, 72, 36},
      {"iron_or_steel", "", "", "iron_or_steel", "item", 9, 36, 18},
      {"wood", "structure", "", "wood", "structure", 10, 40, 20},
      {"paper", "thin", "", "paper", "thin_item", 0, 1, 0},
      {"stone", "thin_item", "ignored", "stone", "thin_item", 5, 16, 8},
      {"Silver", "shield", "Standard Grade", "silver", "thin_item", 5, 20, 10},
      {"dawnsilver", "armor", "high", "dawnsilver", "item", 12, 48, 24},
      {"Cold Iron", "wall", "low", "cold_iron", "structure", 18, 72, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.material) + " " + c.item_type);
    const Dictionary p = MD::material_profile(c.material, c.item_type, c.grade);
    // ASSERT leaves the whole test at the first refused row, because the figures below mean
    // nothing on a refusal; the printed reason tells which check refused.
    ASSERT_TRUE(p.get_bool("can_use")) << p.get_string("reason");
    EXPECT_EQ(p.get_string("item_category"), c.category);
    EXPECT_EQ(p.get_int("hardness"), c.hardness);
    EXPECT_EQ(p.get_int("max_hp"), c.hp);
    EXPECT_EQ(p.get_int("broken_threshold"), c.bt);
  }
  const Dictionary thin = MD::material_profile("iron_or_steel", "shield");
  // The thin form has a key of its own, so material_key can differ from the name that was passed
  // in.
  EXPECT_EQ(thin.get_string("material_key"), "thin_iron_or_steel");
  EXPECT_EQ(thin.get_string("source_url"), MD::COMMON_SOURCE_URL);
  // A threshold of 0 and no threshold at all look alike as numbers, so has_broken_threshold has to
  // be read before broken_threshold is used for paper.
  EXPECT_FALSE(MD::material_profile("paper").get_bool("has_broken_threshold"));

  const Dictionary silver = MD::material_profile("silver", "shield", "standard");
  EXPECT_EQ(silver.get_int("level"), 7);
  EXPECT_EQ(silver.get_int("object_price_cp_per_bulk"), 25000);
  // The flag marks a material that also counts as silver, so it is false for silver itself and
  // true for dawnsilver below.
  EXPECT_FALSE(silver.get_bool("silver_equivalent"));
  const Dictionary dawn = MD::material_profile("dawnsilver", "", "high");
  EXPECT_EQ(dawn.get_int("bulk_adjustment"), -1);
  EXPECT_TRUE(dawn.get_bool("silver_equivalent"));
  EXPECT_EQ(MD::material_profile("orichalcum", "", "high").get_int("self_repairs_after_hours"), 24);

  struct Refusal {
    const char* material;
    const char* grade;
    Dictionary expected;
  };
  // An ungraded adamantine is refused because its figures depend on the grade, and orichalcum is
  // refused for a grade it does not come in. For an unknown name the grade comes back empty even
  // though "high" was passed, while the name is still returned in its normalised form,
  // mithral_ish.
  for (const Refusal& r :
       {Refusal{"adamantine", "", {{"reason", "material_grade_required"}, {"grade", ""}}},
        Refusal{"Orichalcum",
                "standard",
                {{"reason", "material_grade_unavailable"},
                 {"material_key", "orichalcum"},
                 {"grade", "standard"}}},
        Refusal{"mithral-ish",
                "high",
                {{"reason", "unknown_material"}, {"material_key", "mithral_ish"}, {"grade", ""}}},
        Refusal{"", "", {{"reason", "unknown_material"}}}}) {
    const Dictionary p = MD::material_profile(r.material, "", r.grade);
    EXPECT_FALSE(p.get_bool("can_use")) << r.material;
    // Only the listed entries are compared, so a refusal may carry more keys than the row names.
    for (const auto& [k, v] : r.expected)
      EXPECT_EQ(p.get(k), v) << r.material << " " << k.stringify();
    // The category is filled in on a refusal too; an empty item type gives item.
    EXPECT_EQ(p.get_string("item_category"), "item");
  }
}

// Current hit points are held between 0 and the material's maximum, and the broken and destroyed
// flags are worked out from the held value, not from the raw input.
TEST(PF2eMaterialDurability, ItemDurabilityFollowsTheRule) {
  struct Case {
    Dictionary item;
    int64_t hp;
    bool broken, destroyed;
  };
  // Low-grade cold iron as a plain item has 36 HP and breaks at 18, so exactly 18 is already
  // broken. 50 is cut to 36, and a missing current_hp means undamaged. Paper goes straight from
  // whole at 1 to broken and destroyed at 0, and -4 is raised to 0.
  for (const Case& c :
       {Case{{{"material", "cold iron"}, {"grade", "low"}, {"current_hp", 18}}, 18, true, false},
        Case{{{"material", "cold iron"}, {"grade", "low"}, {"current_hp", 50}}, 36, false, false},
        Case{{{"material", "cold iron"}, {"grade", "low"}}, 36, false, false},
        Case{{{"material", "paper"}, {"current_hp", 1}}, 1, false, false},
        Case{{{"material", "paper"}, {"current_hp", 0}}, 0, true, true},
        Case{{{"material", "rope"}, {"current_hp", -4}}, 0, true, true}}) {
    SCOPED_TRACE(Variant(c.item).stringify());
    const Dictionary p = MD::item_durability_profile(c.item);
    EXPECT_EQ(p.get_int("current_hp"), c.hp);
    EXPECT_EQ(p.get_bool("broken"), c.broken);
    EXPECT_EQ(p.get_bool("destroyed"), c.destroyed);
  }
  const Dictionary named = MD::item_durability_profile(
      {{"material", "wood"}, {"item_type", "Thin Item"}, {"name", "Club"}});
  EXPECT_EQ(named.get_string("item_type"), "thin_item");
  EXPECT_EQ(named.get_string("item_name"), "Club");
  EXPECT_EQ(named.get_int("hardness"), 3);
  // A material refusal passes through unchanged, with no hit points or flags added, so can_use
  // must be checked before the durability fields are read.
  EXPECT_EQ(MD::item_durability_profile({{"material", "adamantine"}}),
            MD::material_profile("adamantine"));
}

TEST(PF2eMaterialDurability, GradesAndCrafting) {
  // Outer blanks, capitals and the word Grade are dropped before the lookup, and the result
  // reports the bare key, high.
  EXPECT_EQ(MD::grade_requirements(" High Grade "),
            (Dictionary{{"minimum_crafting_proficiency_rank", 4},
                        {"minimum_crafting_proficiency", "legendary"},
                        {"max_magic_item_level", -1},
                        {"max_rune_level", -1},
                        {"precious_material_investment_percent", 100},
                        {"grade", "high"}}));
  EXPECT_EQ(MD::grade_requirements("epic").get_string("reason"), "unknown_grade");

  struct Case {
    const char* material;
    const char* grade;
    Dictionary crafter;
    const char* reason;
    int64_t material_level;
  };
  // The material is judged first, then the grade, then the crafter: ungraded adamantine fails as
  // material_grade_required with no crafter data, while wood without a grade passes the material
  // step and fails as unknown_grade even for rank 4 at level 20. Standard adamantine needs rank 3
  // and level 8, and both limits are inclusive. The rank must be a number; the text "master" does
  // not count as 3.
  const std::vector<Case> cases = {
      {"adamantine", "standard", {{"crafting_proficiency_rank", 3}, {"level", 8}}, "", 8},
      {"adamantine",
       "standard",
       {{"crafting_proficiency_rank", 2}, {"level", 8}},
       "crafting_proficiency_too_low",
       8},
      {"adamantine",
       "standard",
       {{"crafting_proficiency_rank", 3}, {"level", 7}},
       "character_level_below_material_level",
       8},
      {"adamantine",
       "standard",
       {{"crafting_proficiency_rank", "master"}, {"level", 8}},
       "crafting_proficiency_too_low",
       8},
      {"wood", "", {{"crafting_proficiency_rank", 4}, {"level", 20}}, "unknown_grade", 0},
      {"wood", "low", {{"crafting_proficiency_rank", 2}, {"level", 1}}, "", 0},
      {"adamantine", "", {}, "material_grade_required", 0},
      {"unobtainium", "high", {}, "unknown_material", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.material) + " " + c.reason);
    const Dictionary r = MD::can_craft_precious_material(c.material, c.grade, c.crafter);
    EXPECT_EQ(r.get_string("reason"), c.reason);
    EXPECT_EQ(r.get_bool("can_craft"), std::string(c.reason).empty());
    // The level is reported even when the crafter falls short, 8 for standard adamantine, but
    // stays 0 when the material or grade itself was refused.
    EXPECT_EQ(r.get_int("material_level"), c.material_level);
  }
  const Dictionary ok = MD::can_craft_precious_material(
      "Adamantine", "standard", {{"crafting_proficiency_rank", 3}, {"level", 9}});
  // The whole dictionary is compared, so a key added to or dropped from the result fails here.
  EXPECT_EQ(ok, (Dictionary{{"can_craft", true},
                            {"reason", ""},
                            {"material_key", "adamantine"},
                            {"grade", "standard"},
                            {"material_level", 8},
                            {"minimum_crafting_proficiency_rank", 3},
                            {"max_magic_item_level", 15},
                            {"max_rune_level", 15},
                            {"precious_material_investment_percent", 25}}));
  // Wood has no grades, so the grade reads back empty, yet "low" still selects the requirements,
  // here the 10 percent investment.
  const Dictionary wood = MD::can_craft_precious_material("wood", "low", {});
  EXPECT_EQ(wood.get_string("grade"), "");
  EXPECT_EQ(wood.get_int("precious_material_investment_percent"), 10);
}

TEST(PF2eMaterialDamageTraits, WeaponMaterialsAndPacketMarks) {
  const Dictionary cold = MT::weapon_material_profile("Cold Iron");
  // Unlike the durability profile, which refuses ungraded adamantine, the weapon profile picks a
  // grade when none is given: low for cold iron, standard for adamantine.
  EXPECT_EQ(cold.get_string("grade"), "low");
  EXPECT_EQ(cold.get_int("level"), 2);
  EXPECT_EQ(cold.get_int("price_cp"), 4000);
  EXPECT_EQ(cold.get_int("weapon_hardness"), 9);
  EXPECT_EQ(cold.get_array("resistance_exception_labels"), (Array{"cold_iron"}));
  EXPECT_EQ(MT::weapon_material_profile("adamantine").get_string("grade"), "standard");
  EXPECT_EQ(MT::weapon_material_profile("silver", "standard grade").get_int("weapon_hardness"), 7);
  // Both label lists are present but empty on a refusal, so a caller can loop over them without a
  // check of its own.
  EXPECT_EQ(MT::weapon_material_profile("duskwood"),
            (Dictionary{{"can_use", false},
                        {"reason", "unknown_material"},
                        {"material_key", "duskwood"},
                        {"grade", ""},
                        {"material_labels", Array()},
                        {"resistance_exception_labels", Array()}}));
  EXPECT_EQ(MT::weapon_material_profile("silver", "mythic").get_string("reason"),
            "material_grade_unavailable");

  const auto packet =
      std::make_shared<PF2eDamageInstance>(7, "slashing", std::vector<std::string>{"physical"});
  // The material's labels are appended after the categories already there. Dawnsilver adds two,
  // its own and silver, so it also meets rules that look for silver.
  const auto marked = MT::annotate_damage_packet(packet, "Dawnsilver");
  ASSERT_NE(marked, packet);
  EXPECT_EQ(marked->categories, (std::vector<std::string>{"physical", "dawnsilver", "silver"}));
  EXPECT_EQ(marked->amount, 7);
  EXPECT_EQ(marked->damage_type, "slashing");
  // The marking goes onto a copy; the packet passed in may be shared and keeps its single
  // category.
  EXPECT_EQ(packet->categories, (std::vector<std::string>{"physical"}));
  // When there is nothing to add, the same pointer comes back: the labels are already present, or
  // bronze supplies none. Marking twice therefore neither copies nor duplicates labels.
  EXPECT_EQ(MT::annotate_damage_packet(marked, "dawnsilver"), marked);
  EXPECT_EQ(MT::annotate_damage_packet(packet, "bronze"), packet);
  EXPECT_EQ(MT::annotate_damage_packet(nullptr, "silver"), nullptr);
  const auto persistent = std::make_shared<PF2eDamageInstance>(
      PF2eDamageInstance::persistent_damage(2, "bleed", {}, 12));
  const auto kept = MT::annotate_damage_packet(persistent, "silver");
  // The copy must keep the persistent flag and the unusual DC of 12, not fall back to the values
  // of an ordinary packet.
  EXPECT_TRUE(kept->persistent);
  EXPECT_EQ(kept->flat_check_dc, 12);
}

TEST(PF2eMaterialDamageTraits, AdamantineHalvesObjectHardness) {
  struct Case {
    const char* material;
    int64_t object, weapon;
    bool applies;
    const char* reason;
    int64_t effective;
  };
  // Halving rounds down, 9 to 4 and 15 to 7, and negative hardness counts as 0. It applies only
  // while the object is no harder than the weapon: with -1 as the weapon value, 14 still passes
  // and 15 does not, and an explicit 20 lets 15 through. In the refused rows the hardness comes
  // back whole.
  for (const Case& c :
       {Case{"adamantine", 9, -1, true, "", 4}, Case{"adamantine", 14, -1, true, "", 7},
        Case{"adamantine", 15, -1, false, "object_hardness_greater_than_weapon", 15},
        Case{"adamantine", 15, 20, true, "", 7}, Case{"adamantine", -3, -1, true, "", 0},
        Case{"cold_iron", 5, -1, false, "not_adamantine_weapon", 5},
        Case{"glass", 5, -1, false, "unknown_material", 5}}) {
    SCOPED_TRACE(std::string(c.material) + " " + std::to_string(c.object));
    const Dictionary r =
        MT::object_hardness_for_adamantine_weapon(c.material, "", c.object, c.weapon);
    EXPECT_EQ(r.get_bool("applies"), c.applies);
    EXPECT_EQ(r.get_string("reason"), c.reason);
    EXPECT_EQ(r.get_int("effective_hardness"), c.effective);
    // The material_key entry exists only when the halving applies, so test applies before reading
    // it.
    EXPECT_EQ(r.has("material_key"), c.applies);
  }
}

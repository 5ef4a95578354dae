/*
 * Answers questions about materials from fixed tables: how tough an object of a material is, what
 * crafting with it demands, and what a weapon made of it does to a target. Incoming names and
 * grades are first reduced to keys, and the tables are then searched by exact match. Objects and
 * weapons have separate tables with their own levels and prices, so standard adamantine is level 8
 * as an object material but level 11 as a weapon. Item durability and the crafting check build on
 * the object profile, while packet marking and the adamantine rule build on the weapon profile. No
 * state is kept between calls, and a refusal comes back as a record with a reason.
 */
#include "rules/pf2e_materials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_item_durability.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using MD = PF2eMaterialDurability;

namespace {

// Table keys are compared exactly, so a material name or item type has to pass through here before
// any lookup or category test.
std::string name_key(std::string_view text) {
  return rules::normalized(text, rules::TextNorm::LABEL);
}
// Grades have their own normal form, so a grade passed through name_key instead could keep a
// suffix that no table row carries.
std::string grade_key(std::string_view text) {
  return rules::normalized(text, rules::TextNorm::GRADE);
}

// A text option read from a record; anything else reads as "".
std::string record_text(const Dictionary& record, std::string_view key) {
  const Variant* v = rules::find(record, key);
  return v && v->string_ptr() ? *v->string_ptr() : std::string();
}

// Hardness, maximum HP and Broken Threshold, in the order in which the table rows list them.
struct Durability {
  int64_t hardness, hp, bt;
};

struct CommonMaterial {
  const char* key;
  const char* name;
  Durability stats;
  // False for paper, thin cloth and thin glass, whose bt of 0 means that there is no threshold,
  // not a threshold at 0 HP.
  bool has_bt;
};

// Thin and structure forms are rows of their own, found by building their key from the base
// material's key. A new form must follow that naming ("thin_" in front or "_structure" behind) or
// material_profile will not reach it from the base name.
constexpr std::array<CommonMaterial, 19> COMMON = {{
    {"paper", "Paper", {0, 1, 0}, false},
    {"thin_cloth", "Thin cloth", {0, 1, 0}, false},
    {"thin_glass", "Thin glass", {0, 1, 0}, false},
    {"cloth", "Cloth", {1, 4, 2}, true},
    {"glass", "Glass", {1, 4, 2}, true},
    {"glass_structure", "Glass structure", {2, 8, 4}, true},
    {"thin_leather", "Thin leather", {2, 8, 4}, true},
    {"thin_rope", "Thin rope", {2, 8, 4}, true},
    {"thin_wood", "Thin wood", {3, 12, 6}, true},
    {"leather", "Leather", {4, 16, 8}, true},
    {"rope", "Rope", {4, 16, 8}, true},
    {"thin_stone", "Thin stone", {5, 16, 8}, true},
    {"thin_iron_or_steel", "Thin iron or steel", {5, 20, 10}, true},
    {"wood", "Wood", {5, 20, 10}, true},
    {"stone", "Stone", {7, 28, 14}, true},
    {"iron_or_steel", "Iron or steel", {9, 36, 18}, true},
    {"wooden_structure", "Wooden structure", {10, 40, 20}, true},
    {"stone_structure", "Stone structure", {14, 56, 28}, true},
    {"iron_or_steel_structure", "Iron or steel structure", {18, 72, 36}, true},
}};

// One grade of a precious material, with separate stats for the three object categories. Price is
// in cp for each Bulk of the object.
struct PreciousGrade {
  const char* grade;
  int64_t level;
  int64_t price_per_bulk;
  Durability thin, item, structure;
};

// A precious material with just the grades it comes in: adamantine has no low row and orichalcum
// only a high one, so asking for another grade is refused.
struct PreciousMaterial {
  const char* key;
  const char* name;
  const char* source_url;
  int64_t bulk_adjustment;
  bool silver_equivalent;
  int64_t self_repairs_after_hours;
  std::vector<PreciousGrade> grades;
};

// Built on the first call and never changed afterwards, so pointers into it stay valid for the
// rest of the program. In these rows HP is four times Hardness and the threshold half of HP, but
// nothing computes this, so a new row must spell out all three figures.
const std::vector<PreciousMaterial>& precious() {
  static const std::vector<PreciousMaterial> table = {
      {"adamantine",
       "Adamantine",
       "https://rules-reference.example/materials/adamantine",
       0,
       false,
       0,
       {{"standard", 8, 35000, {10, 40, 20}, {14, 56, 28}, {28, 112, 56}},
        {"high", 16, 600000, {13, 52, 26}, {17, 68, 34}, {34, 136, 68}}}},
      {"cold_iron",
       "Cold Iron",
       "https://rules-reference.example/materials/cold-iron",
       0,
       false,
       0,
       {{"low", 2, 2000, {5, 20, 10}, {9, 36, 18}, {18, 72, 36}},
        {"standard", 7, 25000, {7, 28, 14}, {11, 44, 22}, {22, 88, 44}},
        {"high", 15, 450000, {10, 40, 20}, {14, 56, 28}, {28, 112, 56}}}},
      {"dawnsilver",
       "Dawnsilver",
       "https://rules-reference.example/materials/dawnsilver",
       -1,
       true,
       0,
       {{"standard", 8, 35000, {5, 20, 10}, {9, 36, 18}, {18, 72, 36}},
        {"high", 16, 600000, {8, 32, 16}, {12, 48, 24}, {24, 96, 48}}}},
      {"duskwood",
       "Duskwood",
       "https://rules-reference.example/materials/duskwood",
       -1,
       false,
       0,
       {{"standard", 8, 35000, {5, 20, 10}, {7, 28, 14}, {14, 56, 28}},
        {"high", 16, 600000, {8, 32, 16}, {10, 40, 20}, {20, 80, 40}}}},
      {"orichalcum",
       "Orichalcum",
       "https://rules-reference.example/materials/orichalcum",
       0,
       false,
       24,
       {{"high", 17, 1000000, {16, 64, 32}, {18, 72, 36}, {35, 140, 70}}}},
      {"silver",
       "Silver",
       "https://rules-reference.example/materials/silver",
       0,
       false,
       0,
       {{"low", 2, 2000, {3, 12, 6}, {5, 20, 10}, {10, 40, 20}},
        {"standard", 7, 25000, {5, 20, 10}, {7, 28, 14}, {14, 56, 28}},
        {"high", 15, 450000, {8, 32, 16}, {10, 40, 20}, {20, 80, 40}}}},
  };
  return table;
}

// What a grade demands of the crafter and allows in the finished item, whichever precious material
// is used.
struct GradeRequirement {
  const char* grade;
  int64_t rank;
  const char* proficiency;
  int64_t max_item_level, max_rune_level, investment_percent;
};

// The high row holds -1 for both maximum levels, and it is handed out unchanged. A caller must
// single it out before comparing, since an ordinary "level <= maximum" test would fail for every
// real level.
constexpr std::array<GradeRequirement, 3> GRADES = {{
    {"low", MD::RANK_EXPERT, "expert", 8, 8, 10},
    {"standard", MD::RANK_MASTER, "master", 15, 15, 25},
    {"high", MD::RANK_LEGENDARY, "legendary", -1, -1, 100},
}};

// Expects a key already normalized and returns null when no row has it. The pointer leads into the
// constant table, so the caller does not own it.
const CommonMaterial* find_common(std::string_view key) {
  for (const CommonMaterial& m : COMMON)
    if (key == m.key) return &m;
  return nullptr;
}

// Null means only that the material is not precious; material_profile then goes on to the common
// table.
const PreciousMaterial* find_precious(std::string_view key) {
  for (const PreciousMaterial& m : precious())
    if (key == m.key) return &m;
  return nullptr;
}

// Also used by grade_requirements, whose successful record has no `can_use` key. The crafting
// check relies on that difference to recognize a refused grade.
Dictionary durability_refusal(std::string_view reason, std::string_view material_key,
                              std::string_view grade, std::string_view category) {
  return Dictionary{{"can_use", false},
                    {"reason", reason},
                    {"material_key", material_key},
                    {"grade", grade},
                    {"item_category", category}};
}

// Level, price and Hardness of a weapon in this grade. That Hardness is the one an object's
// Hardness is measured against for adamantine.
struct WeaponGrade {
  const char* grade;
  int64_t level, price_cp, weapon_hardness;
};

struct WeaponMaterial {
  const char* key;
  const char* name;
  const char* source_url;
  // The categories that a damage packet gains from the weapon. Dawnsilver carries "silver" as well
  // as its own label, so its damage also counts as silver.
  std::vector<std::string> labels;
  double object_hardness_multiplier;
  int64_t bulk_adjustment;
  bool silver_equivalent;
  // Order matters here: the first row is the grade used when the caller names none.
  std::vector<WeaponGrade> grades;
};

// Duskwood and orichalcum have object rows but no weapon rows, so as weapon materials they are
// refused as unknown.
const std::vector<WeaponMaterial>& weapon_materials() {
  static const std::vector<WeaponMaterial> table = {
      {"adamantine",
       "Adamantine Weapon",
       "https://rules-reference.example/materials/adamantine-weapon",
       {"adamantine"},
       0.5,
       0,
       false,
       {{"standard", 11, 140000, 14}, {"high", 17, 1350000, 17}}},
      {"cold_iron",
       "Cold Iron Weapon",
       "https://rules-reference.example/materials/cold-iron-weapon",
       {"cold_iron"},
       1.0,
       0,
       false,
       {{"low", 2, 4000, 9}, {"standard", 10, 88000, 11}, {"high", 16, 900000, 14}}},
      {"dawnsilver",
       "Dawnsilver Weapon",
       "https://rules-reference.example/materials/dawnsilver-weapon",
       {"dawnsilver", "silver"},
       1.0,
       -1,
       true,
       {{"standard", 11, 140000, 9}, {"high", 17, 1350000, 12}}},
      {"silver",
       "Silver Weapon",
       "https://rules-reference.example/materials/silver-weapon",
       {"silver"},
       1.0,
       0,
       false,
       {{"low", 2, 4000, 5}, {"standard", 10, 88000, 7}, {"high", 16, 900000, 10}}},
  };
  return table;
}

}  // namespace

// The header only declares these two, so this is their single definition. They are set from
// literals at compile time and can be used during static initialization.
const char* const PF2eMaterialDurability::COMMON_SOURCE_URL =
    "https://rules-reference.example/materials/common";
const char* const PF2eMaterialDurability::MATERIALS_SOURCE_URL =
    "https://rules-reference.example/materials";

// The category names map to themselves, so a category can be passed back in as an item type, as
// the crafting check does with "item". An empty or unrecognized type becomes "item".
std::string PF2eMaterialDurability::object_category(std::string_view item_type) {
  const std::string type = name_key(item_type);
  if (type == "shield" || type == "thin" || type == "thin_item") return CATEGORY_THIN_ITEM;
  if (type == "structure" || type == "wall") return CATEGORY_STRUCTURE;
  return CATEGORY_ITEM;
}

// Tries the precious table first and the common one second. Precious materials need a grade
// because their stats depend on it; for common ones the grade is ignored and comes back empty,
// even in a refusal.
Dictionary PF2eMaterialDurability::material_profile(std::string_view material_name,
                                                    std::string_view item_type,
                                                    std::string_view grade) {
  const std::string key = name_key(material_name);
  const std::string category = object_category(item_type);
  if (const PreciousMaterial* m = find_precious(key)) {
    const std::string g = grade_key(grade);
    // No default grade is chosen here, unlike in weapon_material_profile.
    if (g.empty()) return durability_refusal("material_grade_required", key, g, category);
    const auto row = std::find_if(m->grades.begin(), m->grades.end(),
                                  [&](const PreciousGrade& pg) { return g == pg.grade; });
    if (row == m->grades.end())
      return durability_refusal("material_grade_unavailable", key, g, category);
    const Durability stats = category == CATEGORY_THIN_ITEM   ? row->thin
                             : category == CATEGORY_STRUCTURE ? row->structure
                                                              : row->item;
    // A row with an empty source address falls back to the general materials page.
    return Dictionary{{"can_use", true},
                      {"reason", ""},
                      {"material_key", key},
                      {"material_name", m->name},
                      {"precious", true},
                      {"grade", g},
                      {"item_category", category},
                      {"hardness", stats.hardness},
                      {"max_hp", stats.hp},
                      {"broken_threshold", stats.bt},
                      {"has_broken_threshold", true},
                      {"level", row->level},
                      {"object_price_cp_per_bulk", row->price_per_bulk},
                      {"bulk_adjustment", m->bulk_adjustment},
                      {"silver_equivalent", m->silver_equivalent},
                      {"self_repairs_after_hours", m->self_repairs_after_hours},
                      {"source", SOURCE_NAME},
                      {"source_url", *m->source_url ? m->source_url : MATERIALS_SOURCE_URL}};
  }
  // Starts from the plain material and switches to a thin or structure row only if one exists.
  // Leather as a wall has no such row and keeps the plain 4 Hardness and 16 HP.
  std::string used = key;
  if (category == CATEGORY_THIN_ITEM) {
    // Wood in a shield becomes "thin_wood", with Hardness 3 and 12 HP instead of 5 and 20. A name
    // that is already "thin_wood" finds no "thin_thin_wood" and stays as it is.
    if (find_common("thin_" + key)) used = "thin_" + key;
  } else if (category == CATEGORY_STRUCTURE) {
    // Wood needs its own case because its structure row is "wooden_structure"; the others follow
    // the key plus "_structure", as with "stone_structure".
    const std::string variant = key == "wood"            ? std::string("wooden_structure")
                                : key == "iron_or_steel" ? std::string("iron_or_steel_structure")
                                                         : key + "_structure";
    if (find_common(variant)) used = variant;
  }
  const CommonMaterial* m = used.empty() ? nullptr : find_common(used);
  if (!m) return durability_refusal("unknown_material", key, "", category);
  // The key returned is that of the row used, so "glass" asked for as a thin item comes back as
  // "thin_glass". Fields that matter only for precious materials are filled with 0.
  return Dictionary{{"can_use", true},
                    {"reason", ""},
                    {"material_key", m->key},
                    {"material_name", m->name},
                    {"precious", false},
                    {"grade", ""},
                    {"item_category", category},
                    {"hardness", m->stats.hardness},
                    {"max_hp", m->stats.hp},
                    {"broken_threshold", m->stats.bt},
                    {"has_broken_threshold", m->has_bt},
                    {"level", int64_t(0)},
                    {"object_price_cp_per_bulk", int64_t(0)},
                    {"bulk_adjustment", int64_t(0)},
                    {"self_repairs_after_hours", int64_t(0)},
                    {"source", SOURCE_NAME},
                    {"source_url", COMMON_SOURCE_URL}};
}

// Extends the material profile with the item's present condition. A refused profile is returned as
// it is, without name, HP or broken state, so callers must check `can_use` first.
Dictionary PF2eMaterialDurability::item_durability_profile(const Dictionary& item) {
  const std::string item_type = record_text(item, "item_type");
  Dictionary out =
      material_profile(record_text(item, "material"), item_type, record_text(item, "grade"));
  if (!out.get_bool("can_use")) return out;
  const int64_t max_hp = out.get_int("max_hp");
  // The material's maximum HP is the fallback for an item that gives no current HP, and a negative
  // figure is raised to 0 before the state is worked out.
  const rules::ItemDurability d = rules::ItemDurability::make(
      out.get_int("hardness"), max_hp, out.get_int("broken_threshold"),
      std::max<int64_t>(0, rules::whole_number(item, "current_hp", max_hp)));
  out.set("item_type", name_key(item_type));
  out.set("item_name", rules::id_text(item, "name"));
  out.set("current_hp", d.current_hp);
  out.set("broken", d.broken);
  out.set("destroyed", d.destroyed);
  return out;
}

Dictionary PF2eMaterialDurability::grade_requirements(std::string_view grade) {
  const std::string g = grade_key(grade);
  for (const GradeRequirement& r : GRADES)
    if (g == r.grade)
      return Dictionary{{"minimum_crafting_proficiency_rank", r.rank},
                        {"minimum_crafting_proficiency", r.proficiency},
                        {"max_magic_item_level", r.max_item_level},
                        {"max_rune_level", r.max_rune_level},
                        {"precious_material_investment_percent", r.investment_percent},
                        {"grade", g}};
  return durability_refusal("unknown_grade", "", g, "");
}

// Checks in a fixed order and reports the first failure: material and grade, then proficiency
// rank, then level. Standard adamantine needs rank 3 and level 8, so a crafter of rank 2 and level
// 5 hears only about the rank.
Dictionary PF2eMaterialDurability::can_craft_precious_material(std::string_view material_name,
                                                               std::string_view grade,
                                                               const Dictionary& crafter) {
  const Dictionary profile = material_profile(material_name, CATEGORY_ITEM, grade);
  const Dictionary requirements = grade_requirements(grade);
  // Success is told by the absence of `can_use`, so adding that key to the successful grade record
  // would make every grade look unknown here.
  const bool known_grade = !requirements.has("can_use");
  // Every outcome has the same fields, and an empty reason is what makes `can_craft` true. The
  // grade's requirements are filled in on a refusal too, as long as the grade itself is known.
  auto result = [&](std::string_view reason) {
    auto need = [&](const char* key) { return known_grade ? requirements.get_int(key) : 0; };
    return Dictionary{
        {"can_craft", reason.empty()},
        {"reason", reason},
        {"material_key", profile.get_string("material_key")},
        {"grade", profile.get_string("grade")},
        {"material_level", profile.get_int("level")},
        {"minimum_crafting_proficiency_rank", need("minimum_crafting_proficiency_rank")},
        {"max_magic_item_level", need("max_magic_item_level")},
        {"max_rune_level", need("max_rune_level")},
        {"precious_material_investment_percent", need("precious_material_investment_percent")}};
  };
  if (!profile.get_bool("can_use")) return result(profile.get_string("reason"));
  // Reached only by a common material, whose profile ignores the grade; a precious one with an
  // unlisted grade was already refused above.
  if (!known_grade) return result("unknown_grade");
  const int64_t rank =
      rules::rank_from(crafter, "crafting_proficiency_rank", rules::RankRead::WHOLE_NUMBER);
  if (rank < requirements.get_int("minimum_crafting_proficiency_rank"))
    return result("crafting_proficiency_too_low");
  // A negative crafter level counts as 0. Being exactly at the material's level is enough.
  if (std::max<int64_t>(0, rules::whole_number(crafter, "level")) < profile.get_int("level"))
    return result("character_level_below_material_level");
  return result("");
}

namespace {

const WeaponMaterial* find_weapon_material(std::string_view key) {
  for (const WeaponMaterial& m : weapon_materials())
    if (key == m.key) return &m;
  return nullptr;
}

}  // namespace

// An empty grade gives standard for adamantine and dawnsilver but low for cold iron and silver.
Dictionary PF2eMaterialDamageTraits::weapon_material_profile(std::string_view material_name,
                                                             std::string_view grade) {
  const std::string key = name_key(material_name);
  std::string g = grade_key(grade);
  // Holds the grade by reference, so it reports the value at the time of the refusal. The label
  // lists are present but empty, which lets a caller loop over them without checking `can_use`.
  auto refusal = [&](const char* reason) {
    return Dictionary{{"can_use", false},           {"reason", reason},
                      {"material_key", key},        {"grade", g},
                      {"material_labels", Array()}, {"resistance_exception_labels", Array()}};
  };
  const WeaponMaterial* m = find_weapon_material(key);
  if (!m) return refusal("unknown_material");
  if (g.empty()) g = m->grades.front().grade;
  const auto row = std::find_if(m->grades.begin(), m->grades.end(),
                                [&](const WeaponGrade& wg) { return g == wg.grade; });
  if (row == m->grades.end()) return refusal("material_grade_unavailable");
  return Dictionary{{"can_use", true},
                    {"reason", ""},
                    {"material_key", key},
                    {"grade", g},
                    {"name", m->name},
                    {"level", row->level},
                    {"price_cp", row->price_cp},
                    {"weapon_hardness", row->weapon_hardness},
                    {"material_labels", rules::to_array(m->labels)},
                    {"resistance_exception_labels", rules::to_array(m->labels)},
                    {"object_hardness_multiplier", m->object_hardness_multiplier},
                    {"bulk_adjustment", m->bulk_adjustment},
                    {"silver_equivalent", m->silver_equivalent},
                    {"source", SOURCE_NAME},
                    {"source_url", m->source_url}};
}

// Packets are shared, so the labels go onto a copy and other holders of the packet see no change.
std::shared_ptr<PF2eDamageInstance> PF2eMaterialDamageTraits::annotate_damage_packet(
    const std::shared_ptr<PF2eDamageInstance>& packet, std::string_view material_name,
    std::string_view grade) {
  if (!packet) return packet;
  const Dictionary profile = weapon_material_profile(material_name, grade);
  if (!profile.get_bool("can_use")) return packet;
  std::vector<std::string> categories = packet->categories;
  for (const Variant& label : profile.get_array("material_labels")) {
    const std::string l = label.stringify();
    // Prevents duplicates: a dawnsilver weapon on a packet already marked "silver" adds only
    // "dawnsilver".
    if (std::find(categories.begin(), categories.end(), l) == categories.end())
      categories.push_back(l);
  }
  // Labels are only ever appended, so an equal size proves that nothing was added and no copy is
  // needed.
  if (categories.size() == packet->categories.size()) return packet;
  auto marked = std::make_shared<PF2eDamageInstance>(*packet);
  marked->categories = std::move(categories);
  return marked;
}

// Lowers an object's Hardness when it is no greater than the weapon's. Against a standard weapon
// of Hardness 14, an object of 9 drops to 4 (4.5 rounded down), one of 14 drops to 7, and one of
// 15 is refused and stays at 15.
Dictionary PF2eMaterialDamageTraits::object_hardness_for_adamantine_weapon(
    std::string_view material_name, std::string_view grade, int64_t object_hardness,
    int64_t weapon_hardness) {
  const int64_t object = std::max<int64_t>(0, rules::clamp_number(object_hardness));
  // A refusal still gives the object's own Hardness, raised to 0 if negative, so the caller can
  // use `effective_hardness` whether or not the rule applies.
  auto refusal = [&](std::string_view reason) {
    return Dictionary{{"applies", false}, {"reason", reason}, {"effective_hardness", object}};
  };
  const Dictionary profile = weapon_material_profile(material_name, grade);
  if (!profile.get_bool("can_use")) return refusal(profile.get_string("reason"));
  if (profile.get_string("material_key") != "adamantine") return refusal("not_adamantine_weapon");
  // Only a negative value asks for the grade's Hardness. An explicit 0 is kept, and then the rule
  // reaches only objects of Hardness 0.
  const int64_t weapon = weapon_hardness < 0 ? profile.get_int("weapon_hardness")
                                             : rules::clamp_number(weapon_hardness);
  if (object > weapon) return refusal("object_hardness_greater_than_weapon");
  const double multiplier = profile.get_float("object_hardness_multiplier");
  return Dictionary{{"applies", true},
                    {"reason", ""},
                    {"effective_hardness", int64_t(std::floor(double(object) * multiplier))},
                    {"object_hardness", object},
                    {"weapon_hardness", weapon},
                    {"material_key", "adamantine"}};
}

}  // namespace vellicor

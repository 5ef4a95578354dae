/*
 * Turns a loosely typed class record into cleaned fields, and combines those fields with a
 * character's record. The constructor does all the cleaning, and the built-in classes pass through
 * it too. The query methods rely on its lower-cased, trimmed keys and bring their own arguments to
 * the same form. starting_creature_data draws on nearly all of this: it resolves the key attribute
 * first, merges ranks next, then works out class DC and hit points from the results.
 */
#include "rules/character_class_profile.h"

#include <algorithm>

#include "rules/pf2e_character_stats.h"
#include "rules/pf2e_proficiency.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

int64_t class_rank(const Variant& v) {
  return PF2eProficiency::rank_from_value(v, true);
}

// The one form for names used as keys. Tables are built with it and lookups apply it to their
// argument, so " Light " and "light" name the same group.
std::string key_form(std::string_view s) {
  return rules::lower_ascii(rules::trim_view(s));
}

// Keys lower-cased and trimmed, empty keys dropped, values made ranks.
PF2eRankTable class_rank_table(const Variant& value) {
  PF2eRankTable table;
  const Dictionary* d = value.dict_ptr();
  // Anything but a dictionary, a missing value included, gives an empty table rather than an
  // error.
  if (!d) return table;
  for (const auto& [key, rank] : *d) {
    std::string name = key_form(rules::text(key));
    if (name.empty()) continue;
    auto it =
        std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == name; });
    // Two keys can become equal once cleaned. The later one then replaces the rank but keeps the
    // earlier one's place: " Light " at 1 followed by "light" at 2 leaves one entry, light at 2.
    if (it != table.end())
      it->second = class_rank(rank);
    else
      table.emplace_back(std::move(name), class_rank(rank));
  }
  return table;
}

// Raises and never lowers: an entry at 2 raised to 1 stays at 2, and a missing one is added at the
// given rank. Names are compared exactly, so the caller passes them already lower-cased and
// trimmed.
void raise_rank(PF2eRankTable& table, const std::string& name, int64_t rank) {
  for (auto& e : table) {
    if (e.first != name) continue;
    e.second = std::max(e.second, rank);
    return;
  }
  table.emplace_back(name, rank);
}

Dictionary table_record(const PF2eRankTable& table) {
  Dictionary d;
  for (const auto& [name, rank] : table) d.set(name, rank);
  return d;
}

Array words(std::initializer_list<const char*> list) {
  Array a;
  for (const char* w : list) a.push_back(w);
  return a;
}

constexpr int64_t T = PF2eProficiency::TRAINED;
constexpr int64_t E = PF2eProficiency::EXPERT;

}  // namespace

CharacterClassProfile::CharacterClassProfile(const Dictionary& data) {
  id = key_form(rules::text(data, "id", ""));
  // The presence of display_name decides, not its content: an empty display_name still wins over
  // name.
  display_name =
      data.has("display_name") ? rules::text(data, "display_name") : rules::text(data, "name", "");
  traits = rules::word_list(data.get("traits"), true);
  // A missing, zero or negative value becomes 1, so each level counts for at least one hit point
  // in the class's share.
  hp_per_level = std::max<int64_t>(1, rules::whole_number(data, "hp_per_level", 1));
  key_attribute_options = rules::word_list(data.get("key_attribute_options"), true);
  perception_proficiency_rank = class_rank(data.get("perception"));
  save_proficiencies = class_rank_table(data.get("saves"));
  armor_proficiencies = class_rank_table(data.get("armor"));
  weapon_proficiencies = class_rank_table(data.get("weapons"));
  class_dc_proficiency_rank = class_rank(data.get("class_dc"));
  fixed_trained_skills = rules::word_list(data.get("fixed_trained_skills"), true);
  selectable_trained_skill_count =
      std::max<int64_t>(0, rules::whole_number(data, "selectable_trained_skill_count", 0));
  feature_ids = rules::word_list(data.get("feature_ids"), true);
}

// Built as a record rather than field by field, so a built-in class is cleaned just as loaded data
// is. Each call makes a new profile, which the caller may change without touching later ones.
CharacterClassProfile CharacterClassProfile::wasteland_survivor() {
  return CharacterClassProfile(Dictionary{
      {"id", "wasteland_survivor"},
      {"display_name", "Wasteland Survivor"},
      {"traits", words({"wasteland", "survivor"})},
      {"hp_per_level", 8},
      {"key_attribute_options", words({"strength", "dexterity", "wisdom"})},
      {"perception", T},
      {"saves", Dictionary{{"fortitude", T}, {"reflex", T}, {"will", T}}},
      {"armor", Dictionary{{"unarmored", T}, {"light", T}}},
      {"weapons", Dictionary{{"simple", T}, {"improvised", T}, {"salvage_firearms", T}}},
      {"class_dc", T},
      {"fixed_trained_skills", words({"survival"})},
      {"selectable_trained_skill_count", 2},
      {"feature_ids", words({"wasteland_roughneck", "salvage_firearm_training"})},
  });
}

CharacterClassProfile CharacterClassProfile::fighter() {
  return CharacterClassProfile(Dictionary{
      {"id", "fighter"},
      {"display_name", "Fighter"},
      {"traits", words({"martial", "starter_guild"})},
      {"hp_per_level", 10},
      {"key_attribute_options", words({"strength", "dexterity"})},
      {"perception", E},
      {"saves", Dictionary{{"fortitude", E}, {"reflex", E}, {"will", T}}},
      {"armor", Dictionary{{"unarmored", T}, {"light", T}, {"medium", T}, {"heavy", T}}},
      {"weapons", Dictionary{{"simple", E}, {"martial", E}, {"improvised", T}}},
      {"class_dc", T},
      {"fixed_trained_skills", words({"athletics"})},
      {"selectable_trained_skill_count", 2},
      {"feature_ids", words({"starter_weapon_training", "shield_block"})},
  });
}

// The order of key_attribute_options matters here and in the other profiles, because key_attribute
// falls back to the first. Without a valid choice a rogue gets dexterity, a fighter strength.
CharacterClassProfile CharacterClassProfile::rogue() {
  return CharacterClassProfile(Dictionary{
      {"id", "rogue"},
      {"display_name", "Rogue"},
      {"traits", words({"skill", "starter_guild"})},
      {"hp_per_level", 8},
      {"key_attribute_options", words({"dexterity", "strength"})},
      {"perception", E},
      {"saves", Dictionary{{"fortitude", T}, {"reflex", E}, {"will", E}}},
      {"armor", Dictionary{{"unarmored", T}, {"light", T}}},
      {"weapons", Dictionary{{"simple", T}, {"martial", T}, {"finesse", T}}},
      {"class_dc", T},
      {"fixed_trained_skills", words({"stealth", "thievery"})},
      {"selectable_trained_skill_count", 4},
      {"feature_ids", words({"starter_sneak_attack", "trap_sense"})},
  });
}

CharacterClassProfile CharacterClassProfile::ranger() {
  return CharacterClassProfile(Dictionary{
      {"id", "ranger"},
      {"display_name", "Ranger"},
      {"traits", words({"wilderness", "starter_guild"})},
      {"hp_per_level", 10},
      {"key_attribute_options", words({"dexterity", "strength", "wisdom"})},
      {"perception", E},
      {"saves", Dictionary{{"fortitude", E}, {"reflex", E}, {"will", T}}},
      {"armor", Dictionary{{"unarmored", T}, {"light", T}, {"medium", T}}},
      {"weapons", Dictionary{{"simple", T}, {"martial", T}, {"salvage_firearms", T}}},
      {"class_dc", T},
      {"fixed_trained_skills", words({"nature", "survival"})},
      {"selectable_trained_skill_count", 3},
      {"feature_ids", words({"hunt_prey", "wasteland_tracking"})},
  });
}

// With wisdom as the single option, key_attribute gives wisdom whatever was selected.
CharacterClassProfile CharacterClassProfile::cleric() {
  return CharacterClassProfile(Dictionary{
      {"id", "cleric"},
      {"display_name", "Cleric"},
      {"traits", words({"divine", "starter_guild"})},
      {"hp_per_level", 8},
      {"key_attribute_options", words({"wisdom"})},
      {"perception", T},
      {"saves", Dictionary{{"fortitude", T}, {"reflex", T}, {"will", E}}},
      {"armor", Dictionary{{"unarmored", T}, {"light", T}}},
      {"weapons", Dictionary{{"simple", T}, {"favored", T}}},
      {"class_dc", T},
      {"fixed_trained_skills", words({"medicine", "religion"})},
      {"selectable_trained_skill_count", 2},
      {"feature_ids", words({"divine_spellcasting", "field_medic"})},
  });
}

// An unknown id is not reported as an error. The caller can tell by the empty id of the result;
// its hp_per_level is still 1.
CharacterClassProfile CharacterClassProfile::starter_guild_profile(std::string_view class_id) {
  std::string key = key_form(class_id);
  if (key == "fighter") return fighter();
  if (key == "rogue") return rogue();
  if (key == "ranger") return ranger();
  if (key == "cleric") return cleric();
  return CharacterClassProfile();
}

// Compares against options the constructor has already cleaned, so code that fills the public list
// directly must store lower-cased, trimmed words. For a fighter, " Dexterity" gives dexterity,
// while wisdom is no option and gives strength.
std::string CharacterClassProfile::key_attribute(std::string_view selected_key_attribute) const {
  std::string selected = key_form(selected_key_attribute);
  if (std::find(key_attribute_options.begin(), key_attribute_options.end(), selected) !=
      key_attribute_options.end())
    return selected;
  return key_attribute_options.empty() ? std::string() : key_attribute_options.front();
}

// Null attributes count as a constitution modifier of 0. A negative ancestry_hp goes in as 0 and a
// level below 1 as 1, but bonus_hp is passed on as given, so it may be negative.
int64_t CharacterClassProfile::hit_points(int64_t ancestry_hp, const PF2eAttributes* attributes,
                                          int64_t level, int64_t bonus_hp) const {
  int64_t constitution = attributes ? attributes->get_modifier(PF2eAttributes::CONSTITUTION) : 0;
  return PF2eCharacterStats::hit_points(std::max<int64_t>(0, rules::clamp_number(ancestry_hp)),
                                        hp_per_level, constitution,
                                        std::max<int64_t>(1, rules::clamp_number(level)), bonus_hp);
}

// The selection goes through key_attribute first, so one the class does not offer is replaced by
// its first option instead of being used.
int64_t CharacterClassProfile::class_dc(const PF2eAttributes* attributes,
                                        std::string_view selected_key_attribute, int64_t level,
                                        const std::vector<PF2eModifier>& modifiers) const {
  return PF2eCharacterStats::class_dc(attributes, key_attribute(selected_key_attribute),
                                      class_dc_proficiency_rank,
                                      std::max<int64_t>(1, rules::clamp_number(level)), modifiers);
}

int64_t CharacterClassProfile::armor_proficiency(std::string_view armor_group) const {
  return rank_in_table(armor_proficiencies, key_form(armor_group));
}

int64_t CharacterClassProfile::weapon_proficiency(std::string_view weapon_group) const {
  return rank_in_table(weapon_proficiencies, key_form(weapon_group));
}

// Writes the keys the constructor reads. A key renamed on one side alone would lose that field
// when a record made here is read back.
Dictionary CharacterClassProfile::to_dictionary() const {
  Dictionary d;
  d.set("id", id);
  d.set("display_name", display_name);
  d.set("traits", engine::to_array(traits));
  d.set("hp_per_level", hp_per_level);
  d.set("key_attribute_options", engine::to_array(key_attribute_options));
  d.set("perception", perception_proficiency_rank);
  d.set("saves", table_record(save_proficiencies));
  d.set("armor", table_record(armor_proficiencies));
  d.set("weapons", table_record(weapon_proficiencies));
  d.set("class_dc", class_dc_proficiency_rank);
  d.set("fixed_trained_skills", engine::to_array(fixed_trained_skills));
  d.set("selectable_trained_skill_count", selectable_trained_skill_count);
  d.set("feature_ids", engine::to_array(feature_ids));
  return d;
}

// Starts from the character's record, so keys the class does not deal with are kept. The rest
// follow different rules: a given perception or armor proficiency wins outright, saves and skills
// keep the higher rank, and class DC is replaced in every case.
Dictionary CharacterClassProfile::starting_creature_data(
    const Dictionary& character_data, std::string_view selected_key_attribute) const {
  Dictionary out = character_data;
  int64_t level = std::max<int64_t>(1, rules::whole_number(character_data, "level", 1));
  PF2eAttributes attributes(rules::dict(character_data, "attributes"));

  // A selection in the record takes precedence over the argument even when it is not an option.
  // For a fighter with wisdom in the record and dexterity as the argument, the result is strength,
  // the first option, not dexterity.
  std::string selected = character_data.has("selected_key_attribute")
                             ? key_attribute(rules::text(character_data, "selected_key_attribute"))
                             : key_attribute(selected_key_attribute);
  out.set("selected_key_attribute", selected);
  out.set("character_class", to_dictionary());

  // Unlike the saves below, a perception rank in the record stands even when it is lower than the
  // class's.
  if (character_data.has("perception"))
    out.set("perception", class_rank(character_data.get("perception")));
  else
    out.set("perception", perception_proficiency_rank);

  // Works on a copy, as the profile itself must not change. A fighter's expert fortitude stays
  // expert when the record says trained; a save the class does not list is added.
  PF2eRankTable saves = save_proficiencies;
  for (const auto& [name, rank] : class_rank_table(character_data.get("saves")))
    raise_rank(saves, name, rank);
  out.set("saves", table_record(saves));

  PF2eRankTable skills = class_rank_table(character_data.get("skills"));
  // Fixed skills are raised to trained, so a character already expert in one stays expert.
  for (const std::string& skill : fixed_trained_skills) raise_rank(skills, skill, T);
  std::vector<std::string> chosen =
      rules::word_list(character_data.get("selected_trained_skills"), true);
  // Choices beyond the allowed count are ignored, in list order. One that repeats a fixed skill
  // still uses up a place: a fighter, with two places, choosing athletics, stealth and nature
  // gains stealth but not nature.
  for (size_t i = 0; i < chosen.size() && int64_t(i) < selectable_trained_skill_count; ++i)
    raise_rank(skills, chosen[i], T);
  out.set("skills", table_record(skills));

  Dictionary armor = rules::dict(character_data, "armor");
  // The class's rank is filled in when the record names a group but gives no proficiency of its
  // own. The local record is then put back, since out has to receive the addition.
  if (armor.has("equipped_group") && !armor.has("proficiency"))
    armor.set("proficiency", armor_proficiency(rules::text(armor, "equipped_group")));
  out.set("armor", armor);

  // The attribute is already resolved; resolving it again inside class_dc gives the same word, or
  // empty again for a class without options.
  out.set("class_dc", class_dc(&attributes, selected, level));

  // Either key means the character brings its own hit points, and both are then left as they are.
  // Otherwise ancestry_hp and bonus_hp are read from the record, each 0 when missing.
  if (!character_data.has("hit_points") && !character_data.has("max_hp"))
    out.set("hit_points",
            hit_points(rules::whole_number(character_data, "ancestry_hp", 0), &attributes, level,
                       rules::whole_number(character_data, "bonus_hp", 0)));
  return out;
}

}  // namespace vellicor

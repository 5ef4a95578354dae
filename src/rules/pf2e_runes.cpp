/*
 * Turns the "runes" record of an item into the numbers other rules use, without keeping any state
 * between calls. weapon_runes and armor_runes combine a potency value with the word tables of
 * striking_dice and resilient_bonus, and pack the result into an item bonus profile as well.
 * property_rune_summary sorts property runes into active, dormant and suppressed lists.
 * can_etch_rune decides whether an item accepts a rune, and transfer_rune puts that same question
 * to the target item before adding cost and time.
 */
#include "rules/pf2e_runes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_item_bonus_profile.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Rune names go through KEY_NORM, so "Greater Striking" matches "greater_striking". Item type,
// form and usage go through WORD_NORM instead.
constexpr auto KEY_NORM = rules::TextNorm::BLANKS_DASHES_TO_UNDERSCORE;
constexpr auto WORD_NORM = rules::TextNorm::TRIMMED_LOWER;

// A text normalised; any other value reads as "".
std::string word(const Variant& value, rules::TextNorm norm) {
  return value.string_ptr() ? rules::normalized(value, norm) : std::string();
}
std::string word(const Dictionary& record, std::string_view key, rules::TextNorm norm) {
  const Variant* v = rules::find(record, key);
  return v ? word(*v, norm) : std::string();
}

int64_t at_least_zero(const Dictionary& record, std::string_view key) {
  return std::max<int64_t>(0, rules::whole_number(record, key));
}

}  // namespace

int64_t PF2eRunes::striking_dice(const Variant& striking) {
  const std::string s = word(striking, KEY_NORM);
  if (s == "striking") return 2;
  if (s == "greater" || s == "greater_striking") return 3;
  if (s == "major" || s == "major_striking") return 4;
  return 1;
}

int64_t PF2eRunes::resilient_bonus(const Variant& resilient) {
  const std::string s = word(resilient, KEY_NORM);
  if (s == "resilient") return 1;
  if (s == "greater" || s == "greater_resilient") return 2;
  if (s == "major" || s == "major_resilient") return 3;
  return 0;
}

Dictionary PF2eRunes::weapon_runes(const Dictionary& item) {
  const Dictionary runes = rules::dict(item, "runes");
  const int64_t potency = at_least_zero(runes, "weapon_potency");
  const int64_t dice = striking_dice(runes.get("striking", ""));
  // The bonus counts dice beyond the weapon's first: "greater" gives 3 dice and so a bonus of 2,
  // no rune gives 1 die and 0.
  const int64_t dice_bonus = std::max<int64_t>(0, dice - 1);
  return Dictionary{{"attack_item_bonus", potency},
                    {"property_rune_capacity", potency},
                    {"weapon_damage_dice", dice},
                    {"damage_dice_bonus", dice_bonus},
                    {"item_bonus_profile",
                     PF2eItemBonusProfile::weapon_potency("weapon potency", potency, dice_bonus)
                         .to_dictionary()}};
}

Dictionary PF2eRunes::armor_runes(const Dictionary& item) {
  const Dictionary runes = rules::dict(item, "runes");
  const int64_t potency = at_least_zero(runes, "armor_potency");
  return Dictionary{{"armor_item_bonus", potency},
                    {"property_rune_capacity", potency},
                    {"saving_throw_item_bonus", resilient_bonus(runes.get("resilient", ""))},
                    {"item_bonus_profile",
                     PF2eItemBonusProfile::armor("armor potency", potency).to_dictionary()}};
}

Dictionary PF2eRunes::property_rune_summary(const Dictionary& item) {
  const Dictionary runes = rules::dict(item, "runes");
  const std::string type = word(item, "item_type", WORD_NORM);
  // Any item type other than weapon or armor keeps capacity 0, which makes all its kept runes
  // dormant.
  int64_t capacity = 0;
  if (type == ITEM_TYPE_WEAPON) capacity = at_least_zero(runes, "weapon_potency");
  if (type == ITEM_TYPE_ARMOR) capacity = at_least_zero(runes, "armor_potency");

  struct Kept {
    std::string key;
    Dictionary rune;
  };
  // A vector searched in order, not a map, because the order of first appearance decides later
  // which runes get the capacity.
  std::vector<Kept> kept;
  Array suppressed;
  for (const Variant& entry : rules::array(runes, "property")) {
    const Dictionary* given = entry.dict_ptr();
    // An entry that is not a record is dropped and shows up in none of the result lists.
    if (!given) continue;
    Dictionary rune = *given;
    rune.set("id", rules::id_text(*given, "id"));
    // The id stands in only when there is no "key" entry, so two keyless runes are duplicates when
    // their ids normalise alike.
    const std::string key = rules::normalized(
        rules::find(*given, "key") ? rules::id_text(*given, "key") : rules::id_text(*given, "id"),
        KEY_NORM);
    rune.set("key", key);
    rune.set("level", rules::whole_number(*given, "level"));
    auto same = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.key == key; });
    if (same == kept.end()) {
      kept.push_back({key, rune});
    } else if (rune.get_int("level") > same->rune.get_int("level")) {
      // The weaker rune has to be saved before it is overwritten. The stronger one takes over its
      // slot: with A level 5, B level 3, A level 8, the kept order is A (8), B (3), and A (5) is
      // suppressed.
      suppressed.push_back(same->rune);
      same->rune = rune;
    } else {
      suppressed.push_back(rune);
    }
  }
  Array active, dormant;
  // The active list grows as the loop runs, so the test is repeated for each rune: with capacity 2
  // and three kept runes, the first two are active and the third is dormant.
  for (const Kept& k : kept)
    (int64_t(active.size()) < capacity ? active : dormant).push_back(k.rune);
  return Dictionary{{"property_rune_capacity", capacity},
                    {"active_property_runes", active},
                    {"dormant_property_runes", dormant},
                    {"suppressed_duplicate_property_runes", suppressed},
                    {"fundamental_runes_count_against_property_limit", false}};
}

Dictionary PF2eRunes::can_etch_rune(const Dictionary& item, const Dictionary& rune) {
  // can_etch is derived from the reason being empty, so the two values cannot disagree.
  auto result = [](const char* reason) {
    return Dictionary{{"can_etch", *reason == '\0'}, {"reason", reason}};
  };
  const std::string type = word(item, "item_type", WORD_NORM);
  const bool property = word(rune, "form", WORD_NORM) == FORM_PROPERTY;
  // Tested before the specific item rule, so a specific shield reports the shield reason.
  if (type == ITEM_TYPE_SHIELD && property) return result("shield_rejects_property_runes");
  if (rules::flag(item, "specific_item") && property)
    return result("specific_item_rejects_property_runes");
  const std::string usage = word(rune, "usage", WORD_NORM);
  // The usage must contain the item type as a substring, and an empty usage restricts nothing. The
  // empty type needs its own test, because find("") succeeds at position 0 and would let an item
  // without a type match any usage.
  if (!usage.empty() && (type.empty() || usage.find(type) == std::string::npos))
    return result("incompatible_rune_usage");
  return result("");
}

Dictionary PF2eRunes::transfer_rune(const Dictionary& rune, const Dictionary& source_item,
                                    const Dictionary& target_item) {
  const Dictionary etch = can_etch_rune(target_item, rune);
  const bool ok = etch.get_bool("can_etch");
  // Integer division drops the remainder: a price of 65 cp costs 6 cp to transfer.
  const int64_t price =
      rules::flag(rune, "from_runestone") ? 0 : at_least_zero(rune, "price_cp") / 10;
  // A refused transfer still carries price, duration and both ids; only can_transfer, reason and
  // automatic_critical_failure tell it apart. The source item supplies nothing but its id.
  return Dictionary{{"can_transfer", ok},
                    {"reason", etch.get("reason")},
                    {"source_item_id", rules::id_text(source_item, "id")},
                    {"target_item_id", rules::id_text(target_item, "id")},
                    {"uses_craft_activity", true},
                    {"duration_days", int64_t(1)},
                    {"transfer_price_cp", price},
                    {"automatic_critical_failure", !ok}};
}

}  // namespace vellicor

/*
 * Handles shields in two forms: a live object whose HP and raised state change in play, and plain
 * records built from catalog tables. On the object, both ways of taking damage end in lose_hp,
 * which updates HP and the broken and destroyed flags together and lowers a shield that breaks. On
 * the record side, shield_state builds on sturdy_shield, and apply_reinforcing_rune looks up a
 * rune, asks can_etch_rune and then computes the new statistics. Both forms leave the HP limits
 * and flags to rules::ItemDurability, so these are derived in one place.
 */
#include "rules/pf2e_shield.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_item_durability.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

constexpr auto NORM = rules::TextNorm::BLANKS_DASHES_TO_UNDERSCORE;

// A key or tier: a text normalised; any other value names nothing ("").
std::string key_text(const Variant& value) {
  return value.string_ptr() ? rules::normalized(value, NORM) : std::string();
}

// The word "physical" itself is not in the list, so shield_block tests for it separately among the
// categories.
bool is_physical(std::string_view label) {
  const std::string l = rules::lower_ascii(label);
  return std::find(PF2eShield::PHYSICAL_DAMAGE_TYPES.begin(),
                   PF2eShield::PHYSICAL_DAMAGE_TYPES.end(),
                   l) != PF2eShield::PHYSICAL_DAMAGE_TYPES.end();
}

// A whole number stored under `key`, or null when absent or not a number.
const Variant* number_at(const Dictionary& record, std::string_view key) {
  // A float passes as well as an integer. Callers use the pointer to test for presence and read
  // the value through whole_number.
  const Variant* v = rules::find(record, key);
  return v && (v->is_int() || v->is_float()) ? v : nullptr;
}

// The fallback applies when the first key is absent or holds something other than a number. A
// stored 0 is a number, so it wins over the fallback key.
int64_t number_or(const Dictionary& record, std::string_view key, std::string_view fallback_key) {
  if (number_at(record, key)) return rules::whole_number(record, key);
  return rules::whole_number(record, fallback_key);
}

}  // namespace

// ---- PF2eShield -------------------------------------------------------------

PF2eShield::PF2eShield(std::string_view name, int64_t shield_ac_bonus, int64_t shield_hardness,
                       int64_t shield_max_hp, int64_t shield_broken_threshold,
                       int64_t shield_current_hp)
    : shield_name(name), ac_bonus(std::max<int64_t>(0, rules::clamp_number(shield_ac_bonus))) {
  // The durability fields hold their zero defaults until store_in fills them, together with the
  // broken and destroyed flags.
  rules::ItemDurability::make(shield_hardness, shield_max_hp, shield_broken_threshold,
                              shield_current_hp)
      .store_in(*this);
}

std::shared_ptr<PF2eShield> PF2eShield::steel_shield() {
  // AC bonus 2, Hardness 5, 20 HP, broken threshold 10. The current HP is left at its default of
  // -1, so the shield starts at full HP.
  return std::make_shared<PF2eShield>("Steel Shield", 2, 5, 20, 10);
}

Dictionary PF2eShield::raise_shield() {
  // Must be set before the record is built, because current_ac_bonus reads it. A broken shield
  // spends the action and reports raised false with an AC bonus of 0.
  raised = !broken && !destroyed;
  return Dictionary{{"spent_actions", int64_t(1)},
                    {"raised", raised},
                    {"ac_bonus", current_ac_bonus()},
                    {"duration", "until_start_of_next_turn"}};
}

void PF2eShield::start_turn() {
  // Cleared whatever the shield's condition, so keeping the bonus for another round takes a new
  // raise_shield.
  raised = false;
}

int64_t PF2eShield::current_ac_bonus() const {
  // The state fields are public, so a raised flag alone is not enough: a broken or destroyed
  // shield gives 0 even if raised is still set.
  return raised && !broken && !destroyed ? ac_bonus : 0;
}

// The loss is worked out on a separate durability value, and store_in must run before broken is
// read or the check would see the old flag. A steel shield at 20 HP that loses 12 is left with 8,
// under its threshold of 10, so it breaks and is no longer raised.
void PF2eShield::lose_hp(int64_t amount) {
  rules::ItemDurability d = rules::ItemDurability::of(*this);
  d.lose(amount);
  d.store_in(*this);
  // A broken shield drops at once.
  if (broken) raised = false;
}

Dictionary PF2eShield::shield_block(int64_t incoming_damage, std::string_view damage_type,
                                    const std::vector<std::string>& categories, bool from_attack) {
  // Negative damage counts as 0, so a block can never restore HP.
  const int64_t damage = std::max<int64_t>(0, rules::clamp_number(incoming_damage));
  bool physical = is_physical(damage_type);
  // Categories can only add to the answer: "fire" damage with the category "Physical" still counts
  // as physical, and no category takes that away from "slashing".
  for (const std::string& c : categories)
    physical = physical || rules::lower_ascii(c) == "physical" || is_physical(c);
  // Decided before lose_hp runs, since the loss can break and lower the shield. The block that
  // breaks it therefore still reports blocked true, next to broken true.
  const bool blocks = raised && !broken && !destroyed && from_attack && physical;
  // Never more than the damage itself: against Hardness 5, a hit of 3 is prevented whole with a
  // remainder of 0, while a hit of 12 leaves 7. That 7 goes to the character and also to the
  // shield, taking a steel shield from 20 HP to 13. Without a block the character takes all 12 and
  // the shield nothing.
  const int64_t prevented = blocks ? std::min(hardness, damage) : 0;
  const int64_t remainder = damage - prevented;
  if (blocks) lose_hp(remainder);
  return Dictionary{{"blocked", blocks},
                    {"incoming_damage", damage},
                    {"prevented", prevented},
                    {"character_damage", remainder},
                    {"shield_damage", blocks ? remainder : int64_t(0)},
                    {"current_hp", current_hp},
                    {"broken", broken},
                    {"destroyed", destroyed}};
}

// Damage aimed at the shield itself, so it need not be raised, the damage type plays no part and
// no character takes a share. HP and flags in the result are those after the loss.
Dictionary PF2eShield::take_item_damage(int64_t incoming_damage) {
  const int64_t damage = std::max<int64_t>(0, rules::clamp_number(incoming_damage));
  const int64_t after = rules::ItemDurability::damage_after_hardness(damage, hardness);
  lose_hp(after);
  return Dictionary{
      {"incoming_damage", damage}, {"hardness", hardness}, {"damage_after_hardness", after},
      {"current_hp", current_hp},  {"broken", broken},     {"destroyed", destroyed}};
}

// There is no item_type among these keys. PF2eShieldRunes::can_etch_rune asks for one, so a caller
// that wants to reinforce this record adds it first.
Dictionary PF2eShield::to_dictionary() const {
  return Dictionary{{"name", shield_name},
                    {"ac_bonus", ac_bonus},
                    {"hardness", hardness},
                    {"max_hp", max_hp},
                    {"broken_threshold", broken_threshold},
                    {"current_hp", current_hp},
                    {"raised", raised},
                    {"broken", broken},
                    {"destroyed", destroyed}};
}

// ---- PF2eSpecificShields ----------------------------------------------------

const char* const PF2eSpecificShields::SOURCE_URL =
    "https://rules-reference.example/equipment/sturdy-shield";

const Dictionary& PF2eSpecificShields::sturdy_shield_tiers() {
  // Built on the first call and shared by reference afterwards. In each row the broken threshold
  // is half the maximum HP, as in 64 and 32.
  static const Dictionary tiers = [] {
    auto row = [](const char* name, int64_t level, int64_t price, int64_t hardness, int64_t hp,
                  int64_t bt) {
      return Dictionary{{"name", name},         {"level", level}, {"price_cp", price},
                        {"hardness", hardness}, {"max_hp", hp},   {"broken_threshold", bt}};
    };
    return Dictionary{
        {"minor", row("Sturdy Shield (Minor)", 4, 10000, 8, 64, 32)},
        {"lesser", row("Sturdy Shield (Lesser)", 7, 36000, 10, 80, 40)},
        {"moderate", row("Sturdy Shield (Moderate)", 10, 100000, 13, 104, 52)},
        {"greater", row("Sturdy Shield (Greater)", 13, 300000, 15, 120, 60)},
        {"major", row("Sturdy Shield (Major)", 16, 1000000, 17, 136, 68)},
        {"supreme", row("Sturdy Shield (Supreme)", 19, 4000000, 20, 160, 80)},
    };
  }();
  return tiers;
}

Dictionary PF2eSpecificShields::sturdy_shield(const Variant& tier) {
  const std::string key = key_text(tier);
  const Dictionary row = rules::dict(sturdy_shield_tiers(), key);
  // A tier that is not text has the key "" and is refused here like an unknown name.
  if (key.empty() || row.empty())
    return Dictionary{{"can_use", false}, {"reason", "unknown_sturdy_shield_tier"}, {"tier", key}};
  // The row holds only what differs between tiers; the values every sturdy shield shares are added
  // below.
  Dictionary out = row;
  out.set("can_use", true);
  out.set("reason", "");
  out.set("tier", key);
  out.set("item_type", "shield");
  out.set("item_category", "specific_shield");
  out.set("specific_item", true);
  out.set("base_shield", "steel_shield");
  out.set("usage", "held in 1 hand");
  out.set("bulk", int64_t(1));
  out.set("ac_bonus", int64_t(2));
  out.set("traits", Array{"magical"});
  out.set("source", SOURCE_NAME);
  out.set("source_url", SOURCE_URL);
  return out;
}

Dictionary PF2eSpecificShields::shield_state(const Variant& tier, const Dictionary& overrides) {
  const Dictionary shield = sturdy_shield(tier);
  // An unknown tier returns the refusal record unchanged, without any HP keys.
  if (!shield.get_bool("can_use")) return shield;
  const int64_t max_hp = shield.get_int("max_hp");
  // A negative current HP means full to the shield constructor's durability call, so the override
  // is raised to 0 first; otherwise -5 would yield an undamaged shield. A minor shield at 30 HP
  // lies under its threshold of 32 and comes out broken.
  const rules::ItemDurability d = rules::ItemDurability::make(
      shield.get_int("hardness"), max_hp, shield.get_int("broken_threshold"),
      std::max<int64_t>(0, rules::whole_number(overrides, "current_hp", max_hp)));
  Dictionary out;
  // Keys are copied by name, so a key newly added to sturdy_shield appears here only once it is
  // added to one of the two lists.
  for (const char* key : {"can_use", "reason", "item_type", "item_category", "specific_item",
                          "tier", "name", "base_shield", "level", "price_cp", "usage", "bulk",
                          "ac_bonus", "hardness", "max_hp", "broken_threshold"})
    out.set(key, shield.get(key));
  out.set("current_hp", d.current_hp);
  out.set("broken", d.broken);
  out.set("destroyed", d.destroyed);
  for (const char* key : {"traits", "source", "source_url"}) out.set(key, shield.get(key));
  return out;
}

// ---- PF2eShieldRunes --------------------------------------------------------

const char* const PF2eShieldRunes::SOURCE_URL =
    "https://rules-reference.example/equipment/reinforcing-rune";

// Each rune's three maxima equal the Hardness, HP and threshold of the sturdy shield tier with the
// same key. A steel shield with the minor rune lands exactly on them: 5 + 3 = 8, 20 + 44 = 64 and
// 10 + 22 = 32.
const Dictionary& PF2eShieldRunes::reinforcing_rune_stats() {
  static const Dictionary stats = [] {
    auto row = [](const char* name, int64_t level, int64_t price, int64_t hardness, int64_t hp,
                  int64_t bt, int64_t max_hardness, int64_t max_hp, int64_t max_bt) {
      return Dictionary{{"name", name},
                        {"level", level},
                        {"price_cp", price},
                        {"hardness_increase", hardness},
                        {"hp_increase", hp},
                        {"bt_increase", bt},
                        {"max_hardness", max_hardness},
                        {"max_hp", max_hp},
                        {"max_bt", max_bt}};
    };
    return Dictionary{
        {"minor", row("Reinforcing Rune (Minor)", 4, 7500, 3, 44, 22, 8, 64, 32)},
        {"lesser", row("Reinforcing Rune (Lesser)", 7, 30000, 3, 52, 26, 10, 80, 40)},
        {"moderate", row("Reinforcing Rune (Moderate)", 10, 90000, 3, 64, 32, 13, 104, 52)},
        {"greater", row("Reinforcing Rune (Greater)", 13, 250000, 5, 80, 40, 15, 120, 60)},
        {"major", row("Reinforcing Rune (Major)", 16, 800000, 5, 84, 42, 17, 136, 68)},
        {"supreme", row("Reinforcing Rune (Supreme)", 19, 3200000, 7, 108, 54, 20, 160, 80)},
    };
  }();
  return stats;
}

Dictionary PF2eShieldRunes::reinforcing_rune(const Variant& rune_key) {
  const std::string key = key_text(rune_key);
  Dictionary out = rules::dict(reinforcing_rune_stats(), key);
  // apply_reinforcing_rune takes the empty record as the sign that the key is not in the catalog.
  if (key.empty() || out.empty()) return Dictionary();
  // The rows do not hold their own key, and both can_etch_rune and the rune_key of the reinforced
  // record read it from here.
  out.set("key", key);
  out.set("form", FORM_FUNDAMENTAL);
  out.set("rune_family", "reinforcing");
  out.set("item_type", ITEM_TYPE_SHIELD);
  out.set("usage", "etched onto a shield");
  out.set("source", SOURCE_NAME);
  out.set("source_url", SOURCE_URL);
  return out;
}

Dictionary PF2eShieldRunes::can_etch_rune(const Dictionary& item, const Dictionary& rune) {
  auto result = [](const char* reason) {
    return Dictionary{{"can_etch", *reason == '\0'}, {"reason", reason}};
  };
  // Comes before the item test, so a property rune gets this reason even when the item is no
  // shield.
  if (rules::normalized(rune, "form", NORM) == FORM_PROPERTY)
    return result("shields_reject_property_runes");
  if (rules::normalized(item, "item_type", NORM) != ITEM_TYPE_SHIELD)
    return result("reinforcing_runes_only_etch_on_shields");
  const std::string key = rules::normalized(rune, "key", NORM);
  // rune_type is consulted only when there is no rune_family entry; a family with another value is
  // not overruled by it.
  const std::string family = rules::find(rune, "rune_family")
                                 ? rules::normalized(rune, "rune_family", NORM)
                                 : rules::normalized(rune, "rune_type", NORM);
  // Either sign is enough, so a rune outside the catalog is accepted when its family is
  // "reinforcing".
  const bool reinforcing =
      (!key.empty() && reinforcing_rune_stats().has(key)) || family == "reinforcing";
  if (!reinforcing) return result("shields_only_accept_reinforcing_runes");
  return result("");
}

Dictionary PF2eShieldRunes::apply_reinforcing_rune(const Dictionary& shield,
                                                   const Variant& rune_value) {
  // Stays empty when the value is neither text nor a record, and also for an unknown key given as
  // text. On a shield both then end in "shields_only_accept_reinforcing_runes".
  Dictionary rune;
  if (rune_value.string_ptr()) {
    rune = reinforcing_rune(rune_value);
  } else if (const Dictionary* given = rune_value.dict_ptr()) {
    rune = reinforcing_rune(rules::normalized(*given, "key", NORM));
    // A record without a catalog key stands alone and has to bring its own increases. With a
    // catalog key the given values win over the row: {key "minor", hp_increase 50} changes the HP
    // increase and keeps the Hardness increase of 3.
    if (rune.empty())
      rune = *given;
    else
      rune.merge(*given, true);
  }
  const Dictionary etch = can_etch_rune(shield, rune);
  if (!etch.get_bool("can_etch"))
    return Dictionary{{"can_apply", false}, {"reason", etch.get("reason")}, {"rune", rune}};

  const int64_t base_hardness = std::max<int64_t>(0, rules::whole_number(shield, "hardness"));
  const int64_t base_max_hp = std::max<int64_t>(0, number_or(shield, "max_hp", "hp"));
  // Needs base_max_hp first and needs it to be at least 0, because std::clamp requires a lower
  // bound no greater than the upper.
  const int64_t base_bt =
      std::clamp<int64_t>(number_or(shield, "broken_threshold", "bt"), 0, base_max_hp);

  // Each target capped at the rune's maximum when the rune gives one.
  auto reinforce = [&rune](int64_t base, const char* increase, const char* cap, bool& capped) {
    const int64_t target = base + rules::whole_number(rune, increase);
    // Strictly greater, so reaching the maximum exactly is not reported as capped. With the minor
    // rune, Hardness 5 becomes 8 uncapped, while 7 would become 10 and is capped to 8.
    capped = number_at(rune, cap) && target > rules::whole_number(rune, cap);
    return capped ? rules::whole_number(rune, cap) : target;
  };
  bool capped_hardness = false, capped_hp = false, capped_bt = false;
  const int64_t hardness = std::max<int64_t>(
      0, reinforce(base_hardness, "hardness_increase", "max_hardness", capped_hardness));
  const int64_t max_hp =
      std::max<int64_t>(0, reinforce(base_max_hp, "hp_increase", "max_hp", capped_hp));
  // Limited by the new maximum HP, so this follows max_hp. capped_bt tells only of the rune's own
  // maximum, not of this limit.
  const int64_t bt =
      std::clamp<int64_t>(reinforce(base_bt, "bt_increase", "max_bt", capped_bt), 0, max_hp);

  int64_t current_hp = max_hp;
  // Damage already taken carries over: a steel shield at 12 of 20 HP with the minor rune gets 12 +
  // 44 = 56 of 64, still 8 short. Without a number for current_hp the shield counts as full.
  if (number_at(shield, "current_hp")) {
    const int64_t before =
        std::clamp<int64_t>(rules::whole_number(shield, "current_hp"), 0, base_max_hp);
    current_hp = std::clamp<int64_t>(before + (max_hp - base_max_hp), 0, max_hp);
  }
  const rules::ItemDurability d = rules::ItemDurability::make(hardness, max_hp, bt, current_hp);

  // A name counts only when it is text; next comes shield_name under the same condition, then an
  // empty name.
  std::string name = rules::id_text(shield, "name");
  if (!rules::find(shield, "name") || !rules::find(shield, "name")->string_ptr())
    name = rules::find(shield, "shield_name") && rules::find(shield, "shield_name")->string_ptr()
               ? rules::text(shield, "shield_name")
               : std::string();
  // Hardness, max_hp and broken_threshold already include the rune, so passing this record in
  // again adds a further increase, up to the caps. The base_ values keep the figures from before.
  return Dictionary{{"can_apply", true},
                    {"reason", ""},
                    {"item_type", ITEM_TYPE_SHIELD},
                    {"specific_item", rules::flag(shield, "specific_item")},
                    {"name", name},
                    {"ac_bonus", std::max<int64_t>(0, rules::whole_number(shield, "ac_bonus"))},
                    {"hardness", d.hardness},
                    {"max_hp", d.max_hp},
                    {"broken_threshold", d.broken_threshold},
                    {"current_hp", d.current_hp},
                    {"broken", d.broken},
                    {"destroyed", d.destroyed},
                    {"rune_key", rules::text(rune, "key")},
                    {"rune", rune},
                    {"base_hardness", base_hardness},
                    {"base_max_hp", base_max_hp},
                    {"base_broken_threshold", base_bt},
                    {"capped_hardness", capped_hardness},
                    {"capped_hp", capped_hp},
                    {"capped_bt", capped_bt}};
}

}  // namespace vellicor

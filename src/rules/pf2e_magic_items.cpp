/*
 * Works out what happens when magic items are invested, worn, activated, cast from, sustained or
 * dismissed. Callers pass in item and state records and get back a result record with a flag for
 * the outcome and, where it can be refused, a reason. Where daily counts or invested entries are
 * involved, the result carries `updated_state`, which the caller hands to the next call. Helpers
 * first read incoming records into a known shape, so the rules that follow can rely on keys and
 * types. Daily preparations rebuild the investment state for a new day.
 */
#include "rules/pf2e_magic_items.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using Invested = PF2eInvestedItems;
using Activations = PF2eItemActivations;

namespace {

constexpr auto NORM = rules::TextNorm::TRIMMED_LOWER;

// Texts (and numbers in their text form) lower-cased and trimmed; empty
// entries, repeats and entries that are no text (nil, lists, records) dropped.
std::vector<std::string> traits_of(const Dictionary& record) {
  // The first appearance sets the place: "Apex", " apex " and 3 give "apex", "3".
  std::vector<std::string> out;
  for (const Variant& entry : rules::array(record, "traits")) {
    std::string trait = rules::normalized(rules::id_text(entry), NORM);
    if (!trait.empty() && std::find(out.begin(), out.end(), trait) == out.end())
      out.push_back(std::move(trait));
  }
  return out;
}

// The record's traits are normalized but the `trait` argument is not, so it must be given trimmed
// and in lower case.
bool has_trait(const Dictionary& record, std::string_view trait) {
  const std::vector<std::string> traits = traits_of(record);
  return std::find(traits.begin(), traits.end(), trait) != traits.end();
}

// A text option; anything else reads as `def`.
std::string text_of(const Dictionary& record, std::string_view key, std::string_view def = "") {
  const Variant* v = rules::find(record, key);
  return v && v->string_ptr() ? *v->string_ptr() : std::string(def);
}

// The invested entries, each read with its five keys (malformed values as
// their defaults, further keys carried); entries that are no records dropped.
Array record_entries(const Dictionary& state) {
  Array out;
  for (const Variant& entry : rules::array(state, "invested_items")) {
    const Dictionary* given = entry.dict_ptr();
    if (!given) continue;
    // Starting from the whole entry is what carries its further keys; the sets below then
    // overwrite the five known ones.
    Dictionary e = *given;
    e.set("id", rules::id_text(*given, "id"));
    e.set("currently_invested", rules::flag(*given, "currently_invested"));
    e.set("worn", rules::flag(*given, "worn"));
    e.set("usage", text_of(*given, "usage"));
    e.set("traits", rules::to_array(traits_of(*given)));
    out.push_back(e);
  }
  return out;
}

// The state with its three keys read (defaults filled); other keys carried.
Dictionary investment_state(const Dictionary& state) {
  // Entries are records after this, which is why callers dereference dict_ptr() on them without a
  // test.
  Dictionary out = state;
  out.set("invested_items", record_entries(state));
  out.set("daily_investments", rules::whole_number(state, "daily_investments"));
  out.set("apex_item_id", rules::id_text(state, "apex_item_id"));
  return out;
}

int64_t available(int64_t count) {
  // A count from the caller's state may lie above the limit; two over it gives 0 here, not -2.
  return std::max<int64_t>(0, Invested::MAX_INVESTED_ITEMS - count);
}

// The second word of a usage that starts with "worn", or empty: "Worn Cloak" gives "cloak", while
// "worn" alone and "held in 1 hand" give no type.
std::string worn_type(const Dictionary& item) {
  const std::string usage = rules::normalized(text_of(item, "usage"), NORM);
  std::vector<std::string> words;
  size_t at = 0;
  while (at < usage.size()) {
    // find() gives npos when no space is left. Without the min, `end + 1` would wrap to 0 and the
    // loop would start over without end.
    const size_t end = std::min(usage.find(' ', at), usage.size());
    // Spaces in a row make empty pieces, which are skipped so that the type is still the second
    // word.
    if (end > at) words.push_back(usage.substr(at, end - at));
    at = end + 1;
  }
  return words.size() >= 2 && words[0] == "worn" ? words[1] : std::string();
}

// A state without these keys stands for one item not yet used today: quantity 1, uses_today 0.
Dictionary use_state(const Dictionary& state) {
  Dictionary out = state;
  out.set("quantity", rules::whole_number(state, "quantity", 1));
  out.set("uses_today", rules::whole_number(state, "uses_today"));
  return out;
}

// The refusal shared by item activation and talismans. The state is passed on as given, so the
// caller must not have counted a use in it yet.
Dictionary failed_activation(std::string_view reason, const Dictionary& state) {
  return Dictionary{{"activated", false},
                    {"reason", reason},
                    {"activity", Activations::ACTIVITY_ACTIVATE_ITEM},
                    {"frequency_consumed", false},
                    {"consumed", false},
                    {"destroyed", false},
                    {"updated_state", state}};
}

std::string spell_kind(const Dictionary& spell) {
  // A spell that names no kind counts as an ordinary "spell", which cast_scroll accepts.
  return rules::normalized(text_of(spell, "spell_kind", "spell"), NORM);
}

int64_t cast_rank(const Dictionary& spell) {
  // Ranks start at 1, so a rank of 0 or -3 is cast at 1.
  return std::max<int64_t>(1, rules::whole_number(spell, "rank", 1));
}

}  // namespace

// ---- PF2eInvestedItems ------------------------------------------------------

Dictionary PF2eInvestedItems::invest_item(const Dictionary& state, const Dictionary& item) {
  Dictionary next = investment_state(state);
  const int64_t count = next.get_int("daily_investments");
  // Tested before anything is added, so a refusal returns the state with its entries and count as
  // they were read.
  if (count >= MAX_INVESTED_ITEMS)
    return Dictionary{{"invested", false},
                      {"reason", "investment_limit_reached"},
                      {"activity", ACTIVITY_INVEST_AN_ITEM},
                      {"magic_effects_apply", false},
                      {"can_activate", false},
                      {"max_invested_items", MAX_INVESTED_ITEMS},
                      {"available_investments", available(count)},
                      {"apex_attribute_benefit_applies", false},
                      {"other_effects_apply", false},
                      {"updated_state", next}};
  const std::string id = rules::id_text(item, "id");
  const std::vector<std::string> traits = traits_of(item);
  auto has = [&traits](std::string_view t) {
    return std::find(traits.begin(), traits.end(), t) != traits.end();
  };
  // Only the first apex item of the day gets the benefit. remove_item leaves `apex_item_id` in
  // place, so taking that item off does not free the benefit for another one before the next daily
  // preparations.
  const bool apex_benefit = has(TRAIT_APEX) && next.get_string("apex_item_id").empty();
  if (apex_benefit) next.set("apex_item_id", id);
  Array entries = next.get_array("invested_items");
  // Only these five keys of the item are stored. `worn` matters later: daily_preparations drops an
  // entry that does not have it set.
  entries.push_back(Dictionary{{"id", id},
                               {"currently_invested", true},
                               {"worn", rules::flag(item, "worn")},
                               {"usage", text_of(item, "usage")},
                               {"traits", rules::to_array(traits)}});
  next.set("invested_items", entries);
  // Counted per investment and not per item: an item removed and invested again has two entries
  // and has used two investments.
  next.set("daily_investments", count + 1);
  // An item without the invested trait still takes an entry and an investment; only the magic
  // effects and the activation depend on the trait.
  const bool invested_trait = has(TRAIT_INVESTED);
  return Dictionary{{"invested", true},
                    {"reason", ""},
                    {"activity", ACTIVITY_INVEST_AN_ITEM},
                    {"item_id", id},
                    {"magic_effects_apply", invested_trait},
                    {"can_activate", invested_trait},
                    {"max_invested_items", MAX_INVESTED_ITEMS},
                    {"available_investments", available(count + 1)},
                    {"apex_attribute_benefit_applies", apex_benefit},
                    {"other_effects_apply", true},
                    {"updated_state", next}};
}

// Marks the entry instead of deleting it, and leaves `daily_investments` alone. With 3 investments
// made, removing one item still leaves 3 counted, so taking items off cannot win back the day's
// investments. An unknown id changes no entry and gives `removed` false.
Dictionary PF2eInvestedItems::remove_item(const Dictionary& state, const Variant& item_id) {
  Dictionary next = investment_state(state);
  const std::string id = rules::id_text(item_id);
  bool removed = false;
  Array entries;
  for (const Variant& entry : next.get_array("invested_items")) {
    Dictionary e = *entry.dict_ptr();
    // No break after a match: an item invested more than once has several entries, and each must
    // be switched off.
    if (rules::id_text(e, "id") == id) {
      e.set("currently_invested", false);
      e.set("worn", false);
      removed = true;
    }
    entries.push_back(e);
  }
  next.set("invested_items", entries);
  return Dictionary{{"removed", removed},
                    {"item_id", id},
                    {"magic_effects_apply", false},
                    {"still_counts_against_daily_limit", removed},
                    {"updated_state", next}};
}

Dictionary PF2eInvestedItems::can_activate_item(const Dictionary& item, const Dictionary& state) {
  // Items without the invested trait need no investment, so the state is not looked at.
  if (!has_trait(item, TRAIT_INVESTED)) return Dictionary{{"can_activate", true}, {"reason", ""}};
  const std::string id = rules::id_text(item, "id");
  for (const Variant& entry : record_entries(state)) {
    const Dictionary& e = *entry.dict_ptr();
    // Both tests belong together. An item removed and invested again has an inactive entry before
    // its active one, so the search must go on past an id match that is not invested.
    if (rules::id_text(e, "id") == id && rules::flag(e, "currently_invested"))
      return Dictionary{{"can_activate", true}, {"reason", ""}};
  }
  return Dictionary{{"can_activate", false}, {"reason", "item_not_invested_by_actor"}};
}

Dictionary PF2eInvestedItems::can_wear_item(const Array& current_worn_items,
                                            const Dictionary& item) {
  const std::string type = worn_type(item);
  // An item with no worn type conflicts with nothing, so any number of them can be worn.
  if (!type.empty()) {
    for (const Variant& entry : current_worn_items) {
      const Dictionary* worn = entry.dict_ptr();
      // Compared by type and not by id, so the list should not contain the item being asked about:
      // it would be reported as its own conflict.
      if (worn && worn_type(*worn) == type)
        return Dictionary{{"can_wear", false},
                          {"reason", "worn_type_conflict"},
                          {"worn_type", type},
                          {"conflicting_item_id", rules::id_text(*worn, "id")}};
    }
  }
  return Dictionary{
      {"can_wear", true}, {"reason", ""}, {"worn_type", type}, {"conflicting_item_id", ""}};
}

// Carries over the entries that are both invested and worn, and makes their number the new day's
// count. Of five entries, one removed and one not worn, three stay and use three investments. The
// new state is built from its three keys alone; other keys of the old state are not carried.
Dictionary PF2eInvestedItems::daily_preparations(const Dictionary& state) {
  Array kept;
  std::string apex;
  for (const Variant& entry : record_entries(state)) {
    const Dictionary& e = *entry.dict_ptr();
    if (!rules::flag(e, "currently_invested") || !rules::flag(e, "worn")) continue;
    // The benefit goes to the first kept apex item in entry order, whichever item had it the day
    // before.
    if (apex.empty() && has_trait(e, TRAIT_APEX)) apex = rules::id_text(e, "id");
    kept.push_back(e);
  }
  const int64_t count = kept.size();
  return Dictionary{
      {"updated_state",
       Dictionary{{"invested_items", kept}, {"daily_investments", count}, {"apex_item_id", apex}}},
      {"available_investments", available(count)}};
}

// ---- PF2eItemActivations ----------------------------------------------------

Dictionary PF2eItemActivations::activate_item(const Dictionary& item, const Dictionary& activation,
                                              const Dictionary& state) {
  Dictionary next = use_state(state);
  const Variant* destroyed_flag = rules::find(activation, "destroyed_after_activation");
  // A true or false in the activation overrides the item's trait, so false keeps a consumable from
  // being used up. A value of another kind is ignored and the trait decides.
  const bool consumes = destroyed_flag && destroyed_flag->is_bool() ? destroyed_flag->as_bool()
                                                                    : has_trait(item, "consumable");
  const std::string frequency = text_of(activation, "frequency");
  // The wording is not interpreted: any text that is not blank puts the activation under
  // DAILY_USE_LIMIT, and a blank one is unlimited.
  const bool limited = !rules::normalized(frequency, NORM).empty();
  if (limited) {
    const int64_t uses = next.get_int("uses_today");
    // Returns before the count and the quantity change, so a refused activation costs nothing.
    if (uses >= DAILY_USE_LIMIT) return failed_activation("daily_use_expended", next);
    next.set("uses_today", uses + 1);
  }
  // A quantity of 3 becomes 2; the floor keeps 0 from turning into -1.
  if (consumes) next.set("quantity", std::max<int64_t>(0, next.get_int("quantity") - 1));
  return Dictionary{
      {"activated", true},
      {"reason", ""},
      {"activity", ACTIVITY_ACTIVATE_ITEM},
      {"item_id", rules::id_text(item, "id")},
      {"activation_id", rules::id_text(activation, "id")},
      {"action_cost", rules::whole_number(activation, "action_cost", DEFAULT_ACTION_COST)},
      {"traits", rules::to_array(traits_of(activation))},
      {"frequency", frequency},
      {"frequency_consumed", limited},
      {"consumed", consumes},
      {"destroyed", consumes},
      {"updated_state", next}};
}

// The ammunition and its magic are used up on a miss as well. Normal Strike damage needs a hit,
// and applies then unless the item turns it off.
Dictionary PF2eItemActivations::launch_ammunition(const Dictionary& item,
                                                  const Dictionary& attack) {
  const bool hit = rules::flag(attack, "hit");
  return Dictionary{{"launched", true},
                    {"hit", hit},
                    {"consumed", true},
                    {"destroyed", true},
                    {"magic_consumed", true},
                    {"normal_strike_damage_applies",
                     hit && rules::flag(item, "deals_normal_strike_damage", true)}};
}

Dictionary PF2eItemActivations::activate_talisman(const Dictionary& talisman,
                                                  const Dictionary& context) {
  // No state is passed to this method, so its refusals carry a default one (quantity 1, uses_today
  // 0) that says nothing about the talisman's own record.
  if (!rules::flag(context, "affixed")) return failed_activation("not_affixed", use_state({}));
  if (!rules::flag(context, "affixed_item_equipped"))
    return failed_activation("affixed_item_not_wielded_or_worn", use_state({}));
  return Dictionary{{"activated", true},
                    {"reason", ""},
                    {"item_id", rules::id_text(talisman, "id")},
                    {"traits", rules::to_array(traits_of(talisman))},
                    {"consumed", true},
                    {"destroyed", true},
                    {"burned_out", true}};
}

Dictionary PF2eItemActivations::cast_scroll(const Dictionary& scroll) {
  const Dictionary spell = rules::dict(scroll, "spell");
  const std::string kind = spell_kind(spell);
  const std::string scroll_id = rules::id_text(scroll, "id");
  // Refuses these three kinds and accepts every other text. The scroll is destroyed only by a
  // cast, so a refusal leaves it whole; no spell slot is spent in either case.
  if (kind == SPELL_KIND_CANTRIP || kind == SPELL_KIND_FOCUS || kind == SPELL_KIND_RITUAL)
    return Dictionary{{"can_cast", false},
                      {"reason", "invalid_scroll_spell_kind"},
                      {"scroll_id", scroll_id},
                      {"expends_spell_slot", false},
                      {"destroyed", false}};
  return Dictionary{{"can_cast", true},
                    {"reason", ""},
                    {"activity", ACTIVITY_CAST_A_SPELL},
                    {"scroll_id", scroll_id},
                    {"spell_id", rules::id_text(spell, "id")},
                    {"cast_rank", cast_rank(spell)},
                    {"expends_spell_slot", false},
                    {"destroyed", true},
                    {"consumed", true}};
}

// Counts casts in `uses_today`, the same key activate_item uses, so a state shared between the two
// would share its daily limit.
Dictionary PF2eItemActivations::cast_wand(const Dictionary& wand, const Dictionary& state,
                                          bool overcharge) {
  Dictionary next = use_state(state);
  const std::string wand_id = rules::id_text(wand, "id");
  const int64_t uses = next.get_int("uses_today");
  // Overcharging skips the limit, and the cast is still counted: a wand at the limit ends one
  // above it. A refusal leaves the count unchanged.
  if (uses >= DAILY_USE_LIMIT && !overcharge)
    return Dictionary{{"can_cast", false},    {"reason", "daily_use_expended"},
                      {"wand_id", wand_id},   {"expends_spell_slot", false},
                      {"overcharged", false}, {"overcharge_risk", false},
                      {"updated_state", next}};
  next.set("uses_today", uses + 1);
  const Dictionary spell = rules::dict(wand, "spell");
  return Dictionary{{"can_cast", true},
                    {"reason", ""},
                    {"activity", ACTIVITY_CAST_A_SPELL},
                    {"wand_id", wand_id},
                    {"spell_id", rules::id_text(spell, "id")},
                    {"cast_rank", cast_rank(spell)},
                    {"expends_spell_slot", false},
                    {"overcharged", overcharge},
                    {"overcharge_risk", overcharge},
                    {"updated_state", next}};
}

Dictionary PF2eItemActivations::sustain_activation(const Dictionary& effect) {
  // The effect record must allow sustaining. The result only names the new end of the duration;
  // applying it to the effect is left to the caller.
  if (rules::flag(effect, "can_be_sustained"))
    return Dictionary{{"sustained", true},
                      {"reason", ""},
                      {"activity", ACTIVITY_SUSTAIN},
                      {"action_cost", DEFAULT_ACTION_COST},
                      {"extends_duration_to", "end_of_next_turn"}};
  return Dictionary{{"sustained", false},
                    {"reason", "not_sustainable"},
                    {"activity", ACTIVITY_SUSTAIN},
                    {"action_cost", DEFAULT_ACTION_COST}};
}

Dictionary PF2eItemActivations::dismiss_activation(const Dictionary& effect) {
  // As with sustaining, the effect itself is not changed: `ends_effect` tells the caller to end
  // it. A refusal has no such key, so test `dismissed` first.
  if (rules::flag(effect, "dismissible"))
    return Dictionary{{"dismissed", true},
                      {"reason", ""},
                      {"activity", ACTIVITY_DISMISS},
                      {"action_cost", DEFAULT_ACTION_COST},
                      {"ends_effect", true}};
  return Dictionary{{"dismissed", false},
                    {"reason", "not_dismissible"},
                    {"activity", ACTIVITY_DISMISS},
                    {"action_cost", DEFAULT_ACTION_COST}};
}

}  // namespace vellicor

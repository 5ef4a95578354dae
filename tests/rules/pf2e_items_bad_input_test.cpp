// Malformed item, rune, material, crafter, investment state, use state,
// activation, talisman, scroll, wand and effect records: a value of the wrong
// kind under any key answers as the key's absence, huge numbers are clamped,
// and nothing throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "rules/pf2e_magic_items.h"
#include "rules/pf2e_materials.h"
#include "rules/pf2e_runes.h"
#include "rules_junk_input.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using II = PF2eInvestedItems;
using IA = PF2eItemActivations;

namespace {

// Feeds damaged records to the rune, material, investment and activation rules. Most checks hand a
// well-formed base record and a call to a shared junk helper, which varies the record and expects
// a wrong-kind value to answer like a missing key. Small wrappers place the varied record where
// the rule reads it, such as inside an item or a state. Direct checks with the largest 64-bit
// integer then show where numbers are clamped before any arithmetic.
constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
// The bound that huge numbers are expected to be clamped to, in either direction.
constexpr int64_t LIMIT = 1'000'000'000;

// Keys whose proper value is text. A new text key in one of the base records below belongs in this
// list too, or the helper would not know that text is a fitting value there.
const rules_junk::ValueFor TEXT_KEYS = rules_junk::text_under(
    {"id", "item_type", "form", "usage", "striking", "resilient", "key", "material", "grade",
     "name", "apex_item_id", "frequency", "spell_kind"});

using Call = std::function<Dictionary(const Dictionary&)>;

// Adds the shared key list, so each check below needs just a label, the rule to call and a base
// record that gives a meaningful answer.
void expect_junk_reads_as_absent(const char* name, const Call& call, const Dictionary& base) {
  rules_junk::expect_reads_as_absent({name, call, base}, TEXT_KEYS);
}

// The record under `key` of a base varied by a call that sets it back.
Call inside(const Call& call, const Dictionary& outer, const char* key) {
  // Captures by copy because callers pass temporaries, which are gone by the time the returned
  // function runs. `key` is copied as a pointer, so it has to be a string literal or something
  // equally long-lived.
  return [=](const Dictionary& inner) {
    Dictionary d = outer;
    d.set(key, inner);
    return call(d);
  };
}

// Replaces the whole list, so the varied entry is the sole one the rule can find. The state is
// taken by value, which leaves the caller's record unchanged for the next variation.
Dictionary with_entry(Dictionary state, const Dictionary& entry) {
  state.set("invested_items", Array{entry});
  return state;
}

}  // namespace

TEST(PF2eRunesBadInput, RecordsReadJunkAsAbsent) {
  const Dictionary runes{{"weapon_potency", 2},
                         {"striking", "striking"},
                         {"armor_potency", 1},
                         {"resilient", "resilient"},
                         {"property", Array{Dictionary{{"id", "a"}, {"key", "a"}, {"level", 3}}}}};
  const Dictionary weapon{
      {"item_type", "weapon"}, {"specific_item", true}, {"id", "sword"}, {"runes", runes}};
  const Dictionary rune{{"form", "fundamental"},
                        {"usage", "etched onto a weapon"},
                        {"price_cp", 995},
                        {"from_runestone", true}};
  // Joins the three readers' answers into one dictionary, so a change in any of them makes the
  // comparison fail.
  auto all = [](const Dictionary& item) {
    return Dictionary{{"weapon", PF2eRunes::weapon_runes(item)},
                      {"armor", PF2eRunes::armor_runes(item)},
                      {"property", PF2eRunes::property_rune_summary(item)}};
  };
  expect_junk_reads_as_absent("item", all, weapon);
  expect_junk_reads_as_absent("runes", inside(all, weapon, "runes"), runes);
  // Wrapped twice: the varied record goes under `property` in the runes, and those go under
  // `runes` in the weapon, before the three readers see it.
  expect_junk_reads_as_absent(
      "property rune", inside(inside(all, weapon, "runes"), runes, "property"), Dictionary());
  // Just the rune varies; the same weapon serves as source and target, so differences in the
  // answer come from the rune alone.
  const Call move = [&](const Dictionary& r) {
    return PF2eRunes::transfer_rune(r, weapon, weapon);
  };
  expect_junk_reads_as_absent("rune", move, rune);
  const Dictionary transfer =
      PF2eRunes::transfer_rune({{"price_cp", MAX}}, {{"id", Array{1}}}, {{"item_type", "weapon"}});
  // The price is clamped first and a tenth taken after: 1'000'000'000 / 10 = 100'000'000. Dividing
  // first would leave a number still above the limit. The source's `id` is a list, so it reads as
  // empty text.
  EXPECT_EQ(transfer.get_int("transfer_price_cp"), LIMIT / 10);
  EXPECT_EQ(transfer.get_string("source_item_id"), "");
  EXPECT_EQ(PF2eRunes::weapon_runes(
                {{"runes", Dictionary{{"weapon_potency", MAX}, {"striking", "major"}}}})
                .get_int("attack_item_bonus"),
            LIMIT);
}

TEST(PF2eMaterialsBadInput, RecordsReadJunkAsAbsent) {
  expect_junk_reads_as_absent(
      "item",
      [](const Dictionary& i) { return PF2eMaterialDurability::item_durability_profile(i); },
      Dictionary{{"material", "cold_iron"},
                 {"item_type", "shield"},
                 {"grade", "low"},
                 {"name", "Buckler"},
                 {"current_hp", 7}});
  expect_junk_reads_as_absent(
      "crafter",
      [](const Dictionary& c) {
        // Material and grade stay fixed so that the crafter's rank and level decide the answer.
        return PF2eMaterialDurability::can_craft_precious_material("silver", "low", c);
      },
      Dictionary{{"crafting_proficiency_rank", 2}, {"level", 3}});
  // The current hit points end at 28, far under the general limit, so the item's own maximum
  // bounds them here.
  EXPECT_EQ(
      PF2eMaterialDurability::item_durability_profile({{"material", "stone"}, {"current_hp", MAX}})
          .get_int("current_hp"),
      28);
  // Clamping must not turn a huge rank or level into a low one: the crafter still qualifies for
  // high grade.
  EXPECT_TRUE(PF2eMaterialDurability::can_craft_precious_material(
                  "silver", "high", {{"crafting_proficiency_rank", MAX}, {"level", MAX}})
                  .get_bool("can_craft"));
  const Dictionary huge =
      PF2eMaterialDamageTraits::object_hardness_for_adamantine_weapon("adamantine", "", MAX, MAX);
  EXPECT_TRUE(huge.get_bool("applies"));
  // Clamped, then halved, which gives 500'000'000; halving the raw number first would have ended
  // at the full limit.
  EXPECT_EQ(huge.get_int("effective_hardness"), LIMIT / 2);
}

TEST(PF2eMagicItemsBadInput, RecordsReadJunkAsAbsent) {
  const Dictionary entry{{"id", "ring"},
                         {"currently_invested", true},
                         {"worn", true},
                         {"usage", "worn ring"},
                         {"traits", Array{"invested", "apex"}}};
  // The text beside the real entry makes every variation of the state also step over a list
  // element that is not a record.
  const Dictionary state{
      {"invested_items", Array{entry, "junk"}}, {"daily_investments", 3}, {"apex_item_id", "ring"}};
  const Dictionary item{{"id", "ring"},
                        {"traits", Array{"invested", "apex"}},
                        {"worn", true},
                        {"usage", "worn ring"}};
  // The same state goes through investing, preparations and activation, as each of them reads it
  // separately.
  const Call invest = [&](const Dictionary& s) { return II::invest_item(s, item); };
  const Call prepare = [](const Dictionary& s) { return II::daily_preparations(s); };
  const Call activate = [&](const Dictionary& s) { return II::can_activate_item(item, s); };
  expect_junk_reads_as_absent("state", invest, state);
  expect_junk_reads_as_absent("state at preparations", prepare, state);
  // The item stays whole and its stored entry varies, so this covers what is read from the state
  // rather than from the item.
  expect_junk_reads_as_absent(
      "entry checked for activation",
      [&](const Dictionary& e) { return II::can_activate_item(item, with_entry(state, e)); },
      entry);
  expect_junk_reads_as_absent(
      "invested entry",
      [&](const Dictionary& e) { return II::daily_preparations(with_entry(state, e)); }, entry);
  expect_junk_reads_as_absent(
      "item", [&](const Dictionary& i) { return II::invest_item(state, i); }, item);
  expect_junk_reads_as_absent(
      "worn item", [&](const Dictionary& i) { return II::can_wear_item(Array{entry}, i); }, item);

  const Dictionary use{{"quantity", 3}, {"uses_today", 0}};
  const Dictionary activation{{"id", "blast"},
                              {"action_cost", 2},
                              {"traits", Array{"magical"}},
                              {"frequency", "daily"},
                              {"destroyed_after_activation", true}};
  // `deals_normal_strike_damage` is false because a missing key acts as true; with true in the
  // base, the ammunition check couldn't tell a value that was read from one that was ignored.
  const Dictionary potion{
      {"id", "potion"}, {"traits", Array{"consumable"}}, {"deals_normal_strike_damage", false}};
  expect_junk_reads_as_absent(
      "use state", [&](const Dictionary& s) { return IA::activate_item(potion, activation, s); },
      use);
  expect_junk_reads_as_absent(
      "activation", [&](const Dictionary& a) { return IA::activate_item(potion, a, use); },
      activation);
  expect_junk_reads_as_absent(
      "activated item", [&](const Dictionary& i) { return IA::activate_item(i, activation, use); },
      potion);
  expect_junk_reads_as_absent(
      "ammunition",
      [](const Dictionary& i) {
        // The shot has to hit, since a miss deals no normal damage whatever the ammunition says.
        return IA::launch_ammunition(i, {{"hit", true}});
      },
      potion);
  expect_junk_reads_as_absent(
      "talisman context",
      [](const Dictionary& c) {
        return IA::activate_talisman({{"id", "t"}}, c);
      },
      Dictionary{{"affixed", true}, {"affixed_item_equipped", true}});
  const Dictionary spell{{"id", "heal"}, {"rank", 2}, {"spell_kind", "spell"}};
  const Dictionary scroll{{"id", "scroll"}, {"spell", spell}};
  expect_junk_reads_as_absent(
      "scroll", [](const Dictionary& s) { return IA::cast_scroll(s); }, scroll);
  // Varies the spell inside the scroll, while the check before it varies the scroll around the
  // spell.
  expect_junk_reads_as_absent(
      "spell", inside([](const Dictionary& s) { return IA::cast_scroll(s); }, scroll, "spell"),
      spell);
  expect_junk_reads_as_absent(
      "wand state", [&](const Dictionary& s) { return IA::cast_wand(scroll, s); }, use);
  expect_junk_reads_as_absent(
      "effect",
      [](const Dictionary& e) {
        // Both calls read the same effect record, so one check covers the keys of both.
        return Dictionary{{"sustain", IA::sustain_activation(e)},
                          {"dismiss", IA::dismiss_activation(e)}};
      },
      Dictionary{{"can_be_sustained", true}, {"dismissible", true}});

  // Huge counts are clamped.
  EXPECT_EQ(IA::activate_item(potion, {}, {{"quantity", MAX}})
                .get_dict("updated_state")
                .get_int("quantity"),
            LIMIT - 1);
  // The count is clamped to -1'000'000'000 and this investment adds one, so 10 - (-1'000'000'000 +
  // 1) are left. Subtracting the raw number would overflow.
  EXPECT_EQ(II::invest_item({{"daily_investments", -MAX}}, item).get_int("available_investments"),
            10 + LIMIT - 1);
  EXPECT_EQ(IA::cast_scroll({{"spell", Dictionary{{"rank", MAX}}}}).get_int("cast_rank"), LIMIT);
}

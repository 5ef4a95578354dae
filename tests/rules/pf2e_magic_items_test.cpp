// Investing magic items (the daily limit, apex items, removal, worn
// conflicts, daily preparations) and activating them (frequency, consumption,
// ammunition, talismans, scrolls, wands, sustain and dismiss).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/pf2e_magic_items.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using II = PF2eInvestedItems;
using IA = PF2eItemActivations;

namespace {

// Walks magic items through a day of use by passing plain dictionaries to the investment and
// activation rules. These keep nothing between calls: each answer carries an `updated_state`, and
// the tests hand it to the next call to move time forward. The investment tests follow the count
// of daily investments, the apex item and the stored entries up to the next preparations. The
// activation tests do the same with quantity and uses per day, and check which refusals leave the
// item intact.
Dictionary item(const char* id, Array traits = Array{"invested"}, bool worn = true,
                const char* usage = "worn ring") {
  return Dictionary{{"id", id}, {"traits", traits}, {"worn", worn}, {"usage", usage}};
}

}  // namespace

// Ten investments in a row use up the day, and the eleventh must be refused without touching the
// state.
TEST(PF2eInvestedItems, TenADayThenRefused) {
  // An unrelated key, to show that investing carries over what it doesn't know.
  Dictionary state{{"keep_me", 5}};
  for (int i = 0; i < 10; ++i) {
    const Dictionary r = II::invest_item(state, item(("ring" + std::to_string(i)).c_str()));
    ASSERT_TRUE(r.get_bool("invested"));
    // The answer counts this investment already: 9 left after the first, 0 after the tenth.
    EXPECT_EQ(r.get_int("available_investments"), 9 - i);
    // Without this the next call would start from a fresh day and the limit would never be
    // reached.
    state = r.get_dict("updated_state");
  }
  EXPECT_EQ(state.get_int("keep_me"), 5);
  EXPECT_EQ(state.get_int("daily_investments"), 10);
  const Dictionary eleventh = II::invest_item(state, item("one_more"));
  EXPECT_FALSE(eleventh.get_bool("invested"));
  EXPECT_EQ(eleventh.get_string("reason"), "investment_limit_reached");
  // A refusal leaves `item_id` out altogether, so callers have to look at `invested` or `reason`
  // first.
  EXPECT_FALSE(eleventh.has("item_id"));
  EXPECT_EQ(eleventh.get_int("available_investments"), 0);
  EXPECT_FALSE(eleventh.get_bool("other_effects_apply"));
  EXPECT_EQ(eleventh.get_dict("updated_state"), state);
}

TEST(PF2eInvestedItems, ApexRemovalAndActivation) {
  const Dictionary given;
  // Traits match without regard to case or outer spaces, so " APEX " still makes this an apex
  // item.
  const Dictionary first = II::invest_item(given, item("circlet", Array{"Invested", " APEX "}));
  EXPECT_TRUE(given.empty());  // never altered
  EXPECT_TRUE(first.get_bool("apex_attribute_benefit_applies"));
  EXPECT_TRUE(first.get_bool("magic_effects_apply"));
  // A second apex item can be invested and counts toward the limit, but the first one keeps the
  // attribute benefit.
  const Dictionary second =
      II::invest_item(first.get_dict("updated_state"), item("belt", Array{"invested", "apex"}));
  EXPECT_FALSE(second.get_bool("apex_attribute_benefit_applies"));
  Dictionary state = second.get_dict("updated_state");
  EXPECT_EQ(state.get_string("apex_item_id"), "circlet");
  EXPECT_EQ(state.get_int("daily_investments"), 2);

  // An item without the invested trait still uses up an investment, yet gains no magic effects and
  // can't be activated through it. The answer's state is not kept, so `state` stays at two
  // investments for the steps below.
  const Dictionary plain = II::invest_item(state, item("cloak", Array{"magical"}));
  EXPECT_TRUE(plain.get_bool("invested"));
  EXPECT_FALSE(plain.get_bool("magic_effects_apply"));
  EXPECT_FALSE(plain.get_bool("can_activate"));
  EXPECT_EQ(plain.get_dict("updated_state").get_int("daily_investments"), 3);

  // Built without the apex trait and with other capitals: the stored entry is found by the item's
  // id.
  const Dictionary circlet = item("circlet", Array{"INVESTED"});
  EXPECT_TRUE(II::can_activate_item(circlet, state).get_bool("can_activate"));
  const Dictionary removed = II::remove_item(state, "circlet");
  EXPECT_TRUE(removed.get_bool("removed"));
  EXPECT_TRUE(removed.get_bool("still_counts_against_daily_limit"));
  EXPECT_FALSE(removed.get_bool("magic_effects_apply"));
  state = removed.get_dict("updated_state");
  // Taking an item off gives nothing back: the count stays at 2, and the apex place stays with the
  // circlet so the belt can't take it over on the same day.
  EXPECT_EQ(state.get_int("daily_investments"), 2);
  EXPECT_EQ(state.get_string("apex_item_id"), "circlet");
  EXPECT_EQ(II::can_activate_item(circlet, state),
            (Dictionary{{"can_activate", false}, {"reason", "item_not_invested_by_actor"}}));
  // Without the invested trait no investment is needed, so even an empty state allows the
  // activation.
  EXPECT_TRUE(II::can_activate_item(item("wand", Array{}), {}).get_bool("can_activate"));
  EXPECT_FALSE(II::remove_item(state, "nothing").get_bool("removed"));
  // Invested again the same day: counted again.
  EXPECT_EQ(II::invest_item(state, circlet).get_dict("updated_state").get_int("daily_investments"),
            3);
}

TEST(PF2eInvestedItems, WornConflicts) {
  // Three worn items: text that must be skipped, one whose usage names no type after "worn", and
  // one with a numeric id and untidy spacing. The last is still a worn ring, and its id is
  // reported as the text "42".
  const Array worn{"junk", Dictionary{{"id", "gold_ring"}, {"usage", "worn"}},
                   Dictionary{{"id", 42}, {"usage", "  Worn  Ring on a finger"}}};
  struct Case {
    const char* usage;
    bool can_wear;
    const char* type;
    const char* conflict;
  };
  // The type is the word after "worn". A bare "worn" has none and conflicts with nothing, not even
  // the other bare "worn" item, and "wornring" without a space is not read as a worn type.
  for (const Case& c : {Case{"worn ring", false, "ring", "42"},
                        Case{"worn cloak", true, "cloak", ""}, Case{"worn", true, "", ""},
                        Case{"held in 1 hand", true, "", ""}, Case{"wornring", true, "", ""}}) {
    SCOPED_TRACE(c.usage);
    const Dictionary r = II::can_wear_item(worn, {{"id", "new"}, {"usage", c.usage}});
    EXPECT_EQ(r.get_bool("can_wear"), c.can_wear);
    // The reason stays empty when the item can be worn, while the worn type is filled in either
    // way.
    EXPECT_EQ(r.get_string("reason"), c.can_wear ? "" : "worn_type_conflict");
    EXPECT_EQ(r.get_string("worn_type"), c.type);
    EXPECT_EQ(r.get_string("conflicting_item_id"), c.conflict);
  }
}

// Four items are invested and one is removed before the next day starts, so each way of leaving
// the list is covered: the boots were never worn and the circlet was taken off.
TEST(PF2eInvestedItems, DailyPreparationsKeepTheWornInvestedItems) {
  Dictionary state{{"other", 1}};
  for (const Dictionary& i :
       {item("boots", Array{"invested"}, false), item("circlet", Array{"invested", "apex"}),
        item("belt", Array{"invested", "apex"}), item("ring")})
    state = II::invest_item(state, i).get_dict("updated_state");
  state = II::remove_item(state, "circlet").get_dict("updated_state");
  const Dictionary r = II::daily_preparations(state);
  const Dictionary next = r.get_dict("updated_state");
  // The new state holds only the three keys read below; `other` is dropped here, although
  // investing would have kept it.
  EXPECT_EQ(next.size(), 3);
  std::vector<std::string> ids;
  for (const Variant& e : next.get_array("invested_items"))
    ids.push_back(e.dict_ptr()->get_string("id"));
  // The kept items stay in the order in which they were invested.
  EXPECT_EQ(ids, (std::vector<std::string>{"belt", "ring"}));
  // Recounted from the items kept, not reset to 0: the four of the day before become 2, which
  // leaves 10 - 2 = 8.
  EXPECT_EQ(next.get_int("daily_investments"), 2);
  // With the circlet gone the belt is the first apex item left and now takes the benefit it was
  // refused earlier.
  EXPECT_EQ(next.get_string("apex_item_id"), "belt");
  EXPECT_EQ(r.get_int("available_investments"), 8);
}

TEST(PF2eItemActivations, FrequencyAndConsumption) {
  struct Case {
    const char* name;
    Dictionary item, activation, state;
    // The rest of the row is the expected answer; `quantity` and `uses` are read from the updated
    // state.
    bool activated;
    int64_t quantity, uses;
    bool consumed;
  };
  const Dictionary potion{{"id", "potion"}, {"traits", Array{"Consumable"}}};
  const Dictionary staff{{"id", "staff"}};
  // An empty state stands for one item and no uses. A use is counted only when a frequency is
  // given, so the blank one leaves 5 uses at 5 and doesn't refuse. A consumable goes from 3 to 2
  // but stays at 0 when none are left. `destroyed_after_activation` overrides the consumable trait
  // in both directions.
  const std::vector<Case> cases = {
      {"first daily use", staff, {{"frequency", "once per hour"}}, {}, true, 1, 1, false},
      {"second daily use",
       staff,
       {{"frequency", " Once per day"}},
       {{"uses_today", 1}},
       false,
       1,
       1,
       false},
      {"no frequency", staff, {{"frequency", "  "}}, {{"uses_today", 5}}, true, 1, 5, false},
      {"consumable at 0", potion, {}, {{"quantity", 0}}, true, 0, 0, true},
      {"consumable", potion, {}, {{"quantity", 3}}, true, 2, 0, true},
      {"kept by the activation",
       potion,
       {{"destroyed_after_activation", false}},
       {},
       true,
       1,
       0,
       false},
      {"destroyed by the activation",
       staff,
       {{"destroyed_after_activation", true}},
       {},
       true,
       0,
       0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dictionary r = IA::activate_item(c.item, c.activation, c.state);
    EXPECT_EQ(r.get_bool("activated"), c.activated);
    // The refused row keeps its quantity and its count of 1, so a failed attempt costs nothing.
    EXPECT_EQ(r.get_string("reason"), c.activated ? "" : "daily_use_expended");
    EXPECT_EQ(r.get_bool("consumed"), c.consumed);
    EXPECT_EQ(r.get_bool("destroyed"), c.consumed);
    EXPECT_EQ(r.get_dict("updated_state").get_int("quantity"), c.quantity);
    EXPECT_EQ(r.get_dict("updated_state").get_int("uses_today"), c.uses);
  }
  const Dictionary r = IA::activate_item(staff, {{"id", "blast"},
                                                 {"action_cost", 2},
                                                 {"traits", Array{"Magical", "magical"}},
                                                 {"frequency", "Once Per Day"}});
  EXPECT_EQ(r.get_string("activation_id"), "blast");
  EXPECT_EQ(r.get_int("action_cost"), 2);
  // Traits come back in lower case with repeats removed, whereas the frequency keeps the spelling
  // it was given.
  EXPECT_EQ(r.get_array("traits"), (Array{"magical"}));
  EXPECT_EQ(r.get_string("frequency"), "Once Per Day");
  EXPECT_TRUE(r.get_bool("frequency_consumed"));
  // Every argument can be left out; the activation then costs one action.
  EXPECT_EQ(IA::activate_item().get_int("action_cost"), 1);
}

TEST(PF2eItemActivations, AmmunitionTalismansSustainAndDismiss) {
  struct Ammo {
    bool hit;
    // A null value stands for a missing key, which is different from false: missing means a hit
    // deals its normal damage.
    Variant normal;
    bool applies;
  };
  for (const Ammo& a :
       {Ammo{false, Variant(), false}, Ammo{true, Variant(), true}, Ammo{true, false, false}}) {
    Dictionary ammo;
    // The key is set only for a real value, so the first two rows test its absence and not a
    // stored null.
    if (!a.normal.is_nil()) ammo.set("deals_normal_strike_damage", a.normal);
    const Dictionary r = IA::launch_ammunition(ammo, {{"hit", a.hit}});
    EXPECT_TRUE(r.get_bool("consumed"));
    // Launching uses the ammunition up on a miss as well.
    EXPECT_TRUE(r.get_bool("destroyed"));
    EXPECT_TRUE(r.get_bool("magic_consumed"));
    EXPECT_EQ(r.get_bool("normal_strike_damage_applies"), a.applies);
  }
  const Dictionary talisman{{"id", "feather"}, {"traits", Array{"Talisman"}}};
  const Dictionary fresh{{"quantity", 1}, {"uses_today", 0}};
  // Refused before anything is spent. The answer still carries a state, filled in with one item
  // and no uses.
  EXPECT_EQ(IA::activate_talisman(talisman, {}), (Dictionary{{"activated", false},
                                                             {"reason", "not_affixed"},
                                                             {"activity", "activate_item"},
                                                             {"frequency_consumed", false},
                                                             {"consumed", false},
                                                             {"destroyed", false},
                                                             {"updated_state", fresh}}));
  // Being affixed is checked first, so this context passes that test and stops at the next.
  EXPECT_EQ(IA::activate_talisman(talisman, {{"affixed", true}}).get_string("reason"),
            "affixed_item_not_wielded_or_worn");
  // Compared whole: a success has `burned_out` and the item's id but no `updated_state`, unlike
  // the refusal above.
  EXPECT_EQ(IA::activate_talisman(talisman, {{"affixed", true}, {"affixed_item_equipped", true}}),
            (Dictionary{{"activated", true},
                        {"reason", ""},
                        {"item_id", "feather"},
                        {"traits", Array{"talisman"}},
                        {"consumed", true},
                        {"destroyed", true},
                        {"burned_out", true}}));
  EXPECT_TRUE(IA::sustain_activation({{"can_be_sustained", true}}).get_bool("sustained"));
  EXPECT_EQ(IA::sustain_activation().get_string("reason"), "not_sustainable");
  EXPECT_TRUE(IA::dismiss_activation({{"dismissible", true}}).get_bool("ends_effect"));
  // The refusal still reports the action cost of 1, so the cost alone doesn't tell whether the
  // effect ended.
  EXPECT_EQ(IA::dismiss_activation(), (Dictionary{{"dismissed", false},
                                                  {"reason", "not_dismissible"},
                                                  {"activity", "dismiss"},
                                                  {"action_cost", 1}}));
}

TEST(PF2eItemActivations, ScrollsAndWands) {
  struct Scroll {
    Dictionary spell;
    bool can_cast;
    int64_t rank;
  };
  // Rank 0 is raised to 1, and a spell without a kind counts as an ordinary spell. Focus spells,
  // cantrips and rituals are refused whatever their case or spacing.
  for (const Scroll& s : {Scroll{{{"id", "bless"}, {"rank", 0}}, true, 1},
                          Scroll{{{"id", "fear"}, {"rank", 3}, {"spell_kind", "Spell"}}, true, 3},
                          Scroll{{{"spell_kind", "  Focus "}}, false, 0},
                          Scroll{{{"spell_kind", "cantrip"}}, false, 0},
                          Scroll{{{"spell_kind", "RITUAL"}}, false, 0}}) {
    SCOPED_TRACE(Variant(s.spell).stringify());
    const Dictionary r = IA::cast_scroll({{"id", "scroll"}, {"spell", s.spell}});
    EXPECT_EQ(r.get_bool("can_cast"), s.can_cast);
    EXPECT_EQ(r.get_string("reason"), s.can_cast ? "" : "invalid_scroll_spell_kind");
    // A scroll is used up only by a cast; a refused one is kept.
    EXPECT_EQ(r.get_bool("destroyed"), s.can_cast);
    EXPECT_FALSE(r.get_bool("expends_spell_slot"));
    // For refused rows the rank in the table is a filler, so it is not compared.
    if (s.can_cast) {
      EXPECT_EQ(r.get_int("cast_rank"), s.rank);
    }
  }
  const Dictionary wand{{"id", "wand"}, {"spell", Dictionary{{"id", "heal"}, {"rank", 2}}}};
  // The empty state means no use yet today, so this first cast is an ordinary one.
  const Dictionary first = IA::cast_wand(wand, {});
  EXPECT_TRUE(first.get_bool("can_cast"));
  EXPECT_EQ(first.get_int("cast_rank"), 2);
  EXPECT_FALSE(first.get_bool("overcharged"));
  // Handing this state on is what makes the next cast the second of the day.
  const Dictionary used = first.get_dict("updated_state");
  EXPECT_EQ(used.get_int("uses_today"), 1);
  const Dictionary second = IA::cast_wand(wand, used);
  EXPECT_FALSE(second.get_bool("can_cast"));
  EXPECT_EQ(second.get_string("reason"), "daily_use_expended");
  // A refused cast returns the state as it was, still at one use.
  EXPECT_EQ(second.get_dict("updated_state"), used);
  // The third argument asks for an overcharge, which lets a spent wand cast again at a risk and
  // raises the uses to 2.
  const Dictionary over = IA::cast_wand(wand, used, true);
  EXPECT_TRUE(over.get_bool("can_cast"));
  EXPECT_TRUE(over.get_bool("overcharged"));
  EXPECT_TRUE(over.get_bool("overcharge_risk"));
  EXPECT_EQ(over.get_dict("updated_state").get_int("uses_today"), 2);
  // The flag alone decides: even on the first use of the day the cast is reported as overcharged.
  EXPECT_TRUE(IA::cast_wand(wand, {}, true).get_bool("overcharged"));
}

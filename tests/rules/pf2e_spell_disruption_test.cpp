// Flat checks, stupefied casting, disrupted spells and Sustains; long
// castings with their casting times, restrictions and interruptions.
#include <gtest/gtest.h>

#include "rules/pf2e_spell_disruption.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using SD = PF2eSpellDisruption;
using LC = PF2eLongCasting;

// A DC of 1 or less succeeds and a DC above 20 fails, both without a roll and whatever the die
// shows. Otherwise the die alone must reach the DC. The modifier is reported but not added: 10
// with a modifier of 5 still fails DC 11, and so does 1 with a modifier of 20.
TEST(PF2eSpellDisruption, FlatChecks) {
  struct Row {
    int64_t dc, die, modifier;
    bool rolled, success;
  };
  const Row rows[] = {
      {1, 1, 0, false, true},    {0, 1, 0, false, true},  {21, 20, 0, false, false},
      {30, 20, 0, false, false}, {11, 11, 0, true, true}, {11, 10, 0, true, false},
      {11, 10, 5, true, false},  {11, 20, 0, true, true}, {11, 1, 20, true, false},
  };
  for (const Row& r : rows) {
    const Dictionary out = SD::flat_check(r.dc, r.die, r.modifier);
    // The die is recorded even when rolled is false, so a reader must look at rolled before
    // treating it as a result.
    EXPECT_EQ(out, (Dictionary{{"rolled", r.rolled},
                               {"dc", r.dc},
                               {"die_roll", r.die},
                               {"modifier_ignored", r.modifier},
                               {"success", r.success}}))
        << r.dc << " " << r.die;
  }
}

// The DC is 5 plus the stupefied value, so a value of 2 gives DC 7, where a 7 continues and a 6
// disrupts. A value of 0 or below needs no check, and even a 1 lets the cast continue.
TEST(PF2eSpellDisruption, StupefiedCasting) {
  struct Row {
    int64_t stupefied, roll;
    bool check, continues;
    int64_t dc;
  };
  const Row rows[] = {
      {0, 1, false, true, 0}, {-3, 1, false, true, 0},   {2, 7, true, true, 7},
      {2, 6, true, false, 7}, {16, 20, true, false, 21},
  };
  for (const Row& r : rows) {
    const Dictionary out = SD::resolve_stupefied_cast(r.stupefied, r.roll);
    EXPECT_EQ(out.get_bool("flat_check_required"), r.check) << r.stupefied << " " << r.roll;
    EXPECT_EQ(out.get_bool("cast_continues"), r.continues) << r.stupefied << " " << r.roll;
    EXPECT_EQ(out.get_bool("disrupted"), !r.continues) << r.stupefied << " " << r.roll;
    // The DC is compared only where a check was required; the 0 in the other rows is a filler.
    if (r.check) {
      EXPECT_EQ(out.get_dict("flat_check").get_int("dc"), r.dc);
    }
    if (!r.continues) {
      // No spell is passed in, so the disrupted cast is charged the same 2 actions that
      // disrupted_spell uses when the spell names no cost.
      EXPECT_EQ(out.get_int("actions_spent"), 2);
      EXPECT_TRUE(out.get_bool("lost"));
    }
  }
  // A value of 16 gives DC 21, which a d20 cannot reach: the check is required, yet it fails
  // without counting as rolled.
  EXPECT_FALSE(SD::resolve_stupefied_cast(16, 20).get_dict("flat_check").get_bool("rolled"));
}

// The spell kind is matched exactly here, so "SPELL_SLOT" spends no slot, whereas begin_long_cast
// trims and lowers it first. A missing action cost counts as 2 and a negative one as 0.
TEST(PF2eSpellDisruption, DisruptedSpellsSpendEverything) {
  struct Row {
    Dictionary spell;
    int64_t actions;
    bool slot, focus;
  };
  const Row rows[] = {
      {{{"spell_kind", "spell_slot"}}, 2, true, false},
      {{{"spell_kind", "focus"}}, 2, false, true},
      {{}, 2, false, false},
      {{{"spell_kind", "SPELL_SLOT"}}, 2, false, false},
      {{{"action_cost", 3}}, 3, false, false},
      {{{"action_cost", -1}}, 0, false, false},
  };
  for (const Row& r : rows) {
    const Dictionary out = SD::disrupted_spell(r.spell);
    EXPECT_EQ(out.get_int("actions_spent"), r.actions) << r.spell.get_string("spell_kind");
    EXPECT_EQ(out.get_dict("resources"),
              (Dictionary{{"expends_spell_slot", r.slot}, {"spends_focus_point", r.focus}}));
  }
  // The costs are spent although the spell has no effect. They come back as text in their given
  // order: the empty entry is kept and the number 5 becomes "5".
  EXPECT_EQ(SD::disrupted_spell(Dictionary{{"name", "Raise"}, {"costs", Array{"gem", "", 5}}}),
            (Dictionary{{"name", "Raise"},
                        {"activity", "cast_a_spell"},
                        {"disrupted", true},
                        {"lost", true},
                        {"effects_occur", false},
                        {"actions_spent", 2},
                        {"costs_spent", Array{"gem", "", "5"}},
                        {"resources", Dictionary{{"expends_spell_slot", false},
                                                 {"spends_focus_point", false}}}}));
}

// The action is paid even though the Sustain fails. The effect ends at once, nothing is extended,
// and the special benefit is withheld although the spell has one.
TEST(PF2eSpellDisruption, DisruptedSustain) {
  const Dictionary out = SD::disrupted_sustain(
      Dictionary{{"has_sustained_duration", true}, {"has_special_sustain_benefit", true}});
  EXPECT_FALSE(out.get_bool("sustained"));
  EXPECT_EQ(out.get_int("action_cost"), 1);
  EXPECT_TRUE(out.get_bool("disrupted"));
  EXPECT_EQ(out.get_dict("effects"), (Dictionary{{"effect_ends", true},
                                                 {"extends_duration_to", ""},
                                                 {"special_benefit_occurs", false}}));
  // An empty spell cannot be sustained, so there is no effect to end and effect_ends must be
  // absent, not merely false.
  const Dictionary none = SD::disrupted_sustain();
  EXPECT_EQ(none.get_string("reason"), "not_sustainable");
  EXPECT_EQ(none.get_dict("effects"), (Dictionary{{"special_benefit_occurs", false}}));
}

// The casting_time entry comes first, as a record or as text. If it is a bare number or unreadable
// text, casting_time_value with its unit is used, then action_cost, and finally 2 actions. The
// unit alone makes a cast long: "-3 minutes" becomes 0 minutes and is still long, while "1 day"
// keeps its unit as written and is not.
TEST(PF2eLongCasting, CastingTimes) {
  struct Row {
    const char* name;
    Dictionary spell;
    int64_t value;
    const char* unit;
    bool long_cast;
  };
  // A record that has a value but no unit keeps its value and borrows casting_time_unit. Singular
  // minute and hour become plural, so later comparisons see one spelling.
  const Row rows[] = {
      {"record minute",
       {{"casting_time", Dictionary{{"value", 10}, {"unit", "minute"}}}},
       10,
       "minutes",
       true},
      {"text hour", {{"casting_time", " 1 Hour"}}, 1, "hours", true},
      {"text actions", {{"casting_time", "2 actions"}}, 2, "actions", false},
      {"action cost", {{"action_cost", 3}}, 3, "actions", false},
      {"nothing", {}, 2, "actions", false},
      {"text day", {{"casting_time", "1 day"}}, 1, "day", false},
      {"value and unit",
       {{"casting_time_value", 5}, {"casting_time_unit", " MINUTES "}},
       5,
       "minutes",
       true},
      {"unreadable text falls back",
       {{"casting_time", "a while"}, {"casting_time_value", 4}, {"casting_time_unit", "hour"}},
       4,
       "hours",
       true},
      {"number falls back", {{"casting_time", 10}, {"action_cost", 1}}, 1, "actions", false},
      {"negative", {{"casting_time", "-3 minutes"}}, 0, "minutes", true},
      {"record without unit",
       {{"casting_time", Dictionary{{"value", 1}}}, {"casting_time_unit", "hour"}},
       1,
       "hours",
       true},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(LC::casting_time(r.spell), (Dictionary{{"value", r.value}, {"unit", r.unit}}))
        << r.name;
    // The same function takes ordinary casts as well, so a caller need not sort them beforehand;
    // the activity in the result tells the two apart.
    const Dictionary out = LC::begin_long_cast(r.spell);
    EXPECT_EQ(out.get_bool("is_long_cast"), r.long_cast) << r.name;
    EXPECT_EQ(out.get_dict("duration"), (Dictionary{{"value", r.value}, {"unit", r.unit}}))
        << r.name;
    EXPECT_EQ(out.get_string("activity"), r.long_cast ? "long_cast_spell" : "cast_a_spell")
        << r.name;
  }
}

TEST(PF2eLongCasting, BeginningACasting) {
  // The spell's own duration of 1 minute must not be read as its casting time. The duration in the
  // result is the time spent casting, here 2 actions.
  const Dictionary ordinary =
      LC::begin_long_cast(Dictionary{{"duration", "1 minute"}, {"casting_time", "2 actions"}});
  EXPECT_TRUE(ordinary.get_bool("cast"));
  EXPECT_EQ(ordinary.get_dict("duration"), (Dictionary{{"value", 2}, {"unit", "actions"}}));

  // A caster who cannot speak is refused an ordinary cast, but the same flag does not stop a 10
  // minute cast from beginning.
  const Dictionary mute{{"caster_can_speak", false}};
  Dictionary mute_ordinary = mute;
  mute_ordinary.set("casting_time", "2 actions");
  EXPECT_EQ(LC::begin_long_cast(mute_ordinary).get_string("reason"), "unable_to_speak_incantation");
  Dictionary mute_long = mute;
  mute_long.set("casting_time", "10 minutes");
  EXPECT_EQ(LC::begin_long_cast(mute_long).get_string("state"), "casting");

  // The full comparison pins what a cast in progress carries: the kind is trimmed and lowered, the
  // cost 3 becomes text, and the slot is already marked as expended while the state is still
  // casting. disrupt_long_cast takes such a state as its first argument.
  const Dictionary slot = LC::begin_long_cast(Dictionary{{"name", "Scry"},
                                                         {"spell_kind", " SPELL_SLOT"},
                                                         {"casting_time", "10 minutes"},
                                                         {"costs", Array{"mirror", 3}}});
  EXPECT_EQ(
      slot,
      (Dictionary{
          {"activity", "long_cast_spell"},
          {"base_activity", "cast_a_spell"},
          {"name", "Scry"},
          {"spell_kind", "spell_slot"},
          {"is_long_cast", true},
          {"state", "casting"},
          {"duration", Dictionary{{"value", 10}, {"unit", "minutes"}}},
          {"costs", Array{"mirror", "3"}},
          {"restrictions", Dictionary{{"can_use_other_actions", false},
                                      {"can_use_reactions", false},
                                      {"brief_speech_at_gm_discretion", true}}},
          {"encounter_mode",
           Dictionary{{"normally_performable", false}, {"reason", "activity_longer_than_turn"}}},
          {"resources", Dictionary{{"expends_spell_slot", true}, {"spends_focus_point", false}}}}));
}

// Nothing is allowed outright during a long cast. Brief speech is also answered with allowed
// false, but it alone is left to the GM, so a caller has to read both flags. A free action and an
// empty kind share the general reason.
TEST(PF2eLongCasting, PermissionsAndInterruptions) {
  struct Row {
    const char* kind;
    bool gm;
    const char* reason;
  };
  const Row rows[] = {
      {" Reaction ", false, "long_casting_blocks_reaction"},
      {"action", false, "long_casting_blocks_action"},
      {"brief_speech", true, "gm_may_allow_brief_speech"},
      {"free_action", false, "long_casting_blocks_other_activity"},
      {"", false, "long_casting_blocks_other_activity"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(LC::permission_while_casting(r.kind),
              (Dictionary{{"allowed", false}, {"gm_discretion", r.gm}, {"reason", r.reason}}))
        << r.kind;

  const Dictionary state = LC::begin_long_cast(Dictionary{{"name", "Scry"},
                                                          {"spell_kind", "focus"},
                                                          {"casting_time", "1 hour"},
                                                          {"costs", Array{"ink"}}});
  // The count goes into a copy, because the rows without a count below need the original state.
  Dictionary committed = state;
  committed.set("actions_committed", 12);
  struct Cut {
    const char* name;
    Dictionary state, interruption;
    int64_t actions;
  };
  // A count in the interruption replaces the one in the state: 12 and 4 give 4, not 16. With no
  // count in either place the result is 0, and a negative count is raised to 0.
  const Cut cuts[] = {
      {"state count", committed, {}, 12},
      {"interruption replaces", committed, {{"actions_committed", 4}}, 4},
      {"neither", state, {}, 0},
      {"negative", state, {{"actions_committed", -2}}, 0},
  };
  for (const Cut& c : cuts) {
    const Dictionary out = LC::disrupt_long_cast(c.state, c.interruption);
    EXPECT_EQ(out.get_int("actions_spent"), c.actions) << c.name;
    EXPECT_EQ(out.get_string("activity"), "long_cast_spell") << c.name;
    EXPECT_EQ(out.get_string("base_activity"), "cast_a_spell") << c.name;
    EXPECT_TRUE(out.get_bool("lost")) << c.name;
    // The fallback of true makes a missing key fail this check, where the usual false would hide
    // it.
    EXPECT_FALSE(out.get_bool("effects_occur", true)) << c.name;
    EXPECT_TRUE(out.get_bool("interrupted_long_cast")) << c.name;
    EXPECT_EQ(out.get_string("state"), "disrupted") << c.name;
    EXPECT_EQ(out.get_dict("duration"), (Dictionary{{"value", 1}, {"unit", "hours"}})) << c.name;
    // Costs and the focus point are lost in full whatever the action count, even in the rows where
    // 0 actions were spent.
    EXPECT_EQ(out.get_array("costs_spent"), (Array{"ink"})) << c.name;
    EXPECT_TRUE(out.get_dict("resources").get_bool("spends_focus_point")) << c.name;
  }
  // Without a state the duration is 0 actions, not the 2 actions that casting_time assumes for an
  // empty spell.
  EXPECT_EQ(LC::disrupt_long_cast().get_dict("duration"),
            (Dictionary{{"value", 0}, {"unit", "actions"}}));
}

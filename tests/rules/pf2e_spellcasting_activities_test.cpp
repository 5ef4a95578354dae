// Cast a Spell with its targets and resources, Sustain, Dismiss and the
// spellshape follow-up.
#include <gtest/gtest.h>

#include "rules/pf2e_spellcasting_activities.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using SA = PF2eSpellcastingActivities;

// The speech gate: with caster_can_speak false, a cast is refused unless the spell has the subtle
// trait or sets requires_incantation to false. An empty record casts, so a caster is taken to be
// able to speak and a spell to need its incantation until told otherwise.
TEST(PF2eSpellcastingActivities, SpeakingAndIncantations) {
  struct Row {
    const char* name;
    Dictionary spell;
    bool cast;
  };
  const Row rows[] = {
      {"mute, incantation", {{"caster_can_speak", false}}, false},
      {"mute, subtle", {{"caster_can_speak", false}, {"traits", Array{" SUBTLE "}}}, true},
      {"mute, no incantation",
       {{"caster_can_speak", false}, {"requires_incantation", false}},
       true},
      {"speaking", {}, true},
  };
  for (const Row& r : rows) EXPECT_EQ(SA::cast_spell(r.spell).get_bool("cast"), r.cast) << r.name;
  // The whole record is compared, so a refusal carries exactly these four keys. The focus point is
  // still named as the cost although nothing was cast, so a caller has to read cast before
  // charging resources.
  EXPECT_EQ(SA::cast_spell(Dictionary{{"caster_can_speak", false}, {"spell_kind", "focus"}}),
            (Dictionary{{"activity", "cast_a_spell"},
                        {"cast", false},
                        {"reason", "unable_to_speak_incantation"},
                        {"resources", Dictionary{{"expends_spell_slot", false},
                                                 {"spends_focus_point", true}}}}));
}

TEST(PF2eSpellcastingActivities, CastRecord) {
  // The fields mix shapes on purpose: traits repeat with other case and spacing, components is
  // text instead of a list, and one target is not a record.
  const Dictionary spell{
      {"name", "Spark"},
      {"spell_kind", "Spell_Slot "},
      {"action_cost", "reaction"},
      {"traits", Array{"Fire", " fire", "", "Subtle", 3}},
      {"components", "somatic"},
      {"range", Dictionary{{"feet", 30}}},
      {"targets",
       Array{Dictionary{{"name", "orc"}, {"within_range", false}, {"precisely_perceived", false}},
             "junk", Dictionary{{"precisely_perceived", false}}, Dictionary{{"valid", false}},
             Dictionary{{"willing_required", true}},
             Dictionary{{"willing_required", true}, {"willing", true}}}}};
  const Dictionary before = spell;
  const Dictionary out = SA::cast_spell(spell);
  EXPECT_EQ(spell, before);
  EXPECT_TRUE(out.get_bool("qualifies_as_cast_a_spell"));
  // The kind is returned as written, while the lookup behind it ignores case and outer spaces:
  // "Spell_Slot " still expends a slot.
  EXPECT_EQ(out.get_string("spell_kind"), "Spell_Slot ");
  EXPECT_TRUE(out.get_dict("resources").get_bool("expends_spell_slot"));
  // The cost passes through in the type it was given, here text, while a cast that names no cost
  // gets the integer 2.
  EXPECT_EQ(out.get("action_cost"), Variant("reaction"));
  // Traits are trimmed, lowercased and merged in order of first appearance: "Fire" and " fire"
  // become one entry, the empty one is dropped and the number 3 turns into "3".
  EXPECT_EQ(out.get_array("traits"), (Array{"fire", "subtle", "3"}));
  // Text where a list is expected reads as an empty list; it is not wrapped into one component.
  EXPECT_TRUE(out.get_array("components").empty());
  EXPECT_FALSE(out.get_bool("obvious_manifestation"));
  EXPECT_FALSE(out.get_bool("affects_self_only"));
  EXPECT_EQ(out.get_string("area"), "");
  // Unnamed targets are numbered by their place in the list, counting from 1. "junk" keeps its
  // place and is treated like a record without restrictions, so it becomes target_2 and is
  // targeted. The orc fails both range and perception and reports out_of_range, so range is tested
  // first.
  EXPECT_EQ(
      out.get_array("targets"),
      (Array{Dictionary{{"name", "orc"}, {"targeted", false}, {"reason", "out_of_range"}},
             Dictionary{{"name", "target_2"}, {"targeted", true}, {"reason", ""}},
             Dictionary{
                 {"name", "target_3"}, {"targeted", false}, {"reason", "not_precisely_perceived"}},
             Dictionary{{"name", "target_4"}, {"targeted", false}, {"reason", "invalid_target"}},
             Dictionary{{"name", "target_5"}, {"targeted", false}, {"reason", "unwilling_target"}},
             Dictionary{{"name", "target_6"}, {"targeted", true}, {"reason", ""}}}));

  // A call without arguments pins the defaults: a cantrip of two actions that uses neither a slot
  // nor a focus point.
  const Dictionary plain = SA::cast_spell();
  EXPECT_EQ(plain.get_string("spell_kind"), "cantrip");
  EXPECT_EQ(plain.get_int("action_cost"), 2);
  EXPECT_TRUE(plain.get_bool("affects_self_only"));
  EXPECT_TRUE(plain.get_bool("obvious_manifestation"));
  EXPECT_EQ(plain.get_dict("resources"),
            (Dictionary{{"expends_spell_slot", false}, {"spends_focus_point", false}}));
  // Presence decides, whatever the value.
  EXPECT_FALSE(SA::cast_spell(Dictionary{{"range", ""}}).get_bool("affects_self_only"));
  EXPECT_FALSE(SA::cast_spell(Dictionary{{"targets", "none"}}).get_bool("affects_self_only"));
}

TEST(PF2eSpellcastingActivities, SustainAndDismiss) {
  EXPECT_EQ(SA::sustain(), (Dictionary{{"activity", "sustain"},
                                       {"sustained", false},
                                       {"reason", "not_sustainable"},
                                       {"effects", Dictionary()}}));
  // Eligibility comes before disruption: an effect that cannot be sustained gives this reason even
  // when disrupted.
  EXPECT_EQ(SA::sustain(Dictionary{{"disrupted", true}}).get_string("reason"), "not_sustainable");
  // A disrupted Sustain still costs its action and ends the effect. It has no reason key, which
  // sets it apart from the refusal above.
  EXPECT_EQ(
      SA::sustain(Dictionary{{"can_be_sustained", true}, {"disrupted", true}}),
      (Dictionary{{"activity", "sustain"},
                  {"sustained", false},
                  {"action_cost", 1},
                  {"disrupted", true},
                  {"effects", Dictionary{{"effect_ends", true}, {"extends_duration_to", ""}}}}));
  struct Row {
    Dictionary options;
    int64_t limit;
    const char* extends;
  };
  // Each of the three flags is enough to sustain. With can_be_sustained a limit of 30 stays 30,
  // and a missing or zero limit becomes 10. The other two flags expect a limit of 0, and only
  // has_sustained_duration extends the effect to the end of the next turn.
  const Row rows[] = {
      {{{"can_be_sustained", true}, {"max_duration_minutes", 30}}, 30, ""},
      {{{"can_be_sustained", true}}, 10, ""},
      {{{"has_sustained_duration", true}}, 0, "end_of_next_turn"},
      {{{"has_special_sustain_benefit", true}, {"max_duration_minutes", -5}}, 0, ""},
      {{{"can_be_sustained", true}, {"max_duration_minutes", 0}}, 10, ""},
  };
  for (const Row& r : rows) {
    const Dictionary out = SA::sustain(r.options);
    EXPECT_TRUE(out.get_bool("sustained"));
    EXPECT_EQ(out.get_int("action_cost"), 1);
    const Dictionary effects = out.get_dict("effects");
    EXPECT_EQ(effects.get_int("max_duration_minutes"), r.limit);
    EXPECT_EQ(effects.get_string("extends_duration_to"), r.extends);
    EXPECT_FALSE(effects.get_bool("extends_beyond_next_turn"));
    // The expected value is read from the row's own options, so a row without the flag expects
    // false.
    EXPECT_EQ(effects.get_bool("special_benefit_occurs"),
              r.options.get_bool("has_special_sustain_benefit"));
  }

  EXPECT_EQ(SA::dismiss(), (Dictionary{{"activity", "dismiss"},
                                       {"dismissed", true},
                                       {"action_cost", 1},
                                       {"effects", Dictionary{{"ends_entire_effect", true}}}}));
  EXPECT_FALSE(SA::dismiss(Dictionary{{"ends_entire_effect", false}})
                   .get_dict("effects")
                   .get_bool("ends_entire_effect"));
  // Dismissing works by default and is refused only on an explicit false.
  EXPECT_EQ(SA::dismiss(Dictionary{{"dismissible", false}}).get_string("reason"),
            "not_dismissible");
}

// The activity name must match exactly: "Cast_A_Spell" is refused here, while PF2eSpellshape
// accepts that same casing. A turn that has ended cancels the benefit even when the activity is
// right.
TEST(PF2eSpellcastingActivities, SpellshapeFollowup) {
  EXPECT_EQ(SA::spellshape_followup("cast_a_spell"), (Dictionary{{"benefit_applies", true}}));
  EXPECT_EQ(SA::spellshape_followup("cast_a_spell", Dictionary{{"turn_ended", true}})
                .get_string("reason"),
            "turn_ended_before_cast");
  EXPECT_EQ(SA::spellshape_followup("Cast_A_Spell").get_string("reason"),
            "next_action_not_cast_a_spell");
}

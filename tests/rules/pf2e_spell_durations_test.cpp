// Spell durations with their Sustain and countdown; ranges, areas and
// targets.
#include <gtest/gtest.h>

#include "rules/pf2e_spell_durations.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using SD = PF2eSpellDurations;
using TA = PF2eSpellTargetsAreas;

// Case and extra spaces are ignored, singular units become plural, and words after the unit are
// dropped. Blank text means instantaneous. Text that fits no known form still counts as timed, but
// with value 0 and no unit, so a caller cannot take timed to mean that there is an amount.
TEST(PF2eSpellDurations, KindsAndAmounts) {
  struct Row {
    const char* duration;
    const char* kind;
    // The sustained limit is converted to minutes, so 1 hour gives 60. It falls back to 10 when no
    // limit is given, when the limit is unreadable, and when it is in rounds.
    int64_t value;  // timed value, or the sustained limit in minutes
    const char* unit;
  };
  const Row rows[] = {
      {"", "instantaneous", 0, ""},
      {"   ", "instantaneous", 0, ""},
      {"3 rounds", "timed", 3, "rounds"},
      {"1 round", "timed", 1, "rounds"},
      {" 10   Minutes ", "timed", 10, "minutes"},
      {"-4 hours", "timed", 0, "hours"},
      {"2 weeks and more", "timed", 2, "weeks"},
      {"until the start of your next turn", "timed", 0, ""},
      {"Sustained up to 1 Hour", "sustained", 60, "hours"},
      {"sustained up to 1 minute", "sustained", 1, "minutes"},
      {"sustained", "sustained", 10, "minutes"},
      {"sustained up to 2 rounds", "sustained", 10, "rounds"},
      {"sustained up to forever", "sustained", 10, ""},
      {"Until your next daily preparations", "until_next_daily_preparations", 0, ""},
      {"unlimited", "unlimited", 0, ""},
  };
  for (const Row& r : rows) {
    const Dictionary d = SD::normalize_spell_duration(Dictionary{{"duration", r.duration}});
    EXPECT_EQ(d.get_string("kind"), r.kind) << r.duration;
    // The 0 and empty unit of the remaining kinds are fillers and are not compared.
    if (d.get_string("kind") == "timed") {
      EXPECT_EQ(d.get_int("value"), r.value) << r.duration;
      EXPECT_EQ(d.get_string("unit"), r.unit) << r.duration;
      // Only a duration in rounds gets a counter and a countdown rule. These keys must be absent
      // for other units, since advance_caster_turn leaves such durations alone.
      EXPECT_EQ(d.has("remaining_rounds"), std::string(r.unit) == "rounds") << r.duration;
      EXPECT_EQ(d.has("countdown_decreases"), std::string(r.unit) == "rounds") << r.duration;
      EXPECT_FALSE(d.get_bool("ended")) << r.duration;
    }
    if (d.get_string("kind") == "sustained") {
      EXPECT_EQ(d.get_int("max_duration_minutes"), r.value) << r.duration;
      // A bare "sustained" reports minutes, the unit of its default limit, while an unreadable
      // limit leaves the unit empty.
      EXPECT_EQ(d.get_dict("maximum").get_string("unit"), r.unit) << r.duration;
    }
  }
  // The limit in minutes says 10 here, but maximum still holds the 2 rounds as written, so the
  // real limit is not lost.
  const Dictionary two =
      SD::normalize_spell_duration(Dictionary{{"duration", "sustained up to 2 rounds"}});
  EXPECT_EQ(two.get_dict("maximum"), (Dictionary{{"value", 2}, {"unit", "rounds"}}));
  EXPECT_EQ(two.get_string("raw"), "sustained up to 2 rounds");
  // A spell without a duration entry is instantaneous. Its magic ends after resolution, yet with
  // aftermath_persists set the things it created stay, as a nonmagical aftermath.
  EXPECT_EQ(SD::normalize_spell_duration(Dictionary{{"aftermath_persists", true}}),
            (Dictionary{{"kind", "instantaneous"},
                        {"has_duration_entry", false},
                        {"raw", ""},
                        {"magical_effect_ends", "after_resolution"},
                        {"ongoing_aftermath_magical", false},
                        {"created_things_persist", true}}));
}

// All three slot flags depend on the spell kind being exactly "spell_slot". A missing kind or one
// with capitals turns them all off.
TEST(PF2eSpellDurations, DailyPreparationsFollowTheSlot) {
  for (const auto& [kind, slot] :
       {std::pair<Variant, bool>{"spell_slot", true}, {Variant(), false}, {"Spell_Slot", false}}) {
    Dictionary spell{{"duration", "until your next daily preparations"}};
    // The nil row leaves the key out altogether, so it tests a spell without a kind and not one
    // with an empty kind.
    if (!kind.is_nil()) spell.set("spell_kind", kind);
    const Dictionary d = SD::normalize_spell_duration(spell);
    for (const char* key : {"can_extend_by_slot", "extension_effectively_sustains",
                            "ends_if_new_spell_prepared_in_slot"})
      EXPECT_EQ(d.get_bool(key), slot) << key << " " << kind.to_string();
  }
}

// Each call returns a new state that has to be passed to the next call. From 3 rounds the counter
// goes 2, 1, 0, and the spell ends on the call that reaches 0.
TEST(PF2eSpellDurations, CountdownAtTheCastersTurns) {
  const Dictionary start = SD::normalize_spell_duration(Dictionary{{"duration", "3 rounds"}});
  Dictionary state = start;
  for (int64_t expect : {2, 1, 0}) {
    state = SD::advance_caster_turn(state);
    EXPECT_EQ(state.get_int("remaining_rounds"), expect);
    EXPECT_EQ(state.get_bool("ended"), expect == 0);
  }
  // Another turn after the end keeps the counter at 0 instead of going negative, and the spell
  // stays ended.
  state = SD::advance_caster_turn(state);
  EXPECT_EQ(state.get_int("remaining_rounds"), 0);
  EXPECT_TRUE(state.get_bool("ended"));
  EXPECT_EQ(start.get_int("remaining_rounds"), 3);  // the given state is untouched

  // A duration of 10 minutes has no round counter, so a turn returns it unchanged.
  const Dictionary minutes = SD::normalize_spell_duration(Dictionary{{"duration", "10 minutes"}});
  EXPECT_EQ(SD::advance_caster_turn(minutes), minutes);
}

// The fallback of 10 minutes depends on the key being absent, not on its value: a state without
// the key reports 10, while an explicit 0 stays 0.
TEST(PF2eSpellDurations, SustainReportsTheLimit) {
  struct Row {
    const char* name;
    Dictionary state;
    bool sustained;
    int64_t limit;
  };
  const Row rows[] = {
      {"60", {{"kind", "sustained"}, {"max_duration_minutes", 60}}, true, 60},
      {"no key", {{"kind", "sustained"}}, true, 10},
      {"zero", {{"kind", "sustained"}, {"max_duration_minutes", 0}}, true, 0},
  };
  for (const Row& r : rows) {
    const Dictionary out = SD::sustain_duration(r.state);
    EXPECT_EQ(out.get_bool("sustained"), r.sustained) << r.name;
    EXPECT_EQ(out.get_dict("effects").get_int("max_duration_minutes"), r.limit) << r.name;
    // A Sustain reaches the end of the next turn and no further, whatever the limit; even the row
    // with 60 minutes gets just that.
    EXPECT_EQ(out.get_dict("effects").get_string("extends_duration_to"), "end_of_next_turn");
    // Reading with true as the fallback means that a missing key fails the check.
    EXPECT_FALSE(out.get_bool("extends_beyond_next_turn", true)) << r.name;
  }
  const Dictionary timed =
      SD::sustain_duration(SD::normalize_spell_duration(Dictionary{{"duration", "1 minute"}}));
  EXPECT_EQ(timed.get_string("reason"), "not_sustainable");
  // A plain read gives false for a missing key too, so its presence is asserted first. A refused
  // Sustain has to carry the flag as well.
  ASSERT_TRUE(timed.has("extends_beyond_next_turn"));
  EXPECT_FALSE(timed.get_bool("extends_beyond_next_turn"));
}

// A missing or blank range means self. A known word or a number with a unit is recognised in any
// case, and other text is kept under the kind text. Unlike durations, a negative distance is not
// raised to 0. The raw text is trimmed but keeps its capitals, so "5 Foot" stays beside the unit
// feet.
TEST(PF2eSpellTargetsAreas, Ranges) {
  struct Row {
    Variant range;
    const char* kind;
    int64_t value;
    const char* unit;
    const char* raw;
  };
  const Row rows[] = {
      {Variant(), "self", 0, "", ""},
      {"  ", "self", 0, "", ""},
      {"30 feet", "distance", 30, "feet", "30 feet"},
      {"5 Foot", "distance", 5, "feet", "5 Foot"},
      {" Touch ", "touch", 0, "", "Touch"},
      {"VARIES", "varies", 0, "", "VARIES"},
      {"500 miles", "distance", 500, "miles", "500 miles"},
      {"-10 feet", "distance", -10, "feet", "-10 feet"},
      {"planetary", "text", 0, "", "planetary"},
      {"far away", "text", 0, "", "far away"},
  };
  for (const Row& r : rows) {
    Dictionary spell;
    if (!r.range.is_nil()) spell.set("range", r.range);
    // The expected dictionary always has all four keys, so a caller can read value and unit even
    // for touch or self, where they are 0 and empty.
    EXPECT_EQ(TA::resolve_spell(spell).get_dict("range"),
              (Dictionary{{"kind", r.kind}, {"value", r.value}, {"unit", r.unit}, {"raw", r.raw}}))
        << r.range.to_string();
  }
}

// A burst reports its size as radius, the other sized shapes as distance. The burst takes its size
// from distance when radius is missing, and the cone and emanation do the reverse. Units default
// to feet.
TEST(PF2eSpellTargetsAreas, AreaShapes) {
  EXPECT_EQ(TA::area_metadata(Dictionary{{"shape", " Burst "}, {"distance", 20}}),
            (Dictionary{{"shape", "burst"},
                        {"origin", "point_of_origin"},
                        {"radius", 20},
                        {"unit", "feet"},
                        {"extends", "all_directions"}}));
  EXPECT_EQ(TA::area_metadata(Dictionary{{"shape", "cone"}, {"radius", 15}, {"unit", " Feet"}}),
            (Dictionary{{"shape", "cone"},
                        {"origin", "edge_or_corner_of_origin_space"},
                        {"distance", 15},
                        {"unit", "feet"},
                        {"overlaps_origin_space", false},
                        {"widens_as_it_goes", true}}));
  EXPECT_EQ(TA::area_metadata(Dictionary{{"shape", "emanation"}, {"radius", 10}}),
            (Dictionary{{"shape", "emanation"},
                        {"origin", "origin_space_sides"},
                        {"distance", 10},
                        {"unit", "feet"},
                        {"center_creature_choice", true}}));
  // A line does not accept radius as its length, so the distance is 0 here. Its width stays 5 feet
  // although the line itself is in meters, which is why the width has a unit of its own.
  EXPECT_EQ(TA::area_metadata(Dictionary{{"shape", "line"}, {"radius", 30}, {"unit", "meters"}}),
            (Dictionary{{"shape", "line"},
                        {"origin", "origin_space"},
                        {"distance", 0},
                        {"unit", "meters"},
                        {"path", "straight"},
                        {"width", 5},
                        {"width_unit", "feet"}}));
  // An unknown shape keeps its lowered name, an origin and a unit, but its radius is dropped.
  EXPECT_EQ(TA::area_metadata(Dictionary{{"shape", "Wall"}, {"radius", 30}}),
            (Dictionary{{"shape", "wall"}, {"origin", "point_of_origin"}, {"unit", "feet"}}));
  // With an empty shape even the origin and unit are left out.
  EXPECT_EQ(TA::area_metadata(Dictionary{{"shape", ""}, {"radius", 30}}),
            (Dictionary{{"shape", ""}}));
}

TEST(PF2eSpellTargetsAreas, ResolutionAndTargets) {
  const Dictionary burst{{"shape", "burst"}, {"radius", 10}};
  // A range replaces the burst's plain origin with a point within range, and touch counts as a
  // range here just as 120 feet does.
  EXPECT_EQ(TA::resolve_spell(Dictionary{{"range", "120 feet"}, {"area", burst}})
                .get_dict("area")
                .get_string("origin"),
            "point_within_range");
  EXPECT_EQ(TA::resolve_spell(Dictionary{{"range", "touch"}, {"area", burst}})
                .get_dict("area")
                .get_string("origin"),
            "point_within_range");
  // Without a range the burst keeps the origin from area_metadata. The range alone would read as
  // self, but the area keeps the spell from being self only.
  const Dictionary no_range = TA::resolve_spell(Dictionary{{"area", burst}});
  EXPECT_EQ(no_range.get_dict("area").get_string("origin"), "point_of_origin");
  EXPECT_FALSE(no_range.get_bool("affects_self_only"));

  // One entry is enough to make this a targeted spell that needs line of effect, even if the entry
  // is empty.
  const Dictionary targets_only = TA::resolve_spell(Dictionary{{"targets", Array{Dictionary()}}});
  EXPECT_FALSE(targets_only.get_bool("affects_self_only"));
  EXPECT_TRUE(targets_only.get_bool("line_of_effect_required"));
  // An empty targets list counts as no targets, so with no range or area either the spell affects
  // only its caster and needs no line of effect.
  const Dictionary self = TA::resolve_spell(Dictionary{{"name", "Shield"}, {"targets", Array()}});
  EXPECT_TRUE(self.get_bool("affects_self_only"));
  EXPECT_FALSE(self.get_bool("line_of_effect_required"));
  EXPECT_EQ(self.get_string("name"), "Shield");

  // A flag that is left out counts as met, so the orc with just a name is targeted. Range is
  // reported before perception, and line of effect before validity, so a target with two faults
  // gives the earlier reason. A willing_required flag alone does not refuse the target.
  const Dictionary out = TA::resolve_spell(Dictionary{
      {"targets",
       Array{Dictionary{{"name", "orc"}},
             Dictionary{{"within_range", false}, {"precisely_perceived", false}},
             Dictionary{{"precisely_perceived", false}}, Dictionary{{"line_of_effect", false}},
             Dictionary{{"line_of_effect", false}, {"valid", false}}, Dictionary{{"valid", false}},
             Dictionary{{"willing_required", true}}}}});
  const char* reasons[] = {"",
                           "out_of_range",
                           "not_precisely_perceived",
                           "no_line_of_effect",
                           "no_line_of_effect",
                           "invalid_target",
                           ""};
  const Array results = out.get_array("targets");
  // The reasons are matched by index, so a different size must end the test before the loop.
  // Refused targets are kept in the results, which is why all seven entries come back.
  ASSERT_EQ(results.size(), 7);
  for (int64_t i = 0; i < results.size(); ++i) {
    const Dictionary t = *results[i].dict_ptr();
    EXPECT_EQ(t.get_string("reason"), reasons[i]) << i;
    EXPECT_EQ(t.get_bool("targeted"), std::string(reasons[i]).empty()) << i;
    // Generated names count from 1 by place in the list, so the second entry is target_2 even
    // though the first has a name of its own.
    EXPECT_EQ(t.get_string("name"), i == 0 ? "orc" : "target_" + std::to_string(i + 1));
  }
}

// Spellshapes reaching the next cast (and what they change), over one
// turn's actions; material costs and loci when casting begins.
#include <gtest/gtest.h>

#include "rules/pf2e_spellshape.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using SS = PF2eSpellshape;
using CL = PF2eSpellCostsLoci;

namespace {

// The capitals and the trailing space make each cast built here also check that the action kind is
// trimmed and lowercased.
Dictionary cast_of(const Dictionary& spell) {
  return Dictionary{{"kind", "Cast_A_Spell "}, {"spell", spell}};
}
// By default the shape has no effects and an empty name list, which does not restrict the spell.
Dictionary shape(const char* id, const Dictionary& effects = {}, const Array& names = {}) {
  return Dictionary{
      {"kind", "spellshape"}, {"id", id}, {"effects", effects}, {"eligible_spell_names", names}};
}

}  // namespace

// A shape reaches the cast when its name list is empty or holds the spell's name. Otherwise the
// result gives a reason and returns the spell unchanged.
TEST(PF2eSpellshape, EligibilityAndWords) {
  const Dictionary spell{{"name", " Fireball "}, {"traits", Array{"Fire", "EVOCATION"}}};
  EXPECT_TRUE(SS::resolve_followup(shape("any"), cast_of(spell)).get_bool("benefit_applies"));
  // Case and outer spaces are ignored on both sides: "  FIREBALL" in the list matches " Fireball "
  // on the spell.
  EXPECT_TRUE(SS::resolve_followup(shape("named", {}, Array{"  FIREBALL"}), cast_of(spell))
                  .get_bool("benefit_applies"));
  const Dictionary other =
      SS::resolve_followup(shape("named", {}, Array{"shield"}), cast_of(spell));
  EXPECT_EQ(other.get_string("reason"), "ineligible_spell_metadata");
  EXPECT_EQ(other.get_dict("modified_spell"), spell);
  EXPECT_EQ(other.get_string("next_action_kind"), "cast_a_spell");

  // The whole record is compared. The action that got in the way is named in
  // intervening_action_kind, trimmed and lowercased, and modified_spell is empty because no spell
  // was cast.
  const Dictionary stride = SS::resolve_followup(shape("s"), Dictionary{{"kind", " Stride"}});
  EXPECT_EQ(stride, (Dictionary{{"benefit_applies", false},
                                {"reason", "next_action_not_cast_a_spell"},
                                {"spellshape_id", "s"},
                                {"intervening_action_kind", "stride"},
                                {"modified_spell", Dictionary()},
                                {"applied_effects", Array()}}));

  // Adding traits rewrites the whole list in lowercase. "fire" is already there as "Fire" and is
  // not repeated; "Subtle" is new and goes to the end.
  const Dictionary added = SS::resolve_followup(
      shape("sub", Dictionary{{"add_traits", Array{"fire", "Subtle"}}, {"add_tags", Array()}}),
      cast_of(spell));
  EXPECT_TRUE(added.get_bool("benefit_applies"));
  EXPECT_EQ(added.get_string("reason"), "");
  EXPECT_EQ(added.get_dict("modified_spell").get_array("traits"),
            (Array{"fire", "evocation", "subtle"}));
  EXPECT_EQ(added.get_dict("modified_spell").get_array("tags"), Array());
  // An effect is listed once it has been processed, even when it had nothing to add, as with the
  // empty add_tags.
  EXPECT_EQ(added.get_array("applied_effects"), (Array{"add_traits", "add_tags"}));
  EXPECT_EQ(spell.get_array("traits"), (Array{"Fire", "EVOCATION"}));  // untouched
}

// Widening is all or nothing: if the area cannot grow, the cast counts as ineligible and the
// shape's other effects are dropped with it.
TEST(PF2eSpellshape, WideningAreas) {
  struct Row {
    const char* name;
    Dictionary spell;
    const char* key;  // nullptr: cannot be widened
    int64_t widened;
  };
  // A burst grows by 5 feet but is refused at radius 5. Cones and lines grow by 5 in the rows up
  // to 15 feet (15 to 20) and by 10 in the longer ones (30 to 40, 60 to 70). Either radius or
  // distance may give the size, and the result uses the key proper to the shape: a burst with
  // distance 20 comes back with radius 25. Emanations, areas without a size and spells with a
  // duration are refused.
  const Row rows[] = {
      {"burst 10", {{"area", Dictionary{{"shape", "Burst"}, {"radius", 10}}}}, "radius", 15},
      {"burst by distance",
       {{"area", Dictionary{{"shape", "burst"}, {"distance", 20}}}},
       "radius",
       25},
      {"burst 5", {{"area", Dictionary{{"shape", "burst"}, {"radius", 5}}}}, nullptr, 0},
      {"cone 15", {{"area", Dictionary{{"shape", "cone"}, {"distance", 15}}}}, "distance", 20},
      {"cone 30", {{"area", Dictionary{{"shape", "cone"}, {"distance", 30}}}}, "distance", 40},
      {"line 60", {{"area", Dictionary{{"shape", "line"}, {"distance", 60}}}}, "distance", 70},
      {"line by radius", {{"area", Dictionary{{"shape", "line"}, {"radius", 10}}}}, "distance", 15},
      {"line 0", {{"area", Dictionary{{"shape", "line"}}}}, nullptr, 0},
      {"emanation", {{"area", Dictionary{{"shape", "emanation"}, {"distance", 30}}}}, nullptr, 0},
      {"no area", {}, nullptr, 0},
      {"with a duration",
       {{"duration", "1 minute"}, {"area", Dictionary{{"shape", "burst"}, {"radius", 20}}}},
       nullptr,
       0},
  };
  for (const Row& r : rows) {
    // add_traits comes before widen_area so that a refused widening would show up a trait added
    // too early.
    const Dictionary out = SS::resolve_followup(
        shape("widen", Dictionary{{"add_traits", Array{"wide"}}, {"widen_area", true}}),
        cast_of(r.spell));
    EXPECT_EQ(out.get_bool("benefit_applies"), r.key != nullptr) << r.name;
    if (!r.key) {
      EXPECT_EQ(out.get_string("reason"), "ineligible_spell_metadata") << r.name;
      EXPECT_EQ(out.get_dict("modified_spell"), r.spell) << r.name;  // no added trait either
      EXPECT_TRUE(out.get_array("applied_effects").empty()) << r.name;
      // A refused row has no widened area, so the checks below would not apply to it.
      continue;
    }
    const Dictionary area = out.get_dict("modified_spell").get_dict("area");
    EXPECT_EQ(area.get_int(r.key), r.widened) << r.name;
    // No row gives a unit, so feet is filled in by the widening.
    EXPECT_EQ(area.get_string("unit"), "feet") << r.name;
    EXPECT_FALSE(area.get_string("shape").empty()) << r.name;
    // The name is wrapped in std::string because comparing two char pointers would compare
    // addresses, not text. This row spells its shape "Burst", which shows that the shape is
    // lowercased.
    if (std::string(r.name) == "burst 10") {
      EXPECT_EQ(area.get_string("shape"), "burst");
    }
    EXPECT_EQ(out.get_array("applied_effects"), (Array{"add_traits", "widen_area"})) << r.name;
  }
}

// A spellshape waits for exactly one action. The next entry either uses it or loses it, and
// reaching the end of the list loses it as well.
TEST(PF2eSpellshape, TurnSequences) {
  const Dictionary spell{{"name", "spark"}};
  const Dictionary stride{{"kind", "stride"}};
  struct Row {
    const char* name;
    Array actions;
    Array applied_ids;
    Array lost;  // [id, reason, intervening kind] per lost spellshape
  };
  // Whatever stands between shape and cast breaks the link, free actions and reactions included. A
  // second shape displaces the first, so only "b" is applied. The number 7 is not a record but
  // still counts as an action, with an empty kind. For an ineligible cast the expected kind is a
  // null Variant and not empty text, because nothing intervened.
  const Row rows[] = {
      {"shape, cast", {shape("a"), cast_of(spell)}, {"a"}, {}},
      {"shape, stride, cast",
       {shape("a"), stride, cast_of(spell)},
       {},
       {Array{"a", "intervening_action_before_cast", "stride"}}},
      {"shape, shape, cast",
       {shape("a"), shape("b"), cast_of(spell)},
       {"b"},
       {Array{"a", "intervening_action_before_cast", "spellshape"}}},
      {"shape at the end",
       {cast_of(spell), shape("a")},
       {},
       {Array{"a", "turn_ended_before_cast", ""}}},
      {"free action between",
       {shape("a"), Dictionary{{"kind", "free_action"}}, cast_of(spell)},
       {},
       {Array{"a", "intervening_action_before_cast", "free_action"}}},
      {"reaction between",
       {shape("a"), Dictionary{{"kind", "Reaction"}}, cast_of(spell)},
       {},
       {Array{"a", "intervening_action_before_cast", "reaction"}}},
      {"not a record between",
       {shape("a"), 7, cast_of(spell)},
       {},
       {Array{"a", "intervening_action_before_cast", ""}}},
      {"ineligible cast",
       {shape("a", {}, Array{"shield"}), cast_of(spell)},
       {},
       {Array{"a", "ineligible_spell_metadata", Variant()}}},
  };
  for (const Row& r : rows) {
    const Dictionary out = SS::resolve_sequence(r.actions);
    // The ids are gathered in order and compared as a list, so a missing, extra or reordered shape
    // fails the row.
    Array applied_ids;
    for (const Variant& a : out.get_array("applied_spellshapes"))
      applied_ids.push_back(a.dict_ptr()->get("spellshape_id"));
    EXPECT_EQ(applied_ids, r.applied_ids) << r.name;
    const Array lost = out.get_array("lost_spellshapes");
    // This has to stop the test on a mismatch, because the loop below uses the same index into
    // both lists.
    ASSERT_EQ(lost.size(), r.lost.size()) << r.name;
    for (int64_t i = 0; i < lost.size(); ++i) {
      const Dictionary l = *lost[i].dict_ptr();
      const Array want = *r.lost[i].array_ptr();
      EXPECT_FALSE(l.get_bool("benefit_applies")) << r.name;
      EXPECT_EQ(l.get("spellshape_id"), want[0]) << r.name;
      EXPECT_EQ(l.get("reason"), want[1]) << r.name;
      // The raw value is compared so that a null kind and an empty one stay distinct; reading it
      // as a string could blur the two.
      EXPECT_EQ(l.get("intervening_action_kind"), want[2]) << r.name;
      EXPECT_TRUE(l.get_array("applied_effects").empty()) << r.name;
    }
  }
}

// Costs are settled before the locus, and casting begins only when both are in order. The rows go
// through each refusal and the ways an item can be matched.
TEST(PF2eSpellCostsLoci, CostsAndLoci) {
  struct Row {
    const char* name;
    Dictionary spell;
    Dictionary caster;
    bool can_cast;
    const char* reason;
  };
  // The id has an underscore and the name a space, so each of the two matching rows can succeed
  // through one of them only.
  const Dictionary gem{{"id", "ruby_dust"}, {"name", "Ruby Dust"}};
  // The staff has no name and a bulk of 1; the full locus record further down shows what becomes
  // of both.
  const Dictionary staff{{"id", "staff"}, {"bulk", 1}};
  // A held locus needs no free hand, while one that must be retrieved does, and a hand counts as
  // free unless the caster says otherwise. When cost and locus are both missing, the cost is the
  // reason given. A locus of blank text, or a record with an empty id, means that the spell needs
  // none.
  const Row rows[] = {
      {"no costs", {}, {}, true, ""},
      {"cost by id, any case",
       {{"costs", Array{"RUBY_DUST"}}},
       {{"available_costs", Array{gem}}},
       true,
       ""},
      {"cost by name, any case",
       {{"costs", Array{" ruby dust "}}},
       {{"available_costs", Array{gem}}},
       true,
       ""},
      {"cost missing",
       {{"costs", Array{"pearl"}}},
       {{"available_costs", Array{gem}}},
       false,
       "missing_costs"},
      {"locus held, no hand",
       {{"locus", "Staff"}},
       {{"held_loci", Array{staff}}, {"free_hand_available", false}},
       true,
       ""},
      {"locus to retrieve",
       {{"locus", Dictionary{{"name", "staff"}}}},
       {{"available_loci", Array{staff}}},
       true,
       ""},
      {"locus to retrieve, no hand",
       {{"locus", "staff"}},
       {{"available_loci", Array{staff}}, {"free_hand_available", false}},
       false,
       "free_hand_required_for_locus"},
      {"locus absent", {{"locus", "staff"}}, {}, false, "missing_locus"},
      {"cost and locus missing",
       {{"costs", Array{"pearl"}}, {"locus", "staff"}},
       {},
       false,
       "missing_costs"},
      {"empty locus text", {{"locus", "  "}}, {}, true, ""},
      {"empty locus record", {{"locus", Dictionary{{"id", ""}}}}, {}, true, ""},
  };
  for (const Row& r : rows) {
    const Dictionary out = CL::begin_casting(r.spell, r.caster);
    EXPECT_EQ(out.get_bool("can_cast"), r.can_cast) << r.name;
    EXPECT_EQ(out.get_string("reason"), r.reason) << r.name;
    // The locus is not looked at once a cost is missing, so its record stays empty.
    if (out.get_string("reason") == "missing_costs") {
      EXPECT_TRUE(out.get_dict("locus").empty()) << r.name;
    }
  }

  // The supplies mix a record with plain text, and the costs do too; either form can match the
  // other.
  const Dictionary spent = CL::begin_casting(
      Dictionary{{"name", "Raise"},
                 {"costs", Array{"ruby_dust", Dictionary{{"name", "Incense"}}}},
                 {"locus", "staff"}},
      Dictionary{{"available_costs", Array{gem, "incense"}}, {"available_loci", Array{staff}}});
  EXPECT_TRUE(spent.get_bool("costs_spent"));
  EXPECT_EQ(spent.get_string("expenditure_timing"), "during_casting");
  // Spent costs carry the spell's wording, "Incense", and not that of the supply, "incense".
  EXPECT_EQ(spent.get_array("spent_costs"), (Array{"ruby_dust", "Incense"}));
  // The name falls back to the id, and bulk reads negligible although the staff says 1, so it is
  // not taken from the item. Unlike the costs, the locus is not expended.
  EXPECT_EQ(spent.get_dict("locus"), (Dictionary{{"id", "staff"},
                                                 {"name", "staff"},
                                                 {"bulk", "negligible"},
                                                 {"available", true},
                                                 {"held", false},
                                                 {"needs_retrieval", true},
                                                 {"retrieved", true},
                                                 {"can_put_away", true},
                                                 {"expended", false}}));
  // Payment is all or nothing: ruby_dust is at hand, yet nothing is spent because two other costs
  // are missing. Those two are listed in the spell's order and casing.
  const Dictionary missing = CL::begin_casting(
      Dictionary{{"costs", Array{"pearl", "ruby_dust", Dictionary{{"id", "Jade"}}}}},
      Dictionary{{"available_costs", Array{gem}}});
  EXPECT_EQ(missing.get_array("missing_costs"), (Array{"pearl", "Jade"}));
  EXPECT_TRUE(missing.get_array("spent_costs").empty());
  EXPECT_FALSE(missing.get_bool("costs_spent"));
  EXPECT_TRUE(missing.get_bool("costs_required"));
}

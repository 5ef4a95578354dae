// Malformed records fed to the spell modules around Cast a Spell: a value
// of the wrong shape reads as absent, huge numbers are clamped, nothing
// throws.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "rules/pf2e_rituals.h"
#include "rules/pf2e_spell_disruption.h"
#include "rules/pf2e_spell_durations.h"
#include "rules/pf2e_spellshape.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Negating INT64_MAX still fits in int64_t, so the disruption test can pass -HUGE_NUMBER without
// overflow.
constexpr int64_t HUGE_NUMBER = INT64_MAX;
// One list, one record, nil and a boolean. Strings and numbers are left out because several fields
// read them. Where a list or a record would be valid input for a field, the loops below skip that
// shape or swap it for another.
const Variant SHAPES[] = {Variant(Array{1, "x"}), Variant(Dictionary{{"zz", 1}}), Variant(),
                          Variant(true)};

}  // namespace

TEST(PF2eSpellModulesBadInput, Durations) {
  // The list and the record hold something that looks like a duration, yet the result is still
  // instantaneous: the reader does not unpack a container to find text or a number inside it.
  for (const Variant& junk :
       {Variant(Array{"3 rounds"}), Variant(Dictionary{{"value", 3}}), Variant()}) {
    EXPECT_EQ(PF2eSpellDurations::normalize_spell_duration(Dictionary{{"duration", junk}})
                  .get_string("kind"),
              "instantaneous")
        << junk.to_string();
  }
  // The number has 23 digits and int64_t holds at most 19, so the parser must cope with digits
  // that do not fit, not just clamp a parsed value.
  const Dictionary big = PF2eSpellDurations::normalize_spell_duration(
      Dictionary{{"duration", "99999999999999999999999 rounds"}});
  EXPECT_EQ(big.get_int("remaining_rounds"), 1'000'000'000);
  const Dictionary hours = PF2eSpellDurations::normalize_spell_duration(
      Dictionary{{"duration", "sustained up to 99999999999999 hours"}});
  // The cap holds for the minutes, after the unit is converted. Clamping just the hours would give
  // 60 times as much, 60,000,000,000.
  EXPECT_EQ(hours.get_int("max_duration_minutes"), 1'000'000'000);
  // A countdown whose rounds are not a number reads 0 and has ended.
  const Dictionary odd = PF2eSpellDurations::advance_caster_turn(
      Dictionary{{"unit", "rounds"}, {"remaining_rounds", "many"}});
  EXPECT_EQ(odd.get_int("remaining_rounds"), 0);
  EXPECT_TRUE(odd.get_bool("ended"));
  // An unreadable maximum falls back to 10 minutes, not to zero, so the sustained spell keeps a
  // usable limit.
  EXPECT_EQ(PF2eSpellDurations::sustain_duration(
                Dictionary{{"kind", "sustained"}, {"max_duration_minutes", Array()}})
                .get_dict("effects")
                .get_int("max_duration_minutes"),
            10);
}

TEST(PF2eSpellModulesBadInput, TargetsAndAreas) {
  for (const Variant& junk : SHAPES) {
    // A list is a valid value for targets, and its entries would become targets, so the list shape
    // is replaced by a plain string here. The area takes all four shapes, since a list is no area.
    const Dictionary out = PF2eSpellTargetsAreas::resolve_spell(
        Dictionary{{"area", junk}, {"targets", junk.array_ptr() ? Variant("x") : junk}});
    EXPECT_EQ(out.get_dict("area"), (Dictionary{{"shape", ""}})) << junk.to_string();
    EXPECT_TRUE(out.get_array("targets").empty()) << junk.to_string();
    // With neither an area nor a target left to read, the spell falls back to affecting its
    // caster.
    EXPECT_TRUE(out.get_bool("affects_self_only")) << junk.to_string();
  }
  // A bare shape name is not enough: the area must be a record, so the text "burst" gives the same
  // empty shape as junk.
  EXPECT_EQ(PF2eSpellTargetsAreas::area_metadata("burst"), (Dictionary{{"shape", ""}}));
  // The radius "ten" is not a number, so the burst takes its radius from distance, which is then
  // clamped to 1,000,000,000.
  EXPECT_EQ(PF2eSpellTargetsAreas::area_metadata(
                Dictionary{{"shape", "burst"}, {"radius", "ten"}, {"distance", HUGE_NUMBER}})
                .get_int("radius"),
            1'000'000'000);
  // A line whose width cannot be read gets the default width of 5; its readable distance of 30 is
  // not used in its place.
  EXPECT_EQ(PF2eSpellTargetsAreas::area_metadata(
                Dictionary{{"shape", "line"}, {"distance", 30}, {"width", Array()}})
                .get_int("width"),
            5);
  // Inside a list, entries of the wrong shape are kept as targets. The text "no" is not a boolean,
  // so it does not put the third target out of range.
  const Array targets =
      PF2eSpellTargetsAreas::resolve_spell(
          Dictionary{{"targets", Array{7, Array(), Dictionary{{"within_range", "no"}}}}})
          .get_array("targets");
  // This has to be an ASSERT, because the lines below index the list and dereference its entries.
  ASSERT_EQ(targets.size(), 3);
  for (const Variant& t : targets) EXPECT_TRUE(t.dict_ptr()->get_bool("targeted"));
  // Default names count from 1, so the entry at index 1 is target_2.
  EXPECT_EQ(targets[1].dict_ptr()->get_string("name"), "target_2");
}

TEST(PF2eSpellModulesBadInput, Spellshapes) {
  const Dictionary burst{{"area", Dictionary{{"shape", "burst"}, {"radius", 10}}}};
  for (const Variant& junk : SHAPES) {
    // A list of eligible names would be a real restriction and could deny the benefit, so that
    // shape becomes nil. The effects field does take the list, whose entries 1 and "x" yield no
    // applied effects.
    const Dictionary action{{"kind", "spellshape"},
                            {"id", "x"},
                            {"effects", junk},
                            {"eligible_spell_names", junk.array_ptr() ? Variant() : junk}};
    const Dictionary out = PF2eSpellshape::resolve_followup(
        action, Dictionary{{"kind", "cast_a_spell"}, {"spell", junk}});
    EXPECT_TRUE(out.get_bool("benefit_applies")) << junk.to_string();
    EXPECT_TRUE(out.get_array("applied_effects").empty()) << junk.to_string();
    // A record passes through unchanged, unknown key "zz" included; the other shapes come back as
    // an empty record.
    EXPECT_EQ(out.get_dict("modified_spell"), junk.dict_ptr() ? *junk.dict_ptr() : Dictionary())
        << junk.to_string();
    // A non-record entry between a spellshape and its cast is an action
    // of no kind; the spellshape is lost to it.
    const Dictionary seq = PF2eSpellshape::resolve_sequence(
        Array{action, junk, Dictionary{{"kind", "cast_a_spell"}, {"spell", burst}}});
    EXPECT_EQ(seq.get_array("lost_spellshapes").size(), 1) << junk.to_string();
  }
}

TEST(PF2eSpellModulesBadInput, CostsAndLoci) {
  for (const Variant& junk : SHAPES) {
    if (junk.array_ptr()) continue;  // a list is a list of entries
    // Costs that cannot be read mean nothing is required, so the equally unreadable lists of what
    // the caster holds cannot block the cast.
    const Dictionary out = PF2eSpellCostsLoci::begin_casting(
        Dictionary{{"costs", junk}},
        Dictionary{{"available_costs", junk}, {"held_loci", junk}, {"available_loci", junk}});
    EXPECT_TRUE(out.get_bool("can_cast")) << junk.to_string();
    EXPECT_FALSE(out.get_bool("costs_required")) << junk.to_string();
  }
  // Entries that name nothing are dropped; a locus that names nothing is none.
  const Dictionary out = PF2eSpellCostsLoci::begin_casting(
      Dictionary{{"costs", Array{Variant(), "  ", Dictionary{{"bulk", "L"}}}},
                 {"locus", Dictionary{{"name", Array()}}}});
  EXPECT_TRUE(out.get_bool("can_cast"));
  EXPECT_FALSE(out.get_bool("costs_required"));
  EXPECT_FALSE(out.get_bool("locus_required"));
  // A plain number can name a cost: the entry 5 is matched by an available record whose id is the
  // number 5.
  const Dictionary numbers = PF2eSpellCostsLoci::begin_casting(
      Dictionary{{"costs", Array{5}}},
      Dictionary{{"available_costs", Array{Dictionary{{"id", 5}}}}});
  EXPECT_TRUE(numbers.get_bool("can_cast"));
}

TEST(PF2eSpellModulesBadInput, Disruption) {
  // A cost given as bare text is not a list, so "gem" is not reported as spent.
  const Dictionary out = PF2eSpellDisruption::disrupted_spell(
      Dictionary{{"costs", "gem"}, {"action_cost", "two"}, {"spell_kind", Array()}});
  EXPECT_TRUE(out.get_array("costs_spent").empty());
  EXPECT_EQ(out.get_int("actions_spent"), 2);
  // A kind that cannot be read is not taken for a slot spell, so the disruption expends no slot.
  EXPECT_FALSE(out.get_dict("resources").get_bool("expends_spell_slot"));
  // The two positive arguments come back as the DC and the modifier, each clamped to
  // 1,000,000,000. The negative one is the roll. The modifier is reported as ignored, not added.
  const Dictionary check = PF2eSpellDisruption::flat_check(HUGE_NUMBER, -HUGE_NUMBER, HUGE_NUMBER);
  EXPECT_EQ(check.get_int("dc"), 1'000'000'000);
  EXPECT_EQ(check.get_int("modifier_ignored"), 1'000'000'000);
  EXPECT_FALSE(check.get_bool("success"));
  // A 20 on the die must not beat a huge stupefied value. Adding to INT64_MAX without a clamp
  // could wrap to a negative DC, which a 20 would pass.
  EXPECT_FALSE(
      PF2eSpellDisruption::resolve_stupefied_cast(HUGE_NUMBER, 20).get_bool("cast_continues"));
}

TEST(PF2eSpellModulesBadInput, LongCasting) {
  for (const Variant& junk : SHAPES) {
    if (junk.dict_ptr() || junk.is_nil()) continue;  // a record or nothing is read as one
    // Just the list and the boolean reach this check. Both fall back to the separate value and
    // unit fields, giving 10 minutes.
    EXPECT_EQ(
        PF2eLongCasting::casting_time(Dictionary{
            {"casting_time", junk}, {"casting_time_value", 10}, {"casting_time_unit", "minutes"}}),
        (Dictionary{{"value", 10}, {"unit", "minutes"}}))
        << junk.to_string();
  }
  // Here casting_time is a record, but neither of its fields is usable, so the time comes from
  // action_cost and reads 1 action.
  EXPECT_EQ(
      PF2eLongCasting::casting_time(Dictionary{
          {"casting_time", Dictionary{{"value", "ten"}, {"unit", Array()}}}, {"action_cost", 1}}),
      (Dictionary{{"value", 1}, {"unit", "actions"}}));
  for (const Variant& junk : SHAPES) {
    const Dictionary out = PF2eLongCasting::disrupt_long_cast(
        Dictionary{{"actions_committed", 3}, {"costs", junk}, {"duration", junk}},
        Dictionary{{"actions_committed", junk}});
    // The count in the second record is unreadable, so the 3 from the first one stands. The
    // boolean is not taken as 1 action.
    EXPECT_EQ(out.get_int("actions_spent"), 3) << junk.to_string();
    // Costs are spent exactly when the shape is a list; its entries 1 and "x" both come from that
    // list shape, not from a record.
    EXPECT_EQ(out.get_array("costs_spent").empty(), !junk.array_ptr()) << junk.to_string();
    if (!junk.dict_ptr()) {
      EXPECT_EQ(out.get_dict("duration"), (Dictionary{{"value", 0}, {"unit", "actions"}}));
    }
  }
}

TEST(PF2eSpellModulesBadInput, Rituals) {
  const Dictionary caster{{"level", HUGE_NUMBER},
                          {"known_rituals", Array{"r"}},
                          {"proficiencies", Dictionary{{"arcana", "trained"}}}};
  const Dictionary ritual{
      {"id", "r"}, {"rank", 1}, {"primary_checks", Array{Dictionary{{"skill", "arcana"}}}}};
  EXPECT_TRUE(PF2eRituals::validate_casting(ritual, caster).get_bool("valid"));
  for (const Variant& junk : SHAPES) {
    // A record is a valid cost, so that shape is replaced by an empty list; otherwise the empty
    // cost expected below would not hold.
    const Dictionary bad_ritual{{"id", "r"},
                                {"rank", junk},
                                {"primary_checks", junk},
                                {"casting_time", junk},
                                {"cost", junk.dict_ptr() ? Variant(Array()) : junk},
                                {"secondary_casters_required", junk}};
    const Dictionary out = PF2eRituals::validate_casting(bad_ritual, caster);
    // Without a usable primary check no proficiency can satisfy the ritual, and that is the sole
    // reason given. The unreadable rank and number of secondary casters add none.
    EXPECT_EQ(out.get_array("reasons"), (Array{"primary_proficiency_too_low"})) << junk.to_string();
    EXPECT_EQ(out.get_dict("cost"), Dictionary()) << junk.to_string();
    EXPECT_EQ(out.get_int("minimum_casting_hours"), 1) << junk.to_string();
    const Dictionary bad_caster{{"level", junk}, {"known_rituals", junk}, {"proficiencies", junk}};
    // An unreadable level leaves the caster below rank 1, and the ritual "r" is not found.
    // Unreadable proficiencies add no third reason here, because this ritual does name its arcana
    // check. The order of the reasons is compared too.
    EXPECT_EQ(PF2eRituals::validate_casting(ritual, bad_caster).get_array("reasons"),
              (Array{"rank_too_high", "ritual_not_known"}))
        << junk.to_string();
    // The DC and the total come out the same for all four shapes, so a boolean roll, modifier or
    // DC is not counted as 1.
    const Dictionary resolved = PF2eRituals::resolve_ritual(
        ritual, caster, {}, Dictionary{{"die_roll", junk}, {"modifier", junk}, {"dc", junk}},
        Array{junk});
    EXPECT_EQ(resolved.get_int("primary_dc"), 21) << junk.to_string();
    EXPECT_EQ(resolved.get_int("primary_total"), -4) << junk.to_string();
  }
  // The level is clamped to 1,000,000,000 first and then halved to give the rank.
  EXPECT_EQ(PF2eRituals::validate_casting(ritual, caster).get_int("max_ritual_rank"), 500'000'000);
  // The clamp applies to the number of days, each worth 8 hours, and not to the product:
  // 1,000,000,000 days give 8,000,000,000 hours. That exceeds 32 bits, so the hours must stay
  // 64-bit.
  EXPECT_EQ(PF2eRituals::validate_casting(
                Dictionary{{"casting_time", Dictionary{{"value", HUGE_NUMBER}, {"unit", "days"}}}})
                .get_int("minimum_casting_hours"),
            8'000'000'000);
}

// Ritual validation, secondary checks and the primary check's degree.
#include <gtest/gtest.h>

#include "rules/pf2e_difficulty_classes.h"
#include "rules/pf2e_rituals.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using R = PF2eRituals;

namespace {

// The padded and capitalized texts are deliberate input: "Commune" has to match "commune" in the
// caster's list, and " Arcana " has to match the key "arcana". Other tests change one key at a
// time through with().
const Dictionary RITUAL{
    {"id", "Commune"},
    {"name", "Commune with Stars"},
    {"rank", 3},
    {"primary_checks",
     Array{Dictionary{{"skill", " Arcana "}, {"minimum_proficiency", "expert"}},
           Dictionary{{"skill", "occultism"}, {"minimum_proficiency", "trained"}}}},
    {"secondary_casters_required", 1},
    {"casting_time", Dictionary{{"value", 1}, {"unit", "day"}}},
    {"cost", Dictionary{{"gp", 30}}}};
// Level 7 allows rituals up to rank 4, so the rank 3 ritual passes. The caster has no occultism,
// which shows that meeting one of the two primary checks is enough.
const Dictionary CASTER{{"level", 7},
                        {"known_rituals", Array{"commune"}},
                        {"proficiencies", Dictionary{{"arcana", "Expert"}}}};
// An empty record counts as a helper: validation looks at how many there are, and these rows need
// nothing from inside them.
const Array ONE_HELPER{Dictionary()};

// The record is taken by value, so the shared constants stay as they are and calls can be nested
// to change several keys.
Dictionary with(Dictionary record, const char* key, Variant value) {
  record.set(key, std::move(value));
  return record;
}

}  // namespace

TEST(PF2eRituals, ValidationInTableOrder) {
  struct Row {
    const char* name;
    Dictionary ritual, caster;
    Array helpers;
    Array reasons;
  };
  // Each broken rule adds its reason and checking goes on, so the row with everything wrong lists
  // four in a fixed order. Ritual names and proficiency words match in any case, but the caster's
  // skill keys do not: "Arcana" is not found as "arcana", even at legendary. An unknown minimum
  // such as "grandmaster" demands nothing, so a caster without nature passes.
  const Row rows[] = {
      {"valid", RITUAL, CASTER, ONE_HELPER, {}},
      {"rank 5 at level 7", with(RITUAL, "rank", 5), CASTER, ONE_HELPER, {"rank_too_high"}},
      {"everything wrong",
       with(with(RITUAL, "rank", 5), "secondary_casters_required", 2),
       with(with(CASTER, "known_rituals", Array()), "proficiencies", Dictionary()),
       ONE_HELPER,
       {"rank_too_high", "ritual_not_known", "primary_proficiency_too_low",
        "missing_secondary_casters"}},
      {"known by name in other case",
       RITUAL,
       with(CASTER, "known_rituals", Array{"  COMMUNE WITH STARS"}),
       ONE_HELPER,
       {}},
      {"skill key in capitals",
       RITUAL,
       with(CASTER, "proficiencies", Dictionary{{"Arcana", "legendary"}}),
       ONE_HELPER,
       {"primary_proficiency_too_low"}},
      {"unknown minimum word",
       with(RITUAL, "primary_checks",
            Array{Dictionary{{"skill", "nature"}, {"minimum_proficiency", "grandmaster"}}}),
       CASTER,
       ONE_HELPER,
       {}},
      {"two helpers needed",
       with(RITUAL, "secondary_casters_required", 2),
       CASTER,
       ONE_HELPER,
       {"missing_secondary_casters"}},
  };
  for (const Row& r : rows) {
    const Dictionary out = R::validate_casting(r.ritual, r.caster, r.helpers);
    EXPECT_EQ(out.get_array("reasons"), r.reasons) << r.name;
    EXPECT_EQ(out.get_bool("valid"), r.reasons.empty()) << r.name;
  }
  const Dictionary out = R::validate_casting(RITUAL, CASTER, ONE_HELPER);
  EXPECT_EQ(out.get_int("max_ritual_rank"), 4);
  // The skill comes back trimmed and in lower case, and occultism is absent because this caster
  // does not meet it. The ritual id below keeps its spelling.
  EXPECT_EQ(out.get_array("eligible_primary_checks"), (Array{"arcana"}));
  EXPECT_EQ(out.get_string("ritual_id"), "Commune");
  // The default of true makes a missing key fail, so the record has to say false itself.
  EXPECT_FALSE(out.get_bool("uses_spell_slots", true));
  EXPECT_EQ(out.get_dict("cost"), (Dictionary{{"gp", 30}}));
  EXPECT_EQ(out.get_int("secondary_casters_available"), 1);

  // The highest rank is half the level rounded up: 7 gives 4 and 20 gives 10. Level 0 and below
  // give 0. Naming std::pair in the first entry sets the element type for the other braces.
  for (const auto& [level, rank] : {std::pair{1, 1}, {2, 1}, {7, 4}, {20, 10}, {0, 0}, {-5, 0}})
    EXPECT_EQ(R::validate_casting({}, Dictionary{{"level", level}}).get_int("max_ritual_rank"),
              rank)
        << level;
}

TEST(PF2eRituals, CastingHours) {
  struct Row {
    Variant time;
    int64_t minimum, per_day;
  };
  // A day of casting counts as 8 hours, so 2 days need 16 in total but 8 per day. Four hours stay
  // 4 for both. Results below an hour, a missing time and a time given as text all come out as 1.
  const Row rows[] = {
      {Dictionary{{"value", 1}, {"unit", "day"}}, 8, 8},
      {Dictionary{{"value", 2}, {"unit", " Days"}}, 16, 8},
      {Dictionary{{"value", 4}, {"unit", "hours"}}, 4, 4},
      {Dictionary{{"value", 30}, {"unit", "minutes"}}, 1, 1},
      {Dictionary{{"value", 0}, {"unit", "hours"}}, 1, 1},
      {Dictionary(), 1, 1},
      {Variant(), 1, 1},
      {"2 days", 1, 1},
  };
  for (const Row& r : rows) {
    Dictionary ritual;
    // Nil stands for a ritual without the key, which is a different case from the empty record in
    // the row above it.
    if (!r.time.is_nil()) ritual.set("casting_time", r.time);
    const Dictionary out = R::validate_casting(ritual);
    EXPECT_EQ(out.get_int("minimum_casting_hours"), r.minimum) << r.time.to_string();
    EXPECT_EQ(out.get_int("hours_per_day_required"), r.per_day) << r.time.to_string();
    // The casting time is handed back as given when it is a record; anything else comes back as an
    // empty one.
    EXPECT_EQ(out.get_dict("casting_time"), r.time.dict_ptr() ? *r.time.dict_ptr() : Dictionary());
  }
}

TEST(PF2eRituals, SecondaryChecks) {
  struct Row {
    const char* name;
    Array checks;
    int64_t modifier, adjustment;
  };
  // A critical success gives +2 and a failure or critical failure -4. Equal effects do not add up:
  // two critical successes stay at +2 and two critical failures at -4. The degree adjustment does
  // add up, one step down per critical failure. An entry without a degree counts as a failure.
  const Row rows[] = {
      {"crit and failure", {Dictionary{{"degree", 3}}, Dictionary{{"degree", 1}}}, -2, 0},
      {"two critical failures", {Dictionary{{"degree", 0}}, Dictionary{{"degree", 0}}}, -4, -2},
      {"none", {}, 0, 0},
      {"no degree", {Dictionary{{"caster_id", "a"}}}, -4, 0},
      {"not a record", {"junk"}, -4, 0},
      {"successes", {Dictionary{{"degree", 2}}, Dictionary{{"degree", 2}}}, 0, 0},
      {"two crits", {Dictionary{{"degree", 3}}, Dictionary{{"degree", 3}}}, 2, 0},
      {"off the scale", {Dictionary{{"degree", 7}}, Dictionary{{"degree", -2}}}, 0, 0},
  };
  for (const Row& r : rows) {
    const Dictionary out = R::secondary_check_effects(r.checks);
    EXPECT_EQ(out.get_int("primary_modifier"), r.modifier) << r.name;
    EXPECT_EQ(out.get_int("primary_degree_adjustment"), r.adjustment) << r.name;
  }
  // The listed results are clamped to the range 0 to 3 and get an empty caster_id when none is
  // given. The same two degrees change neither modifier nor adjustment in the table above.
  EXPECT_EQ(R::secondary_check_effects(
                Array{Dictionary{{"caster_id", "b"}, {"degree", 7}}, Dictionary{{"degree", -2}}})
                .get_array("check_results"),
            (Array{Dictionary{{"caster_id", "b"}, {"degree", 3}},
                   Dictionary{{"caster_id", ""}, {"degree", 0}}}));
}

TEST(PF2eRituals, DefaultDCs) {
  const int64_t dcs[] = {19, 21, 24, 27, 29, 32, 35, 37, 40, 43, 45, 49, 53};
  // The table has one entry for each rank from 0 to 12, so the loop bound and the array length
  // must change together.
  for (int64_t rank = 0; rank <= 12; ++rank) EXPECT_EQ(R::default_dc(rank), dcs[rank]) << rank;
  // A negative rank takes the DC of rank 0.
  EXPECT_EQ(R::default_dc(-2), 19);
  // Beyond the level table the DC keeps climbing instead of falling to 5.
  EXPECT_EQ(R::default_dc(13), 57);
  // The step past the table stays at 4, as between ranks 10, 11 and 12: 45, 49, 53, 57, 61.
  EXPECT_EQ(R::default_dc(14), 61);
  EXPECT_EQ(PF2eDifficultyClasses::level_dc(26), 0);
  // A rank this large must still give a positive DC and not wrap round to a negative one.
  EXPECT_GT(R::default_dc(1'000'000'000'000), 0);
}

TEST(PF2eRituals, Resolution) {
  struct Row {
    const char* name;
    Dictionary check;
    Array secondary;
    int64_t dc, before, degree;
  };
  // Secondary modifiers enter the total before the degree is found, and the degree adjustment
  // comes after. In the third row 12 + 19 - 4 = 27 just meets the DC, then drops from 2 to 1. In
  // the last, 20 - 4 = 16 misses 27 by 11, the natural 20 raises that critical failure to 1, and
  // the adjustment takes it back to 0. The fourth row shows that 0 is the floor.
  const Row rows[] = {
      {"default DC 27, success", {{"die_roll", 12}, {"modifier", 15}}, {}, 27, 2, 2},
      {"given DC", {{"die_roll", 12}, {"modifier", 15}, {"dc", 30}}, {}, 30, 1, 1},
      {"success lowered by a critical failure",
       {{"die_roll", 12}, {"modifier", 19}},
       {Dictionary{{"degree", 0}}},
       27,
       2,
       1},
      {"critical failure stays",
       {{"die_roll", 2}, {"modifier", 0}},
       {Dictionary{{"degree", 0}}, Dictionary{{"degree", 0}}},
       27,
       0,
       0},
      {"natural 20 first",
       {{"die_roll", 20}, {"modifier", 0}},
       {Dictionary{{"degree", 0}}},
       27,
       1,
       0},
  };
  for (const Row& r : rows) {
    const Dictionary out = R::resolve_ritual(RITUAL, CASTER, ONE_HELPER, r.check, r.secondary);
    EXPECT_TRUE(out.get_bool("resolved")) << r.name;
    EXPECT_EQ(out.get_int("primary_dc"), r.dc) << r.name;
    EXPECT_EQ(out.get_int("degree_before_secondary_degree_adjustment"), r.before) << r.name;
    EXPECT_EQ(out.get_int("degree"), r.degree) << r.name;
  }
  const Dictionary full =
      R::resolve_ritual(RITUAL, CASTER, ONE_HELPER,
                        Dictionary{{"die_roll", 10}, {"modifier", 12}, {"skill", "Arcana"}},
                        Array{Dictionary{{"degree", 3}}});
  EXPECT_EQ(full.get_string("primary_skill"), "Arcana");
  EXPECT_EQ(full.get_int("primary_base_modifier"), 12);
  EXPECT_EQ(full.get_int("secondary_modifier"), 2);
  // The helper's critical success is added to the caster's own modifier: 12 + 2 = 14, and with the
  // die 10 + 14 = 24. Base and secondary parts stay readable as separate keys.
  EXPECT_EQ(full.get_int("primary_modifier"), 14);
  EXPECT_EQ(full.get_int("primary_total"), 24);
  EXPECT_EQ(full.get_dict("secondary_effects").get_int("primary_modifier"), 2);

  // The empty caster fails validation, and even a natural 20 does not get past that.
  const Dictionary invalid =
      R::resolve_ritual(RITUAL, Dictionary(), ONE_HELPER, Dictionary{{"die_roll", 20}});
  EXPECT_FALSE(invalid.get_bool("resolved", true));
  EXPECT_EQ(invalid.get_string("reason"), "invalid_ritual_casting");
  // An unresolved ritual must not carry any roll result, so that a reader who skips the resolved
  // flag finds no degree to act on.
  for (const char* key : {"primary_die_roll", "primary_total", "primary_dc", "degree",
                          "secondary_effects", "primary_modifier"})
    EXPECT_FALSE(invalid.has(key)) << key;
}

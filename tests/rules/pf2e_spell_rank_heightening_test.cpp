// Cast ranks, cast traditions and heightened entries.
#include <gtest/gtest.h>

#include <memory>

#include "rules/pf2e_modifier.h"
#include "rules/pf2e_spell_rank_heightening.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using H = PF2eSpellRankHeightening;

// The rank is half the level rounded up, held between 1 and 10: level 7 gives 4, level -3 gives 1,
// and level 25 would give 13 but stops at 10.
TEST(PF2eSpellRankHeightening, AutomaticRank) {
  struct Row {
    int64_t level, rank;
  };
  for (const Row& r : {Row{7, 4}, Row{0, 1}, Row{-3, 1}, Row{1, 1}, Row{2, 1}, Row{3, 2},
                       Row{20, 10}, Row{25, 10}}) {
    EXPECT_EQ(H::automatic_rank(r.level), r.rank) << r.level;
    // A cantrip must reach the same rank through normalize_spell. The kind is found from the trait
    // alone, whatever its letter case, since the record has no spell_kind.
    EXPECT_EQ(H::normalize_spell(Dictionary{{"traits", Array{"Cantrip"}}},
                                 Dictionary{{"caster_level", r.level}})
                  .get_int("cast_rank"),
              r.rank);
  }
}

TEST(PF2eSpellRankHeightening, KindsAndRanks) {
  struct Row {
    const char* name;
    Dictionary spell;
    Dictionary caster;
    const char* kind;
    // These are the expected base rank, cast rank and heightened_by, which is the cast rank minus
    // the base rank but not below 0.
    int64_t base, cast, by;
    bool can_cast;
  };
  // Each row isolates one rule. The focus row has a minimum of 3, which replaces its rank of 1 as
  // the base; level 4 gives cast rank 2, so the cast is refused and heightened_by is 0, not -1. An
  // explicit "Spell" outranks the cantrip trait, but an empty spell_type leaves the choice to the
  // traits. A slot below the base is raised to it, while a slot of 12 is not capped: 12 - 2 = 10.
  const Row rows[] = {
      {"cantrip at level 5",
       {{"traits", Array{"cantrip"}}, {"rank", 1}},
       {{"caster_level", 5}},
       "cantrip",
       1,
       3,
       2,
       true},
      {"focus below its minimum",
       {{"spell_kind", "focus"}, {"minimum_rank", 3}, {"rank", 1}},
       {{"caster_level", 4}},
       "focus",
       3,
       2,
       0,
       false},
      {"focus by its trait",
       {{"traits", Array{"Focus"}}, {"rank", 2}},
       {{"caster_level", 9}},
       "focus",
       2,
       5,
       3,
       true},
      {"\"spell\" is a slot spell",
       {{"spell_kind", "Spell"}, {"traits", Array{"cantrip"}}, {"rank", 2}},
       {{"spell_slot_rank", 4}},
       "spell_slot",
       2,
       4,
       2,
       true},
      {"empty spell_type hides spell_kind",
       {{"spell_type", ""}, {"spell_kind", "spell_slot"}, {"traits", Array{"cantrip"}}},
       {{"caster_level", 3}},
       "cantrip",
       1,
       2,
       1,
       true},
      {"innate passes through",
       {{"spell_type", " Innate "}, {"rank", 0}},
       {},
       "innate",
       1,
       1,
       0,
       true},
      {"rank 11 reads 10", {{"rank", 11}}, {}, "spell_slot", 10, 10, 0, true},
      {"slot below the rank", {{"rank", 2}}, {{"spell_slot_rank", 1}}, "spell_slot", 2, 2, 0, true},
      {"slot above ten",
       {{"base_rank", 2}},
       {{"spell_slot_rank", 12}},
       "spell_slot",
       2,
       12,
       10,
       true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const Dictionary out = H::normalize_spell(r.spell, r.caster);
    EXPECT_EQ(out.get_string("spell_kind"), r.kind);
    EXPECT_EQ(out.get_int("base_rank"), r.base);
    EXPECT_EQ(out.get_int("cast_rank"), r.cast);
    EXPECT_EQ(out.get_int("heightened_by"), r.by);
    EXPECT_EQ(out.get_bool("heightened"), r.by > 0);
    EXPECT_EQ(out.get_bool("can_cast"), r.can_cast);
    // The minimum rank is the one cause of refusal in these rows; a castable spell has an empty
    // reason.
    EXPECT_EQ(out.get_string("reason"), r.can_cast ? "" : "minimum_rank_too_high");
    const Dictionary resources = out.get_dict("resources");
    // The resources follow from the kind alone: the refused focus row still reports a focus point,
    // and the innate row spends neither resource.
    EXPECT_EQ(resources.get_bool("spends_focus_point"), std::string(r.kind) == "focus");
    EXPECT_EQ(resources.get_bool("expends_spell_slot"), std::string(r.kind) == "spell_slot");
    // Automatic heightening says how the rank is found, not whether it rose, so it is true for the
    // focus row with heightened_by 0.
    EXPECT_EQ(out.get_bool("automatic_heightening"),
              std::string(r.kind) == "focus" || std::string(r.kind) == "cantrip");
  }
}

TEST(PF2eSpellRankHeightening, Traditions) {
  const Dictionary arcane{{"name", "Bolt"},
                          {"traditions", Array{" Arcane", "arcane", "elemental", "Occult"}},
                          {"traits", Array{"Attack", "attack"}}};
  // The caster's tradition wins even when the spell does not list it. It is trimmed, put in lower
  // case and added after the spell's own traits.
  const Dictionary divine =
      H::normalize_spell(Dictionary{{"traditions", Array{"arcane"}}, {"traits", Array{"attack"}}},
                         Dictionary{{"caster_tradition", " Divine "}});
  EXPECT_EQ(divine.get_string("cast_tradition"), "divine");
  EXPECT_EQ(divine.get_array("traits"), (Array{"attack", "divine"}));
  // "elemental" is not an accepted tradition, either for the caster or in the spell's list. Two
  // valid traditions remain, so there is no single one to fall back on and the cast tradition
  // stays empty, adding no trait.
  const Dictionary unknown =
      H::normalize_spell(arcane, Dictionary{{"caster_tradition", "elemental"}});
  // Entries are trimmed and put in lower case before duplicates are dropped, so " Arcane" and
  // "arcane" become one.
  EXPECT_EQ(unknown.get_array("traditions"), (Array{"arcane", "occult"}));
  EXPECT_EQ(unknown.get_string("cast_tradition"), "");
  EXPECT_EQ(unknown.get_array("traits"), (Array{"attack"}));
  // With no caster given, a spell's sole tradition is used. Its trait is already present and is
  // not added twice.
  const Dictionary only =
      H::normalize_spell(Dictionary{{"traditions", Array{"occult"}}, {"traits", Array{"occult"}}});
  EXPECT_EQ(only.get_string("cast_tradition"), "occult");
  EXPECT_EQ(only.get_array("traits"), (Array{"occult"}));
}

TEST(PF2eSpellRankHeightening, HeightenedEntries) {
  // The effect is held by pointer so that the check below can tell the same object from an equal
  // copy.
  auto shared = std::make_shared<PF2eModifier>(2);
  const Dictionary spell{
      {"rank", 1},
      {"heightened",
       Array{Dictionary{{"kind", " Plus "},
                        {"interval", 2},
                        {"label", "+2"},
                        {"effect", Dictionary{{"dice", 1}}}},
             Dictionary{{"kind", "plus"}, {"interval", 0}, {"label", "+1"}, {"effect", shared}},
             Dictionary{{"kind", "rank"}, {"rank", 3}, {"label", "3rd"}},
             Dictionary{{"kind", "rank"}, {"rank", 6}, {"label", "6th"}},
             Dictionary{{"kind", "other"}, {"label", "x"}}, "junk"}}};
  const Dictionary before = spell;
  // Cast rank 6 over base rank 1 gives 5 increments. The entry with interval 2 applies 5 / 2 = 2
  // times, rounded down. Interval 0 counts as 1, which avoids a division by zero and gives 5
  // times.
  const Dictionary out = H::heightened_entries(spell, 6);
  EXPECT_EQ(spell, before);
  EXPECT_EQ(out.get_int("base_rank"), 1);
  EXPECT_EQ(out.get_int("increments"), 5);
  const Array applied = out.get_array("applied_effects");
  // Both plus entries apply, but of the rank entries just the highest one reached: the 6th
  // replaces the 3rd. The unknown kind and the plain string are dropped.
  ASSERT_EQ(applied.size(), 3);
  EXPECT_EQ(applied[0], Variant(Dictionary{
                            {"label", "+2"}, {"times", 2}, {"effect", Dictionary{{"dice", 1}}}}));
  EXPECT_EQ(applied[1].as_dict().get_int("times"), 5);
  EXPECT_EQ(applied[1].as_dict().get("effect").as<PF2eModifier>(), shared);  // the same object
  EXPECT_EQ(applied[2].as_dict().get_string("label"), "6th");
  // An entry without an effect gets an empty record, so a reader of the result finds the key
  // there.
  EXPECT_EQ(applied[2].as_dict().get("effect"), Variant(Dictionary()));

  // A cast rank of 1 is raised to the base rank of 3. That leaves no increments, so the plus entry
  // is left out, while the rank entry applies because reaching its rank exactly is enough.
  const Dictionary at_base = H::heightened_entries(
      Dictionary{{"base_rank", 3},
                 {"heightened",
                  Array{Dictionary{{"kind", "rank"}, {"rank", 3}}, Dictionary{{"kind", "plus"}}}}},
      1);
  EXPECT_EQ(at_base.get_int("cast_rank"), 3);
  EXPECT_EQ(at_base.get_int("increments"), 0);
  EXPECT_EQ(at_base.get_array("applied_effects").size(), 1);
  // The floor here is 0, unlike normalize_spell, which reads a rank of 0 as 1.
  EXPECT_EQ(
      H::heightened_entries(Dictionary{{"rank", -2}, {"heightened", "x"}}).get_int("base_rank"), 0);
}

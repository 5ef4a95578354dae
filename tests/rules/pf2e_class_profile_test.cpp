// Character class profiles: the five built-in classes, key attributes, class
// DC and hit points, and the creature data they start.
#include <gtest/gtest.h>

#include "rules/character_class_profile.h"
#include "rules/pf2e_creature_builder.h"
#include "rules/pf2e_proficiency.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;
using R = PF2eProficiency::Rank;

namespace {

// Builds an engine Array rather than a std::vector, because the records and the expected values
// below are engine types and are compared as such, element by element and in order.
Array words(std::initializer_list<const char*> list) {
  Array a;
  for (const char* w : list) a.push_back(w);
  return a;
}

// A level 1 character record: the attributes, two chosen skills, light
// armor with a cap of 3 and an item bonus of 1, and a longsword.
Dictionary hero_record(const char* name) {
  // Perception, saves, skills, class DC and hit points are left out on purpose of what the tests
  // check: starting_creature_data has to fill them from the class. The armor record has no
  // proficiency for the same reason. Adding one of these keys here changes what several tests
  // prove, since values already in a record take part in the result.
  return Dictionary{
      {"name", name},
      {"level", 1},
      {"ancestry_hp", 8},
      {"attributes", Dictionary{{"strength", 3},
                                {"dexterity", 2},
                                {"constitution", 1},
                                {"intelligence", 0},
                                {"wisdom", 2},
                                {"charisma", 1}}},
      {"selected_trained_skills", words({"intimidation", "acrobatics"})},
      {"armor", Dictionary{{"equipped_group", "light"}, {"dexterity_cap", 3}, {"item_bonus", 1}}},
      {"attacks",
       Dictionary{{"longsword", Dictionary{{"proficiency", "trained"},
                                           {"damage", Dictionary{{"dice_total", 5},
                                                                 {"die_size", 8},
                                                                 {"type", "slashing"}}}}}}},
  };
}

}  // namespace

TEST(CharacterClassProfile, BuiltInClassesTable) {
  // The rows below fill this struct by position. Perception and the three saves are neighbouring
  // integers of one type, so swapping two of them still compiles and only shows up as a wrong
  // expectation.
  struct Row {
    CharacterClassProfile profile;
    const char* id;
    const char* display_name;
    int64_t hp_per_level;
    std::vector<std::string> key_options;
    int64_t perception, fortitude, reflex, will;
    std::vector<std::string> fixed_skills;
    int64_t selectable;
    // The group probed differs by row: heavy for the survivor and the fighter, medium for the
    // rogue and the ranger, light for the cleric. heavy_rank is the rank expected for whichever
    // group is named here, not for heavy armor as such.
    const char* heavy_armor_rank_group;  // an armor group the class lacks or has
    int64_t heavy_rank;
    // Probed in the same way as the armor group. The ranger row names a group it has no training
    // in, so the lookup has to answer UNTRAINED instead of failing.
    const char* weapon_group;
    int64_t weapon_rank;
    std::vector<std::string> traits;
  };
  const Row rows[] = {
      {CharacterClassProfile::wasteland_survivor(),
       "wasteland_survivor",
       "Wasteland Survivor",
       8,
       {"strength", "dexterity", "wisdom"},
       R::TRAINED,
       R::TRAINED,
       R::TRAINED,
       R::TRAINED,
       {"survival"},
       2,
       "heavy",
       R::UNTRAINED,
       "salvage_firearms",
       R::TRAINED,
       {"wasteland", "survivor"}},
      {CharacterClassProfile::fighter(),
       "fighter",
       "Fighter",
       10,
       {"strength", "dexterity"},
       R::EXPERT,
       R::EXPERT,
       R::EXPERT,
       R::TRAINED,
       {"athletics"},
       2,
       "heavy",
       R::TRAINED,
       "martial",
       R::EXPERT,
       {"martial", "starter_guild"}},
      {CharacterClassProfile::rogue(),
       "rogue",
       "Rogue",
       8,
       {"dexterity", "strength"},
       R::EXPERT,
       R::TRAINED,
       R::EXPERT,
       R::EXPERT,
       {"stealth", "thievery"},
       4,
       "medium",
       R::UNTRAINED,
       "finesse",
       R::TRAINED,
       {"skill", "starter_guild"}},
      {CharacterClassProfile::ranger(),
       "ranger",
       "Ranger",
       10,
       {"dexterity", "strength", "wisdom"},
       R::EXPERT,
       R::EXPERT,
       R::EXPERT,
       R::TRAINED,
       {"nature", "survival"},
       3,
       "medium",
       R::TRAINED,
       "improvised",
       R::UNTRAINED,
       {"wilderness", "starter_guild"}},
      {CharacterClassProfile::cleric(),
       "cleric",
       "Cleric",
       8,
       {"wisdom"},
       R::TRAINED,
       R::TRAINED,
       R::TRAINED,
       R::EXPERT,
       {"medicine", "religion"},
       2,
       "light",
       R::TRAINED,
       "favored",
       R::TRAINED,
       {"divine", "starter_guild"}},
  };
  // The class id is streamed into nearly all the checks, because a failure inside a shared loop
  // would otherwise not tell which class broke.
  for (const Row& r : rows) {
    const CharacterClassProfile& p = r.profile;
    EXPECT_EQ(p.id, r.id);
    EXPECT_EQ(p.display_name, r.display_name) << r.id;
    EXPECT_EQ(p.hp_per_level, r.hp_per_level) << r.id;
    EXPECT_EQ(p.key_attribute_options, r.key_options) << r.id;
    EXPECT_EQ(p.perception_proficiency_rank, r.perception) << r.id;
    EXPECT_EQ(rank_in_table(p.save_proficiencies, "fortitude"), r.fortitude) << r.id;
    EXPECT_EQ(rank_in_table(p.save_proficiencies, "reflex"), r.reflex) << r.id;
    EXPECT_EQ(rank_in_table(p.save_proficiencies, "will"), r.will) << r.id;
    EXPECT_EQ(p.class_dc_proficiency_rank, R::TRAINED) << r.id;
    EXPECT_EQ(p.fixed_trained_skills, r.fixed_skills) << r.id;
    EXPECT_EQ(p.selectable_trained_skill_count, r.selectable) << r.id;
    EXPECT_EQ(p.armor_proficiency(r.heavy_armor_rank_group), r.heavy_rank) << r.id;
    // The stray spaces and the capital are deliberate input: a group name has to be trimmed and
    // lowercased before the lookup, or this would come back as untrained.
    EXPECT_EQ(p.armor_proficiency(" Unarmored "), R::TRAINED) << r.id;
    EXPECT_EQ(p.weapon_proficiency(r.weapon_group), r.weapon_rank) << r.id;
    EXPECT_EQ(p.traits, r.traits) << r.id;
    // Only the number of features is pinned here; the names are checked for the rogue alone, after
    // the loop.
    EXPECT_EQ(p.feature_ids.size(), 2u) << r.id;
    // The record form reads back into the same profile.
    EXPECT_EQ(CharacterClassProfile(p.to_dictionary()).to_dictionary(), p.to_dictionary()) << r.id;
  }
  // Ranks are written as plain numbers in the record form: 2 is expert and 1 is trained, which
  // agrees with the fighter row's EXPERT for martial weapons.
  EXPECT_EQ(CharacterClassProfile::fighter().to_dictionary().get_dict("weapons"),
            (Dictionary{{"simple", 2}, {"martial", 2}, {"improvised", 1}}));
  EXPECT_EQ(CharacterClassProfile::rogue().to_dictionary().get("feature_ids"),
            Variant(words({"starter_sneak_attack", "trap_sense"})));
}

TEST(CharacterClassProfile, StarterGuildAndKeyAttribute) {
  EXPECT_EQ(CharacterClassProfile::starter_guild_profile(" Rogue ").id, "rogue");
  EXPECT_EQ(CharacterClassProfile::starter_guild_profile("CLERIC").display_name, "Cleric");
  // The survivor is a built-in class but not one of the starter guild's, so the lookup answers
  // with a blank profile instead of an error. Callers can tell by the empty id. Its hit points per
  // level are 1, not 0, and with no key attribute options even "strength" resolves to an empty
  // string.
  const CharacterClassProfile none =
      CharacterClassProfile::starter_guild_profile("wasteland_survivor");
  EXPECT_EQ(none.id, "");
  EXPECT_EQ(none.display_name, "");
  EXPECT_EQ(none.hp_per_level, 1);
  EXPECT_EQ(none.key_attribute("strength"), "");

  // A request is trimmed and lowercased, then accepted only if the class offers it. Charisma is no
  // fighter option, so the first option, strength, is used, as it is when nothing is requested.
  // The order of the options therefore matters.
  EXPECT_EQ(CharacterClassProfile::ranger().key_attribute("  Wisdom "), "wisdom");
  EXPECT_EQ(CharacterClassProfile::fighter().key_attribute("charisma"), "strength");
  EXPECT_EQ(CharacterClassProfile::fighter().key_attribute(), "strength");

  const CharacterClassProfile survivor = CharacterClassProfile::wasteland_survivor();
  const PF2eAttributes con2(Dictionary{{"constitution", 2}, {"strength", 3}});
  const PF2eAttributes con3(Dictionary{{"constitution", 3}});
  // Ancestry hit points count once, while class hit points plus constitution count per level: 8 +
  // (8 + 2) * 1 = 18. One more point of constitution gives 19.
  EXPECT_EQ(survivor.hit_points(8, &con2), 18);
  EXPECT_EQ(survivor.hit_points(8, &con3), 19);
  EXPECT_EQ(survivor.hit_points(-4, &con2, 0, 2), 0 + 10 + 2);  // ancestry and level clamped
  // Without attributes constitution counts as 0, so level 2 gives 8 + (8 + 0) * 2 = 24.
  EXPECT_EQ(survivor.hit_points(8, nullptr, 2), 8 + 16);
  // 10 + strength 3 + 3 for a trained rank at level 1 = 16.
  EXPECT_EQ(survivor.class_dc(&con2, "strength"), 16);
  EXPECT_EQ(survivor.class_dc(&con2, "charisma", 0), 16);  // falls back to strength, level 1
}

TEST(CharacterClassProfile, StartingCreatureData) {
  const CharacterClassProfile survivor = CharacterClassProfile::wasteland_survivor();
  const Dictionary in = hero_record("Noodle");
  const Dictionary out = survivor.starting_creature_data(in, "strength");
  // Every input key survives.
  for (const auto& [key, value] : in) {
    if (key != Variant("armor")) {
      EXPECT_EQ(out.get(key), value) << key.stringify();
    }
  }
  EXPECT_EQ(out.get_string("selected_key_attribute"), "strength");
  EXPECT_EQ(out.get_dict("character_class"), survivor.to_dictionary());
  EXPECT_EQ(out.get_int("perception"), R::TRAINED);
  EXPECT_EQ(out.get_dict("saves"), (Dictionary{{"fortitude", 1}, {"reflex", 1}, {"will", 1}}));
  // The survivor's fixed skill, survival, is merged with the two skills chosen in the record, all
  // at trained rank.
  EXPECT_EQ(out.get_dict("skills"),
            (Dictionary{{"survival", 1}, {"intimidation", 1}, {"acrobatics", 1}}));
  EXPECT_EQ(out.get_dict("armor").get_int("proficiency"), R::TRAINED);
  EXPECT_EQ(out.get_int("class_dc"), 10 + 3 + 3);
  // 8 from ancestry plus one level of class 8 and constitution 1, which makes 17. The level 0 case
  // below expects the same 17.
  EXPECT_EQ(out.get_int("hit_points"), 8 + (8 + 1) * 1);

  // extra is laid over a fresh hero record, key names the one output entry to look at, and
  // expected is compared with it. An expected Variant() means the entry is absent or null.
  struct Case {
    const char* name;
    Dictionary extra;
    const char* key;
    Variant expected;
  };
  // Two cases show how chosen skills use up the survivor's two picks. Choosing survival, already a
  // fixed skill, still spends a pick, so of survival, stealth and thievery the last is dropped. A
  // skill repeated within the choice spends only one, so crafting, crafting, nature yields both
  // crafting and nature. A given max_hp also stops hit points from being computed, even though it
  // is stored under another key.
  const Case cases[] = {
      {"record's armor proficiency kept",
       Dictionary{{"armor", Dictionary{{"equipped_group", "light"}, {"proficiency", 3}}}}, "armor",
       Dictionary{{"equipped_group", "light"}, {"proficiency", 3}}},
      {"armor group the class lacks",
       Dictionary{{"armor", Dictionary{{"equipped_group", "heavy"}}}}, "armor",
       Dictionary{{"equipped_group", "heavy"}, {"proficiency", 0}}},
      {"armor that is not a record", Dictionary{{"armor", "plate"}}, "armor", Dictionary()},
      {"hit points given", Dictionary{{"hit_points", 30}}, "hit_points", 30},
      {"max_hp given", Dictionary{{"max_hp", 25}}, "hit_points", Variant()},
      {"level 0 computes for level 1", Dictionary{{"level", 0}}, "hit_points", 17},
      {"key attribute of the record wins", Dictionary{{"selected_key_attribute", "Dexterity"}},
       "class_dc", 10 + 2 + 3},
      {"record's own perception replaces the class's", Dictionary{{"perception", 0}}, "perception",
       0},
      {"chosen skills overlapping fixed ones",
       Dictionary{{"selected_trained_skills", words({"survival", "stealth", "thievery"})}},
       "skills", Dictionary{{"survival", 1}, {"stealth", 1}}},
      {"record skills kept and raised",
       Dictionary{{"skills", Dictionary{{"Survival", "master"}, {"crafting", 0}}},
                  {"selected_trained_skills", words({"crafting", "crafting", "nature"})}},
       "skills", Dictionary{{"survival", 3}, {"crafting", 1}, {"nature", 1}}},
  };
  for (const Case& c : cases) {
    Dictionary record = hero_record("Scout");
    // set replaces a whole entry and does not merge nested records. An armor override therefore
    // loses the cap and item bonus of the hero record, which is why the expected armor holds just
    // the group and the proficiency.
    for (const auto& [k, v] : c.extra) record.set(k, v);
    // No key attribute is passed, so the choice comes from the record if it has one, otherwise
    // from the first option of the class.
    const Dictionary made = survivor.starting_creature_data(record);
    EXPECT_EQ(made.get(c.key), c.expected) << c.name;
  }
  // The level is clamped to 1 only inside the calculations; the record keeps the 0 it came with.
  EXPECT_EQ(survivor.starting_creature_data(Dictionary{{"level", 0}}).get_int("level"), 0);

  // Saves: the class's ranks raised to the record's where those are higher.
  const CharacterClassProfile fighter = CharacterClassProfile::fighter();
  const Dictionary saves =
      fighter
          .starting_creature_data(Dictionary{
              {"saves", Dictionary{{"will", "expert"}, {"fortitude", "trained"}, {"luck", 4}}}})
          .get_dict("saves");
  // Will rises from the class's trained to the record's expert, fortitude stays expert against the
  // record's trained, and reflex comes from the class alone. A save the class does not know, luck,
  // is carried through. This differs from perception above, where the record's value wins even
  // when it is lower.
  EXPECT_EQ(saves, (Dictionary{{"fortitude", 2}, {"reflex", 2}, {"will", 2}, {"luck", 4}}));
}

// A hero of each class, built into a creature, answering what a fight asks.
TEST(CharacterClassProfile, HeroesOfEveryClassAsCreatures) {
  struct Row {
    CharacterClassProfile profile;
    const char* key;
    int64_t hp, class_dc, ac, fortitude, reflex, will, perception;
    const char* trained_skill;
    int64_t trained_skill_modifier;
  };
  // Level 1: trained +3, expert +5. Str 3, dex 2, con 1, wis 2, cha 1; light
  // armor trained (or untrained), dexterity 2 under the cap of 3, +1 item.
  const Row rows[] = {
      {CharacterClassProfile::wasteland_survivor(), "strength", 8 + 9, 16, 16, 4, 5, 5, 5,
       "survival", 5},
      {CharacterClassProfile::fighter(), "strength", 8 + 11, 16, 16, 6, 7, 5, 7, "athletics", 6},
      {CharacterClassProfile::rogue(), "dexterity", 8 + 9, 15, 16, 4, 7, 7, 7, "thievery", 5},
      {CharacterClassProfile::ranger(), "wisdom", 8 + 11, 15, 16, 6, 7, 5, 7, "nature", 5},
      {CharacterClassProfile::cleric(), "strength", 8 + 9, 15, 16, 4, 5, 7, 5, "religion", 5},
  };
  for (const Row& r : rows) {
    // The class id doubles as the hero's name, so the name check below also shows that the name
    // travels from the record into the creature.
    const Dictionary data =
        r.profile.starting_creature_data(hero_record(r.profile.id.c_str()), r.key);
    EXPECT_EQ(data.get_int("class_dc"), r.class_dc) << r.profile.id;
    PF2eCreatureProfile hero = PF2eCreatureBuilder::from_dictionary(data);
    EXPECT_EQ(hero.name, r.profile.id);
    EXPECT_EQ(hero.max_hp, r.hp) << r.profile.id;
    EXPECT_EQ(hero.armor_class(), r.ac) << r.profile.id;
    EXPECT_EQ(hero.save_modifier("fortitude"), r.fortitude) << r.profile.id;
    EXPECT_EQ(hero.save_modifier("reflex"), r.reflex) << r.profile.id;
    EXPECT_EQ(hero.save_modifier("will"), r.will) << r.profile.id;
    EXPECT_EQ(hero.perception(), r.perception) << r.profile.id;
    EXPECT_EQ(hero.skill_modifier(r.trained_skill), r.trained_skill_modifier) << r.profile.id;
    EXPECT_EQ(hero.skill_modifier("intimidation"), 1 + 3) << r.profile.id;  // a chosen skill
    // Untrained, so no proficiency is added and only charisma 1 is left.
    EXPECT_EQ(hero.skill_modifier("deception"), 1) << r.profile.id;         // not chosen
    // Strength 3 + trained 3. The rank comes from the attack's own record, so the fighter gets 6
    // as well, in spite of being expert with martial weapons.
    EXPECT_EQ(hero.strike_modifier("longsword"), 6) << r.profile.id;
    // The second argument is the number of the attack in the turn; a second attack takes -5, so 6
    // becomes 1.
    EXPECT_EQ(hero.strike_modifier("longsword", 2), 1) << r.profile.id;
    // The record fixes the dice at 5, so the result needs no random roll: 5 + strength 3 = 8. A
    // critical hit doubles that to 16.
    EXPECT_EQ(hero.strike_damage_result("longsword").total, 8) << r.profile.id;
    EXPECT_EQ(hero.strike_damage_result("longsword", true,
                                        Dictionary{{"resistances", Dictionary{{"physical", 3}}}})
                  .total,
              16)
        << r.profile.id;  // an untyped packet has no "physical" label
    // The creature changes from here on, so the checks of its undamaged, unconditioned numbers
    // have to come first. The smallest maximum is 17, so 16 damage leaves at least 1 hit point and
    // the subtraction is not hidden by a floor at 0.
    hero.apply_damage(hero.strike_damage_result("longsword", true));
    EXPECT_EQ(hero.current_hp, r.hp - 16) << r.profile.id;
    // Frightened 2 lowers armor class, saves and strikes by 2. Off-guard takes another 2 from
    // armor class alone, and as the two penalties are of different types they add up to 4. The
    // capital in the name must not matter.
    hero.add_condition("Frightened", 2);
    hero.add_condition("off-guard");
    EXPECT_EQ(hero.armor_class(), r.ac - 4) << r.profile.id;
    EXPECT_EQ(hero.save_modifier("will"), r.will - 2) << r.profile.id;
    EXPECT_EQ(hero.strike_modifier("longsword"), 4) << r.profile.id;
  }
}

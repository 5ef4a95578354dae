// Malformed records fed to every entry point of the rules core that reads
// one: wrong types, missing keys, unknown names, non-finite and huge numbers.
// Nothing may crash or throw, answers stay within the clamped range, and the
// documented neutral values come back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "dice/dice_roll_result.h"
#include "rules/character_class_profile.h"
#include "rules/pf2e_action_cost.h"
#include "rules/pf2e_condition_lifecycle.h"
#include "rules/pf2e_counteract.h"
#include "rules/pf2e_creature_builder.h"
#include "rules/pf2e_damage_resolver.h"
#include "rules/pf2e_item_bonus_profile.h"
#include "rules/pf2e_record_values.h"
#include "rules/pf2e_statistic.h"
#include "rules/pf2e_turn_budget.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// Single numbers read from a record are clamped to this size in either direction. Sums built from
// them may go beyond it, which is why they are checked against SANE instead.
constexpr int64_t LIMIT = rules::RECORD_NUMBER_LIMIT;
// Sums of a few dozen clamped numbers stay far inside this.
constexpr int64_t SANE = 100 * LIMIT;

// Covers wrong types, text that looks like a number, non-finite reals, the ends of the int64
// range, nested containers and an object where plain data is expected. Failure messages name a
// value by its index here, so junk 6 is NaN and junk 12 is -1. New values are best added at the
// end to keep those numbers.
std::vector<Variant> junk_values() {
  const double inf = std::numeric_limits<double>::infinity();
  return {Variant(),
          true,
          "text",
          " 7 ",
          "",
          2.5,
          std::nan(""),
          inf,
          -inf,
          1e300,
          std::numeric_limits<int64_t>::max(),
          std::numeric_limits<int64_t>::min(),
          -1,
          Array{1, "a", Variant(), Array{}},
          Dictionary{{"x", 1}, {"value", "big"}},
          Array{Dictionary{{"name", 5}, {"value", Array{}}}},
          std::make_shared<PF2eModifier>(3, "item")};
}

// Sets `value` at a slash-separated path, making dictionaries on the way.
void set_path(Dictionary& d, std::string_view path, const Variant& value) {
  // Each call handles one path segment and recurses for the rest. With "saves/will" the outer call
  // takes "saves" and the inner one sets "will".
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    d.set(Variant(path), value);
    return;
  }
  Variant key(path.substr(0, slash));
  Dictionary inner = d.get_dict(key);
  set_path(inner, path.substr(slash + 1), value);
  // Storing the inner dictionary again is what attaches it when the key was absent or held
  // something else. Without this the nested value would be lost for paths such as
  // "defenses/resistances/all/value", whose parent is not in the base record.
  d.set(key, inner);
}

// The two bounds are tested separately because the smallest int64 has no positive counterpart, so
// taking an absolute value first could overflow.
void expect_sane(int64_t v, const std::string& what) {
  EXPECT_LE(v, SANE) << what;
  EXPECT_GE(v, -SANE) << what;
}

// Ranks appear both as words and as numbers, so both forms are covered before any junk is put in.
// The class profile entry also uses this record as its input, which makes its keys matter to more
// than one entry point.
Dictionary valid_creature() {
  return Dictionary{
      {"name", "Probe"},
      {"level", 2},
      {"attributes", Dictionary{{"strength", 2}, {"dexterity", 1}}},
      {"hit_points", 20},
      {"conditions", Array{Dictionary{{"name", "frightened"}, {"value", 1}}}},
      {"armor", Dictionary{{"proficiency", "trained"}, {"dexterity_cap", 2}, {"item_bonus", 1}}},
      {"saves", Dictionary{{"will", "expert"}}},
      {"perception", 1},
      {"skills", Dictionary{{"athletics", 2}}},
      {"attacks", Dictionary{{"claw", Dictionary{{"proficiency", 1},
                                                 {"damage", Dictionary{{"dice_total", 4},
                                                                       {"die_size", 6},
                                                                       {"type", "slashing"}}}}}}},
      {"defenses", Dictionary{{"resistances", Dictionary{{"fire", 2}}}}},
  };
}

// Builds a creature and then calls its readers, because a bad value may pass through the builder
// quietly and only do harm when a sum uses it. Other entries pass their own output through here
// too.
void exercise_creature(const Dictionary& record, const std::string& what) {
  PF2eCreatureProfile p = PF2eCreatureBuilder::from_dictionary(record);
  expect_sane(p.armor_class(), what + " ac");
  // "luck" is not one of the usual saves. An unknown name must still give a bounded answer.
  for (const char* save : {"fortitude", "reflex", "will", "luck"})
    expect_sane(p.save_modifier(save), what + " save");
  expect_sane(p.perception(), what + " perception");
  expect_sane(p.skill_modifier("athletics"), what + " skill");
  // Three attack numbers are tried because the modifier depends on which attack of the turn it is.
  for (int n = 1; n <= 3; ++n) expect_sane(p.strike_modifier("claw", n), what + " strike");
  const DamageResolution hit = p.strike_damage_result("claw", true, p.defenses);
  expect_sane(hit.total, what + " damage");
  EXPECT_GE(hit.total, 0) << what;
  // The result is dropped on purpose: the call only has to return without throwing.
  p.strike_damage_dice("claw");
  // Damage is applied in three forms: a resolved result, the whole creature record, which is not a
  // damage record at all, and a total taken from hit_points. The last one carries the junk for
  // that key straight into the damage amount.
  p.apply_damage(hit);
  p.apply_damage(record);
  p.apply_damage(Dictionary{{"total", record.get("hit_points")}});
  // Whatever the three calls did, including totals that were negative or huge, current hit points
  // must end between 0 and LIMIT.
  EXPECT_GE(p.current_hp, 0) << what;
  EXPECT_LE(p.current_hp, std::max<int64_t>(LIMIT, 0)) << what;
  PF2eTurnBudget::start_from_conditions(&p.conditions);
}

// Base is a well-formed record, paths name the keys to spoil one at a time, and call runs the code
// under test with the record and a label for failure messages. The checks live inside call, since
// each entry point has its own bounds.
struct EntryPoint {
  const char* name;
  Dictionary base;
  std::vector<const char*> paths;
  std::function<void(const Dictionary&, const std::string&)> call;
};

}  // namespace

TEST(PF2eCoreBadInput, EveryEntryPointTakesJunkAtEveryKey) {
  // Paths may name keys the base lacks, such as "max_hp" for the creature. These optional keys are
  // then tested with junk as well, because set_path creates them.
  const std::vector<EntryPoint> entries = {
      {"creature",
       valid_creature(),
       {"name",
        "level",
        "attributes",
        "attributes/strength",
        "attributes/dexterity",
        "hit_points",
        "max_hp",
        "current_hp",
        "conditions",
        "armor",
        "armor/proficiency",
        "armor/dexterity_cap",
        "armor/item_bonus",
        "armor/source",
        "armor/speed_penalty",
        "saves",
        "saves/will",
        "perception",
        "skills",
        "skills/athletics",
        "attacks",
        "attacks/claw",
        "attacks/claw/type",
        "attacks/claw/ability",
        "attacks/claw/proficiency",
        "attacks/claw/agile",
        "attacks/claw/finesse",
        "attacks/claw/item_bonus",
        "attacks/claw/source",
        "attacks/claw/damage",
        "attacks/claw/damage/dice_total",
        "attacks/claw/damage/die_size",
        "attacks/claw/damage/damage_die_size",
        "attacks/claw/damage/dice_count",
        "attacks/claw/damage/type",
        "attacks/claw/damage/categories",
        "attacks/claw/damage/ability",
        "attacks/claw/damage/item_bonus",
        "defenses",
        "defenses/critical_immunity",
        "defenses/immunities",
        "defenses/weaknesses",
        "defenses/weaknesses/fire",
        "defenses/resistances",
        "defenses/resistances/fire",
        "defenses/resistances/all/value",
        "defenses/resistances/all/except",
        "defenses/resistances/all/exceptions"},
       exercise_creature},
      {"damage resolution",
       Dictionary{{"packets", Array{Dictionary{{"amount", 5}, {"damage_type", "fire"}}}},
                  {"defenses", Dictionary{{"weaknesses", Dictionary{{"fire", 1}}}}}},
       {"packets", "defenses", "defenses/immunities", "defenses/critical_immunity",
        "defenses/weaknesses/fire", "defenses/resistances/fire/value",
        "defenses/resistances/fire/except"},
       [](const Dictionary& r, const std::string& what) {
         Array packets = r.get_array("packets");
         // The raw value is also pushed as a packet. If "packets" is not a list, it would
         // otherwise only be tested as a missing list and never as a bad element; in the base case
         // this puts a list inside the list.
         packets.push_back(r.get("packets"));
         const DamageResolution res =
             PF2eDamageResolver::resolve(packets, r.get_dict("defenses"), true);
         expect_sane(res.total, what);
         EXPECT_GE(res.total, 0) << what;
         // Here the outer record, which has no amount or damage type of its own, is read as if it
         // were a packet.
         PF2eDamageInstance::from_dictionary(r);
       }},
      {"damage packet record",
       Dictionary{{"amount", 5}, {"damage_type", "fire"}, {"persistent", true}},
       {"amount", "damage_type", "categories", "persistent", "flat_check_dc"},
       [](const Dictionary& r, const std::string& what) {
         const PF2eDamageInstance p = PF2eDamageInstance::from_dictionary(r);
         EXPECT_GE(p.amount, 0) << what;
         expect_sane(p.amount, what);
         // The packet record doubles as the defenses argument, so a defenses dictionary holding
         // unrelated keys is covered too.
         expect_sane(PF2eDamageResolver::resolve(std::vector<PF2eDamageInstance>{p}, r, true).total,
                     what);
       }},
      {"class profile",
       CharacterClassProfile::ranger().to_dictionary(),
       {"id", "display_name", "name", "traits", "hp_per_level", "key_attribute_options",
        "perception", "saves", "saves/will", "armor", "armor/light", "weapons", "class_dc",
        "fixed_trained_skills", "selectable_trained_skill_count", "feature_ids"},
       [](const Dictionary& r, const std::string& what) {
         const CharacterClassProfile p(r);
         // These two fields have lower bounds of their own, 1 and 0, on top of the general clamp.
         EXPECT_GE(p.hp_per_level, 1) << what;
         EXPECT_GE(p.selectable_trained_skill_count, 0) << what;
         // Feeding the profile's output to the creature builder shows whether junk in a class
         // record can reach the sums of a finished creature.
         exercise_creature(p.starting_creature_data(valid_creature()), what);
         p.to_dictionary();
       }},
      {"starting creature data",
       Dictionary{{"level", 1},
                  {"ancestry_hp", 8},
                  {"bonus_hp", 1},
                  {"attributes", Dictionary{{"constitution", 2}}},
                  {"selected_key_attribute", "dexterity"},
                  {"selected_trained_skills", Array{"stealth"}},
                  {"perception", "expert"},
                  {"saves", Dictionary{{"will", 2}}},
                  {"skills", Dictionary{{"arcana", 1}}},
                  {"armor", Dictionary{{"equipped_group", "light"}}}},
       {"level", "ancestry_hp", "bonus_hp", "attributes", "attributes/constitution",
        "selected_key_attribute", "selected_trained_skills", "perception", "saves", "saves/will",
        "skills", "skills/arcana", "armor", "armor/equipped_group", "hit_points", "max_hp"},
       [](const Dictionary& r, const std::string& what) {
         const Dictionary data =
             CharacterClassProfile::rogue().starting_creature_data(r, "strength");
         expect_sane(data.get_int("class_dc"), what);
         // Hit points given by the record are copied as they are; the builder clamps them.
         if (!r.has("hit_points") && !r.has("max_hp"))
           expect_sane(data.get_int("hit_points"), what);
         exercise_creature(data, what);
       }},
      {"modifier list",
       Dictionary{{"m", Dictionary{{"amount", 2}, {"type", "item"}, {"source", "x"}}}},
       {"m", "m/amount", "m/type", "m/source"},
       [](const Dictionary& r, const std::string& what) {
         // The list holds the same entry twice and then the bare amount, so it mixes proper
         // records with a value that is normally no modifier. When the junk is a modifier object,
         // that last element becomes a valid one.
         const Array list = {r.get("m"), r.get("m"), r.get_dict("m").get("amount")};
         expect_sane(PF2eStatistic::stacked_modifier_total(list), what);
         expect_sane(PF2eStatistic::stacked_modifier_total(PF2eModifier::list_from_variant(list)),
                     what);
         // Summing the raw list and summing the converted one must agree, so both paths have to
         // skip and clamp the same elements.
         EXPECT_EQ(PF2eStatistic::stacked_modifier_total(list),
                   PF2eStatistic::stacked_modifier_total(PF2eModifier::list_from_variant(list)))
             << what;
       }},
      {"small records",
       Dictionary{{"rank", 2},
                  {"level", 3},
                  {"creature_level", 4},
                  {"frightened_reduction", 1},
                  {"actions", 2},
                  {"uses_reaction", false},
                  {"is_free", false},
                  {"tags", Array{"a"}},
                  {"bonuses", Dictionary{{"armor_class", 1}}},
                  {"conditions", Array{"prone"}},
                  {"rolls", Array{1, 2}}},
       {"rank", "level", "creature_level", "frightened_reduction", "actions", "uses_reaction",
        "is_free", "tags", "bonuses", "bonuses/armor_class", "conditions", "rolls"},
       [](const Dictionary& r, const std::string& what) {
         // A rank that is not a number falls back to half the level, rounded up: the table test
         // below gives the rank as text with level 7 and expects 4.
         const int64_t rank = PF2eCounteract::target_rank(r);
         EXPECT_GE(rank, 0) << what;
         expect_sane(rank, what);
         PF2eConditionLifecycle life;
         life.add_condition("frightened", 3);
         life.end_turn_update(r);
         // A junk frightened_reduction may lower the value or leave it alone but must not raise it
         // above the starting 3. A reduction of -1 is the case that would do so if it were simply
         // subtracted.
         EXPECT_LE(life.condition_value("frightened"), 3) << what;
         PF2eTurnBudget budget;
         budget.spend(PF2eActionCost::from_dictionary(r));
         // A cost larger than the budget, or a negative one, must not push the remaining actions
         // below 0.
         EXPECT_GE(budget.remaining_actions, 0) << what;
         const PF2eItemBonusProfile item("x", r.get_dict("bonuses"));
         for (const PF2eModifier& m : item.modifiers_for("armor_class"))
           expect_sane(m.amount, what);
         // Reading the conditions and writing them out again only has to finish. The base list
         // holds a plain string where a record is usual.
         PF2eConditionSet(r.get_array("conditions")).to_array();
         expect_sane(DiceRollResult(6, r.get_array("rolls"), r.get_int("level")).total(), what);
       }},
  };
  const std::vector<Variant> junk = junk_values();
  for (const EntryPoint& e : entries) {
    // The intact record and the empty one run first, so a fault in the base itself shows up under
    // a plain label before any junk is involved.
    e.call(e.base, std::string(e.name) + " as given");
    e.call(Dictionary(), std::string(e.name) + " empty");
    for (const char* path : e.paths) {
      for (size_t j = 0; j < junk.size(); ++j) {
        // Starting from a fresh copy spoils one key at a time. A failure labelled "creature
        // saves/will junk 6" then points to a single cause.
        Dictionary record = e.base;
        set_path(record, path, junk[j]);
        e.call(record, std::string(e.name) + " " + path + " junk " + std::to_string(j));
      }
    }
  }
}

TEST(PF2eCoreBadInput, NeutralValuesTable) {
  // Read picks one number out of the built creature. Records hold only the keys a row needs, so
  // the other parts take their defaults and the expected value can be worked out by hand.
  struct Case {
    const char* name;
    Dictionary record;
    std::function<int64_t(const PF2eCreatureProfile&)> read;
    int64_t expected;
  };
  const int64_t big = std::numeric_limits<int64_t>::max();
  // Armor class starts from 10: a trained rank adds 2 plus the level, which defaults to 1, so the
  // second row gives 13. The second strike of the malformed claw is strength 2 minus 5, or -3,
  // with nothing added for proficiency. Inputs are clamped one by one, so huge level and dexterity
  // together give 2 * LIMIT + 2 for a trained skill.
  const Case cases[] = {
      {"level as text is 1", Dictionary{{"level", "five"}},
       [](const PF2eCreatureProfile& p) { return p.level; }, 1},
      {"attributes as a list are all 0",
       Dictionary{{"attributes", Array{3, 3}}, {"armor", Dictionary{{"proficiency", 1}}}},
       [](const PF2eCreatureProfile& p) { return p.armor_class(); }, 13},
      {"hit points as text fall back to max_hp", Dictionary{{"hit_points", "12"}, {"max_hp", 9}},
       [](const PF2eCreatureProfile& p) { return p.max_hp; }, 9},
      {"conditions as text hold nothing", Dictionary{{"conditions", "prone"}},
       [](const PF2eCreatureProfile& p) { return p.armor_class(); }, 10},
      {"a dexterity cap as text means none",
       Dictionary{{"attributes", Dictionary{{"dexterity", 4}}},
                  {"armor", Dictionary{{"dexterity_cap", "1"}}}},
       [](const PF2eCreatureProfile& p) { return p.armor_class(); }, 14},
      {"an armor item bonus as text adds nothing",
       Dictionary{{"armor", Dictionary{{"item_bonus", "2"}}}},
       [](const PF2eCreatureProfile& p) { return p.armor_class(); }, 10},
      {"a rank as a real is untrained", Dictionary{{"saves", Dictionary{{"will", 2.0}}}},
       [](const PF2eCreatureProfile& p) { return p.save_modifier("will"); }, 0},
      {"an unknown rank word is untrained", Dictionary{{"perception", "grandmaster"}},
       [](const PF2eCreatureProfile& p) { return p.perception(); }, 0},
      {"an attack that is not a record is an untrained strength melee attack",
       Dictionary{{"attributes", Dictionary{{"strength", 2}}},
                  {"attacks", Dictionary{{"claw", "sharp"}}}},
       [](const PF2eCreatureProfile& p) { return p.strike_modifier("claw", 2); }, -3},
      {"damage as a list deals the ability alone",
       Dictionary{{"attributes", Dictionary{{"strength", 2}}},
                  {"attacks", Dictionary{{"claw", Dictionary{{"damage", Array{5}}}}}}},
       [](const PF2eCreatureProfile& p) { return p.strike_damage_result("claw").total; }, 2},
      {"defense maps that are lists do nothing",
       Dictionary{
           {"defenses", Dictionary{{"weaknesses", Array{"fire"}}, {"immunities", "fire"}}},
           {"attacks", Dictionary{{"claw", Dictionary{{"damage", Dictionary{{"dice_total", 3},
                                                                            {"type", "fire"}}}}}}}},
       [](const PF2eCreatureProfile& p) {
         // The strike is not critical and strength is absent, so the 3 rolled stays 3. The badly
         // shaped immunities would have made it 0 if they had been honoured.
         return p.strike_damage_result("claw", false, p.defenses).total;
       },
       3},
      {"an unknown condition gives no penalty",
       Dictionary{{"conditions", Array{Dictionary{{"name", "hexed"}}}}},
       [](const PF2eCreatureProfile& p) { return p.armor_class(); }, 10},
      // Huge numbers are clamped to 1e9 at the record border.
      {"huge level", Dictionary{{"level", big}},
       [](const PF2eCreatureProfile& p) { return p.level; }, LIMIT},
      {"huge dexterity", Dictionary{{"attributes", Dictionary{{"dexterity", 1e30}}}},
       [](const PF2eCreatureProfile& p) { return p.armor_class(); }, 10 + LIMIT},
      {"huge trained level",
       Dictionary{{"level", big},
                  {"skills", Dictionary{{"stealth", "trained"}}},
                  {"attributes", Dictionary{{"dexterity", big}}}},
       [](const PF2eCreatureProfile& p) { return p.skill_modifier("stealth"); }, 2 * LIMIT + 2},
      {"huge hit points", Dictionary{{"hit_points", -1e300}},
       [](const PF2eCreatureProfile& p) { return p.max_hp; }, -LIMIT},
      {"huge damage doubled and weakened",
       Dictionary{
           {"attributes", Dictionary{{"strength", big}}},
           {"attacks", Dictionary{{"claw", Dictionary{{"damage", Dictionary{{"dice_total", big},
                                                                            {"item_bonus", big},
                                                                            {"type", "fire"}}}}}}},
           {"defenses", Dictionary{{"weaknesses", Dictionary{{"fire", big}, {"all", big}}}}}},
       [](const PF2eCreatureProfile& p) {
         // Strength, dice total and item bonus are all huge here, and so are two weaknesses, yet
         // the total must come to exactly 4 * LIMIT without overflowing.
         return p.strike_damage_result("claw", true, p.defenses).total;
       },
       2 * LIMIT + 2 * LIMIT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.read(PF2eCreatureBuilder::from_dictionary(c.record)), c.expected) << c.name;

  // The other readers' neutral values.
  EXPECT_EQ(PF2eCounteract::target_rank(Dictionary{{"rank", "3"}, {"level", 7}}), 4);
  // The text amount counts as 0, the huge item bonus becomes LIMIT and 2.9 is cut to 2, giving
  // LIMIT + 2. The bare 5, the text and the null are not modifiers and add nothing.
  EXPECT_EQ(PF2eStatistic::stacked_modifier_total(
                Array{Dictionary{{"amount", "3"}}, Dictionary{{"amount", big}, {"type", "item"}},
                      Dictionary{{"amount", 2.9}}, 5, "x", Variant()}),
            LIMIT + 2);
  // One record with several faults at once shows that a bad field falls back by itself and does
  // not spoil its neighbours.
  const CharacterClassProfile odd(Dictionary{{"hp_per_level", -5},
                                             {"traits", "brave"},
                                             {"saves", Array{"will"}},
                                             {"selectable_trained_skill_count", -2},
                                             {"perception", " Expert "}});
  // A number that is too low is raised to its minimum, while a field of the wrong shape becomes
  // empty.
  EXPECT_EQ(odd.hp_per_level, 1);
  EXPECT_TRUE(odd.traits.empty());
  EXPECT_TRUE(odd.save_proficiencies.empty());
  EXPECT_EQ(odd.selectable_trained_skill_count, 0);
  // Rank words are trimmed and compared without regard to case, so " Expert " is accepted, unlike
  // the unknown word in the table above.
  EXPECT_EQ(odd.perception_proficiency_rank, PF2eProficiency::EXPERT);
  // Digits in a string are not parsed as a number, so the cost is 0 actions and not 2.
  EXPECT_EQ(PF2eActionCost::from_dictionary(Dictionary{{"actions", "2"}}).actions, 0);
  // An unreadable roll becomes 0 instead of being dropped, so the number of dice stays the same,
  // and a huge roll is clamped.
  EXPECT_EQ(DiceRollResult(6, Array{"a", big}).rolls, (std::vector<int64_t>{0, LIMIT}));
}

// Condition names, the condition set with its penalties, and timed
// condition instances.
#include <gtest/gtest.h>

#include <memory>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_condition.h"
#include "rules/pf2e_condition_lifecycle.h"
#include "rules/pf2e_condition_set.h"
#include "rules/pf2e_statistic.h"

using namespace vellicor;
using engine::Array;
using engine::Dictionary;
using D = PF2eCheckEngine::Degree;

namespace {

// Pairs are added in list order, which becomes the order of the set. Going through add_condition
// applies its usual rules, so a value of 0 in a table row would be raised to 1 and would not mean
// an absent condition.
PF2eConditionSet set_of(std::initializer_list<std::pair<const char*, int64_t>> list) {
  PF2eConditionSet s;
  for (const auto& [name, value] : list) s.add_condition(name, value);
  return s;
}

// "type source amount" per modifier, for readable comparisons.
std::vector<std::string> describe(const std::vector<PF2eModifier>& mods) {
  std::vector<std::string> out;
  // The order of the modifiers is kept, so comparing the result with an expected list checks their
  // order as well as their content.
  for (const PF2eModifier& m : mods)
    out.push_back(m.type + " " + m.source + " " + std::to_string(m.amount));
  return out;
}

}  // namespace

TEST(PF2eCondition, NamesAndValues) {
  // Case, outer spaces, and hyphens or spaces between words must make no difference, because one
  // condition may be spelled in several ways by its callers.
  for (const char* name : {"Off-Guard", "off guard", " off_guard ", "OFF-GUARD"})
    EXPECT_EQ(PF2eCondition(name).name, "off_guard") << name;
  // Values below 1 are raised to 1, so a condition object cannot stand for "not present". Absence
  // is expressed by having no entry.
  EXPECT_EQ(PF2eCondition("frightened", 0).value, 1);
  EXPECT_EQ(PF2eCondition("frightened", -4).value, 1);
  EXPECT_EQ(PF2eCondition("Slowed", 2).to_dictionary(),
            (Dictionary{{"name", "slowed"}, {"value", 2}}));
}

TEST(PF2eConditionSet, AddSetReduceAndOrder) {
  PF2eConditionSet s;
  s.add_condition("Frightened", 2);
  s.add_condition("frightened", 1);
  EXPECT_EQ(s.get_value("frightened"), 2);  // values never add up, the higher stays
  // set_condition overwrites, so it can lower the 2 to 1, where add_condition with the same 1 has
  // just left the 2 in place.
  s.set_condition("frightened", 1);
  EXPECT_EQ(s.get_value("FRIGHTENED"), 1);
  s.add_condition("prone", 0);  // raised to 1
  s.add_condition("", 3);       // ignored
  s.add_condition("   ", 3);    // ignored
  s.add_condition("Off-Guard");
  // Entries come out in the order they were first added, under their normalised names. The value
  // missing for off_guard defaults to 1.
  EXPECT_EQ(s.to_array(), (Array{Dictionary{{"name", "frightened"}, {"value", 1}},
                                 Dictionary{{"name", "prone"}, {"value", 1}},
                                 Dictionary{{"name", "off_guard"}, {"value", 1}}}));
  s.set_condition("frightened", 4);  // raising keeps the place
  s.reduce_condition("prone", 3);    // removed at 0 or below
  s.reduce_condition("stunned");     // absent: nothing
  s.add_condition("prone");          // comes back last
  EXPECT_EQ(s.to_array(), (Array{Dictionary{{"name", "frightened"}, {"value", 4}},
                                 Dictionary{{"name", "off_guard"}, {"value", 1}},
                                 Dictionary{{"name", "prone"}, {"value", 1}}}));
  // Setting 0 removes the entry instead of storing a zero. Reducing off_guard from 1 to 0 has the
  // same effect.
  s.set_condition("frightened", 0);
  s.reduce_condition("off guard", 1);
  EXPECT_FALSE(s.has_condition("frightened"));
  EXPECT_FALSE(s.has_condition("off_guard"));
  // An absent condition reads as 0, which cannot be confused with a present one since stored
  // values start at 1.
  EXPECT_EQ(s.get_value("stunned"), 0);

  // Reducing by more than the value, 2 - 3 = -1, removes the entry and must not leave a negative
  // value behind.
  PF2eConditionSet reduced = set_of({{"frightened", 2}});
  reduced.reduce_condition("frightened", 3);
  EXPECT_FALSE(reduced.has_condition("frightened"));
}

TEST(PF2eConditionSet, BuiltFromRecordsAndObjects) {
  // Records and shared condition objects may be mixed in one list. A record without a value counts
  // as 1, and the null and the bare number are passed over like the nameless record.
  const Array list = {Dictionary{{"name", "Prone"}},
                      Dictionary{{"name", "sickened"}, {"value", 2}},
                      std::make_shared<PF2eCondition>("Clumsy", 3),
                      Dictionary{{"value", 4}},  // no name: skipped
                      engine::Variant(),
                      7};
  const PF2eConditionSet s(list);
  EXPECT_EQ(s.to_array(), (Array{Dictionary{{"name", "prone"}, {"value", 1}},
                                 Dictionary{{"name", "sickened"}, {"value", 2}},
                                 Dictionary{{"name", "clumsy"}, {"value", 3}}}));
}

TEST(PF2eConditionSet, ModifiersForTable) {
  // Each row checks two stages: the modifiers a set yields for a target and attribute, and the
  // total once penalties of the same type no longer add up.
  struct Case {
    const char* name;
    PF2eConditionSet set;
    const char* target;
    const char* attribute;
    std::vector<std::string> expected;
    // Within one type only the worst penalty counts, and different types add. In the first row the
    // status penalties -1 and -2 give -2, and the circumstance -2 brings the total to -4.
    int64_t stacked;
  };
  // Modifiers do not follow the order of the set: the first row adds clumsy before frightened but
  // expects frightened first. Some penalties depend on the target and others on the attribute.
  // That is why the padded armor_class, which is lower-cased but not trimmed, loses frightened yet
  // still gets clumsy through dexterity. Prone counts as off_guard against armor class, so having
  // both gives a single -2.
  const Case cases[] = {
      {"armor class with clumsy, frightened and prone",
       set_of({{"clumsy", 2}, {"frightened", 1}, {"prone", 1}}),
       "armor_class",
       "dexterity",
       {"status frightened -1", "status clumsy -2", "circumstance off_guard -2"},
       -4},
      {"off-guard and prone give one circumstance penalty",
       set_of({{"off_guard", 1}, {"prone", 1}}),
       "armor_class",
       "",
       {"circumstance off_guard -2"},
       -2},
      {"damage roll with enfeebled and frightened",
       set_of({{"enfeebled", 2}, {"frightened", 3}}),
       "damage_roll",
       "strength",
       {"status enfeebled -2"},
       -2},
      {"damage roll with clumsy and dexterity",
       set_of({{"clumsy", 1}}),
       "damage_roll",
       "dexterity",
       {"status clumsy -1"},
       -1},
      {"will save with stupefied",
       set_of({{"stupefied", 2}}),
       "saving_throw",
       "wisdom",
       {"status stupefied -2"},
       -2},
      {"fortitude save with stupefied",
       set_of({{"stupefied", 2}}),
       "saving_throw",
       "constitution",
       {},
       0},
      {"padded target gets only clumsy",
       set_of({{"clumsy", 1}, {"frightened", 2}}),
       " armor_class ",
       "dexterity",
       {"status clumsy -1"},
       -1},
      {"target and attribute compared lower-cased",
       set_of({{"enfeebled", 1}}),
       "ATTACK_ROLL",
       "Strength",
       {"status enfeebled -1"},
       -1},
      {"prone on the attack roll",
       set_of({{"prone", 1}, {"sickened", 1}}),
       "attack_roll",
       "strength",
       {"status sickened -1", "circumstance prone -2"},
       -3},
      {"spell dc with stupefied and frightened",
       set_of({{"stupefied", 1}, {"frightened", 2}}),
       "spell_dc",
       "charisma",
       {"status frightened -2", "status stupefied -1"},
       -2},
      {"spell attack is a check target",
       set_of({{"sickened", 1}, {"enfeebled", 2}}),
       PF2eConditionSet::TARGET_SPELL_ATTACK,
       "intelligence",
       {"status sickened -1"},
       -1},
      {"class dc is a check target",
       set_of({{"sickened", 3}}),
       "class_dc",
       "",
       {"status sickened -3"},
       -3},
      {"quickened, slowed and stunned give nothing",
       set_of({{"quickened", 1}, {"slowed", 1}, {"stunned", 2}}),
       "armor_class",
       "dexterity",
       {},
       0},
      {"an unknown condition gives nothing",
       set_of({{"doomed", 2}}),
       "perception",
       "wisdom",
       {},
       0},
      {"an unknown target with no attribute gets nothing",
       set_of({{"frightened", 2}, {"clumsy", 1}}),
       "speed",
       "",
       {},
       0},
  };
  for (const Case& c : cases) {
    const std::vector<PF2eModifier> mods = c.set.modifiers_for(c.target, c.attribute);
    EXPECT_EQ(describe(mods), c.expected) << c.name;
    // The total is computed from the same list, so a failure here alone points to the stacking
    // rule and not to the choice of modifiers.
    EXPECT_EQ(PF2eStatistic::stacked_modifier_total(mods), c.stacked) << c.name;
  }
}

TEST(PF2eConditionLifecycle, DurationsAndFrightened) {
  {
    PF2eConditionLifecycle l;
    l.add_condition("frightened", 2, 1);
    l.end_turn_update();  // the duration runs out before the reduction
    EXPECT_FALSE(l.has_condition("frightened"));
  }
  {
    PF2eConditionLifecycle l;
    l.add_condition("Frightened", 2);
    // With no options given, the end of a turn lowers frightened by 1, and the returned record
    // lists what is left. The second call takes 1 to 0 and removes it.
    EXPECT_EQ(
        l.end_turn_update(),
        (Dictionary{{"conditions", Array{Dictionary{{"name", "frightened"}, {"value", 1}}}}}));
    l.end_turn_update();
    EXPECT_FALSE(l.has_condition("frightened"));
  }
  {
    PF2eConditionLifecycle l;
    l.add_condition("frightened", 2);
    // The options replace the default reduction of 1. A 0 keeps frightened at 2, and a 2 then
    // clears it in one turn.
    l.end_turn_update(Dictionary{{"frightened_reduction", 0}});
    EXPECT_EQ(l.condition_value("frightened"), 2);
    l.end_turn_update(Dictionary{{"frightened_reduction", 2}});
    EXPECT_FALSE(l.has_condition("frightened"));
  }
  {
    PF2eConditionLifecycle l;
    l.add_condition("stunned", 1, 2);
    l.add_condition("stunned", 1, 3);
    // Adding the same value again merges into one instance that keeps the longer duration. The
    // assertion ends the test before front() could read an empty list.
    ASSERT_EQ(l.instances("stunned")->size(), 1u);
    EXPECT_EQ(l.instances("stunned")->front().remaining, 3);
    l.add_condition("stunned", 1, 2);  // shorter: kept at 3
    EXPECT_EQ(l.instances("stunned")->front().remaining, 3);
    // A different value gets its own instance, and condition_value reports the highest. When the
    // one-round 2 expires, the 1 that still has rounds left shows again.
    l.add_condition("stunned", 2, 1);
    EXPECT_EQ(l.condition_value("stunned"), 2);
    l.end_turn_update();
    EXPECT_EQ(l.condition_value("stunned"), 1);
    l.add_condition("stunned", 1, 0);  // 0 rounds: indefinite, never shortened again
    l.add_condition("stunned", 1, 5);
    EXPECT_EQ(l.instances("stunned")->front().remaining,
              PF2eConditionLifecycle::INDEFINITE_DURATION);
  }
}

TEST(PF2eConditionLifecycle, ReduceRecoverAndSet) {
  PF2eConditionLifecycle l;
  l.add_condition("sickened", 3);
  l.add_condition("sickened", 1, 4);
  l.add_condition("slowed", 1);
  // The reduction applies to both instances, not just to the highest one.
  l.reduce_condition("sickened", 1);  // 3 -> 2, the 1 instance goes
  EXPECT_EQ(l.instances("sickened")->size(), 1u);
  EXPECT_EQ(l.recover_sickened(D::FAILURE), (Dictionary{{"sickened", 2}, {"removed", false}}));
  EXPECT_EQ(l.recover_sickened(D::SUCCESS), (Dictionary{{"sickened", 1}, {"removed", false}}));
  EXPECT_EQ(l.recover_sickened(D::CRITICAL_SUCCESS),
            (Dictionary{{"sickened", 0}, {"removed", true}}));
  // Recovering when sickened is already gone still reports it as removed with value 0, so callers
  // need not check for it first.
  EXPECT_EQ(l.recover_sickened(D::SUCCESS), (Dictionary{{"sickened", 0}, {"removed", true}}));

  l.add_condition("frightened", 2);
  const PF2eConditionSet s = l.to_condition_set();
  // Sickened was added first but has been cleared, so slowed now leads and frightened, added last,
  // follows.
  EXPECT_EQ(s.to_array(), (Array{Dictionary{{"name", "slowed"}, {"value", 1}},
                                 Dictionary{{"name", "frightened"}, {"value", 2}}}));
  l.remove_condition("Slowed");
  EXPECT_FALSE(l.has_condition("slowed"));
  EXPECT_EQ(l.condition_value("slowed"), 0);
}

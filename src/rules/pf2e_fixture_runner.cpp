/*
 * Replays a fixture's expectations and collects the mismatches. `run_fixture` builds the creature,
 * hands each entry to `compare`, which picks the rule to exercise by kind and returns expected and
 * actual side by side, and then judges the pair by Variant equality. The creature is the one piece
 * of state shared between entries, so reordering them can change results once damage is applied.
 */
#include "rules/pf2e_fixture_runner.h"

#include <string>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_creature_builder.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// One worked-out expectation. It carries no verdict, since `run_fixture` does the judging; holding
// both sides as Variants lets a single equality test serve numbers, texts and records.
struct Comparison {
  std::string label;
  Variant expected;
  Variant actual;
};

// The expected value under `key`; null when it is missing, so it matches
// no number.
Variant expected_value(const Dictionary& e, std::string_view key) {
  const Variant* v = rules::find(e, key);
  return v ? *v : Variant();
}

// Takes the creature by non-const reference because "apply_damage" changes it. The braces in each
// return fill label, expected and actual in that order.
Comparison compare(const Dictionary& e, PF2eCreatureProfile& creature) {
  const std::string kind = rules::normalized(e, "kind", rules::TextNorm::LOWER_UNTRIMMED);
  if (kind == "armor_class")
    return {"armor_class", expected_value(e, "expected"), creature.armor_class()};
  if (kind == "save") {
    const std::string name = rules::text_option(e, "name");
    return {"save." + name, expected_value(e, "expected"), creature.save_modifier(name)};
  }
  if (kind == "perception")
    return {"perception", expected_value(e, "expected"), creature.perception()};
  if (kind == "skill") {
    const std::string name = rules::text_option(e, "name");
    return {"skill." + name, expected_value(e, "expected"), creature.skill_modifier(name)};
  }
  if (kind == "strike_modifier") {
    const std::string attack = rules::text_option(e, "attack");
    return {"strike_modifier." + attack, expected_value(e, "expected"),
            creature.strike_modifier(attack, 1)};
  }
  if (kind == "strike_damage") {
    const std::string attack = rules::text_option(e, "attack");
    const DamageResolution r = creature.strike_damage_result(attack, rules::flag(e, "critical"),
                                                             rules::dict(e, "target_defenses"));
    // Only the total is compared, so a fixture does not notice a change elsewhere in the damage
    // result.
    return {"strike_damage." + attack + ".total", expected_value(e, "expected_total"), r.total};
  }
  if (kind == "apply_damage") {
    // The damage must land before `current_hp` is read for the comparison. If a creature at 20
    // takes two entries that each cost it 5, they should expect 15 and then 10.
    creature.apply_damage(Dictionary{{"total", rules::whole_number(e, "amount")}});
    return {"apply_damage.current_hp", expected_value(e, "expected_current_hp"),
            creature.current_hp};
  }
  if (kind == "check") {
    // Uses only the numbers in the entry; the creature plays no part.
    const CheckRecord c = PF2eCheckEngine::resolve_check(rules::whole_number(e, "die_roll"),
                                                         rules::whole_number(e, "modifier"),
                                                         rules::whole_number(e, "dc"));
    // Both records carry the same two keys, so they are equal only when total and degree both
    // match. The degree is compared as its number, not as a name.
    return {"check",
            Dictionary{{"total", expected_value(e, "expected_total")},
                       {"degree", expected_value(e, "expected_degree")}},
            Dictionary{{"total", c.total}, {"degree", int64_t(c.degree)}}};
  }
  return {kind, PF2eFixtureRunner::UNKNOWN_KIND_EXPECTED, PF2eFixtureRunner::UNKNOWN_KIND_ACTUAL};
}

std::string failure_text(const std::string& fixture, const Comparison& c) {
  return fixture + " " + c.label + ": expected " + c.expected.stringify() + ", got " +
         c.actual.stringify();
}

}  // namespace

Dictionary PF2eFixtureRunner::run_fixture(const PF2eRulesFixture* fixture) {
  // Answered before the first dereference, with the same three keys as a normal run so that
  // callers can read either result alike.
  if (!fixture)
    return Dictionary{{"passed", false},
                      {"failures", Array{"fixture: expected a fixture, got null"}},
                      {"results", Array{}}};
  // A local built anew on each call, so hit points lost in one run do not carry into the next.
  PF2eCreatureProfile creature = PF2eCreatureBuilder::from_dictionary(fixture->creature_data);
  Array failures, results;
  for (const Variant& entry : fixture->expectations) {
    const Dictionary* record = entry.dict_ptr();
    const Comparison c = compare(record ? *record : Dictionary{}, creature);
    // An unknown kind compares two different texts, so it never passes.
    const bool passed = c.expected == c.actual;
    results.push_back(Dictionary{
        {"label", c.label}, {"expected", c.expected}, {"actual", c.actual}, {"passed", passed}});
    // A failure does not end the loop, so later entries are still run and reported.
    if (!passed) failures.push_back(failure_text(fixture->name, c));
  }
  // A fixture with no expectations passes, because nothing was added to `failures`.
  return Dictionary{{"passed", failures.empty()}, {"failures", failures}, {"results", results}};
}

}  // namespace vellicor

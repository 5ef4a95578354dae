// Runs one rules fixture against the rules core: builds its creature once,
// works out each expectation in list order against that same creature
// ("apply_damage" lowers its hit points for every later expectation) and
// reports every comparison.
//
// Expectation kinds (`kind` lower-cased, not trimmed) and their labels:
//   "armor_class" {expected}                         armor_class
//   "save" {name, expected}                          save.<name>
//   "perception" {expected}                          perception
//   "skill" {name, expected}                         skill.<name>
//   "strike_modifier" {attack, expected}             strike_modifier.<attack>
//       (as the first attack of a turn)
//   "strike_damage" {attack, critical, target_defenses, expected_total}
//                                                    strike_damage.<attack>.total
//       (with the dice total of the creature's data)
//   "apply_damage" {amount, expected_current_hp}     apply_damage.current_hp
//   "check" {die_roll, modifier, dc, expected_total, expected_degree}
//                                                    check
//       (compares the records {total, degree})
// Names go into labels as written. Any other kind fails, labelled with the
// lower-cased kind, expecting "known expectation kind" and getting
// "unknown"; an entry that is not a record is such an expectation of kind "".
//
// Values compare as Variants: a whole number equals an expected real of the
// same value, and a missing expected value (null) equals no number. Failure
// texts read "<fixture> <label>: expected <value>, got <value>", the values
// in Variant::stringify() form (texts bare, records in canonical text,
// absent values as null).
#pragma once

#include <memory>

#include "engine/core/variant.h"
#include "rules/pf2e_rules_fixture.h"

namespace vellicor {

class PF2eFixtureRunner {
 public:
  static constexpr const char* UNKNOWN_KIND_EXPECTED = "known expectation kind";
  static constexpr const char* UNKNOWN_KIND_ACTUAL = "unknown";

  // {passed, failures: [text], results: [{label, expected, actual, passed}]}.
  // A null fixture fails: passed false, no results, one failure text.
  static engine::Dictionary run_fixture(const PF2eRulesFixture* fixture);
  static engine::Dictionary run_fixture(const PF2eRulesFixture& fixture) {
    return run_fixture(&fixture);
  }
  static engine::Dictionary run_fixture(const std::shared_ptr<const PF2eRulesFixture>& fixture) {
    return run_fixture(fixture.get());
  }
};

}  // namespace vellicor

// A rules fixture: one creature described as data and the numbers the rules
// core must produce for it. The fixture runner (pf2e_fixture_runner.h)
// builds the creature and checks each expectation in turn.
//
// Fixture data, as to_dictionary gives it back:
//   {name, creature: a creature data record,
//    expectations: [{kind, ...keys of that kind}, ...]}
// The constructor takes the name apart from the data, so the same data can
// be run under another name. Both records are held as copies: changing the
// data afterwards, or this fixture's fields, touches nothing else.
#pragma once

#include <string>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eRulesFixture : public engine::Object {
 public:
  std::string name;
  engine::Dictionary creature_data;
  engine::Array expectations;

  // `creature` (default empty) and `expectations` (default empty; a value
  // that is not a list is an empty list).
  explicit PF2eRulesFixture(std::string fixture_name = "",
                            const engine::Dictionary& fixture_data = {});

  // {name, creature, expectations}.
  engine::Dictionary to_dictionary() const;
  std::string get_class_name() const override { return "PF2eRulesFixture"; }
};

}  // namespace vellicor

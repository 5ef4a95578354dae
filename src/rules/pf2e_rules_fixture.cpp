/*
 * Splits fixture data into creature and expectations on construction and joins them with the name
 * again on output; a name inside the data is not read.
 */
#include "rules/pf2e_rules_fixture.h"

#include <utility>

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;

PF2eRulesFixture::PF2eRulesFixture(std::string fixture_name, const Dictionary& fixture_data)
    : name(std::move(fixture_name)),
      creature_data(rules::dict(fixture_data, "creature")),
      expectations(rules::array(fixture_data, "expectations")) {}

Dictionary PF2eRulesFixture::to_dictionary() const {
  return Dictionary{{"name", name}, {"creature", creature_data}, {"expectations", expectations}};
}

}  // namespace vellicor

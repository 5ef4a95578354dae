// The one factory of creature profiles: reads a CreatureData record. Every
// key is optional; malformed values take their defaults.
#pragma once

#include "engine/core/variant.h"
#include "rules/pf2e_creature_profile.h"

namespace vellicor {

class PF2eCreatureBuilder {
 public:
  // The profile holds its own copies: changing the record afterwards
  // changes nothing.
  static PF2eCreatureProfile from_dictionary(const engine::Dictionary& creature_data);
};

}  // namespace vellicor

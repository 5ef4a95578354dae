/*
 * Scales listed damage by a degree of success. resolve gets the degree from PF2eCheckEngine and
 * adjust_packet gets it from its caller; both pass it to damage_for_degree, so halving and
 * doubling are decided in one place.
 */
#include "rules/pf2e_basic_save.h"

#include <algorithm>

#include "rules/pf2e_check_engine.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;

int64_t PF2eBasicSave::damage_for_degree(int64_t listed_damage, int64_t degree) {
  int64_t damage = std::max<int64_t>(0, rules::clamp_number(listed_damage));
  switch (degree) {
    case PF2eCheckEngine::CRITICAL_SUCCESS:
      return 0;
    case PF2eCheckEngine::SUCCESS:
      // Integer halving rounds down, 7 to 3; the floor of 1 keeps a listed 1 from becoming 0,
      // while a listed 0 stays 0.
      return damage == 0 ? 0 : std::max<int64_t>(1, damage / 2);
    case PF2eCheckEngine::CRITICAL_FAILURE:
      return damage * 2;
    default:
      return damage;
  }
}

Dictionary PF2eBasicSave::resolve(int64_t die_roll, int64_t modifier, int64_t dc,
                                  int64_t listed_damage) {
  CheckRecord check = PF2eCheckEngine::resolve_check(die_roll, modifier, dc);
  Dictionary d;
  check.write_to(d);
  d.set("listed_damage", std::max<int64_t>(0, rules::clamp_number(listed_damage)));
  d.set("damage", damage_for_degree(listed_damage, check.degree));
  return d;
}

Dictionary PF2eBasicSave::adjust_packet(const PF2eDamageInstance& damage_packet, int64_t degree) {
  Dictionary d = damage_packet.to_dictionary();
  d.set("amount", damage_for_degree(damage_packet.amount, degree));
  return d;
}

}  // namespace vellicor

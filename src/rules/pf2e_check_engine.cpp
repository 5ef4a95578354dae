/*
 * Turns a die roll, modifier and DC into a degree of success. resolve_check clamps its inputs,
 * fills a CheckRecord and asks degree_from_roll for the degree, which starts from
 * degree_from_total and then applies the natural-die step.
 */
#include "rules/pf2e_check_engine.h"

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;

Dictionary CheckRecord::to_dictionary() const {
  Dictionary d;
  write_to(d);
  return d;
}

void CheckRecord::write_to(Dictionary& record) const {
  record.set("die_roll", die_roll);
  record.set("modifier", modifier);
  record.set("total", total);
  record.set("dc", dc);
  record.set("degree", degree);
}

int PF2eCheckEngine::degree_from_total(int64_t total, int64_t dc) {
  total = rules::clamp_number(total);
  dc = rules::clamp_number(dc);
  // Against DC 15, 25 or more is a critical success, 15 to 24 a success, 6 to 14 a failure and 5
  // or less a critical failure.
  if (total >= dc + 10) return CRITICAL_SUCCESS;
  if (total >= dc) return SUCCESS;
  if (total <= dc - 10) return CRITICAL_FAILURE;
  return FAILURE;
}

int PF2eCheckEngine::degree_from_roll(int64_t die_roll, int64_t modifier, int64_t dc) {
  die_roll = rules::clamp_number(die_roll);
  modifier = rules::clamp_number(modifier);
  int degree = degree_from_total(die_roll + modifier, dc);
  // The step moves the computed degree: a 20 with modifier 5 against DC 30 fails at 25 and becomes
  // a success. The inner tests keep the degree within 0 to 3.
  if (die_roll == 20) {
    if (degree < CRITICAL_SUCCESS) ++degree;
  } else if (die_roll == 1) {
    if (degree > CRITICAL_FAILURE) --degree;
  }
  return degree;
}

CheckRecord PF2eCheckEngine::resolve_check(int64_t die_roll, int64_t modifier, int64_t dc) {
  CheckRecord r;
  r.die_roll = rules::clamp_number(die_roll);
  r.modifier = rules::clamp_number(modifier);
  r.total = r.die_roll + r.modifier;
  r.dc = rules::clamp_number(dc);
  r.degree = degree_from_roll(r.die_roll, r.modifier, r.dc);
  return r;
}

}  // namespace vellicor

/*
 * Reduces a visibility text to one of four constants, then decides from that constant, the roll
 * and the options whether targeting may go ahead. The check method does the work and fills a
 * Check, which targeting_check turns into a Dictionary. States are compared by address, so outside
 * text has to pass through state_constant first.
 */
#include "rules/pf2e_visibility.h"

#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Dictionary;

namespace {

// Points at one of the four constant names, so the typed check needs no copy.
const char* state_constant(std::string_view visibility_state) {
  const std::string_view s = rules::trim_view(visibility_state);
  for (const char* state :
       {PF2eVisibility::CONCEALED, PF2eVisibility::HIDDEN, PF2eVisibility::UNDETECTED})
    if (rules::equals_ignore_case(s, state)) return state;
  return PF2eVisibility::OBSERVED;
}

// Compares pointers, not characters: pass only what state_constant returned, since equal text at
// another address can fall through to 0.
int64_t dc_of_constant(const char* state) {
  if (state == PF2eVisibility::CONCEALED) return 5;
  if (state == PF2eVisibility::HIDDEN || state == PF2eVisibility::UNDETECTED) return 11;
  return 0;
}

}  // namespace

Dictionary PF2eVisibility::Check::to_dictionary() const {
  Dictionary d;
  d.set("visibility_state", visibility_state);
  d.set("allowed", allowed);
  d.set("requires_flat_check", requires_flat_check);
  d.set("dc", dc);
  d.set("roll", roll);
  d.set("guessed_space", guessed_space);
  d.set("secret_roll", secret_roll);
  d.set("reason", reason);
  d.set("attacker_off_guard", attacker_off_guard);
  return d;
}

std::string PF2eVisibility::normalized_state(std::string_view visibility_state) {
  return state_constant(visibility_state);
}

int64_t PF2eVisibility::flat_check_dc(std::string_view visibility_state) {
  return dc_of_constant(state_constant(visibility_state));
}

PF2eVisibility::Check PF2eVisibility::check(std::string_view visibility_state, int64_t flat_roll,
                                            const Dictionary& options) {
  Check c;
  c.visibility_state = state_constant(visibility_state);
  c.roll = flat_roll;
  const bool undetected = c.visibility_state == UNDETECTED;
  c.guessed_space = rules::flag(options, "guessed_space", true);
  // An explicit option overrides the undetected default, but the observed branch below sets this
  // back to false.
  c.secret_roll = rules::flag(options, "secret_roll", undetected);
  c.attacker_off_guard = c.visibility_state == HIDDEN || undetected;

  // Tested first, so an area effect is allowed even against an undetected target whose space was
  // not guessed.
  if (rules::flag(options, "area_effect", false)) {
    c.allowed = true;
    c.requires_flat_check = false;
    c.dc = 0;
    c.reason = "area_effect";
  } else if (undetected && !c.guessed_space) {
    // The roll is not consulted here: even a 20 leaves allowed false, though the record still
    // reports DC 11.
    c.allowed = false;
    c.requires_flat_check = true;
    c.dc = 11;
    c.reason = "space_not_guessed";
  } else if (c.visibility_state == OBSERVED) {
    c.allowed = true;
    c.requires_flat_check = false;
    c.dc = 0;
    c.secret_roll = false;
    c.reason = "normal_targeting";
  } else {
    c.requires_flat_check = true;
    c.dc = dc_of_constant(c.visibility_state);
    // Meeting the DC is enough: a roll of 5 passes for concealed, while 10 fails for hidden.
    c.allowed = flat_roll >= c.dc;
    c.reason = c.allowed ? "flat_check_succeeded" : "flat_check_failed";
  }
  return c;
}

Dictionary PF2eVisibility::targeting_check(std::string_view visibility_state, int64_t flat_roll,
                                           const Dictionary& options) {
  return check(visibility_state, flat_roll, options).to_dictionary();
}

}  // namespace vellicor

/*
 * Tracks a creature between hit points, dying and death, and works out damage and healing on plain
 * numbers. In PF2eRecoveryState, a rise in dying is followed by apply_death_rule, while both ways
 * out of dying, a good recovery check and healing, go through lose_dying. The operations that
 * change the state return at once for a dead creature. PF2eHealing keeps no state:
 * heal_recovery_state works on the caller's object, and the rest return results for the caller to
 * store.
 */
#include "rules/pf2e_recovery_state.h"

#include <algorithm>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Dictionary;
using D = PF2eCheckEngine::Degree;

namespace {

int64_t at_least_zero(int64_t v) {
  return std::max<int64_t>(0, rules::clamp_number(v));
}

}  // namespace

// `dying` is declared before `unconscious`, so it is already set when it serves as that flag's
// default; members are initialised in order of declaration.
PF2eRecoveryState::PF2eRecoveryState(const Dictionary& data)
    : current_hp(at_least_zero(rules::whole_number(data, "current_hp"))),
      dying(at_least_zero(rules::whole_number(data, "dying"))),
      wounded(at_least_zero(rules::whole_number(data, "wounded"))),
      doomed(at_least_zero(rules::whole_number(data, "doomed"))),
      unconscious(rules::flag(data, "unconscious", dying > 0)),
      dead(rules::flag(data, "dead")) {
  apply_death_rule();
}

int64_t PF2eRecoveryState::death_threshold() const {
  return std::max<int64_t>(0, BASE_DEATH_THRESHOLD - doomed);
}

// Only ever sets `dead`. Doomed 1 lowers the threshold to 3, so dying 3 kills; doomed 4 or more
// makes it 0, which kills even at dying 0.
void PF2eRecoveryState::apply_death_rule() {
  const int64_t threshold = death_threshold();
  if (threshold == 0 || (dying > 0 && dying >= threshold)) dead = true;
}

// Each escape from dying costs one more wounded, which makes the next gain_dying start higher.
// Both callers have already turned the dead away, so clearing `dead` revives nobody.
void PF2eRecoveryState::lose_dying() {
  dying = 0;
  wounded = rules::clamp_number(wounded + 1);
  unconscious = current_hp == 0;
  dead = false;
}

void PF2eRecoveryState::gain_dying(bool critical) {
  if (dead) return;
  current_hp = 0;
  unconscious = true;
  // Sets dying instead of adding to it: wounded 2 and a critical give 4, which is death at once
  // when doomed is 0. Further damage to a dying creature belongs in take_damage_while_dying.
  dying = rules::clamp_number((critical ? 2 : 1) + wounded);
  apply_death_rule();
}

void PF2eRecoveryState::take_damage_while_dying(bool critical) {
  if (dead) return;
  if (dying <= 0) {
    gain_dying(critical);
    return;
  }
  dying = rules::clamp_number(dying + (critical ? 2 : 1));
  apply_death_rule();
}

void PF2eRecoveryState::apply_recovery_degree(int64_t degree) {
  if (dead || dying <= 0) return;
  // The step can go below 0: dying 1 with a critical success gives -1, which lose_dying puts back
  // to 0. Dying 3 with a failure gives 4 and meets the death rule.
  dying += rules::degree_step(degree);
  if (dying <= 0)
    lose_dying();
  else
    apply_death_rule();
}

void PF2eRecoveryState::heal(int64_t amount) {
  if (dead) return;
  current_hp = at_least_zero(current_hp + rules::clamp_number(amount));
  // Healing of 0 leaves a creature at 0 hit points dying. Reaching 0 through a negative amount
  // does not start dying either; that takes gain_dying.
  if (current_hp > 0 && dying > 0) {
    lose_dying();
    unconscious = false;
  }
}

Dictionary PF2eRecoveryState::to_dictionary() const {
  return Dictionary{{"current_hp", current_hp},   {"dying", dying},
                    {"wounded", wounded},         {"doomed", doomed},
                    {"unconscious", unconscious}, {"dead", dead}};
}

int64_t PF2eHealing::apply_damage(int64_t current_hp, int64_t damage_amount) {
  return std::max<int64_t>(0, rules::clamp_number(current_hp) - at_least_zero(damage_amount));
}

int64_t PF2eHealing::apply_healing(int64_t current_hp, int64_t max_hp, int64_t healing_amount) {
  // Each term is clamped before the sum, so it cannot overflow. The cap also lowers hit points
  // already above the maximum: 25 of 20 with no healing gives 20.
  return std::min(at_least_zero(current_hp) + at_least_zero(healing_amount), at_least_zero(max_hp));
}

int64_t PF2eHealing::apply_fast_healing(int64_t current_hp, int64_t max_hp,
                                        int64_t healing_amount) {
  return apply_healing(current_hp, max_hp, healing_amount);
}

Dictionary PF2eHealing::heal_recovery_state(PF2eRecoveryState* state, int64_t healing_amount,
                                            int64_t max_hp) {
  if (!state) return Dictionary();
  state->heal(at_least_zero(healing_amount));
  // heal knows no maximum, so the cap comes after it: 5 hit points plus 30 with a maximum of 20 go
  // to 35, then 20.
  state->current_hp = std::min(state->current_hp, at_least_zero(max_hp));
  return state->to_dictionary();
}

Dictionary PF2eHealing::treat_wounds(int64_t degree, const Dictionary& data) {
  int64_t hp = at_least_zero(rules::whole_number(data, "current_hp"));
  // Without `max_hp` the current hit points are the cap, so healing is reported but raises
  // nothing.
  const int64_t max_hp = at_least_zero(rules::whole_number(data, "max_hp", hp));
  int64_t wounded = at_least_zero(rules::whole_number(data, "wounded"));
  int64_t healing = 0, damage = 0;
  if (degree == D::SUCCESS || degree == D::CRITICAL_SUCCESS) {
    healing = at_least_zero(rules::whole_number(data, "healing_roll")) +
              at_least_zero(rules::whole_number(data, "dc_bonus"));
    // Doubles roll and bonus together, and `healing` reports the amount before the cap: at 10 of
    // 30 hit points, a roll of 12 and a bonus of 10 give 44 for the hour, while `current_hp` ends
    // at 30.
    if (rules::flag(data, "treat_for_hour")) healing *= 2;
    hp = apply_healing(hp, max_hp, healing);
    wounded = 0;
  } else if (degree == D::CRITICAL_FAILURE) {
    damage = at_least_zero(rules::whole_number(data, "damage_roll"));
    hp = apply_damage(hp, damage);
  }
  // An ordinary failure reaches this with hit points and wounded as read, and healing and damage
  // 0; the immunity time is reported for every degree.
  return Dictionary{{"degree", rules::clamp_number(degree)},
                    {"current_hp", hp},
                    {"max_hp", max_hp},
                    {"wounded", wounded},
                    {"healing", healing},
                    {"damage", damage},
                    {"temporary_immune_minutes", TREAT_WOUNDS_IMMUNITY_MINUTES}};
}

}  // namespace vellicor

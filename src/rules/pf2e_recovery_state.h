// A creature's hit points at the edge of death (dying, wounded, doomed,
// unconscious, dead) and the stateless damage and healing rules around it.
//
// PF2eRecoveryState is owned by the caller, one per creature. Its fields are
// public: medicine care sets `dying`, `wounded` and `unconscious` directly.
// Dead is final: once `dead` is true no operation of the class changes it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eRecoveryState : public engine::Object {
 public:
  static constexpr int64_t BASE_DEATH_THRESHOLD = 4;

  int64_t current_hp = 0;  // all four at least 0
  int64_t dying = 0;
  int64_t wounded = 0;
  int64_t doomed = 0;
  bool unconscious = false;
  bool dead = false;

  // Keys `current_hp`, `dying`, `wounded`, `doomed` (default 0, raised to 0),
  // `unconscious` (default: dying above 0) and `dead` (default false); then
  // the death rule, so doomed 4 is dead from the start.
  explicit PF2eRecoveryState(const engine::Dictionary& data = {});

  int64_t recovery_check_dc() const { return 10 + dying; }
  // 4 - doomed, not below 0.
  int64_t death_threshold() const;

  // Falls to 0 HP, unconscious, dying 1 (2 when critical) + wounded.
  void gain_dying(bool critical = false);
  // Not yet dying: gains dying; dying: +1 (+2 when critical).
  void take_damage_while_dying(bool critical = false);
  // Degree of a recovery check: dying -2, -1, +1, +2 from critical success
  // to critical failure; at 0 or less the creature stops dying.
  void apply_recovery_degree(int64_t degree);
  // Adds hit points (a negative amount lowers them, not below 0); a dying
  // creature that then has hit points stops dying and wakes.
  void heal(int64_t amount);

  // {current_hp, dying, wounded, doomed, unconscious, dead}.
  engine::Dictionary to_dictionary() const;
  std::string get_class_name() const override { return "PF2eRecoveryState"; }

 private:
  void apply_death_rule();
  void lose_dying();
};

class PF2eHealing {
 public:
  static constexpr int64_t TREAT_WOUNDS_IMMUNITY_MINUTES = 60;

  // Negative damage counts as 0; never below 0.
  static int64_t apply_damage(int64_t current_hp, int64_t damage_amount);
  // Negative inputs count as 0; capped at the maximum.
  static int64_t apply_healing(int64_t current_hp, int64_t max_hp, int64_t healing_amount);
  static int64_t apply_fast_healing(int64_t current_hp, int64_t max_hp, int64_t healing_amount);
  // Heals the state in place, caps its hit points at the maximum and returns
  // its record. A null state gives an empty record.
  static engine::Dictionary heal_recovery_state(PF2eRecoveryState* recovery_state,
                                                int64_t healing_amount, int64_t max_hp);
  // Data keys `current_hp`, `max_hp` (default current_hp), `wounded`,
  // `healing_roll`, `dc_bonus`, `treat_for_hour`, `damage_roll`. Result
  // {degree, current_hp, max_hp, wounded, healing, damage,
  // temporary_immune_minutes}.
  static engine::Dictionary treat_wounds(int64_t degree,
                                         const engine::Dictionary& treatment_data = {});
};

}  // namespace vellicor

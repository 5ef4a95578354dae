// What a character regains by resting: overnight and long-term rest with
// their healing and fatigue, daily preparations (once a day, after rest),
// Refocus, losing the wounded condition after a rest at full hit points, and
// fatigue from staying awake. Stateless; the caller keeps the hit points,
// uses and focus points and writes back what the results report.
//
// Every key is optional and read with its default; numbers are clamped by
// the rules kit, so level x Constitution stays far inside int64. Hours and
// minutes are whole numbers.
//
// This Refocus is the rest-side one: it wants `has_focus_pool` set and a
// pool above 0, reads the points under `focus_points` and reports a refusal
// as "missing_focus_pool" with the points as given. PF2eFocusPoints::refocus
// works on the focus pool record instead (see its header).
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eRestPreparation {
 public:
  static constexpr int64_t OVERNIGHT_REST_HOURS = 8;
  static constexpr int64_t DAILY_PREPARATION_MINUTES = 60;
  static constexpr int64_t REFOCUS_MINUTES = 10;  // also the rest that ends wounded
  static constexpr int64_t MAX_INVESTED_ITEMS = 10;
  static constexpr int64_t HOURS_PER_DAY = 24;
  // Awake longer than this and the character is fatigued.
  static constexpr int64_t WAKEFUL_HOURS_BEFORE_FATIGUE = 16;

  // Keys `level` (1), `current_hp` (0), `max_hp` (the current hit points),
  // `constitution_modifier` (0), `duration_hours` (8), `sleeping_in_armor`,
  // `was_fatigued`. Heals Constitution (at least 1) x level, for any
  // duration, never above the maximum and never below the hit points given.
  // {current_hp, max_hp, hp_recovered, duration_hours,
  //  eligible_for_daily_preparations, fatigued, poor_rest}.
  static engine::Dictionary overnight_rest(const engine::Dictionary& rest_data = {});
  // A whole day and night of downtime: twice the level's healing.
  // {current_hp, max_hp, hp_recovered, duration_label, downtime}.
  static engine::Dictionary long_term_rest(const engine::Dictionary& rest_data = {});
  // Refused "rest_required" unless `rested`, then "once_per_day" below 24
  // `hours_since_last_daily_preparations` (default 24). Every resource named
  // in `per_day_max_uses` with a number is set to it (at least 0); the others
  // keep their uses from `per_day_uses`.
  static engine::Dictionary daily_preparations(const engine::Dictionary& preparation_data = {});
  // `has_focus_pool`, `max_focus_points`, `focus_points`.
  static engine::Dictionary refocus(const engine::Dictionary& focus_data = {});
  // `current_hp`, `max_hp`, `wounded`, `rest_minutes`.
  static engine::Dictionary wounded_after_full_hp_rest(const engine::Dictionary& rest_data = {});
  // {hours_without_rest, fatigued, minimum_rest_to_recover_hours}.
  static engine::Dictionary fatigue_from_wakefulness(int64_t hours_without_rest);
};

}  // namespace vellicor

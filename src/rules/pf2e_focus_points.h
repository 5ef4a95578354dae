// The focus pool: worked out from a character's focus spells (one point for
// each spell that costs one, at most 3), spent by casting, refilled at daily
// preparations and by Refocus. Stateless; the caller keeps the pool record
// and writes back what the results report.
//
// The pool record {has_focus_pool, max_focus_points, current_focus_points,
// ...} that focus_pool returns is the `pool` the other operations read.
// Unlike PF2eRestPreparation::refocus, this Refocus takes a pool as present
// when `has_focus_pool` is true, or, when that key is missing, when the
// maximum is above 0; it refuses with "no_focus_pool" and always reports the
// 10 minutes and the points clamped to the pool.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eFocusPoints {
 public:
  static constexpr int64_t MAX_FOCUS_POINTS = 3;
  static constexpr int64_t REFOCUS_MINUTES = 10;

  // `focus_spells` (records {id, costs_focus_point (true), source,
  // tradition}; other entries skipped) and `current_focus_points` (default
  // the maximum). {has_focus_pool, max_focus_points, current_focus_points,
  // focus_spells_counted, focus_spell_ids, focus_cantrips_excluded, sources,
  // spell_traditions}.
  static engine::Dictionary focus_pool(const engine::Dictionary& character = {});
  // Only `costs_focus_point` of the spell is read; a focus cantrip is always
  // cast and spends nothing. {can_cast, reason, current_focus_points,
  // max_focus_points, focus_points_spent, uses_spell_slot (false)}.
  static engine::Dictionary cast_focus_spell(const engine::Dictionary& pool = {},
                                             const engine::Dictionary& focus_spell = {});
  // {has_focus_pool, max_focus_points, current_focus_points (the maximum),
  //  replenished}.
  static engine::Dictionary daily_preparations(const engine::Dictionary& pool = {});
  // {can_refocus, reason, duration_minutes, current_focus_points,
  //  max_focus_points, points_restored}.
  static engine::Dictionary refocus(const engine::Dictionary& pool = {});
};

}  // namespace vellicor

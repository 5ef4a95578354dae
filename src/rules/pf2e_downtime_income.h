// Earn Income (paid work with a trained skill at a task level, paid by the
// day) and Subsist (food and shelter for the day), plus the income table
// that Crafting also pays its daily progress from. Stateless; the caller
// gives the skill modifier and the d20. Money is whole copper pieces.
//
// Ranks are read by name ("Trained", " master " count; "untrained", any
// other text and numbers count 0). Typed modifiers under the option
// `modifiers` are stacked onto the skill modifier.
//
// Subsist after any day of exploration, more than 8 hours included, takes
// the same -5: a longer day out leaves no more time to forage than a full
// one does.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eDowntimeIncome {
 public:
  static constexpr int64_t COPPER_PER_SILVER = 10;
  static constexpr int64_t COPPER_PER_GOLD = 100;
  static constexpr int64_t SUBSIST_EXPLORATION_PENALTY = -5;
  static constexpr int64_t SUBSIST_DEFAULT_DC = 15;
  static constexpr int64_t MAX_TASK_LEVEL = 20;

  // cp a day by task level 0..20: {failure, trained, expert, master, legendary}.
  static constexpr std::array<std::array<int64_t, 5>, 21> INCOME_TABLE = {{
      {1, 5, 5, 5, 5},
      {2, 20, 20, 20, 20},
      {4, 30, 30, 30, 30},
      {8, 50, 50, 50, 50},
      {10, 70, 80, 80, 80},
      {20, 90, 100, 100, 100},
      {30, 150, 200, 200, 200},
      {40, 200, 250, 250, 250},
      {50, 250, 300, 300, 300},
      {60, 300, 400, 400, 400},
      {70, 400, 500, 600, 600},
      {80, 500, 600, 800, 800},
      {90, 600, 800, 1000, 1000},
      {100, 700, 1000, 1500, 1500},
      {150, 800, 1500, 2000, 2000},
      {200, 1000, 2000, 2800, 2800},
      {250, 1300, 2500, 3600, 4000},
      {300, 1500, 3000, 4500, 5500},
      {400, 2000, 4500, 7000, 9000},
      {600, 3000, 6000, 10000, 13000},
      {800, 4000, 7500, 15000, 20000},
  }};
  // A critical success at task level 20, by rank (untrained has none).
  static constexpr std::array<int64_t, 5> LEVEL_20_CRITICAL_SUCCESS_INCOME = {0, 5000, 9000, 17500,
                                                                              30000};

  // The rank name lower-cased, trimmed, blanks as "_"; 0 below "trained".
  static int64_t rank_value(std::string_view proficiency_rank);
  // The rank's column of the task level's row; with the flag and a task
  // level of 20 or more, the level-20 critical success row. 0 for a level
  // outside 0..20 (without the flag) or a rank below trained.
  static int64_t income_earned_cp(int64_t task_level, std::string_view proficiency_rank,
                                  bool level_20_critical_success = false);
  // The failure column; 0 outside 0..20.
  static int64_t failure_income_cp(int64_t task_level);

  // Options `proficiency_rank` ("untrained"), `task_level` (0, clamped to
  // 0..20), `days` (1, at least 1), `dc` (the level DC of the task level),
  // `modifiers`. An untrained worker is refused "trained_required" without
  // a roll: {usable, rolled, reason, daily_income_cp, total_income_cp}.
  // Otherwise {usable, rolled, check, degree, dc, task_level,
  // income_task_level, proficiency_rank, days, daily_income_cp,
  // total_income_cp, can_continue_task, fired_immediately,
  // gm_likely_reduces_duration, reputation_suffers}.
  static engine::Dictionary earn_income(int64_t skill_modifier, int64_t die_roll,
                                        const engine::Dictionary& options = {});
  // Options `after_exploration_hours` (its presence as a number means the
  // character explored first), `dc` (15, at least 0), `modifiers`. Never
  // refuses; every effect key is present on every degree.
  static engine::Dictionary subsist(int64_t skill_modifier, int64_t die_roll,
                                    const engine::Dictionary& options = {});
};

}  // namespace vellicor

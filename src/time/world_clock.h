// WorldClock: the game's single calendar. Real time becomes game time at a
// fixed ratio (by default one game day of 86,400 game seconds per 1,800 real
// seconds, 48 game seconds a real second), starting at 06:00 of day 0, and
// whole game days are counted. A game week is floor(day_index / 7).
//
// Units: seconds. After every change 0 <= seconds_today < 86400; day_index
// may go below 0 when time is moved backwards.
#pragma once

#include <cstdint>

#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace vellicor {

class WorldClock {
 public:
  static constexpr double SECONDS_PER_DAY = 86400.0;
  static constexpr double DEFAULT_REAL_SECONDS_PER_GAME_DAY = 1800.0;
  static constexpr double START_SECONDS = 6 * 3600.0;

  double real_seconds_per_game_day = DEFAULT_REAL_SECONDS_PER_GAME_DAY;
  double seconds_today = START_SECONDS;
  int64_t day_index = 0;
  bool paused = false;

  // (seconds_today, day_index) after every change of the time.
  engine::Signal<double, int64_t> time_changed;
  // The new day, once per advance that ends on another day.
  engine::Signal<int64_t> day_changed;

  // The game seconds added (0 while paused or for a step of 0 or less).
  double advance_real_seconds(double real_seconds);
  // Forwards or backwards; ignores `paused`.
  void advance_game_seconds(double game_seconds);
  // Never signals day_changed.
  void set_time_seconds(double seconds, int64_t new_day_index = 0);
  // Stores at least 1.
  void set_real_seconds_per_game_day(double seconds);
  double get_time_scale() const;
  double get_day_fraction() const { return seconds_today / SECONDS_PER_DAY; }
  // "day_index", "hour", "minute", "second", "seconds_today", "day_fraction", "time_scale".
  engine::Dictionary get_time_parts() const;
  // floor(day_index / 7).
  int64_t get_week_index() const;
};

// `seconds` as a time of day in [0, 86400), also for values whose remainder
// would round up to 86400.
double wrap_seconds_of_day(double seconds);

}  // namespace vellicor

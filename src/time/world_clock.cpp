/*
 * Advancing adds a step to the time of day and splits the total into a new time of day and a
 * number of whole days, which may be negative. Real time is scaled first and then takes the same
 * path. Setting the time directly wraps the seconds too but drops the days they would carry, since
 * the caller gives the day.
 */
#include "time/world_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellicor {

namespace {

// The largest double below a day: a remainder that rounds to 86400 (a tiny
// negative total) must still read as the last instant of the day.
const double LAST_SECOND_OF_DAY = std::nextafter(WorldClock::SECONDS_PER_DAY, 0.0);

// floor(total / 86400) as a whole number of days, held in the int64 range.
int64_t day_steps(double total) {
  double steps = std::floor(total / WorldClock::SECONDS_PER_DAY);
  // The negated test also catches NaN, which counts as 0 days; the limits lie just inside the
  // int64 range, so the cast below cannot overflow.
  if (!(steps > -9.2e18)) return steps != steps ? 0 : std::numeric_limits<int64_t>::min();
  if (steps > 9.2e18) return std::numeric_limits<int64_t>::max();
  return int64_t(steps);
}

int64_t saturating_add(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

}  // namespace

double wrap_seconds_of_day(double seconds) {
  if (!std::isfinite(seconds)) return 0.0;
  double r = std::fmod(seconds, WorldClock::SECONDS_PER_DAY);
  // fmod keeps the sign of its input, so -3600 stays -3600 here and becomes 82800, which is 23:00.
  if (r < 0) r += WorldClock::SECONDS_PER_DAY;
  return std::min(r, LAST_SECOND_OF_DAY);
}

double WorldClock::get_time_scale() const {
  return SECONDS_PER_DAY / std::max(real_seconds_per_game_day, 1.0);
}

void WorldClock::set_real_seconds_per_game_day(double seconds) {
  real_seconds_per_game_day = std::max(seconds, 1.0);
}

double WorldClock::advance_real_seconds(double real_seconds) {
  if (paused || !(real_seconds > 0.0)) return 0.0;
  double game_seconds = real_seconds * get_time_scale();
  advance_game_seconds(game_seconds);
  return game_seconds;
}

void WorldClock::advance_game_seconds(double game_seconds) {
  if (game_seconds == 0.0 || !std::isfinite(game_seconds)) return;
  const int64_t before = day_index;
  const double total = seconds_today + game_seconds;
  // Seven hours back from 06:00 of day 0 is a total of -3600: the time becomes 23:00 and the day
  // -1.
  seconds_today = wrap_seconds_of_day(total);
  day_index = saturating_add(day_index, day_steps(total));
  time_changed.emit(seconds_today, day_index);
  if (day_index != before) day_changed.emit(day_index);
}

void WorldClock::set_time_seconds(double seconds, int64_t new_day_index) {
  seconds_today = wrap_seconds_of_day(seconds);
  day_index = new_day_index;
  time_changed.emit(seconds_today, day_index);
}

engine::Dictionary WorldClock::get_time_parts() const {
  const auto whole = int64_t(std::floor(seconds_today));
  engine::Dictionary d;
  d.set("day_index", day_index);
  d.set("hour", whole / 3600);
  d.set("minute", (whole % 3600) / 60);
  d.set("second", whole % 60);
  d.set("seconds_today", seconds_today);
  d.set("day_fraction", get_day_fraction());
  d.set("time_scale", get_time_scale());
  return d;
}

int64_t WorldClock::get_week_index() const {
  // Division truncates towards zero, so negative days are shifted first: days -1 to -7 give week
  // -1 and day -8 gives -2. Adding 1 before negating keeps the smallest int64 from overflowing.
  return day_index >= 0 ? day_index / 7 : -((-(day_index + 1)) / 7) - 1;
}

}  // namespace vellicor

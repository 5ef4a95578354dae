// Clocks: monotonic time since start, wall time and local time of day.
#pragma once

#include <cstdint>

namespace vellicor::engine {

uint64_t ticks_usec();  // microseconds since the process started (monotonic)
uint64_t ticks_msec();
double unix_time();  // seconds since 1970, with fractions

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};
TimeOfDay local_time_of_day();

}  // namespace vellicor::engine

// Clocks: monotonic time since start, wall time and local time of day.
// The monotonic clock can be pinned: tests set it to read back what depends
// on it exactly, and headless runs count it by their fixed frames so that
// what they draw repeats from run to run.
#pragma once

#include <cstdint>

namespace vellicor::engine {

uint64_t ticks_usec();  // microseconds since the process started (monotonic)
uint64_t ticks_msec();

// While pinned, ticks_usec and ticks_msec read the pinned time instead of
// the steady clock, and it moves only when advanced.
void pin_ticks_usec(uint64_t usec);
void advance_pinned_ticks_usec(uint64_t usec);
void unpin_ticks();
bool is_ticks_pinned();
double unix_time();  // seconds since 1970, with fractions

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};
TimeOfDay local_time_of_day();

}  // namespace vellicor::engine

/*
 * Reads time from the steady clock, or from a pinned counter while one is set, and reads wall time
 * from the system clock. Milliseconds derive from ticks_usec, so a pin governs both units;
 * unix_time and local_time_of_day ignore it.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>

namespace vellicor::engine {

namespace {
const auto g_start = std::chrono::steady_clock::now();
// The main loop and tests are one thread; the pin is plain state.
bool g_pinned = false;
uint64_t g_pinned_usec = 0;
}  // namespace

void pin_ticks_usec(uint64_t usec) {
  g_pinned = true;
  g_pinned_usec = usec;
}

// Does nothing while unpinned, so a caller may advance unconditionally.
void advance_pinned_ticks_usec(uint64_t usec) {
  if (g_pinned) g_pinned_usec += usec;
}

// Readings return to real elapsed time, which may be earlier than the last pinned value.
void unpin_ticks() {
  g_pinned = false;
}

bool is_ticks_pinned() {
  return g_pinned;
}

uint64_t ticks_usec() {
  if (g_pinned) return g_pinned_usec;
  return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - g_start)
                      .count());
}

uint64_t ticks_msec() {
  return ticks_usec() / 1000;
}

double unix_time() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

TimeOfDay local_time_of_day() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace vellicor::engine

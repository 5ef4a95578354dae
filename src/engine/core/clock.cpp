#include "engine/core/clock.h"

#include <chrono>
#include <ctime>

namespace vellicor::engine {

namespace {
const auto g_start = std::chrono::steady_clock::now();
}

uint64_t ticks_usec() {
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

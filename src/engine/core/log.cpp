/*
 * Formats each message as one prefixed line and sends it through emit, to the installed sink or
 * else to stdout or stderr. The mutex guards the sink pointer, the output and the set of warnings
 * already given.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace vellicor::engine {

namespace {
LogSink* g_sink = nullptr;
int g_warnings = 0;
std::mutex g_mutex;  // the audio thread may warn too

void emit(bool err, std::string_view prefix, std::string_view text) {
  // Held for the whole write so lines from two threads do not mix. The sink runs under this lock,
  // so its write must not log or change the sink.
  std::lock_guard lock(g_mutex);
  std::string line = std::string(prefix) + std::string(text);
  if (g_sink) {
    g_sink->write(err, line);
    return;
  }
  std::FILE* f = err ? stderr : stdout;
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  if (!err) std::fflush(f);
}
}  // namespace

void print_line(std::string_view text) {
  emit(false, "", text);
}
void log_warn(std::string_view text) {
  ++g_warnings;
  emit(true, "WARNING: ", text);
}
void log_error(std::string_view text) {
  ++g_warnings;
  emit(true, "ERROR: ", text);
}
void log_warn_once(std::string_view text) {
  static std::set<std::string, std::less<>> seen;
  {
    // Released before log_warn, because emit takes the same non-recursive mutex.
    std::lock_guard lock(g_mutex);
    if (!seen.emplace(text).second) return;
  }
  log_warn(text);
}
void set_log_sink(LogSink* sink) {
  std::lock_guard lock(g_mutex);
  g_sink = sink;
}
int log_warning_count() {
  return g_warnings;
}

}  // namespace vellicor::engine

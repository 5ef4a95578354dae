// Sparse diagnostics: print to stdout, warn and error to stderr, and warn_once
// for things (a missing asset) that would otherwise repeat every frame.
#pragma once

#include <string>
#include <string_view>

namespace vellicor::engine {

void print_line(std::string_view text);
void log_warn(std::string_view text);
void log_error(std::string_view text);
// Warns the first time `text` is given in this process, then stays quiet.
void log_warn_once(std::string_view text);

// Test seam: capture what the logging functions write (null restores stdout/stderr).
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(bool is_error_stream, std::string_view line) = 0;
};
void set_log_sink(LogSink* sink);
// How many warnings and errors were written since start (for tests).
int log_warning_count();

}  // namespace vellicor::engine

// Figures measured in a child process of their own: the GL context, the
// driver's threads and the allocator's leftovers of one measurement then
// never count against the next, and settings the driver reads once at its
// start (its thread count) can differ between measurements.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <type_traits>

namespace vellicor::bench {

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"), or -1.
inline double status_mib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
  }
  return -1.0;
}

// Runs `measure` (returning a plain T) in a forked child with its error
// output silenced, and gives its result in `out`; false when no child could
// be started or it did not report.
template <typename T, typename Fn>
bool figures_from_child(Fn&& measure, T& out) {
  static_assert(std::is_trivially_copyable_v<T>);
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    std::freopen("/dev/null", "w", stderr);  // the scenes' missing-content warnings
    const T figures = measure();
    [[maybe_unused]] const ssize_t n = write(fds[1], &figures, sizeof figures);
    _exit(0);
  }
  close(fds[1]);
  const bool ok = read(fds[0], &out, sizeof out) == ssize_t(sizeof out);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return ok;
}

}  // namespace vellicor::bench

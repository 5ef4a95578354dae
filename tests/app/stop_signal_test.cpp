// A run stopped from outside: the program, started as a child, is sent
// SIGINT or SIGTERM in each kind of run and must end by itself, cleanly,
// with 128 + the signal's number.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support/scratch_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whether `pid` has a handler of its own for `signal_number` yet (the
// "SigCgt" mask of /proc/PID/status), so the signal is not sent before the
// program could catch it.
bool catches(pid_t pid, int signal_number) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
    return (mask >> (signal_number - 1)) & 1ULL;
  }
  return false;
}

struct Stopped {
  bool exited = false;  // by itself, not killed
  int status = -1;
  bool timed_out = false;
};

Stopped run_and_stop(const std::vector<std::string>& args, int signal_number, bool window,
                     int run_ms) {
  std::vector<char*> argv;
  std::string exe = VELLICOR_EXE;
  argv.push_back(exe.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The run's own output would only clutter the test log.
    std::freopen("/dev/null", "w", stdout);
    if (window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Stopped result;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (!catches(pid, signal_number) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Into the frames, past the start-up.
  std::this_thread::sleep_for(std::chrono::milliseconds(run_ms));
  kill(pid, signal_number);
  // A stopped run ends within moments; draining a long queue of frames first
  // is no clean stop.
  const Clock::time_point stop_deadline =
      std::min(deadline, Clock::now() + std::chrono::seconds(10));
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > stop_deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timed_out = true;
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
  return result;
}

}  // namespace

TEST(StopSignals, EveryKindOfRunEndsCleanlyOnSigintAndSigterm) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool window;
    int run_ms = 500;
  };
  // Suites run through the same task runner as the tools (and finish within
  // a frame or two), so the render tool stands for both.
  const std::string shot =
      (vellicor::test_support::scratch_folder() / "vellicor_stop_signal_shot.png").string();
  const Case cases[] = {
      {"headless scene", {"--headless", "--scene", "scenes/dev/empty"}, false},
      {"render tool",
       {"render", "screenshot", "--scene", "scenes/dev/ui_gallery", "--out", shot, "--size",
        "320x180", "--frames", "90000"},
       false},
      // The start screen's frames are the heaviest to draw: seconds of them must
      // not keep the context from ending.
      {"render tool on the start screen",
       {"render", "screenshot", "--scene", "scenes/menu/main_menu", "--out", shot, "--frames",
        "100000"},
       false,
       3000},
      {"window", {"--scene", "scenes/dev/empty"}, true},
  };
  for (const Case& c : cases) {
    for (const int signal_number : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(c.name) + (signal_number == SIGINT ? " SIGINT" : " SIGTERM"));
      const Stopped s = run_and_stop(c.args, signal_number, c.window, c.run_ms);
      EXPECT_FALSE(s.timed_out) << "the run did not stop";
      EXPECT_TRUE(s.exited) << "killed by signal " << -s.status;
      EXPECT_EQ(s.status, 128 + signal_number);
    }
  }
  std::remove(shot.c_str());
}

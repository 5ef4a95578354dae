// The program run as a child, the way a user's shell runs it: its standard
// output and error captured (or its output sent to a file or closed), its
// environment changed for the run, and its exit status. A run that outlives
// its time limit is killed and says so.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vellicor::testing {

struct ProgramRun {
  int status = -1;  // exit status; -N when killed by signal N
  bool timed_out = false;
  std::string out, err;
};

struct ProgramOptions {
  enum class Stdout { CAPTURE, CLOSED, TO_FILE };
  Stdout stdout_mode = Stdout::CAPTURE;
  std::string stdout_file;                               // TO_FILE
  std::vector<std::pair<std::string, std::string>> env;  // set for the run
  std::vector<std::string> unset;                        // removed for the run
  int timeout_s = 120;
};

inline ProgramRun run_program(const std::vector<std::string>& args,
                              const ProgramOptions& options = {}) {
  int out_pipe[2], err_pipe[2];
  ProgramRun r;
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    ::dup2(err_pipe[1], 2);
    if (options.stdout_mode == ProgramOptions::Stdout::CAPTURE) {
      ::dup2(out_pipe[1], 1);
    } else if (options.stdout_mode == ProgramOptions::Stdout::CLOSED) {
      ::close(1);
    } else {
      const int fd = ::open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(126);
      ::dup2(fd, 1);
      ::close(fd);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    for (const std::string& name : options.unset) ::unsetenv(name.c_str());
    for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> copies = args;
    std::string exe = VELLICOR_EXE;
    std::vector<char*> argv{exe.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    _exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_s);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      r.timed_out = true;
      break;
    }
    if (::poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, size_t(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& p : fds)
    if (p.fd >= 0) ::close(p.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return r;
}

// The lines of `text` that are not empty.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace vellicor::testing

// Named tasks the command line can start: verification suites ("verify NAME")
// and render tools ("render NAME"). A task runs inside the main loop; it may
// finish at once or wait frames first, and ends by calling finish(status).
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor::engine {

class SceneTree;

// What a verification suite reports: passed, failures ("name: message") and
// one result record per case (name, passed, message).
struct TaskReport {
  bool passed = true;
  std::vector<std::string> failures;
  Array results;

  void add_result(const std::string& name, bool ok, const std::string& message = "");
  Dictionary to_dictionary() const;
};

class TaskContext {
 public:
  virtual ~TaskContext() = default;
  virtual std::ostream& out() = 0;
  virtual std::ostream& err() = 0;
  // Arguments after the task name on the command line.
  virtual const std::vector<std::string>& args() const = 0;
  // The running tree, or null where the task runs outside a main loop (tests).
  virtual SceneTree* tree() = 0;
  // Resume `then` at the start of the frame `frames` frames later. The wait
  // belongs to the runner, so it survives the task freeing the nodes it made.
  virtual void wait_frames(int frames, std::function<void()> then) = 0;
  // Ends the task with exit status 0 or 1 (or another code).
  virtual void finish(int exit_code) = 0;
  // Ends a verification suite: prints its report (print_suite_report) and
  // finishes with 0 when it passed, 1 when not. Runners may keep the report.
  virtual void finish_with_report(const std::string& suite, const TaskReport& report);
};

using TaskFn = std::function<void(TaskContext&)>;

class TaskRegistry {
 public:
  enum class Kind { VERIFY, RENDER };
  // `usage`: the arguments the task takes ("--out FILE.png [--no-symbols]");
  // empty for a task that takes none, which the command line then refuses.
  void add(Kind kind, const std::string& name, TaskFn fn, const std::string& summary = "",
           const std::string& usage = "");
  bool has(Kind kind, const std::string& name) const;
  const TaskFn* find(Kind kind, const std::string& name) const;
  std::vector<std::string> names(Kind kind) const;
  std::string summary(Kind kind, const std::string& name) const;
  std::string usage(Kind kind, const std::string& name) const;

 private:
  struct Entry {
    TaskFn fn;
    std::string summary;
    std::string usage;
  };
  std::map<std::string, Entry> verify_;
  std::map<std::string, Entry> render_;
};

// Prints a suite's lines in the shared form: "[PASS] name" or
// "[FAIL] name | message" per case on `out`, then "SUITE: PASS" on `out`
// and 0, or "SUITE: FAIL" and the failures on `err` and 1.
int print_suite_report(const std::string& suite, const TaskReport& report, std::ostream& out,
                       std::ostream& err);

}  // namespace vellicor::engine

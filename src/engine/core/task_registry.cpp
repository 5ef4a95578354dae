/*
 * Keeps two tables of named tasks, one for each kind, and turns the cases a verification suite
 * records into printed lines and an exit status. A suite fills a TaskReport through add_result and
 * passes it to finish_with_report, which prints it and ends the task with the status that the
 * printing returned. Looking up an unknown name is no error: it gives null or an empty string.
 */
#include "engine/core/task_registry.h"

namespace vellicor::engine {

// A failed case clears `passed` and a later good one does not set it again, so one failure decides
// the suite.
void TaskReport::add_result(const std::string& name, bool ok, const std::string& message) {
  results.push_back(Dictionary{{"name", name}, {"passed", ok}, {"message", message}});
  if (!ok) {
    passed = false;
    failures.push_back(name + ": " + message);
  }
}

Dictionary TaskReport::to_dictionary() const {
  return Dictionary{{"passed", passed}, {"failures", to_array(failures)}, {"results", results}};
}

void TaskContext::finish_with_report(const std::string& suite, const TaskReport& report) {
  finish(print_suite_report(suite, report, out(), err()));
}

// Adding a name again replaces its entry; the same name may stand once under each kind.
void TaskRegistry::add(Kind kind, const std::string& name, TaskFn fn, const std::string& summary,
                       const std::string& usage) {
  (kind == Kind::VERIFY ? verify_ : render_)[name] = Entry{std::move(fn), summary, usage};
}

bool TaskRegistry::has(Kind kind, const std::string& name) const {
  return find(kind, name) != nullptr;
}

// The pointer leads into the map: adding other tasks leaves it valid, but adding this name again
// changes the function behind it.
const TaskFn* TaskRegistry::find(Kind kind, const std::string& name) const {
  const auto& m = kind == Kind::VERIFY ? verify_ : render_;
  auto it = m.find(name);
  return it == m.end() ? nullptr : &it->second.fn;
}

std::vector<std::string> TaskRegistry::names(Kind kind) const {
  std::vector<std::string> out;
  for (const auto& [name, e] : kind == Kind::VERIFY ? verify_ : render_) out.push_back(name);
  return out;
}

std::string TaskRegistry::summary(Kind kind, const std::string& name) const {
  const auto& m = kind == Kind::VERIFY ? verify_ : render_;
  auto it = m.find(name);
  return it == m.end() ? "" : it->second.summary;
}

std::string TaskRegistry::usage(Kind kind, const std::string& name) const {
  const auto& m = kind == Kind::VERIFY ? verify_ : render_;
  auto it = m.find(name);
  return it == m.end() ? "" : it->second.usage;
}

int print_suite_report(const std::string& suite, const TaskReport& report, std::ostream& out,
                       std::ostream& err) {
  for (const Variant& r : report.results) {
    Dictionary d = r.as_dict();
    std::string message = d.get_string("message");
    out << "[" << (d.get_bool("passed") ? "PASS" : "FAIL") << "] " << d.get_string("name")
        << (message.empty() ? "" : " | " + message) << "\n";
  }
  if (report.passed) {
    out << suite << ": PASS\n";
    out.flush();
    return 0;
  }
  // `out` is flushed before `err` is written, so the case lines come ahead of the failures when
  // both reach one terminal.
  out.flush();
  err << suite << ": FAIL\n";
  for (const std::string& f : report.failures) err << f << "\n";
  err.flush();
  return 1;
}

}  // namespace vellicor::engine

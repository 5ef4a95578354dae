// A node that writes what happens to it into a shared log, for tests of the
// order of callbacks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/scene/node.h"

namespace vellicor::engine::testing {

using Log = std::vector<std::string>;

class Recorder : public Node {
 public:
  Recorder(std::string name, std::shared_ptr<Log> log)
      : Node(std::move(name)), log_(std::move(log)) {}

  void _enter_tree() override { note("enter"); }
  void _exit_tree() override { note("exit"); }
  void _ready() override { note("ready"); }
  void _process(double) override {
    note("process");
    if (on_process) on_process();
  }
  void _physics_process(double) override { note("physics"); }
  void _input(const InputEvent&) override {
    note("input");
    if (on_input) on_input();
  }
  void _unhandled_input(const InputEvent&) override {
    note("unhandled");
    if (on_unhandled) on_unhandled();
  }
  ~Recorder() override { log_->push_back(get_name() + ":deleted"); }

  void note(const std::string& what) { log_->push_back(get_name() + ":" + what); }

  std::function<void()> on_process;
  std::function<void()> on_input;
  std::function<void()> on_unhandled;

 private:
  std::shared_ptr<Log> log_;
};

// The entries of `log` that end with ":" + `what`, in order, names only.
inline std::vector<std::string> names_of(const Log& log, const std::string& what) {
  std::vector<std::string> out;
  const std::string tail = ":" + what;
  for (const std::string& e : log)
    if (e.size() > tail.size() && e.compare(e.size() - tail.size(), tail.size(), tail) == 0)
      out.push_back(e.substr(0, e.size() - tail.size()));
  return out;
}

}  // namespace vellicor::engine::testing

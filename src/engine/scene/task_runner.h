// TaskRunner: runs one registered task (a verification suite or a render
// tool) inside a scene tree's main loop. The task starts through
// call_deferred, so after the first frame's process; its frame waits belong
// to the runner, not to nodes the task makes and frees. When the task calls
// finish(code) the runner asks the tree to quit with that code.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task_registry.h"
#include "engine/scene/scene_tree.h"

namespace vellicor::engine {

class TaskRunner : public TaskContext, public Trackable {
 public:
  TaskRunner(SceneTree& tree, TaskFn task, std::vector<std::string> args = {},
             std::ostream& out = std::cout, std::ostream& err = std::cerr);

  // Schedules the task's start in the tree's next deferred phase.
  void start();

  std::ostream& out() override { return out_; }
  std::ostream& err() override { return err_; }
  const std::vector<std::string>& args() const override { return args_; }
  SceneTree* tree() override { return &tree_; }
  void wait_frames(int frames, std::function<void()> then) override;
  void finish(int exit_code) override;
  void finish_with_report(const std::string& suite, const TaskReport& report) override;

  bool is_finished() const { return finished_; }
  int get_exit_code() const { return exit_code_; }
  // The report a suite finished with (empty record otherwise).
  const TaskReport& get_report() const { return report_; }
  bool has_report() const { return has_report_; }
  // The tree frame in which the task finished.
  uint64_t get_finish_frame() const { return finish_frame_; }

 private:
  SceneTree& tree_;
  TaskFn task_;
  std::vector<std::string> args_;
  std::ostream& out_;
  std::ostream& err_;
  bool finished_ = false;
  int exit_code_ = 0;
  TaskReport report_;
  bool has_report_ = false;
  uint64_t finish_frame_ = 0;
};

}  // namespace vellicor::engine

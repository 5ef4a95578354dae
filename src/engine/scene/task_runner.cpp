/*
 * Drives a task through callbacks the tree holds with this runner as owner, until the first finish
 * sets finished_ and later waits, finishes and reports are ignored.
 */
#include "engine/scene/task_runner.h"

namespace vellicor::engine {

TaskRunner::TaskRunner(SceneTree& tree, TaskFn task, std::vector<std::string> args,
                       std::ostream& out, std::ostream& err)
    : tree_(tree), task_(std::move(task)), args_(std::move(args)), out_(out), err_(err) {}

void TaskRunner::start() {
  tree_.call_deferred(
      [this] {
        if (task_) {
          task_(*this);
        } else {
          err_ << "task has nothing to run\n";
          finish(1);
        }
      },
      this);
}

void TaskRunner::wait_frames(int frames, std::function<void()> then) {
  if (finished_) return;
  tree_.call_after_frames(
      frames,
      [this, then = std::move(then)] {
        // Checked again here because the task may finish while this wait is pending; an empty
        // `then` is skipped too.
        if (!finished_ && then) then();
      },
      this);
}

void TaskRunner::finish(int exit_code) {
  if (finished_) return;
  finished_ = true;
  exit_code_ = exit_code;
  finish_frame_ = tree_.get_frame();
  out_.flush();
  err_.flush();
  tree_.quit(exit_code);
}

void TaskRunner::finish_with_report(const std::string& suite, const TaskReport& report) {
  // Checked before storing, so a late report cannot replace the kept one.
  if (finished_) return;
  report_ = report;
  has_report_ = true;
  TaskContext::finish_with_report(suite, report);
}

}  // namespace vellicor::engine

// The app: turns a parsed command line into a run of the main loop: a scene
// (the main scene by default), a verification suite or a render tool.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/tasks/all_tasks.h"
#include "engine/core/task_registry.h"
#include "engine/scene/scene_registry.h"

namespace vellicor {

// A task that has not finished after this many frames fails the run (unless
// --frames says otherwise): every frame it may wait, and the one it starts in.
inline constexpr long MAX_TASK_FRAMES = MAX_TASK_WAIT_FRAMES + 1;

// Whether a headless run keeps its frames to wall-clock time (60 a second):
// a scene run with no --frames, which nobody would want to spin a core. Runs
// with --frames, suites and tools go as fast as their frames do.
bool headless_frames_paced(const CommandLine& command);

std::string help_text(const engine::SceneRegistry& scenes, const engine::TaskRegistry& tasks);

// Runs one command; returns the exit status. Errors are one line on `err`.
int run_command(const CommandLine& command, const engine::SceneRegistry& scenes,
                const engine::TaskRegistry& tasks, std::ostream& out, std::ostream& err);

// main(): registers every scene and task and runs the command line.
int run_app(int argc, char** argv);

}  // namespace vellicor

// The vellicor command line, parsed into a record. Parsing never exits or
// prints: a bad line comes back as one error message for the caller.
#pragma once

#include <string>
#include <vector>

namespace vellicor {

inline constexpr const char* VELLICOR_VERSION = "0.1.0";

struct CommandLine {
  enum class Mode { PLAY, VERIFY, RENDER, HELP, VERSION };
  Mode mode = Mode::PLAY;
  bool headless = false;
  std::string scene;  // empty: the main scene of the project settings
  long frames = 0;    // 0: no limit
  std::string data_dir;
  std::string task;  // suite or tool name
  std::vector<std::string> task_args;
};

struct CommandLineParse {
  bool ok = false;
  CommandLine command;
  std::string error;  // one line, without the program name
};

// `args` excludes the program name.
CommandLineParse parse_command_line(const std::vector<std::string>& args);

}  // namespace vellicor

/*
 * Walks the arguments once, left to right, filling one command record and stopping at the first
 * mistake with its message. Options for the program itself must stand before verify or render,
 * since the task's name ends the scan and hands the rest to the task. Success is set only at the
 * very end, so every early return leaves ok false beside a partly filled command.
 */
#include "app/cli/command_line.h"

#include "engine/core/text.h"

namespace vellicor {

namespace {

// "--name=value" or "--name value"; false when the value is missing.
bool take_value(const std::vector<std::string>& args, size_t& i, const std::string& flag,
                std::string& value) {
  const std::string& a = args[i];
  if (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '=') {
    value = a.substr(flag.size() + 1);
    return !value.empty();
  }
  if (i + 1 >= args.size()) return false;
  // Moves the caller's index onto the value, so its loop then steps past both. A value opening
  // with two dashes is taken for the next option: --scene --headless fails here, while --frames -5
  // passes and is refused later as a number.
  value = args[++i];
  return !value.empty() && !(value.size() > 1 && value[0] == '-' && value[1] == '-');
}

bool is_flag(const std::string& a, const std::string& flag) {
  // The = must follow the name at once, so --scenes=x is not taken for --scene.
  return a == flag ||
         (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '=');
}

}  // namespace

CommandLineParse parse_command_line(const std::vector<std::string>& args) {
  CommandLineParse r;
  CommandLine& c = r.command;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      c.mode = CommandLine::Mode::HELP;
    } else if (a == "--version") {
      // Help outranks version in either order.
      if (c.mode != CommandLine::Mode::HELP) c.mode = CommandLine::Mode::VERSION;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (is_flag(a, "--scene")) {
      if (!take_value(args, i, "--scene", c.scene)) {
        r.error = "--scene needs a scene path";
        return r;
      }
    } else if (is_flag(a, "--data-dir")) {
      if (!take_value(args, i, "--data-dir", c.data_dir)) {
        r.error = "--data-dir needs a folder";
        return r;
      }
    } else if (is_flag(a, "--frames")) {
      std::string v;
      bool has = take_value(args, i, "--frames", v);
      auto n = has ? engine::parse_int(v) : std::nullopt;
      if (!n || *n <= 0) {
        r.error = "--frames needs a whole number of frames above 0" +
                  (has ? std::string(", not \"") + v + "\"" : std::string());
        return r;
      }
      c.frames = static_cast<long>(*n);
    } else if (a == "verify" || a == "render") {
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1][0] == '-') {
        r.error = a + " needs a " + (a == "verify" ? "suite" : "tool") + " name";
        return r;
      }
      // After --help or --version the mode stays, but the task is still recorded.
      if (c.mode != CommandLine::Mode::HELP && c.mode != CommandLine::Mode::VERSION)
        c.mode = a == "verify" ? CommandLine::Mode::VERIFY : CommandLine::Mode::RENDER;
      c.task = args[++i];
      // Everything after the task's name belongs to the task.
      c.task_args.assign(args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    } else if (!a.empty() && a[0] == '-') {
      r.error = "unknown option: " + a + " (vellicor --help lists the options)";
      return r;
    } else {
      r.error = "unknown command: " + a + " (vellicor --help lists the commands)";
      return r;
    }
  }
  // Waits for the loop's end because --scene is read before the mode is known; after the task's
  // name it is a task argument.
  if (!c.scene.empty() &&
      (c.mode == CommandLine::Mode::VERIFY || c.mode == CommandLine::Mode::RENDER)) {
    r.error = "--scene cannot be combined with verify or render";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace vellicor

#include "app/cli/app.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/tasks/all_tasks.h"
#include "engine/audio/audio_server.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/library_noise.h"
#include "engine/platform/stop_signals.h"
#include "engine/platform/window_platform_factory.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/task_runner.h"
#include "game_assets/game_fonts.h"
#include "scenes/all_scenes.h"

namespace vellicor {

using engine::TaskRegistry;

namespace {

void list_names(std::ostream& s, const std::vector<std::string>& names) {
  if (names.empty()) s << "  (none yet)\n";
  for (const std::string& n : names) s << "  " << n << "\n";
}

// Null, with `error` saying why, when no window can be opened: a game
// nobody can see, that never ends, is no fallback.
std::unique_ptr<engine::Platform> make_platform(bool headless, bool paced, std::string& error) {
  engine::PlatformOptions options;
  options.headless = headless;
  options.window_size = engine::project_settings().window_size;
  options.title = engine::project_settings().window_title;
  if (!headless) return engine::create_window_platform(options, &error);
  return std::make_unique<engine::HeadlessPlatform>(paced);
}

// "" when `root` is a folder this user can list, else the one line that
// says why not (each loader would otherwise warn of its own file).
std::string check_data_root(const std::string& source, const std::string& root) {
  if (!engine::dir_exists(root)) {
    const char* what = engine::file_exists(root) ? "not a folder" : "no such folder";
    return source + ": " + what + ": " + root;
  }
  if (::access(root.c_str(), R_OK | X_OK) != 0)
    return "cannot read the data root " + root + ": " + std::strerror(errno);
  return "";
}

bool asks_for_help(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

// A standard stream closed by the caller is held open on /dev/null, read
// only: its writes still fail (and say so at the end), but a file opened
// later never takes its number and receives the program's output.
void hold_closed_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

// Whether everything written to standard output reached it; `reason` says
// why not.
bool standard_output_written(std::string& reason) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int err = errno;
  if (flushed && !std::ferror(stdout) && !std::cout.fail()) return true;
  // An error met by an earlier flush leaves no errno behind.
  reason = err ? std::strerror(err) : "a write failed";
  return false;
}

}  // namespace

bool headless_frames_paced(const CommandLine& c) {
  return c.mode == CommandLine::Mode::PLAY && c.frames <= 0;
}

std::string help_text(const engine::SceneRegistry& scenes, const TaskRegistry& tasks) {
  std::ostringstream s;
  s << "Usage:\n"
       "  vellicor                      play (opens the start screen)\n"
       "  vellicor --scene PATH         open one scene by its path\n"
       "  vellicor --headless ...       no window, no audio device; fixed 1/60 s frames,\n"
       "                                paced to 60 a second unless --frames is given\n"
       "  vellicor --frames N           stop after N frames (headless: as fast as they run)\n"
       "  vellicor --data-dir DIR       where assets/, shaders/ and data/ are found\n"
       "  vellicor verify SUITE         run a verification suite; prints its lines, exits 0 or 1\n"
       "  vellicor render TOOL [ARG...] run a render tool\n"
       "  vellicor verify SUITE --help, vellicor render TOOL --help\n"
       "                                what the suite or tool takes\n"
       "  vellicor --help | --version\n"
       "\nVerification suites:\n";
  list_names(s, tasks.names(TaskRegistry::Kind::VERIFY));
  s << "\nRender tools:\n";
  list_names(s, tasks.names(TaskRegistry::Kind::RENDER));
  s << "\nGame screens:\n";
  std::vector<std::string> screens;
  for (const char* path : GAME_SCREEN_SCENES)
    if (scenes.has(path)) screens.push_back(path);
  list_names(s, screens);
  s << "\nOther scenes:\n";
  std::vector<std::string> others;
  for (const std::string& path : scenes.paths())
    if (std::find(screens.begin(), screens.end(), path) == screens.end()) others.push_back(path);
  list_names(s, others);
  return s.str();
}

int run_command(const CommandLine& c, const engine::SceneRegistry& scenes,
                const TaskRegistry& tasks, std::ostream& out, std::ostream& err) {
  using Mode = CommandLine::Mode;
  if (c.mode == Mode::HELP) {
    out << help_text(scenes, tasks);
    return 0;
  }
  if (c.mode == Mode::VERSION) {
    out << "vellicor " << VELLICOR_VERSION << "\n";
    return 0;
  }
  const bool is_task = c.mode == Mode::VERIFY || c.mode == Mode::RENDER;
  const TaskRegistry::Kind kind =
      c.mode == Mode::RENDER ? TaskRegistry::Kind::RENDER : TaskRegistry::Kind::VERIFY;
  const engine::TaskFn* task = is_task ? tasks.find(kind, c.task) : nullptr;
  const std::string scene_path = c.scene.empty() ? engine::project_settings().main_scene : c.scene;
  if (is_task && !task) {
    err << "vellicor: unknown " << (kind == TaskRegistry::Kind::VERIFY ? "suite" : "tool") << ": "
        << c.task << " (vellicor --help lists them)\n";
    return 2;
  }
  if (is_task) {
    // A suite or tool says what it takes, and refuses what it does not
    // take, before it runs (a suite that ignored its arguments would pass).
    const std::string command = std::string("vellicor ") +
                                (kind == TaskRegistry::Kind::VERIFY ? "verify " : "render ") +
                                c.task;
    const std::string usage = tasks.usage(kind, c.task);
    if (asks_for_help(c.task_args)) {
      out << "usage: " << command << (usage.empty() ? "" : " " + usage) << "\n  "
          << tasks.summary(kind, c.task) << "\n";
      return 0;
    }
    if (usage.empty() && !c.task_args.empty()) {
      err << "vellicor: " << c.task << " takes no arguments, not " << c.task_args[0] << " ("
          << command << " --help)\n";
      return 2;
    }
  }
  // A mistyped folder would otherwise run on with every asset missing.
  const char* env_root = std::getenv("VELLICOR_ROOT");
  const std::string bad_root = !c.data_dir.empty() ? check_data_root("--data-dir", c.data_dir)
                               : env_root && *env_root
                                   ? check_data_root("$VELLICOR_ROOT", env_root)
                                   : check_data_root("the data root", engine::data_root());
  if (!bad_root.empty()) {
    err << "vellicor: " << bad_root << "\n";
    return 2;
  }
  if (!c.data_dir.empty()) engine::set_data_root_override(c.data_dir);
  register_game_fonts();
  if (!is_task && !scenes.has(scene_path)) {
    err << "vellicor: unknown scene: " << scene_path << " (vellicor --help lists them)\n";
    return 2;
  }

  if (!is_task) engine::ResourceLoader::prefetch_textures(scenes.first_frame_pictures(scene_path));
  // Suites and tools never open a window; a tool that needs pixels asks for
  // an offscreen context itself.
  const bool headless = c.headless || is_task;
  engine::set_headless(headless);
  // Headless runs mix on SDL's silent driver, so sounds still play out and finish.
  if (headless) engine::AudioServer::get().set_driver("dummy");
  std::string platform_error;
  std::unique_ptr<engine::Platform> platform =
      make_platform(headless, headless_frames_paced(c), platform_error);
  if (!platform) {
    err << "vellicor: cannot open a window: " << platform_error << " (try --headless)\n";
    return 1;
  }
  // A player's sound system opens while the first frames are drawn (after
  // the window, so SDL's subsystems start one at a time); without a sound
  // card the audio server's one warning says so, not the sound library.
  if (!engine::is_headless()) {
    engine::quiet_sound_library_errors();
    engine::AudioServer::get().start_in_background();
  }
  engine::SceneTree tree;
  tree.set_scene_registry(&scenes);
  add_root_nodes(tree);

  if (is_task) {
    engine::TaskRunner runner(tree, *task, c.task_args, out, err);
    runner.start();
    long limit = c.frames > 0 ? c.frames : MAX_TASK_FRAMES;
    const int looped = engine::run_main_loop(*platform, tree, limit);
    // Stopped from outside: the status says so; "did not finish" would not.
    if (engine::stop_signal_received() != 0) return looped;
    if (!runner.is_finished()) {
      err << "vellicor: " << c.task << " did not finish within " << limit << " frames\n";
      return 1;
    }
    return runner.get_exit_code();
  }

  std::unique_ptr<engine::Node> scene = scenes.instantiate(scene_path);
  if (!scene) {
    err << "vellicor: scene " << scene_path << " could not be built\n";
    return 1;
  }
  tree.set_current_scene(std::move(scene), scene_path);
  return engine::run_main_loop(*platform, tree, c.frames);
}

int run_app(int argc, char** argv) {
  // First, so a signal during start-up already ends the run cleanly.
  engine::install_stop_signal_handlers();
  hold_closed_standard_streams();
  // Decoded pictures are large and short-lived (the driver keeps its own
  // copy): before the first of them, so none is ever left in the heap.
  engine::map_large_blocks_apart();
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLineParse parsed = parse_command_line(args);
  if (!parsed.ok) {
    std::cerr << "vellicor: " << parsed.error << "\n";
    return 2;
  }
  engine::SceneRegistry scenes;
  register_all_scenes(scenes);
  TaskRegistry tasks;
  register_all_tasks(tasks);
  const int status = run_command(parsed.command, scenes, tasks, std::cout, std::cerr);
  // A write error is an error: --help into a full disk must not say 0.
  std::string reason;
  if (!standard_output_written(reason)) {
    std::cerr << "vellicor: cannot write to standard output: " << reason << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace vellicor

#include "app/cli/app.h"

#include <malloc.h>

#include <algorithm>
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

std::unique_ptr<engine::Platform> make_platform(bool headless, bool paced) {
  engine::PlatformOptions options;
  options.headless = headless;
  options.window_size = engine::project_settings().window_size;
  options.title = engine::project_settings().window_title;
  if (!headless) {
    if (auto window = engine::create_window_platform(options)) return window;
    engine::log_warn("no window platform in this build; running headless");
    engine::set_headless(true);
    // Nobody watches, but a run without a frame limit should not spin a core.
    return std::make_unique<engine::HeadlessPlatform>(true);
  }
  return std::make_unique<engine::HeadlessPlatform>(paced);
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
       "  vellicor render TOOL          run a PNG render tool\n"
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
  if (!c.data_dir.empty()) {
    // A mistyped folder would otherwise run on with every asset missing.
    if (!engine::dir_exists(c.data_dir)) {
      const char* what = engine::file_exists(c.data_dir) ? "not a folder" : "no such folder";
      err << "vellicor: --data-dir: " << what << ": " << c.data_dir << "\n";
      return 2;
    }
    engine::set_data_root_override(c.data_dir);
  }
  register_game_fonts();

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
  std::unique_ptr<engine::Platform> platform = make_platform(headless, headless_frames_paced(c));
  // A player's sound system opens while the first frames are drawn (after
  // the window, so SDL's subsystems start one at a time).
  if (!engine::is_headless()) engine::AudioServer::get().start_in_background();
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
#ifdef __GLIBC__
  // Decoded pictures are large and short-lived (the driver keeps its own
  // copy): from the allocator's own mapping they go back to the system
  // when freed, where its heap, after its threshold has grown, would keep them.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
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
  return run_command(parsed.command, scenes, tasks, std::cout, std::cerr);
}

}  // namespace vellicor

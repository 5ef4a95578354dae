// What a player without a graphics card pays, in one run: the rows the
// speed work is judged by. Each figure comes from a process of its own, so
// one row's caches, driver threads and allocator leftovers do not count
// against the next.
//   StartScreenFrame/rasteriser_threads:N  one drawn start-screen frame at
//       1280x720 with N software-rasteriser threads (0: the driver's own
//       count); aim 33 ms on one
//   SelectionScreenFrame/rasteriser_threads:1  the map scene's character
//       selection at rest, one thread; aim 16 ms
//   CriticalStrikeFrame/rasteriser_threads:1  the battle while a critical
//       Strike plays (bench_render_combat_frame_one_thread's loop), one
//       thread; aim 16 ms
//   ForgeMidStrikeFrame/rasteriser_threads:1  the forge while strikes are
//       held and released over and over (the gauge sweeping, then the blow's
//       sparks and afterimage), one thread; aim 16 ms
//   MapWalkingFrame/rasteriser_threads:1  the map scene while the party
//       travels from node to node and the camera follows (only the frames
//       of a walk count, not a new act's first), one thread; aim 16 ms
//   StartScreenIdleCpu  the start screen in a window (SDL's offscreen video
//       driver) for 10 s: process and main-thread CPU in cores; aim at most
//       2 cores and a main thread under 10 %
//   StartScreenRestFrameRate  frames drawn a second into a window by the
//       start screen at rest; its cap is 20
//   TimeToFirstFrame  process start to the end of a run of one window
//       frame of the start screen (an upper bound); aim 300 ms
//   ScreenPeakRss/<scene>  peak resident set of 300 window frames; aim
//       145 MiB each
//   ScreenshotRss/<scene>/frames:N  the screenshot tool's peak resident set;
//       flat from 100 to 1,000 frames on the start screen; aim 145 MiB
//   DungeonViewMainThread  the main thread's CPU a frame while the dungeon
//       view's camera pans to and fro at 1280x720 (bench_render_dungeon_view
//       times its other cases); aim 2 ms
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_figures.h"
#include "combat_frame_loop.h"
#include "engine/canvas/camera_2d.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_window.h"
#include "forge_ui/procedural_sword_forge.h"
#include "game_assets/game_fonts.h"
#include "map_ui/act_map_view.h"
#include "map_ui/character_selection_controller.h"
#include "offscreen_frame.h"
#include "parchment_widgets/parchment_character_selector.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  Clock::time_point started;
};

// Starts the program with `args`; `window` runs it in a window on the
// offscreen video driver; `env` holds NAME=VALUE entries to set.
Child spawn(const std::vector<std::string>& args, bool window,
            const std::vector<std::string>& env = {}) {
  Child c;
  c.started = Clock::now();
  c.pid = fork();
  if (c.pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    if (window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    std::string exe = VELLICOR_EXE;
    argv.push_back(exe.data());
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return c;
}

struct Ended {
  bool ok = false;
  double seconds = 0;
  double peak_mib = 0;
};

Ended wait_for(const Child& c) {
  Ended e;
  int status = 0;
  rusage usage{};
  if (wait4(c.pid, &status, 0, &usage) != c.pid) return e;
  e.seconds = std::chrono::duration<double>(Clock::now() - c.started).count();
  e.peak_mib = double(usage.ru_maxrss) / 1024.0;
  e.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return e;
}

// utime + stime of /proc/PID[/task/TID]/stat, in seconds.
double cpu_seconds(const std::string& stat_path) {
  std::ifstream f(stat_path);
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) stime = std::atof(field.c_str());
  }
  return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

enum class Screen { START, SELECTION, CRITICAL_STRIKE, FORGE_STRIKE, MAP_WALK };

// A frame's wall time, and the CPU time of the whole process (every
// rasteriser thread) it took: on a busy machine the second moves less.
struct FrameFigures {
  double wall_ms = -1;
  double cpu_ms = -1;
};

double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// What a row plays frame after frame; `frame` draws one and says whether it
// is one the row counts.
class FrameLoop {
 public:
  virtual ~FrameLoop() = default;
  virtual bool frame(vellicor::bench::OffscreenFrame& f) = 0;
};

// A screen left at rest.
class RestLoop : public FrameLoop {
 public:
  bool frame(vellicor::bench::OffscreenFrame& f) override {
    f.frame();
    return true;
  }
};

class CriticalStrikeRowLoop : public FrameLoop {
 public:
  explicit CriticalStrikeRowLoop(vellicor::engine::Node* scene) : strike_(scene) {}
  bool ready() const { return strike_.ready(); }
  bool frame(vellicor::bench::OffscreenFrame& f) override {
    if (strike_.replay_due()) strike_.replay();
    strike_.frame(f);
    return true;
  }

 private:
  vellicor::bench::CriticalStrikeLoop strike_;
};

// A held strike every 20 frames at alternate points of the blade: the gauge
// sweeps for 12 frames, then the release strikes and its sparks, afterimage
// and the blacksmith's reaction play for 8. The blade is forged anew (off
// the count) before it could crack or cool too far to take more blows.
class ForgeStrikeLoop : public FrameLoop {
 public:
  explicit ForgeStrikeLoop(vellicor::engine::Node* scene)
      : forge_(dynamic_cast<vellicor::ProceduralSwordForge*>(scene)) {}
  bool ready() const { return forge_ != nullptr; }

  bool frame(vellicor::bench::OffscreenFrame& f) override {
    const int phase = int(frame_ % PERIOD);
    if (frame_ % (PERIOD * STRIKES_A_BLADE) == 0) {
      forge_->configure_forge(nullptr, {{"forge_heat", 0.9}}, 8201);
      ++frame_;
      f.frame();
      return false;
    }
    if (phase == 1) {
      const double at = (frame_ / PERIOD) % 2 == 0 ? 0.45 : 0.6;
      forge_->begin_strike_hold_at_blade_point(blade_point(at));
    } else if (phase == 1 + HOLD_FRAMES) {
      forge_->release_strike_hold();
    }
    ++frame_;
    f.frame();
    return true;
  }

 private:
  static constexpr int64_t PERIOD = 20;
  static constexpr int64_t HOLD_FRAMES = 12;
  static constexpr int64_t STRIKES_A_BLADE = 6;

  vellicor::engine::Vector2 blade_point(double fraction) const {
    const std::vector<vellicor::engine::Vector2> poly = forge_->get_live_polygon();
    const size_t i = size_t(fraction * double(poly.size() / 2 - 1) + 0.5);
    return (poly[i] + poly[poly.size() - 1 - i]) * 0.5;
  }

  vellicor::ProceduralSwordForge* forge_;
  int64_t frame_ = 0;
};

// The map past the character selection: the first offered node is taken
// each time the party stands, so the fade, the travel line, the reveal and
// the camera's pan run; at the act's end a new act is generated, and its
// first frames are not counted.
class MapWalkLoop : public FrameLoop {
 public:
  explicit MapWalkLoop(vellicor::engine::Node* scene)
      : selector_(scene->get_node_as<vellicor::ParchmentCharacterSelector>("CharacterSelector")),
        selection_(scene->get_node_as<vellicor::CharacterSelectionController>(
            "CharacterSelectionController")),
        view_(scene->get_node_as<vellicor::ActMapView>("ActMapView")) {}
  bool ready() const { return selector_ && selection_ && view_; }

  bool frame(vellicor::bench::OffscreenFrame& f) override {
    if (!handed_over_) {
      handed_over_ = true;
      selector_->candidate_selected.emit(selector_->get_focused_candidate_index());
    }
    if (selection_->is_selection_fading()) {
      f.frame();
      return false;
    }
    const std::vector<int64_t> offered = view_->get_reachable_node_ids();
    if (!offered.empty()) {
      view_->select_node(offered.front());
    } else if (!view_->is_animating() && !view_->is_camera_panning() &&
               view_->get_current_node_id() != -1) {
      view_->generate_map();  // the journey's end: walk a new act
      f.frame();
      return false;
    }
    const bool walking = view_->is_animating() || view_->is_camera_panning();
    f.frame();
    return walking;
  }

 private:
  vellicor::ParchmentCharacterSelector* selector_;
  vellicor::CharacterSelectionController* selection_;
  vellicor::ActMapView* view_;
  bool handed_over_ = false;
};

const char* scene_path(Screen screen) {
  switch (screen) {
    case Screen::START:
      return "scenes/menu/main_menu";
    case Screen::CRITICAL_STRIKE:
      return "scenes/combat/combat_ui_state";
    case Screen::FORGE_STRIKE:
      return "scenes/crafting/procedural_sword_forge";
    case Screen::SELECTION:
    case Screen::MAP_WALK:
      break;
  }
  return "scenes/map/parchment_canvas";
}

// In the child: the mean figures of one counted frame of `screen`, past its
// start.
FrameFigures frame_figures(Screen screen) {
  std::string error;
  if (!vellicor::engine::GlContext::ensure(&error) || !vellicor::engine::Renderer::get()) return {};
  vellicor::bench::OffscreenFrame f;
  f.register_game_scenes(false);
  vellicor::engine::Node* scene = f.open(scene_path(screen));
  if (!scene) return {};
  std::unique_ptr<FrameLoop> loop;
  switch (screen) {
    case Screen::CRITICAL_STRIKE: {
      auto strike = std::make_unique<CriticalStrikeRowLoop>(scene);
      if (!strike->ready()) return {};
      loop = std::move(strike);
      break;
    }
    case Screen::FORGE_STRIKE: {
      auto forge = std::make_unique<ForgeStrikeLoop>(scene);
      if (!forge->ready()) return {};
      loop = std::move(forge);
      break;
    }
    case Screen::MAP_WALK: {
      auto walk = std::make_unique<MapWalkLoop>(scene);
      if (!walk->ready()) return {};
      loop = std::move(walk);
      break;
    }
    case Screen::START:
    case Screen::SELECTION:
      loop = std::make_unique<RestLoop>();
      break;
  }
  f.settle(60);
  // The played rows past their first round (the hand-over, the first blade).
  if (screen == Screen::FORGE_STRIKE || screen == Screen::MAP_WALK)
    for (int i = 0; i < 60; ++i) loop->frame(f);
  const int frames = 64;
  int counted = 0;
  double wall_ms = 0, cpu_ms = 0;
  for (int drawn = 0; counted < frames && drawn < 40 * frames; ++drawn) {
    const Clock::time_point start = Clock::now();
    const double cpu_start = process_cpu_ms();
    if (!loop->frame(f)) continue;
    cpu_ms += process_cpu_ms() - cpu_start;
    wall_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++counted;
  }
  if (counted == 0) return {};
  return {wall_ms / counted, cpu_ms / counted};
}

void BM_ScreenFrame(benchmark::State& state, Screen screen) {
  const int threads = int(state.range(0));
  // The rasteriser's thread count is read when the driver starts: the frame
  // is timed in a child that sets it first.
  FrameFigures figures;
  for (auto _ : state) {
    const bool reported = vellicor::bench::figures_from_child(
        [threads, screen] {
          if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
          return frame_figures(screen);
        },
        figures);
    if (!reported) figures = FrameFigures();
    state.SetIterationTime(figures.wall_ms > 0 ? figures.wall_ms / 1000.0 : 0);
  }
  if (figures.wall_ms <= 0) state.SkipWithError("the screen could not be drawn (no offscreen GL?)");
  state.counters["frame_ms"] = figures.wall_ms;
  state.counters["cpu_ms"] = figures.cpu_ms;
}
BENCHMARK_CAPTURE(BM_ScreenFrame, StartScreenFrame, Screen::START)
    ->ArgName("rasteriser_threads")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, SelectionScreenFrame, Screen::SELECTION)
    ->ArgName("rasteriser_threads")
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, CriticalStrikeFrame, Screen::CRITICAL_STRIKE)
    ->ArgName("rasteriser_threads")
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, ForgeMidStrikeFrame, Screen::FORGE_STRIKE)
    ->ArgName("rasteriser_threads")
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, MapWalkingFrame, Screen::MAP_WALK)
    ->ArgName("rasteriser_threads")
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_DungeonViewMainThread(benchmark::State& state) {
  double ms = -1;
  for (auto _ : state) {
    const bool reported = vellicor::bench::figures_from_child(
        [] {
          double cpu_ms = -1;
          std::string error;
          if (vellicor::engine::GlContext::ensure(&error) && vellicor::engine::Renderer::get()) {
            vellicor::bench::OffscreenFrame f;
            f.register_game_scenes(false);
            vellicor::engine::Node* view = f.open("scenes/dungeon/post_apoc_dungeon_view");
            auto* camera =
                view ? view->get_node_as<vellicor::engine::Camera2D>("DungeonCamera") : nullptr;
            if (camera) {
              f.settle(30);
              const int frames = 240;
              float dx = 7;
              const double start = thread_cpu_ms();
              for (int i = 0; i < frames; ++i) {
                camera->set_position(camera->get_position() + vellicor::engine::Vector2(dx, 0));
                dx = -dx;
                f.frame();
              }
              cpu_ms = (thread_cpu_ms() - start) / frames;
            }
          }
          return cpu_ms;
        },
        ms);
    if (!reported) ms = -1;
    state.SetIterationTime(ms > 0 ? ms / 1000.0 : 0);
  }
  if (ms <= 0) state.SkipWithError("the dungeon view could not be drawn (no offscreen GL?)");
  state.counters["main_thread_ms"] = ms;
}
BENCHMARK(BM_DungeonViewMainThread)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartScreenIdleCpu(benchmark::State& state) {
  double process = -1, main_thread = -1;
  for (auto _ : state) {
    Child c = spawn({"--scene", "scenes/menu/main_menu"}, true);
    const std::string proc = "/proc/" + std::to_string(c.pid);
    // Past the start and the sign's drop: the idle screen.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double p0 = cpu_seconds(proc + "/stat");
    const double m0 = cpu_seconds(proc + "/task/" + std::to_string(c.pid) + "/stat");
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double p1 = cpu_seconds(proc + "/stat");
    const double m1 = cpu_seconds(proc + "/task/" + std::to_string(c.pid) + "/stat");
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    kill(c.pid, SIGTERM);
    wait_for(c);
    if (p0 >= 0 && p1 >= 0) process = (p1 - p0) / wall;
    if (m0 >= 0 && m1 >= 0) main_thread = (m1 - m0) / wall;
  }
  if (process < 0) state.SkipWithError("the start screen did not run in a window");
  state.counters["process_cores"] = process;
  state.counters["main_thread_share"] = main_thread;
}
BENCHMARK(BM_StartScreenIdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

// The start screen in a window (SDL's offscreen video driver, in a child),
// run by the window loop as the game runs it: the frames drawn a second
// once it is at rest.
void BM_StartScreenRestFrameRate(benchmark::State& state) {
  using namespace vellicor::engine;
  double rate = -1;
  for (auto _ : state) {
    const bool reported = vellicor::bench::figures_from_child(
        [] {
          setenv("SDL_VIDEODRIVER", "offscreen", 1);
          std::string error;
          std::unique_ptr<SdlWindowPlatform> window =
              SdlWindowPlatform::create(PlatformOptions(), &error);
          if (!window) return -1.0;
          vellicor::register_game_fonts();
          SceneRegistry scenes;
          vellicor::register_all_scenes(scenes);
          SceneTree tree;
          tree.set_scene_registry(&scenes);
          vellicor::add_root_nodes(tree);
          tree.set_current_scene(scenes.instantiate("scenes/menu/main_menu"),
                                 "scenes/menu/main_menu");
          auto run_for = [&](double seconds) {
            const Clock::time_point end =
                Clock::now() +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
            while (Clock::now() < end) {
              window->poll_events(tree);
              tree.step(window->next_frame_delta());
              window->end_frame(tree);
            }
          };
          // Past the start and the sign's drop: the screen at rest.
          run_for(3);
          const int drawn = window->renderer().get_frames_rendered();
          const Clock::time_point t0 = Clock::now();
          run_for(5);
          const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
          const double per_second = (window->renderer().get_frames_rendered() - drawn) / seconds;
          window->detach(tree);
          return per_second;
        },
        rate);
    if (!reported) rate = -1;
  }
  if (rate < 0) state.SkipWithError("the start screen did not run in a window");
  state.counters["drawn_per_s"] = rate;
}
BENCHMARK(BM_StartScreenRestFrameRate)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TimeToFirstFrame(benchmark::State& state) {
  Ended e;
  for (auto _ : state) {
    e = wait_for(spawn({"--frames", "1"}, true));
    state.SetIterationTime(e.seconds);
  }
  if (!e.ok) state.SkipWithError("the start screen did not run in a window");
}
BENCHMARK(BM_TimeToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScreenPeakRss(benchmark::State& state, const std::string& scene) {
  Ended e;
  for (auto _ : state) e = wait_for(spawn({"--scene", scene, "--frames", "300"}, true));
  if (!e.ok) state.SkipWithError("the screen did not run in a window");
  state.counters["peak_MiB"] = e.peak_mib;
}
// The screens a player meets, by scene path.
#define GAME_SCREENS(ROW)                                                         \
  BENCHMARK_CAPTURE(ROW, start_screen, std::string("scenes/menu/main_menu"))      \
      ->Iterations(1)                                                             \
      ->Unit(benchmark::kSecond);                                                 \
  BENCHMARK_CAPTURE(ROW, map_scene, std::string("scenes/map/parchment_canvas"))   \
      ->Iterations(1)                                                             \
      ->Unit(benchmark::kSecond);                                                 \
  BENCHMARK_CAPTURE(ROW, battle, std::string("scenes/combat/combat_ui_state"))    \
      ->Iterations(1)                                                             \
      ->Unit(benchmark::kSecond);                                                 \
  BENCHMARK_CAPTURE(ROW, tavern, std::string("scenes/tavern/tavern_hub"))         \
      ->Iterations(1)                                                             \
      ->Unit(benchmark::kSecond);                                                 \
  BENCHMARK_CAPTURE(ROW, guild_hall, std::string("scenes/guild_hall/guild_hall")) \
      ->Iterations(1)                                                             \
      ->Unit(benchmark::kSecond)

GAME_SCREENS(BM_ScreenPeakRss);

double screenshot_peak_mib(const std::string& scene, int frames) {
  const std::string out = "/tmp/vellicor_bench_screenshot_" + std::to_string(getpid()) + ".png";
  const Ended e = wait_for(spawn(
      {"render", "screenshot", "--scene", scene, "--out", out, "--frames", std::to_string(frames)},
      false));
  std::remove(out.c_str());
  return e.ok ? e.peak_mib : -1;
}

void BM_ScreenshotRss(benchmark::State& state, const std::string& scene) {
  double peak = -1;
  for (auto _ : state) peak = screenshot_peak_mib(scene, 100);
  if (peak < 0) state.SkipWithError("the screenshot tool failed");
  state.counters["peak_MiB"] = peak;
}
GAME_SCREENS(BM_ScreenshotRss);

// The start screen's memory stays flat however many frames are drawn.
void BM_ScreenshotRssFrames(benchmark::State& state) {
  double peak = -1;
  for (auto _ : state) peak = screenshot_peak_mib("scenes/menu/main_menu", int(state.range(0)));
  if (peak < 0) state.SkipWithError("the screenshot tool failed");
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_ScreenshotRssFrames)
    ->ArgName("frames")
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

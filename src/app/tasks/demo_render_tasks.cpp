// Demo render tools: the 3D cauldron demos turned into PNG files in fixed
// folders under /tmp, for looking at the tipping motion outside the game.
// A $TMPDIR naming another folder stands in for /tmp, so a user whose /tmp
// already holds another user's folders (and every test run) writes its own.
//
//   vellicor render render_cauldron_3d_chain_pour_demo   one still, tipped at 0.64
//   vellicor render render_cauldron_3d_tip_reference     16 frames, upright to tipped
//
// Each collects its failures and prints them on stderr, one line each in
// the order they arose, and exits 1; with none it prints its PASS line and
// exits 0. The PNGs are written atomically, so two runs at once only
// replace files with equal ones.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/tasks/all_tasks.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/image/image.h"
#include "engine/render/gl_context.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "experiments/cauldron_demo_hosts.h"

namespace vellicor {

namespace {

using engine::TaskContext;

constexpr const char* POUR_TASK = "render_cauldron_3d_chain_pour_demo";
constexpr const char* POUR_OUTPUT_DIR = "wendral-cauldron-chain-pour-demo";
constexpr const char* POUR_FILE = "cauldron_3d_chain_pour_demo.png";
constexpr engine::Vector2i POUR_FRAME_SIZE{1280, 720};
constexpr double POUR_RATIO = 0.64;
constexpr int POUR_WAIT_FRAMES = 8;

constexpr const char* TIP_TASK = "render_cauldron_3d_tip_reference";
constexpr const char* TIP_OUTPUT_DIR = "wendral-cauldron-3d-tip-gif/frames";
constexpr engine::Vector2i TIP_FRAME_SIZE{512, 512};
constexpr int TIP_FRAME_COUNT = 16;
constexpr int TIP_WAIT_FRAMES = 2;

// One run of a tool: the offscreen renderer on the tree, the scene while it
// is shown, and the failures so far.
struct DemoRun {
  TaskContext* ctx = nullptr;
  const char* task = "";
  std::shared_ptr<engine::CanvasRenderer> renderer;
  std::vector<std::string> failures;

  engine::SceneTree* tree() const { return ctx->tree(); }

  // Ends the run: frees the scene, then reports.
  void finish(const std::string& pass_line) {
    if (engine::SceneTree* t = tree()) {
      if (t->get_current_scene()) t->unload_current_scene();
      if (renderer) renderer->detach(*t);
    }
    if (failures.empty()) {
      ctx->out() << pass_line << "\n";
      ctx->finish(0);
      return;
    }
    for (const std::string& f : failures) ctx->err() << task << ": " << f << "\n";
    ctx->finish(1);
  }
};

// A folder under the temporary folder: $TMPDIR when set, else /tmp.
std::string temp_folder(const char* name) {
  const char* env = std::getenv("TMPDIR");
  std::string base = env && *env ? env : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + name;
}

// "" when the folder exists now, else the reason.
std::string create_folder(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return "";
  std::filesystem::create_directories(dir, ec);
  if (std::filesystem::is_directory(dir)) return "";
  return ec ? ec.message() : "not a folder";
}

// The reason part of a save error ("cannot write PATH: reason").
std::string reason_of(const std::string& error) {
  size_t colon = error.rfind(": ");
  return colon == std::string::npos ? error : error.substr(colon + 2);
}

// Saves the root window's picture at `size`; "" or the failure.
std::string save_window(const DemoRun& run, engine::Vector2i size, const std::string& path,
                        const std::string& empty_message) {
  engine::Image image = run.renderer->get_root_image();
  if (image.is_empty()) return empty_message;
  if (image.get_size() != size) image = image.resized(size.x, size.y);
  engine::FileResult saved = image.save_png(path);
  if (!saved.ok) return "could not save " + path + ": " + reason_of(saved.error);
  return "";
}

// Starts a run: the GL context, the renderer, the window's size and the
// scene under the root. Null (with the failure recorded) when it cannot.
engine::Node* start_scene(DemoRun& run, const char* scene_path, engine::Vector2i size) {
  engine::SceneTree* tree = run.tree();
  const engine::SceneRegistry* scenes = tree ? tree->get_scene_registry() : nullptr;
  if (!scenes || !scenes->has(scene_path)) {
    run.failures.push_back(std::string("could not load ") + scene_path);
    return nullptr;
  }
  std::string gl_error;
  if (!engine::GlContext::ensure(&gl_error)) {
    run.failures.push_back("no offscreen GL context: " + gl_error);
    return nullptr;
  }
  std::unique_ptr<engine::Node> scene = scenes->instantiate(scene_path);
  if (!scene) {
    run.failures.push_back(std::string("could not load ") + scene_path);
    return nullptr;
  }
  run.renderer =
      std::make_shared<engine::CanvasRenderer>(engine::CanvasRenderer::Output::OFFSCREEN);
  run.renderer->attach(*tree);
  tree->get_root()->set_size(size);
  return tree->set_current_scene(std::move(scene), scene_path);
}

void run_chain_pour(TaskContext& ctx) {
  auto run = std::make_shared<DemoRun>();
  run->ctx = &ctx;
  run->task = POUR_TASK;
  const std::string output_dir = temp_folder(POUR_OUTPUT_DIR);
  const std::string output_path = output_dir + "/" + POUR_FILE;
  const std::string pass = std::string(POUR_TASK) + ": PASS " + output_path;
  engine::Node* scene = start_scene(*run, CAULDRON_3D_CHAIN_POUR_DEMO_SCENE, POUR_FRAME_SIZE);
  if (!scene) {
    run->finish(pass);
    return;
  }
  if (auto* host = dynamic_cast<PullRatioHost*>(scene)) host->set_pull_ratio(POUR_RATIO);
  ctx.wait_frames(POUR_WAIT_FRAMES, [run, output_dir, output_path, pass] {
    std::string folder = create_folder(output_dir);
    if (!folder.empty()) {
      run->failures.push_back("could not create " + output_dir + ": " + folder);
    } else {
      std::string failed =
          save_window(*run, POUR_FRAME_SIZE, output_path, "scene rendered an empty image");
      if (!failed.empty()) run->failures.push_back(failed);
    }
    run->finish(pass);
  });
}

// Frame `k` onwards: set it, wait, save into `dir`, go on with the next.
void render_tip_frames(std::shared_ptr<DemoRun> run, const std::string& dir, int k) {
  if (k >= TIP_FRAME_COUNT) {
    run->finish(std::string(TIP_TASK) + ": PASS");
    return;
  }
  engine::SceneTree* tree = run->tree();
  if (auto* host = dynamic_cast<TipFrameHost*>(tree->get_current_scene())) host->set_tip_frame(k);
  run->ctx->wait_frames(TIP_WAIT_FRAMES, [run, dir, k] {
    char name[64];
    std::snprintf(name, sizeof name, "cauldron_3d_tip_%02d.png", k);
    char empty[64];
    std::snprintf(empty, sizeof empty, "frame %02d rendered an empty image", k);
    std::string failed = save_window(*run, TIP_FRAME_SIZE, dir + "/" + name, empty);
    if (!failed.empty()) run->failures.push_back(failed);
    render_tip_frames(run, dir, k + 1);
  });
}

void run_tip_reference(TaskContext& ctx) {
  auto run = std::make_shared<DemoRun>();
  run->ctx = &ctx;
  run->task = TIP_TASK;
  const std::string pass = std::string(TIP_TASK) + ": PASS";
  engine::Node* scene = start_scene(*run, CAULDRON_3D_TIP_REFERENCE_SCENE, TIP_FRAME_SIZE);
  if (!scene) {
    run->finish(pass);
    return;
  }
  std::string model_path = std::string("TipPivot/") + DRUMMEL_CAULDRON_NODE;
  if (!scene->has_node(model_path)) {
    run->failures.push_back(std::string("cauldron model node is missing from ") +
                            CAULDRON_3D_TIP_REFERENCE_SCENE);
    run->finish(pass);
    return;
  }
  const std::string output_dir = temp_folder(TIP_OUTPUT_DIR);
  std::string folder = create_folder(output_dir);
  if (!folder.empty()) {
    run->failures.push_back("could not create " + output_dir + ": " + folder);
    run->finish(pass);
    return;
  }
  render_tip_frames(run, output_dir, 0);
}

}  // namespace

void register_demo_render_tasks(engine::TaskRegistry& registry) {
  registry.add(engine::TaskRegistry::Kind::RENDER, POUR_TASK, run_chain_pour,
               "render the 3D cauldron chain pour demo, tipped, to "
               "/tmp/wendral-cauldron-chain-pour-demo ($TMPDIR for /tmp when set)");
  registry.add(engine::TaskRegistry::Kind::RENDER, TIP_TASK, run_tip_reference,
               "render the 16 tip frames of the 3D cauldron reference to "
               "/tmp/wendral-cauldron-3d-tip-gif/frames ($TMPDIR for /tmp when set)");
}

}  // namespace vellicor

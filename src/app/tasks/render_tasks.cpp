// Render tools: "screenshot" renders any registered scene offscreen (EGL,
// no display needed) and writes the frame as a PNG.
//
//   vellicor render screenshot --scene PATH --out FILE.png [--size WxH] [--frames N]
#include <memory>
#include <string>

#include "app/tasks/all_tasks.h"
#include "app/tasks/tool_flags.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/core/text.h"
#include "engine/image/image.h"
#include "engine/render/gl_context.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {

namespace {

using engine::TaskContext;

constexpr const char* SCREENSHOT_ARGS = "--scene PATH --out FILE.png [--size WxH] [--frames N]";
constexpr int MAX_SCREENSHOT_SIDE = 16384;

// The initial values of size and frames are what a run uses when --size or --frames is absent. An
// empty scene or out means that the required flag was not given.
struct ScreenshotOptions {
  std::string scene;
  std::string out;
  engine::Vector2i size{1280, 720};
  int frames = 3;
};

// "" when the arguments are good, else what is wrong with them.
std::string parse_screenshot_args(const std::vector<std::string>& args, ScreenshotOptions& o) {
  // On an error o may already be partly filled, so the caller must look at the returned text
  // before using it. The required flags are tested last, so a bad --size is reported ahead of a
  // missing --scene.
  const ToolFlags flags = parse_tool_flags(args, {"--scene", "--out", "--size", "--frames"});
  if (!flags.error.empty()) return flags.error;
  o.scene = flags.value("--scene");
  o.out = flags.value("--out");
  if (flags.has("--size")) {
    const auto size = parse_tool_size(flags.value("--size"), 1, MAX_SCREENSHOT_SIDE);
    if (!size)
      return "--size wants WxH with sides from 1 to " + std::to_string(MAX_SCREENSHOT_SIDE) +
             ", not " + flags.value("--size");
    o.size = *size;
  }
  if (flags.has("--frames")) {
    const std::string v = flags.value("--frames");
    auto n = engine::parse_int(v);
    // The test for a parsed number comes first because the others dereference n. The range is
    // settled before the cast to int below, so the cast cannot cut the value short.
    if (!n || *n < 1 || *n > MAX_TASK_WAIT_FRAMES)
      return "--frames wants a whole number from 1 to " + std::to_string(MAX_TASK_WAIT_FRAMES) +
             ", not " + v;
    o.frames = int(*n);
  }
  if (o.scene.empty()) return "--scene is required";
  if (o.out.empty()) return "--out is required";
  return "";
}

void run_screenshot(TaskContext& ctx) {
  ScreenshotOptions o;
  std::string bad = parse_screenshot_args(ctx.args(), o);
  if (!bad.empty()) {
    ctx.err() << "screenshot: " << bad << " (usage: vellicor render screenshot " << SCREENSHOT_ARGS
              << ")\n";
    ctx.finish(2);
    return;
  }
  engine::SceneTree* tree = ctx.tree();
  const engine::SceneRegistry* scenes = tree ? tree->get_scene_registry() : nullptr;
  // An unknown scene ends with 2, like bad arguments, and is found before any GL context is
  // requested. Failures from here on end with 1.
  if (!scenes || !scenes->has(o.scene)) {
    ctx.err() << "screenshot: unknown scene: " << o.scene << "\n";
    ctx.finish(2);
    return;
  }
  std::string gl_error;
  if (!engine::GlContext::ensure(&gl_error)) {
    ctx.err() << "screenshot: no offscreen GL context: " << gl_error << "\n";
    ctx.finish(1);
    return;
  }
  auto renderer =
      std::make_shared<engine::CanvasRenderer>(engine::CanvasRenderer::Output::OFFSCREEN);
  // Once attached, the renderer has to be detached on every way out: the failed build below does
  // it, and so does the frame callback.
  renderer->attach(*tree);
  tree->get_root()->set_size(o.size);
  std::unique_ptr<engine::Node> scene = scenes->instantiate(o.scene);
  if (!scene) {
    renderer->detach(*tree);
    ctx.err() << "screenshot: scene " << o.scene << " could not be built\n";
    ctx.finish(1);
    return;
  }
  tree->set_current_scene(std::move(scene));
  // The callback can run after this function has returned, so it holds its own copies of the
  // options and of the shared pointer that keeps the renderer alive. ctx and tree are not owned
  // here and must outlive the wait.
  ctx.wait_frames(o.frames, [&ctx, tree, renderer, o] {
    // The picture is fetched while the renderer is still attached. Detaching straight afterwards,
    // before any check, covers the error exits and the success exit alike.
    engine::Image image = renderer->get_root_image();
    renderer->detach(*tree);
    if (image.is_empty()) {
      ctx.err() << "screenshot: nothing was rendered\n";
      ctx.finish(1);
      return;
    }
    engine::FileResult saved = image.save_png(o.out);
    if (!saved.ok) {
      ctx.err() << "screenshot: " << saved.error << "\n";
      ctx.finish(1);
      return;
    }
    ctx.out() << "screenshot: wrote " << o.out << " (" << image.get_width() << "x"
              << image.get_height() << ", " << o.scene << ")\n";
    ctx.finish(0);
  });
}

}  // namespace

void register_render_tasks(engine::TaskRegistry& registry) {
  registry.add(engine::TaskRegistry::Kind::RENDER, "screenshot", run_screenshot,
               "render a scene offscreen to PNG: --scene PATH --out FILE.png [--size WxH] "
               "[--frames N]",
               SCREENSHOT_ARGS);
}

}  // namespace vellicor

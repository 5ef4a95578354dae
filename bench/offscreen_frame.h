// What the offscreen frame benches share: the GL check, a scene tree of a
// set size drawn by an offscreen canvas renderer, and the step-and-finish
// frame they time.
#pragma once

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/canvas/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "scenes/all_scenes.h"

namespace vellicor::bench {

// False, with the bench marked skipped, when no offscreen GL context can be
// made (a machine without a GPU or a virtual display).
inline bool gl_or_skip(benchmark::State& state) {
  std::string error;
  if (!engine::GlContext::ensure(&error) || !engine::Renderer::get()) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return false;
  }
  return true;
}

// The registry is the bench's to fill before open(), so a bench of one
// screen registers only what that screen needs; the renderer is attached at
// open(), after any root nodes, as the program itself does.
struct OffscreenFrame {
  engine::SceneRegistry scenes;
  engine::SceneTree tree;
  engine::CanvasRenderer renderer{engine::CanvasRenderer::Output::OFFSCREEN};

  explicit OffscreenFrame(engine::Vector2i size = engine::Vector2i(1280, 720)) {
    tree.get_root()->set_size(size);
  }
  ~OffscreenFrame() {
    if (attached_) renderer.detach(tree);
  }
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  // Every scene of the game, reachable by path from the tree; with the root
  // nodes too (the world clock) when the screen reads them.
  void register_game_scenes(bool with_root_nodes) {
    register_all_scenes(scenes);
    tree.set_scene_registry(&scenes);
    if (with_root_nodes) add_root_nodes(tree);
  }

  engine::Node* open(std::unique_ptr<engine::Node> scene, std::string path = "") {
    if (!attached_) renderer.attach(tree);
    attached_ = true;
    return tree.set_current_scene(std::move(scene), std::move(path));
  }
  engine::Node* open(const std::string& path) { return open(scenes.instantiate(path)); }

  // Steps without waiting, then lets the GPU drain: past the start-up
  // (shaders compiled, textures loaded, first layouts drawn).
  void settle(int frames) {
    for (int i = 0; i < frames; ++i) tree.step(1.0 / 60);
    glFinish();
  }

  // One whole frame: the step, the redraws it asks for and the canvas,
  // finished rather than just queued.
  void frame() {
    tree.step(1.0 / 60);
    glFinish();
  }

  double draw_calls() const { return double(renderer.last_stats().draw_calls); }

 private:
  bool attached_ = false;
};

}  // namespace vellicor::bench

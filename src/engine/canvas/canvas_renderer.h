// CanvasRenderer: draws a scene tree's canvases when attached as the tree's
// render hook (the last step of every frame). Sub-viewports render first,
// nested ones before the viewports that show them; then the root viewport,
// into the window's framebuffer or, offscreen, into a render target of its
// own that Viewport::get_image() reads back.
//
// Collection walks the tree in order, so within one layer and z index items
// keep tree order (parents before children). A hidden item hides its
// subtree; a parent that is no canvas item starts a fresh transform,
// modulate and z chain, like CanvasItem::get_global_transform().
#pragma once

#include <memory>
#include <vector>

#include "engine/render/frame_fence.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"

namespace vellicor::engine {

class RenderTarget;
class SubViewport;

class CanvasRenderer : public RenderHook {
 public:
  enum class Output { WINDOW, OFFSCREEN };
  explicit CanvasRenderer(Output output = Output::OFFSCREEN);
  ~CanvasRenderer() override;

  void render_frame(SceneTree& tree) override;
  // Drops the renderer's kept pictures and bakes: they were the old scene's.
  void scene_changed(SceneTree& tree) override;
  // Attaches to / detaches from `tree` (the tree keeps a plain pointer).
  void attach(SceneTree& tree);
  void detach(SceneTree& tree);

  Color get_clear_color() const { return clear_color_; }
  void set_clear_color(Color c) { clear_color_ = c; }
  Output get_output() const { return output_; }
  // The root's last frame (straight alpha, top row first); empty before one.
  Image get_root_image();
  int get_frames_rendered() const { return frames_; }
  // Draws `hz` frames a second into a window (0, the default: every frame),
  // each the one of the loop's frames nearest its due time; a frame in
  // between is not drawn and the window keeps showing the last one. For a screen at rest whose
  // motion is so slow that fewer frames show it the same. Offscreen output draws every frame
  // regardless.
  void set_frame_rate_cap(double hz) { frame_rate_cap_ = hz > 0 ? hz : 0.0; }
  double get_frame_rate_cap() const { return frame_rate_cap_; }
  // Window frames left undrawn under the cap.
  int get_frames_kept() const { return frames_kept_; }
  const RenderStats& last_stats() const { return stats_; }
  // Frames handed to the driver and not yet drawn: at most one, so memory
  // stays flat however many frames a run draws.
  int get_frames_in_flight() const { return fence_.pending(); }

  // The items of `viewport`'s canvases in draw order (sorted); the lists
  // point into the nodes, so use them before the tree changes.
  static std::vector<CanvasItemDraw> collect(Viewport& viewport);
  // Renders `viewport`'s canvases into `target` (null: the bound window).
  static void render_viewport(Viewport& viewport, RenderTarget* target, Color clear);

 private:
  Output output_;
  Color clear_color_{0, 0, 0, 1};
  std::shared_ptr<RenderTarget> root_target_;
  Vector2i root_size_;
  int frames_ = 0;
  int frames_kept_ = 0;
  double time_ = 0.0;
  double frame_rate_cap_ = 0.0;
  double next_due_ = 0.0;  // under a cap: when the next frame is to be drawn
  bool warned_ = false;
  RenderStats stats_;
  FrameFence fence_{1};
};

// The canvas renderer attached to `tree`, or null.
CanvasRenderer* get_canvas_renderer(const SceneTree* tree);

// A pass that draws what a viewport holds besides its canvases (the 3D
// nodes of engine_three_d, which installs it) before them. It starts the
// frame itself (Renderer::begin, clearing to `clear`) and returns true when
// it drew; the canvases are then drawn over it without another clear. The
// canvas layer knows nothing of 3D; this is its only seam to it.
using ViewportScenePass = bool (*)(Viewport& viewport, RenderTarget* target, Color clear);
void set_viewport_scene_pass(ViewportScenePass pass);
ViewportScenePass get_viewport_scene_pass();

}  // namespace vellicor::engine

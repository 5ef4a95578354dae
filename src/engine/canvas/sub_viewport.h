// SubViewport: a viewport of its own size whose subtree renders into a
// texture (get_texture()) that a sprite or texture rect shows. Its canvas,
// cameras and layers are its own; the parent's camera does not reach in.
// With a transparent background it clears to alpha 0, and the premultiplied
// target composites without dark fringes.
#pragma once

#include <memory>

#include "engine/render/render_target.h"
#include "engine/scene/viewport.h"

namespace vellicor::engine {

class SubViewport : public Viewport {
 public:
  enum class UpdateMode {
    DISABLED,             // never rendered (the texture keeps what it had)
    ONCE,                 // rendered in the next frame, then DISABLED
    WHEN_VISIBLE,         // while the canvas item holding it (if any) is visible
    WHEN_PARENT_VISIBLE,  // the same test; kept as its own name for callers
    ALWAYS,
  };

  SubViewport();
  explicit SubViewport(std::string name);
  ~SubViewport() override;
  std::string get_class_name() const override { return "SubViewport"; }

  bool has_transparent_background() const { return transparent_bg_; }
  void set_transparent_background(bool on) { transparent_bg_ = on; }
  // Used when the background is not transparent.
  Color get_clear_color() const { return clear_color_; }
  void set_clear_color(Color c) { clear_color_ = c; }
  UpdateMode get_update_mode() const { return update_mode_; }
  void set_update_mode(UpdateMode mode) { update_mode_ = mode; }

  // The picture of the last render, sized like the viewport (known without GL).
  std::shared_ptr<ViewportTexture> get_texture();
  const std::shared_ptr<RenderTarget>& get_render_target();

  // Whether the canvas renderer should draw it this frame (and, for ONCE,
  // that it did).
  bool wants_render() const;
  void mark_rendered();

 private:
  std::shared_ptr<RenderTarget> target_;
  Color clear_color_{0, 0, 0, 1};
  UpdateMode update_mode_ = UpdateMode::WHEN_VISIBLE;
  bool transparent_bg_ = false;
};

}  // namespace vellicor::engine

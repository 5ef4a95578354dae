// RenderTarget: an offscreen colour buffer (RGBA8, premultiplied alpha) that
// a viewport draws into, and ViewportTexture, the Texture view of it that a
// sprite or texture rect shows. The texture knows its size with no GL.
#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace vellicor::engine {

class RenderTarget;

class ViewportTexture : public Texture {
 public:
  std::string get_class_name() const override { return "ViewportTexture"; }
  Vector2i get_pixel_size() const override;
  // Reads the target back (needs the live GL context; empty otherwise).
  Image get_image() const override;
  unsigned gl_texture() override;
  bool is_flipped_y() const override { return true; }

 private:
  friend class RenderTarget;
  std::weak_ptr<RenderTarget> target_;
  Vector2i size_;
};

class RenderTarget : public std::enable_shared_from_this<RenderTarget> {
 public:
  static std::shared_ptr<RenderTarget> create(Vector2i size);
  ~RenderTarget();
  Vector2i get_size() const { return size_; }
  void set_size(Vector2i size);
  // Makes the GL objects when missing or resized; false without GL.
  bool prepare();
  // A target has no depth and stencil buffer (four more bytes a pixel,
  // which bakes, kept pictures and the 2D renderer never read) until a 3D
  // pass asks for one; the next prepare() makes it, clearing the target.
  void want_depth();
  bool has_depth() const { return with_depth_; }
  unsigned framebuffer() const { return fbo_.valid() ? fbo_.id : 0; }
  unsigned color_texture() const { return color_.valid() ? color_.id : 0; }
  const std::shared_ptr<ViewportTexture>& get_texture();
  // Whether anything was drawn into it since it was made or resized.
  bool has_content() const { return has_content_; }
  void set_has_content(bool v) { has_content_ = v; }
  // Straight alpha, top row first; empty without GL.
  Image read_image();

 private:
  RenderTarget() = default;
  Vector2i size_;
  Vector2i gl_size_;
  GlName fbo_;
  GlName color_;
  GlName depth_;
  bool with_depth_ = false;
  bool has_content_ = false;
  std::shared_ptr<ViewportTexture> texture_;
};

// Reads the bound framebuffer's `size` pixels: straight alpha, top row first.
Image read_framebuffer(Vector2i size);

}  // namespace vellicor::engine

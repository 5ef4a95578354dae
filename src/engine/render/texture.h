// Textures: pictures the renderer samples. An ImageTexture keeps its Image in
// memory and uploads to GL only when first drawn, so sizes and get_image()
// work with no GL context at all. GL copies hold premultiplied alpha.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/image/image.h"
#include "engine/render/gl_context.h"
#include "engine/render/texture_coverage.h"

namespace vellicor::engine {

class Texture : public Object {
 public:
  std::string get_class_name() const override { return "Texture"; }
  virtual Vector2i get_pixel_size() const = 0;
  int get_width() const { return get_pixel_size().x; }
  int get_height() const { return get_pixel_size().y; }
  Vector2 get_size() const { return get_pixel_size().to_vector2(); }
  // The pixels with straight alpha (a viewport's texture needs a GL context
  // for this; without one the image is empty).
  virtual Image get_image() const = 0;
  // The GL texture to sample, uploaded or refreshed as needed; 0 when there is
  // nothing to show. Needs the live GL context.
  virtual unsigned gl_texture() = 0;
  // Render targets are stored bottom row first (GL's way); drawing flips them.
  virtual bool is_flipped_y() const { return false; }
  // Every pixel fully opaque, so whatever lies under the texture is hidden.
  // False when unknown.
  virtual bool is_opaque() const { return false; }
  // The smallest pixel rectangle outside which every pixel is fully
  // transparent (the whole texture when unknown), so a draw can leave out
  // what would add nothing.
  virtual Rect2i get_ink_rect() const { return Rect2i(Vector2i(), get_pixel_size()); }
  // Where a large picture holds ink and where it is opaque (null when
  // unknown or not worth knowing: small pictures are drawn whole).
  virtual const TextureCoverage* get_coverage() const { return nullptr; }

  // The asset path the texture was loaded from ("" for a made one).
  const std::string& get_path() const { return path_; }
  void set_path(const std::string& path) { path_ = path; }
  // Nearest-neighbour sampling instead of linear (pixel art, probes).
  bool filter_nearest = false;

 private:
  std::string path_;
};

class ImageTexture : public Texture {
 public:
  ~ImageTexture() override;
  std::string get_class_name() const override { return "ImageTexture"; }
  static std::shared_ptr<ImageTexture> create_from_image(const Image& image);
  // Takes the pixels over without a copy.
  static std::shared_ptr<ImageTexture> create_from_image(Image&& image);
  // Replaces the pixels; the GL copy is refreshed at the next draw.
  void update(const Image& image);
  Vector2i get_pixel_size() const override { return size_; }
  Image get_image() const override { return image(); }
  const Image& image() const;
  // Pixels to change in place; the GL copy is refreshed at the next draw.
  Image& edit_image();
  // Channels that are data rather than colour (a mask whose alpha is a
  // channel of its own) go to GL as stored: premultiplying would wipe the
  // colour channels wherever alpha is 0. Shaders then sample them unchanged.
  bool is_data_texture() const { return data_texture_; }
  void set_data_texture(bool on) {
    if (on != data_texture_) dirty_ = true;
    data_texture_ = on;
  }
  unsigned gl_texture() override;
  bool is_uploaded() const { return gl_.valid(); }
  bool is_opaque() const override;
  Rect2i get_ink_rect() const override;
  const TextureCoverage* get_coverage() const override;
  // Pictures with at least this many pixels know their coverage.
  static constexpr int COVERAGE_MIN_PIXELS = 256 * 256;

  // A picture that can be read again (from its file) lets go of its pixels
  // once they are uploaded: the driver holds its own copy, and a second one
  // in memory would only be read by whoever asks for the pixels. Asking
  // (image(), get_image(), edit_image()) reads them again with `reload` and
  // keeps them from then on; so does a new context that needs them. Without
  // a reloader the pixels stay.
  void set_reloader(std::function<Image()> reload);
  bool holds_pixels() const { return !pixels_released_; }

 private:
  void look_at_pixels() const;
  void restore_pixels() const;

  mutable Image image_;
  Vector2i size_;
  bool data_texture_ = false;
  mutable std::function<Image()> reload_;
  mutable bool pixels_released_ = false;
  // What the pixels hold, found on first asking and forgotten with them.
  mutable bool looked_ = false;
  mutable bool opaque_ = false;
  mutable Rect2i ink_rect_;
  mutable TextureCoverage coverage_;
  GlName gl_;
  bool dirty_ = true;
};

// Deletes a GL texture name when it belongs to the live context.
void release_gl_texture(GlName& name);

}  // namespace vellicor::engine

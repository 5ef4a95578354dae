/*
 * Keeps a picture's pixels in memory and copies them to GL on demand. Changes to the pixels only
 * mark the texture dirty, and gl_texture() does the upload. With a reloader set, that upload
 * empties image_, and restore_pixels() fills it again when a reader, an edit or another upload
 * needs it. Facts about opacity and ink are worked out once by look_at_pixels() and outlive the
 * release, so asking for them later does not read the file again.
 */
#include "engine/render/texture.h"

#include <epoxy/gl.h>

namespace vellicor::engine {

// A name that is not valid is forgotten without a GL call, and the reset makes a second release
// harmless.
void release_gl_texture(GlName& name) {
  if (name.valid()) {
    GLuint id = name.id;
    glDeleteTextures(1, &id);
  }
  name = GlName();
}

ImageTexture::~ImageTexture() {
  release_gl_texture(gl_);
}

std::shared_ptr<ImageTexture> ImageTexture::create_from_image(const Image& image) {
  // The temporary copy selects the overload that takes pixels over, so the caller's image is
  // untouched.
  return create_from_image(Image(image));
}

std::shared_ptr<ImageTexture> ImageTexture::create_from_image(Image&& image) {
  auto t = std::make_shared<ImageTexture>();
  t->size_ = image.get_size();
  t->image_ = std::move(image);
  return t;
}

void ImageTexture::update(const Image& image) {
  image_ = image;
  size_ = image_.get_size();
  // Were this left true, the next restore_pixels() would overwrite the new picture.
  pixels_released_ = false;
  reload_ = nullptr;  // the file no longer holds these pixels
  dirty_ = true;
  looked_ = false;
}

void ImageTexture::set_reloader(std::function<Image()> reload) {
  reload_ = std::move(reload);
}

void ImageTexture::restore_pixels() const {
  if (!pixels_released_) return;
  image_ = reload_ ? reload_() : Image();
  // A file that changed size since cannot stand in for these pixels.
  if (image_.get_size() != size_) image_ = Image::create(size_.x, size_.y);
  pixels_released_ = false;
}

const Image& ImageTexture::image() const {
  if (pixels_released_) {
    restore_pixels();
    reload_ = nullptr;  // someone reads them: they stay
  }
  return image_;
}

Image& ImageTexture::edit_image() {
  // Must come before the reloader is dropped, since restoring released pixels calls it.
  restore_pixels();
  reload_ = nullptr;  // edited pixels are the only copy
  dirty_ = true;
  looked_ = false;
  return image_;
}

void ImageTexture::look_at_pixels() const {
  if (looked_) return;
  restore_pixels();
  looked_ = true;
  // 256 x 256 just reaches the limit; 300 x 200, at 60000 pixels, takes the plain scan below.
  if (size_.x * size_.y >= COVERAGE_MIN_PIXELS && !image_.is_empty()) {
    coverage_ = TextureCoverage::of(image_);
    opaque_ = coverage_.all_opaque;
    ink_rect_ = coverage_.used;
    return;
  }
  coverage_ = TextureCoverage();
  const std::vector<uint8_t>& px = image_.get_data();
  bool all = !image_.is_empty();
  for (size_t i = 3; all && i < px.size(); i += 4) all = px[i] == 255;
  opaque_ = all;
  ink_rect_ = all ? Rect2i(Vector2i(), image_.get_size()) : image_.get_used_rect();
  // A small opaque picture still reports one whole rectangle; one with transparency leaves both
  // lists empty, so get_coverage() returns null.
  if (all) coverage_.opaque = coverage_.ink = {ink_rect_};
}

bool ImageTexture::is_opaque() const {
  look_at_pixels();
  return opaque_;
}

const TextureCoverage* ImageTexture::get_coverage() const {
  look_at_pixels();
  return coverage_.ink.empty() && coverage_.opaque.empty() ? nullptr : &coverage_;
}

Rect2i ImageTexture::get_ink_rect() const {
  look_at_pixels();
  return ink_rect_;
}

unsigned ImageTexture::gl_texture() {
  if (size_.x <= 0 || size_.y <= 0 || GlContext::live_generation() == 0) return 0;
  if (!gl_.valid()) {
    GLuint id = 0;
    glGenTextures(1, &id);
    gl_ = GlName{id, GlContext::live_generation()};
    // A new name has no storage yet, so even unchanged pixels must be uploaded.
    dirty_ = true;
  }
  if (dirty_) {
    restore_pixels();
    look_at_pixels();  // before the pixels may go
    // Pixels that can be read again are premultiplied in place and let go
    // after the upload; others are uploaded from a premultiplied copy.
    const bool release = bool(reload_);
    Image copy;
    Image& pm = release ? image_ : (copy = image_);
    if (!data_texture_) pm.premultiply_alpha();
    glBindTexture(GL_TEXTURE_2D, gl_.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pm.get_width(), pm.get_height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pm.get_data().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (release) {
      image_ = Image();
      pixels_released_ = true;
    }
    dirty_ = false;
  }
  glBindTexture(GL_TEXTURE_2D, gl_.id);
  // Set on every call because filter_nearest can change without marking the texture dirty. Neither
  // filter uses mipmaps, and only level 0 is uploaded.
  GLint f = filter_nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  return gl_.id;
}

}  // namespace vellicor::engine

/*
 * Coverage bytes gather in memory through write() and go to the driver when gl_texture() is asked
 * for the name: the whole page the first time in a context, then just the band of rows touched
 * since. The pixels stay in memory, so a page outlives its context and is uploaded afresh in the
 * next one.
 */
#include "engine/render/glyph_page.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace vellicor::engine {

GlyphPage::GlyphPage(int size) : size_(std::max(1, size)), px_(size_t(size_) * size_, 0) {}

GlyphPage::~GlyphPage() {
  release_gl_texture(gl_);
}

Image GlyphPage::get_image() const {
  std::vector<uint8_t> rgba(px_.size() * 4, 255);
  for (size_t i = 0; i < px_.size(); ++i) rgba[i * 4 + 3] = px_[i];
  return Image::from_rgba8(size_, size_, std::move(rgba));
}

// The block is clipped to the page and the source start moves with it: at x = -2 with w = 5,
// columns 0 to 2 take bytes 2 to 4 of each row.
void GlyphPage::write(Vector2i at, int w, int h, const uint8_t* src, int pitch) {
  const int x0 = std::clamp(at.x, 0, size_), y0 = std::clamp(at.y, 0, size_);
  const int x1 = std::clamp(at.x + w, 0, size_), y1 = std::clamp(at.y + h, 0, size_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int y = y0; y < y1; ++y)
    std::memcpy(&px_[size_t(y) * size_ + x0], src + (y - at.y) * pitch + (x0 - at.x),
                size_t(x1 - x0));
  if (dirty_y0_ >= dirty_y1_) {
    dirty_y0_ = y0;
    dirty_y1_ = y1;
  } else {
    dirty_y0_ = std::min(dirty_y0_, y0);
    dirty_y1_ = std::max(dirty_y1_, y1);
  }
}

unsigned GlyphPage::gl_texture() {
  if (GlContext::live_generation() == 0) return 0;
  if (!gl_.valid()) {
    GLuint id = 0;
    glGenTextures(1, &id);
    gl_ = GlName{id, GlContext::live_generation()};
    uploaded_ = false;
  }
  glBindTexture(GL_TEXTURE_2D, gl_.id);
  // Rows are packed with no padding; the default alignment of 4 would skew a page whose size is
  // not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!uploaded_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, px_.data());
    const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    uploaded_ = true;
  } else if (dirty_y0_ < dirty_y1_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirty_y0_, size_, dirty_y1_ - dirty_y0_, GL_RED,
                    GL_UNSIGNED_BYTE, &px_[size_t(dirty_y0_) * size_]);
  }
  dirty_y0_ = dirty_y1_ = 0;
  GLint f = filter_nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  return gl_.id;
}

}  // namespace vellicor::engine

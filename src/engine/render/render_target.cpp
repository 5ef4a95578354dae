/*
 * Makes a target's GL objects lazily: creating or resizing a RenderTarget records a size, and
 * prepare() brings the texture and framebuffer up to it. A large colour-only target that dies
 * parks its names in g_spares, where a later prepare() of exactly that size finds them. A
 * ViewportTexture holds its target weakly, so it may outlive it and then yields texture 0 and an
 * empty image. The framebuffer bound before prepare() or read_image() is bound again afterwards,
 * so both can run in the middle of another target's pass.
 */
#include "engine/render/render_target.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace vellicor::engine {

namespace {

// Window-sized targets come and go with the screens (a kept picture, a
// bake, a shader's pattern): a freed one waits here a while for the next of
// its size, so its pixels are not made anew, nor its block left as a hole
// in the heap (a software rasteriser keeps them there).
struct SpareTarget {
  GlName fbo;
  GlName color;
  Vector2i size;
  // The value of g_prepares at parking, so age is counted in prepares, not in frames or seconds.
  uint64_t parked = 0;
};
// Oldest first: parking appends, so the front is the one to evict when the list is full.
std::vector<SpareTarget> g_spares;
// Moves only when a target has to make or adopt GL objects; an up-to-date target returns from
// prepare() before the count, so it ages no spare.
uint64_t g_prepares = 0;
constexpr size_t MAX_SPARES = 4;
// 65,536 pixels: a 256x256 target is parked, a 640x100 one (64,000) is deleted.
constexpr int64_t MIN_SPARE_PIXELS = 256 * 256;
// Targets prepared since a spare was parked before it goes.
constexpr uint64_t SPARE_KEEP = 600;

void drop_spare(SpareTarget& s) {
  if (s.fbo.valid()) glDeleteFramebuffers(1, &s.fbo.id);
  release_gl_texture(s.color);
}

void drop_stale_spares() {
  std::erase_if(g_spares, [](SpareTarget& s) {
    // A spare parked at count 100 is still kept at 700 and goes at 701.
    const bool stale = !s.color.valid() || g_prepares - s.parked > SPARE_KEEP;
    if (stale) drop_spare(s);
    return stale;
  });
}

}  // namespace

Vector2i ViewportTexture::get_pixel_size() const {
  if (auto t = target_.lock()) return t->get_size();
  // The target is gone: this is the size it had when get_texture() was last called.
  return size_;
}

Image ViewportTexture::get_image() const {
  if (auto t = target_.lock()) return t->read_image();
  return Image();
}

unsigned ViewportTexture::gl_texture() {
  auto t = target_.lock();
  // Preparing here lets a target that was never drawn into show as transparent. The texture stays
  // bound to the active unit, which callers rely on.
  if (!t || !t->prepare()) return 0;
  unsigned id = t->color_texture();
  glBindTexture(GL_TEXTURE_2D, id);
  // Set on every call, because the flag can change and a texture made or adopted by prepare()
  // carries other filters.
  GLint f = filter_nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  return id;
}

std::shared_ptr<RenderTarget> RenderTarget::create(Vector2i size) {
  std::shared_ptr<RenderTarget> t(new RenderTarget());
  t->size_ = Vector2i(std::max(1, size.x), std::max(1, size.y));
  return t;
}

RenderTarget::~RenderTarget() {
  // Parked only when the storage really has size_ (a resize not yet prepared leaves the old one)
  // and no depth buffer hangs on the framebuffer, since a spare records none. Ownership passes to
  // the list, hence the return before the deletes.
  if (!with_depth_ && fbo_.valid() && color_.valid() && gl_size_ == size_ &&
      int64_t(size_.x) * size_.y >= MIN_SPARE_PIXELS) {
    if (g_spares.size() >= MAX_SPARES) {
      drop_spare(g_spares.front());
      g_spares.erase(g_spares.begin());
    }
    g_spares.push_back({fbo_, color_, size_, g_prepares});
    return;
  }
  if (fbo_.valid()) glDeleteFramebuffers(1, &fbo_.id);
  if (depth_.valid()) glDeleteRenderbuffers(1, &depth_.id);
  release_gl_texture(color_);
}

void RenderTarget::set_size(Vector2i size) {
  size = Vector2i(std::max(1, size.x), std::max(1, size.y));
  if (size == size_) return;
  size_ = size;
  // The old storage stays until the next prepare() sees gl_size_ differ.
  has_content_ = false;
}

const std::shared_ptr<ViewportTexture>& RenderTarget::get_texture() {
  if (!texture_) {
    texture_ = std::make_shared<ViewportTexture>();
    texture_->target_ = weak_from_this();
  }
  texture_->size_ = size_;
  return texture_;
}

void RenderTarget::want_depth() {
  if (with_depth_) return;
  with_depth_ = true;
  // Sizes are clamped to at least 1x1, so a zero gl_size_ never matches and forces the rebuild.
  gl_size_ = Vector2i();  // made again, with the buffer
}

bool RenderTarget::prepare() {
  if (GlContext::live_generation() == 0) return false;
  if (fbo_.valid() && gl_size_ == size_) return true;
  ++g_prepares;
  drop_stale_spares();
  GLint prev_fbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev_fbo);
  // Only a target with no names of its own adopts a spare; a resized one gives its existing
  // texture new storage below.
  if (!with_depth_ && !fbo_.valid() && !color_.valid()) {
    for (size_t i = 0; i < g_spares.size(); ++i) {
      if (g_spares[i].size != size_) continue;
      fbo_ = g_spares[i].fbo;
      color_ = g_spares[i].color;
      g_spares.erase(g_spares.begin() + ptrdiff_t(i));
      // Handed over as new: transparent, not with the last user's pixels.
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev_fbo));
      gl_size_ = size_;
      return true;
    }
  }
  uint64_t gen = GlContext::live_generation();
  if (!color_.valid()) {
    GLuint id = 0;
    glGenTextures(1, &id);
    color_ = GlName{id, gen};
  }
  if (!fbo_.valid()) {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    fbo_ = GlName{id, gen};
  }
  if (with_depth_ && !depth_.valid()) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    depth_ = GlName{id, gen};
  }
  glBindTexture(GL_TEXTURE_2D, color_.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (with_depth_) {
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.id);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size_.x, size_.y);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id, 0);
  if (with_depth_) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depth_.id);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A new buffer starts transparent, not with whatever memory held.
  glClearColor(0, 0, 0, 0);
  glClear(with_depth_ ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                      : GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev_fbo));
  gl_size_ = size_;
  return ok;
}

Image RenderTarget::read_image() {
  if (!prepare()) return Image();
  GLint prev_fbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_.id);
  Image img = read_framebuffer(size_);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev_fbo));
  return img;
}

Image read_framebuffer(Vector2i size) {
  if (size.x <= 0 || size.y <= 0) return Image();
  std::vector<uint8_t> px(size_t(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // Flipped in place, a row at a time: a second copy of the frame would be
  // the screenshot tool's peak.
  const size_t row = size_t(size.x) * 4;
  std::vector<uint8_t> held(row);
  // Rows arrive bottom first. With 5 rows this swaps 0 with 4 and 1 with 3, and row 2 stays.
  for (int y = 0, z = size.y - 1; y < z; ++y, --z) {
    uint8_t* a = px.data() + size_t(y) * row;
    uint8_t* b = px.data() + size_t(z) * row;
    std::memcpy(held.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, held.data(), row);
  }
  Image img = Image::from_rgba8(size.x, size.y, std::move(px));
  // The buffer holds colour already multiplied by alpha, while the image returned is in straight
  // alpha.
  img.unpremultiply_alpha();
  return img;
}

}  // namespace vellicor::engine

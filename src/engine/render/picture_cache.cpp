#include "engine/render/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <epoxy/gl.h>

#include "engine/render/bake_cache.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"

namespace vellicor::engine {

struct PictureCache::Entry {
  // The run's drawing last frame, and the one the picture shows.
  uint64_t last_hash = 0;
  uint64_t picture_hash = 0;
  // Where canvas point (0, 0) stood on the target when the picture was painted.
  Vector2 painted_origin;
  Rect2i pixels;  // the picture's texels, as target pixels at paint time
  uint64_t used = 0;
  std::shared_ptr<RenderTarget> target;
  DrawList draw;                  // the texture draw that stands in for the run
  std::unique_ptr<Entry> ground;  // a base's bottom item alone
};

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() = default;

void PictureCache::clear() {
  entries_.clear();
  base_ = nullptr;
  base_view_ = nullptr;
}

namespace {

bool can_join(const CanvasItemDraw& item) {
  if (!item.picture_cached || !item.list || item.list->commands().empty()) return false;
  const Shader* shader = item.material ? item.material->get_shader().get() : nullptr;
  return !shader ||
         (!shader->reads_screen() && shader->get_code().find("TIME") == std::string::npos);
}

bool same_canvas(const CanvasItemDraw& a, const CanvasItemDraw& b) {
  const Transform2D& s = a.screen_to_world;
  const Transform2D& t = b.screen_to_world;
  return a.layer == b.layer && s.x == t.x && s.y == t.y && s.origin == t.origin;
}

// A word at a time: the runs hashed every frame hold thousands of vertices.
uint64_t mix(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; bytes >= 8; bytes -= 8, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
  }
  for (; bytes > 0; --bytes, ++p) h = (h ^ *p) * 1099511628211ull;
  return h;
}

template <typename T>
uint64_t mix_value(uint64_t h, const T& v) {
  return mix(h, &v, sizeof v);
}

}  // namespace

bool PictureCache::paint(Entry& e, const CanvasItemDraw* run, size_t count, const void* view,
                         Rect2i pixels, Color clear, const Entry* ground) {
  Renderer* r = Renderer::get();
  if (!r) return false;
  if (!e.target) e.target = RenderTarget::create(pixels.size);
  // Each item, and below the pixel origin, moved so target pixel
  // `pixels.position` lands on texel 0. A ground, painted at the same
  // origin of the canvas, stands for the first item.
  const Vector2 p0 = pixels.position.to_vector2();
  const size_t first = ground ? 1 : 0;
  std::vector<CanvasItemDraw> moved(run + first, run + count);
  for (CanvasItemDraw& it : moved) {
    move_to_picture_origin(it, p0);
    it.picture_cached = false;
  }
  // A bakeable item inside is drawn from the view's own bake, as it would
  // be on the target.
  r->bake_cache().apply(moved, view, pixels.size);
  r->begin(e.target.get(), pixels.size, clear);
  if (ground) copy_picture(*ground, ground->pixels.position - pixels.position, pixels.size);
  r->set_pixel_origin(p0);
  r->draw_items(moved);
  r->end();
  e.target->get_texture()->filter_nearest = true;
  e.pixels = pixels;
  ++paints_;
  return true;
}

PictureCache::Look PictureCache::look(const CanvasItemDraw* run, size_t count,
                                      const Transform2D& to_screen, const Color* base_clear,
                                      Vector2i size) {
  // The run's drawing on its canvas: what a moved canvas leaves unchanged.
  scratch_.clear();
  for (size_t i = 0; i < count; ++i) {
    const CanvasItemDraw& it = run[i];
    TessellateParams p{it.on_canvas, it.modulate, it.material, Transform2D()};
    tessellate(*it.list, p, scratch_);
  }
  Look l;
  if (scratch_.vertices.empty()) return l;
  uint64_t hash = 1469598103934665603ull;
  hash = mix(hash, scratch_.vertices.data(), scratch_.vertices.size() * sizeof(Vertex));
  hash = mix(hash, scratch_.indices.data(), scratch_.indices.size() * sizeof(uint32_t));
  for (const DrawSpan& s : scratch_.spans) {
    hash = mix_value(hash, s.texture);
    hash = mix_value(hash, s.material);
    hash = mix_value(hash, s.material ? s.material->get_revision() : 0);
    hash = mix_value(hash, s.index_count);
  }
  hash = mix_value(hash, to_screen.x);
  hash = mix_value(hash, to_screen.y);
  // A base holds its target's clear colour in every texel it leaves.
  hash = mix_value(hash, base_clear != nullptr);
  hash = mix_value(hash, base_clear ? *base_clear : Color(0, 0, 0, 0));
  l.hash = hash;
  // The run's bounds on the target now, and the whole pixels of them it shows.
  const Rect2 on_canvas = scratch_.bounds();
  const Vector2 corner_a = to_screen.xform(on_canvas.position);
  const Vector2 corner_b = to_screen.xform(on_canvas.end());
  l.bounds = Rect2(corner_a, corner_b - corner_a).abs();
  l.shown = whole_pixels_within(l.bounds, Rect2i(Vector2i(), size));
  return l;
}

// Whether `e`'s picture shows `l` with the canvas where `origin` puts it,
// and the whole pixels it is to be drawn moved by.
bool PictureCache::shows(const Entry& e, const Look& l, Vector2 origin, Vector2& moved) {
  if (!e.target || e.picture_hash != l.hash) return false;
  const Vector2 d = origin - e.painted_origin;
  moved = Vector2(std::round(d.x), std::round(d.y));
  const Rect2i at(e.pixels.position + Vector2i(int(moved.x), int(moved.y)), e.pixels.size);
  return at.encloses(l.shown);
}

bool PictureCache::swap_run(const CanvasItemDraw* run, size_t count, const void* view,
                            Vector2i size, const Color* base_clear,
                            std::vector<CanvasItemDraw>& out) {
  const Transform2D& to_world = run[0].screen_to_world;
  const Transform2D to_screen = to_world.affine_inverse();
  if (to_screen.x.y != 0.0f || to_screen.y.x != 0.0f) return false;
  const Look l = look(run, count, to_screen, base_clear, size);
  if (l.shown.size.x <= 0) return false;
  const Color clear = base_clear ? *base_clear : Color(0, 0, 0, 0);
  // A texel more on every side than the run reaches, so a picture moved by
  // the canvas's movement rounded to whole pixels still holds all of it.
  const Rect2i grown = Rect2i(Vector2i(), size).grow(MARGIN);

  std::unique_ptr<Entry>& slot = entries_[{view, run[0].list}];
  if (!slot) slot = std::make_unique<Entry>();
  Entry& e = *slot;
  e.used = frame_;
  const bool steady = e.last_hash == l.hash;
  e.last_hash = l.hash;

  Vector2 moved;
  const bool kept = shows(e, l, to_screen.origin, moved);
  // A base of several items keeps its bottom one's picture too: when only
  // what lies over it changes, the frame copies that and draws the rest,
  // and the whole is painted again from it, not from the start. It is used
  // only at the origin of the canvas it was painted at: the rest would be
  // drawn over it a part of a pixel off.
  Entry* ground = nullptr;
  if (base_clear && count > 1 && !kept) {
    if (!e.ground) e.ground = std::make_unique<Entry>();
    Entry& g = *e.ground;
    // (A steady whole has a steady bottom item.)
    const Look gl = look(run, 1, to_screen, base_clear, size);
    Vector2 g_moved;
    if (gl.shown.size.x > 0 && shows(g, gl, to_screen.origin, g_moved) &&
        g.painted_origin == to_screen.origin) {
      ground = &g;
    } else if (steady && gl.shown.size.x > 0 &&
               paint(g, run, 1, view, whole_pixels_within(gl.bounds, grown, 1), clear, nullptr)) {
      g.picture_hash = gl.hash;
      g.painted_origin = to_screen.origin;
      ground = &g;
    }
  }

  if (kept) {
    // Keeps the bakes of the bakeable materials inside the picture alive
    // for its next paint (a paper baked afresh costs a software rasteriser
    // far more than the picture saves in a frame).
    std::vector<CanvasItemDraw> inside;
    for (size_t i = 0; i < count; ++i) {
      if (run[i].material && run[i].material->is_bakeable()) inside.push_back(run[i]);
    }
    if (!inside.empty()) Renderer::get()->bake_cache().apply(inside, view, size);
  } else if (steady &&
             paint(e, run, count, view, whole_pixels_within(l.bounds, grown, 1), clear, ground)) {
    e.picture_hash = l.hash;
    e.painted_origin = to_screen.origin;
    moved = Vector2();
  } else {
    if (steady) e.target.reset();  // it could not be painted
    if (!ground) return false;
    // The ground as the base, the rest drawn as it is over it.
    base_ = ground;
    base_view_ = view;
    base_at_ = ground->pixels.position;
    out.insert(out.end(), run + 1, run + count);
    return true;
  }
  if (base_clear) {
    base_ = &e;
    base_view_ = view;
    base_at_ = e.pixels.position + Vector2i(int(moved.x), int(moved.y));
    return true;
  }
  e.draw.clear();
  const Rect2 dst(e.pixels.position.to_vector2() + moved, e.pixels.size.to_vector2());
  e.draw.add_texture_rect_region(e.target->get_texture(), dst,
                                 Rect2(Vector2(), e.pixels.size.to_vector2()));
  CanvasItemDraw picture;
  picture.list = &e.draw;
  picture.layer = run[0].layer;
  picture.z = run[0].z;
  picture.screen_to_world = to_world;
  out.push_back(picture);
  return true;
}

void PictureCache::copy_picture(const Entry& e, Vector2i at, Vector2i size) {
  // Only the texels that land on the target: a copy that reaches past it
  // (the picture's margin) is drawn by the driver as a textured quad, which
  // for a window-sized picture costs a software rasteriser about ten times
  // the plain copy of rows an in-bounds one gets.
  const Rect2i on = Rect2i(at, e.pixels.size).intersection(Rect2i(Vector2i(), size));
  if (on.size.x <= 0 || on.size.y <= 0) return;
  GLint drawing_into = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing_into);
  // Rows count from the bottom in GL: the picture's texel row 0 is its last
  // pixel row, and a target's row 0 its last one.
  const Vector2i from = on.position - at;  // in the picture, top row first
  const int src_y0 = e.pixels.size.y - from.y - on.size.y;
  const int dst_y0 = size.y - on.position.y - on.size.y;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, e.target->framebuffer());
  glBlitFramebuffer(from.x, src_y0, from.x + on.size.x, src_y0 + on.size.y, on.position.x, dst_y0,
                    on.position.x + on.size.x, dst_y0 + on.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(drawing_into));
}

bool PictureCache::draw_base(const void* view, Vector2i size) {
  if (!base_ || base_view_ != view || !base_->target || !base_->target->framebuffer()) return false;
  copy_picture(*base_, base_at_, size);
  return true;
}

bool PictureCache::base_covers(const void* view, Vector2i size) const {
  if (!base_ || base_view_ != view || !base_->target || !base_->target->framebuffer()) return false;
  return Rect2i(base_at_, base_->pixels.size).encloses(Rect2i(Vector2i(), size));
}

void PictureCache::apply(std::vector<CanvasItemDraw>& items, const void* view, Vector2i size,
                         const Color* clear) {
  ++frame_;
  if (base_view_ == view) {
    base_ = nullptr;
    base_view_ = nullptr;
  }
  auto stale = [this](const auto& kv) { return frame_ - kv.second->used > uint64_t(KEEP_FRAMES); };
  if (std::none_of(items.begin(), items.end(), can_join)) {
    std::erase_if(entries_, stale);
    return;
  }
  std::vector<CanvasItemDraw> out;
  out.reserve(items.size());
  for (size_t i = 0; i < items.size();) {
    if (!can_join(items[i])) {
      out.push_back(items[i++]);
      continue;
    }
    size_t end = i + 1;
    while (end < items.size() && can_join(items[end]) && same_canvas(items[i], items[end])) ++end;
    if (!swap_run(&items[i], end - i, view, size, i == 0 ? clear : nullptr, out))
      out.insert(out.end(), items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(end));
    i = end;
  }
  items.swap(out);
  std::erase_if(entries_, stale);
}

}  // namespace vellicor::engine

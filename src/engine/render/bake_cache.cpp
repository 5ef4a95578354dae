#include "engine/render/bake_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_target.h"
#include "engine/render/shader_material.h"

namespace vellicor::engine {

struct BakeCache::Entry {
  // What the picture depends on besides the area.
  uint64_t revision = 0;
  const Shader* shader = nullptr;
  Color color;
  Vector2 world_x, world_y;  // screen_to_world's linear part
  // The world point of the bake's first texel corner and the bake's size.
  Vector2 world_origin;
  Vector2i size;
  uint64_t used = 0;
  std::shared_ptr<RenderTarget> target;
  DrawList draw;  // the texture draw that stands in for the item
};

namespace {

// What a list's bake shows besides where the item stands.
struct ListLook {
  uint64_t revision = 0;
  Vector2 x, y;  // the item transform's linear part
  Color modulate;
  bool operator==(const ListLook& o) const {
    return revision == o.revision && x == o.x && y == o.y && modulate == o.modulate;
  }
};

}  // namespace

struct BakeCache::ListEntry {
  ListLook seen;  // the frame before's
  ListLook baked;
  bool has_bake = false;
  // The item's origin on the target at bake time; the baked pixels and the
  // list's drawn bounds, both in the target's pixels at bake time.
  Vector2 origin;
  Rect2i pixels;
  Rect2 bounds;
  uint64_t used = 0;
  std::shared_ptr<RenderTarget> target;
  DrawList draw;
};

BakeCache::BakeCache() = default;
BakeCache::~BakeCache() = default;

void BakeCache::clear() {
  entries_.clear();
  lists_.clear();
}

namespace {

// The one filled rectangle a bakeable item draws, or null when it draws
// anything else (then it is drawn as it is).
const DrawCommand* single_rect(const CanvasItemDraw& item) {
  if (!item.list || item.list->size() != 1) return nullptr;
  const DrawCommand& c = item.list->commands().front();
  if (c.kind != DrawCommand::Kind::RECT || !c.filled || c.antialiased) return nullptr;
  return &c;
}

}  // namespace

bool BakeCache::bake(Entry& e, const CanvasItemDraw& item, Vector2 p0, Vector2i size,
                     Vector2i kept_at) {
  Renderer* r = Renderer::get();
  if (!r) return false;
  // The bake it replaces, kept while its texels are copied: `kept_at` is
  // where its first texel falls in the new one, a whole number of texels
  // off since both lie on one lattice.
  std::shared_ptr<RenderTarget> kept;
  Rect2i copied;
  if (kept_at != NO_KEPT_BAKE && e.target) {
    copied = Rect2i(kept_at, e.size).intersection(Rect2i(Vector2i(), size));
    if (copied.size.x > 0 && copied.size.y > 0) kept = std::move(e.target);
  }
  if (!e.target) e.target = RenderTarget::create(size);
  // The parts of the bake to paint, in its texels: all of it, or what the
  // copy leaves, each a texel into the copy so rounding leaves no seam
  // (the texel there is the same colour either way).
  std::vector<Rect2i> painted;
  if (!kept) {
    painted.emplace_back(Vector2i(), size);
  } else {
    const Vector2i a = copied.position;
    const Vector2i b = copied.end();
    const int top = std::max(a.y - 1, 0);
    const int bottom = std::min(b.y + 1, size.y);
    if (a.y > 0) painted.emplace_back(0, 0, size.x, a.y + 1);
    if (b.y < size.y) painted.emplace_back(0, b.y - 1, size.x, size.y - b.y + 1);
    if (a.x > 0) painted.emplace_back(0, top, a.x + 1, bottom - top);
    if (b.x < size.x) painted.emplace_back(b.x - 1, top, size.x - b.x + 1, bottom - top);
  }
  // Each part, in the item's units.
  const Transform2D to_local = item.transform.affine_inverse();
  DrawList fill;
  for (const Rect2i& part : painted) {
    painted_texels_ += int64_t(part.size.x) * part.size.y;
    const Vector2 from = to_local.xform(p0 + part.position.to_vector2());
    const Vector2 to = to_local.xform(p0 + part.end().to_vector2());
    fill.add_rect(Rect2(from, to - from).abs(), e.color);
  }
  DrawList copy;
  std::vector<CanvasItemDraw> items;
  if (kept) {
    const Rect2 at(kept_at.to_vector2(), e.size.to_vector2());
    copy.add_texture_rect_region(kept->get_texture(), at, Rect2(Vector2(), at.size));
    items.emplace_back();
    items.back().list = &copy;
  }
  items.emplace_back();
  CanvasItemDraw& paper = items.back();
  paper.list = &fill;
  paper.transform = item.transform;
  paper.material = item.material;
  paper.screen_to_world = item.screen_to_world;
  // The shader sees the same WORLD_POSITION at each texel as at the pixel
  // it stands for.
  move_to_picture_origin(paper, p0);
  r->begin(e.target.get(), size, Color(0, 0, 0, 0));
  r->draw_items(items);
  r->end();
  e.target->get_texture()->filter_nearest = true;
  e.world_origin = item.screen_to_world.xform(p0);
  e.size = size;
  ++bakes_;
  return true;
}

namespace {

// A list moved further than this since its bake is baked afresh, bounds
// and all, as one never baked (the moved bounds would lose their pixels).
constexpr double FAR_SHIFT = 1 << 24;

ListLook look_of(const CanvasItemDraw& item) {
  return ListLook{item.list->get_revision(), item.transform.x, item.transform.y, item.modulate};
}

// The whole pixels of `bounds` moved by `shift` (whole pixels) that a
// target of `size` shows; empty when it shows none.
Rect2i shown_pixels(const Rect2& bounds, Vector2 shift, Vector2i size) {
  const Vector2i s(int(shift.x), int(shift.y));
  const Rect2i shown = whole_pixels_within(bounds, Rect2i(Vector2i(-s.x, -s.y), size));
  return shown.size.x > 0 ? Rect2i(shown.position + s, shown.size) : Rect2i();
}

}  // namespace

bool BakeCache::bake_list(ListEntry& e, const CanvasItemDraw& item, Vector2i size) {
  Renderer* r = Renderer::get();
  if (!r) return false;
  const ListLook look = look_of(item);
  const Vector2 d = item.transform.origin - e.origin;
  // Only moved since a bake of the same look: its bounds moved with it, so
  // only the shapes near the target need be sent.
  const bool moved = e.has_bake && e.baked == look && std::abs(double(d.x)) < FAR_SHIFT &&
                     std::abs(double(d.y)) < FAR_SHIFT;
  Rect2 bounds;
  if (moved) bounds = Rect2(e.bounds.position + d, e.bounds.size);
  // The bounds within the margin around the target, in whole pixels.
  const Rect2i margin = Rect2i(Vector2i(), size).grow(LIST_MARGIN);
  TessellateParams p{item.transform, item.modulate, nullptr, Transform2D()};
  Rect2i near;
  if (moved) {
    near = whole_pixels_within(bounds, margin);
    p.cull = Rect2(near.position.to_vector2(), near.size.to_vector2());
  }
  scratch_.clear();
  if (!moved || near.size.x > 0) tessellate(*item.list, p, scratch_);
  if (!moved) {
    bounds = scratch_.bounds();
    near = whole_pixels_within(bounds, margin);
  }
  e.bounds = bounds;
  e.baked = look;
  e.has_bake = true;
  e.origin = item.transform.origin;
  if (near.size.x <= 0 || scratch_.indices.empty()) {
    e.pixels = Rect2i();
    e.target.reset();
    scratch_.clear();
    return true;
  }
  e.pixels = near;
  for (Vertex& v : scratch_.vertices) {
    v.x -= float(near.position.x);
    v.y -= float(near.position.y);
  }
  if (!e.target) e.target = RenderTarget::create(near.size);
  r->begin(e.target.get(), near.size, Color(0, 0, 0, 0));
  r->draw(scratch_);
  r->end();
  scratch_.clear();
  e.target->get_texture()->filter_nearest = true;
  ++bakes_;
  return true;
}

void BakeCache::apply_list(CanvasItemDraw& item, const void* view, Vector2i size) {
  std::unique_ptr<ListEntry>& slot = lists_[{view, item.list}];
  if (!slot) slot = std::make_unique<ListEntry>();
  ListEntry& e = *slot;
  e.used = frame_;
  const ListLook look = look_of(item);
  if (!(look == e.seen)) {
    e.seen = look;
    return;  // changing: drawn as it is until it holds still for a frame
  }
  // Moved past any target (or to no number at all): baked again where it is.
  const Vector2 d = item.transform.origin - e.origin;
  const bool near = std::abs(double(d.x)) < FAR_SHIFT && std::abs(double(d.y)) < FAR_SHIFT;
  Vector2 shift = near ? Vector2(std::round(d.x), std::round(d.y)) : Vector2();
  Rect2i shown = shown_pixels(e.bounds, shift, size);
  const Rect2i baked(e.pixels.position + Vector2i(int(shift.x), int(shift.y)), e.pixels.size);
  const bool covered = shown.size.x <= 0 || (e.pixels.size.x > 0 && baked.encloses(shown));
  if (!e.has_bake || !(e.baked == look) || !near || !covered) {
    if (!bake_list(e, item, size)) return;
    shift = Vector2();
    shown = shown_pixels(e.bounds, shift, size);
  }
  if (shown.size.x <= 0 || !e.target) {
    item.list = nullptr;  // nothing of it on the target
    return;
  }
  // The baked texels over the shown pixels; unmoved, texel centres fall on
  // the pixel centres they were painted at.
  const Vector2 at = e.pixels.position.to_vector2() + shift;
  const Rect2 dst(shown.position.to_vector2(), shown.size.to_vector2());
  e.draw.clear();
  e.draw.add_texture_rect_region(e.target->get_texture(), dst, Rect2(dst.position - at, dst.size));
  item.list = &e.draw;
  item.transform = Transform2D();
  item.modulate = Color(1, 1, 1, 1);
}

void BakeCache::apply(std::vector<CanvasItemDraw>& items, const void* view, Vector2i size) {
  ++frame_;
  for (CanvasItemDraw& item : items) {
    ShaderMaterial* m = item.material;
    if (!m) {
      if (item.list && item.list->is_bakeable()) apply_list(item, view, size);
      continue;
    }
    if (!m->is_bakeable() || !m->get_shader()) continue;
    const DrawCommand* rect = single_rect(item);
    const Transform2D& t = item.transform;
    const Transform2D& s = item.screen_to_world;
    if (!rect || t.x.y != 0.0f || t.y.x != 0.0f) continue;
    const Color color = rect->color * item.modulate;
    if (color.a < 1.0f) continue;  // the paper's alpha would need a blend of its own
    // The visible part of the rectangle, in whole target pixels.
    const Vector2 c0 = t.xform(rect->rect.position);
    const Vector2 c1 = t.xform(rect->rect.position + rect->rect.size);
    const double x0 = std::max(0.0, std::floor(double(std::min(c0.x, c1.x))));
    const double y0 = std::max(0.0, std::floor(double(std::min(c0.y, c1.y))));
    const double x1 = std::min(double(size.x), std::ceil(double(std::max(c0.x, c1.x))));
    const double y1 = std::min(double(size.y), std::ceil(double(std::max(c0.y, c1.y))));
    if (x0 >= x1 || y0 >= y1) continue;

    std::unique_ptr<Entry>& slot = entries_[{view, m->get_serial()}];
    if (!slot) slot = std::make_unique<Entry>();
    Entry& e = *slot;
    e.used = frame_;
    const bool same_picture = e.target && e.revision == m->get_revision() &&
                              e.shader == m->get_shader().get() && e.color == color &&
                              e.world_x == s.x && e.world_y == s.y;
    // Where the bake's first texel corner stands on the target now.
    Vector2 origin = same_picture ? s.affine_inverse().xform(e.world_origin) : Vector2();
    const bool inside = same_picture && origin.x <= x0 + 1e-3 && origin.y <= y0 + 1e-3 &&
                        origin.x + e.size.x >= x1 - 1e-3 && origin.y + e.size.y >= y1 - 1e-3;
    if (!inside) {
      e.revision = m->get_revision();
      e.shader = m->get_shader().get();
      e.color = color;
      e.world_x = s.x;
      e.world_y = s.y;
      const Rect2i pixels(int(x0) - MARGIN, int(y0) - MARGIN, int(x1 - x0) + 2 * MARGIN,
                          int(y1 - y0) + 2 * MARGIN);
      Vector2 p0 = pixels.position.to_vector2();
      Vector2i kept_at = NO_KEPT_BAKE;
      // A pan past the margin: the new bake stays on the old one's texel
      // lattice, so what both cover is copied and only what the view newly
      // reaches is painted (a pan across the map paints each texel once).
      if (same_picture) {
        const Vector2 step(std::round(p0.x - origin.x), std::round(p0.y - origin.y));
        if (std::abs(double(step.x)) < double(1 << 24) &&
            std::abs(double(step.y)) < double(1 << 24)) {
          p0 = origin + step;
          kept_at = Vector2i(-int(step.x), -int(step.y));
        }
      }
      if (!bake(e, item, p0, pixels.size, kept_at)) {
        e.target.reset();
        continue;
      }
      origin = p0;
    }
    // Texel centres fall on pixel centres when the view has not moved.
    e.draw.clear();
    const Rect2 dst(x0, y0, x1 - x0, y1 - y0);
    e.draw.add_texture_rect_region(e.target->get_texture(), dst,
                                   Rect2(dst.position - origin, dst.size));
    item.list = &e.draw;
    item.transform = Transform2D();
    item.material = nullptr;
    item.modulate = Color(1, 1, 1, 1);
  }
  auto stale = [this](const auto& kv) { return frame_ - kv.second->used > uint64_t(KEEP_FRAMES); };
  std::erase_if(entries_, stale);
  std::erase_if(lists_, stale);
}

}  // namespace vellicor::engine

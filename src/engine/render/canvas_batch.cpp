#include "engine/render/canvas_batch.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/render/hidden_cells.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture.h"

namespace vellicor::engine {

void sort_canvas_items(std::vector<CanvasItemDraw>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const CanvasItemDraw& a, const CanvasItemDraw& b) {
                     return a.layer != b.layer ? a.layer < b.layer : a.z < b.z;
                   });
}

void move_to_picture_origin(CanvasItemDraw& item, Vector2 p0) {
  item.transform = Transform2D::from_parts(0, Vector2(1, 1), -p0) * item.transform;
  item.screen_to_world = item.screen_to_world * Transform2D::from_parts(0, Vector2(1, 1), p0);
}

namespace {

// Whether `item` paints every pixel of a target of `size` opaquely: one of
// its texture rects, drawn before any transform of its own, is axis-aligned,
// covers the target, and nothing thins it (modulate, material).
bool hides_target(const CanvasItemDraw& item, Vector2i size) {
  if (!item.list || item.material || item.modulate.a < 1.0f) return false;
  const Transform2D& t = item.transform;
  // A cover is a picture or two, not a scene's worth of shapes.
  if (t.x.y != 0.0f || t.y.x != 0.0f || item.list->size() > 8) return false;
  for (const DrawCommand& c : item.list->commands()) {
    if (c.kind == DrawCommand::Kind::SET_TRANSFORM) return false;
    if (c.kind != DrawCommand::Kind::TEXTURE_RECT || c.color.a < 1.0f) continue;
    if (!c.texture || !c.texture->is_opaque()) continue;
    const Rect2 r = c.rect.abs();
    const double x0 = double(t.x.x) * r.position.x + t.origin.x;
    const double x1 = double(t.x.x) * (r.position.x + r.size.x) + t.origin.x;
    const double y0 = double(t.y.y) * r.position.y + t.origin.y;
    const double y1 = double(t.y.y) * (r.position.y + r.size.y) + t.origin.y;
    if (std::min(x0, x1) <= 0.0 && std::max(x0, x1) >= size.x && std::min(y0, y1) <= 0.0 &&
        std::max(y0, y1) >= size.y)
      return true;
  }
  return false;
}

}  // namespace

size_t first_visible_item(const std::vector<CanvasItemDraw>& items, Vector2i target_size) {
  for (size_t i = items.size(); i-- > 0;) {
    if (hides_target(items[i], target_size)) return i;
  }
  return 0;
}

namespace {

// Calls `f(command, source rect in texture pixels)` for each texture rect
// `item` draws under its own transform.
template <typename F>
void each_texture_rect(const CanvasItemDraw& item, F&& f) {
  for (const DrawCommand& c : item.list->commands()) {
    if (c.kind == DrawCommand::Kind::SET_TRANSFORM) return;
    if (c.kind != DrawCommand::Kind::TEXTURE_RECT || !c.texture || c.tile) continue;
    f(c, c.has_region ? c.region : Rect2(Vector2(), c.texture->get_size()));
  }
}

bool reads_screen(const CanvasItemDraw& item) {
  if (!item.material) return false;
  const Shader* shader = item.material->get_shader().get();
  return shader && shader->reads_screen();
}

// For each item from `first`, the cells of the target that opaque pictures
// drawn after it cover (null: it draws no picture that could leave them
// out). A pass that reads the screen sees what lies under later pictures,
// so nothing drawn before it is left out for them.
std::vector<const HiddenCells*> find_hidden_cells(const std::vector<CanvasItemDraw>& items,
                                                  size_t first, Vector2i size,
                                                  std::deque<HiddenCells>& kept) {
  // Only a picture large on the target is ever drawn as pieces: a frame of
  // small ones (a layout of thousands of tiles) skips the pass.
  std::vector<bool> pieces(items.size(), false);
  bool any_pieces = false;
  for (size_t i = first; i < items.size(); ++i) {
    const CanvasItemDraw& it = items[i];
    if (!it.list) continue;
    const Transform2D& t = it.transform;
    const double scale = std::abs(double(t.x.x) * t.y.y - double(t.x.y) * t.y.x);
    each_texture_rect(it, [&](const DrawCommand& c, Rect2) {
      if (pieces[i]) return;
      const double area = scale * std::abs(double(c.rect.size.x) * c.rect.size.y);
      pieces[i] = area >= HiddenCells::MIN_PIECES_AREA && c.texture->get_coverage() != nullptr;
    });
    any_pieces = any_pieces || pieces[i];
  }
  if (!any_pieces) return {};
  std::vector<const HiddenCells*> hidden(items.size(), nullptr);
  HiddenCells seen(size);
  const HiddenCells* none = &kept.emplace_back(size);
  for (size_t i = items.size(); i-- > first;) {
    const CanvasItemDraw& it = items[i];
    if (!it.list) continue;
    if (pieces[i]) hidden[i] = seen.any() ? &kept.emplace_back(seen) : none;
    if (reads_screen(it)) {
      seen.clear();
      continue;
    }
    if (it.material || it.modulate.a < 1.0f) continue;
    each_texture_rect(it, [&](const DrawCommand& c, Rect2 src) {
      const TextureCoverage* cover = c.texture->get_coverage();
      if (cover && c.color.a >= 1.0f) seen.hide_under(it.transform, c.rect, src, *cover);
    });
  }
  return hidden;
}

}  // namespace

void build_vertex_stream(const std::vector<CanvasItemDraw>& items, VertexStream& out, size_t first,
                         Vector2i target_size) {
  out.clear();
  std::deque<HiddenCells> kept;
  std::vector<const HiddenCells*> hidden;
  if (target_size.x > 0 && target_size.y > 0)
    hidden = find_hidden_cells(items, first, target_size, kept);
  for (size_t i = first; i < items.size(); ++i) {
    const CanvasItemDraw& it = items[i];
    if (!it.list) continue;
    TessellateParams p{it.transform, it.modulate, it.material, it.screen_to_world,
                       hidden.empty() ? nullptr : hidden[i]};
    // A bakeable list drawn as it is (while it changes) is a large layout
    // as a rule, most of it off the target when zoomed in.
    if (it.list->is_bakeable() && !it.material) p.cull = Rect2(Vector2(), target_size.to_vector2());
    tessellate(*it.list, p, out);
  }
}

}  // namespace vellicor::engine

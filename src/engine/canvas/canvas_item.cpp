/*
 * Records an item's draw commands and works out what it inherits from its ancestors: visibility,
 * colour, z index, material and transforms. queue_redraw marks the item dirty and asks the tree;
 * NOTIFICATION_DRAW then leads to do_redraw, which refills the draw list through the draw_
 * methods. Inherited values are not cached but found by walking up the parents on each call, so a
 * change higher up needs no invalidation here. Mouse and screen points take the same transforms
 * backwards.
 */
#include "engine/canvas/canvas_item.h"

#include <algorithm>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/render/font_finder.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"

namespace vellicor::engine {

// The search starts at the node itself, so a viewport passed in is its own answer.
Viewport* find_viewport(const Node* node) {
  for (const Node* n = node; n; n = n->get_parent())
    if (auto* v = dynamic_cast<const Viewport*>(n)) return const_cast<Viewport*>(v);
  return nullptr;
}

CanvasItem::CanvasItem() : Node("CanvasItem") {}
CanvasItem::CanvasItem(std::string name) : Node(std::move(name)) {}
CanvasItem::~CanvasItem() = default;

void CanvasItem::set_visible(bool visible) {
  // Setting the same value again must not send notifications or signals.
  if (visible_ == visible) return;
  visible_ = visible;
  notify_visibility();
  // By now visibility_changed has gone out through the notification, so hidden listeners run after
  // its listeners.
  if (!visible) hidden.emit();
  if (visible) queue_redraw();
}

void CanvasItem::notify_visibility() {
  // Children hear it too: their visibility in the tree changed with ours.
  propagate_notification(NOTIFICATION_VISIBILITY_CHANGED);
}

// The walk passes through plain nodes, unlike the colour and transform chains: a hidden item still
// hides what lies under a plain node below it. It stops at the viewport, so what is above a
// sub-viewport does not count.
bool CanvasItem::is_visible_in_tree() const {
  if (!is_inside_tree()) return false;
  for (const Node* n = this; n; n = n->get_parent()) {
    if (dynamic_cast<const Viewport*>(n)) break;
    if (auto* c = dynamic_cast<const CanvasItem*>(n)) {
      if (!c->visible_) return false;
    } else if (auto* l = dynamic_cast<const CanvasLayer*>(n)) {
      if (!l->is_visible()) return false;
    }
  }
  return true;
}

void CanvasItem::set_modulate(Color c) {
  // No redraw is needed: the colour is not in the recorded commands, and the renderer multiplies
  // it in when it collects the items.
  modulate_ = c;
}
void CanvasItem::set_self_modulate(Color c) {
  self_modulate_ = c;
}

// Self modulate enters once, for this item, while modulate is taken from each item up the chain.
// With self alpha 0.5, own modulate alpha 0.5 and a parent's 0.5, the result is 0.125.
Color CanvasItem::get_final_modulate() const {
  Color m = self_modulate_;
  for (const CanvasItem* c = this; c; c = c->get_parent_item()) m = m * c->modulate_;
  return m;
}

void CanvasItem::set_z_index(int z) {
  z_index_ = std::clamp(z, Z_MIN, Z_MAX);
}

// Adds parents' indices until an item that is not relative has been counted. A relative item at 5
// under an absolute parent at 10 gives 15, whatever the grandparent holds. The sum is clamped
// once, at the end.
int CanvasItem::get_effective_z_index() const {
  int z = z_index_;
  const CanvasItem* c = this;
  while (c->z_as_relative_) {
    c = c->get_parent_item();
    if (!c) break;
    z += c->z_index_;
  }
  return std::clamp(z, Z_MIN, Z_MAX);
}

// Climbs past each item that defers to its parent and takes the first that does not, even if its
// material is null. The pointer is borrowed; the item found keeps ownership.
ShaderMaterial* CanvasItem::get_effective_material() const {
  const CanvasItem* c = this;
  while (c && c->use_parent_material_) c = c->get_parent_item();
  return c ? c->material_.get() : nullptr;
}

// --- drawing -----------------------------------------------------------------------

void CanvasItem::queue_redraw() {
  // Set even outside a tree, so that entering one later can pass the request on.
  dirty_ = true;
  if (SceneTree* tree = get_tree()) tree->queue_redraw(this);
}

// Runs at once, with no need of a tree or of the dirty flag.
void CanvasItem::redraw_now() {
  do_redraw();
}

void CanvasItem::do_redraw() {
  // Cleared before drawing, so a queue_redraw made inside _draw() leaves the item dirty for
  // another pass.
  dirty_ = false;
  draw_list_.clear();
  // Recorded before _draw(), so the built-in commands come first in the list.
  draw_builtin();
  _draw();
  // Raised before the signal, so listeners already see the new generation.
  ++draw_generation_;
  draw.emit();
}

void CanvasItem::_notification(int what) {
  switch (what) {
    case NOTIFICATION_ENTER_TREE:
      // Covers requests made while outside a tree, and the first drawing, as items start dirty.
      if (dirty_) queue_redraw();
      break;
    case NOTIFICATION_DRAW:
      do_redraw();
      break;
    case NOTIFICATION_VISIBILITY_CHANGED:
      visibility_changed.emit();
      break;
    default:
      break;
  }
}

void CanvasItem::draw_line(Vector2 from, Vector2 to, Color color, double width, bool antialiased) {
  draw_list_.add_line(from, to, color, width, antialiased);
}
void CanvasItem::draw_polyline(const std::vector<Vector2>& points, Color color, double width,
                               bool antialiased) {
  // The last argument says whether the outline is closed; draw_closed_polyline passes true.
  draw_list_.add_polyline(points, color, width, antialiased, false);
}
void CanvasItem::draw_polyline_colors(const std::vector<Vector2>& points,
                                      const std::vector<Color>& colors, double width,
                                      bool antialiased) {
  draw_list_.add_polyline_colors(points, colors, width, antialiased, false);
}
void CanvasItem::draw_closed_polyline(const std::vector<Vector2>& points, Color color, double width,
                                      bool antialiased) {
  draw_list_.add_polyline(points, color, width, antialiased, true);
}
void CanvasItem::draw_dashed_line(Vector2 from, Vector2 to, Color color, double width, double dash,
                                  bool antialiased) {
  draw_list_.add_dashed_line(from, to, color, width, dash, antialiased);
}
void CanvasItem::draw_rect(Rect2 rect, Color color, bool filled, double width, bool antialiased) {
  draw_list_.add_rect(rect, color, filled, width, antialiased);
}
void CanvasItem::draw_circle(Vector2 center, double radius, Color color, bool filled, double width,
                             bool antialiased) {
  draw_list_.add_circle(center, radius, color, filled, width, antialiased);
}
void CanvasItem::draw_arc(Vector2 center, double radius, double start_angle, double end_angle,
                          int point_count, Color color, double width, bool antialiased) {
  draw_list_.add_arc(center, radius, start_angle, end_angle, point_count, color, width,
                     antialiased);
}
void CanvasItem::draw_colored_polygon(const std::vector<Vector2>& points, Color color,
                                      const std::vector<Vector2>& uvs,
                                      std::shared_ptr<Texture> texture, bool antialiased) {
  // The texture is optional for polygons, so null is passed on here, where the draw_texture
  // methods record nothing.
  draw_list_.add_colored_polygon(points, color, uvs, std::move(texture), antialiased);
}
void CanvasItem::draw_polygon(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                              const std::vector<Vector2>& uvs, std::shared_ptr<Texture> texture,
                              bool antialiased) {
  draw_list_.add_polygon(points, colors, uvs, std::move(texture), antialiased);
}
void CanvasItem::draw_texture(std::shared_ptr<Texture> texture, Vector2 position, Color modulate) {
  if (texture) draw_list_.add_texture(std::move(texture), position, modulate);
}
void CanvasItem::draw_texture_rect(std::shared_ptr<Texture> texture, Rect2 rect, bool tile,
                                   Color modulate) {
  if (texture) draw_list_.add_texture_rect(std::move(texture), rect, tile, modulate);
}
void CanvasItem::draw_texture_rect_region(std::shared_ptr<Texture> texture, Rect2 rect,
                                          Rect2 src_rect, Color modulate) {
  if (texture) draw_list_.add_texture_rect_region(std::move(texture), rect, src_rect, modulate);
}
void CanvasItem::draw_style_box(std::shared_ptr<StyleBox> style_box, Rect2 rect) {
  if (style_box) draw_list_.add_style_box(std::move(style_box), rect);
}
void CanvasItem::draw_string(std::shared_ptr<Font> font, Vector2 position, const std::string& text,
                             HorizontalAlignment alignment, double width, double font_size,
                             Color color, int outline_size, Color outline_color) {
  if (!font) font = default_ui_font();
  // The default font can be missing too; then nothing is recorded.
  if (!font) return;
  draw_list_.add_string(std::move(font), position, text, alignment, width, font_size, color,
                        outline_size, outline_color);
}
void CanvasItem::draw_set_transform(Vector2 position, double rotation, Vector2 scale) {
  draw_list_.add_set_transform(position, rotation, scale);
}
void CanvasItem::draw_set_transform_matrix(const Transform2D& transform) {
  draw_list_.add_set_transform_matrix(transform);
}

// --- transforms ----------------------------------------------------------------------

CanvasItem* CanvasItem::get_parent_item() const {
  return dynamic_cast<CanvasItem*>(get_parent());
}

// Each parent is multiplied on the left, so the item's own transform acts first. An item at (10,
// 0) under a parent at (100, 0) with scale 2 has its origin at (120, 0) on the canvas.
Transform2D CanvasItem::get_global_transform() const {
  Transform2D t = get_transform();
  for (const CanvasItem* p = get_parent_item(); p; p = p->get_parent_item())
    t = p->get_transform() * t;
  return t;
}

CanvasLayer* CanvasItem::get_canvas_layer_node() const {
  for (Node* n = get_parent(); n; n = n->get_parent()) {
    // Checked on the way up so that a layer outside a sub-viewport is not taken for this item's.
    if (dynamic_cast<Viewport*>(n)) return nullptr;
    if (auto* l = dynamic_cast<CanvasLayer*>(n)) return l;
  }
  return nullptr;
}

Viewport* CanvasItem::get_owning_viewport() const {
  return find_viewport(this);
}

Transform2D CanvasItem::get_canvas_transform() const {
  // The layer's transform replaces the camera's rather than combining with it, which keeps layer
  // items still while the camera moves.
  if (CanvasLayer* layer = get_canvas_layer_node()) return layer->get_transform();
  return viewport_canvas_transform(get_owning_viewport());
}

Transform2D CanvasItem::get_global_transform_with_canvas() const {
  return get_canvas_transform() * get_global_transform();
}

// Inverts the full item to viewport mapping, so get_screen_point undoes it as long as that
// transform has an inverse.
Vector2 CanvasItem::make_screen_point_local(Vector2 screen_point) const {
  return get_global_transform_with_canvas().affine_inverse().xform(screen_point);
}

Vector2 CanvasItem::get_screen_point(Vector2 local_point) const {
  return get_global_transform_with_canvas().xform(local_point);
}

Vector2 CanvasItem::get_global_mouse_position() const {
  Viewport* v = get_owning_viewport();
  Vector2 screen = v ? v->get_mouse_position() : Vector2();
  // Undoes the canvas part alone, leaving the item's own transform out. With canvas zoom 2 and
  // origin (200, 200), a pointer at (400, 300) gives (100, 50).
  return get_canvas_transform().affine_inverse().xform(screen);
}

Vector2 CanvasItem::get_local_mouse_position() const {
  Viewport* v = get_owning_viewport();
  // Without a viewport the pointer counts as (0, 0) and is still mapped to local units.
  return make_screen_point_local(v ? v->get_mouse_position() : Vector2());
}

Rect2 CanvasItem::get_viewport_rect() const {
  Viewport* v = get_owning_viewport();
  return v ? v->get_visible_rect() : Rect2();
}

}  // namespace vellicor::engine

// CanvasItem: a node that draws in 2D. It records draw commands in `_draw()`
// after `queue_redraw()` made it dirty; the commands are kept (tests read
// them through get_draw_list()) and replayed by the canvas renderer under
// the item's transform to the viewport, its modulate, z index and material.
//
// Transforms: get_transform() is the item's own (identity here, Node2D and
// controls give theirs); get_global_transform() chains it through the canvas
// item parents up to the canvas; get_canvas_transform() maps the canvas to
// viewport pixels (the current camera on the default canvas, the layer's own
// transform inside a CanvasLayer). A parent that is no canvas item starts a
// new chain, as does a CanvasLayer or a viewport.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace vellicor::engine {

class CanvasLayer;
class ShaderMaterial;
class StyleBox;
class Texture;
class Font;
class Viewport;

class CanvasItem : public Node {
 public:
  static constexpr int Z_MIN = -4096;
  static constexpr int Z_MAX = 4096;

  CanvasItem();
  explicit CanvasItem(std::string name);
  ~CanvasItem() override;
  std::string get_class_name() const override { return "CanvasItem"; }

  // --- visibility and colour -------------------------------------------------
  bool is_visible() const { return visible_; }
  void set_visible(bool visible);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // Visible and every canvas item above it visible, inside a tree.
  bool is_visible_in_tree() const;
  // Multiplies this item and its children.
  Color get_modulate() const { return modulate_; }
  void set_modulate(Color c);
  // Multiplies this item only.
  Color get_self_modulate() const { return self_modulate_; }
  void set_self_modulate(Color c);
  // modulate of every canvas item from the canvas down to this one, times self_modulate.
  Color get_final_modulate() const;

  // --- ordering --------------------------------------------------------------
  // Clamped to [Z_MIN, Z_MAX]. Relative (the default): added to the parent's.
  int get_z_index() const { return z_index_; }
  void set_z_index(int z);
  bool is_z_relative() const { return z_as_relative_; }
  void set_z_as_relative(bool relative) { z_as_relative_ = relative; }
  int get_effective_z_index() const;

  // --- material --------------------------------------------------------------
  const std::shared_ptr<ShaderMaterial>& get_material() const { return material_; }
  void set_material(std::shared_ptr<ShaderMaterial> material) { material_ = std::move(material); }
  bool get_use_parent_material() const { return use_parent_material_; }
  void set_use_parent_material(bool on) { use_parent_material_ = on; }
  // The material the item draws with (its parent's when use_parent_material).
  ShaderMaterial* get_effective_material() const;

  // --- drawing ---------------------------------------------------------------
  // Asks for `_draw()` in this frame's redraw step (or on entering a tree).
  void queue_redraw();
  bool is_redraw_queued() const { return dirty_; }
  // Records the commands again now (tests, tools); normally the tree does it.
  void redraw_now();
  const DrawList& get_draw_list() const { return draw_list_; }
  // Bumped each time the commands are recorded again.
  uint64_t get_draw_generation() const { return draw_generation_; }
  // The item's promise that its own drawing shows nothing but what `_draw()`
  // recorded (no picture that changes, no time, no material): the renderer
  // may then paint it once into a texture and draw that while the item only
  // moves on the target, painting again when it is redrawn, scaled, turned
  // or recoloured (see BakeCache). Its children are not included.
  bool is_bakeable() const { return draw_list_.is_bakeable(); }
  void set_bakeable(bool on) { draw_list_.set_bakeable(on); }
  // Whether the renderer may keep the item's own drawing (not its
  // children's) as a picture while it stays the same (see PictureCache): for
  // costly drawing that rarely changes, with textures that keep their pixels.
  bool is_picture_cached() const { return picture_cached_; }
  void set_picture_cached(bool on) { picture_cached_ = on; }

  // The draw commands; meaningful inside `_draw()` (the list is cleared just
  // before it). Negative widths are one-pixel hairlines.
  void draw_line(Vector2 from, Vector2 to, Color color, double width = -1.0,
                 bool antialiased = false);
  void draw_polyline(const std::vector<Vector2>& points, Color color, double width = -1.0,
                     bool antialiased = false);
  void draw_polyline_colors(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                            double width = -1.0, bool antialiased = false);
  // The outline through `points`, closed back to the first.
  void draw_closed_polyline(const std::vector<Vector2>& points, Color color, double width = -1.0,
                            bool antialiased = false);
  void draw_dashed_line(Vector2 from, Vector2 to, Color color, double width = -1.0,
                        double dash = 2.0, bool antialiased = false);
  void draw_rect(Rect2 rect, Color color, bool filled = true, double width = -1.0,
                 bool antialiased = false);
  void draw_circle(Vector2 center, double radius, Color color, bool filled = true,
                   double width = -1.0, bool antialiased = false);
  void draw_arc(Vector2 center, double radius, double start_angle, double end_angle,
                int point_count, Color color, double width = -1.0, bool antialiased = false);
  void draw_colored_polygon(const std::vector<Vector2>& points, Color color,
                            const std::vector<Vector2>& uvs = {},
                            std::shared_ptr<Texture> texture = nullptr, bool antialiased = false);
  void draw_polygon(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                    const std::vector<Vector2>& uvs = {},
                    std::shared_ptr<Texture> texture = nullptr, bool antialiased = false);
  void draw_texture(std::shared_ptr<Texture> texture, Vector2 position,
                    Color modulate = Color(1, 1, 1, 1));
  void draw_texture_rect(std::shared_ptr<Texture> texture, Rect2 rect, bool tile = false,
                         Color modulate = Color(1, 1, 1, 1));
  void draw_texture_rect_region(std::shared_ptr<Texture> texture, Rect2 rect, Rect2 src_rect,
                                Color modulate = Color(1, 1, 1, 1));
  void draw_style_box(std::shared_ptr<StyleBox> style_box, Rect2 rect);
  // `position` is the left end of the baseline; with `width` > 0 the text is
  // aligned within [x, x + width]. A null font draws with the default UI font.
  void draw_string(std::shared_ptr<Font> font, Vector2 position, const std::string& text,
                   HorizontalAlignment alignment = HorizontalAlignment::LEFT, double width = -1.0,
                   double font_size = 16.0, Color color = Color(1, 1, 1, 1), int outline_size = 0,
                   Color outline_color = Color(0, 0, 0, 1));
  // The transform for the commands after it (relative to the item).
  void draw_set_transform(Vector2 position, double rotation = 0.0, Vector2 scale = Vector2(1, 1));
  void draw_set_transform_matrix(const Transform2D& transform);

  // --- transforms ------------------------------------------------------------
  virtual Transform2D get_transform() const { return Transform2D(); }
  // Item to canvas.
  Transform2D get_global_transform() const;
  // Canvas to viewport pixels.
  Transform2D get_canvas_transform() const;
  // Item to viewport pixels.
  Transform2D get_global_transform_with_canvas() const;
  // A point in viewport pixels (a screen point) in this item's local units.
  Vector2 make_screen_point_local(Vector2 screen_point) const;
  Vector2 get_screen_point(Vector2 local_point) const;
  // The pointer in canvas units and in local units.
  Vector2 get_global_mouse_position() const;
  Vector2 get_local_mouse_position() const;
  // The viewport this item draws into: the nearest viewport above it.
  Viewport* get_owning_viewport() const;
  Rect2 get_viewport_rect() const;
  // The canvas layer this item is on (null: the viewport's default canvas).
  CanvasLayer* get_canvas_layer_node() const;
  // The parent when it is a canvas item, else null.
  CanvasItem* get_parent_item() const;

  // Emitted after `_draw()` ran; and when visibility changes.
  Signal<> draw;
  Signal<> visibility_changed;
  Signal<> hidden;

  // Records the item's drawing; the commands go to get_draw_list().
  virtual void _draw() {}
  // Subclasses that override this call CanvasItem::_notification too.
  void _notification(int what) override;

 protected:
  // Where a subclass records its own fixed drawing (sprites, lines) before
  // the `_draw()` a user subclass may add.
  virtual void draw_builtin() {}

 private:
  void do_redraw();
  void notify_visibility();

  DrawList draw_list_;
  uint64_t draw_generation_ = 0;
  std::shared_ptr<ShaderMaterial> material_;
  Color modulate_{1, 1, 1, 1};
  Color self_modulate_{1, 1, 1, 1};
  int z_index_ = 0;
  bool z_as_relative_ = true;
  bool visible_ = true;
  bool use_parent_material_ = false;
  bool dirty_ = true;
  bool picture_cached_ = false;
};

// The nearest viewport at or above `node` (a SubViewport or the root).
Viewport* find_viewport(const Node* node);

}  // namespace vellicor::engine

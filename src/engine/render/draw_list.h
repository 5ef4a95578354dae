// DrawList: the draw commands a canvas item records in its draw callback.
// Commands are kept as plain records (tests read them back) and replayed by
// the tessellator under the item's transform, modulate and material.
//
// Units are the item's local units; widths below zero mean a hairline of one
// screen pixel whatever the transform. Angles are radians, clockwise on
// screen (y grows downwards).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

class Texture;
class Font;
class StyleBox;

enum class HorizontalAlignment { LEFT, CENTER, RIGHT, FILL };

struct DrawCommand {
  enum class Kind {
    LINE,
    POLYLINE,
    DASHED_LINE,
    RECT,
    CIRCLE,
    ARC,
    POLYGON,
    TEXTURE_RECT,
    STYLE_BOX,
    STRING,
    SET_TRANSFORM,
    TRIANGLES,
  };
  Kind kind = Kind::LINE;
  Color color{1, 1, 1, 1};
  float width = -1.0f;
  bool filled = true;
  bool antialiased = false;
  bool closed = false;
  // LINE and DASHED_LINE: two points; POLYLINE, POLYGON: the outline.
  std::vector<Vector2> points;
  // Per-vertex colours of POLYLINE and POLYGON (empty: `color` for all).
  std::vector<Color> colors;
  // Per-vertex texture coordinates of a textured POLYGON or TRIANGLES (0..1).
  std::vector<Vector2> uvs;
  // TRIANGLES: three indices into `points` per triangle.
  std::vector<int> indices;
  // RECT, TEXTURE_RECT and STYLE_BOX: the rectangle; TEXTURE_RECT's source
  // region in texture pixels when `has_region`.
  Rect2 rect;
  Rect2 region;
  bool has_region = false;
  bool tile = false;
  // CIRCLE and ARC.
  Vector2 center;
  float radius = 0.0f;
  float start_angle = 0.0f;
  float end_angle = 0.0f;
  int point_count = 0;
  float dash = 2.0f;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<StyleBox> style_box;
  // STRING: `points[0]` is the left end of the baseline.
  std::shared_ptr<Font> font;
  std::string text;
  HorizontalAlignment alignment = HorizontalAlignment::LEFT;
  float max_width = -1.0f;
  float font_size = 16.0f;
  int outline_size = 0;
  Color outline_color{0, 0, 0, 1};
  // SET_TRANSFORM: the transform for the commands after it.
  Transform2D transform;
};

class DrawList {
 public:
  void clear();
  bool empty() const { return commands_.empty(); }
  size_t size() const { return commands_.size(); }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // A number that changes whenever the commands do, never repeated by this
  // or any other list, so a picture made from the commands can be kept
  // under it.
  uint64_t get_revision() const;
  // The owner's word that the list's picture depends on nothing but its
  // commands (no picture that changes under it, no time), so the canvas
  // renderer may paint it once into a texture and draw that while only its
  // place on the target moves. Kept when the list is cleared.
  bool is_bakeable() const { return bakeable_; }
  void set_bakeable(bool on) { bakeable_ = on; }

  void add_line(Vector2 from, Vector2 to, Color color, double width = -1.0,
                bool antialiased = false);
  void add_polyline(const std::vector<Vector2>& points, Color color, double width = -1.0,
                    bool antialiased = false, bool closed = false);
  void add_polyline_colors(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                           double width = -1.0, bool antialiased = false, bool closed = false);
  void add_dashed_line(Vector2 from, Vector2 to, Color color, double width = -1.0,
                       double dash = 2.0, bool antialiased = false);
  void add_rect(Rect2 rect, Color color, bool filled = true, double width = -1.0,
                bool antialiased = false);
  void add_circle(Vector2 center, double radius, Color color, bool filled = true,
                  double width = -1.0, bool antialiased = false);
  // point_count points from start_angle to end_angle (at least 2 are used).
  void add_arc(Vector2 center, double radius, double start_angle, double end_angle, int point_count,
               Color color, double width = -1.0, bool antialiased = false);
  void add_colored_polygon(const std::vector<Vector2>& points, Color color,
                           const std::vector<Vector2>& uvs = {},
                           std::shared_ptr<Texture> texture = nullptr, bool antialiased = false);
  void add_polygon(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                   const std::vector<Vector2>& uvs = {}, std::shared_ptr<Texture> texture = nullptr,
                   bool antialiased = false);
  // Ready-made triangles (three indices into `points` each); indices out of
  // range drop their triangle.
  void add_triangles(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                     const std::vector<int>& indices, const std::vector<Vector2>& uvs = {},
                     std::shared_ptr<Texture> texture = nullptr);
  void add_texture(std::shared_ptr<Texture> texture, Vector2 position,
                   Color modulate = Color(1, 1, 1, 1));
  void add_texture_rect(std::shared_ptr<Texture> texture, Rect2 rect, bool tile = false,
                        Color modulate = Color(1, 1, 1, 1));
  void add_texture_rect_region(std::shared_ptr<Texture> texture, Rect2 rect, Rect2 src_rect,
                               Color modulate = Color(1, 1, 1, 1));
  void add_style_box(std::shared_ptr<StyleBox> style_box, Rect2 rect);
  // `position` is the left end of the baseline; with `width` > 0 the text is
  // aligned within [x, x + width].
  void add_string(std::shared_ptr<Font> font, Vector2 position, const std::string& text,
                  HorizontalAlignment alignment = HorizontalAlignment::LEFT, double width = -1.0,
                  double font_size = 16.0, Color color = Color(1, 1, 1, 1), int outline_size = 0,
                  Color outline_color = Color(0, 0, 0, 1));
  void add_set_transform(Vector2 position, double rotation = 0.0, Vector2 scale = Vector2(1, 1));
  void add_set_transform_matrix(const Transform2D& transform);

 private:
  DrawCommand& push(DrawCommand::Kind kind);
  std::vector<Vector2>& points_of(DrawCommand& c);
  std::vector<DrawCommand> commands_;
  // Point lists of cleared commands, handed to new ones, so a list that is
  // redrawn every frame stops allocating once it has been drawn.
  std::vector<std::vector<Vector2>> spare_points_;
  // Taken from a counter shared by every list when first asked for after a
  // change, so recording stays a plain store per command.
  mutable uint64_t revision_ = 0;
  mutable bool changed_ = true;
  bool bakeable_ = false;
};

}  // namespace vellicor::engine

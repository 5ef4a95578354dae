/*
 * Records canvas drawing calls as a list of commands, at most one per call, to be replayed later
 * in the same order. The add methods append through push, which also marks the list as changed,
 * then fill in the fields their kind uses and leave the rest at their defaults. Clearing saves the
 * point buffers, and points_of hands them out again during the next recording. The change mark is
 * settled when the revision is asked for, so ask once recording is done.
 */
#include "engine/render/draw_list.h"

#include <atomic>

#include "engine/render/texture.h"

namespace vellicor::engine {

// The number is drawn on the first call after a change: recording 300 shapes and then asking twice
// uses up one number, and both calls return it. Numbers start at 1, so the initial 0 of revision_
// is never handed out. Relaxed ordering is enough because the counter only has to give distinct
// values and orders no other data.
uint64_t DrawList::get_revision() const {
  static std::atomic<uint64_t> last{0};
  if (changed_) {
    revision_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
    changed_ = false;
  }
  return revision_;
}

// Only point buffers are saved. The commands' other vectors, strings and shared pointers go with
// commands_, so a texture or font can lose its last owner here.
void DrawList::clear() {
  changed_ = true;
  for (DrawCommand& c : commands_) {
    // A command that never had points owns no buffer, and saving it would fill the spares with
    // vectors that have nothing to reuse.
    if (c.points.capacity() == 0) continue;
    c.points.clear();
    spare_points_.push_back(std::move(c.points));
  }
  commands_.clear();
}

// The reference points into commands_, and the next push may move that storage, so finish one
// command before starting another.
DrawCommand& DrawList::push(DrawCommand::Kind kind) {
  changed_ = true;
  DrawCommand& c = commands_.emplace_back();
  c.kind = kind;
  return c;
}

// A spare goes only to a command without a buffer of its own. It arrives empty but with its
// capacity, so assigning to it allocates only when the new points need more room.
std::vector<Vector2>& DrawList::points_of(DrawCommand& c) {
  if (c.points.capacity() == 0 && !spare_points_.empty()) {
    c.points = std::move(spare_points_.back());
    spare_points_.pop_back();
  }
  return c.points;
}

void DrawList::add_line(Vector2 from, Vector2 to, Color color, double width, bool antialiased) {
  DrawCommand& c = push(DrawCommand::Kind::LINE);
  points_of(c) = {from, to};
  c.color = color;
  c.width = float(width);
  c.antialiased = antialiased;
}

void DrawList::add_polyline(const std::vector<Vector2>& points, Color color, double width,
                            bool antialiased, bool closed) {
  DrawCommand& c = push(DrawCommand::Kind::POLYLINE);
  points_of(c) = points;
  c.color = color;
  c.width = float(width);
  c.antialiased = antialiased;
  c.closed = closed;
}

void DrawList::add_polyline_colors(const std::vector<Vector2>& points,
                                   const std::vector<Color>& colors, double width, bool antialiased,
                                   bool closed) {
  add_polyline(points, colors.empty() ? Color(1, 1, 1, 1) : colors[0], width, antialiased, closed);
  // Per-vertex colours are kept only when there is one for each point. With 4 points and 3 colours
  // the command carries just the first colour, and with no colours it carries white.
  if (colors.size() == points.size()) commands_.back().colors = colors;
}

void DrawList::add_dashed_line(Vector2 from, Vector2 to, Color color, double width, double dash,
                               bool antialiased) {
  DrawCommand& c = push(DrawCommand::Kind::DASHED_LINE);
  points_of(c) = {from, to};
  c.color = color;
  c.width = float(width);
  c.dash = float(dash);
  c.antialiased = antialiased;
}

void DrawList::add_rect(Rect2 rect, Color color, bool filled, double width, bool antialiased) {
  DrawCommand& c = push(DrawCommand::Kind::RECT);
  c.rect = rect;
  c.color = color;
  c.filled = filled;
  c.width = float(width);
  c.antialiased = antialiased;
}

void DrawList::add_circle(Vector2 center, double radius, Color color, bool filled, double width,
                          bool antialiased) {
  DrawCommand& c = push(DrawCommand::Kind::CIRCLE);
  c.center = center;
  c.radius = float(radius);
  c.color = color;
  c.filled = filled;
  c.width = float(width);
  c.antialiased = antialiased;
}

void DrawList::add_arc(Vector2 center, double radius, double start_angle, double end_angle,
                       int point_count, Color color, double width, bool antialiased) {
  DrawCommand& c = push(DrawCommand::Kind::ARC);
  c.center = center;
  c.radius = float(radius);
  c.start_angle = float(start_angle);
  c.end_angle = float(end_angle);
  c.point_count = point_count;
  c.color = color;
  c.width = float(width);
  c.antialiased = antialiased;
}

void DrawList::add_colored_polygon(const std::vector<Vector2>& points, Color color,
                                   const std::vector<Vector2>& uvs,
                                   std::shared_ptr<Texture> texture, bool antialiased) {
  DrawCommand& c = push(DrawCommand::Kind::POLYGON);
  points_of(c) = points;
  c.color = color;
  // Coordinates that do not match the points one to one are dropped, so uvs is either empty or as
  // long as points.
  if (uvs.size() == points.size()) c.uvs = uvs;
  c.texture = std::move(texture);
  c.antialiased = antialiased;
}

void DrawList::add_polygon(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                           const std::vector<Vector2>& uvs, std::shared_ptr<Texture> texture,
                           bool antialiased) {
  add_colored_polygon(points, colors.empty() ? Color(1, 1, 1, 1) : colors[0], uvs,
                      std::move(texture), antialiased);
  // One colour stands for all; a list of another length is a caller's slip
  // and is read as its first colour rather than indexed out of range.
  if (colors.size() == points.size()) commands_.back().colors = colors;
}

void DrawList::add_triangles(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                             const std::vector<int>& indices, const std::vector<Vector2>& uvs,
                             std::shared_ptr<Texture> texture) {
  DrawCommand& c = push(DrawCommand::Kind::TRIANGLES);
  points_of(c) = points;
  c.colors = colors;
  c.color = colors.empty() ? Color(1, 1, 1, 1) : colors[0];
  // The single colour was taken from the argument above, so it survives this clear and stands for
  // every vertex.
  if (colors.size() != points.size()) c.colors.clear();
  c.indices = indices;
  if (uvs.size() == points.size()) c.uvs = uvs;
  c.texture = std::move(texture);
}

void DrawList::add_texture(std::shared_ptr<Texture> texture, Vector2 position, Color modulate) {
  // Returning before push leaves the list and its revision untouched. The size is read into a
  // local first because the call below moves the pointer away.
  if (!texture) return;
  Vector2 size = texture->get_size();
  add_texture_rect(std::move(texture), Rect2(position, size), false, modulate);
}

void DrawList::add_texture_rect(std::shared_ptr<Texture> texture, Rect2 rect, bool tile,
                                Color modulate) {
  if (!texture) return;
  DrawCommand& c = push(DrawCommand::Kind::TEXTURE_RECT);
  c.texture = std::move(texture);
  c.rect = rect;
  c.tile = tile;
  c.color = modulate;
}

void DrawList::add_texture_rect_region(std::shared_ptr<Texture> texture, Rect2 rect, Rect2 src_rect,
                                       Color modulate) {
  if (!texture) return;
  DrawCommand& c = push(DrawCommand::Kind::TEXTURE_RECT);
  c.texture = std::move(texture);
  c.rect = rect;
  c.region = src_rect;
  c.has_region = true;
  c.color = modulate;
}

void DrawList::add_style_box(std::shared_ptr<StyleBox> style_box, Rect2 rect) {
  if (!style_box) return;
  DrawCommand& c = push(DrawCommand::Kind::STYLE_BOX);
  c.style_box = std::move(style_box);
  c.rect = rect;
}

void DrawList::add_string(std::shared_ptr<Font> font, Vector2 position, const std::string& text,
                          HorizontalAlignment alignment, double width, double font_size,
                          Color color, int outline_size, Color outline_color) {
  if (!font || text.empty()) return;
  DrawCommand& c = push(DrawCommand::Kind::STRING);
  c.font = std::move(font);
  // The position is stored as the only point, so text draws on the recycled buffers too.
  points_of(c) = {position};
  c.text = text;
  c.alignment = alignment;
  c.max_width = float(width);
  c.font_size = float(font_size);
  c.color = color;
  c.outline_size = outline_size;
  c.outline_color = outline_color;
}

void DrawList::add_set_transform(Vector2 position, double rotation, Vector2 scale) {
  // The parts are folded into a matrix here, so replay meets one form of transform command.
  add_set_transform_matrix(Transform2D::from_parts(rotation, scale, position));
}

void DrawList::add_set_transform_matrix(const Transform2D& transform) {
  DrawCommand& c = push(DrawCommand::Kind::SET_TRANSFORM);
  c.transform = transform;
}

}  // namespace vellicor::engine

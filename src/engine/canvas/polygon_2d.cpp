/*
 * Stores an outline with its fill settings and turns them into one polygon draw call; each setter
 * queues a redraw. The offset, the uv scaling and the colour mixing are worked out at draw time,
 * so the stored lists stay as the caller set them.
 */
#include "engine/canvas/polygon_2d.h"

#include "engine/render/texture.h"

namespace vellicor::engine {

Polygon2D::Polygon2D() : Node2D("Polygon2D") {}
Polygon2D::Polygon2D(std::string name) : Node2D(std::move(name)) {}

void Polygon2D::set_polygon(std::vector<Vector2> points) {
  polygon_ = std::move(points);
  queue_redraw();
}
void Polygon2D::set_color(Color c) {
  color_ = c;
  queue_redraw();
}
void Polygon2D::set_vertex_colors(std::vector<Color> colors) {
  vertex_colors_ = std::move(colors);
  queue_redraw();
}
void Polygon2D::set_texture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  queue_redraw();
}
void Polygon2D::set_uv(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  queue_redraw();
}
void Polygon2D::set_offset(Vector2 o) {
  offset_ = o;
  queue_redraw();
}
void Polygon2D::set_antialiased(bool a) {
  antialiased_ = a;
  queue_redraw();
}

void Polygon2D::draw_builtin() {
  if (polygon_.size() < 3) return;
  std::vector<Vector2> pts;
  pts.reserve(polygon_.size());
  for (Vector2 p : polygon_) pts.push_back(p + offset_);
  std::vector<Vector2> uvs;
  if (texture_) {
    Vector2 ts = texture_->get_size();
    if (ts.x > 0 && ts.y > 0) {
      // A uv list of another length than the outline is ignored for the points before the offset,
      // so the picture moves with the polygon. In a 64 by 32 texture, (16, 16) becomes (0.25,
      // 0.5).
      const std::vector<Vector2>& src = uv_.size() == polygon_.size() ? uv_ : polygon_;
      for (Vector2 p : src) uvs.push_back(Vector2(p.x / ts.x, p.y / ts.y));
    }
  }
  // A texture without area yields no uvs and is dropped, leaving a plain fill.
  std::shared_ptr<Texture> tex = uvs.empty() ? nullptr : texture_;
  if (vertex_colors_.size() == polygon_.size()) {
    std::vector<Color> colors;
    colors.reserve(vertex_colors_.size());
    // The node's colour tints the vertex colours; white leaves them as they are.
    for (Color c : vertex_colors_) colors.push_back(c * color_);
    draw_polygon(pts, colors, uvs, tex, antialiased_);
  } else {
    draw_colored_polygon(pts, color_, uvs, tex, antialiased_);
  }
}

}  // namespace vellicor::engine

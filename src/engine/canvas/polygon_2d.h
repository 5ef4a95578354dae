// Polygon2D: a filled polygon (concave allowed) in local units, one colour or
// one per vertex, optionally textured (uv in texture pixels, as the texture
// is placed at `offset`).
#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/node_2d.h"

namespace vellicor::engine {

class Texture;

class Polygon2D : public Node2D {
 public:
  Polygon2D();
  explicit Polygon2D(std::string name);
  std::string get_class_name() const override { return "Polygon2D"; }

  const std::vector<Vector2>& get_polygon() const { return polygon_; }
  void set_polygon(std::vector<Vector2> points);
  Color get_color() const { return color_; }
  void set_color(Color c);
  // Used when it has one colour per point.
  const std::vector<Color>& get_vertex_colors() const { return vertex_colors_; }
  void set_vertex_colors(std::vector<Color> colors);
  const std::shared_ptr<Texture>& get_texture() const { return texture_; }
  void set_texture(std::shared_ptr<Texture> texture);
  // Texture pixels per point; empty: the points themselves.
  const std::vector<Vector2>& get_uv() const { return uv_; }
  void set_uv(std::vector<Vector2> uv);
  Vector2 get_offset() const { return offset_; }
  void set_offset(Vector2 o);
  bool get_antialiased() const { return antialiased_; }
  void set_antialiased(bool a);

 protected:
  void draw_builtin() override;

 private:
  std::vector<Vector2> polygon_;
  std::vector<Color> vertex_colors_;
  std::vector<Vector2> uv_;
  std::shared_ptr<Texture> texture_;
  Color color_{1, 1, 1, 1};
  Vector2 offset_;
  bool antialiased_ = false;
};

}  // namespace vellicor::engine

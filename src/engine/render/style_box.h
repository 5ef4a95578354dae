// Style boxes: a panel background described by values and drawn into a
// DrawList at any rectangle. StyleBoxFlat is a rounded rectangle with a
// border, an optional drop shadow and content margins.
#pragma once

#include <array>

#include "engine/core/variant.h"
#include "engine/render/draw_list.h"

namespace vellicor::engine {

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };
enum Corner {
  CORNER_TOP_LEFT = 0,
  CORNER_TOP_RIGHT = 1,
  CORNER_BOTTOM_RIGHT = 2,
  CORNER_BOTTOM_LEFT = 3
};

class StyleBox : public Object {
 public:
  std::string get_class_name() const override { return "StyleBox"; }
  virtual void draw(DrawList& out, Rect2 rect) const = 0;
  // Content margins; a negative value means the box's own default (its border).
  std::array<float, 4> content_margin{-1, -1, -1, -1};
  void set_content_margin_all(double v) { content_margin.fill(float(v)); }
  virtual double get_margin(Side side) const;
  Vector2 get_minimum_size() const;
};

class StyleBoxEmpty : public StyleBox {
 public:
  std::string get_class_name() const override { return "StyleBoxEmpty"; }
  void draw(DrawList&, Rect2) const override {}
};

class StyleBoxFlat : public StyleBox {
 public:
  std::string get_class_name() const override { return "StyleBoxFlat"; }
  Color bg_color{0.6f, 0.6f, 0.6f, 1.0f};
  bool draw_center = true;
  Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
  std::array<float, 4> border_width{0, 0, 0, 0};   // by Side
  std::array<float, 4> corner_radius{0, 0, 0, 0};  // by Corner
  std::array<float, 4> expand_margin{0, 0, 0, 0};  // by Side
  int corner_detail = 8;
  bool anti_aliasing = true;
  Color shadow_color{0, 0, 0, 0.6f};
  float shadow_size = 0.0f;
  Vector2 shadow_offset;

  void set_border_width_all(double w) { border_width.fill(float(w)); }
  void set_corner_radius_all(double r) { corner_radius.fill(float(r)); }
  void set_expand_margin_all(double m) { expand_margin.fill(float(m)); }
  double get_margin(Side side) const override;
  void draw(DrawList& out, Rect2 rect) const override;
};

}  // namespace vellicor::engine

/*
 * Turns a box described by margins, borders, radii and colours into polygons and triangle strips
 * appended to a DrawList. Drawing runs back to front: shadow, then fill, then border ring, so
 * later shapes cover earlier ones. The rings rely on outlines built with the same detail, whose
 * points match index for index.
 */
#include "engine/render/style_box.h"

#include <algorithm>
#include <cmath>

namespace vellicor::engine {

namespace {

// The outline of a rounded rectangle, clockwise from the top-left corner's
// start, with `detail` + 1 points per corner so two outlines of the same
// detail pair up point for point (the border ring is a strip between them).
std::vector<Vector2> rounded_outline(Rect2 r, std::array<float, 4> radius, int detail) {
  std::vector<Vector2> pts;
  double w = std::max(0.0f, r.size.x), h = std::max(0.0f, r.size.y);
  // Radii stop at half the shorter side so neighbouring corners can't overlap: a 40 by 10 box with
  // radius 8 gets 5.
  double limit = std::min(w, h) * 0.5;
  const Vector2 centers[4] = {
      Vector2(r.position.x, r.position.y), Vector2(r.position.x + w, r.position.y),
      Vector2(r.position.x + w, r.position.y + h), Vector2(r.position.x, r.position.y + h)};
  const double dirs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int c = 0; c < 4; ++c) {
    double rad = std::clamp(double(radius[c]), 0.0, limit);
    Vector2 center(centers[c].x + dirs[c][0] * rad, centers[c].y + dirs[c][1] * rad);
    double start = PI + c * PI / 2;  // top-left starts pointing left
    for (int k = 0; k <= detail; ++k) {
      // With y pointing down, growing angles run clockwise. `detail` must be at least 1, as it
      // divides here; a zero radius puts all the corner's points on one spot but keeps their
      // number.
      double a = start + (PI / 2) * k / detail;
      pts.push_back(Vector2(center.x + std::cos(a) * rad, center.y + std::sin(a) * rad));
    }
  }
  return pts;
}

}  // namespace

double StyleBox::get_margin(Side side) const {
  return content_margin[side] >= 0 ? content_margin[side] : 0.0;
}

// Goes through the virtual get_margin, so a flat box with unset margins counts its borders.
Vector2 StyleBox::get_minimum_size() const {
  return Vector2(get_margin(SIDE_LEFT) + get_margin(SIDE_RIGHT),
                 get_margin(SIDE_TOP) + get_margin(SIDE_BOTTOM));
}

double StyleBoxFlat::get_margin(Side side) const {
  // Zero is a real margin; only a negative value falls back: -1 with a border of 2 gives 2.
  return content_margin[side] >= 0 ? content_margin[side] : border_width[side];
}

void StyleBoxFlat::draw(DrawList& out, Rect2 rect) const {
  Rect2 r(rect.position.x - expand_margin[SIDE_LEFT], rect.position.y - expand_margin[SIDE_TOP],
          rect.size.x + expand_margin[SIDE_LEFT] + expand_margin[SIDE_RIGHT],
          rect.size.y + expand_margin[SIDE_TOP] + expand_margin[SIDE_BOTTOM]);
  // Tested after expansion, and an empty box leaves before its shadow too.
  if (r.size.x <= 0 || r.size.y <= 0) return;
  int detail = std::clamp(corner_detail, 1, 20);
  bool rounded =
      std::any_of(corner_radius.begin(), corner_radius.end(), [](float v) { return v > 0; });
  if (!rounded) detail = 1;

  if (shadow_size > 0 && shadow_color.a > 0) {
    // A soft shadow: the box grown by the shadow size, fading to nothing.
    Rect2 inner(r.position + shadow_offset, r.size);
    Rect2 outer = inner.grow(shadow_size);
    std::array<float, 4> orad = corner_radius;
    // Growing the radius with the box keeps the corners concentric: radius 4 and shadow 6 give 10.
    for (float& v : orad) v += shadow_size;
    std::vector<Vector2> in = rounded_outline(inner, corner_radius, detail);
    std::vector<Vector2> ou = rounded_outline(outer, orad, detail);
    out.add_colored_polygon(in, shadow_color);
    std::vector<Vector2> pts = in;
    pts.insert(pts.end(), ou.begin(), ou.end());
    std::vector<Color> cols(in.size(), shadow_color);
    // Same colour at zero alpha, so the fade changes only opacity.
    cols.insert(cols.end(), ou.size(), shadow_color.with_alpha(0));
    std::vector<int> idx;
    int n = int(in.size());
    for (int i = 0; i < n; ++i) {
      int j = (i + 1) % n;
      // Two triangles per step; the modulo closes the ring. With n = 8, i = 7 gives 7, 0, 15 and
      // 0, 8, 15.
      idx.insert(idx.end(), {i, j, n + i, j, n + j, n + i});
    }
    out.add_triangles(pts, cols, idx);
  }

  std::vector<Vector2> outer = rounded_outline(r, corner_radius, detail);
  bool has_border = border_color.a > 0 && std::any_of(border_width.begin(), border_width.end(),
                                                      [](float v) { return v > 0; });
  if (!has_border) {
    if (draw_center) out.add_colored_polygon(outer, bg_color, {}, nullptr, anti_aliasing);
    return;
  }
  Rect2 ir(r.position.x + border_width[SIDE_LEFT], r.position.y + border_width[SIDE_TOP],
           r.size.x - border_width[SIDE_LEFT] - border_width[SIDE_RIGHT],
           r.size.y - border_width[SIDE_TOP] - border_width[SIDE_BOTTOM]);
  // Borders wider than the box collapse the inside to zero, which skips the fill but still yields
  // an outline to pair.
  ir.size = Vector2(std::max(0.0f, ir.size.x), std::max(0.0f, ir.size.y));
  std::array<float, 4> irad;
  const Side h_side[4] = {SIDE_LEFT, SIDE_RIGHT, SIDE_RIGHT, SIDE_LEFT};
  const Side v_side[4] = {SIDE_TOP, SIDE_TOP, SIDE_BOTTOM, SIDE_BOTTOM};
  for (int c = 0; c < 4; ++c) {
    // The wider adjoining border sets the inner curve: radius 8 with borders 2 and 3 leaves 5.
    irad[c] = std::max(
        0.0f, corner_radius[c] - std::max(border_width[h_side[c]], border_width[v_side[c]]));
  }
  std::vector<Vector2> inner = rounded_outline(ir, irad, detail);
  if (draw_center && ir.size.x > 0 && ir.size.y > 0) out.add_colored_polygon(inner, bg_color);
  // The border ring as one strip between the two outlines; its outer edge is
  // feathered by an outline of the same colour when antialiased.
  std::vector<Vector2> pts = outer;
  pts.insert(pts.end(), inner.begin(), inner.end());
  std::vector<int> idx;
  int n = int(outer.size());
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    idx.insert(idx.end(), {i, j, n + i, j, n + j, n + i});
  }
  out.add_triangles(pts, std::vector<Color>(pts.size(), border_color), idx);
  if (anti_aliasing) {
    std::vector<Vector2> closed = outer;
    // Passed as closed, so the first point needs no repeating.
    out.add_polyline(closed, border_color, 0.5, true, true);
  }
}

}  // namespace vellicor::engine

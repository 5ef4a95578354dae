/*
 * Draws backdrop layers straight onto a caller's InkCanvas, then reads it out as a grained image.
 * The gradient and vignette paint through cairo; the timber uses the canvas's own polygons, washes
 * and strokes. Later calls cover earlier ones, so an opaque gradient goes first and finish last.
 */
#include "scene_kit.h"

#include <algorithm>
#include <cmath>

namespace vellicor::content {

Image finish(InkCanvas& c, uint64_t seed, double grain) {
  Image img = c.to_image();
  // Only the seed's low 32 bits reach the grain, so seeds differing above them share a pattern.
  apply_grain(img, uint32_t(seed), grain);
  return img;
}

void vertical_gradient(InkCanvas& c, double y0, double y1, Color top, Color bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(c.cr(), g);
  cairo_paint(c.cr());
  cairo_pattern_destroy(g);
}

void edge_vignette(InkCanvas& c, double strength) {
  double W = c.width(), H = c.height();
  // The outer circle passes beyond the corners, so they stay short of full strength: about 0.81 of
  // it on a square canvas.
  cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H / 2, std::min(W, H) * 0.35, W / 2,
                                                   H / 2, std::hypot(W, H) * 0.56);
  cairo_pattern_add_color_stop_rgba(g, 0, ink::SEPIA_DEEP.r, ink::SEPIA_DEEP.g, ink::SEPIA_DEEP.b,
                                    0.0);
  cairo_pattern_add_color_stop_rgba(g, 1, ink::SEPIA_DEEP.r, ink::SEPIA_DEEP.g, ink::SEPIA_DEEP.b,
                                    strength);
  cairo_set_source(c.cr(), g);
  cairo_paint(c.cr());
  cairo_pattern_destroy(g);
}

void plank_wall(InkCanvas& c, double x0, double y0, double x1, double y1, Color wood,
                double plank) {
  // plank must be above zero, or the loop never ends.
  for (double x = x0; x < x1; x += plank) {
    c.drop_path();
    c.polygon({{float(x), float(y0)},
               {float(std::min(x + plank, x1)), float(y0)},
               {float(std::min(x + plank, x1)), float(y1)},
               {float(x), float(y1)}});
    c.wash(wood.darkened(c.rand(0.0, 0.12)), 1.0, 0.1);
    c.drop_path();
    c.ink_stroke({{float(x), float(y0)}, {float(x + c.rand(-1, 1)), float(y1)}}, 1.0, 2.4,
                 ink::SEPIA, false);
    for (int g = 0; g < 3; ++g) {
      double gx = x + c.rand(6, plank - 6);
      double gy = c.rand(y0, y1);
      c.ink_stroke(
          {{float(gx), float(gy)}, {float(gx + c.rand(-3, 3)), float(gy + c.rand(30, 90))}}, 0.4,
          1.0, ink::UMBER.with_alpha(0.6));
    }
  }
}

void floor_boards(InkCanvas& c, double y0, double y1, Color wood) {
  double W = c.width();
  c.drop_path();
  c.polygon({{0, float(y0)}, {float(W), float(y0)}, {float(W), float(y1)}, {0, float(y1)}});
  c.wash(wood, 1.0, 0.18, Vector2(0.0f, -1.0f));
  c.drop_path();
  // Boards run toward a vanishing point above the centre.
  double vx = W / 2, vy = y0 - (y1 - y0) * 1.6;
  for (int i = -14; i <= 14; ++i) {
    double bx = W / 2 + i * W / 16;
    double t = (y0 - vy) / (y1 - vy);
    double tx = vx + (bx - vx) * t;
    c.ink_stroke({{float(tx), float(y0)}, {float(bx), float(y1)}}, 0.8, 2.2, ink::SEPIA, false);
  }
  for (int r = 1; r < 6; ++r) {
    // The power crowds the lines toward y0: the first falls at 0.06 of the height, the fifth at
    // 0.75.
    double y = y0 + (y1 - y0) * std::pow(r / 6.0, 1.6);
    c.ink_stroke({{0, float(y)}, {float(W), float(y)}}, 0.4, 1.2, ink::UMBER.with_alpha(0.5),
                 false);
  }
}

}  // namespace vellicor::content

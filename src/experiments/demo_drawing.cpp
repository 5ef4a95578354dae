/*
 * Computes jitter, remainders and oval outlines without stored state; only the backdrop builds on
 * another helper here, feeding its line index to the hash.
 */
#include "experiments/demo_drawing.h"

#include <cmath>

namespace vellicor {

using engine::Color;
using engine::Vector2;

double hash_unit(double v) {
  double s = std::sin(v * 12.9898) * 43758.5453;
  return s - std::floor(s);
}

double floored_mod(double x, double m) {
  // Written as !(m > 0.0), the test also turns away a NaN m.
  if (!std::isfinite(x) || !(m > 0.0)) return 0.0;
  double r = std::fmod(x, m);
  if (r < 0.0) r += m;
  // fmod of a tiny negative value plus m can round up to m itself.
  return r >= m ? 0.0 : r;
}

void draw_grain_backdrop(engine::CanvasItem& item, Vector2 size) {
  const double W = size.x, H = size.y;
  item.draw_rect(engine::Rect2(0, 0, W, H), Color(0.58, 0.51, 0.38, 1.0));
  item.draw_rect(engine::Rect2(24, 24, W - 48, H - 48), Color(0.22, 0.17, 0.11, 0.34), false, 14.0);
  const Color grain(0.16, 0.11, 0.06, 0.13);
  for (int i = 0; i < 50; ++i) {
    double t = i / 49.0;
    double y = 38 + (H - 76) * t;
    double w = 15 * std::sin(1.93 * i);
    // The offsets 400 and 800 exceed the 50 indices, so start, end and width never share a hash
    // input.
    item.draw_line(Vector2(42 + 72 * hash_unit(i), y + w),
                   Vector2(W - 42 - 86 * hash_unit(i + 400), y - 0.45 * w), grain,
                   1 + 1.4 * hash_unit(i + 800), false);
  }
}

std::vector<Vector2> oval_points(Vector2 center, Vector2 size, double rotation) {
  std::vector<Vector2> points;
  points.reserve(37);
  const double c = std::cos(rotation), s = std::sin(rotation);
  for (int k = 0; k <= 36; ++k) {
    // k % 36 brings the last angle back to exactly 0; at 2 pi, rounding would leave the sine
    // slightly off zero.
    double a = 2.0 * M_PI * (k % 36) / 36.0;
    double x = std::cos(a) * size.x * 0.5, y = std::sin(a) * size.y * 0.5;
    points.emplace_back(center.x + x * c - y * s, center.y + x * s + y * c);
  }
  return points;
}

}  // namespace vellicor

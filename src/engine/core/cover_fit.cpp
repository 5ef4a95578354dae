#include "engine/core/cover_fit.h"

#include <algorithm>

namespace vellicor::engine {

namespace {

// One axis: the picture's position for a window of `window`, a picture of
// `size`, the focus at `focus` and the kept span [keep_from, keep_to] (all
// in window pixels, picture-relative where they belong to the picture).
double place_axis(double window, double size, double focus, bool has_keep, double keep_from,
                  double keep_to, double margin) {
  double p =
      size >= window ? std::clamp(window / 2 - focus, window - size, 0.0) : (window - size) / 2;
  // The kept part wins over the picture's edges.
  if (has_keep) {
    const double low = margin - keep_from;
    p = std::clamp(p, low, std::max(low, window - margin - keep_to));
  }
  return p;
}

}  // namespace

CoverFit cover_fit(Vector2 window, Vector2 design, Vector2 focus, Rect2 keep, double keep_margin) {
  CoverFit fit;
  if (!(window.x > 0 && window.y > 0 && design.x > 0 && design.y > 0)) return fit;
  const double cover = std::max(double(window.x) / design.x, double(window.y) / design.y);
  double k = cover;
  const bool has_keep = keep.size.x > 0 && keep.size.y > 0;
  if (has_keep) {
    const double room_x = std::max(1.0, window.x - 2 * keep_margin);
    const double room_y = std::max(1.0, window.y - 2 * keep_margin);
    k = std::min({k, room_x / keep.size.x, room_y / keep.size.y});
  }
  fit.scale = k;
  fit.covers = k >= cover;
  const Vector2 size = design * k;
  fit.position.x = float(place_axis(window.x, size.x, focus.x * k, has_keep, keep.position.x * k,
                                    keep.end().x * k, keep_margin));
  fit.position.y = float(place_axis(window.y, size.y, focus.y * k, has_keep, keep.position.y * k,
                                    keep.end().y * k, keep_margin));
  return fit;
}

}  // namespace vellicor::engine

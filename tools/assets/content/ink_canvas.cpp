/*
 * Builds ink-and-wash pictures on a cairo surface and finishes them as straight RGBA images.
 * Shapes collect in cairo's current path; wash and hatch leave that path in place, while
 * ink_outline consumes it, so the outline comes last for each shape. hatch and ink_outline draw
 * from the canvas's one random stream, so adding, removing or reordering such calls changes the
 * strokes that follow. to_image hands the pixels to the free functions for grain, blur and
 * compositing, and replace_with brings them back for more cairo drawing.
 */
#include "ink_canvas.h"

#include <algorithm>
#include <cmath>

namespace vellicor::content {

// Each argument gets its own multiplier, so swapping x and y gives another value. The shifts fold
// high bits into the low ones, which matters because callers keep only the low 16 or 24 bits.
// Unsigned overflow wraps and is part of the mix.
uint32_t hash32(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

namespace {

// Dividing by the mask itself makes both 0 and 1 reachable. Negative coordinates wrap to large
// unsigned values, so -1 is a lattice point like any other.
double lattice(int64_t x, int64_t y, uint32_t seed) {
  return double(hash32(uint32_t(x), uint32_t(y), seed) & 0xFFFFFFu) / double(0xFFFFFF);
}

}  // namespace

// Blends the four lattice values around the point. floor, unlike a plain cast, keeps cells even
// across zero: x = -0.25 lies in cell -1 at tx = 0.75. The cubic easing has zero slope at both
// cell edges, so no creases show along the lattice.
double value_noise(double x, double y, uint32_t seed) {
  double fx = std::floor(x);
  double fy = std::floor(y);
  int64_t ix = int64_t(fx);
  int64_t iy = int64_t(fy);
  double tx = x - fx;
  double ty = y - fy;
  tx = tx * tx * (3.0 - 2.0 * tx);
  ty = ty * ty * (3.0 - 2.0 * ty);
  double a = lattice(ix, iy, seed);
  double b = lattice(ix + 1, iy, seed);
  double c = lattice(ix, iy + 1, seed);
  double d = lattice(ix + 1, iy + 1, seed);
  return engine::lerp(engine::lerp(a, b, tx), engine::lerp(c, d, tx), ty);
}

// Each octave halves the weight and roughly doubles the frequency; dividing by the summed weights
// keeps the result in 0..1. Three octaves weigh 1 + 0.5 + 0.25 = 1.75. The factor 2.03 keeps the
// octaves' lattices from lining up, and zero octaves give 0.
double fractal_noise(double x, double y, uint32_t seed, int octaves) {
  double sum = 0.0;
  double amp = 1.0;
  double total = 0.0;
  for (int o = 0; o < octaves; ++o) {
    sum += value_noise(x, y, seed + uint32_t(o) * 1013u) * amp;
    total += amp;
    amp *= 0.5;
    x *= 2.03;
    y *= 2.03;
  }
  return total > 0.0 ? sum / total : 0.0;
}

// The extra alpha multiplies the colour's own, so a colour with alpha 0 stays invisible.
void set_source(cairo_t* cr, Color c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

InkCanvas::InkCanvas(int width, int height, uint64_t seed)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), rng_(seed) {
  // Uses the clamped members, not the raw arguments, so a zero or negative size still gives a
  // one-pixel surface.
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

InkCanvas::~InkCanvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void InkCanvas::fill_paper(Color paper) {
  cairo_save(cr_);
  set_source(cr_, paper);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

// The unit circle is scaled only while its points are added. Restoring the matrix afterwards keeps
// later pen widths even on flat ellipses. Radii of zero or less are skipped, since a zero scale
// would put the cairo context into an error state.
void InkCanvas::ellipse(double cx, double cy, double rx, double ry) {
  if (rx <= 0.0 || ry <= 0.0) return;
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  // Without a new sub-path, cairo_arc would join the circle to the previous shape's current point
  // with a line.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, engine::TAU);
  cairo_close_path(cr_);
  cairo_restore(cr_);
}

void InkCanvas::polygon(const std::vector<Vector2>& pts) {
  if (pts.size() < 2) return;
  cairo_move_to(cr_, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
  cairo_close_path(cr_);
}

namespace {

// Catmull-Rom through p1..p2 as one cubic Bezier segment.
void catmull_segment(cairo_t* cr, Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3) {
  // Expects the current point to be at p1. The tangent at p1 is (p2 - p0) / 2, and a Bezier handle
  // is a third of the tangent, hence the sixth.
  double c1x = p1.x + (p2.x - p0.x) / 6.0;
  double c1y = p1.y + (p2.y - p0.y) / 6.0;
  double c2x = p2.x - (p3.x - p1.x) / 6.0;
  double c2y = p2.y - (p3.y - p1.y) / 6.0;
  cairo_curve_to(cr, c1x, c1y, c2x, c2y, p2.x, p2.y);
}

}  // namespace

void InkCanvas::smooth_closed(const std::vector<Vector2>& pts) {
  size_t n = pts.size();
  if (n < 3) return;
  cairo_move_to(cr_, pts[0].x, pts[0].y);
  for (size_t i = 0; i < n; ++i) {
    // Neighbours wrap round the ring. Adding n before subtracting 1 keeps the unsigned index from
    // underflowing at i = 0.
    catmull_segment(cr_, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
  }
  cairo_close_path(cr_);
}

void InkCanvas::smooth_open(const std::vector<Vector2>& pts) {
  size_t n = pts.size();
  if (n < 2) return;
  cairo_move_to(cr_, pts[0].x, pts[0].y);
  for (size_t i = 0; i + 1 < n; ++i) {
    // The ends have no outer neighbour, so the end point stands in for it and the curve starts and
    // stops exactly on the given points.
    Vector2 p0 = pts[i == 0 ? 0 : i - 1];
    Vector2 p3 = pts[std::min(i + 2, n - 1)];
    catmull_segment(cr_, p0, pts[i], pts[i + 1], p3);
  }
}

void InkCanvas::wash(Color c, double alpha, double shade, Vector2 light_dir) {
  if (shade <= 0.0) {
    set_source(cr_, c, alpha);
    cairo_fill_preserve(cr_);
    return;
  }
  double x1, y1, x2, y2;
  cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
  double cx = (x1 + x2) * 0.5;
  double cy = (y1 + y2) * 0.5;
  // The gradient reaches half the longer side plus one pixel from the centre. A 100 by 40 path
  // gives r = 51, and the extra pixel keeps the two ends apart even for an empty extent.
  double r = std::max(x2 - x1, y2 - y1) * 0.5 + 1.0;
  double len = std::hypot(light_dir.x, light_dir.y);
  // A zero-length direction falls back to light from straight above, as y points down.
  double lx = len > 0 ? light_dir.x / len : 0.0;
  double ly = len > 0 ? light_dir.y / len : -1.0;
  cairo_pattern_t* g =
      cairo_pattern_create_linear(cx + lx * r, cy + ly * r, cx - lx * r, cy - ly * r);
  Color light = c.lightened(shade);
  Color dark = c.darkened(shade * 1.4);
  cairo_pattern_add_color_stop_rgba(g, 0.0, light.r, light.g, light.b, c.a * alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.55, c.r, c.g, c.b, c.a * alpha);
  cairo_pattern_add_color_stop_rgba(g, 1.0, dark.r, dark.g, dark.b, c.a * alpha);
  cairo_set_source(cr_, g);
  cairo_fill_preserve(cr_);
  cairo_pattern_destroy(g);
}

void InkCanvas::hatch(double angle, double spacing, double width, Color c, double alpha) {
  if (spacing <= 0.5) return;
  // cairo_clip consumes the path, and save and restore do not cover paths, so a copy is taken
  // first and appended again at the end.
  cairo_path_t* saved = cairo_copy_path(cr_);
  double x1, y1, x2, y2;
  cairo_fill_extents(cr_, &x1, &y1, &x2, &y2);
  cairo_save(cr_);
  cairo_clip(cr_);
  double cx = (x1 + x2) * 0.5;
  double cy = (y1 + y2) * 0.5;
  // Half the diagonal plus one spacing lets the lines cover the bounding box at any angle; the
  // clip trims what sticks out.
  double r = std::hypot(x2 - x1, y2 - y1) * 0.5 + spacing;
  double dx = std::cos(angle);
  double dy = std::sin(angle);
  set_source(cr_, c, alpha);
  for (double t = -r; t <= r; t += spacing) {
    // Takes two random numbers per line, so a change of spacing also shifts the random choices of
    // everything drawn later. The jitter is at most a quarter of the spacing, which keeps
    // neighbouring lines in order.
    double jitter = rand(-0.25, 0.25) * spacing;
    double ox = cx - dy * (t + jitter);
    double oy = cy + dx * (t + jitter);
    cairo_set_line_width(cr_, width * rand(0.7, 1.2));
    cairo_move_to(cr_, ox - dx * r, oy - dy * r);
    cairo_line_to(cr_, ox + dx * r, oy + dy * r);
    cairo_stroke(cr_);
  }
  cairo_restore(cr_);
  cairo_new_path(cr_);
  cairo_append_path(cr_, saved);
  cairo_path_destroy(saved);
}

namespace {

// The swelling line: a filled band whose half width follows slow noise along
// the line's length, tapered toward open ends.
void draw_band(cairo_t* cr, const std::vector<Vector2>& in_pts, bool closed, double min_w,
               double max_w, uint32_t seed) {
  if (in_pts.size() < 2) return;
  // Long straight segments are split so the swell and the taper have points
  // to act on (a two-point stroke would otherwise taper to nothing).
  std::vector<Vector2> pts;
  pts.reserve(in_pts.size());
  for (size_t i = 0; i < in_pts.size(); ++i) {
    pts.push_back(in_pts[i]);
    bool last = i + 1 == in_pts.size();
    if (last && !closed) break;
    Vector2 a = in_pts[i], b = in_pts[last ? 0 : i + 1];
    // Pieces come out at 6 pixels or a little more: a 30-pixel segment gets 5 steps, so 4 points
    // are added. Anything under 12 pixels stays whole.
    int steps = int((b - a).length() / 6.0);
    for (int k = 1; k < steps && steps > 1; ++k)
      pts.push_back(a + (b - a) * float(double(k) / steps));
  }
  size_t n = pts.size();
  std::vector<double> dist(n, 0.0);
  for (size_t i = 1; i < n; ++i) dist[i] = dist[i - 1] + (pts[i] - pts[i - 1]).length();
  double total = std::max(dist[n - 1], 1e-6);
  // A base line of the narrow width keeps joins round and closes gaps.
  cairo_set_line_width(cr, std::max(min_w * 0.9, 0.4));
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < n; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  if (closed) cairo_close_path(cr);
  cairo_stroke(cr);
  if (max_w <= min_w + 0.05) return;
  std::vector<Vector2> left, right;
  left.reserve(n);
  right.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 prev = pts[i == 0 ? (closed ? n - 1 : 0) : i - 1];
    Vector2 next = pts[i + 1 >= n ? (closed ? 0 : n - 1) : i + 1];
    Vector2 t = next - prev;
    double len = t.length();
    if (len < 1e-6) t = Vector2(1.0f, 0.0f), len = 1.0;
    Vector2 nrm(float(-t.y / len), float(t.x / len));
    // Width is sampled by distance along the line, one noise cell per 26 pixels, so the swell does
    // not depend on how densely the points lie.
    double swell = value_noise(dist[i] / 26.0, 0.5, seed);
    double w = min_w + (max_w - min_w) * swell;
    if (!closed) {
      double u = dist[i] / total;
      // Full width is reached a sixth of the way in, 15 pixels on a 90-pixel stroke. The band
      // narrows to 15 percent at the ends, but the base line below it keeps the tip visible.
      w *= std::clamp(std::min(u, 1.0 - u) * 6.0, 0.15, 1.0);
    }
    double h = w * 0.5;
    left.push_back(pts[i] + nrm * float(h));
    right.push_back(pts[i] - nrm * float(h));
  }
  cairo_move_to(cr, left[0].x, left[0].y);
  for (size_t i = 1; i < n; ++i) cairo_line_to(cr, left[i].x, left[i].y);
  if (closed) {
    cairo_close_path(cr);
    cairo_move_to(cr, right[n - 1].x, right[n - 1].y);
    for (size_t i = n - 1; i-- > 0;) cairo_line_to(cr, right[i].x, right[i].y);
    cairo_close_path(cr);
    // The two rings wind opposite ways; even-odd keeps only the band.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  } else {
    for (size_t i = n; i-- > 0;) cairo_line_to(cr, right[i].x, right[i].y);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

}  // namespace

void InkCanvas::ink_outline(double min_w, double max_w, Color c) {
  // Flattening turns curves into short lines, so only move, line and close elements remain to be
  // handled.
  cairo_path_t* path = cairo_copy_path_flat(cr_);
  cairo_new_path(cr_);
  cairo_save(cr_);
  set_source(cr_, c);
  std::vector<Vector2> sub;
  bool closed = false;
  auto flush = [&]() {
    // Each sub-path with two or more points takes one number from the canvas's stream as its noise
    // seed. After a close cairo adds a move-to, and the lone point that leaves is dropped here
    // without using a number.
    if (sub.size() >= 2) draw_band(cr_, sub, closed, min_w, max_w, uint32_t(rng_.randi()));
    sub.clear();
    closed = false;
  };
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t& d = path->data[i];
    switch (d.header.type) {
      case CAIRO_PATH_MOVE_TO:
        flush();
        sub.push_back(Vector2(float(path->data[i + 1].point.x), float(path->data[i + 1].point.y)));
        break;
      case CAIRO_PATH_LINE_TO: {
        Vector2 p(float(path->data[i + 1].point.x), float(path->data[i + 1].point.y));
        if (sub.empty() || (p - sub.back()).length() > 0.2f) sub.push_back(p);
        break;
      }
      case CAIRO_PATH_CLOSE_PATH:
        // Curved rings end on their starting point. Dropping that repeat lets draw_band close the
        // ring without a doubled point and a false direction at the seam.
        if (sub.size() > 2 && (sub.front() - sub.back()).length() < 0.3f) sub.pop_back();
        closed = true;
        flush();
        break;
      default:
        break;
    }
  }
  flush();
  cairo_restore(cr_);
  cairo_path_destroy(path);
}

void InkCanvas::ink_stroke(const std::vector<Vector2>& pts, double min_w, double max_w, Color c,
                           bool smooth) {
  if (pts.size() < 2) return;
  // Any path still pending is discarded, so finish a shape before adding strokes over it.
  cairo_new_path(cr_);
  if (smooth) {
    smooth_open(pts);
  } else {
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
  }
  ink_outline(min_w, max_w, c);
}

Image InkCanvas::to_image() const {
  cairo_surface_flush(surface_);
  const unsigned char* src = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> rgba(size_t(width_) * size_t(height_) * 4);
  for (int y = 0; y < height_; ++y) {
    // ARGB32 pixels are native-endian 32-bit words, so reading words keeps the shifts right on
    // either byte order. Rows are stride bytes apart, which may be more than width times 4.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * size_t(stride));
    uint8_t* out = rgba.data() + size_t(y) * size_t(width_) * 4;
    for (int x = 0; x < width_; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24;
      if (a == 0) {
        out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = out[x * 4 + 3] = 0;
        continue;
      }
      // Divides the alpha back out, rounding to nearest: alpha 128 with a stored 64 gives (16320 +
      // 64) / 128 = 128.
      auto un = [a](uint32_t v) { return uint8_t(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
      out[x * 4 + 0] = un((p >> 16) & 0xFF);
      out[x * 4 + 1] = un((p >> 8) & 0xFF);
      out[x * 4 + 2] = un(p & 0xFF);
      out[x * 4 + 3] = uint8_t(a);
    }
  }
  return Image::from_rgba8(width_, height_, std::move(rgba));
}

void InkCanvas::replace_with(const Image& img) {
  // An image of another size is ignored silently and the canvas keeps its pixels.
  if (img.get_width() != width_ || img.get_height() != height_) return;
  cairo_surface_flush(surface_);
  unsigned char* dst = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  const std::vector<uint8_t>& src = img.get_data();
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(stride));
    const uint8_t* in = src.data() + size_t(y) * size_t(width_) * 4;
    for (int x = 0; x < width_; ++x) {
      uint32_t a = in[x * 4 + 3];
      // The rounded product never exceeds alpha, as premultiplied pixels require: 255 gives alpha
      // itself, and 128 at alpha 128 gives 64.
      auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
      row[x] = a << 24 | pm(in[x * 4 + 0]) << 16 | pm(in[x * 4 + 1]) << 8 | pm(in[x * 4 + 2]);
    }
  }
  // Tells cairo that the pixels were changed behind its back, so it drops anything it has cached.
  cairo_surface_mark_dirty(surface_);
}

void apply_grain(Image& img, uint32_t seed, double strength) {
  int w = img.get_width();
  int h = img.get_height();
  std::vector<uint8_t>& d = img.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = d.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
      if (p[3] == 0) continue;
      double speck = double(hash32(uint32_t(x), uint32_t(y), seed) & 0xFFFF) / 65535.0 - 0.5;
      // Low frequency along x and high along y stretch the noise into near-horizontal streaks;
      // only values above 0.6 darken.
      double fibre = value_noise(x * 0.045 + y * 0.011, y * 0.55, seed + 7u);
      double broad = value_noise(x / 70.0, y / 70.0, seed + 13u) - 0.5;
      // At strength 1 the factor stays between about 0.906 and 1.07, so a channel of 200 ends
      // between 181 and 214. Multiplying leaves black black, and alpha is not touched.
      double f = 1.0 + strength * (0.07 * speck + 0.07 * broad - 0.06 * std::max(0.0, fibre - 0.6));
      for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::clamp(p[k] * f + 0.5, 0.0, 255.0));
    }
  }
}

void blur(Image& img, int radius) {
  if (radius <= 0 || img.is_empty()) return;
  int w = img.get_width();
  int h = img.get_height();
  std::vector<float> buf(size_t(w) * size_t(h) * 4);
  const std::vector<uint8_t>& d = img.get_data();
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
    float a = d[i * 4 + 3] / 255.0f;
    buf[i * 4 + 0] = d[i * 4 + 0] / 255.0f * a;
    buf[i * 4 + 1] = d[i * 4 + 1] / 255.0f * a;
    buf[i * 4 + 2] = d[i * 4 + 2] / 255.0f * a;
    buf[i * 4 + 3] = a;
  }
  std::vector<float> tmp(buf.size());
  auto pass = [&](bool horizontal) {
    int n = horizontal ? w : h;
    int lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> size_t {
        i = std::clamp(i, 0, n - 1);
        return horizontal ? (size_t(l) * size_t(w) + size_t(i)) * 4
                          : (size_t(i) * size_t(w) + size_t(l)) * 4;
      };
      float acc[4] = {0, 0, 0, 0};
      // Fills the window around pixel 0; each later step adds one pixel and drops one, so the cost
      // does not grow with the radius. Indices past an edge repeat the border pixel.
      for (int i = -radius; i <= radius; ++i)
        for (int k = 0; k < 4; ++k) acc[k] += buf[at(i) + k];
      float inv = 1.0f / float(2 * radius + 1);
      for (int i = 0; i < n; ++i) {
        size_t o = at(i);
        for (int k = 0; k < 4; ++k) tmp[o + k] = acc[k] * inv;
        size_t add = at(i + radius + 1);
        size_t sub = at(i - radius);
        for (int k = 0; k < 4; ++k) acc[k] += buf[add + k] - buf[sub + k];
      }
    }
    buf.swap(tmp);
  };
  for (int r = 0; r < 3; ++r) {
    pass(true);
    pass(false);
  }
  std::vector<uint8_t>& out = img.data();
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
    float a = buf[i * 4 + 3];
    // Fully clear pixels have no colour to recover, and running sums may leave a tiny negative
    // remainder, so both become transparent black before the division.
    if (a <= 0.0f) {
      out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
      continue;
    }
    for (int k = 0; k < 3; ++k)
      out[i * 4 + k] = uint8_t(std::clamp(buf[i * 4 + k] / a * 255.0f + 0.5f, 0.0f, 255.0f));
    out[i * 4 + 3] = uint8_t(std::clamp(a * 255.0f + 0.5f, 0.0f, 255.0f));
  }
}

void composite(Image& base, const Image& top, int ox, int oy) {
  int w = base.get_width();
  int h = base.get_height();
  std::vector<uint8_t>& b = base.data();
  const std::vector<uint8_t>& t = top.get_data();
  for (int y = 0; y < top.get_height(); ++y) {
    int by = y + oy;
    if (by < 0 || by >= h) continue;
    for (int x = 0; x < top.get_width(); ++x) {
      int bx = x + ox;
      if (bx < 0 || bx >= w) continue;
      const uint8_t* s = t.data() + (size_t(y) * size_t(top.get_width()) + size_t(x)) * 4;
      if (s[3] == 0) continue;
      uint8_t* p = b.data() + (size_t(by) * size_t(w) + size_t(bx)) * 4;
      double sa = s[3] / 255.0;
      double da = p[3] / 255.0;
      // Cannot be zero, because clear top pixels were skipped. A top value of 200 at alpha 128
      // over an opaque 100 gives about 150.
      double oa = sa + da * (1.0 - sa);
      for (int k = 0; k < 3; ++k) {
        double v = (s[k] * sa + p[k] * da * (1.0 - sa)) / oa;
        p[k] = uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
      }
      p[3] = uint8_t(std::clamp(oa * 255.0 + 0.5, 0.0, 255.0));
    }
  }
}

// Paints a soft ellipse set by the arguments alone; the figure's outline plays no part in its
// shape.
void add_ground_shadow(Image& img, double cx, double cy, double rx, double ry, double alpha) {
  Image shadow = Image::create(img.get_width(), img.get_height());
  std::vector<uint8_t>& d = shadow.data();
  for (int y = 0; y < img.get_height(); ++y) {
    for (int x = 0; x < img.get_width(); ++x) {
      double dx = (x + 0.5 - cx) / rx;
      double dy = (y + 0.5 - cy) / ry;
      double r2 = dx * dx + dy * dy;
      if (r2 >= 1.0) continue;
      // Fades smoothly to zero at the rim: halfway out r2 is 0.25, leaving 0.5625 of alpha.
      double a = alpha * (1.0 - r2) * (1.0 - r2);
      uint8_t* p = d.data() + (size_t(y) * size_t(img.get_width()) + size_t(x)) * 4;
      p[0] = uint8_t(ink::SEPIA_DEEP.r * 255);
      p[1] = uint8_t(ink::SEPIA_DEEP.g * 255);
      p[2] = uint8_t(ink::SEPIA_DEEP.b * 255);
      p[3] = uint8_t(std::clamp(a * 255.0 + 0.5, 0.0, 255.0));
    }
  }
  // The picture goes over the shadow, not the reverse, so the figure hides the part behind it.
  composite(shadow, img, 0, 0);
  img = std::move(shadow);
}

}  // namespace vellicor::content

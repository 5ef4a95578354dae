/*
 * Draws antialias-like soft shapes into one channel of an RGBA8 image. Lines, curves and outlines
 * are broken into points, and each point is stamped as a small round dot; polygons and disks
 * instead test the pixels of their clipped bounding box. Every shape ends in blend, which drops
 * pixels outside the image and keeps the larger value, so overlapping dots and shapes do not add
 * up. Coordinates are made finite and bounded before they become integers.
 */
#include "map/terrain_mask_raster.h"

#include <algorithm>
#include <cmath>

#include "map/vector32.h"

namespace vellicor::mask_raster {

namespace {

// Share of the intensity lost from centre to rim: a disk ends at 0.65 of its strength, a water
// disk at 0.75.
constexpr double DISK_FADE = 0.35;
constexpr double WATER_DISK_FADE = 0.25;

// Takes 64-bit coordinates so that callers can test them before narrowing to int.
bool inside(const Image& image, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < image.get_width() && y < image.get_height();
}

// Rounded to the nearest integer, halves away from zero, held within int range
// so that a stray coordinate cannot overflow the conversion.
int64_t round_index(double v) {
  // True only for NaN, which clamp would let through to an undefined conversion; it becomes 0.
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(std::round(v), -1.0e9, 1.0e9));
}
int64_t floor_index(double v) {
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(std::floor(v), -1.0e9, 1.0e9));
}
int64_t ceil_index(double v) {
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(std::ceil(v), -1.0e9, 1.0e9));
}

// Steps along a segment, held so that a segment with a stray end cannot loop for ages.
int64_t segment_steps(double length, double per_pixel) {
  const double steps = std::ceil(length * per_pixel);
  // Written as a negation so that NaN, as well as a zero length, gives 1; callers divide by the
  // result.
  if (!(steps >= 1.0)) return 1;
  return static_cast<int64_t>(std::min(steps, 100000.0));
}

}  // namespace

// Silently ignores pixels outside the image, but channel is not checked and must be 0 to 3.
void blend(Image& image, int x, int y, int channel, double v) {
  if (!inside(image, x, y)) return;
  uint8_t& b = image.data()[(static_cast<size_t>(y) * image.get_width() + x) * 4 + channel];
  b = std::max(b, channel_byte(v));
}

Vector2 lerp(Vector2 a, Vector2 b, double t) {
  return a + map32::scale(b - a, t);
}

// Draws a dot that is full at its centre and weakens linearly with distance. The radius is rounded
// up to a whole pixel, at least 1, so 0.4 and 1 draw the same dot.
void stamp(Image& image, Vector2 position, int channel, double intensity, double radius) {
  const int64_t cx = round_index(position.x);
  const int64_t cy = round_index(position.y);
  // Bounded before the conversion to int, which is undefined for huge values; a NaN radius counts
  // as 1.
  const double held = radius == radius ? std::clamp(radius, -10.0, 10.0) : 1.0;
  const int r = std::clamp(static_cast<int>(std::ceil(held)), 1, MAX_LINE_STAMP_RADIUS);
  // For r = 1 the reach is 1.35: the four side neighbours get 1 − 1 / 1.35, about 0.26 of the
  // intensity, and the diagonals at 1.41 are left out.
  const double reach = r + 0.35;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      const double d = std::sqrt(double(dx * dx + dy * dy));
      if (d > reach) continue;
      const int64_t x = cx + dx;
      const int64_t y = cy + dy;
      if (!inside(image, x, y)) continue;
      blend(image, int(x), int(y), channel, intensity * std::clamp(1.0 - d / reach, 0.0, 1.0));
    }
  }
}

void line(Image& image, Vector2 start, Vector2 end, int channel, double intensity, double radius) {
  // 1.35 steps per pixel put the dots at most about 0.74 pixel apart, so the line has no gaps. A
  // length of 10 gives 14 steps and 15 dots, both ends included.
  const int64_t steps = segment_steps(map32::distance(start, end), 1.35);
  for (int64_t k = 0; k <= steps; ++k) {
    stamp(image, lerp(start, end, double(k) / double(steps)), channel, intensity, radius);
  }
}

void dashed_line(Image& image, Vector2 start, Vector2 end, int channel, double intensity,
                 double radius, int dashes) {
  const int64_t steps = segment_steps(map32::distance(start, end), 1.15);
  // Counts strokes and gaps together: 5 gives three strokes with two gaps between them, since only
  // even sections are drawn.
  const int n = std::max(dashes, 1);
  for (int64_t k = 0; k <= steps; ++k) {
    const double w = double(k) / double(steps);
    if (static_cast<int64_t>(std::floor(w * n)) % 2 != 0) continue;
    stamp(image, lerp(start, end, w), channel, intensity, radius);
  }
}

void polyline(Image& image, const std::vector<Vector2>& points, int channel, double intensity,
              double radius) {
  for (size_t i = 1; i < points.size(); ++i) {
    line(image, points[i - 1], points[i], channel, intensity, radius);
  }
}

// Interpolates twice between the three points, which yields the quadratic Bézier curve. Returns
// steps + 1 points with both ends included; steps below 2 become 2.
std::vector<Vector2> quadratic_points(Vector2 a, Vector2 control, Vector2 b, int steps) {
  const int m = std::max(steps, 2);
  std::vector<Vector2> points;
  points.reserve(size_t(m) + 1);
  for (int k = 0; k <= m; ++k) {
    const double t = double(k) / double(m);
    points.push_back(lerp(lerp(a, control, t), lerp(control, b, t), t));
  }
  return points;
}

void quadratic(Image& image, Vector2 a, Vector2 control, Vector2 b, int channel, double intensity,
               double radius) {
  polyline(image, quadratic_points(a, control, b, 12), channel, intensity, radius);
}

void ellipse_outline(Image& image, Vector2 center, double rx, double ry, int channel,
                     double intensity, double radius) {
  std::vector<Vector2> points;
  points.reserve(25);
  // Runs to 24 inclusive, so the last point falls on the first and closes the ring of 24 chords.
  for (int k = 0; k <= 24; ++k) {
    const double theta = double(k) / 24.0 * 2.0 * M_PI;
    points.push_back(center + Vector2(std::cos(theta) * rx, std::sin(theta) * ry));
  }
  polyline(image, points, channel, intensity, radius);
}

// Counts the edges crossed by a ray to the right of the point; an odd count means inside. In a
// square from 0 to 4, the point (2, 2) crosses only the edge at x = 4. The corners may run either
// way round, and the last is joined to the first.
bool point_in_polygon(Vector2 point, const std::vector<Vector2>& polygon) {
  if (polygon.size() < 3) return false;
  bool in = false;
  size_t j = polygon.size() - 1;
  for (size_t i = 0; i < polygon.size(); j = i++) {
    const Vector2 a = polygon[j];
    const Vector2 b = polygon[i];
    // Skips horizontal edges and those the ray misses. The one-sided comparison counts a corner
    // shared by two edges once when the outline passes through it.
    if ((a.y > point.y) == (b.y > point.y)) continue;
    double dy = double(b.y) - double(a.y);
    if (std::abs(dy) < 0.00001) dy = 0.00001;
    const double x_at = double(a.x) + (double(point.y) - double(a.y)) * (double(b.x) - a.x) / dy;
    if (point.x < x_at) in = !in;
  }
  return in;
}

void polygon(Image& image, const std::vector<Vector2>& points, int channel, double intensity) {
  if (points.size() < 3) return;
  double min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
  for (const Vector2& p : points) {
    min_x = std::min(min_x, double(p.x));
    max_x = std::max(max_x, double(p.x));
    min_y = std::min(min_y, double(p.y));
    max_y = std::max(max_y, double(p.y));
  }
  // Clipping to the image bounds the loops; a polygon wholly outside leaves an empty range.
  const int64_t x0 = std::max<int64_t>(floor_index(min_x), 0);
  const int64_t x1 = std::min<int64_t>(ceil_index(max_x), image.get_width() - 1);
  const int64_t y0 = std::max<int64_t>(floor_index(min_y), 0);
  const int64_t y1 = std::min<int64_t>(ceil_index(max_y), image.get_height() - 1);
  for (int64_t y = y0; y <= y1; ++y) {
    for (int64_t x = x0; x <= x1; ++x) {
      // Tests pixel centres, so a sliver that covers no centre paints nothing.
      if (point_in_polygon(Vector2(double(x) + 0.5, double(y) + 0.5), points)) {
        blend(image, int(x), int(y), channel, intensity);
      }
    }
  }
}

void disk(Image& image, Vector2 center, double rx, double ry, int channel, double intensity) {
  // Keeps the divisions below away from zero.
  rx = std::max(rx, 0.5);
  ry = std::max(ry, 0.5);
  const double fade = channel == WATER ? WATER_DISK_FADE : DISK_FADE;
  const int64_t x0 = std::max<int64_t>(floor_index(center.x - rx), 0);
  const int64_t x1 = std::min<int64_t>(ceil_index(center.x + rx), image.get_width() - 1);
  const int64_t y0 = std::max<int64_t>(floor_index(center.y - ry), 0);
  const int64_t y1 = std::min<int64_t>(ceil_index(center.y + ry), image.get_height() - 1);
  for (int64_t y = y0; y <= y1; ++y) {
    for (int64_t x = x0; x <= x1; ++x) {
      // Scaled by the radii, the ellipse becomes a unit circle, so d is 0 at the centre and 1 at
      // the rim. A lake painted at 0.68 fades to 0.51 at its shore.
      const double nx = (double(x) + 0.5 - center.x) / rx;
      const double ny = (double(y) + 0.5 - center.y) / ry;
      const double d = std::sqrt(nx * nx + ny * ny);
      if (d <= 1.0)
        blend(image, int(x), int(y), channel, intensity * std::clamp(1.0 - d * fade, 0.0, 1.0));
    }
  }
}

}  // namespace vellicor::mask_raster

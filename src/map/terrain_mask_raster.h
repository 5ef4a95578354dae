// The raster primitives of the terrain mask and of the relief icon painters:
// stamps, lines, dashes, curves, filled polygons and ellipses into one
// channel of an RGBA8 image, all with the max-blend (a write raises a channel
// to the larger of its value and the new one, never lowers it).
//
// Positions are in pixel space: x right, y down, pixel (0, 0) top-left; a
// pixel's centre is (x + 0.5, y + 0.5) for the fills, its integer position
// for the stamps. Pixels outside the image are skipped without notice.
// Channel values are reals in 0..1, stored rounded to nearest 8-bit steps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/image/image.h"

namespace vellicor::mask_raster {

using engine::Image;
using engine::Vector2;

enum Channel : int { INK = 0, WASH = 1, HIGHLIGHT = 2, WATER = 3 };

inline constexpr int MAX_LINE_STAMP_RADIUS = 3;

// v × 255 + 0.5, clamped to 0..255, truncated: round to nearest.
inline uint8_t channel_byte(double v) {
  const double b = v * 255.0 + 0.5;
  if (!(b > 0.0)) return 0;
  if (b >= 255.0) return 255;
  return static_cast<uint8_t>(b);
}
inline double channel_value(uint8_t b) {
  return b / 255.0;
}

inline double read(const Image& image, int x, int y, int channel) {
  return channel_value(
      image.get_data()[(static_cast<size_t>(y) * image.get_width() + x) * 4 + channel]);
}
// Writes outright (the height wash).
inline void write(Image& image, int x, int y, int channel, double v) {
  image.data()[(static_cast<size_t>(y) * image.get_width() + x) * 4 + channel] = channel_byte(v);
}
// Max-blend of v into one channel; outside the image: ignored.
void blend(Image& image, int x, int y, int channel, double v);

// a + (b − a) × t in float32, unclamped.
Vector2 lerp(Vector2 a, Vector2 b, double t);

// A round stamp of whole radius clamp(ceil(radius), 1, 3) at the rounded position.
void stamp(Image& image, Vector2 position, int channel, double intensity, double radius);
void line(Image& image, Vector2 start, Vector2 end, int channel, double intensity, double radius);
// Dashes and gaps alternate from a dash at the start.
void dashed_line(Image& image, Vector2 start, Vector2 end, int channel, double intensity,
                 double radius, int dashes);
// Open: no segment from the last point back to the first.
void polyline(Image& image, const std::vector<Vector2>& points, int channel, double intensity,
              double radius);
// max(steps, 2) + 1 points of the quadratic Bézier a → c → b.
std::vector<Vector2> quadratic_points(Vector2 a, Vector2 control, Vector2 b, int steps);
// A polyline through 13 points of the curve.
void quadratic(Image& image, Vector2 a, Vector2 control, Vector2 b, int channel, double intensity,
               double radius);
// 25 points around the ellipse (the first and last coincide), as lines.
void ellipse_outline(Image& image, Vector2 center, double rx, double ry, int channel,
                     double intensity, double radius);
// Even–odd rule at pixel centres; fewer than three points draw nothing.
bool point_in_polygon(Vector2 point, const std::vector<Vector2>& polygon);
void polygon(Image& image, const std::vector<Vector2>& points, int channel, double intensity);
// Fades to 1 − 0.35 (0.25 for water) at the rim; radii raised to 0.5.
void disk(Image& image, Vector2 center, double rx, double ry, int channel, double intensity);

}  // namespace vellicor::mask_raster

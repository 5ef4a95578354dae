// InkCanvas: the one drawing style of our generated content, on a cairo image
// surface. Shapes are built with cairo's path calls, then washed (muted flat
// or graded colour), hatched and outlined in sepia ink whose width swells and
// thins along the line, as a dip pen's does. `to_image` converts cairo's
// premultiplied ARGB32 to our straight RGBA Image; paper grain and blur, which
// cairo lacks, work on that Image.
//
// Units are pixels, x right, y down. Every random choice comes from the
// canvas's own seeded Rng, so a picture repeats byte for byte.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/image/image.h"

namespace vellicor::content {

using engine::Color;
using engine::Image;
using engine::Vector2;

// The palette every picture draws from.
namespace ink {
inline constexpr Color PAPER{0.91, 0.85, 0.73};
inline constexpr Color PAPER_DARK{0.80, 0.71, 0.56};
inline constexpr Color SEPIA{0.25, 0.15, 0.08};
inline constexpr Color SEPIA_DEEP{0.14, 0.085, 0.045};
inline constexpr Color UMBER{0.47, 0.31, 0.18};
inline constexpr Color OCHRE{0.76, 0.60, 0.35};
inline constexpr Color SAND{0.84, 0.74, 0.55};
inline constexpr Color RUST{0.62, 0.29, 0.17};
inline constexpr Color MOSS{0.46, 0.50, 0.31};
inline constexpr Color SLATE{0.40, 0.45, 0.47};
inline constexpr Color STONE{0.60, 0.56, 0.49};
inline constexpr Color IRON{0.42, 0.41, 0.40};
inline constexpr Color STEEL{0.72, 0.72, 0.68};
inline constexpr Color SKIN{0.86, 0.70, 0.55};
inline constexpr Color EMBER{0.90, 0.44, 0.14};
inline constexpr Color GOLD{0.86, 0.66, 0.26};
}  // namespace ink

// Seeded lattice value noise in 0..1 (smooth), and its sum over octaves.
double value_noise(double x, double y, uint32_t seed);
double fractal_noise(double x, double y, uint32_t seed, int octaves);
uint32_t hash32(uint32_t a, uint32_t b, uint32_t c);

class InkCanvas {
 public:
  // A transparent canvas.
  InkCanvas(int width, int height, uint64_t seed);
  ~InkCanvas();
  InkCanvas(const InkCanvas&) = delete;
  InkCanvas& operator=(const InkCanvas&) = delete;

  cairo_t* cr() const { return cr_; }
  int width() const { return width_; }
  int height() const { return height_; }
  engine::Rng& rng() { return rng_; }
  double rand(double lo, double hi) { return rng_.randf_range(lo, hi); }

  // Fills the whole canvas with paper colour (grain comes later, on the Image).
  void fill_paper(Color paper = ink::PAPER);

  // Path helpers: they add to the current path and keep it.
  void ellipse(double cx, double cy, double rx, double ry);
  void polygon(const std::vector<Vector2>& pts);
  // A closed, softly wobbling blob through the points (Catmull-Rom curves).
  void smooth_closed(const std::vector<Vector2>& pts);
  void smooth_open(const std::vector<Vector2>& pts);

  // Fills the current path (kept) with a muted wash: a flat colour at
  // `alpha`, lighter toward `light_dir`'s side when `shade` > 0.
  void wash(Color c, double alpha = 1.0, double shade = 0.18, Vector2 light_dir = {-0.6f, -0.8f});
  // Parallel pen hatching inside the current path (kept).
  void hatch(double angle, double spacing, double width, Color c, double alpha = 0.55);
  // Outlines every sub-path of the current path with a swelling ink line of
  // width between `min_w` and `max_w`, then clears the path.
  void ink_outline(double min_w, double max_w, Color c = ink::SEPIA);
  // One free pen stroke along the points, tapered at both ends.
  void ink_stroke(const std::vector<Vector2>& pts, double min_w, double max_w, Color c = ink::SEPIA,
                  bool smooth = true);
  // Clears the current path without drawing.
  void drop_path() { cairo_new_path(cr_); }

  // Transparent pixels keep no colour; opaque ones become straight RGBA.
  Image to_image() const;
  // Replaces the canvas's pixels with `img` (same size; straight RGBA), so
  // cairo can draw on over work done on the Image (blurred washes).
  void replace_with(const Image& img);

 private:
  int width_ = 0;
  int height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  engine::Rng rng_;
};

void set_source(cairo_t* cr, Color c, double alpha = 1.0);

// Paper grain over every visible pixel: fine speckle and long fibres, darker
// where the pixel is darker already, so washes look absorbed by the paper.
void apply_grain(Image& img, uint32_t seed, double strength = 1.0);
// A separable box blur (three passes approach a Gaussian) in premultiplied
// alpha, so soft shadows and glows have no dark fringes.
void blur(Image& img, int radius);
// Draws `top` over `base` at (x, y) with straight-alpha "over".
void composite(Image& base, const Image& top, int x, int y);
// A soft contact shadow under a cut-out figure: the figure's alpha, squashed
// and blurred, tinted sepia, placed under its feet.
void add_ground_shadow(Image& img, double cx, double cy, double rx, double ry, double alpha);

}  // namespace vellicor::content

#include "engine/image/svg_work.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/text.h"

namespace vellicor::engine::svg {

namespace {

// The budget: the dearest drawings it accepts took about a quarter of a
// second and 200 MB on one core of a busy machine, so they stay under half
// a second and 256 MB where the estimate runs low.
constexpr double WORK_BUDGET = 2e8;  // steps, each about a nanosecond
constexpr double MEMORY_BUDGET = 192.0 * 1024 * 1024;
// Cairo's coordinates are 24.8 fixed point: a shape reaching past ±2^23
// pixels wraps, and one past about 4 million already costs whole seconds.
constexpr double REACH_LIMIT = 2097152;
// The rasteriser's flattening tolerance, in pixels.
constexpr double TOLERANCE = 0.1;

// Steps per pixel or per piece, measured against cairo.
constexpr double PICTURE_STEPS = 10;      // clearing the surface, drawing and reading it back
constexpr double LAYER_STEPS = 2;         // clearing, drawing into and compositing a layer
constexpr double NESTED_LAYER_STEPS = 6;  // the same inside another layer, a slower path
constexpr double SOLID_STEPS = 1;         // a solid paint over the shape's bounds
constexpr double LINEAR_STEPS = 2;        // a linear gradient
constexpr double RADIAL_STEPS = 16;       // a radial gradient, per pixel, is the dearest paint
constexpr double EDGE_STEPS = 100;        // one flattened edge: made, sorted, scanned
constexpr double ROW_STEPS = 60;          // a piece met on one row of the picture
constexpr double CROSSING_STEPS = 2000;   // two pieces of one shape that may cross
constexpr double ELEMENT_STEPS = 1000;
constexpr double PICTURE_BYTES = 8;  // the surface and the picture read from it
constexpr double LAYER_BYTES = 4;
constexpr double EDGE_BYTES = 32;

// An estimate's figure: two digits say all it knows.
std::string rough(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2g", v);
  return text;
}

int64_t count(double v) {
  return int64_t(std::min(std::round(v), 9e18));
}

struct Box {
  double x0, y0, x1, y1;
  Box grown(double by) const { return Box{x0 - by, y0 - by, x1 + by, y1 + by}; }
  double reach() const {
    return std::max({std::abs(x0), std::abs(y0), std::abs(x1), std::abs(y1)});
  }
  double area_within(double width, double height) const {
    const double w = std::min(x1, width) - std::max(x0, 0.0);
    const double h = std::min(y1, height) - std::max(y0, 0.0);
    return w > 0 && h > 0 ? w * h : 0;
  }
};

Box device_box(const Affine& m, double x0, double y0, double x1, double y1) {
  Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const double x : {x0, x1})
    for (const double y : {y0, y1}) {
      b.x0 = std::min(b.x0, m.x(x, y)), b.x1 = std::max(b.x1, m.x(x, y));
      b.y0 = std::min(b.y0, m.y(x, y)), b.y1 = std::max(b.y1, m.y(x, y));
    }
  return b;
}

// What a shape's pieces cost the scan: each meets a row of the picture at
// most three times (a curve piece turns at most twice), and two whose bounds
// overlap within the picture may cross, which the rasteriser pays for dearly
// (a few thousand random lines in one path take seconds). Counting stops at
// `enough` pairs, past any budget.
struct PieceWork {
  double rows = 0;
  double pairs = 0;
};
PieceWork piece_work(const Affine& m, const std::vector<float>& pieces, double outset, int width,
                     int height, double enough) {
  std::vector<Box> boxes;
  boxes.reserve(pieces.size() / 4);
  PieceWork w;
  for (size_t i = 0; i + 3 < pieces.size(); i += 4) {
    Box b = device_box(m, pieces[i], pieces[i + 1], pieces[i + 2], pieces[i + 3]).grown(outset);
    b.x0 = std::max(b.x0, 0.0), b.y0 = std::max(b.y0, 0.0);
    b.x1 = std::min(b.x1, double(width)), b.y1 = std::min(b.y1, double(height));
    if (b.x0 > b.x1 || b.y0 > b.y1) continue;
    w.rows += 3 * (b.y1 - b.y0 + 1);
    boxes.push_back(b);
  }
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.y0 < b.y0; });
  // Pairs met on the way are counted too, so the sweep itself stays bounded.
  double met = 0;
  for (size_t i = 0; i < boxes.size() && w.pairs < enough; ++i)
    for (size_t j = i + 1; j < boxes.size() && boxes[j].y0 <= boxes[i].y1; ++j) {
      if (boxes[j].x0 <= boxes[i].x1 && boxes[i].x0 <= boxes[j].x1) w.pairs += 1;
      if (++met > 64 * enough) return PieceWork{w.rows, enough};
    }
  return w;
}

double paint_steps(const DrawingWork& work, const std::string& gradient) {
  if (gradient.empty()) return SOLID_STEPS;
  const auto it = work.gradients.find(gradient);
  return it != work.gradients.end() && it->second ? RADIAL_STEPS : LINEAR_STEPS;
}

// Where the work goes, to name the largest share in a refusal.
enum Share { PICTURE, LAYERS, AREA, EDGES, SCAN, CROSSINGS, DASHES, ELEMENTS, SHARES };

std::string share_name(Share s, const DrawingWork& work, double edges, double dashes, double area,
                       double pairs) {
  switch (s) {
    case PICTURE:
      return "the picture itself";
    case LAYERS:
      return format("%d translucent layers the size of the picture", count(work.layers));
    case AREA:
      return format("filling and stroking %s pixels of shape bounds", rough(area));
    case EDGES:
      return format("%s edges of flattened curves, caps and joins", rough(edges));
    case SCAN:
      return "scanning the pieces of shapes row by row";
    case CROSSINGS:
      return format("%s pairs of pieces of one shape that may cross", rough(pairs));
    case DASHES:
      return format("the caps of %d dashes", count(dashes));
    case ELEMENTS:
    case SHARES:
      break;
  }
  return format("%d elements", count(work.elements));
}

}  // namespace

std::string work_refusal(const DrawingWork& work, int width, int height, double own_width,
                         double own_height) {
  if (width <= 0 || height <= 0 || !(own_width > 0) || !(own_height > 0)) return "";
  const double pixels = double(width) * double(height);
  const double picture_scale = std::min(width / own_width, height / own_height);
  // The view box onto the drawing's own size, then the picture's scale.
  Affine root;
  if (work.view_box && work.box_width > 0 && work.box_height > 0) {
    double kx = own_width / work.box_width, ky = own_height / work.box_height;
    if (!work.stretch) kx = ky = work.slice ? std::max(kx, ky) : std::min(kx, ky);
    root = Affine{kx,
                  0,
                  0,
                  ky,
                  (own_width - work.box_width * kx) * work.align_x - work.box_x * kx,
                  (own_height - work.box_height * ky) * work.align_y - work.box_y * ky};
  }
  root = Affine{picture_scale, 0, 0, picture_scale, 0, 0}.times(root);

  double steps[SHARES] = {};
  steps[PICTURE] = pixels * PICTURE_STEPS;
  steps[LAYERS] =
      ((work.layers - work.nested_layers) * LAYER_STEPS + work.nested_layers * NESTED_LAYER_STEPS) *
      pixels;
  steps[ELEMENTS] = work.elements * ELEMENT_STEPS;
  double edges = 0, dash_edges = 0, dashes = 0, area = 0, pairs = 0, largest_outline = 0;
  std::string outline_element;
  double outline_dashes = 0;
  for (const ShapeWork& shape : work.shapes) {
    if (shape.geometry.empty || (!shape.fill && !shape.stroke)) continue;
    const Affine m = root.times(shape.ctm);
    const double scale = m.scale();
    const Box bounds =
        device_box(m, shape.geometry.x0, shape.geometry.y0, shape.geometry.x1, shape.geometry.y1);
    const double half = shape.stroke ? shape.stroke_width / 2 * scale : 0;
    // A miter reaches miter-limit half-widths out, a square cap a diagonal.
    const double outset =
        half * std::max(shape.join == Join::MITER ? std::max(shape.miter_limit, 1.0) : 1.0,
                        shape.cap == Cap::SQUARE ? std::sqrt(2.0) : 1.0);
    const Box stroked = bounds.grown(outset);
    if (!(stroked.reach() <= REACH_LIMIT))
      return format("a <%s> reaching %s pixels out at %d x %d (at most %d)", shape.element,
                    rough(stroked.reach()), int64_t(width), int64_t(height), int64_t(REACH_LIMIT));
    const PathShape& g = shape.geometry;
    const double flat = g.lines + g.curves + std::sqrt(scale / TOLERANCE) * g.curve_root;
    // A stroke's outline runs down both sides, and its sides cross each other.
    const PieceWork pieces =
        piece_work(m, g.pieces, outset, width, height, 2 * WORK_BUDGET / CROSSING_STEPS);
    const double sides = (shape.fill ? 1 : 0) + (shape.stroke ? 2 : 0);
    const double crossings = (shape.fill ? 1 : 0) + (shape.stroke ? 4 : 0);
    steps[SCAN] += pieces.rows * sides * ROW_STEPS;
    steps[CROSSINGS] += pieces.pairs * crossings * CROSSING_STEPS;
    pairs += pieces.pairs * crossings;
    double outline = 0;
    if (shape.fill) {
      const double a = bounds.area_within(width, height);
      area += a;
      steps[AREA] += a * paint_steps(work, shape.fill_gradient);
      outline += flat;
    }
    if (shape.stroke) {
      const double round = 1 + 4 * std::sqrt(half);
      const double join = shape.join == Join::ROUND ? round : 2;
      const double cap = shape.cap == Cap::ROUND ? round : shape.cap == Cap::SQUARE ? 2 : 0;
      const double a = stroked.area_within(width, height);
      const double paint = paint_steps(work, shape.stroke_gradient);
      area += a;
      steps[AREA] += a * paint;
      outline += 2 * flat + (g.lines + g.curves) * join + g.subpaths * 2 * cap;
      if (shape.dashes > 0) {
        // Every dash is a piece of its own with a cap at each end.
        const double dash = (shape.dash_period * scale + 2 * half) * 2 * half;
        const double dash_outline = shape.dashes * (4 + 2 * cap);
        dashes += shape.dashes;
        dash_edges += dash_outline;
        steps[DASHES] += shape.dashes * std::min(a, dash) * paint + dash_outline * EDGE_STEPS;
        outline += dash_outline;
      }
    }
    edges += outline;
    if (outline > largest_outline) {
      largest_outline = outline;
      outline_element = shape.element;
      outline_dashes = shape.dashes;
    }
  }
  steps[EDGES] = (edges - dash_edges) * EDGE_STEPS;  // the dashes' own are theirs
  double total = 0;
  int largest = PICTURE;
  for (int s = 0; s < SHARES; ++s) {
    total += steps[s];
    if (steps[s] > steps[largest]) largest = s;
  }
  const double picture = pixels * PICTURE_BYTES, layers = work.layer_depth * pixels * LAYER_BYTES;
  const double outline_bytes = largest_outline * EDGE_BYTES;
  const double memory = picture + layers + outline_bytes;
  const std::string size = format("%d x %d", int64_t(width), int64_t(height));
  if (!(memory <= MEMORY_BUDGET)) {
    const std::string cause =
        picture >= layers && picture >= outline_bytes ? "the picture itself"
        : layers >= outline_bytes
            ? format("%d translucent layers nested in one another", int64_t(work.layer_depth))
            : format("the %s edges of one <%s>'s outline%s", rough(largest_outline),
                     outline_element,
                     outline_dashes > 0 ? format(" (%d dashes)", count(outline_dashes)) : "");
    return format("a drawing needing about %d MB to draw at %s (at most %d MB), most of it %s",
                  int64_t(memory / (1024 * 1024)), size, int64_t(MEMORY_BUDGET / (1024 * 1024)),
                  cause);
  }
  if (!(total <= WORK_BUDGET))
    return format("a drawing of about %s raster steps at %s (at most %s), most of them %s",
                  rough(total), size, rough(WORK_BUDGET),
                  share_name(Share(largest), work, edges, dashes, area, pairs));
  return "";
}

}  // namespace vellicor::engine::svg

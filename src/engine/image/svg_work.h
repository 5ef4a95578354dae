// The raster work a drawing the SVG gate accepted asks for (private to
// engine/image), estimated at the size it will be drawn. The SVG library
// draws with cairo, whose costs were measured: it flattens every curve,
// round cap and round join into edges (their count grows with the square
// root of their size in pixels, and each edge is held in memory until its
// shape is filled), fills each shape's bounds row by row over the picture,
// draws each translucent element into a layer the size of the whole picture
// (nested ones held at once), and past a few million pixels from the
// picture its fixed-point coordinates overflow and a shape can take a second
// whatever its size. So the estimate takes the full transform with the view
// box and the picture scale, each shape's stroked bounds clipped to the
// picture, the edges of its curves, caps and joins, each dash's caps, and
// each translucent element as a layer over the picture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/image/svg_values.h"

namespace vellicor::engine::svg {

enum class Cap { BUTT, ROUND, SQUARE };
enum class Join { MITER, ROUND, BEVEL };

struct ShapeWork {
  std::string element;  // its name, for the refusal
  Affine ctm;           // its user space to the drawing's
  PathShape geometry;   // in its user space
  bool fill = true;
  std::string fill_gradient;  // the gradient it fills with, if any
  bool stroke = false;
  std::string stroke_gradient;
  double stroke_width = 1;
  Cap cap = Cap::BUTT;
  Join join = Join::MITER;
  double miter_limit = 4;
  double dashes = 0;  // dashes its stroke lays down; 0 when solid
  double dash_period = 0;
};

struct DrawingWork {
  // How the view box maps the drawing onto its own size.
  bool view_box = false;
  double box_x = 0, box_y = 0, box_width = 0, box_height = 0;
  double align_x = 0.5, align_y = 0.5;  // xMin 0, xMid 0.5, xMax 1
  bool stretch = false;                 // preserveAspectRatio none
  bool slice = false;
  std::vector<ShapeWork> shapes;
  double layers = 0;         // translucent elements that draw
  double nested_layers = 0;  // those of them inside another
  int layer_depth = 0;       // the most nested in one another
  double elements = 0;
  std::map<std::string, bool> gradients;  // id -> radial
};

// Empty when the drawing fits the budget drawn at width x height pixels from
// its own size of own_width x own_height (scaled by the smaller ratio, as the
// rasteriser does); otherwise one line naming the cause.
std::string work_refusal(const DrawingWork& work, int width, int height, double own_width,
                         double own_height);

}  // namespace vellicor::engine::svg

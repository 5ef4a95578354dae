// The geometry of the molten metal the mold editor draws: blobs of the pour's
// cell field on the screen, merged column by column into a smoothed pool
// surface, and the colours and pips the drawing reads. Free functions of
// their inputs, so the drawing's rules can be checked without a window.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace vellicor {

// A render blob of the pour state on the screen (pixels; fill and heat 0..1).
struct MoldScreenBlob {
  engine::Vector2 center;
  double radius = 0.0;
  double fill = 0.0;
  double heat = 0.0;
  bool solidified = false;
  engine::Color body;
};

// One column of the pool: screen x, the metal's upper and lower edge
// (top <= bottom), and its heat, fill and radius.
struct MoldSurfaceSample {
  double x = 0.0;
  double top = 0.0;
  double bottom = 0.0;
  double heat = 0.0;
  double fill = 0.0;
  double radius = 1.0;
};

// Blobs grouped into columns measured from each group's first blob, smoothed
// twice (ends and x kept) and closed by two end caps; fewer than two
// columns come back as they are, without caps.
std::vector<MoldSurfaceSample> mold_molten_surface_samples(const std::vector<MoldScreenBlob>& blobs,
                                                           double column_width);
// The points of the pool's highlight line; none below three samples.
std::vector<engine::Vector2> mold_pool_highlight(const std::vector<MoldSurfaceSample>& samples);
engine::Color mold_molten_surface_color(double fill, double heat, bool solidified);
// Filled pips of eight for a result value on its full scale; a value that is
// not finite fills none.
int mold_result_pip_count(double value, double full_scale);
// The dashes of one edge of a dashed outline, as (from, to) distances along
// it: the first starts at the edge's first point, the last is cut at its
// end; an edge of 0.001 or less has none. An edge has at most 128 dashes: a
// longer one stretches its dashes and gaps alike to span it.
std::vector<std::pair<double, double>> mold_dash_spans(double length, double dash, double gap);

}  // namespace vellicor

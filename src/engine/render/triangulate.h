// Polygon triangulation for filled shapes: ear clipping that accepts either
// winding, skips repeated and collinear points, and never fails loudly: a
// degenerate outline gives no triangles, a self-intersecting one gives a
// best-effort cover. Indices refer to the input points.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

std::vector<int> triangulate_polygon(const std::vector<Vector2>& points);
// Twice the signed area (shoelace); positive for clockwise on screen (y down).
double polygon_area2(const std::vector<Vector2>& points);

}  // namespace vellicor::engine

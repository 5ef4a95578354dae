// TextureCoverage: where a picture holds ink and where it is fully opaque,
// in square cells, as rectangles of texture pixels. A draw can leave out
// the empty cells, and whatever lies under the opaque ones need not be
// drawn. Both are safe under the linear filter: ink rectangles grow by a
// pixel and opaque ones shrink by one where they stop inside the picture
// (at its edges the sampler repeats the edge pixels).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/image/image.h"

namespace vellicor::engine {

struct TextureCoverage {
  static constexpr int CELL = 16;

  // Rectangles (texture pixels) outside which every pixel is transparent.
  std::vector<Rect2i> ink;
  // Rectangles (texture pixels) a linear sample inside is fully opaque.
  std::vector<Rect2i> opaque;
  // The smallest rectangle holding every pixel with ink (empty: none).
  Rect2i used;
  // Every pixel fully opaque (then `ink` and `opaque` are the whole picture).
  bool all_opaque = false;

  // Reads `image`'s alpha in cells of `cell` pixels, in one pass; a cell
  // row's runs of equal cells become one rectangle, and equal runs of rows
  // below one another merge.
  static TextureCoverage of(const Image& image, int cell = CELL);
};

// The runs of cells (a `cols` x `rows` grid, row by row) that pass `keep`
// in each row, as cell rectangles; a run equal to one in the row above
// extends it downwards, so a band of equal rows is one rectangle.
std::vector<Rect2i> cell_runs(const std::vector<uint8_t>& cells, int cols, int rows,
                              const std::function<bool(uint8_t)>& keep);

}  // namespace vellicor::engine

/*
 * Reduces a picture's alpha channel to a grid of cells, each empty, mixed or opaque, and turns
 * that grid into pixel rectangles. The scan in of() also tracks the exact bounds of the ink, which
 * are finer than the cells. cell_runs() then merges the grid twice, once for cells with any ink
 * and once for opaque ones, and to_pixels() scales the results and adjusts their edges for
 * filtering.
 */
#include "engine/render/texture_coverage.h"

#include <algorithm>

namespace vellicor::engine {

namespace {

enum Cell : uint8_t { EMPTY = 0, MIXED = 1, OPAQUE = 2 };

}  // namespace

// Rows 0110, 0110, 0111 with `keep` passing 1 give (1, 0, 2, 2) and (1, 2, 3, 1): the third run is
// wider, so it starts a rectangle of its own. `open` and `next` hold indices into `out`, which
// stay good when the vector grows.
std::vector<Rect2i> cell_runs(const std::vector<uint8_t>& cells, int cols, int rows,
                              const std::function<bool(uint8_t)>& keep) {
  std::vector<Rect2i> out;
  std::vector<size_t> open, next;  // runs ending in the row above
  for (int y = 0; y < rows; ++y) {
    next.clear();
    for (int x = 0; x < cols;) {
      if (!keep(cells[size_t(y) * cols + x])) {
        ++x;
        continue;
      }
      int x1 = x;
      while (x1 < cols && keep(cells[size_t(y) * cols + x1])) ++x1;
      auto same = std::find_if(open.begin(), open.end(), [&](size_t i) {
        return out[i].position.x == x && out[i].size.x == x1 - x;
      });
      if (same != open.end()) {
        ++out[*same].size.y;
        next.push_back(*same);
      } else {
        out.push_back(Rect2i(x, y, x1 - x, 1));
        next.push_back(out.size() - 1);
      }
      x = x1;
    }
    // Only runs seen in this row can be extended by the next, so a gap of one row ends a
    // rectangle.
    open.swap(next);
  }
  return out;
}

namespace {

// Cell rectangle to pixels, clipped to the picture, with `grow` pixels
// added (or taken, when negative) on every side inside the picture.
Rect2i to_pixels(Rect2i r, int cell, Vector2i size, int grow) {
  // With 16-pixel cells in a 100 x 40 picture, cells (1, 0, 2, 1) span x 16 to 48 and y 0 to 16.
  // Growing by 1 gives (15, 0, 34, 17), by -1 (17, 0, 30, 15); the top stays at 0 both times.
  int x0 = r.position.x * cell, y0 = r.position.y * cell;
  int x1 = std::min(size.x, (r.position.x + r.size.x) * cell);
  int y1 = std::min(size.y, (r.position.y + r.size.y) * cell);
  if (x0 > 0) x0 -= grow;
  if (y0 > 0) y0 -= grow;
  if (x1 < size.x) x1 += grow;
  if (y1 < size.y) y1 += grow;
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, size.x), y1 = std::min(y1, size.y);
  return Rect2i(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

}  // namespace

TextureCoverage TextureCoverage::of(const Image& image, int cell) {
  TextureCoverage c;
  const Vector2i size = image.get_size();
  if (image.is_empty() || cell <= 0) return c;
  // Rounded up so a partial cell counts: 100 pixels make 7 columns, the last 4 pixels wide.
  const int cols = (size.x + cell - 1) / cell, rows = (size.y + cell - 1) / cell;
  std::vector<uint8_t> cells(size_t(cols) * rows, 0);
  std::vector<uint8_t> any(static_cast<size_t>(cols)), all(static_cast<size_t>(cols));
  const uint8_t* px = image.get_data().data();
  int minx = size.x, miny = size.y, maxx = -1, maxy = -1;
  for (int cy = 0; cy < rows; ++cy) {
    std::fill(any.begin(), any.end(), 0);
    std::fill(all.begin(), all.end(), 1);
    for (int y = cy * cell; y < std::min(size.y, (cy + 1) * cell); ++y) {
      // Points at the alpha byte of the row's first pixel, four bytes per pixel.
      const uint8_t* row = px + size_t(y) * size.x * 4 + 3;
      int first = -1, last = -1;
      for (int cx = 0, x = 0; cx < cols; ++cx) {
        // OR and AND of a cell's alphas: any ink, all opaque.
        uint8_t some = 0, every = 255;
        for (const int end = std::min(size.x, x + cell); x < end; ++x) {
          some |= row[size_t(x) * 4];
          every &= row[size_t(x) * 4];
        }
        any[size_t(cx)] |= some != 0;
        all[size_t(cx)] &= every == 255;
        if (some != 0) {
          if (first < 0) first = cx;
          last = cx;
        }
      }
      // The two searches below have no bounds check; they stop because this row is known to hold
      // ink.
      if (first < 0) continue;
      // The exact ink columns of this row, from its first and last inked cells.
      int x0 = first * cell, x1 = std::min(size.x, (last + 1) * cell) - 1;
      while (row[size_t(x0) * 4] == 0) ++x0;
      while (row[size_t(x1) * 4] == 0) --x1;
      minx = std::min(minx, x0), maxx = std::max(maxx, x1);
      miny = std::min(miny, y), maxy = y;
    }
    for (int cx = 0; cx < cols; ++cx)
      cells[size_t(cy) * cols + cx] = all[size_t(cx)] ? OPAQUE : any[size_t(cx)] ? MIXED : EMPTY;
  }
  // With no ink maxx is still -1, and `used` keeps its empty default.
  if (maxx >= 0) c.used = Rect2i(minx, miny, maxx - minx + 1, maxy - miny + 1);
  c.all_opaque = std::all_of(cells.begin(), cells.end(), [](uint8_t v) { return v == OPAQUE; });
  if (c.all_opaque) {
    c.ink = c.opaque = {Rect2i(Vector2i(), size)};
    return c;
  }
  for (Rect2i r : cell_runs(cells, cols, rows, [](uint8_t v) { return v != EMPTY; }))
    c.ink.push_back(to_pixels(r, cell, size, 1));
  for (Rect2i r : cell_runs(cells, cols, rows, [](uint8_t v) { return v == OPAQUE; })) {
    Rect2i p = to_pixels(r, cell, size, -1);
    // Shrinking can use up a thin cell: in a picture 97 pixels wide the last column covers only x
    // 96, and moving its left edge in leaves no width.
    if (p.size.x > 0 && p.size.y > 0) c.opaque.push_back(p);
  }
  return c;
}

}  // namespace vellicor::engine

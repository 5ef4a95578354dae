// HiddenCells: the square cells of a draw target that opaque pictures drawn
// later in the frame cover wholly, so what an earlier draw would put there
// is never seen. A large texture rect is then drawn as the pieces of it
// that hold ink and are not hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {

struct TextureCoverage;

// A piece of a texture rect: its local rectangle and texture coordinates.
struct TexturePiece {
  Rect2 rect, uv;
};

class HiddenCells {
 public:
  static constexpr int CELL = 16;

  explicit HiddenCells(Vector2i target_size = Vector2i());
  Vector2i get_target_size() const { return size_; }
  int columns() const { return cols_; }
  int rows() const { return rows_; }
  bool any() const { return hidden_count_ > 0; }
  bool is_hidden(int column, int row) const {
    return cells_[size_t(row) * size_t(cols_) + size_t(column)] != 0;
  }
  // Texture rects smaller than this on the target (pixels) are drawn whole.
  static constexpr double MIN_PIECES_AREA = 256.0 * 256.0;

  // Hides the cells wholly inside `r` (target pixels).
  void hide_inside(Rect2 r);
  // Hides what the opaque rectangles of `cover` cover when `src` (texture
  // pixels) is drawn into `dst` (local units) under `t`; a turned or skewed
  // `t` hides nothing.
  void hide_under(const Transform2D& t, Rect2 dst, Rect2 src, const TextureCoverage& cover);
  void clear();

  // The pieces of `r` (target pixels) worth drawing: its cells that meet
  // one of `ink` (target pixels) and are not hidden, merged into runs and
  // cut to `r`, into `out` (cleared first). Outside the target nothing is.
  void visible_pieces(Rect2 r, const std::vector<Rect2>& ink, std::vector<Rect2>& out) const;
  // `src` (texture pixels of a texture of `texture_size`) drawn into `dst`
  // (local units) under `t`, as its visible pieces (see visible_pieces) in
  // `out`: each keeps the whole rect's mapping, so the pixels it draws are
  // the ones the whole would. False (and `out` untouched) when the rect is
  // better drawn whole: turned or skewed by `t`, or small on the target.
  bool covered_pieces(const Transform2D& t, Rect2 dst, Rect2 src, const TextureCoverage& cover,
                      Vector2 texture_size, std::vector<TexturePiece>& out) const;

 private:
  Vector2i size_;
  int cols_ = 0, rows_ = 0;
  int hidden_count_ = 0;
  std::vector<uint8_t> cells_;
};

}  // namespace vellicor::engine

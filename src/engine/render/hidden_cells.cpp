#include "engine/render/hidden_cells.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_coverage.h"

namespace vellicor::engine {

namespace {

// The cells [first, last) of one axis that `lo`..`hi` meets.
void cells_met(double lo, double hi, int count, int& first, int& last) {
  first = std::clamp(int(std::floor(lo / HiddenCells::CELL)), 0, count);
  last = std::clamp(int(std::ceil(hi / HiddenCells::CELL)), 0, count);
}

// The cells [first, last) of one axis wholly inside `lo`..`hi`.
void cells_inside(double lo, double hi, int count, int& first, int& last) {
  first = std::clamp(int(std::ceil(lo / HiddenCells::CELL)), 0, count);
  last = std::clamp(int(std::floor(hi / HiddenCells::CELL)), 0, count);
}

// One axis of a texture rect on an axis-aligned target: target pixels
// t0..t1 show local units l0..l1 and texture pixels s0..s1, so a piece
// between two target positions maps back exactly at the ends.
struct AxisMap {
  double t0, t1, l0, l1, s0, s1;
  double share(double t) const { return t == t0 ? 0.0 : t == t1 ? 1.0 : (t - t0) / (t1 - t0); }
  double local(double t) const {
    const double k = share(t);
    return k == 0.0 ? l0 : k == 1.0 ? l1 : l0 + k * (l1 - l0);
  }
  double texel(double t) const {
    const double k = share(t);
    return k == 0.0 ? s0 : k == 1.0 ? s1 : s0 + k * (s1 - s0);
  }
  // Texture pixel `s` on the target.
  double target(double s) const { return t0 + (s - s0) / (s1 - s0) * (t1 - t0); }
};

// Axis `dst_lo`..`dst_hi` (local) showing `src_lo`..`src_hi` under scale `k`
// and offset `o`, ordered so that t0 < t1.
AxisMap axis_map(double dst_lo, double dst_hi, double src_lo, double src_hi, double k, double o) {
  AxisMap m{k * dst_lo + o, k * dst_hi + o, dst_lo, dst_hi, src_lo, src_hi};
  if (m.t0 > m.t1) {
    std::swap(m.t0, m.t1);
    std::swap(m.l0, m.l1);
    std::swap(m.s0, m.s1);
  }
  return m;
}

// `rects` (texture pixels) cut to what the maps show, on the target.
std::vector<Rect2> on_target(const AxisMap& mx, const AxisMap& my,
                             const std::vector<Rect2i>& rects) {
  std::vector<Rect2> out;
  const double sx0 = std::min(mx.s0, mx.s1), sx1 = std::max(mx.s0, mx.s1);
  const double sy0 = std::min(my.s0, my.s1), sy1 = std::max(my.s0, my.s1);
  for (const Rect2i& k : rects) {
    const double x0 = std::max<double>(k.position.x, sx0);
    const double x1 = std::min<double>(k.position.x + k.size.x, sx1);
    const double y0 = std::max<double>(k.position.y, sy0);
    const double y1 = std::min<double>(k.position.y + k.size.y, sy1);
    if (x0 >= x1 || y0 >= y1) continue;
    const double a = mx.target(x0), b = mx.target(x1), d = my.target(y0), e = my.target(y1);
    out.push_back(Rect2(std::min(a, b), std::min(d, e), std::abs(b - a), std::abs(e - d)));
  }
  return out;
}

}  // namespace

HiddenCells::HiddenCells(Vector2i target_size)
    : size_(Vector2i(std::max(0, target_size.x), std::max(0, target_size.y))),
      cols_((size_.x + CELL - 1) / CELL),
      rows_((size_.y + CELL - 1) / CELL),
      cells_(size_t(cols_) * size_t(rows_), 0) {}

void HiddenCells::clear() {
  if (hidden_count_ == 0) return;
  std::fill(cells_.begin(), cells_.end(), 0);
  hidden_count_ = 0;
}

void HiddenCells::hide_inside(Rect2 r) {
  r = r.abs();
  // The last column and row may reach past the target: a cell counts as
  // inside when what of it lies on the target is.
  const double x_hi =
      r.position.x + r.size.x >= size_.x ? double(cols_) * CELL : double(r.position.x + r.size.x);
  const double y_hi =
      r.position.y + r.size.y >= size_.y ? double(rows_) * CELL : double(r.position.y + r.size.y);
  int x0, x1, y0, y1;
  cells_inside(r.position.x, x_hi, cols_, x0, x1);
  cells_inside(r.position.y, y_hi, rows_, y0, y1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      uint8_t& c = cells_[size_t(y) * size_t(cols_) + size_t(x)];
      hidden_count_ += c == 0;
      c = 1;
    }
  }
}

void HiddenCells::visible_pieces(Rect2 r, const std::vector<Rect2>& ink,
                                 std::vector<Rect2>& out) const {
  out.clear();
  r = r.abs();
  const double rx1 = r.position.x + r.size.x, ry1 = r.position.y + r.size.y;
  int x0, x1, y0, y1;
  cells_met(r.position.x, rx1, cols_, x0, x1);
  cells_met(r.position.y, ry1, rows_, y0, y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> wanted(size_t(w) * size_t(h), 0);
  for (Rect2 k : ink) {
    k = k.abs();
    int kx0, kx1, ky0, ky1;
    cells_met(std::max<double>(k.position.x, r.position.x),
              std::min<double>(k.position.x + k.size.x, rx1), cols_, kx0, kx1);
    cells_met(std::max<double>(k.position.y, r.position.y),
              std::min<double>(k.position.y + k.size.y, ry1), rows_, ky0, ky1);
    for (int y = std::max(ky0, y0); y < std::min(ky1, y1); ++y)
      for (int x = std::max(kx0, x0); x < std::min(kx1, x1); ++x)
        wanted[size_t(y - y0) * size_t(w) + size_t(x - x0)] = !is_hidden(x, y);
  }
  for (Rect2i run : cell_runs(wanted, w, h, [](uint8_t v) { return v != 0; })) {
    const double px0 = std::max<double>(r.position.x, double(x0 + run.position.x) * CELL);
    const double py0 = std::max<double>(r.position.y, double(y0 + run.position.y) * CELL);
    const double px1 = std::min(rx1, double(x0 + run.position.x + run.size.x) * CELL);
    const double py1 = std::min(ry1, double(y0 + run.position.y + run.size.y) * CELL);
    if (px1 > px0 && py1 > py0) out.push_back(Rect2(px0, py0, px1 - px0, py1 - py0));
  }
}

// A software rasteriser pays for every pixel of a quad, seen or not; the
// pieces leave out what holds no ink and what a later opaque picture hides.
bool HiddenCells::covered_pieces(const Transform2D& t, Rect2 dst, Rect2 src,
                                 const TextureCoverage& cover, Vector2 texture_size,
                                 std::vector<TexturePiece>& out) const {
  if (t.x.y != 0.0f || t.y.x != 0.0f || src.size.x <= 0 || src.size.y <= 0) return false;
  if (texture_size.x <= 0 || texture_size.y <= 0 || cols_ == 0 || rows_ == 0) return false;
  const AxisMap mx = axis_map(dst.position.x, dst.position.x + dst.size.x, src.position.x,
                              src.position.x + src.size.x, t.x.x, t.origin.x);
  const AxisMap my = axis_map(dst.position.y, dst.position.y + dst.size.y, src.position.y,
                              src.position.y + src.size.y, t.y.y, t.origin.y);
  if (!((mx.t1 - mx.t0) * (my.t1 - my.t0) >= MIN_PIECES_AREA)) return false;
  const std::vector<Rect2> ink = on_target(mx, my, cover.ink);
  std::vector<Rect2> pieces;
  visible_pieces(Rect2(mx.t0, my.t0, mx.t1 - mx.t0, my.t1 - my.t0), ink, pieces);
  out.clear();
  for (const Rect2& p : pieces) {
    const double px1 = p.position.x + p.size.x, py1 = p.position.y + p.size.y;
    const double lx0 = mx.local(p.position.x), lx1 = mx.local(px1);
    const double ly0 = my.local(p.position.y), ly1 = my.local(py1);
    const double u0 = mx.texel(p.position.x), u1 = mx.texel(px1);
    const double v0 = my.texel(p.position.y), v1 = my.texel(py1);
    out.push_back({Rect2(lx0, ly0, lx1 - lx0, ly1 - ly0),
                   Rect2(u0 / texture_size.x, v0 / texture_size.y, (u1 - u0) / texture_size.x,
                         (v1 - v0) / texture_size.y)});
  }
  return true;
}

// The opaque rectangles of `cover` within `src`, drawn into `dst` under `t`,
// hidden from what is drawn before.
void HiddenCells::hide_under(const Transform2D& t, Rect2 dst, Rect2 src,
                             const TextureCoverage& cover) {
  if (t.x.y != 0.0f || t.y.x != 0.0f || src.size.x <= 0 || src.size.y <= 0) return;
  const AxisMap mx = axis_map(dst.position.x, dst.position.x + dst.size.x, src.position.x,
                              src.position.x + src.size.x, t.x.x, t.origin.x);
  const AxisMap my = axis_map(dst.position.y, dst.position.y + dst.size.y, src.position.y,
                              src.position.y + src.size.y, t.y.y, t.origin.y);
  if (!(mx.t1 > mx.t0 && my.t1 > my.t0)) return;
  for (const Rect2& r : on_target(mx, my, cover.opaque)) hide_inside(r);
}

}  // namespace vellicor::engine

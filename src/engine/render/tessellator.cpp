#include "engine/render/tessellator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/font.h"
#include "engine/render/hidden_cells.h"
#include "engine/render/shader_material.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/render/triangulate.h"

namespace vellicor::engine {

Rect2 VertexStream::bounds() const {
  if (vertices.empty()) return Rect2();
  float x0 = vertices.front().x, y0 = vertices.front().y, x1 = x0, y1 = y0;
  for (const Vertex& v : vertices) {
    x0 = std::min(x0, v.x);
    y0 = std::min(y0, v.y);
    x1 = std::max(x1, v.x);
    y1 = std::max(y1, v.y);
  }
  return Rect2(x0, y0, x1 - x0, y1 - y0);
}

void VertexStream::clear() {
  vertices.clear();
  indices.clear();
  spans.clear();
  keep_alive.clear();
  plain_ = false;
}

void VertexStream::use(Texture* texture, ShaderMaterial* material,
                       const Transform2D& screen_to_world) {
  plain_ = texture == nullptr && material == nullptr;
  if (!spans.empty() && material == nullptr && spans.back().material == nullptr) {
    DrawSpan& s = spans.back();
    // Plain shapes ignore the span's texture, so they join any span without
    // a material, and a span of plain shapes alone takes the next texture.
    if (texture == nullptr || s.texture == texture) return;
    if (s.texture == nullptr) {
      s.texture = texture;
      return;
    }
  }
  if (!spans.empty()) {
    DrawSpan& s = spans.back();
    bool same_world = material == nullptr || s.screen_to_world == screen_to_world;
    if (s.texture == texture && s.material == material && same_world) return;
    if (s.index_count == 0) {
      s = DrawSpan{texture, material, screen_to_world, uint32_t(indices.size()), 0};
      return;
    }
  }
  spans.push_back(DrawSpan{texture, material, screen_to_world, uint32_t(indices.size()), 0});
}

namespace {

constexpr double FRINGE = 1.0;  // pixels of feathering

// Buffers reused by every command and frame on this thread, so a warmed-up
// frame tessellates without touching the heap, and the unit-circle points
// of circles and arcs, which cost a sine and a cosine each.
struct Scratch {
  std::vector<Vector2> pts;    // the outline in target pixels
  std::vector<uint32_t> keep;  // per point left after dropping repeats: its input index
  std::vector<Vector2> dirs;   // per edge: direction or normal
  std::vector<Color> cols;     // per-vertex colours, modulated
  std::vector<Vector2> uvs;    // per-vertex texture coordinates, flipped
  // Circles of n points (n up to MAX_CIRCLE), filled on first use.
  static constexpr int MAX_CIRCLE = 256;
  std::vector<Vector2> circles[MAX_CIRCLE + 1];
  // Arcs seen lately, by their angles and point count.
  struct Arc {
    float start = 0.0f, end = 0.0f;
    int n = 0;
    std::vector<Vector2> unit;
  };
  static constexpr size_t ARC_SLOTS = 64;
  Arc arcs[ARC_SLOTS];
  // Style boxes are drawn into these, one per nesting depth.
  std::vector<std::unique_ptr<DrawList>> sublists;
  int depth = 0;
  std::vector<TexturePiece> pieces;  // of a texture rect drawn in pieces
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

const std::vector<Vector2>& circle_points(Scratch& s, int n) {
  std::vector<Vector2>& u = s.circles[n];
  if (u.empty()) {
    u.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      double a = TAU * i / n;
      u[size_t(i)] = Vector2(std::cos(a), std::sin(a));
    }
  }
  return u;
}

const std::vector<Vector2>& arc_points(Scratch& s, float start, float end, int n) {
  uint32_t sb, eb;
  std::memcpy(&sb, &start, 4);
  std::memcpy(&eb, &end, 4);
  uint32_t h = (sb * 0x9E3779B1u) ^ (eb * 0x85EBCA77u) ^ (uint32_t(n) * 0xC2B2AE3Du);
  Scratch::Arc& slot = s.arcs[(h >> 16) % Scratch::ARC_SLOTS];
  // Compared bit for bit (a NaN angle still finds its own slot).
  uint32_t ssb, seb;
  std::memcpy(&ssb, &slot.start, 4);
  std::memcpy(&seb, &slot.end, 4);
  if (slot.n == n && ssb == sb && seb == eb) return slot.unit;
  slot.start = start;
  slot.end = end;
  slot.n = n;
  slot.unit.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    double a = start + (double(end) - start) * i / (n - 1);
    slot.unit[size_t(i)] = Vector2(std::cos(a), std::sin(a));
  }
  return slot.unit;
}

struct Ctx {
  VertexStream& out;
  Transform2D xf;
  double scale;  // how many target pixels one local unit covers (mean)
  Color modulate;
  ShaderMaterial* material;
  Transform2D screen_to_world;
  Scratch& s;
  const HiddenCells* hidden;
  Rect2 cull;

  void use(Texture* t) { out.use(t, material, screen_to_world); }
  Color col(Color c) const { return c * modulate; }
  // Room for k vertices of the current span (after use()); the caller
  // writes all of them. Their indices start at vertex_base().
  Vertex* add_vertices(size_t k) {
    size_t o = out.vertices.size();
    out.vertices.resize(o + k);
    return out.vertices.data() + o;
  }
  uint32_t vertex_base() const { return uint32_t(out.vertices.size()); }
  // Room for k indices (k / 3 triangles) of the current span.
  uint32_t* add_indices(size_t k) {
    size_t o = out.indices.size();
    out.indices.resize(o + k);
    out.spans.back().index_count += uint32_t(k);
    return out.indices.data() + o;
  }
  // Plain shapes carry the "no texture" coordinate.
  Vector2 uv(Vector2 v) const {
    return out.plain() ? Vector2(VertexStream::PLAIN_UV, VertexStream::PLAIN_UV) : v;
  }
};

// Colours of a shape: one per point, or one for all (stride 0).
struct Colors {
  const Color* p;
  size_t stride;
  Color operator[](size_t i) const { return p[i * stride]; }
};

double transform_scale(const Transform2D& t) {
  return std::sqrt(std::fabs(t.determinant()));
}

inline Vector2 normalized_or_zero(double x, double y) {
  double l = std::sqrt(x * x + y * y);
  if (l < 1e-12) return Vector2(0, 0);
  return Vector2(x / l, y / l);
}

// Removes bad values and consecutive repeats (and a closing repeat of the
// first point) from `pts`; keep[i] is the input index of what is left at i.
void dedupe(std::vector<Vector2>& pts, std::vector<uint32_t>& keep, bool drop_closing) {
  keep.resize(pts.size());
  size_t w = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (!pts[i].is_finite()) continue;
    if (w > 0 && std::fabs(pts[i].x - pts[w - 1].x) < 1e-4f &&
        std::fabs(pts[i].y - pts[w - 1].y) < 1e-4f)
      continue;
    pts[w] = pts[i];
    keep[w] = uint32_t(i);
    ++w;
  }
  pts.resize(w);
  keep.resize(w);
  if (drop_closing && pts.size() > 2 && std::fabs(pts.front().x - pts.back().x) < 1e-4f &&
      std::fabs(pts.front().y - pts.back().y) < 1e-4f) {
    pts.pop_back();
    keep.pop_back();
  }
}

// A simple convex outline (any winding; collinear runs allowed): every turn
// has the same sign and the edges' x direction flips exactly twice, which
// rules out outlines that wind round more than once (a pentagram).
bool is_simple_convex(const Vector2* pts, size_t n) {
  int sign = 0, flips = 0, last_dx = 0;
  int first_dx = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t i1 = i + 1 < n ? i + 1 : i + 1 - n, i2 = i + 2 < n ? i + 2 : i + 2 - n;
    Vector2 a = pts[i], b = pts[i1], c = pts[i2];
    double cross =
        (double(b.x) - a.x) * (double(c.y) - b.y) - (double(b.y) - a.y) * (double(c.x) - b.x);
    int cs = cross > 1e-9 ? 1 : cross < -1e-9 ? -1 : 0;
    if (cs != 0) {
      if (sign == 0)
        sign = cs;
      else if (cs != sign)
        return false;
    }
    double dx = double(b.x) - a.x;
    int ds = dx > 1e-9 ? 1 : dx < -1e-9 ? -1 : 0;
    if (ds != 0) {
      if (first_dx == 0) first_dx = ds;
      if (last_dx != 0 && ds != last_dx) ++flips;
      last_dx = ds;
    }
  }
  if (last_dx != 0 && first_dx != 0 && last_dx != first_dx) ++flips;
  return sign != 0 && flips == 2;
}

// A filled polygon in target pixels (`pts`, a scratch list it may change).
// `cols` is per input point (already modulated); `uvs` too, or null.
void fill_polygon(Ctx& c, std::vector<Vector2>& pts, Colors cols, const Vector2* uvs, Texture* tex,
                  bool aa) {
  std::vector<uint32_t>& keep = c.s.keep;
  dedupe(pts, keep, true);
  size_t n = pts.size();
  if (n < 3) return;
  auto uv_at = [&](size_t i) { return uvs ? uvs[keep[i]] : Vector2(0, 0); };
  // Rects, circles and other convex shapes are fanned; only the rest need
  // the general triangulation.
  bool convex = is_simple_convex(pts.data(), n);
  std::vector<int> tris;
  if (!convex) {
    tris = triangulate_polygon(pts);
    if (tris.empty()) return;
  }
  c.use(tex);
  size_t tri_count = convex ? n - 2 : tris.size() / 3;
  uint32_t base = c.vertex_base();
  Vertex* v = c.add_vertices(aa ? 2 * n : n);
  uint32_t* ix = c.add_indices(3 * (tri_count + (aa ? 2 * n : 0)));
  for (size_t i = 0; i < n; ++i) *v++ = Vertex(pts[i], c.uv(uv_at(i)), cols[keep[i]]);
  if (convex) {
    for (size_t i = 1; i + 1 < n; ++i) {
      *ix++ = base;
      *ix++ = base + uint32_t(i);
      *ix++ = base + uint32_t(i + 1);
    }
  } else {
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      *ix++ = base + tris[i];
      *ix++ = base + tris[i + 1];
      *ix++ = base + tris[i + 2];
    }
  }
  if (!aa) return;
  // Fringe: each outline vertex pushed out along its mitred normal, alpha 0.
  double s = polygon_area2(pts) > 0 ? 1.0 : -1.0;
  std::vector<Vector2>& dir = c.s.dirs;  // dir[i]: edge i to i + 1
  dir.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 p1 = pts[i], p2 = pts[i + 1 < n ? i + 1 : 0];
    dir[i] = normalized_or_zero(p2.x - p1.x, p2.y - p1.y);
  }
  uint32_t ring = base + uint32_t(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 d0 = dir[i > 0 ? i - 1 : n - 1], d1 = dir[i];
    Vector2 n0(s * d0.y, -s * d0.x), n1(s * d1.y, -s * d1.x);
    Vector2 m = normalized_or_zero(double(n0.x) + n1.x, double(n0.y) + n1.y);
    double d = m.dot(n1);
    if (m == Vector2(0, 0)) {
      m = n1;
      d = 1.0;
    }
    d = std::max(d, 0.3);
    Vector2 off = m * (FRINGE / d);
    Color fc = cols[keep[i]];
    fc.a = 0.0f;
    *v++ = Vertex(pts[i] + off, c.uv(uv_at(i)), fc);
  }
  for (size_t i = 0; i < n; ++i) {
    uint32_t j = uint32_t(i + 1 < n ? i + 1 : 0);
    uint32_t a = base + uint32_t(i), b = base + j;
    uint32_t oa = ring + uint32_t(i), ob = ring + j;
    ix[0] = a;
    ix[1] = b;
    ix[2] = ob;
    ix[3] = a;
    ix[4] = ob;
    ix[5] = oa;
    ix += 6;
  }
}

// A stroked polyline in target pixels (`pts`, a scratch list it may change)
// with mitred joins and butt ends. `cols` is per input point.
void stroke(Ctx& c, std::vector<Vector2>& pts, Colors cols, double width_px, bool aa, bool closed) {
  std::vector<uint32_t>& keep = c.s.keep;
  dedupe(pts, keep, closed);
  size_t n = pts.size();
  if (n < 2) return;
  if (closed && n < 3) closed = false;
  double alpha_scale = 1.0;
  if (width_px < 1.0) {
    // Thinner than a pixel: a pixel-wide line that covers less.
    alpha_scale = aa ? std::max(width_px, 0.0) : 1.0;
    width_px = 1.0;
  }
  double hw = width_px * 0.5;
  size_t segs = closed ? n : n - 1;
  std::vector<Vector2>& nrm = c.s.dirs;
  nrm.resize(segs);
  for (size_t s = 0; s < segs; ++s) {
    Vector2 a = pts[s], b = pts[s + 1 < n ? s + 1 : 0];
    Vector2 d = normalized_or_zero(double(b.x) - a.x, double(b.y) - a.y);
    nrm[s] = Vector2(-d.y, d.x);
  }
  c.use(nullptr);
  int per = aa ? 4 : 2;
  uint32_t base = c.vertex_base();
  Vertex* v = c.add_vertices(n * per);
  uint32_t* ix = c.add_indices(segs * (per - 1) * 6);
  Vector2 uv = c.uv(Vector2());
  double core = std::max(hw - 0.5, 0.0), outer = hw + 0.5;
  for (size_t i = 0; i < n; ++i) {
    Vector2 u;
    if (!closed && i == 0) {
      u = nrm[0];
    } else if (!closed && i == n - 1) {
      u = nrm[segs - 1];
    } else {
      // i < segs here, open or closed.
      Vector2 a = nrm[i > 0 ? i - 1 : segs - 1], b = nrm[i];
      Vector2 m = normalized_or_zero(double(a.x) + b.x, double(a.y) + b.y);
      if (m == Vector2(0, 0)) {
        u = b;
      } else {
        double d = std::max(m.dot(b), 0.25);
        u = m * (1.0 / d);
      }
    }
    Color cc = cols[keep[i]];
    cc.a = float(cc.a * alpha_scale);
    if (aa) {
      Color edge = cc;
      edge.a = 0.0f;
      v[0] = Vertex(pts[i] + u * outer, uv, edge);
      v[1] = Vertex(pts[i] + u * core, uv, cc);
      v[2] = Vertex(pts[i] - u * core, uv, cc);
      v[3] = Vertex(pts[i] - u * outer, uv, edge);
      v += 4;
    } else {
      v[0] = Vertex(pts[i] + u * hw, uv, cc);
      v[1] = Vertex(pts[i] - u * hw, uv, cc);
      v += 2;
    }
  }
  for (size_t s = 0; s < segs; ++s) {
    uint32_t r0 = base + uint32_t(s * per), r1 = base + uint32_t((s + 1 < n ? s + 1 : 0) * per);
    for (int k = 0; k + 1 < per; ++k) {
      ix[0] = r0 + k;
      ix[1] = r0 + k + 1;
      ix[2] = r1 + k + 1;
      ix[3] = r0 + k;
      ix[4] = r1 + k + 1;
      ix[5] = r1 + k;
      ix += 6;
    }
  }
}

double width_px(const Ctx& c, float width) {
  return width < 0 ? 1.0 : width * c.scale;
}

// The scratch outline: `pts` under `t`.
std::vector<Vector2>& xform_all(Ctx& c, const Transform2D& t, const std::vector<Vector2>& pts) {
  std::vector<Vector2>& o = c.s.pts;
  o.resize(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) o[i] = t.xform(pts[i]);
  return o;
}

// The command's colours under the modulate: per point when it has one per
// point, else its one colour (kept in `one`).
Colors modulated(Ctx& c, const DrawCommand& cmd, size_t n, Color& one) {
  if (cmd.colors.size() != n) {
    one = c.col(cmd.color);
    return {&one, 0};
  }
  std::vector<Color>& cols = c.s.cols;
  cols.resize(n);
  for (size_t i = 0; i < n; ++i) cols[i] = c.col(cmd.colors[i]);
  return {cols.data(), 1};
}

int circle_segments(double radius_px) {
  return std::clamp(int(std::ceil(std::sqrt(std::max(radius_px, 0.0)) * 5.0 + 6.0)), 10, 256);
}

void textured_quad(Ctx& c, Texture* tex, const Vector2 corners[4], Rect2 uv, Color col) {
  c.use(tex);
  float v0 = uv.position.y, v1 = uv.position.y + uv.size.y;
  if (tex && tex->is_flipped_y()) {
    v0 = 1.0f - v0;
    v1 = 1.0f - v1;
  }
  float u0 = uv.position.x, u1 = uv.position.x + uv.size.x;
  uint32_t a = c.vertex_base();
  Vertex* v = c.add_vertices(4);
  v[0] = Vertex(corners[0], c.uv(Vector2(u0, v0)), col);
  v[1] = Vertex(corners[1], c.uv(Vector2(u1, v0)), col);
  v[2] = Vertex(corners[2], c.uv(Vector2(u1, v1)), col);
  v[3] = Vertex(corners[3], c.uv(Vector2(u0, v1)), col);
  uint32_t* ix = c.add_indices(6);
  ix[0] = a;
  ix[1] = a + 1;
  ix[2] = a + 2;
  ix[3] = a;
  ix[4] = a + 2;
  ix[5] = a + 3;
}

// Keeps a resource alive with the stream; a run of the same one is kept once.
template <typename T>
void keep_alive(VertexStream& out, const std::shared_ptr<T>& p) {
  if (out.keep_alive.empty() || out.keep_alive.back().get() != static_cast<const void*>(p.get()))
    out.keep_alive.push_back(p);
}

void rect_quad(Ctx& c, const Transform2D& t, Texture* tex, Rect2 r, Rect2 uv, Color col) {
  Vector2 corners[4] = {
      t.xform(r.position), t.xform(Vector2(r.position.x + r.size.x, r.position.y)),
      t.xform(r.position + r.size), t.xform(Vector2(r.position.x, r.position.y + r.size.y))};
  textured_quad(c, tex, corners, uv, col);
}

// A large texture rect drawn as the pieces of it worth drawing (see
// HiddenCells::covered_pieces); false when it is drawn whole instead.
bool covered_rect_quads(Ctx& c, const Transform2D& t, Texture* tex, Rect2 dst, Rect2 src,
                        Color col) {
  const TextureCoverage* cover = tex->get_coverage();
  if (!cover || !c.hidden->covered_pieces(t, dst, src, *cover, tex->get_size(), c.s.pieces))
    return false;
  for (const TexturePiece& p : c.s.pieces) rect_quad(c, t, tex, p.rect, p.uv, col);
  return true;
}

// Draws `src` (texture pixels) of `tex` into `dst`, left out where the
// texture holds no ink: sampling there adds nothing, and a software
// rasteriser pays for every pixel of a quad. The ink rectangle grows by a
// pixel where it stops inside the texture, so the linear filter's blend
// towards transparent stays, and runs on where it meets an edge, since the
// sampler repeats edge pixels.
void inked_rect_quad(Ctx& c, const Transform2D& t, Texture* tex, Rect2 dst, Rect2 src, Color col) {
  const Vector2 ts = tex->get_size();
  const Rect2i ink = tex->get_ink_rect();
  if (ink.size.x <= 0 || ink.size.y <= 0) return;
  const double inf = 1e30;
  const double ix0 = ink.position.x > 0 ? ink.position.x - 1 : -inf;
  const double iy0 = ink.position.y > 0 ? ink.position.y - 1 : -inf;
  const double ix1 = ink.position.x + ink.size.x < ts.x ? ink.position.x + ink.size.x + 1 : inf;
  const double iy1 = ink.position.y + ink.size.y < ts.y ? ink.position.y + ink.size.y + 1 : inf;
  const double sx0 = src.position.x, sy0 = src.position.y;
  const double sx1 = sx0 + src.size.x, sy1 = sy0 + src.size.y;
  if (src.size.x > 0 && src.size.y > 0 && (ix0 > sx0 || iy0 > sy0 || ix1 < sx1 || iy1 < sy1)) {
    const double x0 = std::max(sx0, ix0), y0 = std::max(sy0, iy0);
    const double x1 = std::min(sx1, ix1), y1 = std::min(sy1, iy1);
    if (x0 >= x1 || y0 >= y1) return;
    const Vector2 a((x0 - sx0) / src.size.x, (y0 - sy0) / src.size.y);
    const Vector2 b((x1 - sx0) / src.size.x, (y1 - sy0) / src.size.y);
    dst = Rect2(dst.position + dst.size * a, dst.size * (b - a));
    src = Rect2(Vector2(x0, y0), Vector2(x1 - x0, y1 - y0));
  }
  if (!c.hidden || !covered_rect_quads(c, t, tex, dst, src, col))
    rect_quad(c, t, tex, dst, Rect2(src.position / ts, src.size / ts), col);
}

void draw_string(Ctx& c, const Transform2D& t, const DrawCommand& cmd) {
  Font* font = cmd.font.get();
  double size = std::max(1.0f, cmd.font_size);
  double s = transform_scale(t);
  if (s < 1e-6) return;
  int px = std::max(1, int(std::lround(size * s)));
  double k = size / px;  // local units per raster pixel
  double line_h = font->get_height(size);
  int outline_px = cmd.outline_size > 0 ? std::max(1, int(std::lround(cmd.outline_size * s))) : 0;
  Vector2 origin = cmd.points[0];
  size_t start = 0;
  int line_no = 0;
  while (true) {
    size_t nl = cmd.text.find('\n', start);
    std::string line =
        cmd.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::vector<PlacedGlyph> glyphs = font->layout_line(line, size);
    double w = glyphs.back().x;
    double x0 = origin.x;
    if (cmd.max_width > 0) {
      if (cmd.alignment == HorizontalAlignment::CENTER) x0 += (cmd.max_width - w) * 0.5;
      if (cmd.alignment == HorizontalAlignment::RIGHT) x0 += cmd.max_width - w;
    }
    double y0 = origin.y + line_no * line_h;
    // Outlines first, under the fill of every glyph.
    for (int pass = outline_px > 0 ? 0 : 1; pass < 2; ++pass) {
      Color col = c.col(pass == 0 ? cmd.outline_color : cmd.color);
      for (size_t i = 0; i + 1 < glyphs.size(); ++i) {
        const PlacedGlyph& g = glyphs[i];
        GlyphQuad q = g.font->get_glyph_quad(g.glyph, px, pass == 0 ? outline_px : 0);
        if (!q.page) continue;
        keep_alive(c.out, q.page);
        Rect2 r(x0 + g.x + q.offset.x * k, y0 + q.offset.y * k, q.size.x * k, q.size.y * k);
        Vector2 ps = q.page->get_size();
        Rect2 uv(q.region.position / ps, q.region.size / ps);
        rect_quad(c, t, q.page.get(), r, uv, col);
      }
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
    ++line_no;
  }
}

void run(Ctx& c, const DrawList& list, const Transform2D& base);

void run_command(Ctx& c, const DrawCommand& cmd, const Transform2D& t) {
  using K = DrawCommand::Kind;
  Color one;
  switch (cmd.kind) {
    case K::LINE:
    case K::POLYLINE: {
      Colors cols = modulated(c, cmd, cmd.points.size(), one);
      stroke(c, xform_all(c, t, cmd.points), cols, width_px(c, cmd.width), cmd.antialiased,
             cmd.closed);
      break;
    }
    case K::DASHED_LINE: {
      if (cmd.points.size() < 2) break;
      Vector2 a = cmd.points[0], b = cmd.points[1];
      double len = a.distance_to(b);
      double dash = std::max(0.01, double(cmd.dash));
      if (len < 1e-9) break;
      // A cap on the dash count keeps a huge line with a tiny dash bounded.
      if (len / dash > 20000) dash = len / 20000;
      Vector2 dir = (b - a) / len;
      one = c.col(cmd.color);
      std::vector<Vector2>& pts = c.s.pts;
      for (double s = 0; s < len; s += 2 * dash) {
        double e = std::min(len, s + dash);
        Vector2 ends[2] = {t.xform(a + dir * s), t.xform(a + dir * e)};
        pts.assign(ends, ends + 2);
        stroke(c, pts, {&one, 0}, width_px(c, cmd.width), cmd.antialiased, false);
      }
      break;
    }
    case K::RECT: {
      Rect2 r = cmd.rect;
      std::vector<Vector2>& pts = c.s.pts;
      pts.resize(4);
      pts[0] = t.xform(r.position);
      pts[1] = t.xform(Vector2(r.position.x + r.size.x, r.position.y));
      pts[2] = t.xform(r.position + r.size);
      pts[3] = t.xform(Vector2(r.position.x, r.position.y + r.size.y));
      one = c.col(cmd.color);
      if (cmd.filled) {
        // UV runs 0..1 across a filled rect, so a shader on a plain rect (a
        // colour rect, a bar) knows where in it a fragment lies.
        static const Vector2 RECT_UVS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        fill_polygon(c, pts, {&one, 0}, RECT_UVS, nullptr, cmd.antialiased);
      } else {
        stroke(c, pts, {&one, 0}, width_px(c, cmd.width), cmd.antialiased, true);
      }
      break;
    }
    case K::CIRCLE: {
      int n = circle_segments(cmd.radius * c.scale);
      const std::vector<Vector2>& unit = circle_points(c.s, n);
      std::vector<Vector2>& pts = c.s.pts;
      pts.resize(size_t(n));
      for (int i = 0; i < n; ++i)
        pts[size_t(i)] = t.xform(cmd.center + unit[size_t(i)] * cmd.radius);
      one = c.col(cmd.color);
      if (cmd.filled) {
        fill_polygon(c, pts, {&one, 0}, nullptr, nullptr, cmd.antialiased);
      } else {
        stroke(c, pts, {&one, 0}, width_px(c, cmd.width), cmd.antialiased, true);
      }
      break;
    }
    case K::ARC: {
      int n = std::clamp(cmd.point_count, 2, 4096);
      const std::vector<Vector2>& unit = arc_points(c.s, cmd.start_angle, cmd.end_angle, n);
      std::vector<Vector2>& pts = c.s.pts;
      pts.resize(size_t(n));
      for (int i = 0; i < n; ++i)
        pts[size_t(i)] = t.xform(cmd.center + unit[size_t(i)] * cmd.radius);
      one = c.col(cmd.color);
      stroke(c, pts, {&one, 0}, width_px(c, cmd.width), cmd.antialiased, false);
      break;
    }
    case K::POLYGON: {
      size_t n = cmd.points.size();
      Colors cols = modulated(c, cmd, n, one);
      Texture* tex = cmd.texture.get();
      const Vector2* uvs = cmd.uvs.size() == n ? cmd.uvs.data() : nullptr;
      if (uvs && tex && tex->is_flipped_y()) {
        std::vector<Vector2>& flipped = c.s.uvs;
        flipped.resize(n);
        for (size_t i = 0; i < n; ++i) flipped[i] = Vector2(uvs[i].x, 1.0f - uvs[i].y);
        uvs = flipped.data();
      }
      if (tex) keep_alive(c.out, cmd.texture);
      fill_polygon(c, xform_all(c, t, cmd.points), cols, uvs, tex, cmd.antialiased);
      break;
    }
    case K::TRIANGLES: {
      size_t n = cmd.points.size();
      if (n == 0) break;
      Colors cols = modulated(c, cmd, n, one);
      Texture* tex = cmd.texture.get();
      if (tex) keep_alive(c.out, cmd.texture);
      c.use(tex);
      uint32_t base = c.vertex_base();
      Vertex* v = c.add_vertices(n);
      bool flip = tex && tex->is_flipped_y();
      for (size_t i = 0; i < n; ++i) {
        Vector2 uv = cmd.uvs.size() == n ? cmd.uvs[i] : Vector2();
        if (flip) uv.y = 1.0f - uv.y;
        v[i] = Vertex(t.xform(cmd.points[i]), c.uv(uv), cols[i]);
      }
      for (size_t i = 0; i + 2 < cmd.indices.size(); i += 3) {
        int a = cmd.indices[i], b = cmd.indices[i + 1], d = cmd.indices[i + 2];
        if (a < 0 || b < 0 || d < 0 || size_t(a) >= n || size_t(b) >= n || size_t(d) >= n) continue;
        c.out.add_triangle(base + a, base + b, base + d);
      }
      break;
    }
    case K::TEXTURE_RECT: {
      Texture* tex = cmd.texture.get();
      if (!tex) break;
      Vector2 ts = tex->get_size();
      if (ts.x <= 0 || ts.y <= 0) break;
      keep_alive(c.out, cmd.texture);
      Color col = c.col(cmd.color);
      if (cmd.has_region) {
        inked_rect_quad(c, t, tex, cmd.rect, cmd.region, col);
      } else if (cmd.tile) {
        // Whole copies at the texture's size from the top-left, the last ones cut.
        Rect2 r = cmd.rect.abs();
        int nx = int(std::ceil(r.size.x / ts.x)), ny = int(std::ceil(r.size.y / ts.y));
        if (double(nx) * ny > 100000) break;
        for (int y = 0; y < ny; ++y) {
          for (int x = 0; x < nx; ++x) {
            double w = std::min<double>(ts.x, r.size.x - x * ts.x);
            double h = std::min<double>(ts.y, r.size.y - y * ts.y);
            rect_quad(c, t, tex, Rect2(r.position.x + x * ts.x, r.position.y + y * ts.y, w, h),
                      Rect2(0, 0, w / ts.x, h / ts.y), col);
          }
        }
      } else {
        inked_rect_quad(c, t, tex, cmd.rect, Rect2(Vector2(), ts), col);
      }
      break;
    }
    case K::STYLE_BOX: {
      // The box draws into a list kept for this depth (a box's commands
      // may hold another box), cleared after use so it holds no resources.
      std::vector<std::unique_ptr<DrawList>>& subs = c.s.sublists;
      if (size_t(c.s.depth) >= subs.size()) subs.push_back(std::make_unique<DrawList>());
      DrawList& sub = *subs[size_t(c.s.depth)];
      sub.clear();
      cmd.style_box->draw(sub, cmd.rect);
      ++c.s.depth;
      run(c, sub, t);
      --c.s.depth;
      sub.clear();
      break;
    }
    case K::STRING:
      if (cmd.font && !cmd.points.empty()) draw_string(c, t, cmd);
      break;
    case K::SET_TRANSFORM:
      break;
  }
}

// Whether `cmd` under `t` draws nothing inside `cull`: only for shapes whose
// bounds are plain (the points, the rectangle or the circle, with half the
// width and two pixels for hairlines and feathered edges). Asked of every
// shape of a large layout each frame, so in plain arithmetic.
bool outside(const DrawCommand& cmd, const Transform2D& t, const Rect2& cull) {
  using K = DrawCommand::Kind;
  double x0, y0, x1, y1;
  switch (cmd.kind) {
    case K::LINE:
    case K::DASHED_LINE: {
      if (cmd.points.size() != 2) return false;
      const Vector2 a = cmd.points[0], b = cmd.points[1];
      x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
      y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      break;
    }
    case K::RECT:
    case K::TEXTURE_RECT: {
      const Rect2& r = cmd.rect;
      x0 = r.position.x, x1 = double(r.position.x) + r.size.x;
      y0 = r.position.y, y1 = double(r.position.y) + r.size.y;
      if (x0 > x1) std::swap(x0, x1);
      if (y0 > y1) std::swap(y0, y1);
      break;
    }
    case K::CIRCLE:
    case K::ARC: {
      const double r = std::abs(double(cmd.radius));
      x0 = cmd.center.x - r, x1 = cmd.center.x + r;
      y0 = cmd.center.y - r, y1 = cmd.center.y + r;
      break;
    }
    default:
      return false;
  }
  if (cmd.width > 0) {
    const double pad = cmd.width / 2.0;
    x0 -= pad, y0 -= pad, x1 += pad, y1 += pad;
  }
  // The box of the turned rectangle on the target, each term at its ends.
  auto span = [](double k, double lo, double hi, double& out_lo, double& out_hi) {
    out_lo += std::min(k * lo, k * hi);
    out_hi += std::max(k * lo, k * hi);
  };
  double tx0 = t.origin.x, tx1 = t.origin.x, ty0 = t.origin.y, ty1 = t.origin.y;
  span(t.x.x, x0, x1, tx0, tx1);
  span(t.y.x, y0, y1, tx0, tx1);
  span(t.x.y, x0, x1, ty0, ty1);
  span(t.y.y, y0, y1, ty0, ty1);
  constexpr double REACH = 2;
  // Written so that a number that is none (NaN) counts as outside.
  return !(tx1 + REACH > cull.position.x && tx0 - REACH < double(cull.position.x) + cull.size.x &&
           ty1 + REACH > cull.position.y && ty0 - REACH < double(cull.position.y) + cull.size.y);
}

void run(Ctx& c, const DrawList& list, const Transform2D& base) {
  Transform2D t = base;
  double base_scale = c.scale;
  const bool culling = c.cull.size.x > 0 && c.cull.size.y > 0;
  for (const DrawCommand& cmd : list.commands()) {
    if (cmd.kind == DrawCommand::Kind::SET_TRANSFORM) {
      t = base * cmd.transform;
      c.scale = transform_scale(t);
      continue;
    }
    if (culling && outside(cmd, t, c.cull)) continue;
    run_command(c, cmd, t);
  }
  c.scale = base_scale;
}

}  // namespace

void tessellate(const DrawList& list, const TessellateParams& params, VertexStream& out) {
  if (list.empty()) return;
  Ctx c{out,
        params.transform,
        transform_scale(params.transform),
        params.modulate,
        params.material,
        params.screen_to_world,
        scratch(),
        params.hidden,
        params.cull};
  run(c, list, params.transform);
}

}  // namespace vellicor::engine

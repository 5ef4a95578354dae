#include "engine/render/tessellator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/shader_material.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/render/triangulate.h"

namespace vellicor::engine {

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

struct Ctx {
  VertexStream& out;
  Transform2D xf;
  double scale;  // how many target pixels one local unit covers (mean)
  Color modulate;
  ShaderMaterial* material;
  Transform2D screen_to_world;

  void use(Texture* t) { out.use(t, material, screen_to_world); }
  Color col(Color c) const { return c * modulate; }
};

double transform_scale(const Transform2D& t) {
  return std::sqrt(std::fabs(t.determinant()));
}

Vector2 normalized_or_zero(double x, double y) {
  double l = std::sqrt(x * x + y * y);
  if (l < 1e-12) return Vector2(0, 0);
  return Vector2(x / l, y / l);
}

// Removes consecutive repeats (and a closing repeat of the first point).
template <typename Extra>
void dedupe(std::vector<Vector2>& pts, std::vector<Extra>& extra, bool drop_closing) {
  size_t w = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (!pts[i].is_finite()) continue;
    if (w > 0 && std::fabs(pts[i].x - pts[w - 1].x) < 1e-4f &&
        std::fabs(pts[i].y - pts[w - 1].y) < 1e-4f)
      continue;
    pts[w] = pts[i];
    if (!extra.empty()) extra[w] = extra[i];
    ++w;
  }
  pts.resize(w);
  if (!extra.empty()) extra.resize(w);
  if (drop_closing && pts.size() > 2 && std::fabs(pts.front().x - pts.back().x) < 1e-4f &&
      std::fabs(pts.front().y - pts.back().y) < 1e-4f) {
    pts.pop_back();
    if (!extra.empty()) extra.pop_back();
  }
}

// A simple convex outline (any winding; collinear runs allowed): every turn
// has the same sign and the edges' x direction flips exactly twice, which
// rules out outlines that wind round more than once (a pentagram).
bool is_simple_convex(const std::vector<Vector2>& pts) {
  size_t n = pts.size();
  int sign = 0, flips = 0, last_dx = 0;
  int first_dx = 0;
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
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

// A filled polygon in target pixels. `cols` is per vertex (already modulated).
void fill_polygon(Ctx& c, std::vector<Vector2> pts, std::vector<Color> cols,
                  std::vector<Vector2> uvs, Texture* tex, bool aa) {
  if (cols.size() != pts.size()) return;
  bool has_uv = uvs.size() == pts.size();
  if (!has_uv) uvs.assign(pts.size(), Vector2(0, 0));
  // Keep the three lists in step while dropping repeats.
  std::vector<std::pair<Color, Vector2>> extra(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) extra[i] = {cols[i], uvs[i]};
  dedupe(pts, extra, true);
  size_t n = pts.size();
  if (n < 3) return;
  // Rects, circles and other convex shapes are fanned; only the rest need
  // the general triangulation.
  bool convex = is_simple_convex(pts);
  std::vector<int> tris;
  if (!convex) {
    tris = triangulate_polygon(pts);
    if (tris.empty()) return;
  }
  c.use(tex);
  uint32_t base = uint32_t(c.out.vertices.size());
  for (size_t i = 0; i < n; ++i) c.out.add_vertex(pts[i], extra[i].second, extra[i].first);
  if (convex) {
    for (size_t i = 1; i + 1 < n; ++i)
      c.out.add_triangle(base, base + uint32_t(i), base + uint32_t(i + 1));
  } else {
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
      c.out.add_triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
  }
  if (!aa) return;
  // Fringe: each outline vertex pushed out along its mitred normal, alpha 0.
  double s = polygon_area2(pts) > 0 ? 1.0 : -1.0;
  uint32_t ring = uint32_t(c.out.vertices.size());
  for (size_t i = 0; i < n; ++i) {
    Vector2 p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n];
    Vector2 d0 = normalized_or_zero(p1.x - p0.x, p1.y - p0.y);
    Vector2 d1 = normalized_or_zero(p2.x - p1.x, p2.y - p1.y);
    Vector2 n0(s * d0.y, -s * d0.x), n1(s * d1.y, -s * d1.x);
    Vector2 m = normalized_or_zero(double(n0.x) + n1.x, double(n0.y) + n1.y);
    double d = m.dot(n1);
    if (m == Vector2(0, 0)) {
      m = n1;
      d = 1.0;
    }
    d = std::max(d, 0.3);
    Vector2 off = m * (FRINGE / d);
    Color fc = extra[i].first;
    fc.a = 0.0f;
    c.out.add_vertex(p1 + off, extra[i].second, fc);
  }
  for (size_t i = 0; i < n; ++i) {
    uint32_t a = base + uint32_t(i), b = base + uint32_t((i + 1) % n);
    uint32_t oa = ring + uint32_t(i), ob = ring + uint32_t((i + 1) % n);
    c.out.add_triangle(a, b, ob);
    c.out.add_triangle(a, ob, oa);
  }
}

// A stroked polyline in target pixels with mitred joins and butt ends.
void stroke(Ctx& c, std::vector<Vector2> pts, std::vector<Color> cols, double width_px, bool aa,
            bool closed) {
  if (cols.size() != pts.size()) return;
  dedupe(pts, cols, closed);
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
  std::vector<Vector2> nrm(segs);
  for (size_t s = 0; s < segs; ++s) {
    Vector2 a = pts[s], b = pts[(s + 1) % n];
    Vector2 d = normalized_or_zero(double(b.x) - a.x, double(b.y) - a.y);
    nrm[s] = Vector2(-d.y, d.x);
  }
  c.use(nullptr);
  uint32_t base = uint32_t(c.out.vertices.size());
  int per = aa ? 4 : 2;
  for (size_t i = 0; i < n; ++i) {
    Vector2 u;
    if (!closed && i == 0) {
      u = nrm[0];
    } else if (!closed && i == n - 1) {
      u = nrm[segs - 1];
    } else {
      Vector2 a = nrm[(i + segs - 1) % segs], b = nrm[i % segs];
      Vector2 m = normalized_or_zero(double(a.x) + b.x, double(a.y) + b.y);
      if (m == Vector2(0, 0)) {
        u = b;
      } else {
        double d = std::max(m.dot(b), 0.25);
        u = m * (1.0 / d);
      }
    }
    Color cc = cols[i];
    cc.a = float(cc.a * alpha_scale);
    if (aa) {
      Color edge = cc;
      edge.a = 0.0f;
      double core = std::max(hw - 0.5, 0.0), outer = hw + 0.5;
      c.out.add_vertex(pts[i] + u * outer, {}, edge);
      c.out.add_vertex(pts[i] + u * core, {}, cc);
      c.out.add_vertex(pts[i] - u * core, {}, cc);
      c.out.add_vertex(pts[i] - u * outer, {}, edge);
    } else {
      c.out.add_vertex(pts[i] + u * hw, {}, cc);
      c.out.add_vertex(pts[i] - u * hw, {}, cc);
    }
  }
  for (size_t s = 0; s < segs; ++s) {
    uint32_t r0 = base + uint32_t(s * per), r1 = base + uint32_t(((s + 1) % n) * per);
    for (int k = 0; k + 1 < per; ++k) {
      c.out.add_triangle(r0 + k, r0 + k + 1, r1 + k + 1);
      c.out.add_triangle(r0 + k, r1 + k + 1, r1 + k);
    }
  }
}

double width_px(const Ctx& c, float width) {
  return width < 0 ? 1.0 : width * c.scale;
}

std::vector<Vector2> xform_all(const Transform2D& t, const std::vector<Vector2>& pts) {
  std::vector<Vector2> o(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) o[i] = t.xform(pts[i]);
  return o;
}

std::vector<Color> modulated(const Ctx& c, const DrawCommand& cmd, size_t n) {
  std::vector<Color> cols(n);
  for (size_t i = 0; i < n; ++i)
    cols[i] = c.col(cmd.colors.size() == n ? cmd.colors[i] : cmd.color);
  return cols;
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
  uint32_t a = c.out.add_vertex(corners[0], Vector2(u0, v0), col);
  uint32_t b = c.out.add_vertex(corners[1], Vector2(u1, v0), col);
  uint32_t d = c.out.add_vertex(corners[2], Vector2(u1, v1), col);
  uint32_t e = c.out.add_vertex(corners[3], Vector2(u0, v1), col);
  c.out.add_triangle(a, b, d);
  c.out.add_triangle(a, d, e);
}

void rect_quad(Ctx& c, const Transform2D& t, Texture* tex, Rect2 r, Rect2 uv, Color col) {
  Vector2 corners[4] = {
      t.xform(r.position), t.xform(Vector2(r.position.x + r.size.x, r.position.y)),
      t.xform(r.position + r.size), t.xform(Vector2(r.position.x, r.position.y + r.size.y))};
  textured_quad(c, tex, corners, uv, col);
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
        c.out.keep_alive.push_back(q.page);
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
  switch (cmd.kind) {
    case K::LINE:
    case K::POLYLINE: {
      std::vector<Color> cols = modulated(c, cmd, cmd.points.size());
      stroke(c, xform_all(t, cmd.points), cols, width_px(c, cmd.width), cmd.antialiased,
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
      Color col = c.col(cmd.color);
      for (double s = 0; s < len; s += 2 * dash) {
        double e = std::min(len, s + dash);
        stroke(c, {t.xform(a + dir * s), t.xform(a + dir * e)}, {col, col}, width_px(c, cmd.width),
               cmd.antialiased, false);
      }
      break;
    }
    case K::RECT: {
      Rect2 r = cmd.rect;
      std::vector<Vector2> pts = {r.position, Vector2(r.position.x + r.size.x, r.position.y),
                                  r.position + r.size,
                                  Vector2(r.position.x, r.position.y + r.size.y)};
      Color col = c.col(cmd.color);
      if (cmd.filled) {
        fill_polygon(c, xform_all(t, pts), std::vector<Color>(4, col), {}, nullptr,
                     cmd.antialiased);
      } else {
        stroke(c, xform_all(t, pts), std::vector<Color>(4, col), width_px(c, cmd.width),
               cmd.antialiased, true);
      }
      break;
    }
    case K::CIRCLE: {
      int n = circle_segments(cmd.radius * c.scale);
      std::vector<Vector2> pts(n);
      for (int i = 0; i < n; ++i) {
        double a = TAU * i / n;
        pts[i] = t.xform(cmd.center + Vector2(std::cos(a), std::sin(a)) * cmd.radius);
      }
      Color col = c.col(cmd.color);
      if (cmd.filled) {
        fill_polygon(c, pts, std::vector<Color>(n, col), {}, nullptr, cmd.antialiased);
      } else {
        stroke(c, pts, std::vector<Color>(n, col), width_px(c, cmd.width), cmd.antialiased, true);
      }
      break;
    }
    case K::ARC: {
      int n = std::clamp(cmd.point_count, 2, 4096);
      std::vector<Vector2> pts(n);
      for (int i = 0; i < n; ++i) {
        double a = cmd.start_angle + (double(cmd.end_angle) - cmd.start_angle) * i / (n - 1);
        pts[i] = t.xform(cmd.center + Vector2(std::cos(a), std::sin(a)) * cmd.radius);
      }
      Color col = c.col(cmd.color);
      stroke(c, pts, std::vector<Color>(n, col), width_px(c, cmd.width), cmd.antialiased, false);
      break;
    }
    case K::POLYGON: {
      std::vector<Color> cols = modulated(c, cmd, cmd.points.size());
      Texture* tex = cmd.texture.get();
      std::vector<Vector2> uvs = cmd.uvs;
      if (tex && tex->is_flipped_y())
        for (Vector2& uv : uvs) uv.y = 1.0f - uv.y;
      if (tex) c.out.keep_alive.push_back(cmd.texture);
      fill_polygon(c, xform_all(t, cmd.points), cols, uvs, tex, cmd.antialiased);
      break;
    }
    case K::TRIANGLES: {
      size_t n = cmd.points.size();
      if (n == 0) break;
      std::vector<Color> cols = modulated(c, cmd, n);
      Texture* tex = cmd.texture.get();
      if (tex) c.out.keep_alive.push_back(cmd.texture);
      c.use(tex);
      uint32_t base = uint32_t(c.out.vertices.size());
      bool flip = tex && tex->is_flipped_y();
      for (size_t i = 0; i < n; ++i) {
        Vector2 uv = cmd.uvs.size() == n ? cmd.uvs[i] : Vector2();
        if (flip) uv.y = 1.0f - uv.y;
        c.out.add_vertex(t.xform(cmd.points[i]), uv, cols[i]);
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
      c.out.keep_alive.push_back(cmd.texture);
      Color col = c.col(cmd.color);
      if (cmd.has_region) {
        Rect2 uv(cmd.region.position / ts, cmd.region.size / ts);
        rect_quad(c, t, tex, cmd.rect, uv, col);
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
        rect_quad(c, t, tex, cmd.rect, Rect2(0, 0, 1, 1), col);
      }
      break;
    }
    case K::STYLE_BOX: {
      DrawList sub;
      cmd.style_box->draw(sub, cmd.rect);
      run(c, sub, t);
      break;
    }
    case K::STRING:
      if (cmd.font && !cmd.points.empty()) draw_string(c, t, cmd);
      break;
    case K::SET_TRANSFORM:
      break;
  }
}

void run(Ctx& c, const DrawList& list, const Transform2D& base) {
  Transform2D t = base;
  double base_scale = c.scale;
  for (const DrawCommand& cmd : list.commands()) {
    if (cmd.kind == DrawCommand::Kind::SET_TRANSFORM) {
      t = base * cmd.transform;
      c.scale = transform_scale(t);
      continue;
    }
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
        params.screen_to_world};
  run(c, list, params.transform);
}

}  // namespace vellicor::engine

#include "engine/render/triangulate.h"

#include <algorithm>
#include <cmath>

namespace vellicor::engine {

namespace {

double cross3(Vector2 a, Vector2 b, Vector2 c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// Inside or on the edge of triangle abc whose orientation is `s` (+1 or -1).
bool in_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, double s) {
  return s * cross3(a, b, p) >= 0 && s * cross3(b, c, p) >= 0 && s * cross3(c, a, p) >= 0;
}

}  // namespace

double polygon_area2(const std::vector<Vector2>& points) {
  double a = 0.0;
  size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2& p = points[i];
    const Vector2& q = points[(i + 1) % n];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a;
}

std::vector<int> triangulate_polygon(const std::vector<Vector2>& points) {
  std::vector<int> out;
  // Drop repeats (including a closing copy of the first point) and bad values.
  std::vector<int> v;
  v.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (!points[i].is_finite()) return out;
    if (!v.empty() && points[v.back()] == points[i]) continue;
    v.push_back(int(i));
  }
  while (v.size() > 1 && points[v.front()] == points[v.back()]) v.pop_back();
  if (v.size() < 3) return out;

  std::vector<Vector2> pts;
  pts.reserve(v.size());
  for (int i : v) pts.push_back(points[i]);
  double area2 = polygon_area2(pts);
  // Scale-aware threshold, so tiny but real shapes still fill.
  double extent = 0.0;
  for (const Vector2& p : pts)
    extent = std::max({extent, std::fabs(double(p.x)), std::fabs(double(p.y))});
  double eps = 1e-12 * std::max(1.0, extent * extent);
  if (std::fabs(area2) <= eps) return out;
  double s = area2 > 0 ? 1.0 : -1.0;

  // Convex outlines (the common case) are a fan.
  bool convex = true;
  for (size_t i = 0; i < v.size() && convex; ++i) {
    double c =
        s * cross3(points[v[i]], points[v[(i + 1) % v.size()]], points[v[(i + 2) % v.size()]]);
    if (c < -eps) convex = false;
  }
  if (convex) {
    out.reserve((v.size() - 2) * 3);
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      out.push_back(v[0]);
      out.push_back(v[i]);
      out.push_back(v[i + 1]);
    }
    return out;
  }

  out.reserve((v.size() - 2) * 3);
  size_t guard = v.size() * v.size() + 16;
  size_t i = 0;
  size_t since_ear = 0;
  while (v.size() > 3 && guard-- > 0) {
    size_t n = v.size();
    size_t ip = (i + n - 1) % n, in = (i + 1) % n;
    Vector2 a = points[v[ip]], b = points[v[i]], c = points[v[in]];
    double turn = s * cross3(a, b, c);
    if (std::fabs(turn) <= eps) {
      // Collinear (or a spike folding back on itself): no area, drop the point.
      v.erase(v.begin() + long(i));
      if (i >= v.size()) i = 0;
      since_ear = 0;
      continue;
    }
    bool ear = turn > 0;
    if (ear) {
      for (size_t k = 0; k < n; ++k) {
        if (k == ip || k == i || k == in) continue;
        Vector2 p = points[v[k]];
        // A point touching the ear at one of its corners (a self-touching
        // outline) does not block it.
        if (p == a || p == b || p == c) continue;
        if (in_triangle(p, a, b, c, s)) {
          ear = false;
          break;
        }
      }
    }
    if (ear || since_ear > n) {
      // With no ear left after a full turn the outline crosses itself: cut
      // the next convex corner anyway (or any corner) so the loop ends.
      if (ear || turn > 0 || since_ear > 2 * n) {
        out.push_back(v[ip]);
        out.push_back(v[i]);
        out.push_back(v[in]);
        v.erase(v.begin() + long(i));
        if (i >= v.size()) i = 0;
        since_ear = 0;
        continue;
      }
    }
    ++since_ear;
    i = (i + 1) % n;
  }
  if (v.size() == 3 && std::fabs(cross3(points[v[0]], points[v[1]], points[v[2]])) > eps) {
    out.push_back(v[0]);
    out.push_back(v[1]);
    out.push_back(v[2]);
  }
  return out;
}

}  // namespace vellicor::engine

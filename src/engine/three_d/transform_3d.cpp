/*
 * Implements the matrix work behind the 3D nodes and the renderer. Basis and Transform3D calculate
 * in double with rows; Projection holds floats in column order, and from_transform is the bridge
 * between the two. In every product the right-hand factor acts first, so a chain reads from world
 * to clip space from right to left.
 */
#include "engine/three_d/transform_3d.h"

#include <cmath>

namespace vellicor::engine {

Basis Basis::from_columns(Vector3 x, Vector3 y, Vector3 z) {
  // The constructor takes rows, so row 0 collects the x parts of the three columns.
  return Basis(Vector3(x.x, y.x, z.x), Vector3(x.y, y.y, z.y), Vector3(x.z, y.z, z.z));
}

Basis Basis::from_euler(Vector3 e) {
  const double ca = std::cos(e.x), sa = std::sin(e.x);
  const double cb = std::cos(e.y), sb = std::sin(e.y);
  const double cc = std::cos(e.z), sc = std::sin(e.z);
  const Basis rx(Vector3(1, 0, 0), Vector3(0, ca, -sa), Vector3(0, sa, ca));
  const Basis ry(Vector3(cb, 0, sb), Vector3(0, 1, 0), Vector3(-sb, 0, cb));
  const Basis rz(Vector3(cc, -sc, 0), Vector3(sc, cc, 0), Vector3(0, 0, 1));
  return ry * rx * rz;
}

Basis Basis::from_scale(Vector3 s) {
  return Basis(Vector3(s.x, 0, 0), Vector3(0, s.y, 0), Vector3(0, 0, s.z));
}

Basis Basis::from_axis_angle(Vector3 a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
  // Rodrigues' formula. The axis is not normalised here, and one of another length gives no
  // rotation. A quarter turn about (0, 0, 1) has c = 0, s = t = 1 and takes x to y.
  return Basis(Vector3(t * a.x * a.x + c, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y),
               Vector3(t * a.x * a.y + s * a.z, t * a.y * a.y + c, t * a.y * a.z - s * a.x),
               Vector3(t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c));
}

Basis Basis::looking_at(Vector3 forward, Vector3 up) {
  if (forward.length() < 1e-12) return Basis();
  Vector3 z = (-forward).normalized();
  Vector3 x = up.cross(z);
  // Looking straight down with `up` = y gives z = (0, 1, 0) and a zero cross product. The hint (0,
  // 0, -1) then gives x = (1, 0, 0) and y = (0, 0, -1).
  if (x.length() < 1e-9) {
    // `up` runs along the view: any other axis will do as the up hint.
    x = (std::fabs(z.y) < 0.9 ? Vector3(0, 1, 0) : Vector3(0, 0, -1)).cross(z);
  }
  x = x.normalized();
  // Already of unit length, since z and x are perpendicular unit vectors.
  Vector3 y = z.cross(x);
  return from_columns(x, y, z);
}

Basis Basis::operator*(const Basis& o) const {
  Basis r;
  for (int i = 0; i < 3; ++i)
    r.rows[size_t(i)] =
        Vector3(rows[size_t(i)].dot(o.get_column(0)), rows[size_t(i)].dot(o.get_column(1)),
                rows[size_t(i)].dot(o.get_column(2)));
  return r;
}

Basis Basis::transposed() const {
  return from_columns(rows[0], rows[1], rows[2]);
}

double Basis::determinant() const {
  return rows[0].dot(rows[1].cross(rows[2]));
}

Basis Basis::inverse() const {
  const double det = determinant();
  // Catches only a practically zero determinant; a uniform scale of 0.001 has 1e-9 and is still
  // inverted.
  if (std::fabs(det) < 1e-300) return Basis();
  // The inverse's columns are the cross products of the rows, over det.
  Vector3 c0 = rows[1].cross(rows[2]) / det;
  Vector3 c1 = rows[2].cross(rows[0]) / det;
  Vector3 c2 = rows[0].cross(rows[1]) / det;
  return from_columns(c0, c1, c2);
}

Vector3 Basis::get_scale() const {
  // Lengths are never negative, so a mirrored basis does not show its sign here.
  return Vector3(get_column(0).length(), get_column(1).length(), get_column(2).length());
}

Basis Basis::orthonormalized() const {
  Vector3 x = get_column(0).normalized();
  Vector3 y = get_column(1);
  y = (y - x * x.dot(y)).normalized();
  Vector3 z = get_column(2);
  z = (z - x * x.dot(z) - y * y.dot(z)).normalized();
  return from_columns(x, y, z);
}

Vector3 Basis::get_euler() const {
  const Basis m = orthonormalized();
  // In Ry · Rx · Rz this entry is -sin(x). The rest of its column is sin(y)cos(x) and
  // cos(y)cos(x), and the rest of its row cos(x)sin(z) and cos(x)cos(z), so atan2 cancels the
  // cos(x) as long as it is not zero.
  const double m12 = m.rows[1].z;
  if (m12 < 1.0 - 1e-9 && m12 > -1.0 + 1e-9) {
    return Vector3(std::asin(-m12), std::atan2(m.rows[0].z, m.rows[2].z),
                   std::atan2(m.rows[1].x, m.rows[1].y));
  }
  // Looking straight up or down: y and z turn about the same axis; z is 0.
  return Vector3(m12 < 0 ? PI / 2 : -PI / 2, std::atan2(-m.rows[2].x, m.rows[0].x), 0.0);
}

bool Basis::is_equal_approx(const Basis& o, double eps) const {
  for (size_t i = 0; i < 3; ++i)
    if ((rows[i] - o.rows[i]).length() > eps) return false;
  return true;
}

Transform3D Transform3D::from_parts(Vector3 position, Vector3 euler, Vector3 scale) {
  return Transform3D(Basis::from_euler(euler) * Basis::from_scale(scale), position);
}

Transform3D Transform3D::operator*(const Transform3D& o) const {
  // The origin of `o` lies in this transform's space, so it is turned and scaled before this
  // origin is added.
  return Transform3D(basis * o.basis, xform(o.origin));
}

Transform3D Transform3D::affine_inverse() const {
  Basis inv = basis.inverse();
  // From p = B·q + o follows q = B⁻¹·p - B⁻¹·o, hence the negated, transformed origin.
  return Transform3D(inv, -inv.xform(origin));
}

bool Transform3D::is_equal_approx(const Transform3D& o, double eps) const {
  return basis.is_equal_approx(o.basis, eps) && (origin - o.origin).length() <= eps;
}

Projection Projection::perspective(double fov_y_degrees, double aspect, double n, double f) {
  // The -1 below puts -z into w, so xform_point's division shrinks distant things. Depth runs from
  // -1 at the near plane to 1 at the far one: with n = 1 and f = 3, z = -3 gives 3 / 3 = 1. The
  // two planes must differ.
  const double t = 1.0 / std::tan(deg_to_rad(fov_y_degrees) * 0.5);
  Projection p;
  p.m = {float(t / aspect),
         0,
         0,
         0,
         0,
         float(t),
         0,
         0,
         0,
         0,
         float((f + n) / (n - f)),
         -1,
         0,
         0,
         float(2 * f * n / (n - f)),
         0};
  return p;
}

Projection Projection::orthographic(double size, double aspect, double n, double f) {
  // Size 10 at aspect 2 shows 5 units up and down and 10 to each side. w stays 1, so distance does
  // not change size.
  const double half_h = size * 0.5, half_w = half_h * aspect;
  Projection p;
  p.m = {float(1 / half_w),
         0,
         0,
         0,
         0,
         float(1 / half_h),
         0,
         0,
         0,
         0,
         float(-2 / (f - n)),
         0,
         0,
         0,
         float(-(f + n) / (f - n)),
         1};
  return p;
}

Projection Projection::from_transform(const Transform3D& t) {
  Projection p;
  for (int c = 0; c < 3; ++c) {
    Vector3 col = t.basis.get_column(c);
    // Column c starts at m[4c], which leaves the origin in m[12] to m[14].
    p.m[size_t(c * 4 + 0)] = float(col.x);
    p.m[size_t(c * 4 + 1)] = float(col.y);
    p.m[size_t(c * 4 + 2)] = float(col.z);
    p.m[size_t(c * 4 + 3)] = 0;
  }
  p.m[12] = float(t.origin.x);
  p.m[13] = float(t.origin.y);
  p.m[14] = float(t.origin.z);
  p.m[15] = 1;
  return p;
}

Projection Projection::operator*(const Projection& o) const {
  Projection r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      // Summed in double and rounded to float once per entry.
      for (int k = 0; k < 4; ++k) s += double(m[size_t(k * 4 + row)]) * o.m[size_t(c * 4 + k)];
      r.m[size_t(c * 4 + row)] = float(s);
    }
  return r;
}

Vector3 Projection::xform_point(Vector3 p) const {
  double v[4];
  for (int row = 0; row < 4; ++row)
    v[row] = m[size_t(row)] * p.x + m[size_t(4 + row)] * p.y + m[size_t(8 + row)] * p.z +
             m[size_t(12 + row)];
  // A point with w = 0 is divided by 1 instead, which avoids a division by zero.
  const double w = std::fabs(v[3]) > 1e-300 ? v[3] : 1.0;
  return Vector3(v[0] / w, v[1] / w, v[2] / w);
}

}  // namespace vellicor::engine

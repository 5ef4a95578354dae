// 3D maths for the sub-viewport scenes: Basis (3×3), Transform3D (basis and
// origin) and Projection (4×4, for the GL side).
//
// Conventions: right-handed; x to the right, y up, z toward the viewer, so
// a camera or a light looks along its own −z. Angles are radians and turn
// counter-clockwise when seen from the positive end of their axis (the
// right-hand rule).
//
// Euler angles (x, y, z) are composed in Y-X-Z order: the basis is
// Ry(y) · Rx(x) · Rz(z), so a vector is turned about z first, then about x,
// then about y. get_euler() gives the angles back with x in [−π/2, π/2].
#pragma once

#include <array>

#include "engine/core/math.h"

namespace vellicor::engine {

struct Basis {
  // Rows of the matrix; the columns are the images of the x, y and z axes.
  std::array<Vector3, 3> rows{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};

  constexpr Basis() = default;
  constexpr Basis(Vector3 r0, Vector3 r1, Vector3 r2) : rows{r0, r1, r2} {}
  static Basis from_columns(Vector3 x, Vector3 y, Vector3 z);
  static Basis from_euler(Vector3 euler);
  static Basis from_scale(Vector3 scale);
  // About a unit axis.
  static Basis from_axis_angle(Vector3 axis, double angle);
  // −z toward `forward`, y as close to `up` as it can be. Identity for a
  // zero `forward`; an `up` along `forward` is replaced by another axis.
  static Basis looking_at(Vector3 forward, Vector3 up = Vector3(0, 1, 0));

  Vector3 get_column(int i) const {
    return Vector3(rows[0].*axis(i), rows[1].*axis(i), rows[2].*axis(i));
  }
  Vector3 xform(Vector3 v) const { return {rows[0].dot(v), rows[1].dot(v), rows[2].dot(v)}; }
  Basis operator*(const Basis& o) const;
  Basis transposed() const;
  double determinant() const;
  // Identity for a singular basis.
  Basis inverse() const;
  // Lengths of the columns.
  Vector3 get_scale() const;
  // Gram-Schmidt on the columns (x kept, then y, then z).
  Basis orthonormalized() const;
  // The Y-X-Z angles of the rotation part (scale removed first).
  Vector3 get_euler() const;
  bool is_equal_approx(const Basis& o, double eps = 1e-6) const;

 private:
  static double Vector3::*axis(int i) {
    return i == 0 ? &Vector3::x : (i == 1 ? &Vector3::y : &Vector3::z);
  }
};

struct Transform3D {
  Basis basis;
  Vector3 origin;

  constexpr Transform3D() = default;
  constexpr Transform3D(Basis b, Vector3 o) : basis(b), origin(o) {}
  // Translation · rotation (Y-X-Z Euler) · scale.
  static Transform3D from_parts(Vector3 position, Vector3 euler, Vector3 scale);
  Vector3 xform(Vector3 v) const { return basis.xform(v) + origin; }
  Transform3D operator*(const Transform3D& o) const;
  Transform3D affine_inverse() const;
  bool is_equal_approx(const Transform3D& o, double eps = 1e-6) const;
};

// Column-major 4×4, ready for glUniformMatrix4fv.
struct Projection {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Vertical field of view in degrees; aspect is width / height.
  static Projection perspective(double fov_y_degrees, double aspect, double z_near, double z_far);
  // `size` is the vertical extent of the view in world units.
  static Projection orthographic(double size, double aspect, double z_near, double z_far);
  static Projection from_transform(const Transform3D& t);
  Projection operator*(const Projection& o) const;
  // A point through the matrix, divided by w (clip space to NDC).
  Vector3 xform_point(Vector3 p) const;
};

}  // namespace vellicor::engine

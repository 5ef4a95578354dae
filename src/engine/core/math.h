// Small value types and scalar helpers for the whole game.
//
// Conventions: x grows to the right, y grows downwards (screen space); angles
// are radians, positive turns from +x towards +y (clockwise on screen).
// Vector2 has float32 components and every result is stored at float32, so a
// position rounds the same way however it was reached and on every machine
// (the build keeps -ffp-contract=off for the same reason). Scalars elsewhere
// are double.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

namespace vellicor::engine {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 2.0 * PI;

// Round half away from zero (2.5 -> 3, -2.5 -> -3).
inline double round_half_away(double v) {
  return std::round(v);
}
// Floating modulo whose result has the sign of the divisor (never negative for b > 0).
double fposmod(double a, double b);
int64_t posmod(int64_t a, int64_t b);
inline double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}
// 0 where a == b (no division by zero).
double inverse_lerp(double a, double b, double v);
double smoothstep(double from, double to, double v);
template <typename T>
constexpr T clamp(T v, T lo, T hi) {
  return v < lo ? lo : (hi < v ? hi : v);
}
inline double clampf(double v, double lo, double hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
// Frame-rate independent approach: the share of the distance left after dt at this rate.
inline double exp_decay(double from, double to, double rate, double dt) {
  return to + (from - to) * std::exp(-rate * dt);
}
double move_toward(double from, double to, double delta);
bool is_equal_approx(double a, double b);
inline bool is_zero_approx(double v) {
  return std::fabs(v) < 1e-5;
}
double deg_to_rad(double deg);
double rad_to_deg(double rad);
double wrapf(double v, double lo, double hi);
int64_t wrapi(int64_t v, int64_t lo, int64_t hi);
// Shortest signed angle from a to b in (-PI, PI].
double angle_difference(double from, double to);
double lerp_angle(double from, double to, double t);
inline int sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
// The value, or the fallback where it is NaN or infinite: numbers set from
// outside (exports, records, pointer maths) never reach a layout unchecked.
inline double finite_or(double v, double fallback) {
  return std::isfinite(v) ? v : fallback;
}
double snapped(double v, double step);

// Integer arithmetic that wraps on overflow, as the hashes and seeds require
// (signed overflow is undefined in C++; these go through uint64).
inline int64_t wrap_add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t wrap_sub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
inline int64_t wrap_mul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  // Any arithmetic components narrow to float32 on construction: a Vector2
  // never holds more precision than it keeps after its first operation.
  template <typename A, typename B>
  requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
  constexpr Vector2(A px, B py) : x(static_cast<float>(px)), y(static_cast<float>(py)) {}

  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
  Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
  // Scaling multiplies in double, then stores at float32.
  Vector2 operator*(double s) const { return Vector2(x * s, y * s); }
  Vector2 operator/(double s) const { return Vector2(x / s, y / s); }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(double s) { return *this = *this * s; }
  Vector2& operator/=(double s) { return *this = *this / s; }
  bool operator==(const Vector2& o) const = default;

  double dot(Vector2 o) const { return double(x) * o.x + double(y) * o.y; }
  double cross(Vector2 o) const { return double(x) * o.y - double(y) * o.x; }
  double length() const { return std::sqrt(length_squared()); }
  double length_squared() const { return double(x) * x + double(y) * y; }
  double distance_to(Vector2 o) const { return (o - *this).length(); }
  double distance_squared_to(Vector2 o) const { return (o - *this).length_squared(); }
  double angle() const { return std::atan2(double(y), double(x)); }
  double angle_to_point(Vector2 o) const { return (o - *this).angle(); }
  Vector2 normalized() const;
  Vector2 rotated(double radians) const;
  Vector2 orthogonal() const { return {y, -x}; }
  Vector2 abs() const { return {std::fabs(x), std::fabs(y)}; }
  Vector2 floor() const { return {std::floor(x), std::floor(y)}; }
  Vector2 round() const { return {std::round(x), std::round(y)}; }
  Vector2 lerp(Vector2 to, double t) const {
    return Vector2(x + (to.x - x) * t, y + (to.y - y) * t);
  }
  Vector2 move_toward(Vector2 to, double delta) const;
  Vector2 limit_length(double max_len) const;
  Vector2 clamped(Vector2 lo, Vector2 hi) const;
  bool is_equal_approx(Vector2 o) const;
  bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
  static Vector2 from_angle(double radians) {
    return Vector2(std::cos(radians), std::sin(radians));
  }
};
inline Vector2 operator*(double s, Vector2 v) {
  return v * s;
}

struct Vector2i {
  int32_t x = 0;
  int32_t y = 0;
  constexpr Vector2i() = default;
  constexpr Vector2i(int32_t px, int32_t py) : x(px), y(py) {}
  Vector2i operator+(Vector2i o) const { return {x + o.x, y + o.y}; }
  Vector2i operator-(Vector2i o) const { return {x - o.x, y - o.y}; }
  Vector2i operator*(int32_t s) const { return {x * s, y * s}; }
  bool operator==(const Vector2i& o) const = default;
  // Row-major order (y, then x), so maps and sorts of grid cells read naturally.
  bool operator<(const Vector2i& o) const { return y != o.y ? y < o.y : x < o.x; }
  Vector2 to_vector2() const { return Vector2(x, y); }
};

struct Vector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  constexpr Vector3() = default;
  constexpr Vector3(double px, double py, double pz) : x(px), y(py), z(pz) {}
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(double s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(double s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  bool operator==(const Vector3& o) const = default;
  double dot(Vector3 o) const { return x * o.x + y * o.y + z * o.z; }
  Vector3 cross(Vector3 o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double length() const { return std::sqrt(dot(*this)); }
  Vector3 normalized() const;
  Vector3 lerp(Vector3 to, double t) const { return *this + (to - *this) * t; }
};

struct Rect2 {
  Vector2 position;
  Vector2 size;
  constexpr Rect2() = default;
  constexpr Rect2(Vector2 p, Vector2 s) : position(p), size(s) {}
  constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}
  bool operator==(const Rect2& o) const = default;
  Vector2 end() const { return position + size; }
  Vector2 get_center() const { return position + size * 0.5; }
  double get_area() const { return double(size.x) * size.y; }
  // Half-open: the left and top edges are inside, the right and bottom edges are not.
  bool has_point(Vector2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
           p.y < position.y + size.y;
  }
  bool intersects(const Rect2& o) const;
  Rect2 intersection(const Rect2& o) const;  // empty (zero size) where they do not meet
  Rect2 merge(const Rect2& o) const;
  Rect2 grow(double by) const;
  Rect2 expand(Vector2 to) const;
  Rect2 abs() const;
  bool encloses(const Rect2& o) const;
};

struct Rect2i;
// The whole pixels `r` touches, `grow` more on every side, that lie inside
// `within`; empty when none do. Clipped before it becomes integers, so a
// rectangle far off (or not finite) cannot overflow them.
Rect2i whole_pixels_within(const Rect2& r, const Rect2i& within, int32_t grow = 0);

inline bool is_finite(Vector2 v) {
  return v.is_finite();
}
inline bool is_finite(const Rect2& r) {
  return r.position.is_finite() && r.size.is_finite();
}

struct Rect2i {
  Vector2i position;
  Vector2i size;
  constexpr Rect2i() = default;
  constexpr Rect2i(Vector2i p, Vector2i s) : position(p), size(s) {}
  constexpr Rect2i(int32_t x, int32_t y, int32_t w, int32_t h) : position(x, y), size(w, h) {}
  bool operator==(const Rect2i& o) const = default;
  Vector2i end() const { return position + size; }
  Vector2i get_center() const { return {position.x + size.x / 2, position.y + size.y / 2}; }
  int64_t get_area() const { return int64_t(size.x) * size.y; }
  bool has_point(Vector2i p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
           p.y < position.y + size.y;
  }
  bool intersects(const Rect2i& o) const;
  Rect2i intersection(const Rect2i& o) const;
  Rect2i merge(const Rect2i& o) const;
  Rect2i grow(int32_t by) const;
  bool encloses(const Rect2i& o) const;
};

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
  constexpr Color() = default;
  template <typename R, typename G, typename B, typename A = float>
  requires std::is_arithmetic_v<R> && std::is_arithmetic_v<G> && std::is_arithmetic_v<B> &&
      std::is_arithmetic_v<A>
  constexpr Color(R pr, G pg, B pb, A pa = 1.0f)
      : r(float(pr)), g(float(pg)), b(float(pb)), a(float(pa)) {}
  bool operator==(const Color& o) const = default;
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // "RRGGBB" or "RRGGBBAA", with or without '#'; anything else reads as `fallback`.
  static Color from_hex(const std::string& hex, Color fallback);
  static Color from_hex(const std::string& hex);
  static bool is_hex(const std::string& hex);
  static Color from_rgba8(int r8, int g8, int b8, int a8 = 255);
  std::string to_hex(bool with_alpha = true) const;
  Color lerp(const Color& to, double t) const;
  Color lightened(double amount) const;
  Color darkened(double amount) const;
  Color with_alpha(double alpha) const { return {r, g, b, float(alpha)}; }
  Color inverted() const { return {1.0f - r, 1.0f - g, 1.0f - b, a}; }
  double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
  bool is_equal_approx(const Color& o) const;
};

// 2D affine transform: columns x, y (the basis) and origin.
struct Transform2D {
  Vector2 x{1.0f, 0.0f};
  Vector2 y{0.0f, 1.0f};
  Vector2 origin;
  constexpr Transform2D() = default;
  constexpr Transform2D(Vector2 px, Vector2 py, Vector2 o) : x(px), y(py), origin(o) {}
  static Transform2D from_parts(double rotation, Vector2 scale, Vector2 position);
  bool operator==(const Transform2D& o) const = default;
  Transform2D operator*(const Transform2D& o) const;
  Vector2 xform(Vector2 v) const;
  Vector2 basis_xform(Vector2 v) const;
  Transform2D affine_inverse() const;
  double determinant() const { return double(x.x) * y.y - double(x.y) * y.x; }
  double get_rotation() const { return std::atan2(double(x.y), double(x.x)); }
  Vector2 get_scale() const;
  Transform2D translated(Vector2 offset) const;
};

}  // namespace vellicor::engine

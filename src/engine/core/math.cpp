/*
 * Implements the scalar helpers and the vector, rectangle, colour and 2D transform arithmetic. The
 * methods leave their object unchanged and return a new value. Several degenerate inputs, such as
 * a zero divisor, a zero-length vector or a singular transform, give a fixed result instead of
 * dividing by zero.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cstdio>

namespace vellicor::engine {

double fposmod(double a, double b) {
  if (b == 0.0) return 0.0;
  double r = std::fmod(a, b);
  // fmod takes the sign of a; this shifts the remainder to the sign of b. For (-1, 3) it turns -1
  // into 2, and for (1, -3) it turns 1 into -2.
  if ((r < 0.0 && b > 0.0) || (r > 0.0 && b < 0.0)) r += b;
  return r;
}

int64_t posmod(int64_t a, int64_t b) {
  if (b == 0) return 0;
  int64_t r = a % b;
  if ((r < 0 && b > 0) || (r > 0 && b < 0)) r += b;
  return r;
}

double inverse_lerp(double a, double b, double v) {
  if (a == b) return 0.0;
  // Not clamped: 25 between 10 and 20 gives 1.5.
  return (v - a) / (b - a);
}

// Equal ends make a hard step at that value. Reversed ends give a falling curve: from 1 to 0 at
// 0.25, t is 0.75 and the result 0.84375.
double smoothstep(double from, double to, double v) {
  if (from == to) return v < from ? 0.0 : 1.0;
  double t = clampf((v - from) / (to - from), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Lands exactly on `to` once within delta, so repeated calls do not overshoot. A negative delta
// moves away from a distant target.
double move_toward(double from, double to, double delta) {
  if (std::fabs(to - from) <= delta) return to;
  return from + (to > from ? delta : -delta);
}

bool is_equal_approx(double a, double b) {
  // Needed for equal infinities, whose difference is NaN. The tolerance below scales with a alone
  // and never drops under 1e-5; for a = 1000 it is 0.01.
  if (a == b) return true;
  double tolerance = 1e-5 * std::fabs(a);
  if (tolerance < 1e-5) tolerance = 1e-5;
  return std::fabs(a - b) < tolerance;
}

double deg_to_rad(double deg) {
  return deg * (PI / 180.0);
}
double rad_to_deg(double rad) {
  return rad * (180.0 / PI);
}

// The upper end is exclusive: over 0 to 360, 370 gives 10, -10 gives 350 and 360 gives 0.
double wrapf(double v, double lo, double hi) {
  double range = hi - lo;
  if (is_zero_approx(range)) return lo;
  return v - range * std::floor((v - lo) / range);
}

int64_t wrapi(int64_t v, int64_t lo, int64_t hi) {
  int64_t range = hi - lo;
  if (range == 0) return lo;
  return lo + posmod(v - lo, range);
}

// The signed short way round, at most half a turn. From 0 to three quarters of a turn, d is 3/4,
// twice that wraps to 1/2, and 1/2 - 3/4 gives -1/4 turn.
double angle_difference(double from, double to) {
  double d = std::fmod(to - from, TAU);
  return std::fmod(2.0 * d, TAU) - d;
}

// The result is not wrapped: going from 350 to 10 degrees ends at 370.
double lerp_angle(double from, double to, double t) {
  return from + angle_difference(from, to) * t;
}

double snapped(double v, double step) {
  if (step == 0.0) return v;
  // Halves go up, not away from zero: with step 1, 2.5 gives 3 and -2.5 gives -2.
  return std::floor(v / step + 0.5) * step;
}

Vector2 Vector2::normalized() const {
  double l = length();
  if (l == 0.0) return {};
  return Vector2(x / l, y / l);
}

Vector2 Vector2::rotated(double radians) const {
  double c = std::cos(radians), s = std::sin(radians);
  return Vector2(x * c - y * s, x * s + y * c);
}

Vector2 Vector2::move_toward(Vector2 to, double delta) const {
  Vector2 d = to - *this;
  double len = d.length();
  // The second test avoids dividing by a vanishing length, and returns `to` even when delta is 0.
  if (len <= delta || len < 1e-5) return to;
  return *this + d / len * delta;
}

Vector2 Vector2::limit_length(double max_len) const {
  double l = length();
  if (l > 0.0 && max_len < l) return *this / l * max_len;
  return *this;
}

// lo must not exceed hi on either axis, as std::clamp requires.
Vector2 Vector2::clamped(Vector2 lo, Vector2 hi) const {
  return {std::clamp(x, lo.x, hi.x), std::clamp(y, lo.y, hi.y)};
}

bool Vector2::is_equal_approx(Vector2 o) const {
  return engine::is_equal_approx(x, o.x) && engine::is_equal_approx(y, o.y);
}

Vector3 Vector3::normalized() const {
  double l = length();
  if (l == 0.0) return {};
  return *this / l;
}

// Strict comparisons: rectangles that only share an edge do not intersect. Sizes are taken as
// non-negative; abs() turns a mirrored rectangle into that form.
bool Rect2::intersects(const Rect2& o) const {
  return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
         position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
}

Rect2 Rect2::intersection(const Rect2& o) const {
  if (!intersects(o)) return {};
  Vector2 p(std::max(position.x, o.position.x), std::max(position.y, o.position.y));
  Vector2 e(std::min(end().x, o.end().x), std::min(end().y, o.end().y));
  return {p, e - p};
}

// A zero-size rectangle still counts as a point, so merging with one at the origin stretches the
// result to the origin.
Rect2 Rect2::merge(const Rect2& o) const {
  Vector2 p(std::min(position.x, o.position.x), std::min(position.y, o.position.y));
  Vector2 e(std::max(end().x, o.end().x), std::max(end().y, o.end().y));
  return {p, e - p};
}

Rect2 Rect2::grow(double by) const {
  return Rect2(position.x - by, position.y - by, size.x + 2.0 * by, size.y + 2.0 * by);
}

Rect2 Rect2::expand(Vector2 to) const {
  Vector2 p(std::min(position.x, to.x), std::min(position.y, to.y));
  Vector2 e(std::max(end().x, to.x), std::max(end().y, to.y));
  return {p, e - p};
}

// Same area with non-negative size: x 10 and width -4 become x 6 and width 4.
Rect2 Rect2::abs() const {
  return Rect2(std::min(position.x, position.x + size.x), std::min(position.y, position.y + size.y),
               std::fabs(size.x), std::fabs(size.y));
}

bool Rect2::encloses(const Rect2& o) const {
  return o.position.x >= position.x && o.position.y >= position.y && o.end().x <= end().x &&
         o.end().y <= end().y;
}

bool Rect2i::intersects(const Rect2i& o) const {
  return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
         position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
}

Rect2i Rect2i::intersection(const Rect2i& o) const {
  if (!intersects(o)) return {};
  Vector2i p(std::max(position.x, o.position.x), std::max(position.y, o.position.y));
  Vector2i e(std::min(end().x, o.end().x), std::min(end().y, o.end().y));
  return {p, e - p};
}

Rect2i Rect2i::merge(const Rect2i& o) const {
  Vector2i p(std::min(position.x, o.position.x), std::min(position.y, o.position.y));
  Vector2i e(std::max(end().x, o.end().x), std::max(end().y, o.end().y));
  return {p, e - p};
}

// Rounds outward to whole pixels, grows, then clips. A span from 1.2 to 3.7 grown by 1 becomes 0
// to 5, and within 0 to 4 it ends as 0 to 4. Clipping happens in doubles, before the narrowing to
// int32_t, so a huge rectangle does not overflow.
Rect2i whole_pixels_within(const Rect2& r, const Rect2i& within, int32_t grow) {
  const double x0 = std::max(std::floor(double(r.position.x)) - grow, double(within.position.x));
  const double y0 = std::max(std::floor(double(r.position.y)) - grow, double(within.position.y));
  const double x1 = std::min(std::ceil(double(r.end().x)) + grow, double(within.end().x));
  const double y1 = std::min(std::ceil(double(r.end().y)) + grow, double(within.end().y));
  // Written as a negation so that NaN coordinates, which fail each comparison, also give the
  // default rectangle.
  if (!(x0 < x1 && y0 < y1)) return {};
  return {int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

Rect2i Rect2i::grow(int32_t by) const {
  return {position.x - by, position.y - by, size.x + 2 * by, size.y + 2 * by};
}

bool Rect2i::encloses(const Rect2i& o) const {
  return o.position.x >= position.x && o.position.y >= position.y && o.end().x <= end().x &&
         o.end().y <= end().y;
}

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::is_hex(const std::string& hex) {
  std::string h = !hex.empty() && hex[0] == '#' ? hex.substr(1) : hex;
  if (h.size() != 6 && h.size() != 8) return false;
  return std::all_of(h.begin(), h.end(), [](char c) { return hex_digit(c) >= 0; });
}

Color Color::from_hex(const std::string& hex, Color fallback) {
  if (!is_hex(hex)) return fallback;
  // hex[0] exists here, because is_hex refuses an empty string.
  std::string h = hex[0] == '#' ? hex.substr(1) : hex;
  auto byte = [&](size_t i) { return hex_digit(h[i]) * 16 + hex_digit(h[i + 1]); };
  // Six digits mean opaque: "80ff00" gives 128, 255, 0 and alpha 255.
  return from_rgba8(byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 255);
}

Color Color::from_hex(const std::string& hex) {
  return from_hex(hex, Color());
}

Color Color::from_rgba8(int r8, int g8, int b8, int a8) {
  return {r8 / 255.0, g8 / 255.0, b8 / 255.0, a8 / 255.0};
}

std::string Color::to_hex(bool with_alpha) const {
  // Clamped first, so a channel outside 0 to 1 still fits two digits; 0.5 becomes 127.5, rounds to
  // 128 and prints as "80".
  auto to8 = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char buf[16];
  if (with_alpha)
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", to8(r), to8(g), to8(b), to8(a));
  else
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", to8(r), to8(g), to8(b));
  return buf;
}

Color Color::lerp(const Color& to, double t) const {
  return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
}

Color Color::lightened(double amount) const {
  return {r + (1.0 - r) * amount, g + (1.0 - g) * amount, b + (1.0 - b) * amount, double(a)};
}

Color Color::darkened(double amount) const {
  return {r * (1.0 - amount), g * (1.0 - amount), b * (1.0 - amount), double(a)};
}

bool Color::is_equal_approx(const Color& o) const {
  return engine::is_equal_approx(r, o.r) && engine::is_equal_approx(g, o.g) &&
         engine::is_equal_approx(b, o.b) && engine::is_equal_approx(a, o.a);
}

// Scales first, then rotates, then moves. x and y hold the images of the unit axes.
Transform2D Transform2D::from_parts(double rotation, Vector2 scale, Vector2 position) {
  double c = std::cos(rotation), s = std::sin(rotation);
  return {Vector2(c * scale.x, s * scale.x), Vector2(-s * scale.y, c * scale.y), position};
}

// Applies o first, then this transform, so the order of the factors matters.
Transform2D Transform2D::operator*(const Transform2D& o) const {
  return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
}

Vector2 Transform2D::xform(Vector2 v) const {
  return Vector2(double(x.x) * v.x + double(y.x) * v.y + origin.x,
                 double(x.y) * v.x + double(y.y) * v.y + origin.y);
}

Vector2 Transform2D::basis_xform(Vector2 v) const {
  return Vector2(double(x.x) * v.x + double(y.x) * v.y, double(x.y) * v.x + double(y.y) * v.y);
}

Transform2D Transform2D::affine_inverse() const {
  double det = determinant();
  if (det == 0.0) return {};
  double idet = 1.0 / det;
  Transform2D inv;
  inv.x = Vector2(y.y * idet, -x.y * idet);
  inv.y = Vector2(-y.x * idet, x.x * idet);
  // Uses the inverse basis, so inv.x and inv.y must be set before this.
  inv.origin = inv.basis_xform(-origin);
  return inv;
}

// A mirror is reported on y whichever axis was flipped: a scale of (-1, 1) reads back as (1, -1).
Vector2 Transform2D::get_scale() const {
  double sign_det = determinant() < 0.0 ? -1.0 : 1.0;
  return Vector2(x.length(), sign_det * y.length());
}

Transform2D Transform2D::translated(Vector2 offset) const {
  Transform2D t = *this;
  // Added after the basis, so the offset is not rotated or scaled by this transform.
  t.origin += offset;
  return t;
}

}  // namespace vellicor::engine

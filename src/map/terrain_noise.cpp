/*
 * Turns points and integer keys into repeatable pseudo-random reals with no state between calls,
 * so equal inputs give equal results in any order. The hash functions fold their keys into one
 * 64-bit word, which finish_grid_hash mixes and cuts to 31 bits. Value noise blends the hashes of
 * a cell's four corners, and the fractal sum layers four such noises. The segment distance stands
 * apart and uses no hash.
 */
#include "map/terrain_noise.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "map/vector32.h"

namespace vellicor {

namespace {

// Arithmetic right shift of the value read as signed.
inline uint64_t shift_right_signed(uint64_t v, int bits) {
  return static_cast<uint64_t>(static_cast<int64_t>(v) >> bits);
}

// The mixing steps shared by both forms, after the keys are in.
inline double finish_grid_hash(uint64_t v) {
  v = (v ^ shift_right_signed(v, 13)) * 1274126177ULL;
  v ^= shift_right_signed(v, 16);
  // Masking to 31 bits and dividing by that same mask makes exactly 1.0 a possible result, so a
  // caller scaling it to an index has to allow for that.
  return static_cast<double>(v & 2147483647ULL) / 2147483647.0;
}

}  // namespace

int64_t terrain_floor_to_int(double v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(v);
  constexpr double TWO_63 = 9223372036854775808.0;
  // This test takes equality because 2^63 does not fit int64, while −2^63 does and may be cast.
  if (f >= TWO_63) return std::numeric_limits<int64_t>::max();
  if (f < -TWO_63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(f);
}

double terrain_hash_grid(int64_t x, int64_t y, int64_t salt) {
  return terrain_hash_grid_from(salt, x, y, salt);
}

double terrain_hash_grid_from(int64_t start, int64_t x, int64_t y, int64_t salt) {
  uint64_t v = static_cast<uint64_t>(start);
  v ^= static_cast<uint64_t>(x) * 374761393ULL;
  v ^= static_cast<uint64_t>(y) * 668265263ULL;
  v ^= static_cast<uint64_t>(salt) * 1442695041ULL;
  return finish_grid_hash(v);
}

double terrain_hash_grid2(int64_t x, int64_t y, int64_t start) {
  uint64_t v = static_cast<uint64_t>(start);
  v ^= static_cast<uint64_t>(x) * 374761393ULL;
  v ^= static_cast<uint64_t>(y) * 668265263ULL;
  return finish_grid_hash(v);
}

double terrain_hash_seed(int64_t terrain_seed, double value, double salt) {
  // Value 0.5 with salt 2.0 gives the keys 2049 and 16382; values within the same 1/4099 step
  // share a key.
  return terrain_hash_grid(terrain_floor_to_int(value * 4099.0),
                           terrain_floor_to_int(salt * 8191.0), terrain_seed);
}

double terrain_value_noise(engine::Vector2 point, int64_t seed) {
  const double px = point.x;
  const double py = point.y;
  const int64_t cx = terrain_floor_to_int(px);
  const int64_t cy = terrain_floor_to_int(py);
  // Every float32 from 2^23 up is whole, so the fraction is 0 wherever the
  // cell was held at the range's end.
  const double fx = std::isfinite(px) ? px - std::floor(px) : 0.0;
  const double fy = std::isfinite(py) ? py - std::floor(py) : 0.0;
  // Cells come from floor, not truncation: x = −0.25 lies in cell −1 with fraction 0.75, which
  // this curve turns into weight 0.84375.
  const double wx = fx * fx * (3.0 - 2.0 * fx);
  const double wy = fy * fy * (3.0 - 2.0 * fy);
  const double h00 = terrain_hash_grid(cx, cy, seed);
  const int64_t cx1 = engine::wrap_add(cx, 1);
  const int64_t cy1 = engine::wrap_add(cy, 1);
  const double h10 = terrain_hash_grid(cx1, cy, seed);
  const double h01 = terrain_hash_grid(cx, cy1, seed);
  const double h11 = terrain_hash_grid(cx1, cy1, seed);
  const double top = engine::lerp(h00, h10, wx);
  const double bottom = engine::lerp(h01, h11, wx);
  return engine::lerp(top, bottom, wy);
}

double terrain_fbm(engine::Vector2 point, int64_t seed) {
  double sum = 0.0;
  double amplitude = 0.5;
  engine::Vector2 p = point;
  for (int octave = 0; octave < 4; ++octave) {
    sum += terrain_value_noise(p, engine::wrap_add(seed, 19 * octave)) * amplitude;
    const double px = p.x;
    const double py = p.y;
    // Turns and stretches the point between octaves so that their grids do not line up: (1, 0)
    // goes to (1.61, −1.04), about 1.92 times as long.
    p = engine::Vector2(1.61 * px + 1.17 * py, -1.04 * px + 1.43 * py);
    amplitude *= 0.5;
  }
  return sum;
}

double terrain_distance_to_segment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
  const engine::Vector2 ab = b - a;
  // Where a and b coincide the floor avoids 0 / 0: t becomes 0 and the distance is measured to a.
  const double denom = std::max(map32::length_squared(ab), 0.0001);
  const double t = engine::clampf(map32::dot(p - a, ab) / denom, 0.0, 1.0);
  const engine::Vector2 closest = a + map32::scale(ab, t);
  return map32::distance(p, closest);
}

}  // namespace vellicor

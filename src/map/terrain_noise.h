// Stateless noise of the generated map: the grid hash, value noise, fractal
// noise and the distance to a segment, shared by the height field, the relief
// and water placement, the hex grid and the regions.
//
// The grid hash works on signed 64-bit integers with wrapping multiplication
// and arithmetic right shifts; it is computed in uint64 so that overflow is
// defined, and maps any integer triple to a real in 0..1 (both ends included).
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace vellicor {

// floor(v) as an integer, held at the ends of the int64 range; a value that is
// not a number reads as 0. Reals past 2^63 would otherwise convert with
// undefined behaviour.
int64_t terrain_floor_to_int(double v);

// Three-key form with the salt as start value.
double terrain_hash_grid(int64_t x, int64_t y, int64_t salt);
// Three-key form from another start value (the parchment paper starts from its seed).
double terrain_hash_grid_from(int64_t start, int64_t x, int64_t y, int64_t salt);
// Two-key form: the same steps from `start` with no salt term, as the act
// map's stable tie-breaks use it.
double terrain_hash_grid2(int64_t x, int64_t y, int64_t start);
// The grid hash keyed by floor(value × 4099), floor(salt × 8191) and the seed.
double terrain_hash_seed(int64_t terrain_seed, double value, double salt);
// Bilinear value noise with smoothstep weights over the grid hash; 0..1 for
// any point: past 2^63, or not finite, a coordinate is held at the range's
// end (0 for a value that is not a number) with no fraction.
double terrain_value_noise(engine::Vector2 point, int64_t seed);
// Four octaves of value noise, not normalised: 0..0.9375.
double terrain_fbm(engine::Vector2 point, int64_t seed);
// Distance (float32) from p to the segment a–b.
double terrain_distance_to_segment(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b);

// The approximate equality of the terrain sorts: a is the first of the pair.
inline bool terrain_approx_equal(double a, double b) {
  if (a == b) return true;
  const double scale = a < 0.0 ? -a : a;
  return (a > b ? a - b : b - a) < 0.00001 * (scale > 1.0 ? scale : 1.0);
}

}  // namespace vellicor

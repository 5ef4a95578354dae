/*
 * Computes a terrain height for any point of the unit square, fills a grid with such heights and
 * reads them back. The point is first warped by noise; then a base plain is raised by ridge bands,
 * overridden by dry mountains, lowered in the basins and dimmed at the frame. Each stage works on
 * the height the previous one left, so their order matters. The two readers accept positions
 * outside the grid and arrays shorter than it.
 */
#include "map/terrain_height_field.h"

#include <algorithm>
#include <cmath>

#include "map/terrain_noise.h"
#include "map/vector32.h"

namespace vellicor {

using engine::clampf;
using engine::lerp;
using engine::smoothstep;
using engine::Vector2;
using engine::Vector2i;

namespace {

// A ridge band's segment and shape depend only on the seed and its index, so
// the generator works them out once per field instead of once per sample.
struct RidgeBand {
  // Kept because it also selects the band's breakup noise.
  int index = 0;
  Vector2 start;
  Vector2 end;
  double width = 0.0;
  double strength = 0.0;
};

// Each property hashes the seed and index with its own salt, so they vary independently and a band
// can be rebuilt alone with the same result.
RidgeBand make_ridge_band(int64_t seed, int index) {
  const double ridge = static_cast<double>(index);
  auto hs = [&](double salt) { return terrain_hash_seed(seed, ridge, salt); };
  RidgeBand band;
  band.index = index;
  // By default a band crosses from left to right. Both ends lie 0.12 outside the unit square, so
  // no band visibly stops at the edge.
  band.start = Vector2(-0.12, lerp(0.12, 0.88, hs(101)));
  band.end = Vector2(1.12, clampf(band.start.y + lerp(-0.42, 0.42, hs(109)), 0.08, 0.92));
  // About 28 percent of the bands run from top to bottom instead. The end is derived from the
  // start just replaced, so the start has to be set first.
  if (hs(113) < 0.28) {
    band.start = Vector2(lerp(0.05, 0.42, hs(127)), -0.12);
    band.end = Vector2(clampf(band.start.x + lerp(0.2, 0.56, hs(131)), 0.18, 0.96), 1.12);
  }
  band.width = lerp(0.03, 0.062, hs(137));
  band.strength = lerp(0.5, 0.86, hs(157));
  return band;
}

double ridge_band_value(Vector2 q, int64_t seed, const RidgeBand& band) {
  const Vector2 span = band.end - band.start;
  // The floor prevents a division by zero for a segment without length.
  const double denom = std::max(map32::length_squared(span), 0.0001);
  const double along = clampf(map32::dot(q - band.start, span) / denom, 0.0, 1.0);
  const double d = terrain_distance_to_segment(q, band.start, band.end);
  const double w = band.width;
  // Beyond the shoulder both core and shoulder are exactly 0, so the band
  // gives 0 whatever its breakup noise: skip the noise.
  if (d >= 3.8 * w) return 0.0;
  const double ridge = static_cast<double>(band.index);
  // Measured in the band's own frame, so the noise follows the ridge line. The distance has no
  // sign, so both flanks of a ridge mirror each other.
  const Vector2 breakup_point =
      Vector2(7.0 * along, 18.0 * d) + Vector2(3.7 * ridge, static_cast<double>(seed) * 0.003);
  const double breakup = terrain_fbm(breakup_point, engine::wrap_add(seed, 149 + band.index));
  // For w = 0.05 the core is full up to 0.0175 and gone at 0.05, where the shoulder is still full
  // and holds the value at 0.54 before breakup and strength; the shoulder ends at 0.19.
  const double core = 1.0 - smoothstep(0.35 * w, w, d);
  const double shoulder = 1.0 - smoothstep(w, 3.8 * w, d);
  return std::max(core, 0.54 * shoulder) * lerp(0.58, 1.0, breakup) * band.strength;
}

struct RidgeSet {
  RidgeBand bands[DEFAULT_RIDGE_COUNT];
};

RidgeSet make_ridge_set(int64_t seed) {
  RidgeSet set;
  for (int i = 0; i < DEFAULT_RIDGE_COUNT; ++i) set.bands[i] = make_ridge_band(seed, i);
  return set;
}

double height_with_ridges(Vector2 uv, int64_t seed, const RidgeSet& ridges) {
  const double s = static_cast<double>(seed);

  // Domain warp.
  const double warp_x =
      terrain_fbm(map32::scale(uv, 2.1) + Vector2(s * 0.011, 4.7), engine::wrap_add(seed, 701)) -
      0.5;
  const double warp_y =
      terrain_fbm(map32::scale(uv, 2.3) + Vector2(-6.2, s * -0.009), engine::wrap_add(seed, 733)) -
      0.5;
  // Subtracting 0.5 centres the noise, so with noise in 0 to 1 a point moves by at most 0.05 per
  // axis.
  const Vector2 w = map32::scale(Vector2(warp_x, warp_y), 0.1);
  const Vector2 q(clampf(double(uv.x) + double(w.x), 0.0, 1.0),
                  clampf(double(uv.y) + double(w.y), 0.0, 1.0));

  // Base plain.
  const double broad = terrain_fbm(map32::scale(q, 2.25) + Vector2(s * 0.013, s * -0.009), seed);
  const double basin = terrain_fbm(map32::scale(q, 5.2) + Vector2(s * -0.006, s * 0.011),
                                   engine::wrap_add(seed, 41));
  const double fine =
      terrain_fbm(map32::scale(q, 12.0) + Vector2(9.0, -7.0), engine::wrap_add(seed, 89));
  const double dry_gradient = 0.05 * q.x + 0.04 * (1.0 - q.y);
  // With every noise at 1 and the gradient at its peak in the top right corner, the plain reaches
  // 0.55; anything higher needs a ridge or a dry mountain.
  double height = 0.18 + 0.18 * broad + 0.065 * basin + 0.035 * fine + dry_gradient;

  // Ridges.
  double r = 0.0;
  for (const RidgeBand& band : ridges.bands) {
    const double value = ridge_band_value(q, seed, band);
    // The strongest band wins and bands are not added, so crossing ridges do not pile up. The
    // first band sets the starting value.
    if (band.index == 0 || value > r) r = value;
  }
  height += 0.35 * r;

  // Dry mountains: the cap holds wherever a massif stands, also over a ridge.
  const double m = terrain_dry_mountain_inversion(uv, q, seed);
  if (m > 0.0) {
    const double peak = terrain_fbm(map32::scale(q, 13.0) + Vector2(s * 0.004, -21.0),
                                    engine::wrap_add(seed, 2879));
    // The massif replaces lower ground instead of adding to it: m = 0.5 with peak 0 lifts the
    // height to at least 0.515. At m = 1 and peak 1 the sum is 0.865, cut to 0.84.
    height = std::min(std::max(height, 0.2 + 0.63 * m + 0.035 * peak), 0.84);
  }

  // Cracked flats in the basins.
  const double flat = 1.0 - smoothstep(0.18, 0.82, basin);
  // Needs the final r and m: a full ridge cancels the lowering, and a massif reduces it from 0.045
  // towards 0.01.
  height -= flat * (1.0 - r) * lerp(0.045, 0.01, m);

  // Lowered frame, on the unwarped uv.
  const double e = smoothstep(0.0, 0.025, uv.x) * smoothstep(0.0, 0.025, uv.y) *
                   (1.0 - smoothstep(0.975, 1.0, uv.x)) * (1.0 - smoothstep(0.975, 1.0, uv.y));
  height *= lerp(0.86, 1.0, e);

  return clampf(height, 0.17, 0.98);
}

}  // namespace

// Two samples a side keep the size - 1 divisors above zero. The icon generator applies the same
// clamp, so both index the array with the same row width.
Vector2i clamped_heightmap_size(Vector2i size) {
  return {std::max(size.x, 2), std::max(size.y, 2)};
}

Heightmap generate_terrain_heightmap(Vector2i size, int64_t terrain_seed) {
  const Vector2i grid = clamped_heightmap_size(size);
  const RidgeSet ridges = make_ridge_set(terrain_seed);
  // Widened before multiplying, since the product of two 32-bit sides could overflow.
  Heightmap heightmap(static_cast<size_t>(grid.x) * static_cast<size_t>(grid.y));
  const double du = static_cast<double>(grid.x - 1);
  const double dv = static_cast<double>(grid.y - 1);
  for (int32_t y = 0; y < grid.y; ++y) {
    for (int32_t x = 0; x < grid.x; ++x) {
      const Vector2 uv(static_cast<double>(x) / du, static_cast<double>(y) / dv);
      heightmap[static_cast<size_t>(heightmap_index(x, y, grid.x))] =
          static_cast<float>(height_with_ridges(uv, terrain_seed, ridges));
    }
  }
  return heightmap;
}

double heightmap_value(const Heightmap& heightmap, int64_t x, int64_t y, Vector2i grid) {
  if (grid.x <= 0 || grid.y <= 0) return 0.0;
  // Coordinates outside the grid read the nearest edge sample, whereas an index past the stored
  // array reads 0.
  const int64_t cx = std::clamp<int64_t>(x, 0, grid.x - 1);
  const int64_t cy = std::clamp<int64_t>(y, 0, grid.y - 1);
  const int64_t index = heightmap_index(cx, cy, grid.x);
  if (index < 0 || index >= static_cast<int64_t>(heightmap.size())) return 0.0;
  // A sample that is not a number reads like a missing one.
  const float v = heightmap[static_cast<size_t>(index)];
  return std::isfinite(v) ? v : 0.0;
}

double sample_heightmap(const Heightmap& heightmap, Vector2i grid, Vector2 uv) {
  if (grid.x <= 0 || grid.y <= 0) return 0.0;
  // A uv component that is not a number reads as 0, like the nearest edge.
  auto unit = [](double v) { return v > 0.0 ? (v < 1.0 ? v : 1.0) : 0.0; };
  const double fx = unit(uv.x) * static_cast<double>(grid.x - 1);
  const double fy = unit(uv.y) * static_cast<double>(grid.y - 1);
  // With five samples across, uv.x = 0.625 gives fx = 2.5, so samples 2 and 3 are mixed half and
  // half. At uv.x = 1 both indices are the last column and tx is 0.
  const int64_t x0 = std::clamp<int64_t>(static_cast<int64_t>(std::floor(fx)), 0, grid.x - 1);
  const int64_t y0 = std::clamp<int64_t>(static_cast<int64_t>(std::floor(fy)), 0, grid.y - 1);
  const int64_t x1 = std::min<int64_t>(x0 + 1, grid.x - 1);
  const int64_t y1 = std::min<int64_t>(y0 + 1, grid.y - 1);
  const double tx = fx - static_cast<double>(x0);
  const double ty = fy - static_cast<double>(y0);
  const double top =
      lerp(heightmap_value(heightmap, x0, y0, grid), heightmap_value(heightmap, x1, y0, grid), tx);
  const double bottom =
      lerp(heightmap_value(heightmap, x0, y1, grid), heightmap_value(heightmap, x1, y1, grid), tx);
  return lerp(top, bottom, ty);
}

double terrain_height_at(Vector2 uv, int64_t terrain_seed) {
  // Rebuilds all the ridge bands on each call, so generate_terrain_heightmap is the cheaper way to
  // many samples.
  return height_with_ridges(uv, terrain_seed, make_ridge_set(terrain_seed));
}

// Expects the already warped point; passing a plain uv gives a slightly shifted ridge.
double terrain_ridge_band_height(Vector2 q, int64_t terrain_seed, int ridge_index) {
  return ridge_band_value(q, terrain_seed, make_ridge_band(terrain_seed, ridge_index));
}

double terrain_dry_mountain_patch(Vector2 uv, Vector2 q, Vector2 center, Vector2 radii,
                                  int64_t patch_seed) {
  // Scales the offset by the radii so that length 1 is the rim of the ellipse. The unwarped uv
  // keeps the outline smooth, while the texture below follows the warped q.
  const Vector2 l((double(uv.x) - center.x) / std::max(double(radii.x), 0.001),
                  (double(uv.y) - center.y) / std::max(double(radii.y), 0.001));
  const double footprint = 1.0 - smoothstep(0.78, 1.0, map32::length(l));
  if (footprint <= 0.0) return 0.0;
  const double p = static_cast<double>(patch_seed);
  const double ridge_noise = terrain_fbm(map32::scale(q, 8.8) + Vector2(p * 0.003, 13.0),
                                         engine::wrap_add(patch_seed, 17));
  // The folded sine is near 0 along parallel diagonal lines; striation turns those into bright
  // stripes that fade out where it reaches 0.42.
  const double bands = std::fabs(std::sin(23.0 * q.x + 16.0 * q.y + 0.011 * p));
  const double striation = 1.0 - smoothstep(0.12, 0.42, bands);
  // Texture takes away at most 24 percent, so the footprint alone decides where a massif stands.
  return footprint * lerp(0.76, 1.0, std::max(ridge_noise, 0.72 * striation));
}

double terrain_dry_mountain_inversion(Vector2 uv, Vector2 q, int64_t terrain_seed) {
  // Both centres are fixed near the right side, so the seed changes a massif's texture but not its
  // place. The upper ellipse ends at y = 0.42 and the lower begins at 0.49, so at most one patch
  // is above 0.
  const double upper = terrain_dry_mountain_patch(uv, q, Vector2(0.8, 0.21), Vector2(0.26, 0.21),
                                                  engine::wrap_add(terrain_seed, 2801));
  const double lower = terrain_dry_mountain_patch(uv, q, Vector2(0.79, 0.75), Vector2(0.33, 0.26),
                                                  engine::wrap_add(terrain_seed, 2831));
  return std::max(upper, lower);
}

}  // namespace vellicor

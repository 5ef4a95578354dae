/*
 * Places circular pockets along a spiral, then walks a spiral band outward and scatters one to
 * three symbol stamps around each step, dropping those that land in a pocket or too near the
 * canvas edge. The pockets come first because the stamps are tested against them. One random
 * generator feeds both stages in turn, so the number and order of draws are part of the result:
 * adding, removing or swapping one can change everything placed after it.
 */
#include "map/rocky_spiral_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/rng.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;

namespace {

constexpr double PI = std::numbers::pi;

bool overlaps_any(Vector2 center, double radius, const std::vector<GenerationPocket>& pockets) {
  for (const GenerationPocket& p : pockets) {
    // Circles of radius 200 and 250 need their centres at least 200 + 250 + 96 = 546 apart.
    if (center.distance_to(p.center) < radius + p.radius + RockySpiralGenerator::POCKET_SPACING)
      return true;
  }
  return false;
}

bool inside_a_pocket(Vector2 position, const std::vector<GenerationPocket>& pockets) {
  for (const GenerationPocket& p : pockets) {
    // Tests the stamp's centre only; its drawn size does not count.
    if (position.distance_to(p.center) < p.radius + RockySpiralGenerator::POCKET_STAMP_MARGIN)
      return true;
  }
  return false;
}

std::string variant_id(const char* prefix, int64_t variant) {
  return std::string(prefix) + std::to_string(variant);
}

// Hills near the centre, mountains through the middle, some volcanoes at the rim.
std::string rocky_source_id_for_progress(double t, engine::Rng& rng) {
  // The progress test comes first, so the roll is drawn only where it can matter and the number of
  // draws depends on t. Near the centre a hill comes up with 0.42 + 0.58 × 0.18, about 52 percent.
  if (t > 0.72 && rng.randf() < 0.12) return variant_id("relief-vulcan-", rng.randi_range(1, 3));
  if (t < 0.28 && rng.randf() < 0.42) return variant_id("relief-hill-", rng.randi_range(1, 5));
  if (rng.randf() < 0.18) return variant_id("relief-hill-", rng.randi_range(2, 5));
  return variant_id("relief-mount-", rng.randi_range(2, 7));
}

std::vector<GenerationPocket> generate_pockets(const RockySpiralSettings& s, Rect2 canvas,
                                               Vector2 centre, double outer, engine::Rng& rng) {
  std::vector<GenerationPocket> pockets;
  const int64_t n = std::max<int64_t>(s.pocket_count, 1);
  const double inner_ring = s.start_radius + 130.0;
  for (int64_t i = 0; i < n; ++i) {
    // Drawn once per pocket: a retry moves the circle but never shrinks it.
    const double r = rng.randf_range(s.min_pocket_radius, s.max_pocket_radius);
    Vector2 center;
    for (int a = 0; a < RockySpiralGenerator::POCKET_ATTEMPTS; ++a) {
      // Each pocket has its own slot along the spiral. With seven pockets the first sits around
      // 0.42 / 7 = 0.06 and the last around 0.92, and the clamp trims the jitter at both ends.
      const double t =
          std::clamp((double(i) + 0.42) / double(n) + rng.randf_range(-0.045, 0.045), 0.06, 0.94);
      // Each retry turns the pocket a further 0.34 radians, so it leaves a crowded spot instead of
      // only jittering around it.
      const double angle =
          RockySpiralGenerator::PHASE + t * s.turns * 2.0 * PI + 0.78 * PI + 0.34 * a;
      const double ring = inner_ring + (0.88 * outer - inner_ring) * std::pow(t, 0.86);
      center = centre + Vector2(std::cos(angle) * ring,
                                std::sin(angle) * ring * RockySpiralGenerator::VERTICAL_SCALE);
      // Two statements fix the order of the draws; C++ leaves the evaluation order of constructor
      // arguments in parentheses open.
      const double jitter_x = rng.randf_range(-96.0, 96.0);
      const double jitter_y = rng.randf_range(-96.0, 96.0);
      center += Vector2(jitter_x, jitter_y);
      center = RockySpiralGenerator::clamp_circle_to_canvas(
          center, r + RockySpiralGenerator::POCKET_CLEARANCE, canvas);
      // When all the attempts overlap, the last centre stands, so the pocket count holds even if
      // the spacing does not.
      if (!overlaps_any(center, r, pockets)) break;
    }
    GenerationPocket pocket;
    pocket.center = center;
    pocket.radius = r;
    pockets.push_back(pocket);
  }
  return pockets;
}

}  // namespace

double RockySpiralGenerator::outer_radius(Rect2 canvas_bounds) {
  // A 2000 × 1500 canvas gives min(920, 600) = 600.
  return std::min(0.46 * canvas_bounds.size.x, 0.4 * canvas_bounds.size.y);
}

Vector2 RockySpiralGenerator::clamp_circle_to_canvas(Vector2 center, double radius,
                                                     Rect2 canvas_bounds) {
  const Rect2 inner = canvas_bounds.grow(-radius);
  // Returning here also keeps std::clamp from getting a lower bound above its upper one, which is
  // undefined.
  if (inner.size.x <= 0 || inner.size.y <= 0) return canvas_bounds.get_center();
  return Vector2(std::clamp(center.x, inner.position.x, inner.position.x + inner.size.x),
                 std::clamp(center.y, inner.position.y, inner.position.y + inner.size.y));
}

ManualMapLayout RockySpiralGenerator::generate(const RockySpiralSettings& s, Rect2 canvas,
                                               int64_t seed) {
  engine::Rng rng{static_cast<uint64_t>(seed)};
  const Vector2 centre = canvas.get_center();
  const double outer = outer_radius(canvas);
  ManualMapLayout layout;
  layout.pockets = generate_pockets(s, canvas, centre, outer, rng);

  const Rect2 stamp_area = canvas.grow(-STAMP_MARGIN);
  const int64_t steps = std::max<int64_t>(s.spine_steps, 1);
  for (int64_t j = 0; j < steps; ++j) {
    // The inner maximum avoids 0 / 0 for a single step, which then sits at t = 0.
    const double t = double(j) / double(std::max<int64_t>(steps - 1, 1));
    const double radius = s.start_radius + (outer - s.start_radius) * std::pow(t, 0.94);
    const double angle = PHASE + t * s.turns * 2.0 * PI;
    const Vector2 spine =
        centre + Vector2(std::cos(angle) * radius, std::sin(angle) * radius * VERTICAL_SCALE);
    // The direction along the flattened ellipse, ignoring the growth of the radius.
    const Vector2 tangent =
        Vector2(-std::sin(angle), std::cos(angle) * VERTICAL_SCALE).normalized();
    const Vector2 normal = Vector2(std::cos(angle), std::sin(angle) * VERTICAL_SCALE).normalized();

    int cluster = 1;
    if (rng.randf() < 0.74) ++cluster;
    if (rng.randf() < 0.27) ++cluster;
    for (int c = 0; c < cluster; ++c) {
      // With the default width the half-band grows from about 63 at the centre to 123 at the rim.
      const double band = s.band_width * (0.56 + 0.54 * t);
      const double across = rng.randf_range(-band, band);
      const double along = rng.randf_range(-38.0, 38.0);
      Vector2 offset = normal * across + tangent * along;
      if (c > 0) offset += normal * rng.randf_range(-44.0, 44.0);
      const Vector2 position = spine + offset;
      // Rejected stamps skip the draws for symbol, scale and rotation, so moving these tests would
      // reshuffle all later stamps.
      if (!stamp_area.has_point(position)) continue;
      if (inside_a_pocket(position, layout.pockets)) continue;

      PlacedSymbol stamp;
      stamp.source_id = rocky_source_id_for_progress(t, rng);
      stamp.scale = rng.randf_range(0.68, 1.36) * (0.82 + 0.36 * t);
      stamp.rotation = rng.randf_range(-0.22, 0.22);
      stamp.position = position;
      layout.symbols.push_back(std::move(stamp));
    }
  }
  return layout;
}

}  // namespace vellicor

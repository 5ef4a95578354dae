/*
 * Turns a height field into a list of placed map symbols. Each grid sample that reaches the biome
 * threshold becomes a candidate whose type, size, variant and jitter follow from its height, its
 * cell and seeded hashes. The candidates are then ranked by score and accepted greedily while they
 * keep their distance, up to a limit, and the accepted ones are sorted again by bottom edge. Each
 * random decision adds its own constant to the seed, so that one does not echo another.
 */
#include "map/relief_icons.h"

#include <algorithm>
#include <cmath>

#include "map/index_merge_sort.h"
#include "map/terrain_noise.h"
#include "map/vector32.h"

namespace vellicor {

using engine::clampf;
using engine::Dictionary;
using engine::inverse_lerp;
using engine::lerp;
using engine::round_half_away;
using engine::Vector2;
using engine::Vector2i;

namespace {

bool is_mountain(std::string_view t) {
  return t == RELIEF_MOUNT || t == RELIEF_MOUNT_SNOW || t == RELIEF_VULCAN;
}

// A density that is not a number acts as the default.
double effective_density(double density_factor) {
  // Infinity also becomes 1.0, not 4.0. Zero and negative densities rise to 0.2, which keeps 1 /
  // sqrt(density) in the generator finite.
  return std::isfinite(density_factor) ? clampf(density_factor, 0.2, 4.0) : 1.0;
}

// Raising small sides to 8 keeps the area and the image.x - 1 factors positive even for a zero or
// negative size.
Vector2i clamped_image_size(Vector2i size) {
  return {std::max(size.x, 8), std::max(size.y, 8)};
}

}  // namespace

Dictionary ReliefIcon::to_dictionary() const {
  // The record painter looks these keys up by name: without "position" or "size" it skips the
  // record, and without "type" it draws a hill.
  Dictionary d;
  d.set("type", type);
  d.set("variant", variant);
  d.set("position", position);
  d.set("center", center);
  d.set("size", size);
  d.set("spacing", spacing);
  d.set("height", height);
  d.set("tie", tie);
  d.set("cell_index", cell_index);
  return d;
}

bool is_biome_relief(std::string_view t) {
  // Defined by exclusion, so an unknown or empty type also gets the biome spacing, jitter and
  // score.
  return !(is_mountain(t) || t == RELIEF_HILL);
}

int relief_variant_count(std::string_view t) {
  if (t == RELIEF_MOUNT_SNOW || t == RELIEF_MOUNT) return 6;
  if (t == RELIEF_HILL) return 4;
  if (t == RELIEF_VULCAN || t == RELIEF_CACTUS) return 3;
  if (t == RELIEF_DEAD_TREE || t == RELIEF_DECIDUOUS || t == RELIEF_SWAMP) return 2;
  return 1;
}

std::string biome_relief_type(Vector2 uv, int64_t x, int64_t y, int64_t seed) {
  const double s = static_cast<double>(seed);
  const double moisture =
      clampf(0.72 * terrain_value_noise(map32::scale(uv, 4.1) + Vector2(s * 0.017, -s * 0.012),
                                        engine::wrap_add(seed, 211)) +
                 0.2 * terrain_value_noise(map32::scale(uv, 9.7) + Vector2(-3.0, 8.0),
                                           engine::wrap_add(seed, 283)) -
                 0.18,
             0.0, 1.0);
  // The first term falls from 0.62 at the top edge (uv.y = 0) to 0 at the bottom, so warm symbols
  // gather towards the top and noise blurs the border.
  const double heat = clampf(
      0.62 * (1.0 - uv.y) + 0.52 * terrain_value_noise(map32::scale(uv, 3.3) + Vector2(6.0, -4.0),
                                                       engine::wrap_add(seed, 307)),
      0.0, 1.0);
  // One roll serves all the branches, so the thresholds are cumulative: in the driest band a roll
  // of 0.50 passes 0.36, stays under 0.72 and gives a cactus.
  const double roll = terrain_hash_grid(x, y, engine::wrap_add(seed, 353));
  if (moisture < 0.38) {
    if (roll < 0.36) return RELIEF_DUNE;
    if (roll < 0.72) return RELIEF_CACTUS;
    return RELIEF_DEAD_TREE;
  }
  if (moisture < 0.55) {
    if (roll < 0.56) return RELIEF_DEAD_TREE;
    if (heat > 0.62) return RELIEF_ACACIA;
    return RELIEF_GRASS;
  }
  if (heat > 0.72) return roll < 0.42 ? RELIEF_PALM : RELIEF_ACACIA;
  if (heat < 0.24) return RELIEF_CONIFER_SNOW;
  if (heat < 0.38) return RELIEF_CONIFER;
  return roll < 0.52 ? RELIEF_GRASS : RELIEF_DECIDUOUS;
}

std::string relief_type_for_sample(double h, Vector2 uv, int64_t x, int64_t y, int64_t seed) {
  // Tested from the highest threshold down, so each test needs only a lower bound. A volcano
  // replaces a mountain when the cell's hash is below 0.08; snow heights have already returned and
  // never become one.
  if (h >= SNOW_HEIGHT) return RELIEF_MOUNT_SNOW;
  if (h >= MOUNT_HEIGHT) {
    return terrain_hash_grid(x, y, engine::wrap_add(seed, 1451)) < 0.08 ? RELIEF_VULCAN
                                                                        : RELIEF_MOUNT;
  }
  if (h >= HILL_HEIGHT) return RELIEF_HILL;
  return biome_relief_type(uv, x, y, seed);
}

double relief_size_for_height(std::string_view t, double h, Vector2i image_size) {
  const Vector2i image = clamped_image_size(image_size);
  const double scale = clampf(static_cast<double>(std::min(image.x, image.y)) / 448.0, 0.78, 1.25);
  // The pixel sizes a to b are spread over the heights from to to, and lo and hi bound the scaled
  // result. Hills keep the default pixel sizes and change only the height range.
  double a = 21.0, b = 34.0, lo = 13.0, hi = 46.0, from = BIOME_ICON_HEIGHT, to = HILL_HEIGHT;
  if (t == RELIEF_MOUNT_SNOW) {
    a = 48.0, b = 72.0, lo = 24.0, hi = 88.0, from = SNOW_HEIGHT, to = 1.0;
  } else if (t == RELIEF_MOUNT || t == RELIEF_VULCAN) {
    a = 38.0, b = 58.0, lo = 20.0, hi = 76.0, from = MOUNT_HEIGHT, to = SNOW_HEIGHT;
  } else if (t == RELIEF_HILL) {
    from = HILL_HEIGHT, to = MOUNT_HEIGHT;
  }
  // A mountain midway between its two thresholds gets 48 pixels at scale 1 and 60 at scale 1.25. A
  // snow peak of height 1.0 would reach 72 × 1.25 = 90 and is cut to 88.
  return clampf(lerp(a, b, inverse_lerp(from, to, h)) * scale, lo, hi);
}

int64_t relief_variant_for_cell(std::string_view t, int64_t x, int64_t y, int64_t seed) {
  const double count = relief_variant_count(t);
  // Relies on a hash below 1, since exactly 1 would give count + 1. A hash of 0.5 with six
  // variants gives 1 + 3 = 4.
  return 1 + static_cast<int64_t>(
                 std::floor(terrain_hash_grid(x, y, engine::wrap_add(seed, 1217)) * count));
}

double relief_candidate_score(std::string_view t, double height, double tie) {
  // The large tie weight shuffles biome symbols among themselves. They also start at 0.58, ahead
  // of a low hill: at the bottom of its range with tie 0.5 a hill scores only 0.50.
  if (is_biome_relief(t)) return 0.58 + 0.12 * height + 0.18 * tie;
  if (t == RELIEF_HILL) {
    return 0.48 + 0.16 * inverse_lerp(HILL_HEIGHT, MOUNT_HEIGHT, height) + 0.04 * tie;
  }
  return height + 0.02 * tie;
}

int64_t relief_icon_limit(Vector2i image_size, int64_t max_icons, double density_factor) {
  // An explicit cap bypasses the density here, but the generator still uses the density for its
  // spacing.
  if (max_icons > 0) return max_icons;
  const Vector2i image = clamped_image_size(image_size);
  const double density = effective_density(density_factor);
  const double area = static_cast<double>(image.x) * static_cast<double>(image.y);
  const auto low = static_cast<int64_t>(round_half_away(16.0 * std::min(density, 2.5)));
  const auto high = static_cast<int64_t>(round_half_away(110.0 * density));
  // A 448 × 448 image at density 1 wants 200704 / 8500, about 24 icons, which lies between 16 and
  // 110. A 1024 × 1024 image wants 123 and gets 110.
  const auto wanted = static_cast<int64_t>(round_half_away(area / 8500.0 * density));
  return std::clamp(wanted, low, high);
}

std::vector<ReliefIcon> generate_relief_icons(const Heightmap& heightmap, Vector2i grid_size,
                                              Vector2i image_size, int64_t seed, int64_t max_icons,
                                              double density_factor) {
  const Vector2i grid = clamped_heightmap_size(grid_size);
  const Vector2i image = clamped_image_size(image_size);
  const double density = effective_density(density_factor);
  const int64_t limit = relief_icon_limit(image, max_icons, density_factor);
  // Only densities above 1 tighten the spacing: 2 gives about 0.71, and 4 gives 0.5, raised to
  // 0.54. Sparse settings lower the limit but do not push icons further apart.
  const double spacing_scale = clampf(1.0 / std::sqrt(density), 0.54, 1.0);

  std::vector<ReliefIcon> candidates;
  std::vector<double> scores;
  // Samples past the end of the array read 0 and carry no icon, so the scan
  // stops there: a grid far larger than its array costs nothing extra.
  const auto stored = static_cast<int64_t>(heightmap.size());
  for (int32_t y = 0; y < grid.y && heightmap_index(0, y, grid.x) < stored; ++y) {
    for (int32_t x = 0; x < grid.x && heightmap_index(x, y, grid.x) < stored; ++x) {
      const double h = heightmap_value(heightmap, x, y, grid);
      if (h < BIOME_ICON_HEIGHT) continue;
      // The clamped grid has at least two samples a side, so neither divisor is zero.
      const Vector2 uv(static_cast<double>(x) / (grid.x - 1),
                       static_cast<double>(y) / (grid.y - 1));
      ReliefIcon icon;
      icon.type = relief_type_for_sample(h, uv, x, y, seed);
      icon.size = relief_size_for_height(icon.type, h, image);
      icon.variant = relief_variant_for_cell(icon.type, x, y, seed);
      const bool biome = is_biome_relief(icon.type);
      // The full width of the jitter, so a centre moves by at most half of it each way: a biome
      // icon of size 20 shifts by up to 2.4 pixels per axis.
      const double span = icon.size * (biome ? 0.24 : 0.16);
      const Vector2 image_position(double(uv.x) * (image.x - 1), double(uv.y) * (image.y - 1));
      icon.center = image_position +
                    Vector2((terrain_hash_grid(x, y, engine::wrap_add(seed, 503)) - 0.5) * span,
                            (terrain_hash_grid(x, y, engine::wrap_add(seed, 907)) - 0.5) * span);
      icon.position = icon.center - Vector2(icon.size / 2.0, icon.size / 2.0);
      icon.spacing = icon.size * (biome ? 1.02 : 1.1) * spacing_scale;
      icon.height = h;
      icon.tie = terrain_hash_grid(x, y, engine::wrap_add(seed, 1601));
      icon.cell_index = heightmap_index(x, y, grid.x);
      // Scores and candidates are pushed in step because the sort refers to both by the same
      // index. The score has to be taken before the icon is moved from.
      scores.push_back(relief_candidate_score(icon.type, icon.height, icon.tie));
      candidates.push_back(std::move(icon));
    }
  }

  // Highest score first; nearly equal scores by cell, lowest first.
  const std::vector<size_t> order =
      merge_sorted_indices(candidates.size(), [&](size_t a, size_t b) {
        // Near-equality need not be transitive, while std::sort demands a strict weak ordering, so
        // this comparison should stay with merge_sorted_indices.
        if (terrain_approx_equal(scores[a], scores[b])) {
          return candidates[a].cell_index < candidates[b].cell_index;
        }
        return scores[a] > scores[b];
      });

  std::vector<ReliefIcon> accepted;
  for (size_t index : order) {
    if (static_cast<int64_t>(accepted.size()) >= limit) break;
    const ReliefIcon& candidate = candidates[index];
    bool too_close = false;
    for (const ReliefIcon& other : accepted) {
      // The larger of the two spacings decides, so a small symbol cannot slip in beside a big
      // mountain on the strength of its own short distance. Centres exactly that far apart are
      // accepted.
      if (map32::distance(candidate.center, other.center) <
          std::max(candidate.spacing, other.spacing)) {
        too_close = true;
        break;
      }
    }
    if (!too_close) accepted.push_back(candidate);
  }

  // By bottom edge, lowest first; nearly equal bottoms from left to right.
  std::vector<double> bottoms(accepted.size());
  for (size_t i = 0; i < accepted.size(); ++i) {
    bottoms[i] = double(accepted[i].position.y) + accepted[i].size;
  }
  const std::vector<size_t> final_order =
      merge_sorted_indices(accepted.size(), [&](size_t a, size_t b) {
        if (terrain_approx_equal(bottoms[a], bottoms[b])) {
          return accepted[a].position.x < accepted[b].position.x;
        }
        return bottoms[a] < bottoms[b];
      });
  std::vector<ReliefIcon> result;
  result.reserve(accepted.size());
  // The comparison reads the accepted icons, so they may be moved out only once the order is
  // complete.
  for (size_t index : final_order) result.push_back(std::move(accepted[index]));
  return result;
}

engine::Array relief_icons_to_array(const std::vector<ReliefIcon>& icons) {
  engine::Array out;
  out.reserve(static_cast<int64_t>(icons.size()));
  for (const ReliefIcon& icon : icons) out.push_back(icon.to_dictionary());
  return out;
}

}  // namespace vellicor

/*
 * Places lakes and rivers on a height field from a seed. Grid cells are scored as lake sites and
 * sorted best first; generate_water_features walks that list, keeps lakes that lie far enough
 * apart and traces a river from each, cell by cell, until it nears the grid's edge, gets stuck or
 * runs out of steps. Lakes whose river is too short go to a fallback list, used when the target
 * count isn't reached. Heights are read by grid cell, while positions and sizes come out in image
 * pixels.
 */
#include "map/water_features.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/grid_neighbours.h"
#include "map/index_merge_sort.h"
#include "map/terrain_noise.h"
#include "map/vector32.h"

namespace vellicor {

using engine::clampf;
using engine::Dictionary;
using engine::lerp;
using engine::round_half_away;
using engine::Vector2;
using engine::Vector2i;

namespace {

Vector2i clamped_image_size(Vector2i size) {
  return {std::max(size.x, 8), std::max(size.y, 8)};
}

// Both grid axes must exceed 1, or the divisor is zero. Cell 0 maps to 0 and the last cell, grid -
// 1, to 1.
Vector2 cell_uv(int64_t x, int64_t y, Vector2i grid) {
  return Vector2(static_cast<double>(x) / (grid.x - 1), static_cast<double>(y) / (grid.y - 1));
}

// Corner cells land on the image's corner pixels: with 33 cells across 321 pixels, cell 16 gives
// 16 / 32 = 0.5 and so x = 0.5 * 320 = 160.
Vector2 cell_image_position(int64_t x, int64_t y, Vector2i grid, Vector2i image) {
  const Vector2 uv = cell_uv(x, y, grid);
  return Vector2(double(uv.x) * (image.x - 1), double(uv.y) * (image.y - 1));
}

// A hash of 0.75 shifts the point by (0.75 - 0.5) * 4 = 1 pixel. Each axis has its own key offset;
// with a shared one both shifts would be equal and the jitter would run along a diagonal.
Vector2 jittered_cell_position(Vector2i cell, int64_t key, Vector2i grid, Vector2i image) {
  return cell_image_position(cell.x, cell.y, grid, image) +
         Vector2((terrain_hash_grid(cell.x, cell.y, engine::wrap_add(key, 2267)) - 0.5) * 4.0,
                 (terrain_hash_grid(cell.x, cell.y, engine::wrap_add(key, 2273)) - 0.5) * 4.0);
}

double neighbor_average_height(const Heightmap& heightmap, int64_t x, int64_t y, Vector2i grid) {
  double sum = 0.0;
  engine::for_each_eight_neighbour_offset(
      [&](Vector2i d) { sum += heightmap_value(heightmap, x + d.x, y + d.y, grid); });
  return sum / 8.0;
}

double water_moisture_at(Vector2 uv, int64_t seed) {
  const double s = static_cast<double>(seed);
  return clampf(0.64 * terrain_value_noise(map32::scale(uv, 3.8) + Vector2(s * 0.015, -7.0),
                                           engine::wrap_add(seed, 2293)) +
                    0.28 * terrain_value_noise(map32::scale(uv, 11.0) + Vector2(4.0, s * -0.006),
                                               engine::wrap_add(seed, 2309)),
                0.0, 1.0);
}

// Visited cells of one trace. A trace takes at most 28 steps, so a short
// list serves, whatever the size of the grid.
class VisitedCells {
 public:
  void mark(Vector2i c) { cells_.push_back(c); }
  bool has(Vector2i c) const { return std::find(cells_.begin(), cells_.end(), c) != cells_.end(); }

 private:
  std::vector<Vector2i> cells_;
};

// The lowest-scoring unvisited inner neighbour; a later one must be strictly
// lower. The score prefers lower, downward and vertical steps but allows a
// step uphill. With no neighbour left the cell itself is returned.
Vector2i next_river_cell(const Heightmap& heightmap, Vector2i grid, Vector2i cell, int64_t key,
                         const VisitedCells& visited) {
  const double c = heightmap_value(heightmap, cell.x, cell.y, grid);
  Vector2i best = cell;
  double best_score = std::numeric_limits<double>::infinity();
  engine::for_each_eight_neighbour_offset([&](Vector2i d) {
    const Vector2i n(cell.x + d.x, cell.y + d.y);
    // Skips this one neighbour. The outermost ring is barred, so a chosen cell has all eight of
    // its own neighbours inside the grid.
    if (n.x < 1 || n.x > grid.x - 2 || n.y < 1 || n.y > grid.y - 2) return;
    if (visited.has(n)) return;
    const double nh = heightmap_value(heightmap, n.x, n.y, grid);
    // A drop counts a second time, up to 0.18, and a climb costs at most 0.1 extra. From height
    // 0.5, a neighbour at 0.45 with d.y = 1 and d.x = 0 scores 0.45 - 0.05 - 0.018 = 0.382 before
    // the hash term; with d.y = -1 it scores 0.418.
    const double score = nh - clampf(c - nh, -0.1, 0.18) - 0.018 * d.y +
                         0.045 * terrain_hash_grid(n.x, n.y, engine::wrap_add(key, 2251)) +
                         0.01 * std::abs(d.x);
    if (score < best_score) {
      best_score = score;
      best = n;
    }
  });
  return best;
}

bool too_close_to_lakes(Vector2 center, const std::vector<Vector2>& accepted, double spacing) {
  for (const Vector2& other : accepted) {
    if (map32::distance(center, other) < spacing) return true;
  }
  return false;
}

}  // namespace

Dictionary WaterFeature::to_dictionary() const {
  Dictionary d;
  d.set("type", type);
  // A river is written without center, cell and score, and a lake without points. from_dictionary
  // asks for every key whatever the type, so it relies on defaults for the absent ones.
  if (is_river()) {
    d.set("points", engine::to_array(points));
    d.set("size", size);
    d.set("position", position);
    return d;
  }
  d.set("center", center);
  d.set("size", size);
  d.set("position", position);
  d.set("cell", cell);
  d.set("score", score);
  return d;
}

WaterFeature WaterFeature::from_dictionary(const Dictionary& record) {
  WaterFeature f;
  f.type = record.get_string("type");
  f.center = record.get_vector2("center");
  f.size = record.get_vector2("size");
  f.position = record.get_vector2("position");
  f.cell = record.get_vector2i("cell");
  f.score = record.get_float("score");
  f.points = engine::to_vector2_list(record.get_array("points"));
  return f;
}

int64_t water_lake_target(Vector2i image_size) {
  const Vector2i image = clamped_image_size(image_size);
  const double area = static_cast<double>(image.x) * static_cast<double>(image.y);
  // A 512 by 512 image gives 512 / 130 = 3.94, rounded to 4 lakes; 1024 by 1024 gives 8, cut to 5.
  return std::clamp<int64_t>(static_cast<int64_t>(round_half_away(std::sqrt(area) / 130.0)), 2, 5);
}

std::vector<WaterFeature> head_lake_candidates(const Heightmap& heightmap, Vector2i grid_size,
                                               Vector2i image_size, int64_t seed) {
  const Vector2i grid = clamped_heightmap_size(grid_size);
  const Vector2i image = clamped_image_size(image_size);
  const double s = std::min(image.x, image.y);
  std::vector<WaterFeature> candidates;
  std::vector<int64_t> cell_indices;
  // Samples past the end of the array read 0, below every lake, so the scan
  // stops there.
  const auto stored = static_cast<int64_t>(heightmap.size());
  // Starting at 2 and ending at grid - 3 keeps lakes off the ring at 1 and grid - 2 where a trace
  // stops, so a river doesn't begin where it would have to end.
  for (int32_t y = 2; y <= grid.y - 3 && heightmap_index(2, y, grid.x) < stored; ++y) {
    for (int32_t x = 2; x <= grid.x - 3 && heightmap_index(x, y, grid.x) < stored; ++x) {
      if ((x + y) % 3 != 0) continue;
      const double h = heightmap_value(heightmap, x, y, grid);
      if (h < 0.34 || h > 0.66) continue;
      const double basin = std::max(0.0, neighbor_average_height(heightmap, x, y, grid) - h);
      const double moisture = water_moisture_at(cell_uv(x, y, grid), seed);
      // With h = 0.48, neighbours averaging 0.5, moisture 0.5 and a hash of 0.5 this is 0.036 +
      // 0.275 + 0.28 + 0.09 = 0.681. Within the accepted heights the third term stays positive,
      // falling from 0.28 at 0.48 to 0.028 at 0.66.
      const double score = 1.8 * basin + 0.55 * moisture +
                           0.28 * (1.0 - std::fabs(h - 0.48) / 0.2) +
                           0.18 * terrain_hash_grid(x, y, engine::wrap_add(seed, 2221));
      if (score < 0.34) continue;
      WaterFeature lake;
      lake.type = WATER_LAKE;
      lake.size =
          Vector2(lerp(0.045 * s, 0.08 * s, terrain_hash_grid(x, y, engine::wrap_add(seed, 2237))),
                  lerp(0.02 * s, 0.04 * s, terrain_hash_grid(x, y, engine::wrap_add(seed, 2243))));
      lake.center = cell_image_position(x, y, grid, image);
      lake.position = lake.center - lake.size / 2.0;
      lake.cell = Vector2i(x, y);
      lake.score = score;
      candidates.push_back(std::move(lake));
      // Kept parallel to candidates: the comparison below uses one index for both lists, so the
      // two pushes belong together.
      cell_indices.push_back(heightmap_index(x, y, grid.x));
    }
  }
  // Highest score first; nearly equal scores by cell, lowest first.
  const std::vector<size_t> order =
      merge_sorted_indices(candidates.size(), [&](size_t a, size_t b) {
        // Near equality isn't transitive, so this comparison is no strict weak ordering. std::sort
        // requires one and would have undefined behaviour with it.
        if (terrain_approx_equal(candidates[a].score, candidates[b].score)) {
          return cell_indices[a] < cell_indices[b];
        }
        return candidates[a].score > candidates[b].score;
      });
  std::vector<WaterFeature> sorted;
  sorted.reserve(candidates.size());
  for (size_t index : order) sorted.push_back(std::move(candidates[index]));
  return sorted;
}

std::vector<Vector2> trace_river_from_lake(const Heightmap& heightmap, Vector2i grid_size,
                                           Vector2i image_size, Vector2i lake_cell,
                                           int64_t river_seed) {
  const Vector2i grid = clamped_heightmap_size(grid_size);
  const Vector2i image = clamped_image_size(image_size);
  // A grid 50 rows high allows 21 steps; low grids still get 12 and high ones stop at 28.
  const int64_t max_steps =
      std::clamp<int64_t>(static_cast<int64_t>(round_half_away(grid.y * 0.42)), 12, 28);
  std::vector<Vector2> points;
  VisitedCells visited;
  Vector2i cell = lake_cell;
  for (int64_t step = 0; step < max_steps; ++step) {
    points.push_back(jittered_cell_position(cell, engine::wrap_add(river_seed, step), grid, image));
    visited.mark(cell);
    const Vector2i next =
        next_river_cell(heightmap, grid, cell, engine::wrap_add(river_seed, 17 * step), visited);
    if (next == cell) break;
    cell = next;
    // One cell from the border the river ends. Its last point is added here because the loop won't
    // come round to do it; when the step limit ends the loop instead, the last chosen cell gets no
    // point.
    if (cell.x <= 1 || cell.x >= grid.x - 2 || cell.y <= 1 || cell.y >= grid.y - 2) {
      points.push_back(
          jittered_cell_position(cell, engine::wrap_add(river_seed, step + 97), grid, image));
      break;
    }
  }
  return points;
}

std::vector<Vector2> simplify_river_points(const std::vector<Vector2>& points) {
  if (points.size() <= 8) return points;
  std::vector<Vector2> kept;
  const size_t last = points.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    // Ten points keep indices 0, 2, 4, 6, 8 and 9. Thinning leaves at least 5, so the minimum of 4
    // in generate_water_features turns away only traces that were short already.
    if (i == 0 || i == last || i % 2 == 0) kept.push_back(points[i]);
  }
  return kept;
}

std::vector<Vector2> river_points_from_lake(const Heightmap& heightmap, Vector2i grid_size,
                                            Vector2i image_size, Vector2i lake_cell,
                                            int64_t river_seed) {
  return simplify_river_points(
      trace_river_from_lake(heightmap, grid_size, image_size, lake_cell, river_seed));
}

std::vector<WaterFeature> generate_water_features(const Heightmap& heightmap, Vector2i grid_size,
                                                  Vector2i image_size, int64_t seed) {
  const Vector2i grid = clamped_heightmap_size(grid_size);
  const Vector2i image = clamped_image_size(image_size);
  const int64_t target = water_lake_target(image);
  const double spacing = std::min(image.x, image.y) * 0.2;

  std::vector<WaterFeature> features;
  std::vector<Vector2> accepted_centers;
  std::vector<WaterFeature> fallback;
  for (WaterFeature& lake : head_lake_candidates(heightmap, grid, image, seed)) {
    if (too_close_to_lakes(lake.center, accepted_centers, spacing)) continue;
    // The seed depends on how many lakes are accepted, so candidates tried after a failed river
    // reuse it until one succeeds.
    const int64_t river_seed =
        engine::wrap_add(seed, 37 * static_cast<int64_t>(accepted_centers.size()));
    std::vector<Vector2> points =
        river_points_from_lake(heightmap, grid, image, lake.cell, river_seed);
    if (points.size() < 4) {
      fallback.push_back(std::move(lake));
      continue;
    }
    WaterFeature river;
    river.type = WATER_RIVER;
    river.position = points.front();
    river.points = std::move(points);
    accepted_centers.push_back(lake.center);
    features.push_back(std::move(lake));
    features.push_back(std::move(river));
    if (static_cast<int64_t>(accepted_centers.size()) >= target) return features;
  }
  // Still in score order. Spacing is tested again because a lake accepted after this one was set
  // aside may lie near it. The list can run out before the target is met, so fewer lakes, even
  // none, are possible.
  for (WaterFeature& lake : fallback) {
    if (static_cast<int64_t>(accepted_centers.size()) >= target) break;
    if (too_close_to_lakes(lake.center, accepted_centers, spacing)) continue;
    accepted_centers.push_back(lake.center);
    features.push_back(std::move(lake));
  }
  return features;
}

engine::Array water_features_to_array(const std::vector<WaterFeature>& features) {
  engine::Array out;
  out.reserve(static_cast<int64_t>(features.size()));
  for (const WaterFeature& feature : features) out.push_back(feature.to_dictionary());
  return out;
}

}  // namespace vellicor

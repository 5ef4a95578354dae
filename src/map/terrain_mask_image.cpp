/*
 * Builds the RGBA mask by running six painting passes over one image, from the height wash to the
 * relief icons. The wash must come first because it overwrites all four channels, while what
 * follows is laid over it by keeping the larger value. The salt and fracture passes visit each
 * pixel, turn its height into a strength between 0 and 1, and scale crack patterns and crust noise
 * by it. Water, contours and icons are drawn as shapes in pixel coordinates instead. The noise
 * calls add constants of their own to the terrain seed, so one seed drives them all without
 * repeating a pattern.
 */
#include "map/terrain_mask_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "map/relief_icon_painting.h"
#include "map/relief_icons.h"
#include "map/terrain_mask_raster.h"
#include "map/terrain_noise.h"
#include "map/vector32.h"

namespace vellicor {

namespace {

using engine::Image;
using engine::Vector2;
using engine::Vector2i;
using mask_raster::HIGHLIGHT;
using mask_raster::INK;
using mask_raster::WASH;
using mask_raster::WATER;

// Seeds and offsets wrap in 64 bits, as the grid hash does.
int64_t salted(int64_t seed, int64_t salt) {
  // Unsigned addition wraps by definition, whereas signed overflow would be undefined for a seed
  // near the int64 limits.
  return static_cast<int64_t>(static_cast<uint64_t>(seed) + static_cast<uint64_t>(salt));
}

double hash3(int64_t x, int64_t y, int64_t salt) {
  return terrain_hash_grid(x, y, salt);
}

// Both sides must be at least 2, or the division is by zero; generate_terrain_mask_image holds
// them to TERRAIN_MASK_MIN_SIDE or more.
Vector2 pixel_uv(int x, int y, int w, int h) {
  return Vector2(double(x) / double(w - 1), double(y) / double(h - 1));
}

// Walks every pixel with its uv.
template <typename F>
void for_each_pixel(const Image& image, F&& f) {
  const int w = image.get_width();
  const int h = image.get_height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f(x, y, pixel_uv(x, y, w, h));
  }
}

// Takes p in pixels, not uv, so the crack cells stay 28 pixels wide whatever the image size. Two
// patterns compete and the stronger wins: the borders of jittered square cells, and faint diagonal
// stripes that ignore the cells.
double salt_flat_crack_strength(Vector2 p, int64_t s) {
  const Vector2 c = map32::divide(p, 28.0);
  const int64_t cx = terrain_floor_to_int(c.x);
  const int64_t cy = terrain_floor_to_int(c.y);
  Vector2 local = c - Vector2(double(cx), double(cy));
  local = local + Vector2((hash3(cx, cy, salted(s, 2399)) - 0.5) * 0.16,
                          (hash3(cx, cy, salted(s, 2407)) - 0.5) * 0.16);
  // The per-cell shift can push local outside its square; clamping then gives a border distance of
  // 0, a full crack, instead of a negative one.
  const double lx = std::clamp(double(local.x), 0.0, 1.0);
  const double ly = std::clamp(double(local.y), 0.0, 1.0);
  const double border = std::min({lx, 1.0 - lx, ly, 1.0 - ly});
  // In units of a 28-pixel cell: full strength within 0.018 (about 0.5 pixel) of the border, gone
  // at 0.06 (about 1.7 pixels).
  const double border_crack = 1.0 - engine::smoothstep(0.018, 0.06, border);
  const double phase = engine::fposmod(p.x * 0.038 + p.y * 0.021 + double(s) * 0.017, 1.0);
  const double diagonal = 1.0 - engine::smoothstep(0.018, 0.042, std::abs(phase - 0.5));
  const double breakup = hash3(cx, cy, salted(s, 2423));
  return std::max(border_crack * engine::lerp(0.45, 0.82, breakup), diagonal * 0.32);
}

// Jitter 0 puts the point at the cell centre, which makes the cracks a regular grid; jitter 1 puts
// it wherever the two hashes say.
Vector2 voronoi_feature_point(int64_t cx, int64_t cy, double jitter, int64_t salt) {
  return Vector2(double(cx), double(cy)) +
         mask_raster::lerp(
             Vector2(0.5, 0.5),
             Vector2(hash3(cx, cy, salted(salt, 2741)), hash3(cx, cy, salted(salt, 2753))), jitter);
}

// One Voronoi edge layer with its feature points kept for the cells the mask
// reaches: the points are pure functions of the cell, so the table changes
// no result and spares each pixel eighteen hashes per layer.
class VoronoiLayer {
 public:
  VoronoiLayer(Vector2 scale, double jitter, double width, double smoothness, int64_t salt)
      : scale_(scale),
        jitter_(std::clamp(jitter, 0.0, 1.0)),
        width_(width),
        smoothness_(smoothness),
        salt_(salt) {
    // Sample positions stay within uv ± 0.15 (warp and offsets), so the cells
    // of -1 … scale + 1, one more on each side for the neighbourhood, cover them.
    x0_ = -3;
    y0_ = -3;
    // For a scale of 30 this is ceil(36) + 7 = 43 columns, covering cells -3 to 39.
    w_ = int64_t(std::ceil(double(scale.x) * 1.2)) + 7;
    h_ = int64_t(std::ceil(double(scale.y) * 1.2)) + 7;
    points_.reserve(size_t(w_ * h_));
    for (int64_t y = 0; y < h_; ++y) {
      for (int64_t x = 0; x < w_; ++x) {
        points_.push_back(voronoi_feature_point(x0_ + x, y0_ + y, jitter_, salt_));
      }
    }
  }

  // Returns the gap between the distances to the two nearest feature points, in cell units. It is
  // 0 on the line midway between two cells and grows towards a point, so small values trace the
  // cell borders. A tie also gives 0, because the second point then lands in d2.
  double edge_distance(Vector2 p) const {
    const Vector2 q(p.x * scale_.x, p.y * scale_.y);
    const int64_t cell_x = terrain_floor_to_int(q.x);
    const int64_t cell_y = terrain_floor_to_int(q.y);
    double d1 = std::numeric_limits<double>::max();
    double d2 = std::numeric_limits<double>::max();
    for (int64_t oy = -1; oy <= 1; ++oy) {
      for (int64_t ox = -1; ox <= 1; ++ox) {
        const double d = map32::distance(q, feature(cell_x + ox, cell_y + oy));
        if (d < d1) {
          d2 = d1;
          d1 = d;
        } else if (d < d2) {
          d2 = d;
        }
      }
    }
    return std::max(d2 - d1, 0.0);
  }

  // Is 1 up to width_ and falls to 0 at width_ + smoothness_. With 0.006 and 0.013 the crack is
  // gone at an edge distance of 0.019.
  double crack(Vector2 p) const {
    return 1.0 - engine::smoothstep(width_, width_ + smoothness_, edge_distance(p));
  }

 private:
  Vector2 feature(int64_t cx, int64_t cy) const {
    const int64_t x = cx - x0_;
    const int64_t y = cy - y0_;
    // A cell outside the table is computed by the function that filled it, so the table's extent
    // affects speed only, never the picture.
    if (x >= 0 && y >= 0 && x < w_ && y < h_) return points_[size_t(y * w_ + x)];
    return voronoi_feature_point(cx, cy, jitter_, salt_);
  }

  Vector2 scale_;
  double jitter_;
  double width_;
  double smoothness_;
  int64_t salt_;
  // Cell of points_[0] and the table's size in cells; points_ is row-major with w_ cells to a row.
  int64_t x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  std::vector<Vector2> points_;
};

// Three Voronoi layers of rising fineness plus one set of parallel stripes. Building it fills
// three point tables, so construct it once per pass and call strength per pixel.
class DryFractureCracks {
 public:
  explicit DryFractureCracks(int64_t s)
      : s_(s),
        plates_(Vector2(30, 33), 0.92, 0.006, 0.013, salted(s, 2683)),
        hairlines_(Vector2(54, 59), 0.78, 0.0035, 0.009, salted(s, 2711)),
        web_(Vector2(78, 72), 0.68, 0.0025, 0.006, salted(s, 2723)) {}

  double strength(Vector2 uv) const {
    const int64_t s = s_;
    // Two noise fields bend the sample position before any layer reads it, so cracks of all layers
    // curve together. A noise value 0.5 off centre moves the position by 0.021.
    const Vector2 warp(
        terrain_fbm(map32::scale(uv, 5.8) + Vector2(double(s) * 0.004, 17.0), salted(s, 2633)) -
            0.5,
        terrain_fbm(map32::scale(uv, 6.2) + Vector2(-23.0, double(s) * -0.004), salted(s, 2647)) -
            0.5);
    const Vector2 w = uv + map32::scale(warp, 0.042);
    const double plates = plates_.crack(w) * 0.7;
    const double hairlines = hairlines_.crack(w + Vector2(0.071, -0.043)) * 0.86;
    const double web = web_.crack(w + Vector2(-0.033, 0.087)) * 0.62;
    const double phase = engine::fposmod(w.x * 27.0 + w.y * 11.0 + double(s) * 0.013, 1.0);
    const double directional =
        (1.0 - engine::smoothstep(0.006, 0.024, std::abs(phase - 0.5))) * 0.28;
    // The maximum, not the sum, keeps crossings of two layers no darker than the stronger crack.
    const double strongest = std::max({plates, hairlines, web, directional});
    const double breakup =
        terrain_value_noise(map32::scale(uv, 28.0) + Vector2(4.0, -15.0), salted(s, 2731));
    return std::clamp(strongest * engine::lerp(0.7, 1.0, breakup), 0.0, 1.0);
  }

 private:
  int64_t s_;
  VoronoiLayer plates_;
  VoronoiLayer hairlines_;
  VoronoiLayer web_;
};

// Maps the last grid point to the last pixel: on a 96-column grid and a 768-pixel image, column 95
// lands on 767. Both grid sides must be at least 2.
Vector2 grid_to_pixel(Vector2 g, Vector2i grid, const Image& image) {
  return Vector2(double(g.x) / double(grid.x - 1) * double(image.get_width() - 1),
                 double(g.y) / double(grid.y - 1) * double(image.get_height() - 1));
}

}  // namespace

// Uses write rather than blend, so running it after another pass would erase that pass. The zeroes
// give the later max-blends a known floor.
void paint_height_wash(Image& image, const Heightmap& heightmap, Vector2i grid) {
  for_each_pixel(image, [&](int x, int y, Vector2 uv) {
    const double h = sample_heightmap(heightmap, grid, uv);
    // Height 0.425, midway between 0.05 and 0.8, gives 0.5 × 0.7 = 0.35.
    const double wash = engine::smoothstep(0.05, 0.8, h) * 0.7;
    const double u = uv.x;
    const double v = uv.y;
    // Falls to 0 on all four edges over the outer 4.5 % of the image, so the wash has no hard
    // border.
    const double fade = engine::smoothstep(0.0, 0.045, u) * engine::smoothstep(0.0, 0.045, v) *
                        (1.0 - engine::smoothstep(0.955, 1.0, u)) *
                        (1.0 - engine::smoothstep(0.955, 1.0, v));
    mask_raster::write(image, x, y, INK, 0.0);
    mask_raster::write(image, x, y, WASH, wash * fade);
    mask_raster::write(image, x, y, HIGHLIGHT, 0.0);
    mask_raster::write(image, x, y, WATER, 0.0);
  });
}

double salt_flat_strength(const Heightmap& heightmap, Vector2i grid, Vector2 uv, int64_t s) {
  const double h = sample_heightmap(heightmap, grid, uv);
  const double lowland = 1.0 - engine::smoothstep(SALT_FLAT_HEIGHT, SALT_FLAT_FADE_HEIGHT, h);
  // Leaves before the two noise lookups, which could not change a zero.
  if (lowland <= 0.0) return 0.0;
  const double dry = terrain_value_noise(map32::scale(uv, 5.1) + Vector2(double(s) * -0.014, 6.0),
                                         salted(s, 2371));
  const double basin = terrain_value_noise(map32::scale(uv, 13.0) + Vector2(3.0, double(s) * 0.008),
                                           salted(s, 2389));
  return std::clamp(lowland * engine::lerp(0.7, 1.0, dry) * engine::lerp(0.84, 1.0, basin), 0.0,
                    1.0);
}

void paint_salt_flats(Image& image, const Heightmap& heightmap, Vector2i grid, int64_t s) {
  for_each_pixel(image, [&](int x, int y, Vector2 uv) {
    const double strength = salt_flat_strength(heightmap, grid, uv, s);
    if (strength <= 0.001) return;
    const double crust = terrain_value_noise(
        map32::scale(uv, 18.0) + Vector2(double(s) * 0.021, -11.0), salted(s, 2411));
    mask_raster::blend(image, x, y, HIGHLIGHT, strength * engine::lerp(0.07, 0.165, crust));
    mask_raster::blend(image, x, y, WASH, strength * engine::lerp(0.018, 0.04, crust));
    // Receives pixel coordinates, unlike the crust noise above, which reads uv and stretches with
    // the image.
    const double crack = salt_flat_crack_strength(Vector2(x, y), s) * strength;
    if (crack > 0.025) mask_raster::blend(image, x, y, INK, crack * 0.24);
  });
}

// A height band with soft ends: 0 up to 0.24, full from 0.26 to 0.34, 0 again from 0.46. Height
// 0.4 gives 0.5 before the noise. It starts where the salt flats begin to fade, so the two overlap
// between 0.24 and 0.33.
double dry_fracture_strength(const Heightmap& heightmap, Vector2i grid, Vector2 uv, int64_t s) {
  const double h = sample_heightmap(heightmap, grid, uv);
  const double above_salt = engine::smoothstep(SALT_FLAT_HEIGHT, DRY_FRACTURE_MIN_HEIGHT, h);
  const double lowland = 1.0 - engine::smoothstep(0.34, DRY_FRACTURE_FADE_HEIGHT, h);
  const double patch = terrain_value_noise(map32::scale(uv, 4.6) + Vector2(double(s) * 0.009, -5.0),
                                           salted(s, 2609));
  const double plates = terrain_value_noise(
      map32::scale(uv, 10.5) + Vector2(-9.0, double(s) * 0.006), salted(s, 2621));
  const double floor = std::clamp(above_salt * lowland, 0.0, 1.0);
  return std::clamp(floor * engine::lerp(0.72, 1.0, patch) * engine::lerp(0.68, 1.0, plates), 0.0,
                    1.0);
}

void paint_dry_fractures(Image& image, const Heightmap& heightmap, Vector2i grid, int64_t s) {
  const DryFractureCracks cracks(s);
  for_each_pixel(image, [&](int x, int y, Vector2 uv) {
    const double strength = dry_fracture_strength(heightmap, grid, uv, s);
    if (strength <= 0.001) return;
    // The crack pattern reads uv, so it scales with the image, unlike the salt cracks.
    const double crack = cracks.strength(uv) * strength;
    if (crack > 0.008) mask_raster::blend(image, x, y, INK, crack * 0.14);
    const double crust = terrain_value_noise(
        map32::scale(uv, 22.0) + Vector2(double(s) * -0.018, 19.0), salted(s, 2659));
    // At height 0.3 the height wash is already about 0.18, more than the 0.064 reached here at
    // crust 1, so this blend tells only where the wash has faded towards the frame.
    mask_raster::blend(image, x, y, WASH, strength * engine::lerp(0.03, 0.064, crust));
    if (strength > 0.22) {
      mask_raster::blend(image, x, y, HIGHLIGHT, strength * engine::lerp(0.018, 0.052, crust));
    }
  });
}

// Feature centres, sizes and points are used as pixels of this image. Lake radii are half the size
// but at least 2 by 1.5, so a tiny lake still shows. A river with fewer than two points draws
// nothing.
void paint_water_features(Image& image, const std::vector<WaterFeature>& features) {
  for (const WaterFeature& f : features) {
    if (f.is_lake()) {
      const double rx = std::max(f.size.x * 0.5, 2.0);
      const double ry = std::max(f.size.y * 0.5, 1.5);
      mask_raster::disk(image, f.center, rx, ry, WATER, 0.68);
      mask_raster::ellipse_outline(image, f.center, rx, ry, INK, 0.3, 0.8);
      mask_raster::ellipse_outline(image, f.center, rx * 0.72, ry * 0.7, WATER, 0.36, 0.55);
    } else if (f.is_river()) {
      for (size_t i = 1; i < f.points.size(); ++i) {
        mask_raster::line(image, f.points[i - 1], f.points[i], WATER, 0.56, 1.65);
        mask_raster::line(image, f.points[i - 1], f.points[i], INK, 0.22, 0.54);
      }
    }
  }
}

bool contour_crosses_threshold(double a, double b, double t) {
  return (a < t) != (b < t);
}

double contour_interpolation_fraction(double a, double b, double t) {
  // Guards the division below; on an almost flat edge the midpoint is as good as any other.
  if (std::abs(b - a) <= 0.00001) return 0.5;
  return std::clamp((t - a) / (b - a), 0.0, 1.0);
}

// Draws one contour level, cell by cell: finds where the level crosses the four edges of a cell
// and joins those points by straight lines in pixel space.
void paint_contour_segments(Image& image, const Heightmap& heightmap, Vector2i grid, double t,
                            double intensity) {
  const int64_t gw = grid.x;
  const int64_t gh = grid.y;
  const int64_t samples = static_cast<int64_t>(heightmap.size());
  for (int64_t y = 0; y <= gh - 2; ++y) {
    // Past the array every corner reads 0, so no cell there is crossed by a
    // threshold above 0: stop where the array ends rather than walk a grid
    // larger than the data.
    if (y * gw >= samples) break;
    for (int64_t x = 0; x <= gw - 2; ++x) {
      if (y * gw + x >= samples) break;
      const double tl = heightmap_value(heightmap, x, y, grid);
      const double tr = heightmap_value(heightmap, x + 1, y, grid);
      const double br = heightmap_value(heightmap, x + 1, y + 1, grid);
      const double bl = heightmap_value(heightmap, x, y + 1, grid);
      // Going round four corners, the level is crossed 0, 2 or 4 times, so four slots suffice and
      // the points always pair up.
      Vector2 points[4];
      int n = 0;
      const double fx = double(x);
      const double fy = double(y);
      if (contour_crosses_threshold(tl, tr, t))
        points[n++] = Vector2(fx + contour_interpolation_fraction(tl, tr, t), fy);
      if (contour_crosses_threshold(tr, br, t))
        points[n++] = Vector2(fx + 1.0, fy + contour_interpolation_fraction(tr, br, t));
      // Read left to right like the top edge, so the cell below, which sees the same two corners
      // as its top, computes the same point and the lines meet.
      if (contour_crosses_threshold(bl, br, t))
        points[n++] = Vector2(fx + contour_interpolation_fraction(bl, br, t), fy + 1.0);
      if (contour_crosses_threshold(tl, bl, t))
        points[n++] = Vector2(fx, fy + contour_interpolation_fraction(tl, bl, t));
      // With corners 0.2 on the left, 0.6 on the right and t = 0.5, the top and bottom points both
      // lie at 0.75 and give a vertical line. Four points, a saddle, are joined top to right and
      // bottom to left.
      for (int k = 0; k + 1 < n; k += 2) {
        mask_raster::line(image, grid_to_pixel(points[k], grid, image),
                          grid_to_pixel(points[k + 1], grid, image), INK, intensity,
                          intensity * 4.0);
      }
    }
  }
}

void paint_contours(Image& image, const Heightmap& heightmap, Vector2i grid, int contour_count) {
  // A count of 0 or less still draws one contour, at height 0.5.
  const int contours = std::clamp(contour_count, 1, TERRAIN_MASK_MAX_CONTOURS);
  for (int k = 1; k <= contours; ++k) {
    // The radius passed on is intensity × 4, 0.72 or 0.4, and stamp raises both to 1 pixel, so
    // every third contour differs in ink, not in width.
    paint_contour_segments(image, heightmap, grid, double(k) / double(contours + 1),
                           k % 3 == 0 ? 0.18 : 0.1);
  }
}

Image generate_terrain_mask_image(const Heightmap& heightmap, Vector2i grid_size,
                                  Vector2i image_size, int contour_count, int64_t terrain_seed,
                                  double relief_icon_density, const ReliefSymbolSource& symbols) {
  // Callers' sizes are settled here once; the passes divide by side − 1 and rely on it.
  const Vector2i grid = clamped_heightmap_size(grid_size);
  const Vector2i size(std::clamp(image_size.x, TERRAIN_MASK_MIN_SIDE, TERRAIN_MASK_MAX_SIDE),
                      std::clamp(image_size.y, TERRAIN_MASK_MIN_SIDE, TERRAIN_MASK_MAX_SIDE));
  Image image = Image::create(size.x, size.y, engine::Color(0, 0, 0, 0));
  paint_height_wash(image, heightmap, grid);
  paint_salt_flats(image, heightmap, grid, terrain_seed);
  paint_dry_fractures(image, heightmap, grid, terrain_seed);
  // Given the clamped image size, not the requested one, so that features are placed for the image
  // being painted.
  paint_water_features(image, generate_water_features(heightmap, grid, size, terrain_seed));
  paint_contours(image, heightmap, grid, contour_count);
  paint_relief_icons(
      image, generate_relief_icons(heightmap, grid, size, terrain_seed, 0, relief_icon_density),
      symbols);
  return image;
}

}  // namespace vellicor

// The terrain mask: an RGBA8 image in which each channel holds the strength
// of one kind of map drawing for the parchment shader to colour over the
// paper. R ink (cracks, contours, shore and river lines, icon outlines),
// G brown wash (height, crust, icon fills), B pale highlight (salt crust,
// lit faces, snow), A water (lakes and rivers).
//
// Pixel (x, y) lies at uv = (x / (W − 1), y / (H − 1)); grid point (i, j) of
// a gw × gh heightmap at (i / (gw − 1) × (W − 1), j / (gh − 1) × (H − 1)).
// The first pass writes every pixel; every later write is a max-blend, so
// the later passes commute. No random generator: the same arguments give the
// same image.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/image.h"
#include "map/relief_symbol_source.h"
#include "map/terrain_height_field.h"
#include "map/water_features.h"

namespace vellicor {

inline constexpr int DEFAULT_TERRAIN_CONTOUR_COUNT = 10;
inline constexpr int TERRAIN_MASK_MIN_SIDE = 8;
// Larger masks are refused down to this side: the shader samples one texture,
// and a mistaken size cannot ask for gigabytes.
inline constexpr int TERRAIN_MASK_MAX_SIDE = 4096;
// Contour counts above this draw this many: more lines than 8-bit steps of
// height would only blacken the map.
inline constexpr int TERRAIN_MASK_MAX_CONTOURS = 256;

// Every pass in order; sizes and counts below their minima are raised to them.
engine::Image generate_terrain_mask_image(const Heightmap& heightmap, engine::Vector2i grid_size,
                                          engine::Vector2i image_size, int contour_count,
                                          int64_t terrain_seed, double relief_icon_density,
                                          const ReliefSymbolSource& symbols);

// The passes, for tests; `grid` is the raised grid size.
void paint_height_wash(engine::Image& image, const Heightmap& heightmap, engine::Vector2i grid);
void paint_salt_flats(engine::Image& image, const Heightmap& heightmap, engine::Vector2i grid,
                      int64_t terrain_seed);
void paint_dry_fractures(engine::Image& image, const Heightmap& heightmap, engine::Vector2i grid,
                         int64_t terrain_seed);
void paint_water_features(engine::Image& image, const std::vector<WaterFeature>& features);
void paint_contour_segments(engine::Image& image, const Heightmap& heightmap, engine::Vector2i grid,
                            double threshold, double intensity);

// Contours k = 1 … N at thresholds k / (N + 1), every third inked darker.
void paint_contours(engine::Image& image, const Heightmap& heightmap, engine::Vector2i grid,
                    int contour_count);

double salt_flat_strength(const Heightmap& heightmap, engine::Vector2i grid, engine::Vector2 uv,
                          int64_t terrain_seed);
double dry_fracture_strength(const Heightmap& heightmap, engine::Vector2i grid, engine::Vector2 uv,
                             int64_t terrain_seed);
// Whether an edge from height a to b crosses t (one below, the other at or above).
bool contour_crosses_threshold(double a, double b, double threshold);
// (t − a) / (b − a) clamped to 0..1; 0.5 for a flat edge.
double contour_interpolation_fraction(double a, double b, double threshold);

}  // namespace vellicor

// ParchmentTerrainHeightmap: the root of the generated parchment map. One
// object gathers the height field, its sampling, the relief icon and water
// placement on it, and the relief symbol ids that the painters ask for.
//
// Everything but the symbol lookup is a pure function of its arguments; the
// object only owns its relief symbol source: by default a relief symbol
// library of its own, which reads its file only when a mask first needs a
// symbol, so heightmaps that only make fields or icons never read it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/image/image.h"
#include "map/relief_icons.h"
#include "map/relief_symbol_source.h"
#include "map/terrain_height_field.h"
#include "map/terrain_mask_image.h"
#include "map/vantrel_relief_symbol_library.h"
#include "map/water_features.h"

namespace vellicor {

class ParchmentTerrainHeightmap {
 public:
  static constexpr int DEFAULT_RIDGE_COUNT = vellicor::DEFAULT_RIDGE_COUNT;
  static constexpr double BIOME_ICON_HEIGHT = vellicor::BIOME_ICON_HEIGHT;
  static constexpr double HILL_HEIGHT = vellicor::HILL_HEIGHT;
  static constexpr double MOUNT_HEIGHT = vellicor::MOUNT_HEIGHT;
  static constexpr double SNOW_HEIGHT = vellicor::SNOW_HEIGHT;
  static constexpr double SALT_FLAT_HEIGHT = vellicor::SALT_FLAT_HEIGHT;
  static constexpr double SALT_FLAT_FADE_HEIGHT = vellicor::SALT_FLAT_FADE_HEIGHT;
  static constexpr double DRY_FRACTURE_MIN_HEIGHT = vellicor::DRY_FRACTURE_MIN_HEIGHT;
  static constexpr double DRY_FRACTURE_FADE_HEIGHT = vellicor::DRY_FRACTURE_FADE_HEIGHT;
  static constexpr const char* RELIEF_ATTRIBUTION = VantrelReliefSymbolLibrary::ATTRIBUTION;
  static constexpr int MAX_LINE_STAMP_RADIUS = 3;

  // Owns a VantrelReliefSymbolLibrary on the data root's symbol file.
  ParchmentTerrainHeightmap();
  // A null source answers as a library whose symbol file is missing.
  explicit ParchmentTerrainHeightmap(std::shared_ptr<const ReliefSymbolSource> symbols);

  static Heightmap generate_heightmap(engine::Vector2i size, int64_t terrain_seed) {
    return generate_terrain_heightmap(size, terrain_seed);
  }
  static double sample_height(const Heightmap& heightmap, engine::Vector2i grid,
                              engine::Vector2 uv) {
    return sample_heightmap(heightmap, grid, uv);
  }
  static double height_value(const Heightmap& heightmap, int64_t x, int64_t y,
                             engine::Vector2i grid) {
    return heightmap_value(heightmap, x, y, grid);
  }
  static int64_t index(int64_t x, int64_t y, int64_t width) { return heightmap_index(x, y, width); }

  std::vector<ReliefIcon> generate_relief_icons(const Heightmap& heightmap,
                                                engine::Vector2i grid_size,
                                                engine::Vector2i image_size, int64_t terrain_seed,
                                                int64_t max_icons = 0,
                                                double density_factor = 1.0) const {
    return vellicor::generate_relief_icons(heightmap, grid_size, image_size, terrain_seed,
                                           max_icons, density_factor);
  }
  std::vector<WaterFeature> generate_water_features(const Heightmap& heightmap,
                                                    engine::Vector2i grid_size,
                                                    engine::Vector2i image_size,
                                                    int64_t terrain_seed) const {
    return vellicor::generate_water_features(heightmap, grid_size, image_size, terrain_seed);
  }

  // The terrain mask (see terrain_mask_image.h): sizes and counts below their
  // minima are raised to them; the image belongs to the caller.
  engine::Image generate_mask_image(const Heightmap& heightmap, engine::Vector2i grid_size,
                                    engine::Vector2i image_size, int contour_count,
                                    int64_t terrain_seed = 0,
                                    double relief_icon_density = 1.0) const {
    return generate_terrain_mask_image(heightmap, grid_size, image_size, contour_count,
                                       terrain_seed, relief_icon_density, *symbols_);
  }

  std::string get_relief_source_symbol_id(const std::string& relief_type, int64_t variant) const;
  const ReliefSymbolSource& relief_symbols() const { return *symbols_; }

 private:
  std::shared_ptr<const ReliefSymbolSource> symbols_;
};

}  // namespace vellicor

// Relief icons: mountains, volcanoes, hills and biome symbols placed on the
// height field, in the pixel space of the terrain mask image.
//
// The list is ordered by bottom edge; the hex grid numbers its terrain regions
// by an icon's place in it, so the order is part of the result. Placement is a
// pure function of its arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "map/terrain_height_field.h"

namespace vellicor {

inline constexpr const char* RELIEF_MOUNT_SNOW = "mount_snow";
inline constexpr const char* RELIEF_MOUNT = "mount";
inline constexpr const char* RELIEF_VULCAN = "vulcan";
inline constexpr const char* RELIEF_HILL = "hill";
inline constexpr const char* RELIEF_DUNE = "dune";
inline constexpr const char* RELIEF_CACTUS = "cactus";
inline constexpr const char* RELIEF_DEAD_TREE = "dead_tree";
inline constexpr const char* RELIEF_GRASS = "grass";
inline constexpr const char* RELIEF_ACACIA = "acacia";
inline constexpr const char* RELIEF_PALM = "palm";
inline constexpr const char* RELIEF_CONIFER = "conifer";
inline constexpr const char* RELIEF_CONIFER_SNOW = "conifer_snow";
inline constexpr const char* RELIEF_DECIDUOUS = "deciduous";
inline constexpr const char* RELIEF_SWAMP = "swamp";

struct ReliefIcon {
  std::string type;
  int64_t variant = 1;
  engine::Vector2 position;  // top-left corner of the icon's square
  engine::Vector2 center;    // jittered centre
  double size = 0.0;         // side of the square
  double spacing = 0.0;      // least distance kept to any other icon's centre
  double height = 0.0;       // the sample that produced the icon
  double tie = 0.0;          // per-cell hash entering the score
  int64_t cell_index = 0;    // y × grid width + x of that sample

  engine::Dictionary to_dictionary() const;
};

// Anything but the four landforms (mount_snow, mount, vulcan, hill) is a biome.
bool is_biome_relief(std::string_view relief_type);
// Symbol variants of a type; 1 for types without more.
int relief_variant_count(std::string_view relief_type);

std::string relief_type_for_sample(double height, engine::Vector2 uv, int64_t x, int64_t y,
                                   int64_t terrain_seed);
std::string biome_relief_type(engine::Vector2 uv, int64_t x, int64_t y, int64_t terrain_seed);
// Side of the icon square in image pixels.
double relief_size_for_height(std::string_view relief_type, double height,
                              engine::Vector2i image_size);
int64_t relief_variant_for_cell(std::string_view relief_type, int64_t x, int64_t y,
                                int64_t terrain_seed);
double relief_candidate_score(std::string_view relief_type, double height, double tie);
// max_icons > 0 caps the count; otherwise the image area and the density decide.
int64_t relief_icon_limit(engine::Vector2i image_size, int64_t max_icons, double density_factor);

std::vector<ReliefIcon> generate_relief_icons(const Heightmap& heightmap,
                                              engine::Vector2i grid_size,
                                              engine::Vector2i image_size, int64_t terrain_seed,
                                              int64_t max_icons = 0, double density_factor = 1.0);

engine::Array relief_icons_to_array(const std::vector<ReliefIcon>& icons);

}  // namespace vellicor

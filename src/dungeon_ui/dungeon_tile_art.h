// The dungeon's stone tile pictures: four floor slabs, each covering one
// module of 8 x 8 cells, and sixteen wall pieces, one per wall mask, each an
// 88 x 88 square centred on its 32-pixel cell. They load once and are packed
// into one atlas texture, so a whole layout draws from a single texture.
// A picture that is missing or does not decode is warned about once and left
// out: floors fall back to flat drawing when none loaded, and a wall whose
// mask has no picture is drawn flat.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vellicor::engine {
class ImageTexture;
}

namespace vellicor {

struct DungeonTileArt {
  static constexpr const char* TILE_ROOT = "assets/generated/dungeons/procedural_stone_tiles";
  static constexpr const char* MISSING_WARNING =
      "Dungeon tile texture could not be loaded: %s (%s)";
  // Asset paths, in load order; the wall row is its mask.
  static const std::array<std::string, 4> FLOOR_TILE_PATHS;
  static const std::array<std::string, 16> WALL_AUTOTILE_PATHS;

  // Null when nothing loaded.
  std::shared_ptr<engine::ImageTexture> atlas;
  // Atlas regions of the floor pictures that loaded, in load order.
  std::vector<engine::Rect2> floor_regions;
  // Atlas region of each mask's wall picture, none where it did not load.
  std::array<std::optional<engine::Rect2>, 16> wall_regions;

  bool has_floors() const { return !floor_regions.empty(); }
  const std::optional<engine::Rect2>& wall_region(int mask) const;

  // Reads every picture (through the resource loader's data root).
  static DungeonTileArt load();
};

}  // namespace vellicor

/*
 * Turns the tile PNGs into one texture plus a lookup from floor or wall mask to its place in it.
 * load() gathers the pictures that could be read into one list, remembers which list index belongs
 * to which floor or mask, packs the list, and then translates those indices into atlas regions.
 * Drawing code afterwards needs only the atlas, floor_regions and wall_region().
 */
#include "dungeon_ui/dungeon_tile_art.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/image/image_atlas.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"

namespace vellicor {

namespace {

// Runs while the path arrays below are initialised at program start; TILE_ROOT is constexpr, so it
// is ready by then.
std::string tile_path(const char* name) {
  return std::string(DungeonTileArt::TILE_ROOT) + "/" + name;
}

}  // namespace

const std::array<std::string, 4> DungeonTileArt::FLOOR_TILE_PATHS = {
    tile_path("floors/procedural_floor_tile_01_wall_floor_slabs_01.png"),
    tile_path("floors/procedural_floor_tile_02_wall_floor_slabs_02.png"),
    tile_path("floors/procedural_floor_tile_03_wall_floor_slabs_03.png"),
    tile_path("floors/procedural_floor_tile_04_wall_floor_slabs_04.png"),
};

// A picture's position is its mask, with north 1, east 2, south 4 and west 8: entry 13 is 1 + 4 +
// 8, the nsw piece. load() takes the mask from the position, so the order must not change.
const std::array<std::string, 16> DungeonTileArt::WALL_AUTOTILE_PATHS = {
    tile_path("walls/wall_autotile_00_isolated.png"), tile_path("walls/wall_autotile_01_n.png"),
    tile_path("walls/wall_autotile_02_e.png"),        tile_path("walls/wall_autotile_03_ne.png"),
    tile_path("walls/wall_autotile_04_s.png"),        tile_path("walls/wall_autotile_05_ns.png"),
    tile_path("walls/wall_autotile_06_es.png"),       tile_path("walls/wall_autotile_07_nes.png"),
    tile_path("walls/wall_autotile_08_w.png"),        tile_path("walls/wall_autotile_09_nw.png"),
    tile_path("walls/wall_autotile_10_ew.png"),       tile_path("walls/wall_autotile_11_new.png"),
    tile_path("walls/wall_autotile_12_sw.png"),       tile_path("walls/wall_autotile_13_nsw.png"),
    tile_path("walls/wall_autotile_14_esw.png"),      tile_path("walls/wall_autotile_15_nesw.png"),
};

// Returns a reference, so a mask outside 0 to 15 needs a lasting empty value to refer to.
const std::optional<engine::Rect2>& DungeonTileArt::wall_region(int mask) const {
  static const std::optional<engine::Rect2> none;
  return mask >= 0 && mask < int(wall_regions.size()) ? wall_regions[size_t(mask)] : none;
}

DungeonTileArt DungeonTileArt::load() {
  // One attempt per path: the loader reads the PNG from the data root, and
  // its own words are kept quiet so each failure is reported once, here.
  auto load_image = [](const std::string& path) -> std::optional<engine::Image> {
    std::shared_ptr<engine::Texture> texture = engine::ResourceLoader::load_texture(path, false);
    engine::Image image = texture ? texture->get_image() : engine::Image();
    // A null texture and a texture without pixels both end up here as an empty image.
    if (image.is_empty()) {
      const std::string why = engine::ResourceLoader::get_texture_failure(path);
      engine::log_warn(
          engine::format(MISSING_WARNING, path, why.empty() ? "it holds no picture" : why));
      return std::nullopt;
    }
    return image;
  };
  std::vector<engine::Image> images;
  std::vector<int> floor_of, wall_of;  // index into images per floor / mask, -1: none
  // A floor that fails leaves no gap, so later floors move down one place. Walls below keep a -1
  // instead, because their position carries the mask.
  for (const std::string& path : FLOOR_TILE_PATHS) {
    if (auto image = load_image(path)) {
      floor_of.push_back(int(images.size()));
      images.push_back(std::move(*image));
    }
  }
  for (const std::string& path : WALL_AUTOTILE_PATHS) {
    auto image = load_image(path);
    // The index is the list's size before the push, so it has to be taken first.
    wall_of.push_back(image ? int(images.size()) : -1);
    if (image) images.push_back(std::move(*image));
  }
  DungeonTileArt art;
  if (images.empty()) return art;
  std::vector<const engine::Image*> pictures;
  // Addresses are taken only once the list is complete; a later push_back could move the images
  // and leave them dangling.
  for (const engine::Image& image : images) pictures.push_back(&image);
  const engine::ImageAtlas packed = engine::pack_image_atlas(pictures);
  art.atlas = engine::ImageTexture::create_from_image(packed.image);
  // Looks regions up by position in images, so it depends on the packer's regions following the
  // order of the pictures passed in.
  auto region = [&](int i) {
    const engine::Rect2i r = packed.regions[size_t(i)];
    return engine::Rect2(r.position.to_vector2(), r.size.to_vector2());
  };
  for (int i : floor_of) art.floor_regions.push_back(region(i));
  for (size_t mask = 0; mask < wall_of.size(); ++mask)
    if (wall_of[mask] >= 0) art.wall_regions[mask] = region(wall_of[mask]);
  return art;
}

}  // namespace vellicor

/*
 * Packs pictures in two passes: the first walks them in order, fixing each region and the total
 * size, and the second copies pixels into the one allocated image. Both passes skip null and empty
 * pictures by the same test, so a skipped one keeps its default region and the regions stay in
 * step with the input.
 */
#include "engine/image/image_atlas.h"

#include <algorithm>
#include <cstring>

namespace vellicor::engine {

ImageAtlas pack_image_atlas(const std::vector<const Image*>& images, int padding, int max_width) {
  padding = std::max(0, padding);
  ImageAtlas atlas;
  atlas.regions.resize(images.size());
  // Shelf placement first, so the atlas is allocated once at its final size.
  int x = 0, y = 0, shelf_height = 0, width = 0;
  for (size_t i = 0; i < images.size(); ++i) {
    const Image* img = images[i];
    if (!img || img->is_empty()) continue;
    const int w = img->get_width() + 2 * padding;
    const int h = img->get_height() + 2 * padding;
    // The x > 0 test keeps a picture wider than max_width from leaving an empty shelf behind. With
    // padding 2 and max_width 100, widths 60 and 40 take 64 and 44; 108 is past 100, so the second
    // opens a new shelf.
    if (x > 0 && x + w > max_width) {
      y += shelf_height;
      x = 0;
      shelf_height = 0;
    }
    atlas.regions[i] = Rect2i(x + padding, y + padding, img->get_width(), img->get_height());
    x += w;
    shelf_height = std::max(shelf_height, h);
    width = std::max(width, x);
  }
  const int height = y + shelf_height;
  if (width == 0 || height == 0) return atlas;
  atlas.image = Image::create(width, height);
  std::vector<uint8_t>& out = atlas.image.data();
  for (size_t i = 0; i < images.size(); ++i) {
    const Image* img = images[i];
    if (!img || img->is_empty()) continue;
    const Rect2i r = atlas.regions[i];
    const std::vector<uint8_t>& in = img->get_data();
    // Every padded pixel takes the nearest pixel of the picture.
    for (int py = -padding; py < r.size.y + padding; ++py) {
      const int sy = std::clamp(py, 0, r.size.y - 1);
      uint8_t* row = &out[(size_t(r.position.y + py) * width + r.position.x) * 4];
      std::memcpy(row, &in[size_t(sy) * r.size.x * 4], size_t(r.size.x) * 4);
      for (int px = 1; px <= padding; ++px) {
        std::memcpy(row - px * 4, row, 4);
        std::memcpy(row + (r.size.x - 1 + px) * 4, row + (r.size.x - 1) * 4, 4);
      }
    }
  }
  return atlas;
}

}  // namespace vellicor::engine

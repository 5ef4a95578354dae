// ImageAtlas: many small pictures packed into one image, so that drawing any
// of them samples a single texture and a frame's draws stay in one batch.
// Pictures go in shelves, left to right in the order given, each ringed by a
// padding of its own edge pixels: linear sampling at a region's border then
// reads the picture's own edge, never its neighbour's.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/image/image.h"

namespace vellicor::engine {

struct ImageAtlas {
  Image image;
  // One per picture given, in atlas pixels; an empty picture gets an empty region.
  std::vector<Rect2i> regions;
};

// `max_width` bounds a shelf (a wider picture gets a shelf of its own).
ImageAtlas pack_image_atlas(const std::vector<const Image*>& images, int padding = 2,
                            int max_width = 2048);

}  // namespace vellicor::engine

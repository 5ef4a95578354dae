// Packing pictures into one atlas: placement by shelves, the pixels copied
// whole, and the padding that repeats each picture's own edge.
#include "engine/image/image_atlas.h"

#include <gtest/gtest.h>

using namespace vellicor::engine;

namespace {

// A picture whose every pixel tells its picture and position apart.
Image numbered(int w, int h, int id) {
  Image img = Image::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, Color::from_rgba8(id, x, y, 255));
  return img;
}

}  // namespace

TEST(ImageAtlas, ShelvesHoldEveryPictureWholeWithItsEdgeAround) {
  const Image a = numbered(6, 4, 10), b = numbered(3, 5, 20), c = numbered(8, 2, 30);
  const Image empty;
  const ImageAtlas atlas = pack_image_atlas({&a, &empty, &b, &c}, 1, 16);
  ASSERT_EQ(atlas.regions.size(), 4u);
  // a and b share the first shelf (8 + 5 = 13 of 16); c (10) starts the next,
  // below the taller of the two (b: 5 + 2).
  EXPECT_EQ(atlas.regions[0], Rect2i(1, 1, 6, 4));
  EXPECT_EQ(atlas.regions[1], Rect2i());
  EXPECT_EQ(atlas.regions[2], Rect2i(9, 1, 3, 5));
  EXPECT_EQ(atlas.regions[3], Rect2i(1, 8, 8, 2));
  EXPECT_EQ(atlas.image.get_size(), Vector2i(13, 11));

  const std::vector<std::pair<const Image*, int>> pictures = {{&a, 0}, {&b, 2}, {&c, 3}};
  for (const auto& [img, index] : pictures) {
    const Rect2i r = atlas.regions[size_t(index)];
    for (int y = -1; y <= img->get_height(); ++y) {
      for (int x = -1; x <= img->get_width(); ++x) {
        const int sx = std::clamp(x, 0, img->get_width() - 1);
        const int sy = std::clamp(y, 0, img->get_height() - 1);
        ASSERT_EQ(atlas.image.get_rgba8(r.position.x + x, r.position.y + y), img->get_rgba8(sx, sy))
            << "picture " << index << " at " << x << "," << y;
      }
    }
  }
}

TEST(ImageAtlas, NothingToPackGivesAnEmptyAtlas) {
  const Image empty;
  const ImageAtlas atlas = pack_image_atlas({&empty, nullptr});
  EXPECT_TRUE(atlas.image.is_empty());
  EXPECT_EQ(atlas.regions.size(), 2u);
  // A picture wider than a shelf still gets one of its own.
  const Image wide = numbered(40, 1, 1);
  EXPECT_EQ(pack_image_atlas({&wide}, 2, 16).regions[0], Rect2i(2, 2, 40, 1));
}

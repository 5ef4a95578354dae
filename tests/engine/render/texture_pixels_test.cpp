// A picture that can be read again lets go of its pixels once the driver
// has them, and reads them again for whoever asks or for a new context; a
// made picture keeps its pixels.
#include <gtest/gtest.h>

#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "gl_test_support.h"

using namespace vellicor::engine;

namespace {

Image picture() {
  Image image = Image::create(6, 4, Color(0, 0, 0, 0));
  image.set_pixel(2, 1, Color(1, 0.5f, 0.25f, 1));
  return image;
}

// The picture as a texture that reads it again from `picture()`, counting.
std::shared_ptr<ImageTexture> reloadable(int& reloads) {
  auto tex = ImageTexture::create_from_image(picture());
  tex->set_reloader([&reloads] {
    ++reloads;
    return picture();
  });
  return tex;
}

TEST(TexturePixels, ReloadableTexturesReleaseAfterUploadAndReadAgainWhenAsked) {
  VELLICOR_REQUIRE_GL();
  int reloads = 0;
  auto tex = reloadable(reloads);
  EXPECT_TRUE(tex->holds_pixels());
  ASSERT_NE(tex->gl_texture(), 0u);
  EXPECT_FALSE(tex->holds_pixels());
  // What is known of the pixels stays known without them.
  EXPECT_EQ(tex->get_pixel_size(), Vector2i(6, 4));
  EXPECT_EQ(tex->get_ink_rect(), Rect2i(2, 1, 1, 1));
  EXPECT_FALSE(tex->is_opaque());
  EXPECT_EQ(reloads, 0);
  // A reader gets the straight-alpha pixels back, and they stay.
  EXPECT_EQ(tex->get_image().get_pixel(2, 1), picture().get_pixel(2, 1));
  EXPECT_EQ(tex->get_image().get_pixel(2, 1), picture().get_pixel(2, 1));
  EXPECT_EQ(reloads, 1);
  EXPECT_TRUE(tex->holds_pixels());

  // A made picture keeps its pixels through the upload.
  auto made = ImageTexture::create_from_image(picture());
  ASSERT_NE(made->gl_texture(), 0u);
  EXPECT_TRUE(made->holds_pixels());
  EXPECT_EQ(made->image().get_pixel(2, 1), picture().get_pixel(2, 1));
}

TEST(TexturePixels, ANewContextUploadsReleasedPixelsAgain) {
  VELLICOR_REQUIRE_GL();
  int reloads = 0;
  auto tex = reloadable(reloads);
  ASSERT_NE(tex->gl_texture(), 0u);
  GlContext::destroy();
  VELLICOR_REQUIRE_GL();
  ASSERT_NE(tex->gl_texture(), 0u);
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(tex->holds_pixels());
}

TEST(TexturePixels, PreloadedPicturesAreTheLoadersOwn) {
  const std::string missing = "assets/no_such_folder/nothing_here.png";
  ResourceLoader::preload_textures({missing, missing});
  EXPECT_EQ(ResourceLoader::get_texture_failure(missing), "no such file in the data root");
  EXPECT_EQ(ResourceLoader::get_cached_texture(missing), nullptr);
}

}  // namespace

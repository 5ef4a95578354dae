// Content by asset path, with no GL context: what exists, what a loaded
// resource remembers of where it came from, and the cache.
#include "engine/render/resource_loader.h"

#include <gtest/gtest.h>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

using namespace vellicor::engine;

TEST(ResourceLoader, LoadsByAssetPathAndRemembersThePath) {
  EXPECT_TRUE(ResourceLoader::exists("shaders/dev/screen_invert"));  // ".glsl" found too
  EXPECT_TRUE(ResourceLoader::exists("shaders/dev/screen_invert.glsl"));
  EXPECT_FALSE(ResourceLoader::exists("assets/no/such/picture.png"));

  const std::string webp = "tests/engine/image/data/lossless_4x3.webp";
  auto tex = ResourceLoader::load_texture(webp);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->get_path(), webp);
  EXPECT_EQ(tex->get_pixel_size(), Vector2i(4, 3));    // no GL needed to know it
  EXPECT_EQ(ResourceLoader::load_texture(webp), tex);  // one cached resource per path

  auto shader = ResourceLoader::load_shader("shaders/dev/screen_invert");
  ASSERT_TRUE(shader);
  EXPECT_EQ(shader->get_path(), "shaders/dev/screen_invert");
  EXPECT_TRUE(shader->reads_screen());

  ResourceLoader::clear_cache();
  auto again = ResourceLoader::load_texture(webp);
  ASSERT_TRUE(again);
  EXPECT_NE(again, tex);
}

// Content written into another data root is what the loaders read once the
// root points there, and nothing is read from the source tree behind it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "content/content_table.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace vellicor::content {
namespace {

namespace fs = std::filesystem;

TEST(ContentDataRoot, LoadersReadTexturesAndShadersFromATemporaryRoot) {
  fs::path root =
      fs::temp_directory_path() / ("vellicor_content_root_" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string error;
  ASSERT_TRUE(generate_content(root.string(), 2, "assets/generated/combat/actions/", &error))
      << error;
  fs::create_directories(root / "shaders");
  fs::copy_file(fs::path(VELLICOR_SOURCE_DIR) / "shaders" / "parchment_ui_mark.glsl",
                root / "shaders" / "parchment_ui_mark.glsl");

  engine::ResourceLoader::set_root(root.string());
  auto icon =
      engine::ResourceLoader::load_texture("assets/generated/combat/actions/action_strike.png");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->get_size(), engine::Vector2(44, 44));
  auto shader = engine::ResourceLoader::load_shader("shaders/parchment_ui_mark");
  ASSERT_TRUE(shader);
  EXPECT_NE(shader->get_code().find("grain_strength"), std::string::npos);
  EXPECT_EQ(shader->get_path(), "shaders/parchment_ui_mark") << "reported without the suffix";
  // The source tree's own content is not behind the new root.
  EXPECT_FALSE(
      engine::ResourceLoader::exists("assets/generated/ui/currency/crown_bottle_cap_symbol.png"));
  EXPECT_FALSE(engine::ResourceLoader::exists("shaders/procedural_parchment"));

  engine::ResourceLoader::set_root("");
  fs::remove_all(root);
  EXPECT_TRUE(engine::ResourceLoader::exists("shaders/procedural_parchment"));
}

}  // namespace
}  // namespace vellicor::content

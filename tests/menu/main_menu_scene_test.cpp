// The start screen as registered: what it asks to decode early is what its
// first frame shows.
#include "menu/main_menu_scene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "menu/main_menu_parallax_background.h"

namespace vellicor {
namespace {

TEST(MainMenuScene, PrefetchesExactlyThePicturesItsLayersShow) {
  engine::SceneRegistry registry;
  register_menu_scenes(registry);
  ASSERT_TRUE(registry.has(MAIN_MENU_SCENE));
  ASSERT_TRUE(registry.has(RITUAL_BACKDROP_SCENE));
  const std::vector<std::string> early = registry.first_frame_pictures(MAIN_MENU_SCENE);

  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(1280, 720));
  auto* menu = static_cast<MainMenuParallaxBackground*>(
      tree.set_current_scene(registry.instantiate(MAIN_MENU_SCENE)));
  ASSERT_NE(menu, nullptr);
  std::set<std::string> shown;
  for (const auto& [layer, path] : menu->get_layer_texture_paths()) shown.insert(path);
  // A picture decoded early and never shown wastes the start; one shown and
  // not named is decoded on the main thread while the window waits.
  EXPECT_EQ(std::set<std::string>(early.begin(), early.end()), shown);
  EXPECT_EQ(early.size(), shown.size()) << "each picture named once";
  // The backdrop behind other screens is no start screen: nothing early.
  EXPECT_TRUE(registry.first_frame_pictures(RITUAL_BACKDROP_SCENE).empty());
}

}  // namespace
}  // namespace vellicor

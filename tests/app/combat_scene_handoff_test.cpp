// The battle as another screen opens it: the whole scene changes to it by
// its path, and it runs.
#include <gtest/gtest.h>

#include "combat_ui/combat_background.h"
#include "combat_ui/combat_turn_controller.h"
#include "combat_ui/combat_ui_state_scene.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "scenes/all_scenes.h"

namespace vellicor {
namespace {

TEST(CombatSceneHandoff, ChangingTheSceneToTheBattleStartsIt) {
  engine::SceneRegistry registry;
  register_all_scenes(registry);
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(1152, 648));
  tree.set_scene_registry(&registry);
  ASSERT_TRUE(tree.change_scene_to("scenes/dev/empty"));
  tree.step(1.0 / 60.0);
  ASSERT_TRUE(tree.change_scene_to(COMBAT_UI_STATE_SCENE));
  for (int i = 0; i < 30; ++i) tree.step(1.0 / 60.0);
  auto* root = dynamic_cast<CombatBackground*>(tree.get_current_scene());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->turn_flow().active_entry().get_string("id"), "hero_noodle");
  EXPECT_EQ(root->get_turn_controller()->get_turn_count(), 8);
  // Laid out for the 648-high window: its chrome shrunk by 0.9.
  const engine::Rect2 stage = root->get_stage_rect();
  EXPECT_NEAR(stage.position.x, 43.2, 1e-3);
  EXPECT_NEAR(stage.position.y, 111.6, 1e-3);
  EXPECT_NEAR(stage.size.x, 1065.6, 1e-3);
  EXPECT_NEAR(stage.size.y, 417.6, 1e-3);
}

}  // namespace
}  // namespace vellicor

// The world clock's root node: one clock at the root that outlives scene
// changes and keeps running, or starts paused when asked.
#include "time_ui/world_time_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

// Holds a controller beside the current scene, swaps scenes twice while stepping the tree, and
// checks that the same node and clock are still there with the elapsed time added. Two further
// trees then check the paused flag, off by default and on when requested before the node is added.
TEST(WorldTimeController, OneClockAtTheRootSurvivesSceneChangesAndKeepsRunning) {
  engine::SceneRegistry registry;
  registry.add("a", [] { return std::make_unique<engine::Node>("A"); });
  registry.add("b", [] { return std::make_unique<engine::Node>("B"); });
  engine::SceneTree tree;
  tree.set_scene_registry(&registry);
  auto* time = tree.get_root()->create_child<WorldTimeController>();
  EXPECT_EQ(time->get_name(), "WorldTime");
  tree.set_current_scene(registry.instantiate("a"));
  ASSERT_EQ(find_world_clock(*tree.get_current_scene()), &time->clock);
  double before = time->clock.seconds_today;
  for (const char* path : {"b", "a"}) {
    ASSERT_TRUE(tree.change_scene_to(path));
    // Ten steps of 0.1 make one real second, or 48 game seconds, for each scene: 96 in all.
    for (int i = 0; i < 10; ++i) tree.step(0.1);
  }
  EXPECT_EQ(tree.get_root()->get_node_as<WorldTimeController>("WorldTime"), time);
  EXPECT_NEAR(time->clock.seconds_today - before, 2 * 10 * 0.1 * 48, 1e-6);
  int clocks = 0;
  for (engine::Node* n : tree.get_root()->get_children())
    clocks += dynamic_cast<WorldTimeController*>(n) ? 1 : 0;
  EXPECT_EQ(clocks, 1);

  engine::SceneTree paused_tree;
  auto* paused = paused_tree.get_root()->add_child(std::make_unique<WorldTimeController>());
  EXPECT_FALSE(paused->clock.paused);
  auto held = std::make_unique<WorldTimeController>();
  // Set before add_child, because the clock is expected to be paused as soon as the node has
  // joined the tree.
  held->starts_paused = true;
  engine::SceneTree other;
  auto* p = other.get_root()->add_child(std::move(held));
  EXPECT_TRUE(p->clock.paused);
  other.step(1.0);
  EXPECT_EQ(p->clock.seconds_today, 6 * 3600.0);
}

}  // namespace
}  // namespace vellicor

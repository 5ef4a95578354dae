/*
 * Looks the clock up by name and type from the tree's root; a node outside a tree gets null.
 */
#include "time_ui/world_time_controller.h"

#include "engine/scene/scene_tree.h"

namespace vellicor {

const WorldClock* find_world_clock(const engine::Node& any_node_in_tree) {
  engine::SceneTree* tree = any_node_in_tree.get_tree();
  if (!tree) return nullptr;
  auto* node = tree->get_root()->get_node_as<WorldTimeController>(WORLD_TIME_NODE_NAME);
  return node ? &node->clock : nullptr;
}

}  // namespace vellicor

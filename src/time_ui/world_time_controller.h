// WorldTimeController: the world clock as a node. One lives at the root under
// the name "WorldTime" for the whole run (scene changes leave it alone) and
// advances its clock by every frame's real time unless paused.
#pragma once

#include <string>

#include "engine/scene/node.h"
#include "time/world_clock.h"

namespace vellicor {

inline constexpr const char* WORLD_TIME_NODE_NAME = "WorldTime";

class WorldTimeController : public engine::Node {
 public:
  WorldTimeController() : Node(WORLD_TIME_NODE_NAME) {}
  std::string get_class_name() const override { return "WorldTimeController"; }

  // Copied into the clock's `paused` on entering the tree.
  bool starts_paused = false;
  WorldClock clock;

  void _enter_tree() override { clock.paused = starts_paused; }
  void _process(double delta) override { clock.advance_real_seconds(delta); }
};

// The clock at the root of `tree`'s node, or null when there is none.
const WorldClock* find_world_clock(const engine::Node& any_node_in_tree);

}  // namespace vellicor

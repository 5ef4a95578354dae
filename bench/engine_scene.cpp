// One frame of the scene tree over 10,000 idle nodes (target: under 1 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_tree.h"

namespace {

using vellicor::engine::Node;
using vellicor::engine::SceneTree;

// 100 groups of 100 leaves under one scene: a wide and shallow tree like the
// screens build, every node with its callbacks left on.
void build(SceneTree& tree) {
  auto scene = std::make_unique<Node>("Scene");
  for (int g = 0; g < 100; ++g) {
    Node* group = scene->create_child<Node>("Group");
    for (int i = 0; i < 99; ++i) group->create_child<Node>("Leaf");
  }
  tree.set_current_scene(std::move(scene));
}

void BM_SceneTreeStepIdle(benchmark::State& state) {
  SceneTree tree;
  build(tree);
  tree.step(1.0 / 60.0);  // the walk order is built once
  for (auto _ : state) tree.step(1.0 / 60.0);
  state.counters["nodes"] = tree.get_node_count();
}
BENCHMARK(BM_SceneTreeStepIdle)->Unit(benchmark::kMicrosecond);

}  // namespace

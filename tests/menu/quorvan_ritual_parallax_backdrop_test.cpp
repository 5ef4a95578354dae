// The ritual cavern backdrop: layers move against the camera offset by
// their scales, unknown names change nothing, missing layers are looked
// for again, and the dev scene holds all five.
#include "menu/quorvan_ritual_parallax_backdrop.h"

#include <gtest/gtest.h>

#include "engine/canvas/sprite_2d.h"
#include "engine/scene/scene_tree.h"
#include "menu/main_menu_scene.h"
#include "menu_test_support.h"

namespace vellicor {
namespace {

using engine::Vector2;

// The layers are placed at (100, 200) before the backdrop enters the tree, so that position is
// already set when the backdrop first looks for them. The tree owns the backdrop, and the returned
// pointer is good while it stays in the tree.
QuorvanRitualParallaxBackdrop* add_backdrop(engine::SceneTree& tree, bool with_layers) {
  auto b = std::make_unique<QuorvanRitualParallaxBackdrop>();
  if (with_layers) {
    auto* layers = b->create_child<engine::Node2D>("Layers");
    for (const auto& spec : QuorvanRitualParallaxBackdrop::LAYERS)
      layers->create_child<engine::Node2D>(spec.name)->set_position(Vector2(100, 200));
  }
  return static_cast<QuorvanRitualParallaxBackdrop*>(tree.set_current_scene(std::move(b)));
}

TEST(RitualBackdrop, LayersMoveAgainstTheCameraOffset) {
  engine::SceneTree tree;
  QuorvanRitualParallaxBackdrop* b = add_backdrop(tree, true);
  b->set_camera_offset(Vector2(100, 50));
  struct Case {
    const char* layer;
    Vector2 moved;
  };
  // Each pair is minus the camera offset (100, 50) times the layer's scale: FarCavern's (-2, -0.5)
  // means a scale of (0.02, 0.01), ForegroundFrame's (-34, -9) one of (0.34, 0.18).
  const Case cases[] = {{"FarCavern", {-2, -0.5}},
                        {"RearArchitecture", {-8, -2}},
                        {"PlayFloor", {-14, -4}},
                        {"RitualShrine", {-20, -5}},
                        {"ForegroundFrame", {-34, -9}}};
  for (const Case& c : cases) {
    auto* layer = b->get_node_as<engine::Node2D>(std::string("Layers/") + c.layer);
    EXPECT_NEAR(layer->get_position().x - 100, c.moved.x, 1e-4) << c.layer;
    EXPECT_NEAR(layer->get_position().y - 200, c.moved.y, 1e-4) << c.layer;
  }
  EXPECT_EQ(b->get_layer_names().size(), 5u);
  EXPECT_EQ(b->get_base_size(), Vector2(1672, 941));
  EXPECT_EQ(b->get_camera_offset(), Vector2(100, 50));

  // Unknown names change nothing and read (0, 0); known ones apply at once.
  b->set_layer_motion_scale("NoSuchLayer", Vector2(5, 5));
  EXPECT_EQ(b->get_layer_motion_scale("NoSuchLayer"), Vector2());
  b->set_layer_motion_scale("FarCavern", Vector2(1, 1));
  // The offset is still (100, 50), so the new scale gives (100, 200) - (100, 50) = (0, 150)
  // without another offset call.
  EXPECT_EQ(b->get_node_as<engine::Node2D>("Layers/FarCavern")->get_position(), Vector2(0, 150));
  // The base stays the first position seen.
  b->set_camera_offset(Vector2());
  EXPECT_EQ(b->get_node_as<engine::Node2D>("Layers/FarCavern")->get_position(), Vector2(100, 200));
}

TEST(RitualBackdrop, MissingLayersAreLookedForAgain) {
  engine::SceneTree tree;
  QuorvanRitualParallaxBackdrop* b = add_backdrop(tree, false);
  b->set_camera_offset(Vector2(100, 50));
  auto* layers = b->create_child<engine::Node2D>("Layers");
  auto* shrine = layers->create_child<engine::Node2D>("RitualShrine");
  shrine->set_position(Vector2(10, 10));
  // The same offset given again must still do its work: the shrine is found now, and its scale
  // (0.2, 0.1) takes it from (10, 10) to (10 - 20, 10 - 5) = (-10, 5).
  b->set_camera_offset(Vector2(100, 50));
  EXPECT_EQ(shrine->get_position(), Vector2(-10, 5));
  EXPECT_EQ(b->get_layer_base_position("RitualShrine"), Vector2(10, 10));
}

TEST(RitualBackdrop, TheDevSceneHoldsTheFiveLayers) {
  testing::CaptureLog log;
  // The empty root leaves all five pictures missing. The log is caught before the scene is built,
  // so warnings from building count as well as those from the first step.
  testing::TempDataRoot root;
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(1280, 720));
  engine::Node* scene = tree.set_current_scene(build_ritual_backdrop_scene());
  tree.step(1.0 / 60);
  auto* b = dynamic_cast<QuorvanRitualParallaxBackdrop*>(scene->find_child("Backdrop"));
  ASSERT_TRUE(b);
  for (const auto& spec : QuorvanRitualParallaxBackdrop::LAYERS)
    EXPECT_TRUE(b->get_node_as<engine::Sprite2D>(std::string("Layers/") + spec.name)) << spec.name;
  // Each missing picture warns once; the screen still runs.
  EXPECT_EQ(log.count_containing("ritual_cavern"), 5);
  tree.step(1.0 / 60);
  EXPECT_EQ(log.count_containing("ritual_cavern"), 5);
  // 1280 / 1672 is 0.76555 and 720 / 941 is 0.76514. The larger ratio covers the window both ways,
  // and the tolerance of 1e-6 tells the two apart.
  EXPECT_NEAR(b->get_scale().x, 1280.0 / 1672, 1e-6);
}

}  // namespace
}  // namespace vellicor

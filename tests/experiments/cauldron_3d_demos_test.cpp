// The 3D cauldron demos: the pour demo's tip, flow and slosh from a host's
// ratio and from chain steps, the stew it hides, its parts switched off by
// missing nodes and its layout on a wider window; the tip reference's
// frames, angles and drags; and the tip scene drawn at two frames.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/canvas_renderer.h"
#include "engine/input/input_event.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/three_d/mesh.h"
#include "engine/ui/control.h"
#include "experiments/cauldron_3d_chain_pour_demo.h"
#include "experiments/cauldron_3d_tip_reference.h"
#include "experiments/drummel_cauldron_model.h"
#include "experiments/pull_chain.h"

namespace vellicor {
namespace {

using engine::Vector2;
using engine::Vector3;

// The demo's own scene in a 1280 × 720 window, started.
struct PourScene {
  // Takes a scene so that a test can remove nodes or swap a mesh before start-up. The window gets
  // its size first, because the layout is worked out from it, and demo is read before the scene is
  // moved into the tree. The step of zero seconds starts the scene without moving the slosh. demo
  // is null if the scene's root is of another type.
  explicit PourScene(
      std::unique_ptr<engine::Node> scene = build_cauldron_3d_chain_pour_demo_scene()) {
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    demo = dynamic_cast<Cauldron3DChainPourDemo*>(scene.get());
    tree.set_current_scene(std::move(scene));
    tree.step(0.0);
  }
  PullChain* chain() const { return demo->get_node_as<PullChain>("PullChain"); }
  engine::SceneTree tree;
  Cauldron3DChainPourDemo* demo = nullptr;
};

TEST(Cauldron3DChainPourDemo, AHostRatioTipsThePotWithASmoothHotFlow) {
  PourScene s;
  ASSERT_NE(s.demo, nullptr);
  s.demo->set_pull_ratio(0.64);
  CauldronPourState st = s.demo->get_pour_state();
  // The full pull is 90 degrees, so 0.64 × 90 = 57.6.
  EXPECT_NEAR(st.tip_angle_degrees, 57.6, 1e-9);
  EXPECT_DOUBLE_EQ(st.flow_smoothness, 1.0);
  // A fully smooth flow is a little stronger than the pull: 0.64 × 1.05 = 0.672.
  EXPECT_NEAR(st.flow_strength, 0.672, 1e-9);
  EXPECT_EQ(st.liquid_slosh_angle_degrees, 0.0);
  EXPECT_EQ(s.demo->get_slosh_velocity(), 0.0) << "a host's ratio gives no impulse";
  LavaFlowParameters lava = s.demo->get_lava_parameters();
  EXPECT_EQ(lava.active, 1.0);
  EXPECT_DOUBLE_EQ(lava.heat, 1.0);
  EXPECT_NEAR(lava.mask_width_scale, 1.6536, 1e-9);
  ASSERT_NE(s.demo->get_lava_material(), nullptr);
  // The number must also reach the material, not just the parameter struct; it is read back as a
  // float, hence the wider tolerance.
  EXPECT_NEAR(s.demo->get_lava_material()->get_shader_parameter("mask_width_scale").as_float(),
              1.6536, 1e-6);
  // The chain follows the host's ratio along its 260 units of travel: 0.64 × 260 = 166.4.
  EXPECT_NEAR(s.chain()->get_pull_distance(), 166.4, 1e-6);
  auto* pivot = s.demo->get_node_as<engine::Node3D>(s.demo->tip_pivot_path);
  EXPECT_NEAR(pivot->get_rotation_degrees().x, 57.6, 1e-9);
  // The disc turns back toward level by 62% of the tip.
  auto* disc = pivot->get_node_as<engine::Node3D>("ProceduralMoltenLiquid");
  ASSERT_NE(disc, nullptr);
  // The disc is a child of the pivot, so its own -35.712 degrees are added to the pivot's 57.6,
  // leaving the liquid 21.888 degrees from level.
  EXPECT_NEAR(disc->get_rotation_degrees().x, -57.6 * 0.62, 1e-9);

  // The lava (and the drip from the lip) turns on just above 1.43% of a
  // host's pull.
  auto* drip = s.demo->get_node_as<engine::CanvasItem>("LipPourConnector");
  // With the factor 1.05 the two ratios give strengths of 0.0147 and 0.01575, one on each side of
  // the switch.
  s.demo->set_pull_ratio(0.014);
  EXPECT_EQ(s.demo->get_lava_parameters().active, 0.0);
  EXPECT_FALSE(drip->is_visible());
  s.demo->set_pull_ratio(0.015);
  EXPECT_EQ(s.demo->get_lava_parameters().active, 1.0);
  EXPECT_TRUE(drip->is_visible());
}

TEST(Cauldron3DChainPourDemo, AJerkyChainStepSloshesTheLiquidAndCoolsTheFlow) {
  PourScene s;
  // Puts the chain at 0.2 without an impulse, so the step to 0.3 below is the only movement
  // measured. The tree step after it supplies the 0.016 s that the velocity is taken over.
  s.demo->set_pull_ratio(0.2);
  s.tree.step(0.016);
  // With true the demo reacts to the step at once: the state read next already holds it, with no
  // tree step between.
  s.chain()->set_pull_ratio(0.3, true);
  CauldronPourState st = s.demo->get_pour_state();
  // 0.1 of the pull in 0.016 s is 6.25 per second. Times 0.11 that is the impulse 0.6875, and
  // times 12 the velocity 8.25, negative because the liquid lags behind the pot.
  EXPECT_NEAR(st.pull_velocity, 6.25, 1e-4);
  EXPECT_NEAR(s.demo->get_slosh_velocity(), -8.25, 1e-4) << "impulse -0.6875 × 12";
  EXPECT_EQ(st.flow_smoothness, 0.0);
  // With smoothness at 0 the strength falls to 0.46 of the ratio, 0.138, where a smooth flow would
  // have 0.3 × 1.05 = 0.315.
  EXPECT_NEAR(st.flow_strength, 0.3 * 0.46, 1e-6);
  EXPECT_DOUBLE_EQ(s.demo->get_lava_parameters().heat, 0.72);

  // Letting go where the last step left it: no velocity, a smooth flow.
  s.chain()->pull_released.emit(0.3f);
  st = s.demo->get_pour_state();
  EXPECT_NEAR(st.pull_velocity, 0.0, 1e-6);
  EXPECT_DOUBLE_EQ(st.flow_smoothness, 1.0);

  // Jerks back and forth never push the slosh past its limits.
  for (int i = 0; i < 200; ++i) {
    // A whole pull in 0.016 s is 62.5 per second; by the factors above that would be a slosh
    // velocity of 82.5, so the limit of 24 has to hold it.
    s.chain()->set_pull_ratio(i % 2 ? 1.0 : 0.0, true);
    // The velocity is checked before the tree step because the impulse lands as soon as the ratio
    // is set; the angle is checked after it, once the step has moved the liquid.
    EXPECT_LE(std::abs(s.demo->get_slosh_velocity()), 24.0);
    s.tree.step(0.016);
    EXPECT_LE(std::abs(s.demo->get_pour_state().liquid_slosh_angle_degrees), 14.0);
  }
}

TEST(Cauldron3DChainPourDemo, HidesTheStewSurfacesTheModelHas) {
  PourScene s;
  CauldronPourState st = s.demo->get_pour_state();
  EXPECT_EQ(st.hidden_stew_surface_indices, (std::vector<int>{2, 3}));
  // The stew is hidden surface by surface. A material over the whole model would make the pot
  // vanish as well, which is why surface 0 is checked below.
  EXPECT_FALSE(st.model_material_override);
  EXPECT_EQ(st.liquid_simulation, "spring_slosh_disc");
  EXPECT_EQ(st.liquid_local_position, Cauldron3DChainPourDemo::LIQUID_LOCAL_POSITION);
  EXPECT_TRUE(st.front_rim_occluder);
  EXPECT_EQ(st.molten_shader_path, "shaders/molten_flow_visual");
  auto* pot = s.demo->get_node_as<engine::MeshInstance3D>(s.demo->cauldron_model_path);
  ASSERT_NE(pot, nullptr);
  EXPECT_GE(pot->get_mesh()->get_surface_count(), 4);
  auto hidden = std::dynamic_pointer_cast<engine::StandardMaterial3D>(pot->get_active_material(2));
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->get_albedo().a, 0.0f);
  EXPECT_TRUE(hidden->is_depth_test_disabled());
  // Both stew surfaces share one material object, so a change to it shows on both.
  EXPECT_EQ(pot->get_active_material(3), hidden);
  EXPECT_NE(pot->get_active_material(0), hidden);

  // A model of three surfaces loses only surface 2.
  auto scene = build_cauldron_3d_chain_pour_demo_scene();
  auto* small = scene->get_node_as<engine::MeshInstance3D>(
      "ModelViewportContainer/ModelViewport/World/TipPivot/DrummelCauldron");
  auto mesh = std::make_shared<engine::ArrayMesh>();
  // Three surfaces of one triangle each, numbered 0 to 2, so there is no surface 3 to hide. The
  // mesh is swapped before PourScene starts the demo, since the list read afterwards is made for
  // the mesh in place by then.
  for (int i = 0; i < 3; ++i) {
    engine::MeshArrays a;
    a.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    mesh->add_surface_from_arrays(a);
  }
  small->set_mesh(mesh);
  PourScene three(std::move(scene));
  EXPECT_EQ(three.demo->get_pour_state().hidden_stew_surface_indices, (std::vector<int>{2}));
}

TEST(Cauldron3DChainPourDemo, MissingPartsSwitchOffAlone) {
  auto scene = build_cauldron_3d_chain_pour_demo_scene();
  scene->remove_child(scene->get_node("LavaFlow"));
  scene->remove_child(scene->get_node("PullChain"));
  // The pot and its liquid disc hang under this pivot, so removing it takes both away. That is why
  // the stew list, the liquid simulation and the rim below all read as empty. The removals come
  // before start-up, so the demo never meets these nodes.
  auto* pivot = scene->get_node("ModelViewportContainer/ModelViewport/World/TipPivot");
  pivot->get_parent()->remove_child(pivot);
  PourScene s(std::move(scene));
  s.demo->set_pull_ratio(0.5);
  s.tree.step(0.016);
  CauldronPourState st = s.demo->get_pour_state();
  // The tip is worked out from the ratio alone, 0.5 × 90, and needs neither the chain nor the
  // pivot.
  EXPECT_NEAR(st.tip_angle_degrees, 45.0, 1e-9);
  // Infinity marks a position that cannot be given; zero would look like a real place.
  EXPECT_TRUE(std::isinf(st.lava_flow_start_position.x) &&
              std::isinf(st.lava_flow_start_position.y));
  EXPECT_TRUE(std::isinf(st.lip_connector_position.x));
  EXPECT_TRUE(std::isinf(st.liquid_local_position.z));
  EXPECT_EQ(st.liquid_simulation, "");
  EXPECT_FALSE(st.front_rim_occluder);
  EXPECT_TRUE(st.hidden_stew_surface_indices.empty());
  EXPECT_EQ(s.demo->get_lava_material(), nullptr);
}

TEST(Cauldron3DChainPourDemo, AWiderWindowMovesTheLayoutButNotTheChainAnchor) {
  PourScene s;
  auto* camera = s.demo->get_node_as<engine::Node2D>("Camera2D");
  auto* box = s.demo->get_node_as<engine::Control>("ModelViewportContainer");
  auto* view = s.demo->get_node_as<engine::SubViewport>(s.demo->model_viewport_path);
  auto* strip = s.demo->get_node_as<engine::Control>("LavaFlow");
  auto* drip = s.demo->get_node_as<engine::Node2D>("LipPourConnector");
  ASSERT_TRUE(camera && box && view && strip && drip);
  // The anchor is at 0.78 of the width: 0.78 × 1280 = 998.4.
  EXPECT_EQ(s.chain()->get_anchor_position(), Vector2(998.4f, -78.0f));
  // The strip's first size follows the window's height, 0.54 × 720 = 388.8, and its second the
  // width, 0.055 × 1280 = 70.4. At 1600 wide only the second grows, to 88.
  EXPECT_EQ(strip->get_size(), Vector2(388.8f, 70.4f));
  EXPECT_EQ(s.demo->get_pour_state().lava_flow_start_position, Vector2(640.0f, 223.2f));
  EXPECT_EQ(drip->get_position(), Vector2(640.0f, 223.2f));

  // Only the width changes, so anything tied to the height must keep its value. The layout is read
  // after one more tree step.
  s.tree.get_root()->set_size(engine::Vector2i(1600, 720));
  s.tree.step(0.016);
  EXPECT_EQ(camera->get_position(), Vector2(800, 360));
  EXPECT_EQ(box->get_size(), Vector2(1600, 720));
  EXPECT_EQ(view->get_size(), engine::Vector2i(1600, 720));
  EXPECT_EQ(strip->get_size(), Vector2(388.8f, 88.0f));
  EXPECT_EQ(drip->get_position(), Vector2(800.0f, 223.2f));
  // Worked out anew, the anchor would be at 0.78 × 1600 = 1248; it keeps its place from start-up
  // instead.
  EXPECT_EQ(s.chain()->get_anchor_position(), Vector2(998.4f, -78.0f));
}

// The tip reference's own scene, started in a square window. ref points into the scene the tree
// owns, so it is only good while this struct lives.
struct TipScene {
  TipScene() {
    tree.get_root()->set_size(engine::Vector2i(512, 512));
    auto scene = build_cauldron_3d_tip_reference_scene();
    ref = dynamic_cast<Cauldron3DTipReference*>(scene.get());
    tree.set_current_scene(std::move(scene));
    tree.step(0.0);
  }
  engine::SceneTree tree;
  Cauldron3DTipReference* ref = nullptr;
};

TEST(Cauldron3DTipReference, FramesAnglesAndRatios) {
  TipScene s;
  ASSERT_NE(s.ref, nullptr);
  // Sixteen frames have fifteen steps between them, so 90 / 15 = 6 degrees a frame and frame 15 is
  // the full tip.
  for (int k = 0; k < 16; ++k) {
    s.ref->set_tip_frame(k);
    CauldronReferenceState st = s.ref->get_reference_state();
    EXPECT_NEAR(st.tip_angle_degrees, 6.0 * k, 1e-9);
    EXPECT_NEAR(st.pivot_rotation_degrees.x, 6.0 * k, 1e-9);
    EXPECT_EQ(st.frame_index, k);
  }
  struct Case {
    const char* what;
    void (*set)(Cauldron3DTipReference&);
    double angle;
    int frame;
  };
  // An angle is clamped to 0 to 90 and kept as given, and the frame is the nearest one with halves
  // going up: 45 / 6 = 7.5 gives 8, 3 / 6 = 0.5 gives 1, and 2.9 / 6 = 0.48 gives 0. All cases run
  // on the same object, each replacing the angle the last one left.
  const Case cases[] = {
      {"frame 7", [](Cauldron3DTipReference& r) { r.set_tip_frame(7); }, 42.0, 7},
      {"frame 20", [](Cauldron3DTipReference& r) { r.set_tip_frame(20); }, 90.0, 15},
      {"frame -3", [](Cauldron3DTipReference& r) { r.set_tip_frame(-3); }, 0.0, 0},
      {"angle 45", [](Cauldron3DTipReference& r) { r.set_tip_angle(45); }, 45.0, 8},
      {"angle 3", [](Cauldron3DTipReference& r) { r.set_tip_angle(3); }, 3.0, 1},
      {"angle 2.9", [](Cauldron3DTipReference& r) { r.set_tip_angle(2.9); }, 2.9, 0},
      {"angle 200", [](Cauldron3DTipReference& r) { r.set_tip_angle(200); }, 90.0, 15},
      {"ratio 2", [](Cauldron3DTipReference& r) { r.set_tip_ratio(2); }, 90.0, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(*s.ref);
    EXPECT_NEAR(s.ref->get_tip_angle(), c.angle, 1e-9);
    EXPECT_EQ(s.ref->get_tip_frame(), c.frame);
  }
  s.ref->set_tip_frame(7);
  // Frame 7 is 42 degrees, and 42 / 90 = 0.4667.
  EXPECT_NEAR(s.ref->get_tip_ratio(), 0.4667, 1e-4);
}

TEST(Cauldron3DTipReference, OneFrameAndSettingsBeforeTheTree) {
  Cauldron3DTipReference alone;
  auto* pivot = alone.create_child<engine::Node3D>("TipPivot");
  alone.set_tip_angle(30);
  EXPECT_EQ(alone.get_tip_frame(), 5);
  EXPECT_EQ(pivot->get_rotation_degrees(), Vector3()) << "nothing turns outside the tree";
  // A single frame leaves no steps to divide 90 degrees by, so the angle cannot come from the
  // frame and is left alone.
  alone.set_frame_count(1);
  EXPECT_NEAR(alone.get_tip_angle(), 30.0, 1e-9) << "one frame keeps the angle";
  // With one frame, any frame number clamps to 0, and choosing it by number does set the angle to
  // 0.
  alone.set_tip_frame(5);
  EXPECT_EQ(alone.get_tip_frame(), 0);
  EXPECT_EQ(alone.get_tip_angle(), 0.0);
  alone.set_tip_angle(30);
  EXPECT_EQ(alone.get_tip_frame(), 0);
  EXPECT_NEAR(alone.get_tip_angle(), 30.0, 1e-9);
  // Going back to sixteen frames takes the angle from the current frame again, so the 30 degrees
  // are lost.
  alone.set_frame_count(16);
  EXPECT_EQ(alone.get_tip_angle(), 0.0) << "frame 0 of 16";

  engine::SceneTree tree;
  auto owned = std::make_unique<Cauldron3DTipReference>();
  auto* ref = owned.get();
  auto* p = owned->create_child<engine::Node3D>("TipPivot");
  // Before start-up this only stores 10 × 6 = 60 degrees; the pivot turns when the tree starts the
  // scene.
  ref->set_tip_frame(10);
  EXPECT_EQ(p->get_rotation_degrees(), Vector3());
  tree.set_current_scene(std::move(owned));
  tree.step(0.0);
  EXPECT_NEAR(p->get_rotation_degrees().x, 60.0, 1e-9) << "start-up turns to the stored angle";

  // Without a pivot the angle still changes and the rotation reads zero.
  ref->tip_pivot_path = "NoSuchPivot";
  ref->set_tip_angle(12);
  // The old pivot was left turned to 60 degrees, so a zero here shows that the new path is the one
  // being read.
  EXPECT_EQ(ref->get_reference_state().pivot_rotation_degrees, Vector3());
  EXPECT_NEAR(ref->get_reference_state().tip_angle_degrees, 12.0, 1e-9);
}

TEST(Cauldron3DTipReference, AVerticalDragTipsFromUprightToFull) {
  TipScene s;
  engine::InputEventMouseButton press;
  press.button_index = engine::MouseButton::LEFT;
  press.pressed = true;
  s.tree.dispatch_input(press);
  engine::InputEventMouseMotion down;
  down.relative = Vector2(0, 200);
  s.tree.dispatch_input(down);
  // A pixel downwards is a quarter of a degree: 200 × 0.25 = 50. The second drag would reach 100.
  EXPECT_NEAR(s.ref->get_tip_angle(), 50.0, 1e-9);
  s.tree.dispatch_input(down);
  EXPECT_NEAR(s.ref->get_tip_angle(), 90.0, 1e-9) << "stops at 90";
  press.pressed = false;
  s.tree.dispatch_input(press);
  s.tree.dispatch_input(down);
  EXPECT_NEAR(s.ref->get_tip_angle(), 90.0, 1e-9) << "no drag without the button";
  engine::InputEventScreenDrag finger;
  // 400 pixels upwards are 100 degrees, more than the 90 there are, so the angle stops at exactly
  // 0.
  finger.relative = Vector2(0, -400);
  s.tree.dispatch_input(finger);
  EXPECT_EQ(s.ref->get_tip_angle(), 0.0) << "a touch drag counts even without a press";
}

TEST(Cauldron3DTipReference, DrawsDifferentPicturesUprightAndTipped) {
  std::string gl_error;
  // Needs a working GL context; on a machine without one the test is skipped rather than failed.
  if (!engine::GlContext::ensure(&gl_error) || !engine::Renderer::get())
    GTEST_SKIP() << "no offscreen GL context: " << gl_error;
  engine::SceneTree tree;
  auto renderer =
      std::make_shared<engine::CanvasRenderer>(engine::CanvasRenderer::Output::OFFSCREEN);
  renderer->attach(tree);
  tree.get_root()->set_size(engine::Vector2i(256, 256));
  auto scene = build_cauldron_3d_tip_reference_scene();
  auto* ref = dynamic_cast<Cauldron3DTipReference*>(scene.get());
  tree.set_current_scene(std::move(scene));
  tree.step(0.016);
  tree.step(0.016);
  engine::Image upright = renderer->get_root_image();
  // The last frame is the full 90 degrees, the furthest from the upright picture.
  ref->set_tip_frame(15);
  tree.step(0.016);
  tree.step(0.016);
  engine::Image tipped = renderer->get_root_image();
  // Detached before the assertions, since a failing one returns at once and would leave the
  // renderer attached.
  renderer->detach(tree);
  ASSERT_FALSE(upright.is_empty());
  // Pictures of different sizes would differ in their data anyway, so the sizes must match for the
  // last check to mean anything.
  ASSERT_EQ(upright.get_size(), tipped.get_size());
  EXPECT_NE(upright.get_data(), tipped.get_data());
}

}  // namespace
}  // namespace vellicor

// The impact feedback layer: the three effects' decays and limits, the
// camera offset it reports, the overlay it shows and the parameters it
// hands the scene's shader.
#include "combat_ui/combat_impact_feedback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/text.h"
#include "engine/render/shader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/ui/texture_rect.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;

// These two stand in for unusable numbers, and the tests pass them through durations, strengths,
// seeds, coordinates and time steps. The layer must replace or ignore them, because one NaN that
// entered a running timer would stay in every later sum.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The shake offset the layer's rule gives at `phase` and amplitude `a`.
Vector2 shake_offset(double phase, double seed, double a) {
  // The two axes use different frequencies and seed factors, so the camera traces a wandering path
  // instead of a straight line. Each axis stays within `a`. With phase 0 and seed 0 the result is
  // (0, a), which lets a test read the amplitude straight from y.
  return Vector2(std::sin(phase * 1.73 + seed * 0.017) * a,
                 std::cos(phase * 2.11 + seed * 0.013) * a);
}

// The tolerance has to cover expected amplitudes written to four decimals, such as 1.5158, so
// comparing for equality would fail on rounding alone.
void expect_near(Vector2 got, Vector2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
}

// Each effect is checked at half of its own duration, at 0.03, 0.07 and 0.09 seconds on one shared
// clock. The remaining shares differ: about 39 % of the flash (0.149 of 0.38), 38 % of the shake
// (1.5158 of 4) and 58 % of the impact (0.56 of 0.96). A single common decay curve would therefore
// fail here.
TEST(CombatImpactFeedback, CriticalStepsDecayToTheirHalfTimeValues) {
  CombatImpactFeedback layer;
  layer.play_impact_frame(0.18, {{"target_id", "blob"}});
  layer.play_camera_flash(0.06, 0.38);
  layer.play_camera_shake(4.0, 0.14, {{"target_id", "blob"}});
  const double seed = engine::string_hash("blob");
  EXPECT_NEAR(layer.get_impact_intensity(), 0.96, 1e-9);
  EXPECT_NEAR(layer.get_flash_alpha(), 0.38, 1e-9);
  expect_near(layer.get_camera_offset(), shake_offset(0.0, seed, 4.0));

  layer.advance_feedback(0.03);  // half the flash
  EXPECT_NEAR(layer.get_flash_alpha(), 0.149, 5e-4);
  layer.advance_feedback(0.04);  // half the shake
  // The phase is elapsed time times 64, so 0.07 seconds give 4.48. The steps add up: the 0.03
  // spent on the flash counts towards the shake as well.
  expect_near(layer.get_camera_offset(), shake_offset(0.07 * 64.0, seed, 1.5158));
  layer.advance_feedback(0.02);  // half the impact frame
  EXPECT_NEAR(layer.get_impact_intensity(), 0.56, 2e-3);
  EXPECT_NEAR(layer.get_feedback_state().get_float("slash_intensity"), 0.56, 2e-3);
}

TEST(CombatImpactFeedback, LimitsAndDefaults) {
  CombatImpactFeedback layer;
  // The strength of 30 is cut to the limit of 18, and seed 0 at phase 0 puts all of it on the y
  // axis.
  layer.play_camera_shake(30, 0.2, {{"seed", 0}});
  expect_near(layer.get_camera_offset(), Vector2(0.0, 18.0));  // (sin 0, cos 0) × 18
  // A zero duration is raised to 0.001, so the effect still starts and has a positive time left.
  layer.play_camera_shake(4, 0);
  EXPECT_DOUBLE_EQ(layer.get_feedback_state().get_float("shake_remaining"), 0.001);

  layer.play_camera_flash(0.06);
  EXPECT_NEAR(layer.get_flash_alpha(), 0.38, 1e-9);
  layer.play_camera_flash(0.06, 2.0);
  EXPECT_NEAR(layer.get_flash_alpha(), 1.0, 1e-9);
  // An explicit alpha of 0 is kept and does not fall back to the default 0.38. The flash still
  // counts as active while showing nothing, so the active flag cannot be read as "visible".
  layer.play_camera_flash(0.06, 0.0);
  EXPECT_EQ(layer.get_flash_alpha(), 0.0);
  EXPECT_TRUE(layer.get_feedback_state().get_bool("camera_flash_active"));

  // The step's intensity scales the 0.96 peak: 0.5 gives 0.48. The next step uses the other
  // accepted key, and its 3.0 is limited to 1, giving 0.96 again.
  layer.play_impact_frame(0.1, {{"impact_intensity", 0.5}});
  EXPECT_NEAR(layer.get_impact_intensity(), 0.48, 1e-9);
  layer.play_impact_frame(0.1, {{"slash_intensity", 3.0}});
  EXPECT_NEAR(layer.get_impact_intensity(), 0.96, 1e-9);

  // Each axis is held to at least 1 by itself, so a NaN width becomes 1 while the height of 300
  // beside it is kept.
  layer.set_viewport_size(Vector2(0, 0));
  EXPECT_EQ(layer.get_viewport_size(), Vector2(1, 1));
  layer.set_viewport_size(Vector2(NaN, 300));
  EXPECT_EQ(layer.get_viewport_size(), Vector2(1, 300));
}

TEST(CombatImpactFeedback, ImpactCentreParsing) {
  CombatImpactFeedback layer;
  layer.play_impact_frame(0.1);
  EXPECT_EQ(layer.get_impact_center(), Vector2(0.58, 0.55));
  struct Case {
    const char* name;
    Dictionary step;
    Vector2 centre;  // after this step, starting from the previous case's
  };
  // The rows form a chain and cannot be reordered freely, since an unreadable or absent coordinate
  // keeps the value left by the row before. The first row clamps 1.4 to 1.0, and the record with
  // only x then yields (0.3, 1.0). In the NaN row x stays at 1.0 while y takes the new 0.4.
  const std::vector<Case> cases = {
      {"list clamped", {{"impact_center", Array{0.2, 1.4}}}, Vector2(0.2, 1.0)},
      {"record with only x", {{"impact_center", Dictionary{{"x", 0.3}}}}, Vector2(0.3, 1.0)},
      {"text leaves it", {{"impact_center", "middle"}}, Vector2(0.3, 1.0)},
      {"no centre keeps it", {}, Vector2(0.3, 1.0)},
      {"uv as a point", {{"impact_uv", Vector2(0.7, -2)}}, Vector2(0.7, 0.0)},
      {"centre wins over uv",
       {{"impact_center", Vector2(0.1, 0.2)}, {"impact_uv", Vector2(0.9, 0.9)}},
       Vector2(0.1, 0.2)},
      {"integer point", {{"impact_center", engine::Vector2i(1, 0)}}, Vector2(1.0, 0.0)},
      {"short list", {{"impact_center", Array{0.5}}}, Vector2(1.0, 0.0)},
      {"list of text", {{"impact_center", Array{"a", "b"}}}, Vector2(1.0, 0.0)},
      {"non-finite coordinate", {{"impact_center", Array{NaN, 0.4}}}, Vector2(1.0, 0.4)},
      {"infinite point", {{"impact_center", Vector2(INF, 0.25)}}, Vector2(1.0, 0.25)},
  };
  // One layer serves all rows, because what is carried over from step to step is part of what is
  // being tested.
  for (const Case& c : cases) {
    layer.play_impact_frame(0.1, c.step);
    EXPECT_EQ(layer.get_impact_center(), c.centre) << c.name;
  }
  // The state reports the resolved centre under "impact_uv" even though the last step supplied it
  // as "impact_center".
  EXPECT_EQ(layer.get_feedback_state().get_vector2("impact_uv"), Vector2(1.0, 0.25));
}

TEST(CombatImpactFeedback, NonFiniteInputsTakeTheirDefaults) {
  CombatImpactFeedback layer;
  // A non-finite duration ends up at the 0.001 minimum, not at an endless effect, while a
  // non-finite intensity counts as not given and yields the full 0.96.
  layer.play_impact_frame(NaN, {{"impact_intensity", INF}});
  EXPECT_DOUBLE_EQ(layer.get_feedback_state().get_float("impact_remaining"), 0.001);
  EXPECT_NEAR(layer.get_impact_intensity(), 0.96, 1e-9);
  layer.play_camera_flash(INF, NaN);
  EXPECT_DOUBLE_EQ(layer.get_feedback_state().get_float("flash_remaining"), 0.001);
  EXPECT_NEAR(layer.get_flash_alpha(), 0.38, 1e-9);
  // A shake strength that is not finite gives no displacement at all, unlike the flash alpha and
  // impact intensity, which return to their defaults.
  layer.play_camera_shake(INF, 0.2);
  EXPECT_EQ(layer.get_camera_offset(), Vector2());
  layer.play_camera_shake(NaN, -1);
  EXPECT_EQ(layer.get_camera_offset(), Vector2());

  layer.play_impact_frame(1.0);
  // Steps that are negative or not finite leave the clock alone. Even an infinite step does not
  // finish the effect, so the whole second is still left afterwards.
  for (double d : {NaN, -INF, -0.5, INF}) layer.advance_feedback(d);
  EXPECT_DOUBLE_EQ(layer.get_feedback_state().get_float("impact_remaining"), 1.0);

  // Seeds: the absolute value of any record number; a non-finite one seeds
  // from the target like a step without a seed.
  layer.play_impact_frame(0.1, {{"seed", -5}});
  EXPECT_EQ(layer.get_shader_seed(), 5.0);
  // The absolute value of the smallest int64_t is 2^63, which does not fit in an int64_t. The
  // expected result is reached only if the number becomes a double before its sign is dropped.
  layer.play_impact_frame(0.1, {{"seed", std::numeric_limits<int64_t>::min()}});
  EXPECT_EQ(layer.get_shader_seed(), 9223372036854775808.0);
  layer.play_impact_frame(0.1, {{"seed", NaN}, {"target_id", "blob"}});
  EXPECT_EQ(layer.get_shader_seed(), double(engine::string_hash("blob")));
  // With neither a seed nor a target id, the seed is the hash of "hit". The previous step's "blob"
  // is not remembered, unlike an impact centre, which is.
  layer.play_impact_frame(0.1);
  EXPECT_EQ(layer.get_shader_seed(), double(engine::string_hash("hit")));
  layer.play_camera_shake(4.0, 0.1, {{"seed", INF}});
  expect_near(layer.get_camera_offset(), shake_offset(0.0, engine::string_hash("hit"), 4.0));
}

TEST(CombatImpactFeedback, ShakeEndsWithExactlyOneZeroOffset) {
  CombatImpactFeedback layer;
  std::vector<Vector2> emitted;
  layer.camera_offset_changed.connect([&](Vector2 o) { emitted.push_back(o); });
  for (int i = 0; i < 30; ++i) layer.advance_feedback(1.0 / 60.0);
  EXPECT_TRUE(emitted.empty()) << "an idle layer reports nothing";

  layer.play_camera_shake(4.0, 0.14, {{"target_id", "blob"}});
  ASSERT_EQ(emitted.size(), 1u) << "the first displacement goes out with the call";
  // Sixty frames make one second, while the shake of 0.14 seconds ends on about the ninth. The
  // frames after that show that the closing zero is not sent again.
  for (int i = 0; i < 60; ++i) layer.advance_feedback(1.0 / 60.0);
  ASSERT_GE(emitted.size(), 2u);
  EXPECT_EQ(emitted.back(), Vector2());
  // Listeners rely on the zero to put the camera back, so it has to arrive, and arrive last. More
  // than one would mean that the idle layer keeps reporting.
  EXPECT_EQ(std::count(emitted.begin(), emitted.end(), Vector2()), 1);
  EXPECT_EQ(layer.get_camera_offset(), Vector2());
  EXPECT_FALSE(layer.get_feedback_state().get_bool("camera_shake_active"));
}

class ImpactLayerInTree : public ::testing::Test {
 protected:
  // A given material is put on an "Overlay" child before the layer enters the tree, so the layer
  // meets an existing overlay; without one it has to create its own. The window is sized first so
  // that the layer can read 960 x 540 on entry. The returned pointer stays valid because the tree
  // owns the scene.
  CombatImpactFeedback* make_layer(std::shared_ptr<engine::ShaderMaterial> material = nullptr) {
    tree_.get_root()->set_size(engine::Vector2i(960, 540));
    auto scene = std::make_unique<engine::Node>("Scene");
    auto layer = std::make_unique<CombatImpactFeedback>();
    if (material) {
      auto* overlay = layer->add_child(std::make_unique<engine::ColorRect>("Overlay"));
      overlay->set_material(material);
    }
    CombatImpactFeedback* raw = scene->add_child(std::move(layer));
    tree_.set_current_scene(std::move(scene));
    // A step of zero seconds lets the tree set the layer up without using any effect time.
    tree_.step(0.0);
    return raw;
  }
  engine::SceneTree tree_;
};

TEST_F(ImpactLayerInTree, OverlayIsCreatedFullScreenAndHidden) {
  CombatImpactFeedback* layer = make_layer();
  EXPECT_EQ(layer->get_name(), "ImpactFeedback");
  engine::ColorRect* overlay = layer->get_overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->get_name(), "Overlay");
  EXPECT_EQ(overlay->get_parent(), layer);
  EXPECT_FALSE(overlay->is_visible());
  // The overlay covers the whole screen, so it would swallow every click meant for the controls
  // beneath it if it did not ignore the mouse.
  EXPECT_EQ(overlay->get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
  EXPECT_EQ(overlay->get_color(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(overlay->get_size(), Vector2(960, 540));
  EXPECT_EQ(overlay->get_custom_minimum_size(), Vector2(960, 540));
  EXPECT_EQ(layer->get_viewport_size(), Vector2(960, 540));
  EXPECT_FALSE(layer->get_feedback_state().get_bool("impact_shader_active"));
}

TEST_F(ImpactLayerInTree, OverlayHidesOnTheFirstFrameWithoutImpactOrFlash) {
  CombatImpactFeedback* layer = make_layer();
  engine::ColorRect* overlay = layer->get_overlay();
  // Times a frame step divides exactly, so the last frame is known.
  layer->play_impact_frame(0.0625);
  // At 0.03125 seconds a frame the impact lasts two frames and the flash four, so the overlay has
  // to outlive the impact and hide on frame 4. The shake would last sixteen frames and must not
  // keep it visible.
  layer->play_camera_flash(0.125);
  layer->play_camera_shake(4.0, 0.5);
  EXPECT_TRUE(overlay->is_visible());
  int frames = 0;
  // The bound of 100 frames makes the test fail instead of hanging if the overlay never hides.
  while (overlay->is_visible() && frames < 100) {
    tree_.step(0.03125);
    ++frames;
    const Dictionary state = layer->get_feedback_state();
    const bool running =
        state.get_float("impact_remaining") > 0.0 || state.get_float("flash_remaining") > 0.0;
    EXPECT_EQ(overlay->is_visible(), running) << frames;
  }
  EXPECT_EQ(frames, 4);
  EXPECT_TRUE(layer->get_feedback_state().get_bool("camera_shake_active"));
}

TEST_F(ImpactLayerInTree, ParametersGoToTheLayersOwnMaterialCopy) {
  auto given = std::make_shared<engine::ShaderMaterial>(
      engine::Shader::from_code("void fragment() { COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }"));
  CombatImpactFeedback* layer = make_layer(given);
  engine::ColorRect* overlay = layer->get_overlay();
  ASSERT_NE(overlay->get_material(), nullptr);
  // A material can be shared by several nodes, so writing the effect's parameters into the given
  // one would change them for every user. The layer works on a copy that shares only the shader,
  // and the given material stays without parameters even after an impact has played.
  EXPECT_NE(overlay->get_material(), given);
  EXPECT_EQ(overlay->get_material()->get_shader(), given->get_shader());
  EXPECT_TRUE(given->parameters().empty());

  layer->play_impact_frame(0.18, {{"impact_center", Array{0.25, 0.75}}, {"seed", 7}});
  const auto& material = overlay->get_material();
  EXPECT_NEAR(material->get_shader_parameter("impact").as_float(), 0.96, 1e-9);
  EXPECT_EQ(material->get_shader_parameter("flash_alpha").as_float(), 0.0);
  EXPECT_EQ(material->get_shader_parameter("impact_center").as_vector2(), Vector2(0.25, 0.75));
  EXPECT_EQ(material->get_shader_parameter("flash_color").as_color(),
            engine::Color(1.0, 0.92, 0.7, 1.0));
  EXPECT_EQ(material->get_shader_parameter("seed").as_float(), 7.0);
  EXPECT_TRUE(layer->get_feedback_state().get_bool("impact_shader_active"));
  EXPECT_EQ(layer->get_feedback_state().get_string("impact_shader_mode"), "screen_sampled_manga");
  EXPECT_TRUE(given->parameters().empty());

  // Twelve frames are 0.2 seconds, just past the impact's 0.18. The parameter must be written once
  // more as the effect ends, or the material would keep the last small value above zero.
  for (int i = 0; i < 12; ++i) tree_.step(1.0 / 60.0);
  EXPECT_EQ(material->get_shader_parameter("impact").as_float(), 0.0);
  EXPECT_FALSE(layer->get_feedback_state().get_bool("impact_shader_active"));
  EXPECT_EQ(layer->get_feedback_state().get_float("impact_frame_alpha"), 0.0);
}

}  // namespace
}  // namespace vellicor

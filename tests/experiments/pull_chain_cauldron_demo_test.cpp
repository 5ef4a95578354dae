// The cauldron demo: ratio to frame and back, the chain slaved to the
// displayed frame, a missing sprite or chain, and its backdrop's grain lines.
#include "experiments/pull_chain_cauldron_demo.h"

#include <gtest/gtest.h>

#include "engine/image/image.h"
#include "engine/input/input_event.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "experiments/demo_drawing.h"
#include "experiments/experiment_scenes.h"
#include "experiments/pull_chain.h"

namespace vellicor {
namespace {

using engine::Vector2;

// A ratio given to the demo becomes a frame and a progress within it on the sprite, and the chain
// then takes its pull from what the sprite shows. These tests push on either end, by ratio or by
// dragging the chain, and check that both agree. frames() reuses one blank texture for every
// frame, because only their number matters. The last tests use the demo's full scene in a larger
// window and the hash and modulo helpers.
std::shared_ptr<engine::SpriteFrames> frames(int count) {
  auto f = std::make_shared<engine::SpriteFrames>();
  f->add_animation("tip_forward");
  auto tex = engine::ImageTexture::create_from_image(engine::Image::create(8, 8));
  for (int i = 0; i < count; ++i) f->add_frame("tip_forward", tex);
  return f;
}

// Builds the demo from code so that either part can be left out; the pointer to a part left out
// stays null. The children are added before the tree starts the demo, so they are there at
// start-up.
struct Demo {
  explicit Demo(int frame_count, bool with_chain = true, bool with_sprite = true) {
    tree.get_root()->set_size(engine::Vector2i(1280, 720));
    auto d = std::make_unique<PullChainCauldronDemo>();
    if (with_sprite) {
      sprite = d->create_child<engine::AnimatedSprite2D>("CauldronTipForward");
      sprite->set_sprite_frames(frames(frame_count));
    }
    if (with_chain) chain = d->create_child<PullChain>();
    demo = d.get();
    tree.set_current_scene(std::move(d));
    tree.step(0.0);
  }
  engine::SceneTree tree;
  PullChainCauldronDemo* demo = nullptr;
  PullChain* chain = nullptr;
  engine::AnimatedSprite2D* sprite = nullptr;
};

TEST(PullChainCauldronDemo, StartsUprightWithTheChainAtRestUnderItsDrive) {
  Demo d(16);
  EXPECT_EQ(d.sprite->get_animation(), "tip_forward");
  EXPECT_FALSE(d.sprite->is_playing());
  EXPECT_EQ(d.sprite->get_frame(), 0);
  EXPECT_EQ(d.chain->get_anchor_position(), Vector2(640, -72));
  // Under an external drive the chain's pull is set by the demo, so it cannot drift from the frame
  // shown.
  EXPECT_TRUE(d.chain->has_external_pull_drive());
  EXPECT_EQ(d.chain->get_pull_ratio(), 0.0);
}

TEST(PullChainCauldronDemo, RatiosPickFramesAndTheChainReadsThemBack) {
  struct Case {
    double ratio;
    int frame;
    double progress;
    double read_back;
  };
  // 15 frame steps: 0.5 -> 7.5; just short of 8/15 -> frame 7 kept below 8.
  const double short_of_boundary = 8.0 / 15.0 - 1e-6;
  // The ratio is clamped to 0 to 1 and multiplied by 15; the whole part is the frame and the rest
  // the progress. The last case gives 7.999985, whose progress is capped at 0.999, so it reads
  // back as 7.999 / 15 = 0.53327, a little under what was asked.
  const Case cases[] = {{0.5, 7, 0.5, 0.5},
                        {1.0, 15, 0.0, 1.0},
                        {1.7, 15, 0.0, 1.0},
                        {-0.3, 0, 0.0, 0.0},
                        {short_of_boundary, 7, 0.999, 7.999 / 15.0}};
  Demo d(16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    d.demo->set_cauldron_animation_ratio(c.ratio);
    EXPECT_EQ(d.sprite->get_frame(), c.frame);
    EXPECT_NEAR(d.sprite->get_frame_progress(), c.progress, 1e-9);
    EXPECT_NEAR(d.demo->get_cauldron_animation_ratio(), c.read_back, 1e-9);
    EXPECT_NEAR(d.chain->get_pull_ratio(), c.read_back, 1e-6);
    // Reading back may lose a little but must not add any, or a ratio passed round between chain
    // and sprite could creep upwards.
    EXPECT_LE(d.chain->get_pull_ratio(), std::max(0.0, std::min(c.ratio, 1.0)) + 1e-9);
  }
}

TEST(PullChainCauldronDemo, ADragPicksTheFrameAndAReleaseLeavesItThere) {
  Demo d(16);
  Vector2 rest = d.chain->get_rest_handle_position();
  // 130 down of the chain's 260 is 0.5, and 0.5 × 15 = 7.5 shows frame 7.
  d.chain->simulate_drag_to(rest + Vector2(20, 130), 0.016);
  EXPECT_EQ(d.sprite->get_frame(), 7);
  // A fast upward release followed by two seconds of steps: neither the frame nor the pull may
  // move.
  d.chain->simulate_release(Vector2(0, -900));
  for (int i = 0; i < 120; ++i) d.tree.step(1.0 / 60);
  EXPECT_EQ(d.sprite->get_frame(), 7);
  EXPECT_NEAR(d.chain->get_pull_ratio(), 0.5, 1e-6);
}

TEST(PullChainCauldronDemo, WithoutAUsableSpriteTheChainStaysAtRest) {
  // With one frame or none there are no steps between frames, so a ratio cannot be shown and is
  // the same as having no sprite.
  struct Case {
    const char* what;
    int frames;
    bool sprite;
  };
  for (Case c :
       {Case{"no sprite", 16, false}, Case{"one frame", 1, true}, Case{"no frames", 0, true}}) {
    SCOPED_TRACE(c.what);
    Demo d(c.frames, true, c.sprite);
    Vector2 rest = d.chain->get_rest_handle_position();
    // 200 down would be a pull of about 0.77, but only the 60 sideways may remain.
    d.chain->simulate_drag_to(rest + Vector2(60, 200), 0.016);
    d.tree.step(1.0 / 60);
    EXPECT_EQ(d.chain->get_pull_distance(), 0.0);
    EXPECT_EQ(d.chain->get_sway_offset(), 60.0) << "a drag only sways it";
  }
}

TEST(PullChainCauldronDemo, WithoutAChainTheSpriteStaysOnItsFirstFrame) {
  Demo d(16, false);
  for (int i = 0; i < 10; ++i) d.tree.step(1.0 / 60);
  EXPECT_EQ(d.sprite->get_frame(), 0);
}

TEST(PullChainCauldronDemo, TheBackdropDrawsItsGrainLines) {
  Demo d(16);
  struct Case {
    int lines;
    size_t commands;
  };
  // Three commands are drawn whatever the count, followed by one per grain line, so cmds[3] is the
  // first line. A single line is a case of its own, as it has no neighbour to be spaced from.
  for (Case c : {Case{58, 3 + 58}, Case{1, 3 + 1}, Case{0, 3}}) {
    d.demo->grain_line_count = c.lines;
    d.demo->redraw_now();
    const auto& cmds = d.demo->get_draw_list().commands();
    // Stops here on a wrong count, so that cmds[3] below is sure to exist.
    ASSERT_EQ(cmds.size(), c.commands);
    if (c.lines == 1) {
      EXPECT_FLOAT_EQ(cmds[3].points[0].y, 32.0f);
      EXPECT_FLOAT_EQ(cmds[3].points[1].y, 32.0f);
      EXPECT_FLOAT_EQ(cmds[3].points[0].x, 36.0f) << "h(0) is 0";
    }
  }
}

TEST(PullChainCauldronDemo, TheSceneFitsTheWindowAndTheHandleIsGrabbedWhereItIsDrawn) {
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(1920, 1080));
  tree.set_current_scene(build_pull_chain_cauldron_demo_scene());
  tree.step(0.0);
  auto* demo = dynamic_cast<PullChainCauldronDemo*>(tree.get_current_scene());
  ASSERT_NE(demo, nullptr);
  // 1920 / 1280 = 1.5, and the chain's middle at 640 lands on 960 in the window.
  EXPECT_NEAR(demo->get_scale().x, 1.5, 1e-6);
  auto* chain = demo->get_node_as<PullChain>("PullChain");
  ASSERT_NE(chain, nullptr);
  Vector2 handle = chain->get_screen_point(chain->get_handle_position());
  EXPECT_NEAR(handle.x, 960, 1e-3);
  engine::InputEventMouseButton press(engine::MouseButton::LEFT, true, handle + Vector2(0, 75));
  tree.dispatch_input(press);
  EXPECT_TRUE(chain->is_dragging()) << "75 window px are 50 of the chain's";
  engine::InputEventMouseMotion move;
  move.position = handle + Vector2(60, 0);
  tree.dispatch_input(move);
  // The pointer is 60 window pixels to the side, which is 60 / 1.5 = 40 in the chain's own units.
  EXPECT_NEAR(chain->get_sway_offset(), 40.0, 1e-3);
}

TEST(DemoDrawing, TheUnitHashAndFlooredModulo) {
  EXPECT_EQ(hash_unit(0.0), 0.0);
  EXPECT_NEAR(hash_unit(1.0), 0.921690, 1e-6);
  // Negative, fractional and large inputs must all land in the range from 0 up to but not
  // including 1.
  for (double v : {-3.7, 0.25, 19.31, 1e6}) {
    EXPECT_GE(hash_unit(v), 0.0);
    EXPECT_LT(hash_unit(v), 1.0);
  }
  struct Case {
    double x, m, want;
  };
  // -1 wraps up to 86399 and 90000 down to 3600. For -1e-20, adding 1 rounds to exactly 1, which
  // is outside the range, so the result has to be 0.
  for (Case c : {Case{-1, 86400, 86399}, Case{90000, 86400, 3600}, Case{NAN, 60, 0},
                 Case{INFINITY, 60, 0}, Case{-1e-20, 1, 0}}) {
    EXPECT_DOUBLE_EQ(floored_mod(c.x, c.m), c.want) << c.x;
  }
}

}  // namespace
}  // namespace vellicor

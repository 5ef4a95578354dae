// The pull chain: grabbing by mouse and finger, the drag limits, release
// velocities, the spring steps, the external pull drive and its links.
#include "experiments/pull_chain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

using engine::Vector2;

// Gives each test a fresh scene tree holding one chain under a plain host node, in a 1280x720
// window. Input goes in through the tree's dispatch or the simulate calls, time through the tree's
// step or advance_motion, and results come back through the getters and the two recorded signals.
// Positions are given as offsets from the rest handle, so the cases read as pull (down) and sway
// (sideways).
class PullChainTest : public ::testing::Test {
 protected:
  // Also called by hand inside a test that needs a new chain for each case.
  void SetUp() override {
    tree_.get_root()->set_size(engine::Vector2i(1280, 720));
    auto host = std::make_unique<engine::Node2D>("Host");
    chain_ = host->create_child<PullChain>();
    tree_.set_current_scene(std::move(host));
    // A step of no time brings the scene up before anything is read. The signals are connected
    // after it, so the lists hold nothing from the start-up.
    tree_.step(0.0);
    chain_->pulled.connect([this](float r) { pulled_.push_back(r); });
    chain_->pull_released.connect([this](float r) { released_.push_back(r); });
  }
  void mouse(engine::MouseButton b, bool down, Vector2 at) {
    engine::InputEventMouseButton e(b, down, at);
    tree_.dispatch_input(e);
  }
  // Fills both positions alike, so the tests do not depend on which of the two the chain reads.
  void motion(Vector2 at) {
    engine::InputEventMouseMotion e;
    e.position = at;
    e.global_position = at;
    tree_.dispatch_input(e);
  }
  Vector2 rest() const { return chain_->get_rest_handle_position(); }

  engine::SceneTree tree_;
  // Not owned: the host owns the chain and the tree owns the host, so this pointer is good until
  // the current scene is replaced.
  PullChain* chain_ = nullptr;
  std::vector<float> pulled_, released_;
};

// The handle hangs 310 px below an anchor at y = -72, which gives 238, and x is half of the
// window's 1280.
TEST_F(PullChainTest, StartsAtRestOverTheScene) {
  EXPECT_EQ(chain_->get_handle_position(), Vector2(640, 238));
  EXPECT_EQ(chain_->get_pull_ratio(), 0.0);
  EXPECT_GE(chain_->get_z_index(), PullChain::MIN_Z_INDEX);
  EXPECT_NEAR(chain_->get_hit_radius(), 55.1, 1e-9);
  chain_->set_viewport_size(Vector2(1920, 1080));
  EXPECT_EQ(chain_->get_anchor_position(), Vector2(960, -72));
  chain_->anchor_position.y = -10;
  // An empty viewport counts as 1 px wide, hence x = 0.5, and the anchor is held at -48 or higher,
  // so the -10 set above does not bring it nearer the view.
  chain_->set_viewport_size(Vector2(0, 0));
  EXPECT_EQ(chain_->get_anchor_position(), Vector2(0.5, -48));
}

TEST_F(PullChainTest, APressGrabsOnlyWithinTheHitAreaAndOnlyTheLeftButton) {
  struct Case {
    const char* what;
    bool touch;
    engine::MouseButton button;
    Vector2 offset;
    bool grabs;
  };
  // The hit radius is 55.1 px, so 55 and 56 px lie on either side of it. The offsets point in
  // different directions because the area is a circle.
  const Case cases[] = {
      {"55 px away", false, engine::MouseButton::LEFT, {55, 0}, true},
      {"56 px away", false, engine::MouseButton::LEFT, {0, 56}, false},
      {"right button on the handle", false, engine::MouseButton::RIGHT, {0, 0}, false},
      {"finger 55 px away", true, engine::MouseButton::NONE, {0, -55}, true},
      {"finger 56 px away", true, engine::MouseButton::NONE, {-56, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A grab would carry over into the next case, so each one starts with a new host and a chain
    // that is not being dragged.
    SetUp();
    if (c.touch) {
      engine::InputEventScreenTouch e(0, true, rest() + c.offset);
      tree_.dispatch_input(e);
    } else {
      mouse(c.button, true, rest() + c.offset);
    }
    EXPECT_EQ(chain_->is_dragging(), c.grabs);
  }
}

TEST_F(PullChainTest, DraggingFollowsThePointerWithinItsLimits) {
  struct Case {
    Vector2 offset;
    double pull, sway;
  };
  // The pull is the downward offset held to 0..260 and the sway is the sideways offset held to
  // -118..118. An offset of (300, 50) thus gives a pull of 50 and a sway of 118: each axis is
  // clamped on its own.
  const Case cases[] = {{{0, -80}, 0, 0},
                        {{0, 130}, 130, 0},
                        {{0, 400}, 260, 0},
                        {{300, 50}, 50, 118},
                        {{-300, 50}, 50, -118}};
  for (const Case& c : cases) {
    chain_->simulate_drag_to(rest() + c.offset, 0.016);
    EXPECT_DOUBLE_EQ(chain_->get_pull_distance(), c.pull);
    EXPECT_DOUBLE_EQ(chain_->get_sway_offset(), c.sway);
    EXPECT_FLOAT_EQ(pulled_.back(), float(c.pull / 260.0));
  }
  // One signal for each drag step, even for the first, which stays at rest, and the last, which
  // repeats the ratio before it.
  EXPECT_EQ(pulled_.size(), 5u);
}

TEST_F(PullChainTest, AMouseDragAndReleaseHandsTheSpringsAtMost324PxPerSecond) {
  mouse(engine::MouseButton::LEFT, true, rest());
  ASSERT_TRUE(chain_->is_dragging());
  // 100 px in 1 ms would be 100,000 px/s, so the speed limit decides the result, not the distance
  // dragged.
  motion(rest() + Vector2(0, 100));
  EXPECT_DOUBLE_EQ(chain_->get_pull_distance(), 100.0);
  mouse(engine::MouseButton::LEFT, false, rest() + Vector2(0, 100));
  EXPECT_FALSE(chain_->is_dragging());
  ASSERT_EQ(released_.size(), 1u);
  EXPECT_FLOAT_EQ(released_[0], float(100.0 / 260.0));
  // The drag step ran at 1 ms (no frame yet): far above 900 px/s.
  EXPECT_DOUBLE_EQ(chain_->get_pull_velocity(), 324.0);

  // A release velocity gives its y to the pull and its x to the sway. Both are far over the limit
  // and must come out at 324 with their signs kept.
  chain_->simulate_release(Vector2(-2000, 2000));
  EXPECT_DOUBLE_EQ(chain_->get_pull_velocity(), 324.0);
  EXPECT_DOUBLE_EQ(chain_->get_sway_velocity(), -324.0);
}

// No frame has timed this drag, yet 90 px must read as 900 px/s, as if it had taken 0.1 s. The
// finger is still down, so the lower release limit of 324 does not apply yet.
TEST_F(PullChainTest, ATouchDragMovesAtTheNominalSpeed) {
  engine::InputEventScreenTouch down(0, true, rest());
  tree_.dispatch_input(down);
  engine::InputEventScreenDrag drag;
  drag.position = rest() + Vector2(0, 90);
  drag.relative = Vector2(0, 90);
  tree_.dispatch_input(drag);
  EXPECT_DOUBLE_EQ(chain_->get_pull_distance(), 90.0);
  EXPECT_NEAR(chain_->get_pull_velocity(), 900.0, 1e-6);
}

TEST_F(PullChainTest, StepsAreClampedAndAZeroStepChangesNothing) {
  chain_->simulate_drag_to(rest() + Vector2(0, 200), 0.016);
  // Releasing with no velocity leaves the stretched spring as the one thing that moves the handle
  // in the step below.
  chain_->simulate_release(Vector2(0, 0));
  tree_.step(0.0);  // records the drawing
  chain_->advance_motion(0.0);
  EXPECT_FALSE(chain_->is_redraw_queued());
  EXPECT_DOUBLE_EQ(chain_->get_pull_distance(), 200.0);

  // 0.2 s is cut to 0.05 s. Uncut, v would be -2320 px/s and the handle would land at 200 - 464,
  // far past rest.
  chain_->advance_motion(0.2);
  EXPECT_TRUE(chain_->is_redraw_queued());
  // One step of 0.05 s: v = -200 * 58 * 0.05, then x += v * 0.05.
  double v = -200.0 * 58.0 * 0.05;
  // With v = -580 the pull becomes 200 - 29 = 171. The position uses the velocity just computed;
  // with the old velocity of 0 it would still be 200.
  EXPECT_NEAR(chain_->get_pull_velocity(), v, 1e-9);
  EXPECT_NEAR(chain_->get_pull_distance(), 200.0 + v * 0.05, 1e-9);
}

TEST_F(PullChainTest, AFreeHandleComesBackToExactlyRestAndTheSwaySnapsToZero) {
  chain_->simulate_drag_to(rest() + Vector2(90, 220), 0.016);
  chain_->simulate_release(Vector2(600, -600));
  double lowest = 1e9;
  // 1200 steps of 1/60 s are 20 s, ample time to settle. The check inside the loop matters because
  // an upward bounce would be gone by the end.
  for (int i = 0; i < 1200; ++i) {
    chain_->advance_motion(1.0 / 60);
    lowest = std::min(lowest, chain_->get_pull_distance());
    ASSERT_GE(chain_->get_handle_position().y, rest().y) << "rose above rest at step " << i;
  }
  // Exact comparisons on purpose: a spring that merely decays gets close to 0 without reaching it,
  // so these hold only if the motion ends in a snap to rest.
  EXPECT_EQ(lowest, 0.0);
  EXPECT_EQ(chain_->get_pull_distance(), 0.0);
  EXPECT_EQ(chain_->get_sway_offset(), 0.0);
  EXPECT_EQ(chain_->get_sway_velocity(), 0.0);
}

TEST_F(PullChainTest, TheExternalDriveHoldsThePullUntilReleased) {
  // Half of the 260 px limit is 130 px. The second argument, used further down, is what asks for
  // the signal.
  chain_->set_pull_ratio(0.5);
  EXPECT_DOUBLE_EQ(chain_->get_pull_distance(), 130.0);
  EXPECT_TRUE(pulled_.empty()) << "no signal unless asked";
  chain_->simulate_drag_to(rest() + Vector2(40, 200), 0.016);
  chain_->simulate_release(Vector2(0, -900));
  // Four seconds would bring a free handle well on its way back. Under the drive the pull ignores
  // both the spring and the -900 release velocity, while the sway is still integrated.
  for (int i = 0; i < 240; ++i) chain_->advance_motion(1.0 / 60);
  EXPECT_DOUBLE_EQ(chain_->get_pull_distance(), 200.0) << "stays where it was let go";
  EXPECT_EQ(chain_->get_sway_offset(), 0.0) << "the sway still swings out";
  chain_->release_external_pull_drive();
  for (int i = 0; i < 600; ++i) chain_->advance_motion(1.0 / 60);
  EXPECT_EQ(chain_->get_pull_distance(), 0.0);

  struct Case {
    double ratio, pull;
  };
  // Ratios are held to 0..1 and NaN counts as 0. NaN needs a case of its own because it compares
  // false with both bounds and could slip through a plain clamp.
  for (Case c : {Case{1.5, 260}, Case{-1, 0}, Case{NAN, 0}}) {
    chain_->set_pull_ratio(c.ratio, true);
    EXPECT_DOUBLE_EQ(chain_->get_pull_distance(), c.pull);
    EXPECT_FLOAT_EQ(pulled_.back(), float(c.pull / 260));
  }
  // With no room to pull, the ratio would be 0 / 0. It must read 0 rather than NaN, and a drag
  // must not move the handle either.
  chain_->max_pull_distance = 0;
  chain_->set_pull_ratio(1.0);
  chain_->simulate_drag_to(rest() + Vector2(0, 100), 0.016);
  EXPECT_EQ(chain_->get_pull_distance(), 0.0);
  EXPECT_EQ(chain_->get_pull_ratio(), 0.0);
}

TEST_F(PullChainTest, LinksSpreadEvenlyWithEverySecondOneTurned) {
  std::vector<PullChainLink> links = chain_->get_link_segments();
  ASSERT_EQ(links.size(), 18u);
  // Each link takes 310 / 18 = 17.22 px, so the first centre lies half of that, 8.61 px, below the
  // anchor at -72.
  EXPECT_NEAR(links[0].center.y, -72 + 310 * 0.5 / 18, 1e-3);
  EXPECT_NEAR(links[0].rotation, 0.0, 1e-6);
  EXPECT_NEAR(links[1].rotation, M_PI / 2, 1e-6);
  EXPECT_EQ(links[17].end, chain_->get_handle_position());
  // The fallback of -1 differs from the expected 0, so a missing key cannot pass for index 0.
  EXPECT_EQ(links[0].to_dictionary().get_int("index", -1), 0);
  // Counts below 1 act as 1, which keeps the spacing from being divided by zero.
  for (int count : {0, -3}) {
    chain_->link_count = count;
    EXPECT_EQ(chain_->get_link_segments().size(), 1u);
  }
}

TEST_F(PullChainTest, TheSameStateDrawsTheSameListTwice) {
  chain_->simulate_drag_to(rest() + Vector2(30, 120), 0.016);
  chain_->redraw_now();
  // A copy, not a reference: the next redraw refills the chain's own list, and the comparison
  // would then be of that list with itself.
  const engine::DrawList first = chain_->get_draw_list();
  chain_->redraw_now();
  const engine::DrawList& second = chain_->get_draw_list();
  ASSERT_EQ(first.size(), second.size());
  // 18 links of four ovals, the handle's four and two dots.
  EXPECT_EQ(first.size(), 18u * 4 + 4 + 2);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first.commands()[i].points, second.commands()[i].points);
    EXPECT_EQ(first.commands()[i].color, second.commands()[i].color);
  }
}

}  // namespace
}  // namespace vellicor

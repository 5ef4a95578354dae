// The tavern's customers: the walking customer's route, wobble and signals,
// and the passers-by seen through the window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas/sprite_2d.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "tavern/tavern_customer_passerby_controller.h"
#include "tavern/tavern_doll_walk_customer_controller.h"

namespace vellicor {
namespace {

using engine::Rect2;
using engine::Vector2;
using Walker = TavernDollWalkCustomerController;

std::shared_ptr<engine::Texture> texture(int w, int h) {
  return engine::ImageTexture::create_from_image(engine::Image::create(w, h));
}

// A walker from make() is a raw pointer that the test must either pass to enter(), which gives it
// to the tree, or delete itself.
class WalkerTest : public ::testing::Test {
 protected:
  Walker* make(bool anchors = true) {
    auto w = std::make_unique<Walker>("CustomerPathPositions");
    w->auto_start = false;
    if (anchors) {
      anchor(*w, "CustomerMoveStart", {100, 500}, 0.5);
      anchor(*w, "CustomerTransactionStop", {900, 400}, 1.0);
      anchor(*w, "CustomerPostTransactionMove", {1300, 500}, 0.5);
    }
    walker_ = w.get();
    return w.release();
  }
  // Signals are connected after the walker has entered, so anything sent during entry itself would
  // not be recorded.
  void enter(Walker* w) {
    tree_.set_current_scene(std::unique_ptr<engine::Node>(w));
    w->transaction_ready.connect([this] { signals_.push_back("ready"); });
    w->transaction_left.connect([this] { signals_.push_back("left"); });
  }
  static void anchor(engine::Node& parent, const char* name, Vector2 at, double scale) {
    auto* a = parent.create_child<engine::Node2D>(name);
    a->set_position(at);
    a->set_scale(Vector2(scale, scale));
  }
  // The small margin absorbs rounding: tenths added up can land just under the target, and a plain
  // comparison would then run one step too many.
  void run(double seconds, double step) {
    for (double t = 0; t < seconds - 1e-9; t += step) tree_.step(step);
  }

  engine::SceneTree tree_;
  Walker* walker_ = nullptr;
  std::vector<std::string> signals_;
};

TEST_F(WalkerTest, RouteSegmentsAndPosesAtTheDefaults) {
  Walker* w = make();
  struct Case {
    double t;
    const char* segment;
    double progress;
    Vector2 base;
  };
  // One loop lasts 8 s: approach to 3.2, transaction to 4.4, exit to 8.0. So 6.2 is 1.8 s into the
  // 3.6 s exit, half way from (900, 400) to (1300, 500).
  const Case cases[] = {
      {0.0, "approach", 0.0, {100, 500}},
      {1.6, "approach", 0.5, {500, 450}},  // smoothstep(0.5) = 0.5: exactly midway
      {3.2, "transaction", 1.0, {900, 400}},
      {4.0, "transaction", 1.0, {900, 400}},
      {6.2, "exit", 0.5, {1100, 450}},
      {8.0, "approach", 0.0, {100, 500}},  // looped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // The pose follows from the time passed in, so the walker needs neither a tree nor a step.
    const Walker::Pose p = w->compute_pose(c.t);
    EXPECT_EQ(p.segment, c.segment);
    EXPECT_NEAR(p.route_progress, c.progress, 1e-9);
    EXPECT_NEAR(p.base_position.x, c.base.x, 1e-3);
    EXPECT_NEAR(p.base_position.y, c.base.y, 1e-3);
  }
  // Scale is carried along the route as well: midway between the anchors' 0.5 and 1.0.
  EXPECT_NEAR(w->compute_pose(1.6).scale.x, 0.75, 1e-6);
  EXPECT_NE(w->compute_pose(1.6).bob_offset, 0.0) << "midway, bobbing";
  // It never entered the tree, so nothing else frees it.
  delete w;
}

TEST_F(WalkerTest, WobbleStopsAtTheCounterAndStaysWithinItsBounds) {
  Walker* w = make();
  double lowest_yaw = 1.0;
  // Two whole loops in millisecond samples, so both walking segments and the loop's seam are
  // covered.
  for (double t = 0; t < 16; t += 0.001) {
    const Walker::Pose p = w->compute_pose(t);
    lowest_yaw = std::min(lowest_yaw, p.yaw_scale);
    if (p.segment == "transaction") {
      ASSERT_EQ(p.bob_offset, 0.0) << t;
      ASSERT_EQ(p.tilt_radians, 0.0) << t;
      ASSERT_EQ(p.yaw_scale, 1.0) << t;
    }
    ASSERT_NEAR(p.animated_position.y, p.base_position.y + p.bob_offset, 1e-3);
  }
  // The bound works out to 0.8115; with the check below, the lowest yaw has to fall between that
  // and 0.9.
  EXPECT_GE(lowest_yaw, 1 - 1.45 * 0.13 - 1e-12);
  EXPECT_LT(lowest_yaw, 0.9) << "the sway does squash";
  delete w;
}

TEST_F(WalkerTest, SignalsOnArrivingAndLeavingOncePerLoop) {
  Walker* w = make();
  w->auto_start = true;
  enter(w);
  // The step must stay shorter than the 1.2 s pause, or the transaction could be stepped over and
  // its signals lost.
  run(8.0 * 2, 0.1);
  EXPECT_EQ(signals_, (std::vector<std::string>{"ready", "left", "ready", "left"}));
  // The walker's nodes carry the pose the snapshot reports.
  const engine::Dictionary snap = w->get_phase_snapshot();
  auto* walker = w->get_node_as<engine::Node2D>("WalkingCustomer");
  ASSERT_TRUE(walker);
  EXPECT_EQ(snap.get_vector2("animated_position"), walker->get_position());
  auto* root = walker->get_node_as<engine::Node2D>("DollSpriteRoot");
  EXPECT_EQ(snap.get_float("yaw_scale"), root->get_scale().x);
  auto* sprite = root->get_node_as<engine::Sprite2D>("CharacterSprite");
  ASSERT_TRUE(sprite);
  // Uncentred, the sprite hangs from its top left corner, which puts its pixel (128, 622) on the
  // root's origin. The yaw scales the root about that point, so the figure squashes without
  // sliding.
  EXPECT_EQ(sprite->get_position(), Vector2(-128, -622));
  EXPECT_FALSE(sprite->is_centered());
}

TEST_F(WalkerTest, StepsThatSkipTheCounterOrNoPauseSendNothing) {
  struct Case {
    const char* what;
    double pause;
    double step;
  };
  for (const Case& c : {Case{"no pause", 0.0, 0.05}, Case{"a step over the stop", 1.2, 3.0}}) {
    SCOPED_TRACE(c.what);
    // The fixture's record is shared by both cases, so it is emptied before each.
    signals_.clear();
    Walker* w = make();
    w->auto_start = true;
    w->transaction_pause_duration = c.pause;
    enter(w);
    // 0 -> 3.0 (approach) -> 6.0 (exit): the transaction at 3.2..4.4 is jumped.
    run(c.step == 3.0 ? 6.0 : 16.0, c.step);
    // The long-step run has to end at 6.0 s: two more steps would reach 12.0, which is 4.0 in the
    // second loop and inside the transaction.
    EXPECT_TRUE(signals_.empty());
  }
}

TEST_F(WalkerTest, StopPlayResetAndNoLoop) {
  Walker* w = make();
  w->auto_start = true;
  w->loop_animation = false;
  enter(w);
  // Half-second steps are exact in binary, so the stopped time can be compared with 2.0 directly.
  run(2.0, 0.5);
  w->stop();
  run(1.0, 0.5);
  EXPECT_DOUBLE_EQ(w->get_time(), 2.0) << "stopped: time stands";
  w->play();
  // Ten more seconds pass the 8 s route; without looping the pose holds the exit's end instead of
  // starting over.
  run(10.0, 0.5);
  const Walker::Pose end = w->compute_pose(w->get_time());
  EXPECT_EQ(end.segment, "exit");
  EXPECT_EQ(end.route_progress, 1.0);
  EXPECT_EQ(end.base_position, Vector2(1300, 500));
  EXPECT_NE(w->compute_pose(12.3).bob_offset, 0.0) << "bobbing in place";
  // The run above stopped inside the transaction (3.5 and 4.0 s) and went on, so its signals are
  // cleared to leave only what the reset might send.
  signals_.clear();
  w->play(true);
  EXPECT_EQ(w->get_time(), 0.0);
  EXPECT_TRUE(signals_.empty()) << "the reset sends nothing";
}

TEST_F(WalkerTest, WithoutAnchorsItStandsAtTheOriginButKeepsTime) {
  Walker* w = make(false);
  w->auto_start = true;
  enter(w);
  // Five seconds take in both 3.2 and 4.4: the signals follow the durations and need no anchors.
  run(5.0, 0.1);
  const Walker::Pose p = w->compute_pose(w->get_time());
  EXPECT_EQ(p.base_position, Vector2());
  EXPECT_EQ(p.scale, Vector2(1, 1));
  EXPECT_EQ(signals_, (std::vector<std::string>{"ready", "left"}));
}

TEST_F(WalkerTest, TextureFromTheFirstMarkerAndMarkersHidden) {
  Walker* w = make();
  // The start marker has no such child, so the stop's is the first one found. It is added before
  // enter(), and the result is checked without a single step.
  auto stop_marker =
      w->get_node("CustomerTransactionStop")->create_child<engine::Sprite2D>("CharacterSprite");
  auto pic = texture(8, 8);
  stop_marker->set_texture(pic);
  enter(w);
  EXPECT_EQ(w->customer_texture, pic);
  EXPECT_FALSE(stop_marker->is_visible());
}

// --- passers-by ---------------------------------------------------------------

TEST(TavernPasserby, DrawPlanClipsTheFigureToTheWindow) {
  TavernCustomerPasserbyController c;
  EXPECT_TRUE(c.get_customer_draw_plan({240, 268}).empty()) << "no texture";
  EXPECT_FALSE(c.spawn_customer());
  c.customer_texture = texture(400, 800);
  // The figure is centred on the baseline's x with its feet on its y: 88 wide from 196 to 284, 176
  // high from 92 to 268. The window cuts it at y 216, leaving 124, and the source is cut in the
  // same ratio: 800 * 124 / 176 = 563.6.
  const engine::Dictionary plan = c.get_customer_draw_plan(c.baseline_for_progress(0.5));
  EXPECT_EQ(c.baseline_for_progress(0.5), Vector2(240, 268));
  const Rect2 sprite = plan.get_rect2("sprite_rect"), draw = plan.get_rect2("draw_rect"),
              source = plan.get_rect2("source_rect");
  EXPECT_NEAR(sprite.position.x, 196, 1e-3);
  EXPECT_NEAR(sprite.position.y, 92, 1e-3);
  EXPECT_NEAR(sprite.size.x, 88, 1e-3);
  EXPECT_NEAR(sprite.size.y, 176, 1e-3);
  EXPECT_NEAR(draw.position.x, 196, 1e-3);
  EXPECT_NEAR(draw.position.y, 92, 1e-3);
  EXPECT_NEAR(draw.size.x, 88, 1e-3);
  EXPECT_NEAR(draw.size.y, 124, 1e-3);
  EXPECT_NEAR(source.position.x, 0, 1e-3);
  EXPECT_NEAR(source.position.y, 0, 1e-3);
  EXPECT_NEAR(source.size.x, 400, 1e-3);
  EXPECT_NEAR(source.size.y, 563.6, 0.05);
  // At either end it stands wholly outside (or only touches) the window.
  EXPECT_TRUE(c.get_customer_draw_plan(c.baseline_for_progress(0)).empty());
  EXPECT_TRUE(c.get_customer_draw_plan(c.baseline_for_progress(1)).empty());
  // No size means an empty plan, even at the spot that was drawn above.
  c.customer_scale = 0;
  EXPECT_TRUE(c.get_customer_draw_plan({240, 268}).empty());
}

TEST(TavernPasserby, SpawnsOneAtATimeAndTheNextOnTheFrameAfter) {
  engine::SceneTree tree;
  auto* c = static_cast<TavernCustomerPasserbyController*>(
      tree.set_current_scene(std::make_unique<TavernCustomerPasserbyController>()));
  // Twice the countdown passes, so it would have run out had it been counting.
  tree.step(2.0);
  EXPECT_EQ(c->get_spawn_countdown(), 1.0) << "no texture: the countdown stands";
  EXPECT_EQ(c->get_active_customer_count(), 0);

  c->customer_texture = texture(180, 440);
  const double dt = 0.125;  // exact in binary, so the frame counts are too
  int spawned_at = -1, second_at = -1;
  for (int f = 1; f <= 80; ++f) {
    tree.step(dt);
    const auto n = c->get_active_customer_count();
    ASSERT_LE(n, 1);
    if (n == 1 && spawned_at < 0) spawned_at = f;
    // A new customer is known by an age of at most one step. The first one also looks like that on
    // its own spawning frame, hence the wait past spawned_at + 1.
    if (n == 1 && spawned_at > 0 && second_at < 0 && f > spawned_at + 1 &&
        c->get_customer_snapshots()[0].as_dict().get_float("age") <= dt + 1e-9)
      second_at = f;
  }
  EXPECT_EQ(spawned_at, 8) << "after 1 s";
  // Its age reaches 5.2 s on frame 49, which removes it; the next comes on 50.
  EXPECT_EQ(second_at, 50);
  // The second customer, in since frame 50, is still under way when the loop ends at 80.
  EXPECT_FALSE(c->spawn_customer()) << "the window is full";
}

TEST(TavernPasserby, ZeroTravelIsGoneInItsSpawningFrame) {
  engine::SceneTree tree;
  auto* c = static_cast<TavernCustomerPasserbyController*>(
      tree.set_current_scene(std::make_unique<TavernCustomerPasserbyController>()));
  c->customer_texture = texture(180, 440);
  c->travel_duration = 0;
  c->initial_delay = 0;
  EXPECT_EQ(c->progress_for_age(0), 1.0);
  tree.step(0.016);
  EXPECT_EQ(c->get_active_customer_count(), 0);
  // One outside the window still counts as on the way.
  c->travel_duration = 5.2;
  // With automatic spawning off, the calls below are the only source of customers.
  c->auto_spawn = false;
  c->window_rect = Rect2(2000, 2000, 10, 10);
  EXPECT_TRUE(c->spawn_customer());
  EXPECT_TRUE(c->get_customer_snapshots()[0].as_dict().get_dict("draw_plan").empty());
  // The refusal shows that the limit counts customers under way, not those that can be seen.
  EXPECT_FALSE(c->spawn_customer());
}

}  // namespace
}  // namespace vellicor

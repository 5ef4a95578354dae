// The camera guide and the demo route tokens.
#include <gtest/gtest.h>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/scene/scene_tree.h"
#include "map_ui/dotted_map_path.h"
#include "map_ui/path_camera_guide.h"

namespace vellicor {
namespace {

using engine::Vector2;

// Builds a small scene in which a guide steers a camera, either along its own fixed points or
// after the lead of a dotted path. The nodes are wired by relative paths and configured before the
// scene enters the tree, because the guide resolves them and may place the camera at ready. After
// that the tree owns the nodes and the raw pointers only borrow them. Tests advance time through
// _process() for the guide alone, or through tree.step() when it matters whether processing is
// switched on.
struct GuideScene {
  engine::SceneTree tree;
  engine::Node2D* root = nullptr;
  engine::Camera2D* camera = nullptr;
  PathCameraGuide* guide = nullptr;
  DottedMapPath* path = nullptr;

  // `configure` edits the guide (and the path, when one is asked for) before ready.
  template <typename F>
  GuideScene(bool with_path, F configure) {
    auto scene = std::make_unique<engine::Node2D>("Scene");
    camera = scene->create_child<engine::Camera2D>("Camera");
    if (with_path) path = scene->create_child<DottedMapPath>("Route");
    guide = scene->create_child<PathCameraGuide>("Guide");
    guide->camera_path = "../Camera";
    if (with_path) guide->dotted_path_path = "../Route";
    // Camera, guide and path are already set here, but root is still null, and path stays null
    // when no path was asked for.
    configure(*this);
    root = static_cast<engine::Node2D*>(tree.set_current_scene(std::move(scene)));
  }
};

TEST(PathCameraGuide, SmoothingClosesItsShareOfTheWay) {
  GuideScene s(true, [](GuideScene& g) {
    g.path->path_points = {{0, 0}, {600, 0}};
    g.path->animate_reveal = false;  // the lead stands at (600, 0)
    g.guide->center_on_target = false;
    g.guide->set_initial_position = false;
  });
  s.guide->_process(1.0 / 60.0);
  // The share is 7 × delta: 7/60 of 600 puts the camera at 70 after one frame.
  EXPECT_NEAR(s.camera->get_position().x, 600.0 * 7.0 / 60.0, 1e-3);
  // With a delta of 1/7 the share reaches 1, so the camera lands exactly on the target.
  s.guide->_process(1.0 / 7.0);
  EXPECT_EQ(s.camera->get_position(), Vector2(600, 0));
}

TEST(PathCameraGuide, FollowsADottedPathWithNoPointsToTheOrigin) {
  GuideScene s(true, [](GuideScene& g) { g.camera->set_position(Vector2(50, 50)); });
  EXPECT_EQ(s.camera->get_position(), Vector2());
}

TEST(PathCameraGuide, FixedPointsOnceAndInALoop) {
  const std::vector<Vector2> route{{0, 0}, {100, 0}, {100, 100}};
  for (bool loop : {false, true}) {
    GuideScene s(false, [&](GuideScene& g) {
      g.guide->path_points = route;
      g.guide->loop = loop;
      // Two legs of 100 in 2 seconds make 100 units a second, counted from the end of the 0.5
      // second delay.
      g.guide->duration = 2.0;
      g.guide->start_delay = 0.5;
    });
    EXPECT_EQ(s.camera->get_position(), Vector2(0, 0));
    s.guide->_process(0.5);
    EXPECT_EQ(s.camera->get_position(), Vector2(0, 0));  // still waiting
    s.guide->_process(1.0);
    EXPECT_EQ(s.camera->get_position(), Vector2(100, 0));  // half way
    s.guide->_process(1.0);
    EXPECT_EQ(s.camera->get_position(), loop ? Vector2(0, 0) : Vector2(100, 100)) << loop;
    // That makes 3.5 seconds of travel, or 350 units. The loop wraps at 200 and stands 150 along,
    // half way down the second leg; without it the camera stays at the end.
    s.guide->_process(1.5);
    EXPECT_EQ(s.camera->get_position(), loop ? Vector2(100, 50) : Vector2(100, 100)) << loop;
  }
}

TEST(PathCameraGuide, ItsClockStopsWithoutACameraOrWhileUnlocked) {
  GuideScene lost(false, [](GuideScene& g) {
    g.guide->camera_path = "../Nowhere";
    g.guide->path_points = {{0, 0}, {100, 0}};
  });
  // With the camera path leading nowhere the step must not count as travel time, so elapsed stays
  // at 0.
  lost.tree.step(1.0);
  EXPECT_EQ(lost.guide->get_elapsed(), 0.0);

  GuideScene s(false, [](GuideScene& g) {
    g.guide->path_points = {{0, 0}, {100, 0}};
    g.guide->start_delay = 0.0;
    g.guide->duration = 4.0;
    g.guide->loop = false;
  });
  s.tree.step(1.0);
  EXPECT_EQ(s.camera->get_position(), Vector2(25, 0));
  s.guide->set_lock_to_path_enabled(false);
  EXPECT_FALSE(s.guide->is_processing());
  // This second passes while unlocked. At 25 units a second the camera would end at 75 if it
  // counted, not at the 50 checked below.
  s.tree.step(1.0);
  s.guide->set_lock_to_path_enabled(true);
  s.tree.step(1.0);
  EXPECT_EQ(s.camera->get_position(), Vector2(50, 0));  // resumed where it stopped
  s.guide->set_guide_enabled(false);
  EXPECT_FALSE(s.guide->is_processing());
}

TEST(PathCameraGuide, FixedPointsWithoutLengthGiveNoTarget) {
  GuideScene s(false, [](GuideScene& g) {
    g.guide->path_points = {{30, 40}, {30, 40}};
    g.camera->set_position(Vector2(-1, -1));
  });
  EXPECT_EQ(s.camera->get_position(), Vector2(30, 40));  // the first point, at ready
  // Moved by hand after ready: a route without length yields no target, so the next step must
  // leave the camera here.
  s.camera->set_position(Vector2(7, 7));
  s.tree.step(1.0);
  EXPECT_EQ(s.camera->get_position(), Vector2(7, 7));
}

TEST(DemoPathNodes, TokensFromFixedPointsOrFromTheRoute) {
  engine::SceneTree tree;
  auto scene = std::make_unique<engine::Node2D>("Scene");
  auto* fixed = scene->create_child<DemoPathNodes>("Fixed");
  auto* lost = scene->create_child<DemoPathNodes>("Lost");
  // No node has this name yet, so this one has to cope with a missing source, while the next one
  // finds a node of the wrong type.
  lost->path_source_path = "../Route";
  scene->create_child<engine::Node2D>("NotARoute");
  auto* wrong = scene->create_child<DemoPathNodes>("Wrong");
  wrong->path_source_path = "../NotARoute";
  tree.set_current_scene(std::move(scene));
  tree.step(0.0);

  const auto& commands = fixed->get_draw_list().commands();
  ASSERT_EQ(commands.size(), 12u);
  EXPECT_EQ(commands[0].radius, 24.0f);
  EXPECT_EQ(commands[1].color, engine::Color(0.94, 0.84, 0.58, 1.0));
  // Commands come in groups of three per token: 2 and 5 close the first two tokens, and 9 opens
  // the fourth.
  EXPECT_EQ(commands[2].color, engine::Color(0.12, 0.44, 0.39, 1.0));  // teal
  EXPECT_EQ(commands[5].color, engine::Color(0.62, 0.24, 0.22, 1.0));  // red
  EXPECT_EQ(commands[9].center, Vector2(460, -140));
  EXPECT_FALSE(fixed->is_processing());
  // A source that is not a dotted path falls back to the node's own points, yet the node keeps
  // processing, unlike the one without a source path.
  EXPECT_EQ(wrong->get_draw_points(), wrong->node_points);
  EXPECT_TRUE(wrong->is_processing());

  // The source turns up later: it is looked for again and then followed.
  auto* route = tree.get_current_scene()->create_child<DottedMapPath>("Route");
  route->path_points = {{1, 2}, {3, 4}};
  // No step runs in between: asking for the points is enough to find the new route.
  EXPECT_EQ(lost->get_draw_points(), route->path_points);
}

}  // namespace
}  // namespace vellicor

// The path planner: its seed points, the first plan, direct routes without
// links, pruning and its protected points, and repeatability.
#include <gtest/gtest.h>

#include <set>

#include "map_ui/map_path_planner.h"

namespace vellicor {
namespace {

using engine::Vector2;

// Drives the planner through setup() and next_point() and reads its graph, queues and ids back
// after each step. setup() lays down the seed points and the heading; next_point() plans when
// needed, hands out one point and records its id as the last route id. Calling setup() again
// starts over, with ids counted from 1. The later tests shrink the link count, the graph limit and
// the queue minimum to force the planner's edge cases.
TEST(MapPathPlanner, SetupSeedPoints) {
  MapPathPlanner planner;
  planner.setup({});
  EXPECT_EQ(planner.graph().get_point_ids(), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(planner.graph().get_point_position(2), Vector2(260, 0));
  EXPECT_TRUE(planner.graph().are_points_connected(1, 2));
  EXPECT_EQ(planner.get_last_heading(), Vector2(1, 0));

  planner.setup({{10, 20}});
  EXPECT_EQ(planner.graph().get_point_position(2), Vector2(270, 20));

  planner.setup({{0, 0}, {0, 50}});
  EXPECT_EQ(planner.get_last_heading(), Vector2(0, 1));
  // The last two points coincide and give no direction, so the heading falls back to (1, 0). The
  // repeated point still gets an id of its own, which is why the route ends at 3.
  planner.setup({{0, 0}, {5, 5}, {5, 5}});
  EXPECT_EQ(planner.get_last_heading(), Vector2(1, 0));
  EXPECT_EQ(planner.get_last_route_id(), 3);
  EXPECT_EQ(planner.get_frontier_id(), 3);
}

TEST(MapPathPlanner, FirstPlanThrowsThreeTargetsAndRoutesToTheFirst) {
  MapPathPlanner planner;
  planner.setup({{0, 0}, {100, 0}});
  const Vector2 p = planner.next_point();
  // 2 seed points, 3 targets with 8 candidates each.
  EXPECT_EQ(planner.get_graph_point_count(), 29);
  EXPECT_EQ(planner.get_pending_target_count(), 2);
  // Ids run on in order: target 3, its candidates 4 to 11, then the next target at 12. Target 3
  // has already left the queue.
  EXPECT_EQ(planner.get_target_queue().front(), 12);
  // The point is on the way to the first target (id 3): handed out from the
  // route queue, or the target itself.
  EXPECT_EQ(p, planner.graph().get_point_position(planner.get_last_route_id()));
  const std::deque<int64_t>& route = planner.get_route_queue();
  EXPECT_TRUE(planner.get_last_route_id() == 3 || (!route.empty() && route.back() == 3));
}

TEST(MapPathPlanner, WithoutLinksTheTargetsAreHandedOut) {
  MapPathPlanner planner;
  planner.neighbor_count = 0;
  planner.setup({{0, 0}, {100, 0}});
  const Vector2 first = planner.next_point();
  EXPECT_EQ(first, planner.graph().get_point_position(3));
  for (int i = 0; i < 10; ++i) {
    // Read before next_point(), which takes this id off the queue. Calling front() here relies on
    // each call leaving at least one target queued.
    const int64_t target = planner.get_target_queue().front();
    const Vector2 expected = planner.graph().get_point_position(target);
    const Vector2 handed_out = planner.next_point();
    EXPECT_EQ(handed_out, expected) << i;
    EXPECT_EQ(planner.get_last_route_id(), target);
  }
}

TEST(MapPathPlanner, PruningSparesTheRouteEndsAndQueuesAndTakesTheOldestFirst) {
  MapPathPlanner oldest_first;
  // One below the 29 points of the first plan, so exactly one point has to go.
  oldest_first.max_graph_points = 28;
  oldest_first.setup({{0, 0}, {100, 0}});
  oldest_first.next_point();
  EXPECT_EQ(oldest_first.get_graph_point_count(), 28);
  EXPECT_FALSE(oldest_first.graph().has_point(1));  // a seed point goes first
  EXPECT_TRUE(oldest_first.graph().has_point(2));

  MapPathPlanner planner;
  planner.max_graph_points = 0;
  planner.setup({{0, 0}, {100, 0}});
  for (int i = 0; i < 6; ++i) {
    planner.next_point();
    // A limit of 0 prunes whatever is not protected, so the graph must equal this set exactly. A
    // set also absorbs an id that is protected for two reasons.
    std::set<int64_t> kept{planner.get_last_route_id(), planner.get_frontier_id()};
    kept.insert(planner.get_target_queue().begin(), planner.get_target_queue().end());
    kept.insert(planner.get_route_queue().begin(), planner.get_route_queue().end());
    const std::vector<int64_t> ids = planner.graph().get_point_ids();
    EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()), kept) << i;
  }
}

TEST(MapPathPlanner, EqualSeedsGiveEqualPointsAndTheRouteAdvances) {
  MapPathPlanner a, b, other;
  other.random_seed = 99;
  for (MapPathPlanner* p : {&a, &b, &other}) p->setup({{0, 0}, {100, 0}});
  bool differs = false;
  Vector2 last(100, 0);
  for (int i = 0; i < 200; ++i) {
    const Vector2 pa = a.next_point();
    EXPECT_EQ(pa, b.next_point()) << i;
    // The |= does not short-circuit, so the third planner advances every round and stays in step
    // with the other two.
    differs |= pa != other.next_point();
    EXPECT_NE(pa, last) << i;
    last = pa;
  }
  EXPECT_TRUE(differs);
  EXPECT_LE(a.get_graph_point_count(), 96);
}

TEST(MapPathPlanner, AQueueMinimumBelowOneStillAdvances) {
  MapPathPlanner planner;
  planner.target_queue_min = -2;
  Vector2 last = planner.next_point();  // sets itself up from nothing
  for (int i = 0; i < 20; ++i) {
    const Vector2 p = planner.next_point();
    EXPECT_NE(p, last) << i;
    last = p;
  }
}

}  // namespace
}  // namespace vellicor

// AStar2D against a brute-force shortest path on random graphs, and the
// graph operations the path planner relies on.
#include "engine/nav/a_star_2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/core/rng.h"

using namespace vellicor::engine;

namespace {

// Points are known by index: pos and weight run in parallel and must stay equally long, and links
// hold pairs of those indices. The ids given to AStar2D come from id_of().
struct Graph {
  std::vector<Vector2> pos;
  std::vector<double> weight;
  std::vector<std::pair<int, int>> links;  // both ways
};

Graph random_graph(uint64_t seed, int n, int link_count, bool weighted) {
  Rng rng(seed);
  Graph g;
  for (int i = 0; i < n; ++i) {
    g.pos.emplace_back(rng.randf_range(-100, 100), rng.randf_range(-100, 100));
    // Weights may fall below 1, which makes a step cheaper than its length. A search that
    // estimates the rest of the way by plain distance would then guess too high and could miss the
    // best route.
    g.weight.push_back(weighted ? rng.randf_range(0.25, 3.0) : 1.0);
  }
  for (int k = 0; k < link_count; ++k) {
    // Both ends are drawn freely, so a graph can contain self links and duplicate links, and some
    // points may stay unreachable.
    int a = int(rng.randi_range(0, n - 1)), b = int(rng.randi_range(0, n - 1));
    g.links.emplace_back(a, b);
  }
  return g;
}

// The weight of the point being entered scales the step, so cost depends on direction and the
// start's weight does not count. With distance 10 and weights 1 for a and 3 for b, a to b costs 30
// and b to a costs 10.
double step_cost(const Graph& g, int a, int b) {
  return g.pos[a].distance_to(g.pos[b]) * g.weight[b];
}

// Bellman-Ford style relaxation over every link until nothing changes.
std::vector<double> brute_force_costs(const Graph& g, int from) {
  // Infinity marks a point not reached yet. Infinity plus a step is not less than infinity, so
  // such points pass nothing on, and those still infinite at the end are unreachable.
  std::vector<double> d(g.pos.size(), std::numeric_limits<double>::infinity());
  d[from] = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (auto [a, b] : g.links) {
      if (a == b) continue;
      // Both directions are tried separately because their costs can differ. The small margin in
      // the test keeps rounding noise from counting as an improvement and prolonging the loop.
      for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}})
        if (d[x] + step_cost(g, x, y) < d[y] - 1e-12) {
          d[y] = d[x] + step_cost(g, x, y);
          changed = true;
        }
    }
  }
  return d;
}

// Ids are spread out (i * 7 + 3) so that ids and indices are not the same.
int64_t id_of(int i) {
  return int64_t(i) * 7 + 3;
}

// All points go in before any link, since connecting an unknown id does nothing. The order
// argument changes only how points are inserted; links keep the order of the graph.
void build(AStar2D& a, const Graph& g, const std::vector<int>& order) {
  for (int i : order) a.add_point(id_of(i), g.pos[i], g.weight[i]);
  for (auto [x, y] : g.links) a.connect_points(id_of(x), id_of(y));
}

}  // namespace

TEST(AStar2D, MatchesBruteForceShortestPathsOnRandomGraphs) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    const bool weighted = seed % 2 == 0;
    // Gives 6 to 30 points with one, two or three links per point. Seed 4, for example, makes a
    // weighted graph of 10 points and 20 links.
    const int n = 6 + int(seed % 25);
    Graph g = random_graph(seed, n, n + int(seed % 3) * n, weighted);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    AStar2D a;
    build(a, g, order);
    for (int from = 0; from < n; from += 3) {
      std::vector<double> best = brute_force_costs(g, from);
      for (int to = 0; to < n; ++to) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " from " << from << " to " << to);
        std::vector<int64_t> path = a.get_id_path(id_of(from), id_of(to));
        if (!std::isfinite(best[to])) {
          EXPECT_TRUE(path.empty());
          continue;
        }
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), id_of(from));
        EXPECT_EQ(path.back(), id_of(to));
        double cost = 0;
        // When start and goal are the same, the path is one id, this loop does not run, and the
        // cost of 0 matches the brute-force 0.
        for (size_t k = 1; k < path.size(); ++k) {
          // Passing false asks for a link in the direction of travel, so a path that jumps between
          // unlinked points fails here.
          ASSERT_TRUE(a.are_points_connected(path[k - 1], path[k], false));
          // Undoes id_of(): id 17 becomes (17 - 3) / 7 = 2.
          cost += step_cost(g, int((path[k - 1] - 3) / 7), int((path[k] - 3) / 7));
        }
        // Costs are compared, not routes, because several routes may be equally short. The
        // tolerance grows with the cost and is at least 1e-6, so a cost of 200 may differ by
        // 0.0002.
        EXPECT_NEAR(cost, best[to], 1e-6 * std::max(1.0, best[to]));
        EXPECT_EQ(a.get_point_path(id_of(from), id_of(to)).size(), path.size());
      }
    }
  }
}

TEST(AStar2D, SameGraphGivesSameRouteWhateverTheInsertionOrder) {
  // A grid has many equally cheap routes between opposite corners.
  Graph g;
  const int side = 6;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      g.pos.emplace_back(x * 10, y * 10);
      g.weight.push_back(1.0);
      // Indices run row by row, and each point links to its left and upper neighbours. Point (2,
      // 1) has index 8 and links to 7 and 2.
      if (x > 0) g.links.emplace_back(y * side + x - 1, y * side + x);
      if (y > 0) g.links.emplace_back((y - 1) * side + x, y * side + x);
    }
  std::vector<int> order(side * side);
  std::iota(order.begin(), order.end(), 0);
  AStar2D first;
  build(first, g, order);
  std::vector<int64_t> expected = first.get_id_path(id_of(0), id_of(side * side - 1));
  // Corner to corner takes 5 steps each way, 10 in all, so 11 points. There are 252 such routes of
  // equal cost, and a fixed tie-break has to choose among them.
  ASSERT_EQ(expected.size(), size_t(2 * side - 1));
  EXPECT_EQ(first.get_id_path(id_of(0), id_of(side * side - 1)), expected);
  Rng rng(99);
  for (int round = 0; round < 5; ++round) {
    // A Fisher-Yates shuffle. The order is not reset between rounds, so each round shuffles the
    // previous one further.
    for (int i = int(order.size()) - 1; i > 0; --i)
      std::swap(order[i], order[size_t(rng.randi_range(0, i))]);
    AStar2D other;
    build(other, g, order);
    EXPECT_EQ(other.get_id_path(id_of(0), id_of(side * side - 1)), expected);
  }
}

TEST(AStar2D, GraphOperations) {
  AStar2D a;
  a.add_point(5, Vector2(0, 0));
  a.add_point(2, Vector2(3, 4));
  a.add_point(9, Vector2(6, 8));
  EXPECT_EQ(a.get_point_ids(), (std::vector<int64_t>{2, 5, 9}));
  EXPECT_EQ(a.get_point_position(2), Vector2(3, 4));
  EXPECT_EQ(a.get_available_point_id(), 0);

  a.connect_points(5, 2);
  a.connect_points(2, 2);  // a point and itself: nothing
  EXPECT_TRUE(a.are_points_connected(5, 2));
  EXPECT_TRUE(a.are_points_connected(2, 5));
  EXPECT_TRUE(a.are_points_connected(2, 5, false));
  EXPECT_TRUE(a.get_point_connections(2) == std::vector<int64_t>{5});
  EXPECT_FALSE(a.are_points_connected(5, 9));

  EXPECT_EQ(a.get_id_path(5, 5), std::vector<int64_t>{5});
  EXPECT_TRUE(a.get_id_path(5, 9).empty());  // not linked
  a.connect_points(2, 9);
  EXPECT_EQ(a.get_id_path(5, 9), (std::vector<int64_t>{5, 2, 9}));
  // The distances from (5, 7) are about 1.4 to point 9, 3.6 to point 2 and 8.6 to point 5.
  EXPECT_EQ(a.get_closest_point(Vector2(5, 7)), 9);

  // One-way links lead only one way.
  a.add_point(11, Vector2(100, 0));
  a.connect_points(9, 11, false);
  EXPECT_TRUE(a.are_points_connected(9, 11, false));
  EXPECT_FALSE(a.are_points_connected(11, 9, false));
  EXPECT_EQ(a.get_id_path(5, 11).size(), 4u);
  EXPECT_TRUE(a.get_id_path(11, 5).empty());

  // Removing a point takes its links with it, also links that led to it.
  a.remove_point(2);
  EXPECT_FALSE(a.has_point(2));
  EXPECT_FALSE(a.are_points_connected(5, 2));
  EXPECT_TRUE(a.get_point_connections(5).empty());
  EXPECT_TRUE(a.get_id_path(5, 9).empty());
  a.remove_point(11);
  EXPECT_TRUE(a.get_point_connections(9).empty());

  // Re-adding an id moves the point and keeps its links.
  a.connect_points(5, 9);
  a.add_point(9, Vector2(1, 1));
  EXPECT_EQ(a.get_point_position(9), Vector2(1, 1));
  EXPECT_TRUE(a.are_points_connected(5, 9));

  a.clear();
  EXPECT_EQ(a.get_point_count(), 0);
  // Negative ids are refused by add_point(), so -1 cannot be mistaken for a point.
  EXPECT_EQ(a.get_closest_point(Vector2()), -1);
}

TEST(AStar2D, BadInputIsRefused) {
  AStar2D a;
  a.add_point(-1, Vector2());
  a.add_point(1, Vector2(), -2.0);
  // NaN needs its own check, because a test such as weight < 0 is false for it.
  a.add_point(2, Vector2(), std::nan(""));
  EXPECT_EQ(a.get_point_count(), 0);
  a.add_point(1, Vector2());
  a.connect_points(1, 42);
  EXPECT_TRUE(a.get_point_connections(1).empty());
  EXPECT_TRUE(a.get_id_path(1, 42).empty());
  EXPECT_TRUE(a.get_id_path(42, 1).empty());
  // An unknown id reads as the origin, which is also a valid position; has_point() tells the two
  // apart.
  EXPECT_EQ(a.get_point_position(42), Vector2());
  EXPECT_FALSE(a.are_points_connected(1, 42));
  a.remove_point(42);
  EXPECT_EQ(a.get_point_count(), 1);
}

TEST(AStar2D, HeavyPointsAreAvoided) {
  // 0 -> 2 straight through 1, or around through 3; 1 weighs 10.
  AStar2D a;
  a.add_point(0, Vector2(0, 0));
  a.add_point(1, Vector2(10, 0), 10.0);
  a.add_point(2, Vector2(20, 0));
  a.add_point(3, Vector2(10, 10));
  a.connect_points(0, 1);
  a.connect_points(1, 2);
  a.connect_points(0, 3);
  a.connect_points(3, 2);
  // Through 1 costs 10 * 10 + 10 = 110, around through 3 about 28.3. With the weight back at 1 the
  // straight way costs 20 and wins, without the point being added again.
  EXPECT_EQ(a.get_id_path(0, 2), (std::vector<int64_t>{0, 3, 2}));
  a.set_point_weight_scale(1, 1.0);
  EXPECT_EQ(a.get_id_path(0, 2), (std::vector<int64_t>{0, 1, 2}));
}
